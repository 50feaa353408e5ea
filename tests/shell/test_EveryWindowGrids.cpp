#include "shell/EveryWindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

// Every window's grids and lists, whole in each state the user brings the
// window to, in the main window of the default size and of a smaller one.
class TestEveryWindowGrids : public EveryWindowFixture {
    Q_OBJECT

    // A view a window shows after it has opened, and the user's steps that
    // show it, as the demo user of that staff number (any granted the
    // window, where none is named); on long rows only where what it shows is
    // there alone (`why`: the demo has none of it).
    struct ViewShown {
        QString window, view, staff;
        std::function<void(QWidget& window)> show;
        QString onLongRowsOnly = {};
    };

    // A clickable caption of a window (Label1(index)) clicked.
    static void clickCaption(QWidget& w, int index)
    {
        auto* caption = testing::drive::child<QLabel>(w, u"Label1(%1)"_s.arg(index));
        QVERIFY2(caption && caption->isVisible(), qPrintable(u"Label1(%1)"_s.arg(index)));
        QTest::mouseClick(caption, Qt::LeftButton);
    }

    // The first row of the grid with a cell that holds the text; 0 where none does.
    static int rowHolding(const platform::FlexGrid* grid, const QString& text)
    {
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                if (grid->textMatrix(r, c).contains(text))
                    return r;
        return 0;
    }

    // The panel of the window by that name, shown, with a grid of rows.
    static platform::FlexGrid* gridShown(QWidget& w, const QString& panel, const QString& grid)
    {
        auto* p = testing::drive::child<QWidget>(w, panel);
        if (!p || !QTest::qWaitFor([p] { return p->isVisible(); }))
            return nullptr;
        auto* g = testing::drive::child<platform::FlexGrid>(*p, grid);
        return g && g->isVisible() && g->rows() > g->fixedRows() ? g : nullptr;
    }

    static QList<ViewShown> viewsShown()
    {
        using namespace testing::drive;
        return {
            // 张伟's approval of the façade repair on his desk, opened, and
            // the steps of its route.
            {u"frmXZQuenlor"_s, u"流转环节 of a document on the desk"_s, u"0001"_s,
             [](QWidget& w) {
                 clickCaption(w, 24);
                 auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
                 const int row = rowHolding(list, u"外墙维修"_s);
                 QVERIFY(row > 0);
                 clickCell(list, row, 1, true);
                 QTRY_VERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
                 clickCaption(w, 76);
                 QVERIFY(gridShown(w, u"Picture6(4)"_s, u"MSFlexGrid1"_s));
             }},
            // Its review status, the answers so far.
            {u"frmXZQuenlor"_s, u"审阅情况 of that document"_s, u"0001"_s,
             [](QWidget& w) {
                 clickCaption(w, 77);
                 QVERIFY(gridShown(w, u"Picture6(6)"_s, u"MSFlexGrid2"_s));
             }},
            // The document put away, the desk's search over the documents
            // answered in the cabinet.
            {u"frmXZQuenlor"_s, u"文件查询 with results"_s, u"0001"_s,
             [](QWidget& w) {
                 clickCaption(w, 6);
                 QTRY_VERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
                 clickCaption(w, 93);
                 clickCaption(w, 108);
                 QTest::mouseClick(child<QWidget>(w, u"Option1(2)"_s), Qt::LeftButton);
                 clickCaption(w, 106);
                 QVERIFY(gridShown(w, u"Picture15"_s, u"MSFlexGrid15"_s));
             }},
            // A document of the results opened, and its review status: one
            // answered at every post where the long rows list it, else the
            // first found.
            {u"frmXZQuenlor"_s, u"审阅情况 of a document found"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* found = child<platform::FlexGrid>(w, u"MSFlexGrid15"_s);
                 const int row = std::max(rowHolding(found, u"外墙防水"_s), std::min(found->fixedRows(), found->rows() - 1));
                 QVERIFY(row > 0);
                 clickCell(found, row, 1, true);
                 auto* view = child<QWidget>(w, u"Picture11"_s);
                 QTRY_VERIFY(view->isVisible());
                 // Its caption has no name of its own on the desk.
                 QLabel* opinions = nullptr;
                 for (QLabel* l : view->findChildren<QLabel*>())
                     if (l->isVisible() && l->text() == u"审阅情况"_s)
                         opinions = l;
                 QVERIFY(opinions);
                 QTest::mouseClick(opinions, Qt::LeftButton);
                 QVERIFY(gridShown(w, u"Picture11"_s, u"MSFlexGrid12"_s));
             }},
            // The file cabinet's search by a word of the titles.
            {u"frmXZ文件柜"_s, u"检索's results"_s, QString(),
             [](QWidget& w) {
                 click(w, u"Command4"_s);
                 auto* byTitle = child<QCheckBox>(w, u"chkBT"_s);
                 byTitle->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(byTitle, Qt::Key_Space);
                 QVERIFY(byTitle->isChecked());
                 type(child<QLineEdit>(w, u"Text2"_s), u"关于"_s);
                 click(w, u"Command2"_s);
                 QVERIFY(child<QTreeWidget>(w, u"ListView1"_s)->topLevelItemCount() > 0);
             }},
            // A sheet of the department chosen: its approval trail.
            {u"frm费用分摊"_s, u"a sheet's approval trail"_s, u"0004"_s,
             [](QWidget& w) {
                 auto* sheets = child<QTreeWidget>(w, u"TreeView2"_s);
                 QTRY_VERIFY(sheets->topLevelItemCount() > 0);
                 clickNode(sheets, sheets->topLevelItem(0));
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
             }},
            // A plan waiting for 李娜, chosen: its lines and its approvals;
            // the engineering department's where it waits.
            {u"frm预算计划审批"_s, u"a chosen plan"_s, u"0003"_s,
             [](QWidget& w) {
                 auto* plans = child<QListWidget>(w, u"List1"_s);
                 QTRY_VERIFY(plans->count() > 0);
                 int chosen = 0;
                 for (int i = 0; i < plans->count(); ++i)
                     if (plans->item(i)->text().startsWith(u"YS-0104"_s))
                         chosen = i;
                 clickRow(plans, chosen);
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
             }},
            // The opinions of the head office's systems in their latest period.
            {u"frm考评意见"_s, u"the opinions found"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* systems = child<QListWidget>(w, u"List1"_s);
                 QVERIFY(systems->count() > 0);
                 for (int i = 0; i < systems->count(); ++i) {
                     clickRow(systems, i);
                     QTest::keyClick(systems, Qt::Key_Space);
                 }
                 for (const QString& name : {u"Combo1(0)"_s, u"Combo1(1)"_s}) {
                     auto* combo = child<QComboBox>(w, name);
                     combo->setFocus(Qt::TabFocusReason);
                     QTest::keyClick(combo, Qt::Key_Down);
                     QCOMPARE(combo->currentIndex(), 0);
                 }
                 click(w, u"Command3"_s);
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
             },
             u"the demo's head office has no system of its own with a finished sheet"_s},
            // The ranking of the first system that has a run, in its first run.
            {u"frm考评结果排序"_s, u"a run ranked"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* systems = child<QComboBox>(w, u"Combo1"_s);
                 auto* runs = child<QComboBox>(w, u"Combo2"_s);
                 auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
                 systems->setFocus(Qt::TabFocusReason);
                 for (int i = 0; i < systems->count() && list->rows() < 2; ++i) {
                     QTest::keyClick(systems, Qt::Key_Down);
                     if (runs->count() == 0)
                         continue;
                     runs->setFocus(Qt::TabFocusReason);
                     QTest::keyClick(runs, Qt::Key_Down);
                     systems->setFocus(Qt::TabFocusReason);
                 }
                 QVERIFY(list->rows() > 1);
             },
             u"no run of the demo's systems has results to rank"_s},
            // The summary of 杨磊's sign-offs of every type in every estate.
            {u"frmKRP签报信息汇总"_s, u"统计"_s, u"0006"_s,
             [](QWidget& w) {
                 for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
                     auto* combo = child<QComboBox>(w, name);
                     combo->setFocus(Qt::TabFocusReason);
                     while (combo->currentIndex() != 0)
                         QTest::keyClick(combo, combo->currentIndex() < 0 ? Qt::Key_Down : Qt::Key_Up);
                 }
                 click(w, u"Command1"_s);
                 QVERIFY2(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1,
                          qPrintable(child<QComboBox>(w, u"Combo1"_s)->currentText() + u' '
                                     + child<QComboBox>(w, u"Combo2"_s)->currentText()));
             }},
            // 李娜's payroll sheet waiting for her, its answers so far.
            {u"frm工资单审批"_s, u"the sheet"_s, u"0003"_s,
             [](QWidget& w) {
                 auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
                 QVERIFY(tree->topLevelItemCount() > 0);
                 clickNode(tree, tree->topLevelItem(0));
             }},
            // 陈静's department's claims of every state and time, the
            // first of them chosen: its lines and its approval steps.
            {u"Frm报销审批查询"_s, u"a claim of the department chosen"_s, u"0005"_s,
             [](QWidget& w) {
                 for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
                     auto* combo = child<QComboBox>(w, name);
                     combo->setFocus(Qt::TabFocusReason);
                     QTest::keyClick(combo, Qt::Key_End);
                     QCOMPARE(combo->currentText(), u"全部"_s);
                 }
                 click(w, u"Command3"_s);
                 auto* claims = child<QTreeWidget>(w, u"ListView1"_s);
                 QTRY_VERIFY(claims->topLevelItemCount() > 0);
                 clickNode(claims, claims->topLevelItem(0));
                 QVERIFY(child<platform::FlexGrid>(w, u"Text1"_s)->rows() > 1);
             }},
            // 李娜's claim of eight-digit lines waiting for her, opened,
            // and its approval history.
            {u"Frm报销审批处理"_s, u"a claim opened"_s, u"0003"_s,
             [](QWidget& w) {
                 auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
                 const int row = rowHolding(list, u"2026-0104-000232"_s);
                 QVERIFY(row > 0);
                 clickCell(list, row, 1, true);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid3"_s)->isVisible());
             }},
            {u"Frm报销审批处理"_s, u"its approval history"_s, u"0003"_s,
             [](QWidget& w) {
                 auto* history = child<QLabel>(w, u"Label1(57)"_s);
                 QVERIFY(history->isVisible());
                 QTest::mouseClick(history, Qt::LeftButton);
                 QVERIFY(gridShown(w, u"Picture5"_s, u"MSFlexGrid1"_s));
             }},
            // 欧阳志远's claim refused by 李娜, opened from 未批准, and its
            // approval steps with her reason.
            {u"frm报销单处理"_s, u"a refused claim's approval steps"_s, u"0010"_s,
             [](QWidget& w) {
                 QPushButton* refused = nullptr;
                 for (QPushButton* b : w.findChildren<QPushButton*>())
                     if (b->text() == u"未批准"_s)
                         refused = b;
                 QVERIFY(refused);
                 QTest::mouseClick(refused, Qt::LeftButton);
                 auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
                 const int row = rowHolding(list, u"2026-0104-000236"_s);
                 QVERIFY(row > 0);
                 clickCell(list, row, 1, true);
                 auto* steps = child<QPushButton>(w, u"Label1(39)"_s);
                 QTRY_VERIFY(steps->isVisible());
                 QTest::mouseClick(steps, Qt::LeftButton);
                 QVERIFY(gridShown(w, u"Picture7"_s, u"MSFlexGrid2"_s));
             }},
            // The desk's folders of documents sent and reviewed.
            {u"frmXZQuenlor"_s, u"正在流转文件"_s, u"0001"_s, [](QWidget& w) { clickCaption(w, 28); }},
            {u"frmXZQuenlor"_s, u"全部文件"_s, u"0001"_s, [](QWidget& w) { clickCaption(w, 29); }},
            {u"frmXZQuenlor"_s, u"已审阅的文件"_s, u"0001"_s, [](QWidget& w) { clickCaption(w, 30); }},
            // 张伟's sheet to score (seeded below).
            {u"frm考评数据输入"_s, u"the sheet"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
                 QVERIFY(list->rows() > 1);
                 clickCell(list, 1, 2);
             }},
        };
    }

    // A sheet of the demo's office for 张伟 (GW001) to score: an item scored
    // by value with its summary, one by grade.
    void seedOwnRows() override
    {
        const qint64 sheet = testing::addSheet(fixture_, {.number = u"KP01-G-1"_s});
        const qint64 scored = testing::addLine(fixture_, sheet, {.item = u"服务质量"_s, .weight = 40, .summary = true,
                                                                 .summaryText = u"满意度提升，投诉下降"_s});
        const qint64 graded = testing::addLine(fixture_, sheet, {.item = u"安全管理"_s, .weight = 30,
                                                                 .fullMark = u"优"_s, .direct = false, .graded = true});
        testing::addScoreRow(fixture_, sheet, scored, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                       .weight = 40, .itemId = testing::itemIdOf(fixture_, u"服务质量"_s)});
        testing::addScoreRow(fixture_, sheet, graded, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                       .weight = 30, .itemId = testing::itemIdOf(fixture_, u"安全管理"_s),
                                                       .direct = false, .graded = true});
    }

    // Opens the window alone in the main window of the size given, as the
    // demo user the views of it name (any granted it, where none does).
    platform::ChildWindow* openForViews(const QString& item, const QString& window, QSize mainSize,
                                        const QList<ViewShown>& views)
    {
        QString staff;
        for (const ViewShown& v : views)
            if (v.window == window && !v.staff.isEmpty())
                staff = v.staff;
        return open(item, window, false, staff, mainSize);
    }

    // The user's steps to the view, the window maximised by its frame's
    // button first; false where a step failed.
    static bool showView(QMdiSubWindow* sub, QWidget& w, const ViewShown& v)
    {
        frameCommand(sub, true);
        settle();
        v.show(w);
        return !QTest::currentTestFailed();
    }

    // What the frame's maximise and restore buttons do.
    static void frameCommand(QMdiSubWindow* sub, bool maximise)
    {
        if (maximise)
            sub->showMaximized();
        else
            sub->showNormal();
    }

    // The file's change counter, which the engine moves at every write it
    // commits, read from the file's header as it stands on the disk.
    quint32 fileChanges()
    {
        QFile file(fixture_.paths().embeddedDatabase());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray header = file.read(28);
        if (header.size() < 28)
            return 0;
        quint32 changes = 0;
        for (int i = 24; i < 28; ++i)
            changes = changes << 8 | quint8(header[i]);
        return changes;
    }

    // The cells of the grid the keys rest on, read as the user reads them:
    // the grid taken by Tab, its current cell moved by the arrows onto each
    // cell that cuts its text (up to `most` of them), and the tip read after
    // every key: a cell that cuts its text shows it whole in the tip, one
    // that cuts nothing shows none. On the last cut cell reached, Esc puts the
    // tip away and leaves the view and window open with the keys, and
    // Shift+F1 shows it again; Tab away takes it away; a click on a cut cell
    // shows none. The grid's texts are the same afterwards, none edited.
    // `read` gathers the cut cells whose whole text the tip showed.
    static QStringList readByTheKeys(QWidget& window, platform::FlexGrid* g, const QString& state,
                                     QSet<QString>& read)
    {
        constexpr int most = 6;
        QStringList problems;
        const QString name = state + u": "_s + g->objectName();
        QList<QPoint> cut;   // (column, row)
        QStringList texts;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c) {
                texts << g->textMatrix(r, c);
                if (r >= g->fixedRows() && c >= g->fixedCols() && !g->isRowHidden(r) && !g->isColumnHidden(c)
                    && !g->cellTip(r, c).isEmpty())
                    cut << QPoint(c, r);
            }
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return {name + u": a tip stays before the keys come"_s};
        QString fading;   // the tip shown before, which the toolkit fades out for a moment once put away
        const auto judge = [&](const QString& after) {
            const int r = g->row();
            const int c = g->col();
            g->visualRect(g->model()->index(r, c));   // the rows at the heights they are drawn at
            const QString whole = g->cellTip(r, c);
            const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
            if (!whole.isEmpty()) {
                if (shown != whole || g->keyTip() != whole)
                    problems << u"%1: after %2 the keys rest on (%3,%4), which cuts \"%5\", and the tip shows \"%6\""_s
                                    .arg(name, after).arg(r).arg(c).arg(whole, shown);
                else
                    read.insert(u"%1 (%2,%3)"_s.arg(name).arg(r).arg(c));
                fading = whole;
            } else if (!g->keyTip().isEmpty() || (!shown.isEmpty() && shown != fading)) {
                problems << u"%1: after %2 the keys rest on (%3,%4), which cuts nothing, and the tip shows \"%5\""_s
                                .arg(name, after).arg(r).arg(c).arg(shown);
            }
        };
        testing::drive::tabInto(g);
        if (QApplication::focusWidget() != g)
            testing::drive::tabInto(g, true);
        if (QApplication::focusWidget() != g)
            return {name + u": Tab does not bring it the keys"_s};
        QCoreApplication::processEvents();   // Tab's tip shows once the focus has come
        judge(u"Tab"_s);
        for (const QPoint& target : cut.mid(0, most)) {
            for (int step = 0; step < g->rows() + g->cols() && problems.size() < 4
                               && (g->row() != target.y() || g->col() != target.x());
                 ++step) {
                const Qt::Key key = g->row() < target.y()   ? Qt::Key_Down
                                    : g->row() > target.y() ? Qt::Key_Up
                                    : g->col() < target.x() ? Qt::Key_Right
                                                            : Qt::Key_Left;
                const QPoint from(g->col(), g->row());
                testing::drive::keyAtFocus(key);
                if (QApplication::focusWidget() != g)
                    return problems << u"%1: the keys left it at %2 from (%3,%4)"_s.arg(name, QKeySequence(key).toString())
                                           .arg(from.y()).arg(from.x());
                if (from == QPoint(g->col(), g->row())) {
                    problems << u"%1: %2 does not move the current cell from (%3,%4)"_s
                                    .arg(name, QKeySequence(key).toString()).arg(from.y()).arg(from.x());
                    break;
                }
                judge(QKeySequence(key).toString());
            }
        }
        const QPoint at(g->col(), g->row());
        if (!g->cellTip(at.y(), at.x()).isEmpty()) {
            testing::drive::keyAtFocus(Qt::Key_Escape);
            if (!window.isVisible() || !g->isVisible() || QApplication::focusWidget() != g)
                return problems << name + u": Esc on the tip went on to close what holds it"_s;
            if (!g->keyTip().isEmpty())   // fading out (a click below takes it away at once)
                problems << name + u": Esc leaves the tip"_s;
            testing::drive::keyAtFocus(Qt::Key_F1, Qt::ShiftModifier);
            if (g->keyTip() != g->cellTip(at.y(), at.x()))
                problems << name + u": Shift+F1 does not show the tip again"_s;
        }
        testing::drive::keyAtFocus(Qt::Key_Tab);
        if (QApplication::focusWidget() == g)
            problems << name + u": Tab leaves the keys on it"_s;
        else if (!g->keyTip().isEmpty())
            problems << name + u": the tip stays after Tab took the keys away"_s;
        if (!cut.isEmpty()) {
            const QPoint first = cut.first();
            testing::drive::clickCell(g, first.y(), first.x());
            if (!g->keyTip().isEmpty() || !QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                problems << u"%1: a click on (%2,%3) shows the tip"_s.arg(name).arg(first.y()).arg(first.x());
        }
        QStringList now;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c) {
                now << g->textMatrix(r, c);
                if (g->cellEdited(r, c))
                    problems << u"%1: (%2,%3) edited"_s.arg(name).arg(r).arg(c);
            }
        if (now != texts)
            problems << name + u": its texts changed"_s;
        return problems;
    }

    // A list in report view whose columns share its width (shareListWidth),
    // or a tree of long nodes (showTreeTextsWhole), read as the user reads
    // it by the keys: the view taken by Tab, Down over its entries (up to
    // `most` of them), and the tip read after every key: a row with texts
    // its columns cut, or a node running past the tree's view, shows each of
    // them in the tip, one that cuts none shows none; on one that cuts, Esc
    // puts the tip away and leaves the view and window open with the keys,
    // and Shift+F1 shows it again; Tab away takes it away.
    static QStringList readListByTheKeys(QWidget& window, QTreeView* list, const QString& state,
                                         QSet<QString>& read)
    {
        constexpr int most = 8;
        QStringList problems;
        const QString name = state + u": "_s + list->objectName();
        const QAbstractItemModel* model = list->model();
        const bool columns = list->findChild<QObject*>(u"quenlorListWidthShare"_s, Qt::FindDirectChildrenOnly);
        // The texts the columns cut in the current row, or the current node
        // where it runs past the view.
        const auto cutTexts = [list, model, columns] {
            QStringList texts;
            const QModelIndex current = list->currentIndex();
            if (!current.isValid())
                return texts;
            if (!columns) {
                const QRect node = list->visualRect(current);
                const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
                int needed = list->fontMetrics().horizontalAdvance(current.data(Qt::DisplayRole).toString()) + 2 * margin;
                if (!current.data(Qt::DecorationRole).isNull())
                    needed += list->iconSize().width() + margin;
                if (node.left() + needed > std::min(node.right(), list->viewport()->width() - 1) + 1)
                    texts << current.data(Qt::DisplayRole).toString();
                return texts;
            }
            for (int c = 0; c < model->columnCount(); ++c)
                if (!list->header()->isSectionHidden(c) && listCellCut(list, current.siblingAtColumn(c)))
                    texts << current.siblingAtColumn(c).data(Qt::DisplayRole).toString();
            return texts;
        };
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return {name + u": a tip stays before the keys come"_s};
        QString fading;
        const auto judge = [&](const QString& after) {
            const QStringList cut = cutTexts();
            const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
            const int row = list->currentIndex().row();
            if (!cut.isEmpty()) {
                if (!std::all_of(cut.begin(), cut.end(), [&](const QString& t) { return shown.contains(t); }))
                    problems << u"%1: after %2 the keys rest on row %3, which cuts \"%4\", and the tip shows \"%5\""_s
                                    .arg(name, after).arg(row).arg(cut.join(u"\", \""_s), shown);
                else
                    read.insert(u"%1 row %2"_s.arg(name).arg(row));
                fading = shown;
            } else if (!shown.isEmpty() && shown != fading) {
                problems << u"%1: after %2 the keys rest on row %3, which cuts nothing, and the tip shows \"%4\""_s
                                .arg(name, after).arg(row).arg(shown);
            }
        };
        // Tab into it, or Shift+Tab from the control after it where it is
        // its window's first.
        testing::drive::tabInto(list);
        if (QApplication::focusWidget() != list)
            testing::drive::tabInto(list, true);
        if (QApplication::focusWidget() != list)
            return {name + u": Tab does not bring it the keys"_s};
        for (int step = 0; step < std::min(most, model->rowCount()) && problems.size() < 4; ++step) {
            testing::drive::keyAtFocus(Qt::Key_Down);
            if (QApplication::focusWidget() != list)
                return problems << name + u": the keys left it at Down"_s;
            judge(u"Down"_s);
        }
        if (!cutTexts().isEmpty()) {
            testing::drive::keyAtFocus(Qt::Key_Escape);
            if (!window.isVisible() || !list->isVisible() || QApplication::focusWidget() != list)
                return problems << name + u": Esc on the tip went on to close what holds it"_s;
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                problems << name + u": Esc leaves the tip"_s;
            testing::drive::keyAtFocus(Qt::Key_F1, Qt::ShiftModifier);
            if (!QToolTip::isVisible() || !QToolTip::text().contains(cutTexts().constFirst()))
                problems << name + u": Shift+F1 does not show the tip again"_s;
        }
        testing::drive::keyAtFocus(Qt::Key_Tab);
        if (QApplication::focusWidget() == list)
            problems << name + u": Tab leaves the keys on it"_s;
        else if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            problems << name + u": the tip stays after Tab took the keys away"_s;
        return problems;
    }

    // 李娜's adjustment waiting for her, chosen as the window opens: its
    // lines and its approvals so far.
    static ViewShown adjustmentWaiting()
    {
        return {u"frm预算调整单审批"_s, u"the adjustment waiting"_s, u"0003"_s, [](QWidget& w) {
                    QVERIFY(testing::drive::child<platform::FlexGrid>(w, u"MSFlexGrid2"_s)->rows() > 1);
                }};
    }

    // The entry of the list box the Down key moves to from where it stands,
    // chosen as a user chooses it; false where the list has no entry after it.
    static bool chooseNext(QComboBox* list)
    {
        const int before = list->currentIndex();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        return list->currentIndex() != before;
    }

    // The tab of that caption shown by the keys: its tab bar taken and the
    // arrows moved onto it.
    static void showTab(QTabWidget* tabs, const QString& caption)
    {
        QTabBar* bar = tabs->tabBar();
        int target = 0;
        while (target < bar->count() - 1 && tabs->tabText(target) != caption)
            ++target;
        bar->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < bar->count() && tabs->currentIndex() != target; ++step)
            QTest::keyClick(bar, tabs->currentIndex() < target ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), caption);
    }

    // The first node of the tree without nodes under it, reached by the
    // arrows (each node above it opened by Right), and taken by Enter where
    // the tree takes a node so.
    static void firstLeafByKeys(QTreeWidget* tree, bool enter)
    {
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        tree->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tree, Qt::Key_Home);
        for (int depth = 0; depth < 8 && tree->currentItem() && tree->currentItem()->childCount() > 0; ++depth) {
            QTest::keyClick(tree, Qt::Key_Right);
            QTest::keyClick(tree, Qt::Key_Down);
        }
        QVERIFY(tree->currentItem() && tree->currentItem()->childCount() == 0);
        if (enter)
            QTest::keyClick(tree, Qt::Key_Return);
    }

    // Each page of the window's tabs in sight that is not shown, shown by
    // the keys, and read; then the page shown before, again.
    static void onEveryOtherTab(QWidget* w, const std::function<void(const QString& page)>& read)
    {
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown || !tabs->isTabEnabled(i))
                    continue;
                showTab(tabs, tabs->tabText(i));
                settle();
                read(tabs->objectName() + u' ' + tabs->tabText(i));
            }
            showTab(tabs, tabs->tabText(shown));   // the page it showed again
        }
    }

    // The tree walked from its first node by the arrows, each node opened by
    // Right on the way down, until the step shows what is wanted.
    static void walkTreeUntil(QTreeWidget* tree, const std::function<bool()>& shown)
    {
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        tree->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tree, Qt::Key_Home);
        for (int step = 0; step < 60 && !shown(); ++step) {
            QTest::keyClick(tree, Qt::Key_Right);
            QTest::keyClick(tree, Qt::Key_Down);
        }
        QVERIFY(shown());
    }

    // A new sheet of the window's kind, its user's first estate chosen.
    static void newSheetOfTheFirstEstate(QWidget& w, const QString& newSheet)
    {
        using namespace testing::drive;
        if (!newSheet.isEmpty())
            click(w, newSheet);
        QVERIFY(chooseNext(child<QComboBox>(w, u"Combo1"_s)));
    }

    // The views whose grids show amounts only after the user's steps, read
    // over the widest amounts: an entry of a list chosen, a query run, a tab
    // shown.
    static QList<ViewShown> amountViews()
    {
        using namespace testing::drive;
        return {
            // 刘洋's first sheet opened from the list: its shares.
            {u"frm费用分摊"_s, u"a sheet opened"_s, u"0004"_s,
             [](QWidget& w) {
                 auto* sheets = child<QTreeWidget>(w, u"TreeView2"_s);
                 QTRY_VERIFY(sheets->topLevelItemCount() > 0);
                 clickNode(sheets, sheets->topLevelItem(0), true);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid2"_s)->isVisible());
             }},
            // The first department with a plan, its first plan chosen: its lines.
            {u"frm预算计划查询"_s, u"a department's plan chosen"_s, QString(),
             [](QWidget& w) {
                 auto* departments = child<QComboBox>(w, u"Combo1"_s);
                 auto* plans = child<QListWidget>(w, u"List1"_s);
                 while (plans->count() == 0 && chooseNext(departments)) {}
                 QVERIFY(plans->count() > 0);
                 plans->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(plans, Qt::Key_Down);
                 QTRY_VERIFY(!child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->textMatrix(1, 1).isEmpty());
             }},
            // The advance payments of every fee item in this month's year,
            // counted for each department in turn until one has some.
            {u"frm考核统计"_s, u"预收 counted"_s, QString(),
             [](QWidget& w) {
                 auto* every = child<QCheckBox>(w, u"Check3"_s);
                 every->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(every, Qt::Key_Space);
                 QVERIFY(every->isChecked());
                 showTab(child<QTabWidget>(w, u"SSTab1"_s), u"预收"_s);
                 auto* advances = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
                 const auto counted = [advances] {
                     for (int r = advances->fixedRows(); r < advances->rows(); ++r)
                         for (int c = advances->fixedCols(); c < advances->cols(); ++c)
                             if (const QString t = advances->textMatrix(r, c);
                                 readsAsAmount(t) && !platform::Money::fromText(QString(t).remove(u',')).isZero())
                                 return true;
                     return false;
                 };
                 while (!counted() && chooseNext(child<QComboBox>(w, u"Combo1"_s)))
                     click(w, u"Command1"_s);
                 QVERIFY(counted());
             }},
            // Its receipts of the month, counted on their tab.
            {u"frm考核统计"_s, u"实收 counted"_s, QString(),
             [](QWidget& w) {
                 showTab(child<QTabWidget>(w, u"SSTab1"_s), u"实收"_s);
                 click(w, u"Command1"_s);
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 2);
             }},
            // 周杰's new one-off waiver of the first household of his first
            // estate, of its first fee item: its unpaid bills and their 合计.
            {u"frmKRP减免签报"_s, u"a household's arrears"_s, u"0009"_s,
             [](QWidget& w) {
                 newSheetOfTheFirstEstate(w, u"Command8"_s);
                 firstLeafByKeys(child<QTreeWidget>(w, u"TreeView1"_s), true);
                 QVERIFY(chooseNext(child<QComboBox>(w, u"Combo3"_s)));
                 click(w, u"Command5"_s);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->isVisible());
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 2);
             }},
            // 杨磊's change of a room's owner, and of its nature: the first
            // room of his first estate chosen, its standards now.
            {u"frmKRP产权变更签报"_s, u"a room's standards"_s, u"0006"_s,
             [](QWidget& w) {
                 newSheetOfTheFirstEstate(w, QString());
                 firstLeafByKeys(child<QTreeWidget>(w, u"TreeView1"_s), false);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid3"_s)->rows() > 1);
             }},
            {u"frmKRP房屋性质变更签报"_s, u"a room's standards"_s, u"0006"_s,
             [](QWidget& w) {
                 newSheetOfTheFirstEstate(w, QString());
                 firstLeafByKeys(child<QTreeWidget>(w, u"TreeView1"_s), false);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
             }},
            // 周杰's new adjustment of his first estate's first fee item for
            // its first nature of rooms, at a price per area: every household
            // ticked, their standards now and after.
            {u"frmKRP收费标准调整签报"_s, u"the households' standards"_s, u"0009"_s,
             [](QWidget& w) {
                 newSheetOfTheFirstEstate(w, u"Command8"_s);
                 QVERIFY(chooseNext(child<QComboBox>(w, u"Combo2"_s)));
                 QVERIFY(chooseNext(child<QComboBox>(w, u"Combo5"_s)));
                 type(child<QLineEdit>(w, u"Text4"_s), u"1.5"_s);
                 click(w, u"Command5"_s);
                 auto* every = child<QCheckBox>(w, u"Check1"_s);
                 QTRY_VERIFY(every->isVisible());
                 every->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(every, Qt::Key_Space);
                 click(w, u"Command6"_s);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
             }},
            // The first fee adjustment waiting for 张伟, reached by the
            // arrows among the sign-offs, and its households shown.
            {u"frmKRP签报审批"_s, u"an adjustment's households"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* households = child<QPushButton>(w, u"Command12"_s);
                 walkTreeUntil(child<QTreeWidget>(w, u"TreeView1"_s),
                               [households] { return households->isVisible() && households->isEnabled(); });
                 households->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(households, Qt::Key_Space);
                 QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid3"_s)->isVisible());
                 QVERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid3"_s)->rows() > 1);
             }},
        };
    }

    // Rows of every registered window, by its menu item, in the main window
    // of each size.
    void everyWindowAtBothSizes()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("mainSize");
        const QList<std::pair<QString, QString>> windows = registeredWindows();
        for (const QSize size : {defaultMain, smallerMain})
            for (const auto& [item, window] : std::as_const(windows))
                QTest::newRow(qPrintable((item.isEmpty() ? window : item) + u" at "_s + sizeName(size)))
                    << item << window << size;
    }

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // Grids whose windows take the area the main window leaves: at its
    // default size their columns fit without scrolling sideways.
    void gridsFitTheDefaultMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("overTheDesk");
        QTest::addColumn<Rows>("rows");
        for (const Rows rows : {Rows::Demo, Rows::Long})
            for (const bool desk : {true, false})
                QTest::newRow(qPrintable((desk ? u"客观数据设置 over the desk, "_s : u"客观数据设置 alone, "_s)
                                         + rowsName(rows)))
                    << u"客观数据设置"_s << u"frm客观数据设置"_s << u"MSFlexGrid1"_s << desk << rows;
    }

    void gridsFitTheDefaultMainWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(bool, overTheDesk);
        QFETCH(Rows, rows);
        onRows(rows);
        platform::ChildWindow* w = open(item, window, overTheDesk, {}, defaultMain);
        QVERIFY(w);
        settle();
        auto* g = testing::drive::child<platform::FlexGrid>(*w, grid);
        QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width(),
                 qPrintable(u"its columns take %1 px of its %2"_s.arg(g->horizontalHeader()->length())
                                .arg(g->viewport()->width())));
        session().windows().closeAll();
    }

    // Every window the menu and the other windows open, alone in the main
    // window of each size, read in each state the user brings it to: as it
    // opens, maximised by its frame's button, restored by it (a window that
    // maximises itself stays restored until it is next switched to), and
    // each view it shows later, maximised and restored. In each, at both
    // sizes, an action column and the columns kept in view (those the user
    // types into, keptInView) stand whole in view without a sideways scroll,
    // a column that gives way shows a text it cuts in the cell's tip, a
    // list's title takes the room the other columns' texts leave before it
    // cuts a title, and every date box shows its date whole; at the default
    // size its grids do not scroll sideways at all unless listed
    // (scrollsSideways) and every heading and fitted text shows whole;
    // restored, the window stands at its design size within the area.
    void gridsWholeInEveryState_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<Rows>("rows");
        const QList<std::pair<QString, QString>> windows = registeredWindows();
        for (const Rows rows : {Rows::Demo, Rows::Long})
            for (const QSize size : {defaultMain, smallerMain})
                for (const auto& [item, window] : std::as_const(windows))
                    QTest::newRow(qPrintable((item.isEmpty() ? window : item) + u" at "_s + sizeName(size)
                                             + (rows == Rows::Demo ? QString() : u", "_s + rowsName(rows))))
                        << item << window << size << rows;
    }

    void gridsWholeInEveryState()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        QFETCH(Rows, rows);
        onRows(rows);
        const QList<ViewShown> views = viewsShown();
        platform::ChildWindow* w = openForViews(item, window, mainSize, views);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QMdiArea* area = sub->mdiArea();
        QStringList problems;
        const auto readAs = [&](const QString& state) {
            settle();
            QStringList found;
            checkDateBoxes(w, found);
            checkGridColumns(w, found);
            checkListColumns(w, found);
            checkTakesTheRoom(w, found);
            checkGrids(w, found);
            checkGridsFit(w, found);
            checkListsFit(w, found);
            for (const QString& f : std::as_const(found))
                problems << state + u": "_s + f;
        };
        const auto restore = [&](const QString& state) {
            frameCommand(sub, false);
            settle();
            if (sub->isMaximized()) {
                problems << state + u": the frame stays maximised"_s;
                return;
            }
            // Its normal size is its design size where that fits in the area;
            // it stands within the area across, its columns read there
            // without the area scrolled sideways, unless it cannot be any
            // narrower (its least width, its frame's borders included).
            const QSize room = area->viewport()->size().shrunkBy(sub->contentsMargins());
            const bool fits = design_.width() <= room.width() && design_.height() <= room.height();
            if (fits && (w->width() < design_.width() - 1 || w->height() < design_.height() - 1))
                problems << state + u": restored at %1, its design %2"_s.arg(sizeName(w->size()), sizeName(design_));
            if (sub->width() > area->viewport()->width() && sub->width() > sub->minimumWidth())
                problems << state + u": restored, it stands %1 px across, the area %2 (its least %3): the area "
                                    u"scrolls sideways"_s
                                .arg(sub->width()).arg(area->viewport()->width()).arg(sub->minimumWidth());
            readAs(state);
        };
        settle();
        readAs(sub->isMaximized() ? u"as it opens (maximised)"_s : u"as it opens"_s);
        frameCommand(sub, true);
        readAs(u"maximised"_s);
        restore(u"restored"_s);
        for (const ViewShown& v : views) {
            if (v.window != window || (rows == Rows::Demo && !v.onLongRowsOnly.isEmpty()))
                continue;
            if (!showView(sub, *w, v))
                return;
            readAs(v.view + u", maximised"_s);
            restore(v.view + u", restored"_s);
        }
        // Each on a line of its own: the failure's message is cut short.
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }

    // Every grid whose rows follow their texts (opinions, trails, summaries),
    // every list whose columns share its width and every tree of long nodes,
    // in every window the menu opens and each view of it the user brings up,
    // restored in the main window of each size over rows as long as a
    // user's: the keys resting on a cell that cuts its text show it whole in
    // its tip (readByTheKeys, readListByTheKeys), and nothing is written. The windows where the keys
    // reach a cut cell at each size are named, so the check cannot pass
    // without reading one.
    void cutCellsReadWholeByTheKeys_data() { everyWindowAtBothSizes(); }

    void cutCellsReadWholeByTheKeys()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        onRows(Rows::Long);
        QList<ViewShown> views = viewsShown();
        // The claims found, each chosen in turn until one shows its steps
        // with an opinion of two lines.
        views.append({u"Frm报销审批查询"_s, u"a claim's steps with an opinion of two lines"_s, u"0005"_s,
                      [](QWidget& w) {
                          auto* claims = testing::drive::child<QTreeWidget>(w, u"ListView1"_s);
                          auto* steps = testing::drive::child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
                          for (int i = 0; i < claims->topLevelItemCount() && rowHolding(steps, u"\r\n"_s) == 0; ++i)
                              testing::drive::clickNode(claims, claims->topLevelItem(i));
                          QVERIFY(rowHolding(steps, u"\r\n"_s) > 0);
                      }});
        views.append(adjustmentWaiting());
        platform::ChildWindow* w = openForViews(item, window, mainSize, views);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        const quint32 written = fileChanges();
        QStringList problems;
        QSet<QString> read;
        int grids = 0;
        const auto readAs = [&](const QString& state) {
            settle();
            for (platform::FlexGrid* g : w->findChildren<platform::FlexGrid*>())
                if (g->isVisible() && !platform::isCovered(g) && !g->rowsFollow().isEmpty()
                    && g->rows() > g->fixedRows()) {
                    ++grids;
                    problems << readByTheKeys(*w, g, state, read);
                }
            for (QTreeView* list : w->findChildren<QTreeView*>())
                if (list->isVisible() && !platform::isCovered(list) && list->model()->rowCount() > 0
                    && list->findChild<QObject*>(u"quenlorCutTextsByKeys"_s, Qt::FindDirectChildrenOnly)) {
                    ++grids;
                    problems << readListByTheKeys(*w, list, state, read);
                }
        };
        readAs(u"as it opens"_s);
        for (const ViewShown& v : std::as_const(views)) {
            if (v.window != window)
                continue;
            if (!showView(sub, *w, v))
                return;
            frameCommand(sub, false);
            readAs(v.view);
        }
        if (fileChanges() != written)
            problems << u"the keys wrote into the file"_s;
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        qInfo("%d view(s) read by the keys, %d cut cell(s) read whole: %s", grids, int(read.size()),
              qPrintable(QStringList(read.begin(), read.end()).join(u", "_s)));
        // Where the rows as long as a user's cut a text at both sizes: the
        // claims' and plans' trails, a sheet's summary, the opinions of a
        // document and of a sheet, the claims and documents listed; in the
        // smaller main window the claim inquiry's opinion of two lines.
        static const QStringList cutting{u"frmXZQuenlor"_s, u"Frm报销审批处理"_s, u"frm预算计划审批"_s,
                                         u"frm考评数据输入"_s, u"frm考评意见"_s, u"frm报销单处理"_s,
                                         u"Frm报销审批查询"_s, u"frmXZ文件柜"_s};
        QVERIFY2(!cutting.contains(window) || !read.isEmpty(), "no cell that cuts its text was read");
        if (window == u"Frm报销审批查询"_s && mainSize == smallerMain)
            QVERIFY2(std::any_of(read.cbegin(), read.cend(),
                                 [](const QString& cell) { return cell.startsWith(u"a claim's steps"_s); }),
                     "the opinion of two lines was not read");
        session().windows().closeAll();
    }

    // Every amount in every window the menu opens, and each view of it the
    // user brings up, as it opens, maximised and restored in the main window
    // of each size, over amounts as wide as their columns' types allow and
    // their totals (seedWidestAmounts): no grid or list cuts one, whatever
    // the column's heading and whether the grid scrolls sideways; and an
    // opinion reads whole in a row that follows it. The windows that show
    // amounts at once, or in a view named, are named, so the check cannot
    // pass without reading them.
    void everyAmountWhole_data() { everyWindowAtBothSizes(); }

    void everyAmountWhole()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        onRows(Rows::Widest);
        QList<ViewShown> views = viewsShown();
        views.append(adjustmentWaiting());
        QSet<QString> amountsShown;   // the views brought up to show amounts
        for (const ViewShown& v : amountViews())
            amountsShown.insert(v.window + u'\n' + v.view);
        views.append(amountViews());
        platform::ChildWindow* w = openForViews(item, window, mainSize, views);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QStringList problems;
        int amounts = 0;
        const auto readAs = [&](const QString& state) {
            settle();
            QStringList found;
            const int read = checkAmountsWhole(w, found);
            amounts += read;
            for (const QString& f : std::as_const(found))
                problems << state + u": "_s + f;
            return read;
        };
        settle();
        readAs(u"as it opens"_s);
        frameCommand(sub, true);
        readAs(u"maximised"_s);
        frameCommand(sub, false);
        readAs(u"restored"_s);
        onEveryOtherTab(w, [&](const QString& page) { readAs(page + u", restored"_s); });
        for (const ViewShown& v : views) {
            if (v.window != window || !v.onLongRowsOnly.isEmpty())
                continue;
            if (!showView(sub, *w, v))
                return;
            const int read = readAs(v.view + u", maximised"_s);
            frameCommand(sub, false);
            if (read + readAs(v.view + u", restored"_s) == 0 && amountsShown.contains(window + u'\n' + v.view))
                problems << v.view + u": no amount was read"_s;
        }
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 6).join(u"; "_s)));
        qInfo("%d amount(s) read whole", amounts);
        static const QStringList showingAmounts{u"frm工资单审批"_s, u"frm预算计划审批"_s, u"Frm报销审批查询"_s,
                                                u"Frm报销审批处理"_s, u"frm报销单处理"_s, u"frm预算调整单审批"_s,
                                                u"frm费用分摊"_s};
        QVERIFY2(!showingAmounts.contains(window) || amounts > 0, "no amount was read");
        session().windows().closeAll();
    }

    // Every amount of each window an opener shows as a window of its own, or
    // that no registry names, as its opener makes it and hands it what it
    // needs (unregisteredWindows), and each page of its tabs shown by the
    // keys, in the main window of each size over the widest amounts: no grid
    // or list cuts one.
    void everyAmountWholeAsItsOpenerShowsIt_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("mainSize");
        const QList<Unregistered> windows = unregisteredWindows();
        for (const QSize size : {defaultMain, smallerMain})
            for (int i = 0; i < windows.size(); ++i)
                if (windows[i].make)   // else only its opener's steps make it, and wait for it
                    QTest::newRow(qPrintable(windows[i].name() + u" at "_s + sizeName(size))) << i << size;
    }

    void everyAmountWholeAsItsOpenerShowsIt()
    {
        QFETCH(int, index);
        QFETCH(QSize, mainSize);
        onRows(Rows::Widest);
        const Unregistered u = unregisteredWindows().at(index);
        QPointer<QWidget> w = openUnregistered(u, false, mainSize);
        QVERIFY(w);
        QStringList problems;
        int amounts = checkAmountsWhole(w, problems);
        onEveryOtherTab(w, [&](const QString& page) {
            QStringList found;
            amounts += checkAmountsWhole(w, found);
            for (const QString& f : std::as_const(found))
                problems << page + u": "_s + f;
        });
        delete w.data();
        session().windows().closeAll();
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 6).join(u"; "_s)));
        qInfo("%d amount(s) read whole", amounts);
        // The payment plan, a purchase's lines, an allocation claim's
        // shares and a contract's payments hold amounts as their openers
        // hand them over.
        static const QStringList showingAmounts{u"frm合同收付款计划设置"_s, u"Frm物资采购报销详细信息"_s,
                                                u"frm报销单附件 from Frm报销审批处理 (分摊)"_s, u"frm合同信息浏览"_s};
        QVERIFY2(!std::any_of(showingAmounts.cbegin(), showingAmounts.cend(),
                              [&u](const QString& name) { return u.name().startsWith(name); })
                     || amounts > 0,
                 "no amount was read");
    }

    // The check knows a column of amounts by its values, the caption of a
    // totals row at its end among them (a household's unpaid bills ending in
    // 合计 beside the running sum); a 合计 amid the rows, or a column with no
    // amount above it, is none.
    void theCheckKnowsAmountsAboveATotalsRow_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("amounts");
        QTest::newRow("bills and their 合计") << QStringList{u"120.00"_s, u"14814813.60"_s, u"合计"_s} << true;
        QTest::newRow("合计： with its colon") << QStringList{u"120.00"_s, u"合计："_s} << true;
        QTest::newRow("合 计 spaced") << QStringList{u"120.00"_s, u"合 计"_s} << true;
        QTest::newRow("no 合计") << QStringList{u"120.00"_s, u"3.50"_s} << true;
        QTest::newRow("合计 amid the rows") << QStringList{u"120.00"_s, u"合计"_s, u"3.50"_s} << false;
        QTest::newRow("合计 alone") << QStringList{u"合计"_s} << false;
        QTest::newRow("months") << QStringList{u"2026-09"_s, u"合计"_s} << false;
    }
    void theCheckKnowsAmountsAboveATotalsRow()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, amounts);
        platform::FlexGrid grid;
        grid.setCols(2);
        grid.setRows(1 + texts.size());
        grid.setTextMatrix(0, 1, u"欠费金额"_s);
        for (int r = 0; r < texts.size(); ++r)
            grid.setTextMatrix(r + 1, 1, texts[r]);
        QCOMPARE(holdsAmounts(&grid, 1), amounts);
        QTreeWidget list;
        list.setColumnCount(2);
        for (const QString& text : std::as_const(texts))
            new QTreeWidgetItem(&list, {QString(), text});
        QCOMPARE(holdsAmounts(&list, 1), amounts);
    }

    // Where a list has the room, the numbers, names and dates beside a
    // column that gives way show whole, restored and maximised in the main
    // window of the default size: the file cabinet's ended documents (only
    // a subject gives way) and the reply dates, with their times, of the
    // routing panel of a document opened on the desk.
    void textsBesideATitleWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("maximised");
        for (const bool maximised : {false, true}) {
            const QString state = maximised ? u" maximised"_s : u" restored"_s;
            QTest::newRow(qPrintable(u"文件柜"_s + state)) << u"frmXZ文件柜"_s << QString() << maximised;
            QTest::newRow(qPrintable(u"流转环节"_s + state))
                << u"frmXZQuenlor"_s << u"流转环节 of a document on the desk"_s << maximised;
        }
    }

    void textsBesideATitleWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, view);
        QFETCH(bool, maximised);
        onRows(Rows::Long);   // the cabinet's documents ended in the last few days
        QString item;
        for (const auto& [menuItem, name] : registeredWindows())
            if (name == window)
                item = menuItem;
        std::optional<ViewShown> shown;
        for (const ViewShown& v : viewsShown())
            if (v.window == window && v.view == view)
                shown = v;
        platform::ChildWindow* w = open(item, window, false, shown ? shown->staff : QString(), defaultMain);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        settle();
        if (shown) {
            frameCommand(sub, true);
            settle();
            shown->show(*w);
            if (QTest::currentTestFailed())
                return;
        }
        frameCommand(sub, maximised);
        settle();
        QCOMPARE(sub->isMaximized(), maximised);
        QStringList cut;
        if (window == u"frmXZ文件柜"_s) {
            auto* list = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
            QVERIFY(list->topLevelItemCount() > 0);
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                for (const int c : {0, 2, 3, 4}) {
                    const QString text = list->topLevelItem(r)->text(c);
                    const int room = list->visualRect(list->model()->index(r, c)).width() - 2 * margin;
                    if (list->fontMetrics().horizontalAdvance(text) > room)
                        cut << u"\"%1\" (row %2, column %3, in %4 px)"_s.arg(text).arg(r).arg(c).arg(room);
                }
        } else {
            auto* panel = testing::drive::child<QWidget>(*w, u"Picture6(4)"_s);
            auto* grid = testing::drive::child<platform::FlexGrid>(*panel, u"MSFlexGrid1"_s);
            for (int r = grid->fixedRows(); r < grid->rows(); ++r)
                for (const int c : {0, 3, 4})
                    if (cutShort(grid, r, c))
                        cut << u"\"%1\" (row %2, column %3, %4 px wide)"_s.arg(grid->textMatrix(r, c)).arg(r).arg(c)
                                   .arg(grid->columnWidth(c));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
        session().windows().closeAll();
    }

    // A document name as long as a user may give one (twenty characters)
    // beside the file cabinet's subjects, restored and maximised in the main
    // window of each size: the name's column gives back what it took beyond
    // its width before the subject goes below its own; shorter of room, the
    // two share what is left, the subject no narrower than the name and at
    // least its heading; the name cut shows whole in its tip.
    void aLongKindGivesBackBeforeTheSubject_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("maximised");
        for (const QSize size : {defaultMain, smallerMain})
            for (const bool maximised : {false, true})
                QTest::newRow(qPrintable(sizeName(size) + (maximised ? u" maximised"_s : u" restored"_s)))
                    << size << maximised;
    }

    void aLongKindGivesBackBeforeTheSubject()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Long);   // the cabinet's documents ended in the last few days
        platform::Db& db = fixture_.db();
        const QString name = u"物业工程维修及设施设备更新改造类请示报告"_s;
        const QString before = db.scalar(u"SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'QS01'"_s).toString();
        db.exec(u"UPDATE XZ文件名称 SET 文件名称 = ? WHERE 文件编号 = 'QS01'"_s, {name});
        const auto renamedBack = qScopeGuard([&] {
            session().windows().closeAll();
            db.exec(u"UPDATE XZ文件名称 SET 文件名称 = ? WHERE 文件编号 = 'QS01'"_s, {before});
        });
        QString item;
        for (const auto& [menuItem, window] : registeredWindows())
            if (window == u"frmXZ文件柜"_s)
                item = menuItem;
        platform::ChildWindow* w = open(item, u"frmXZ文件柜"_s, false, QString(), mainSize);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        settle();
        frameCommand(sub, maximised);
        settle();
        QCOMPARE(sub->isMaximized(), maximised);
        auto* list = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        int row = -1;
        for (int r = 0; r < list->topLevelItemCount() && row < 0; ++r)
            if (list->topLevelItem(r)->text(3) == name)
                row = r;
        QVERIFY2(row >= 0, "no document of the long name is listed");
        QHeaderView* header = list->header();
        const int subject = header->sectionSize(1);
        const int kind = header->sectionSize(3);
        const QString widths = u"主题 %1 px, 文件类型 %2 px, of %3"_s.arg(subject).arg(kind).arg(list->viewport()->width());
        QVERIFY2(header->length() <= list->viewport()->width(), qPrintable(widths));
        QVERIFY2(subject >= header->sectionSizeHint(1), qPrintable(widths));
        // The widths the window gives the two columns (twips).
        if (subject < platform::twipsToPixels(list, 4000) - 1)
            QVERIFY2(kind <= std::max(platform::twipsToPixels(list, 2000), header->sectionSizeHint(3)) + 1,
                     qPrintable(widths));
        const auto tipAt = [&](int col) {
            const QRect cell = list->visualRect(list->model()->index(row, col));
            QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The name is cut, whole in its tip, and the subject keeps no less
        // room than the name.
        QVERIFY2(list->fontMetrics().horizontalAdvance(name) > kind, qPrintable(widths));
        QCOMPARE(tipAt(3), name);
        QVERIFY2(subject >= kind, qPrintable(widths));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowGrids)
#include "test_EveryWindowGrids.moc"
