// Every window the menu opens, opened by a demo user granted it in the main
// window at its own default size, can be read as it stands: no control the
// user sees is squeezed to nothing or lies outside its window, and no cell of
// a column sized to its texts (nor any caption) is cut short.

#include "platform/ChildWindow.h"
#include "platform/Db.h"
#include "platform/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "WindowCatalog.h"
#include "support/TestDb.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A control the user can scroll to inside a scrolled page is not cut off by
// the window's edge.
bool onScrolledPage(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            return true;
    return false;
}

// The controls a window's code named (the toolkit's own parts of a control
// have no name or one beginning "qt_").
bool isNamedControl(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s);
}

// A page larger than its frame that the user drags about inside it, and
// what lies on the page: reachable by dragging, not cut off.
bool onDraggedPage(const QWidget* w, const QWidget* window)
{
    static const QHash<QString, QString> pages{{u"frm一事一报凭证打印"_s, u"Picture3"_s}};
    const QString page = pages.value(window->objectName());
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!page.isEmpty() && p->objectName() == page)
            return true;
    return false;
}

// What a control shows: a label's text runs from its left edge as far as
// the text goes, an empty label shows nothing.
std::optional<QRect> shownPart(const QWidget* w, QRect r)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() && label->pixmap().isNull())
            return std::nullopt;
        if (label->alignment() & Qt::AlignLeft && !label->wordWrap())
            r.setWidth(std::min(r.width(), label->sizeHint().width()));
    }
    return r;
}

void checkControls(QWidget* window, QStringList& problems)
{
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w->isWindow() || onScrolledPage(w, window)
            || onDraggedPage(w, window))
            continue;
        const std::optional<QRect> shown = shownPart(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        if (!shown)
            continue;
        const QRect r = *shown;
        if (r.width() <= 0 || r.height() <= 0)
            problems << u"%1 is %2×%3"_s.arg(w->objectName()).arg(r.width()).arg(r.height());
        else if (!inside.contains(r))
            problems << u"%1 at (%2,%3 %4×%5) is outside the window's %6×%7"_s.arg(w->objectName())
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                            .arg(inside.width()).arg(inside.height());
    }
}

// The text the view would cut: a line wider than the cell as the view paints
// it (its grid line already left out) less the view's text margins.
bool cutShort(const platform::FlexGrid* grid, int row, int col)
{
    const QString text = grid->textMatrix(row, col);
    if (text.isEmpty() || !grid->gridModel()->cellPicture(row, col).isNull())
        return false;
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const qreal room = cell.width() - 2 * margin;
    QFont font = grid->font();
    font.setBold(grid->gridModel()->cellFontBold(row, col));
    const QFontMetricsF metrics(font);
    for (const QString& line : text.split(u'\n'))
        if (metrics.horizontalAdvance(line) > room + 0.01)
            return true;
    return false;
}

void checkGrids(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        for (int c = 0; c < grid->cols(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            const int last = grid->isFitted(c) ? grid->rows() : std::min(grid->rows(), grid->fixedRows());
            for (int r = 0; r < last; ++r) {
                if (grid->isRowHidden(r) || grid->rowHeight(r) <= 0 || grid->rowSpan(r, c) > 1
                    || grid->columnSpan(r, c) > 1)
                    continue;
                if (cutShort(grid, r, c))
                    problems << u"%1 cuts \"%2\" (row %3, column %4%5)"_s.arg(grid->objectName(),
                                                                           grid->textMatrix(r, c))
                                    .arg(r).arg(c).arg(grid->isFitted(c) ? u", fitted"_s : QString());
            }
        }
    }
}

} // namespace

class TestEveryWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    shell::Session& session() { return fixture_.session(); }

    // The demo users' posts, in staff-number order.
    QList<shell::PostChoice> demoPosts()
    {
        QList<shell::PostChoice> out;
        shell::LoginService login(session().db(), session().machineSettings());
        for (const platform::Row& r :
             session().db().query(u"SELECT DISTINCT 员工代号 FROM 岗位员工new ORDER BY 员工代号"_s))
            out << login.posts(r.text(u"员工代号"_s));
        return out;
    }

private slots:
    void initTestCase() { catalog::registerWindows(session()); }

    void readableAtTheDefaultSize_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QSet<QString> seen;
        for (const shell::MenuItemDef& d : shell::mainMenu()) {
            if (d.opens.isEmpty() || d.hidden || !session().windows().has(d.opens) || seen.contains(d.opens))
                continue;
            seen.insert(d.opens);
            QTest::newRow(qPrintable(d.name)) << d.name << d.opens;
        }
        // The windows other windows open, shown on their own.
        QStringList others = session().windows().names();
        others.sort();
        for (const QString& name : others)
            if (!seen.contains(name))
                QTest::newRow(qPrintable(name)) << QString() << name;
    }
    void readableAtTheDefaultSize() { openAndCheck(true); }

    // The same windows opened with no maximised window active, as after 注销
    // and a new login, when the desk is not opened again: each opens at its
    // design size within the area, and can be read at it.
    void readableWithNoMaximisedWindow_data() { readableAtTheDefaultSize_data(); }
    void readableWithNoMaximisedWindow() { openAndCheck(false); }

private:
    void openAndCheck(bool overTheDesk)
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        std::unique_ptr<shell::MDIForm1> main;
        for (const shell::PostChoice& post : demoPosts()) {
            session().user = post.fields.trimmed();
            auto candidate = std::make_unique<shell::MDIForm1>(session());
            const QAction* a = item.isEmpty() ? nullptr : candidate->menuControl(item);
            if (item.isEmpty() || (a && a->isEnabled())) {
                main = std::move(candidate);
                break;
            }
        }
        if (!main)
            QSKIP("no demo post is granted this item");
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The first activation opens the desk of a user who has it.
        if (main->menuControl(u"办公"_s)->isEnabled())
            QTRY_VERIFY(session().windows().find(u"frmXZQuenlor"_s));
        auto* area = main->findChild<QMdiArea*>();
        if (!overTheDesk) {
            // Logged off and on again: every window closed, none opened.
            session().windows().closeAll();
            QTRY_VERIFY(area->subWindowList().isEmpty());
        }
        // The size the window is made at, before the area shows it.
        const QSize design = platform::designSize(session().windows().instance(window, area));
        if (item.isEmpty()) {
            platform::showInArea(area, session().windows().instance(window, area));
        } else {
            main->menuControl(item)->trigger();
        }
        platform::ChildWindow* w = session().windows().find(window);
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QTRY_VERIFY(sub->mdiArea()->activeSubWindow() == sub);
        if (overTheDesk) {
            // The desk opens maximised, and the area shows every window it
            // activates after it the same way.
            sub->showMaximized();
            QTRY_VERIFY(w->width() > 200 && w->height() > 100);
        } else {
            // A window that maximises itself does so; any other opens at
            // its design size, or the area's, whichever is less.
            QTest::qWait(50);
            if (!sub->isMaximized()) {
                const QMargins frame = sub->contentsMargins();
                const QSize room = area->viewport()->size().shrunkBy(frame);
                const QSize within = design.boundedTo(room);
                QVERIFY2(w->width() >= within.width() - 1 && w->height() >= within.height() - 1,
                         qPrintable(u"opens at %1×%2, its design %3×%4"_s.arg(w->width()).arg(w->height())
                                        .arg(within.width()).arg(within.height())));
                QVERIFY2(w->width() > 200 && w->height() > 100,
                         qPrintable(u"opens at %1×%2"_s.arg(w->width()).arg(w->height())));
                QVERIFY(area->viewport()->rect().contains(sub->geometry()));
            }
        }
        QTest::qWait(100);   // layouts settle and merged cells are worked out

        QStringList problems;
        checkControls(w, problems);
        checkGrids(w, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }
};

QTEST_MAIN(TestEveryWindow)
#include "test_EveryWindow.moc"
