/*
 * Drives the desk window through its own controls against a demo database and checks what it then
 * shows, holds in its state, or leaves on disk. One fixture is shared by the tests: it supplies
 * the session, database, clock, program folder, recorded messages and scripted file dialogs, and
 * it is reset before each test. A test logs a user in first, because the window reads the user
 * while it is being constructed. It then either constructs the window bare, to see what loading
 * does, or opens it shown and activated, so that the lists are filled. Changes made straight in
 * the tables or files stand in for what happens outside the window.
 */
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/shared/DeskSettings.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"
#include "WindowCatalog.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::DeskListPanel;
using documents::PageRole;
using Window = documents::frmXZQuenlor;
namespace fs = std::filesystem;

// Lets a range travel in a QVariant, which is how the data table of aTypedRangeReadsBack stores
// its inForce column. The macro specialises a template in the global namespace, so it has to stand
// outside the unnamed one below.
Q_DECLARE_METATYPE(documents::ReviewRange)

namespace {

// Reads in binary so that the CR LF endings the tests compare are kept as written. A file that
// cannot be opened gives an empty string, the same as an empty file, so tests that care about the
// difference ask fs::exists.
std::string fileBytes(const QString& path)
{
    // The path goes in as UTF-16, so names with Chinese characters do not depend on the system's
    // narrow code page.
    std::ifstream in(fs::path(path.toStdU16String()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the texts in the order the rows are displayed, so comparing with a list checks the sorting
// as well as the content. Row 0 holds the captions and is left out; a grid with no data rows gives
// an empty list.
QStringList column(const platform::FlexGrid& grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        texts << grid.textMatrix(r, col);
    return texts;
}

// Handling one event can post others, such as layout requests after a resize, so the queue is run
// several times. The rounds are bounded and do not wait for time to pass, so a condition that
// needs waiting uses QTRY_VERIFY instead.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// On the demo organisation and its documents, on 1 June 2025 (a Sunday).
class TestDeskWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Sets the session's user directly, with no password step. All four fields are overwritten, so
    // a name, department or post not given is emptied and not kept from an earlier call. Call it
    // before the window is built.
    void loginAs(const QString& code, const QString& name = {}, const QString& dept = {}, const QString& post = {})
    {
        shell::CurrentUser& u = fixture_.session().user;
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptName = dept;
        u.CurrentPostName = post;
    }
    // The desk as its first activation leaves it, 1200 x 800 on the screen.
    std::unique_ptr<Window> openDesk(QSize size = {1200, 800})
    {
        auto w = std::make_unique<Window>(fixture_.session());
        w->resize(size);
        w->show();
        // The layout must have given the grids their real height before the activation fills them,
        // because the number of rows on a page follows that height.
        settle();
        w->Form_Activate();
        settle();
        return w;
    }
    // Looks a control up by type and object name together. A miss ends the whole run with the name
    // in the message, so callers can use the result without a null check; a control of another
    // type under the right name counts as a miss.
    template <typename T> static T* find(const Window& w, const QString& name)
    {
        T* child = w.findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    static platform::FlexGrid* grid(const Window& w, DeskList list) { return w.listPanel(list)->grid(); }
    // The order must stay that of the DeskList values, since demoDesks picks a list's count with
    // int(list).
    static QStringList counts(const Window& w)
    {
        return {w.Label1(33)->text(), w.Label1(34)->text(), w.Label1(35)->text(), w.Label1(36)->text()};
    }
    static void clickCell(platform::FlexGrid* grid, int row, int col) { testing::drive::clickCell(grid, row, col); }
    QString programFile(const QString& name) { return fixture_.paths().file(name); }

    // 0001's desk with its range panel open at a day count (指定), the
    // panel's parts clicked at their left, where the box or the mark is.
    static void clickAtLeft(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    // Returns with the panel open and the day count option chosen, but nothing confirmed yet, so
    // neither the range nor a file has changed.
    std::unique_ptr<Window> rangePanelOnADayCount()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        // Key events and focus need an active window; the callers go on to wait for the day field
        // to have the focus and then type into it.
        testing::drive::makeActive(w.get());
        QTest::mouseClick(w->Label1(89), Qt::LeftButton);
        clickAtLeft(find<QRadioButton>(*w, u"Option3(1)"_s));
        return w;
    }

private slots:
    // QTest runs this before each test function and again before each row of a data table, so rows
    // cannot see each other's changes. The fixed clock decides both the date captions and which
    // notices count as expired: one ending on 2025-05-31 is already past.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    }

    void theMenuOpensIt()
    {
        loginAs(u"0001"_s);
        // The test does not construct the desk itself, so its class has to be registered with the
        // session before instance() can find it by name.
        catalog::registerWindows(fixture_.session());
        QWidget parent;
        auto* w = fixture_.session().windows().instance(u"frmXZQuenlor"_s, &parent);
        QVERIFY(w);
        QCOMPARE(w->objectName(), u"frmXZQuenlor"_s);
    }

    void loadingGreetsAndMakesTheFolders()
    {
        loginAs(u"0001"_s, u"张伟"_s, u"总公司"_s, u"总经理"_s);
        // The window is neither shown nor activated, so everything checked below is the work of
        // the constructor alone.
        Window w(fixture_.session());
        QCOMPARE(w.Label1(19)->text(), u"您好 张伟"_s);
        QVERIFY(w.Label1(20)->text().startsWith(u"今天是："_s));
        QVERIFY(w.Label1(20)->text().endsWith(u" 星期日"_s));
        QCOMPARE(find<QLabel>(w, u"StatusBar1(2)"_s)->text(), u"总公司"_s);
        QCOMPARE(find<QLabel>(w, u"StatusBar1(4)"_s)->text(), u"总经理"_s);
        // Month and day carry no leading zeros here, unlike the dates in the grids.
        QCOMPARE(find<QLabel>(w, u"StatusBar1(9)"_s)->text(), u"2025/6/1"_s);   // the client's clock
        QCOMPARE(find<QLabel>(w, u"StatusBar1(10)"_s)->text(), u"10:00"_s);
        QVERIFY(fs::is_directory(fs::path(programFile(u"HTMLTemplate/fileimg"_s).toStdU16String())));
        QCOMPARE(w.state().MyPostsList, QStringList{u"GW001"_s});
        QCOMPARE(w.Label1(89)->text(), u"全部（默认范围）"_s);
        QVERIFY(!find<QCheckBox>(w, u"Check10"_s)->isChecked());
        QVERIFY(!w.autoRefresh().running());
    }

    // The navigation column on a desk of any height: its entries lie one
    // below the other, none over another, each whole on the column, and
    // the column scrolls to show any of them whole.
    void navigationWholeAtAnyHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1020×600") << QSize(1020, 600);
        QTest::newRow("800×460") << QSize(800, 460);
        QTest::newRow("640×320") << QSize(640, 320);
        QTest::newRow("640×200") << QSize(640, 200);
    }
    void navigationWholeAtAnyHeight()
    {
        QFETCH(QSize, size);
        loginAs(u"0001"_s, u"张伟"_s);
        auto w = openDesk(size);
        QWidget* nav = find<QWidget>(*w, u"Picture8(1)"_s);
        // QScrollArea moves the widget it scrolls into its viewport, so the area itself is the
        // grandparent of the column.
        auto* scroll = qobject_cast<QScrollArea*>(nav->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QStringList problems;
        QRect above;
        QString aboveName;
        // The indexes run from top to bottom as the entries lie on the column, not by number: 114
        // follows 29, and 31 comes before 30. The overlap test compares neighbours in this
        // sequence, so an entry that is moved in the window must be moved here too. The -1 stands
        // for the check box, which is not one of the Label1 controls.
        for (const int index : {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 114, 31, 30, 32, 88, 89, -1}) {
            QWidget* c = index < 0 ? find<QWidget>(*w, u"Check10"_s) : static_cast<QWidget*>(w->Label1(index));
            // An entry may sit in a container of its own, so its position is translated to the
            // column before entries are compared.
            const QRect at(c->mapTo(nav, QPoint(0, 0)), c->size());
            // A label that wraps needs more height the narrower it is, so its least height is
            // asked for at its present width; other controls give their minimum size hint.
            const int least = c->hasHeightForWidth() ? c->heightForWidth(c->width()) : c->minimumSizeHint().height();
            if (!nav->rect().contains(at) || at.height() < least)
                problems << u"%1 at (%2,%3 %4×%5)"_s.arg(c->objectName()).arg(at.x()).arg(at.y()).arg(at.width())
                                .arg(at.height());
            // QRect::bottom() is the last row inside the rectangle. With the entry above covering
            // rows 0 to 19, one starting at 20 passes and one starting at 18 is reported.
            if (!aboveName.isEmpty() && at.top() < above.bottom())
                problems << c->objectName() + u" over "_s + aboveName;
            above = at;
            aboveName = c->objectName();
            scroll->ensureWidgetVisible(c, 0, 0);
            // The position is taken again because scrolling has just moved the column inside the
            // viewport.
            const QRect seen(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size());
            if (!scroll->viewport()->rect().contains(seen))
                problems << c->objectName() + u" out of reach"_s;
        }
        // Problems are gathered over all entries and reported together, so one run names every
        // entry that is misplaced at this size.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // The date line breaks at its blank only: the weekday reads whole.
    void theWeekdayReadsWhole()
    {
        // Replaces the time set by init, and must do so before the desk is opened. With two digits
        // for both month and day the line is longer than on 1 June, which puts more strain on the
        // wrapping.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        loginAs(u"0001"_s, u"张伟"_s);
        auto w = openDesk();
        QLabel* date = w->Label1(20);
        QCOMPARE(date->text(), u"今天是：2026/12/14 星期一"_s);
        // The text is the same however it is wrapped, so the break can be seen only in the drawn
        // picture.
        const QImage drawn = date->grab().toImage();
        // The corner pixel is taken as the background, and a pixel of any other colour counts as
        // ink, the soft edges of the characters included.
        const QColor background = drawn.pixelColor(0, 0);
        const auto inked = [&](int y) {
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y) != background)
                    return true;
            return false;
        };
        // The last line drawn: the rows of ink above the lowest, up to a row
        // without any; from its leftmost ink to its rightmost.
        int bottom = drawn.height() - 1;
        while (bottom >= 0 && !inked(bottom))
            --bottom;
        QVERIFY(bottom >= 0);
        int left = drawn.width();
        int right = -1;
        // Walks up from the lowest inked row and stops at the first blank one, the gap between two
        // lines of text, widening the extent on the way.
        for (int y = bottom; y >= 0 && inked(y); --y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const int weekday = date->fontMetrics().horizontalAdvance(u"星期一"_s);
        // The characters' side margins belong to the advance but carry no ink, hence the 3 pixels
        // of allowance. If 星期一 advances 36 pixels, the last line must have at least 33 of ink; a
        // break inside the word would leave it one or two characters, about 12 or 24.
        QVERIFY2(right - left + 1 >= weekday - 3, qPrintable(u"the last line is %1 px wide"_s.arg(right - left + 1)));
        QVERIFY(right < date->width());
    }

    // The demo desks: counts beside 通知, 公告, 审批件, 传阅件 and the list in front.
    void demoDesks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("front");
        QTest::newRow("0001") << u"0001"_s << QStringList{u"1件"_s, u"1件"_s, u"3件"_s, u"1件"_s} << 0;
        QTest::newRow("0002 with GW001 delegated") << u"0002"_s << QStringList{u"1件"_s, u"1件"_s, u"5件"_s, u"1件"_s}
                                                   << 0;
        QTest::newRow("0006") << u"0006"_s << QStringList{u"1件"_s, u"1件"_s, u"2件"_s, u"1件"_s} << 0;
        QTest::newRow("superuser") << u"超级用户"_s << QStringList{u"0件"_s, u"0件"_s, u"0件"_s, u"0件"_s} << 0;
        QTest::newRow("0010 with nothing waiting") << u"0010"_s
                                                   << QStringList{u"0件"_s, u"0件"_s, u"0件"_s, u"0件"_s} << 0;
    }
    void demoDesks()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, counts);
        QFETCH(int, front);
        loginAs(user);
        auto w = openDesk();
        // The fetched variable hides the static function of the same name, so the function has to
        // be called with its class.
        QCOMPARE(TestDeskWindow::counts(*w), counts);
        QCOMPARE(int(w->frontList()), front);
        // An empty desk is a normal state: the rows with nothing waiting must bring up no message
        // either.
        QVERIFY(fixture_.messages().shown.isEmpty());
        for (DeskList list : documents::deskLists) {
            const bool empty = counts.at(int(list)) == u"0件"_s;
            // An empty list reads as page 0 of 0, not 1 of 1.
            QCOMPARE(w->listPanel(list)->pager()->line()->text(),
                     empty ? u"第 0 页 共 0 页"_s : u"第 1 页 共 1 页"_s);
            // Dropping the last character turns 5件 into 5, which must equal the grid's rows
            // without the caption row, here 6 - 1.
            QCOMPARE(grid(*w, list)->rows() - 1, counts.at(int(list)).chopped(1).toInt());
        }
    }

    void approvalRowsOf0002()
    {
        loginAs(u"0002"_s);
        auto w = openDesk();
        platform::FlexGrid* g = grid(*w, DeskList::Approvals);
        QCOMPARE(column(*g, 2), (QStringList{u"阳光202503-0001"_s, u"财务202503-0001"_s, u"工程202503-0001"_s,
                                             u"阳光202503-0002"_s, u"工程202503-0002"_s}));
        // The action word depends on the step the document is waiting at, so rows of one list can
        // differ.
        QCOMPARE(column(*g, 10), (QStringList{u"审批"_s, u"盖章"_s, u"审批"_s, u"审批"_s, u"审批"_s}));
        QCOMPARE(column(*g, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
        QCOMPARE(g->textMatrix(1, 5), u"2025-03-17 15:02:00"_s);
        QCOMPARE(g->textMatrix(1, 9), u"2025-03-18 16:25:00"_s);
        QCOMPARE(g->textMatrix(1, 6), u"阳光花园管理处"_s);
        QCOMPARE(g->textMatrix(1, 8), u"杨磊"_s);
        QVERIFY(!g->gridModel()->cellPicture(1, 1).isNull());   // 外墙维修 has attachments
        QVERIFY(g->gridModel()->cellPicture(2, 1).isNull());
        QCOMPARE(g->gridModel()->cellForeColor(1, 10), QColor(0, 0, 255));
        QVERIFY(g->gridModel()->cellFontUnderline(1, 10));
        // An invalid colour means that the cell has none of its own. The second row is tinted
        // while the first is not, and the tint covers columns 1 and 9 but leaves out the running
        // number in column 0 and the action in column 10.
        QVERIFY(!g->gridModel()->cellBackColor(1, 1).isValid());
        QCOMPARE(g->gridModel()->cellBackColor(2, 1), QColor(231, 252, 254));
        QCOMPARE(g->gridModel()->cellBackColor(2, 9), QColor(231, 252, 254));
        QVERIFY(!g->gridModel()->cellBackColor(2, 10).isValid());
        QVERIFY(!g->gridModel()->cellBackColor(2, 0).isValid());
        // The last column is kept in the grid at width 0, so it takes part in column counts
        // without being seen.
        QCOMPARE(g->colWidth(11), 0);
        QCOMPARE(g->textMatrix(0, 3), u"文件标题"_s);
    }

    void actionWordsOf0006()
    {
        loginAs(u"0006"_s);
        auto w = openDesk();
        QCOMPARE(column(*grid(*w, DeskList::Approvals), 10), (QStringList{u"审批"_s, u"阅处"_s}));
        // The action stands in column 9 here but in column 10 for approvals and circulations, so
        // column numbers cannot be carried from one list to another.
        QCOMPARE(column(*grid(*w, DeskList::Announcements), 9), QStringList{u"查看"_s});   // answered, still live
        QCOMPARE(column(*grid(*w, DeskList::Announcements), 8), QStringList{u"2030-12-31"_s});
        QCOMPARE(column(*grid(*w, DeskList::Circulations), 10), QStringList{u"阅处"_s});
    }

    // After an answer the notices are read again on their own: a live
    // notice stays (now to be looked at), an expired one goes; the other
    // lists stay as they were.
    void noticesReadAgainOnTheirOwn()
    {
        loginAs(u"0006"_s);
        auto w = openDesk();
        fixture_.db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = ? WHERE 岗位 = 'GW006' AND 文件ID ="
                           " (SELECT UniqueID FROM XZ文件记录 WHERE 编号 = '总办202503-0001')"_s,
                           {fixture_.clock().now()});
        // Takes away the row behind the one circulation entry. The list still showing 1件 further
        // down is then proof that refreshing the notices left it alone; a reload would bring it to
        // 0.
        fixture_.db().exec(u"DELETE FROM XZ文件流转情况 WHERE 岗位 = 'GW006' AND 文件ID ="
                           " (SELECT UniqueID FROM XZ文件记录 WHERE 编号 = '工程202503-0003')"_s);
        w->通知刷新();
        QCOMPARE(column(*grid(*w, DeskList::Notices), 9), QStringList{u"查看"_s});
        QCOMPARE(w->Label1(33)->text(), u"1件"_s);
        // The day before the fixed clock, so the notice is now both answered and expired and has
        // no reason left to stay.
        fixture_.db().exec(u"UPDATE XZ文件记录 SET 到期日期 = '2025-05-31' WHERE 编号 = '总办202503-0001'"_s);
        w->通知刷新();
        QCOMPARE(w->Label1(33)->text(), u"0件"_s);
        // The caption row remains when the list is empty.
        QCOMPARE(grid(*w, DeskList::Notices)->rows(), 1);
        QCOMPARE(w->Label1(44)->text(), u"第 0 页 共 0 页"_s);
        QCOMPARE(w->Label1(36)->text(), u"1件"_s);   // the circulation list was not read again
        QCOMPARE(grid(*w, DeskList::Circulations)->rows(), 2);
        w->公告刷新();
        QCOMPARE(w->Label1(34)->text(), u"1件"_s);
    }

    // The rows a page holds follow the grid's height; the pager moves
    // through the pages, and a taller grid counts them again.
    void pagesFollowTheGridHeight()
    {
        loginAs(u"0002"_s);
        auto w = openDesk();
        DeskListPanel* panel = w->listPanel(DeskList::Approvals);
        // Only this panel is made lower, not the window, and the events must run before its
        // capacity reflects the new height.
        panel->resize(panel->width(), 160);
        settle();
        const int size = documents::pageSizeFor(panel->capacity());
        // Guards the rest of the test: with five or more rows to a page there would be no second
        // page to move to.
        QVERIFY2(size < 5, "the small window holds fewer than five rows a page");
        const int pages = documents::pageCountFor(5, size);
        QCOMPARE(panel->pager()->line()->text(), u"第 1 页 共 %1 页"_s.arg(pages));
        QCOMPARE(grid(*w, DeskList::Approvals)->rows() - 1, size);
        QTest::mouseClick(find<QToolButton>(*w, u"Image2(10)"_s), Qt::LeftButton);
        QCOMPARE(panel->pager()->line()->text(), u"第 2 页 共 %1 页"_s.arg(pages));
        // Row numbers run on across pages. With 3 rows to a page, the first holds 1 to 3 and the
        // second begins at 4.
        QCOMPARE(grid(*w, DeskList::Approvals)->textMatrix(1, 0), QString::number(size + 1));
        QTest::mouseClick(find<QToolButton>(*w, u"Image2(11)"_s), Qt::LeftButton);
        QCOMPARE(grid(*w, DeskList::Approvals)->textMatrix(grid(*w, DeskList::Approvals)->rows() - 1, 0), u"5"_s);

        panel->resize(panel->width(), 600);
        settle();
        // The pager was beyond the first page, and with all five rows fitting again it has to come
        // back to page 1.
        QCOMPARE(panel->pager()->line()->text(), u"第 1 页 共 1 页"_s);
        QCOMPARE(grid(*w, DeskList::Approvals)->rows() - 1, 5);
    }

    // The sort picture sorts all lists by the clicked column, descending
    // first; the next refresh is in delivery order again.
    void sortingByAColumn()
    {
        loginAs(u"0002"_s);
        auto w = openDesk();
        platform::FlexGrid* g = grid(*w, DeskList::Approvals);
        auto* picture = find<QToolButton>(*w, u"Picture29"_s);
        QVERIFY(picture->isHidden());
        clickCell(g, 1, 10);   // the action column cannot be sorted
        QVERIFY(picture->isHidden());
        clickCell(g, 1, 5);    // 发件时间
        QVERIFY(!picture->isHidden());
        QTest::mouseClick(picture, Qt::LeftButton);
        // For this data, newest first is the exact reverse of the delivery order that
        // approvalRowsOf0002 lists.
        const QStringList newestFirst{u"工程202503-0002"_s, u"阳光202503-0002"_s, u"工程202503-0001"_s,
                                      u"财务202503-0001"_s, u"阳光202503-0001"_s};
        QCOMPARE(column(*g, 2), newestFirst);
        QCOMPARE(w->listPanel(DeskList::Approvals)->arrow(), DeskListPanel::Arrow::Down);
        // Sorting brings the list whose column was clicked to the front, although the desk opened
        // with the notices there.
        QCOMPARE(w->frontList(), DeskList::Approvals);
        // The order lasts for one reload and is then cleared; left in the state, it would also
        // sort the next ordinary refresh.
        QVERIFY(!w->state().ListSortClause);
        QTest::mouseClick(picture, Qt::LeftButton);
        QStringList oldestFirst = newestFirst;
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        QCOMPARE(column(*g, 2), oldestFirst);
        QCOMPARE(w->listPanel(DeskList::Approvals)->arrow(), DeskListPanel::Arrow::Up);

        w->Label1_Click(112);   // 刷新办公桌
        QCOMPARE(column(*g, 2).first(), u"阳光202503-0001"_s);
        QCOMPARE(column(*g, 2).at(1), u"财务202503-0001"_s);
        // Unlike a sort, a refresh of the whole desk returns to the notices.
        QCOMPARE(w->frontList(), DeskList::Notices);
    }

    // A click on a column's caption places the sort picture over that
    // column, as a click on one of its cells does, and opens nothing; a
    // caption that cannot be sorted hides it.
    void captionClickChoosesTheSortColumn()
    {
        loginAs(u"0002"_s);
        auto w = openDesk();
        platform::FlexGrid* g = grid(*w, DeskList::Approvals);
        auto* picture = find<QToolButton>(*w, u"Picture29"_s);
        QVERIFY(picture->isHidden());
        clickCell(g, 0, 5);    // 发件时间
        QVERIFY(!picture->isHidden());
        // The grid and the picture have different parents, so the column's right edge is
        // translated into the coordinates the picture's geometry uses.
        const int columnRight = g->viewport()->mapTo(picture->parentWidget(),
                                                     QPoint(g->columnViewportPosition(5) + g->columnWidth(5), 0)).x();
        // QRect::right() is the last pixel inside, so one is added to get the edge: a picture at
        // 300 that is 16 wide has right() 315 and ends at 316.
        QCOMPARE(picture->geometry().right() + 1, columnRight);
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(column(*g, 2), (QStringList{u"工程202503-0002"_s, u"阳光202503-0002"_s, u"工程202503-0001"_s,
                                             u"财务202503-0001"_s, u"阳光202503-0001"_s}));
        // The last column is the one of width 0, so the action column is the one before it.
        clickCell(g, 0, g->cols() - 2);   // the action column's caption
        QVERIFY(picture->isHidden());
        QCOMPARE(w->frontList(), DeskList::Approvals);
    }

    void aFailedSortLeavesNoOrderBehind()
    {
        loginAs(u"0002"_s);
        auto w = openDesk();
        clickCell(grid(*w, DeskList::Approvals), 1, 3);
        // Makes the reload behind the sort fail in the database. The table is renamed, not
        // dropped, so that it can be put back with its rows for the refresh below.
        fixture_.db().exec(u"ALTER TABLE XZ文件附件 RENAME TO 附件暂存"_s);
        QTest::mouseClick(find<QToolButton>(*w, u"Picture29"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().texts().first().startsWith(u"错误号："_s));
        // The order has to be cleared on the failing path too, otherwise the refresh after the
        // repair would still come out sorted by title.
        QVERIFY(!w->state().ListSortClause);
        fixture_.db().exec(u"ALTER TABLE 附件暂存 RENAME TO XZ文件附件"_s);
        w->Label1_Click(112);
        QCOMPARE(column(*grid(*w, DeskList::Approvals), 2).first(), u"阳光202503-0001"_s);
        // Still the one message from the failed sort: the refresh itself went through.
        QCOMPARE(fixture_.messages().shown.size(), 1);
    }

    void navigationBringsAListToFront()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        QTest::mouseClick(w->Label1(24), Qt::LeftButton);
        QCOMPARE(w->frontList(), DeskList::Approvals);
        const QWidget* nav = find<QWidget>(*w, u"Picture8(1)"_s);
        // The marker's position is relative to its parent and the icon may lie deeper, so the
        // icon's origin is translated to the column first.
        QCOMPARE(find<QLabel>(*w, u"Image1(9)"_s)->pos(), find<QLabel>(*w, u"Image1(2)"_s)->mapTo(nav, QPoint()));
        QTest::mouseClick(w->Label1(25), Qt::LeftButton);
        QCOMPARE(w->frontList(), DeskList::Circulations);
    }

    // The folder rows move the marker onto their icons; the range popup's
    // "确定" brings the reviewed folder forward with its marker.
    void folderRowsMoveTheMarker()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        const QWidget* nav = find<QWidget>(*w, u"Picture8(1)"_s);
        const auto markerOn = [&](int icon) {
            return find<QLabel>(*w, u"Image1(9)"_s)->pos()
                == find<QLabel>(*w, u"Image1(%1)"_s.arg(icon))->mapTo(nav, QPoint());
        };
        // Pairs of the label clicked and the icon the marker must land on. The numbers follow no
        // formula, so a new folder row needs its own pair.
        for (const auto& [label, icon] : {std::pair{27, 4}, {28, 5}, {29, 6}, {114, 10}, {30, 7}, {32, 8}}) {
            QTest::mouseClick(w->Label1(label), Qt::LeftButton);
            QVERIFY2(markerOn(icon), qPrintable(QString::number(label)));
        }
        QTest::mouseClick(w->Label1(89), Qt::LeftButton);
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        // The loop ended with the marker on icon 8, so finding it on 7, the icon that goes with
        // label 30, shows that confirming the range moved it.
        QVERIFY(markerOn(7));
        QVERIFY(find<QWidget>(*w, u"Picture13"_s)->isVisible());
    }

    // The box starts the timer; the desk in the background pauses it, the
    // box keeping its tick, and back in front it runs again.
    void theTimerFollowsTheWindow()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        auto* box = find<QCheckBox>(*w, u"Check10"_s);
        // The events are sent straight to the window, so the test does not depend on the desktop
        // really switching windows. sendEvent delivers at once and does not take ownership, which
        // is why the same object can be sent again below.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w.get(), &activate);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(w->autoRefresh().running());
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w.get(), &deactivate);
        QVERIFY(!w->autoRefresh().running());
        QVERIFY(box->isChecked());
        QCoreApplication::sendEvent(w.get(), &activate);
        QVERIFY(w->autoRefresh().running());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!w->autoRefresh().running());
    }

    void theRangePanel()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        auto* panel = find<QWidget>(*w, u"Picture24"_s);
        QTest::mouseClick(w->Label1(89), Qt::LeftButton);
        QVERIFY(!panel->isHidden());
        find<QRadioButton>(*w, u"Option3(1)"_s)->setChecked(true);
        find<QLineEdit>(*w, u"Text4"_s)->setText(u"9999"_s);
        find<QCheckBox>(*w, u"Check11"_s)->setChecked(true);
        // A refused day count must stop everything that follows it: no file is written despite the
        // ticked box, and the panel stays open for a correction.
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::deskSettings::badDayCountText()});
        QVERIFY(!fs::exists(fs::path(programFile(u"DateTime.Ini"_s).toStdU16String())));
        QVERIFY(!panel->isHidden());

        find<QLineEdit>(*w, u"Text4"_s)->setText(u"30"_s);
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        QCOMPARE(fileBytes(programFile(u"DateTime.Ini"_s)), std::string("30\r\n"));
        QCOMPARE(w->Label1(89)->text(), u"30 天以内（默认范围）"_s);
        QVERIFY(panel->isHidden());

        QTest::mouseClick(w->Label1(89), Qt::LeftButton);   // unticks 保存为默认范围
        QVERIFY(!find<QCheckBox>(*w, u"Check11"_s)->isChecked());
        find<QRadioButton>(*w, u"Option3(0)"_s)->setChecked(true);
        // Without the tick the choice holds for this desk alone: the caption loses its default
        // mark and the file keeps the earlier 30.
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        QCOMPARE(w->Label1(89)->text(), u"全部"_s);
        QCOMPARE(fileBytes(programFile(u"DateTime.Ini"_s)), std::string("30\r\n"));   // not saved
        // Goes back to what the file holds, not to the built-in 全部, and sets the option and the
        // tick to match.
        QTest::mouseClick(w->Label1(134), Qt::LeftButton);   // 恢复默认
        QVERIFY(find<QRadioButton>(*w, u"Option3(1)"_s)->isChecked());
        QVERIFY(find<QCheckBox>(*w, u"Check11"_s)->isChecked());
        QCOMPARE(w->Label1(89)->text(), u"30 天以内（默认范围）"_s);
    }

    // A day count typed with the full-width digits of an input method goes
    // in as the digits they are, and 确定 saves it as the default range.
    void fullWidthDaysAreTaken()
    {
        auto w = rangePanelOnADayCount();
        QVERIFY(find<QRadioButton>(*w, u"Option3(1)"_s)->isChecked());
        auto* days = find<QLineEdit>(*w, u"Text4"_s);
        clickAtLeft(days);
        // Focus can arrive some events after the click, so it is waited for; characters typed
        // earlier could be lost.
        QTRY_VERIFY(days->hasFocus());
        testing::drive::type(days, u"３０"_s);
        // The field itself already holds ordinary digits, so the caption and the file get the
        // converted text.
        QCOMPARE(days->text(), u"30"_s);
        clickAtLeft(find<QCheckBox>(*w, u"Check11"_s));
        QVERIFY(find<QCheckBox>(*w, u"Check11"_s)->isChecked());
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fileBytes(programFile(u"DateTime.Ini"_s)), std::string("30\r\n"));
        QCOMPARE(w->Label1(89)->text(), u"30 天以内（默认范围）"_s);
    }

    // A day count typed into the range panel and confirmed: the caption shows
    // it as typed, ticked it is saved as typed, and the next desk reads it
    // back; an empty count saves the empty line that reads back as all.
    void aTypedRangeReadsBack_data()
    {
        // The leading zero of 030 tells text and number apart: caption, field and file keep 030,
        // while the range in force holds 30. An empty count gives the default range, yet its
        // caption keeps the blank before 天以内 until the next load shows 全部.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<documents::ReviewRange>("inForce");
        QTest::addColumn<QByteArray>("file");   // empty: none written
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty, saved") << QString() << true << u" 天以内（默认范围）"_s << documents::ReviewRange{}
                                      << QByteArray("\r\n") << u"全部（默认范围）"_s;
        QTest::newRow("030, saved") << u"030"_s << true << u"030 天以内（默认范围）"_s
                                    << documents::ReviewRange{false, 30} << QByteArray("030\r\n")
                                    << u"030 天以内（默认范围）"_s;
        QTest::newRow("030, not saved") << u"030"_s << false << u"030 天以内"_s << documents::ReviewRange{false, 30}
                                        << QByteArray() << u"全部（默认范围）"_s;
        QTest::newRow("empty, not saved") << QString() << false << u" 天以内"_s << documents::ReviewRange{}
                                          << QByteArray() << u"全部（默认范围）"_s;
    }
    void aTypedRangeReadsBack()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(QString, caption);
        QFETCH(documents::ReviewRange, inForce);
        QFETCH(QByteArray, file);
        QFETCH(QString, readBack);
        auto w = rangePanelOnADayCount();
        auto* days = find<QLineEdit>(*w, u"Text4"_s);
        clickAtLeft(days);
        QTRY_VERIFY(days->hasFocus());
        QTest::keyClicks(days, typed);
        QCOMPARE(days->text(), typed);
        if (saved)
            clickAtLeft(find<QCheckBox>(*w, u"Check11"_s));
        QCOMPARE(find<QCheckBox>(*w, u"Check11"_s)->isChecked(), saved);
        QTest::mouseClick(w->Label1(91), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(find<QWidget>(*w, u"Picture24"_s)->isHidden());
        QCOMPARE(w->Label1(89)->text(), caption);
        QCOMPARE(w->state().RangeInForce, inForce);
        const QString path = programFile(u"DateTime.Ini"_s);
        // The file must exist exactly when the row expects bytes, so an unticked box may not even
        // leave an empty file.
        QCOMPARE(fs::exists(fs::path(path.toStdU16String())), !file.isEmpty());
        if (!file.isEmpty())
            QCOMPARE(fileBytes(path), file.toStdString());
        // The first desk is gone before the next is built, so the new one can know the range only
        // through the file.
        w.reset();

        Window next(fixture_.session());
        QCOMPARE(next.Label1(89)->text(), readBack);
        const bool specified = readBack != u"全部（默认范围）"_s;
        QCOMPARE(find<QRadioButton>(next, u"Option3(1)"_s)->isChecked(), specified);
        if (specified)
            QCOMPARE(find<QLineEdit>(next, u"Text4"_s)->text(), typed);
        // A range that was not saved must not outlive its desk: 030 without the tick was in force
        // above, but here the default range is back.
        QCOMPARE(next.state().RangeInForce, specified ? inForce : documents::ReviewRange{});
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    void savedSettingsAreReadAtLoad_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("messages");
        QTest::newRow("15 days") << QByteArray("15\r\n") << u"15 天以内（默认范围）"_s << 0;
        QTest::newRow("blank line") << QByteArray(" \r\n") << u"全部（默认范围）"_s << 0;
        // A bad count in the file is reported once, but it is still shown in the caption and does
        // not stop the loading.
        QTest::newRow("bad day count") << QByteArray("99999\r\n") << u"99999 天以内（默认范围）"_s << 1;
    }
    void savedSettingsAreReadAtLoad()
    {
        QFETCH(QByteArray, range);
        QFETCH(QString, caption);
        QFETCH(int, messages);
        // Both files have to be there before the window is constructed. The unnamed stream closes
        // at the end of its statement, and binary mode keeps \r\n from being altered on Windows.
        std::ofstream(fs::path(programFile(u"DateTime.Ini"_s).toStdU16String()), std::ios::binary)
            << range.toStdString();
        std::ofstream(fs::path(programFile(u"Quenlor字体.ini"_s).toStdU16String()), std::ios::binary)
            << "宋体|10.5|True|False\r\n";
        loginAs(u"0001"_s);
        Window w(fixture_.session());
        QCOMPARE(w.Label1(89)->text(), caption);
        QCOMPARE(int(fixture_.messages().shown.size()), messages);
        QCOMPARE(find<QLabel>(w, u"Label3(3)"_s)->text(), u"宋体 10.5号 粗体"_s);
        QVERIFY(w.state().OpinionBoxFont);
        // The size is held as text, just as it stands in the file.
        QCOMPARE(w.state().OpinionBoxFont->size, u"10.5"_s);
        QCOMPARE(w.state().MyPostsList, QStringList{u"GW001"_s});   // loading went on
    }

    // A failing delegation look-up keeps the posts the user holds.
    void ownPostsSurviveAFailedDelegationLookUp()
    {
        loginAs(u"0001"_s);
        fixture_.db().exec(u"DROP TABLE 权限委托设置"_s);
        // With the table gone the look-up fails during loading. The user's own post must already
        // be in the list and stay there, and the failure is told in a single message.
        Window w(fixture_.session());
        QCOMPARE(w.state().MyPostsList, QStringList{u"GW001"_s});
        QCOMPARE(int(fixture_.messages().shown.size()), 1);
    }

    void theFontPanel()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        // With no font file in the program folder, this is the caption the desk starts with.
        QCOMPARE(find<QLabel>(*w, u"Label3(3)"_s)->text(), u"宋体 9号 正常字形"_s);
        QFont f(u"黑体"_s);
        f.setPointSizeF(10.5);
        f.setBold(true);
        // The answer the font dialog will give, set before the button asks for it; no real dialog
        // opens.
        fixture_.fileDialogs().fonts = {f};
        QTest::mouseClick(w->Label1(92), Qt::LeftButton);
        QVERIFY(!find<QWidget>(*w, u"Picture7"_s)->isHidden());
        QTest::mouseClick(find<QToolButton>(*w, u"Command35"_s), Qt::LeftButton);
        QCOMPARE(fixture_.fileDialogs().fontsAsked.size(), 1);
        QCOMPARE(fixture_.fileDialogs().fontsAsked.constFirst().second, u"字体"_s);
        QCOMPARE(find<QLabel>(*w, u"Label3(3)"_s)->text(), u"黑体 10.5号 粗体"_s);
        QCOMPARE(find<QLineEdit>(*w, u"Text16"_s)->text(), u"10.5"_s);
        // Closes the panel without saving: the preview has changed, but no file appears and the
        // state gets no font.
        QTest::mouseClick(find<QWidget>(*w, u"Command37"_s), Qt::LeftButton);
        QVERIFY(find<QWidget>(*w, u"Picture7"_s)->isHidden());
        QVERIFY(!fs::exists(fs::path(programFile(u"Quenlor字体.ini"_s).toStdU16String())));
        QVERIFY(!w->state().OpinionBoxFont);

        fixture_.fileDialogs().fonts = {std::nullopt};   // cancelled
        QTest::mouseClick(w->Label1(92), Qt::LeftButton);
        QTest::mouseClick(find<QToolButton>(*w, u"Command35"_s), Qt::LeftButton);
        // The cancelled dialog leaves the fields as they were, so the font picked earlier but not
        // saved is still there and is the one saved next.
        QCOMPARE(find<QLineEdit>(*w, u"Text24"_s)->text(), u"黑体"_s);
        QTest::mouseClick(find<QWidget>(*w, u"Command36"_s), Qt::LeftButton);
        QCOMPARE(fileBytes(programFile(u"Quenlor字体.ini"_s)), std::string("黑体|10.5|True|False\r\n"));
        QVERIFY(w->state().OpinionBoxFont);
        QVERIFY(find<QWidget>(*w, u"Picture7"_s)->isHidden());
    }

    void closingEmptiesTheWorkingFolders()
    {
        loginAs(u"0001"_s);
        auto w = openDesk();
        const fs::path root(fixture_.paths().programFolder().toStdU16String());
        // The u8 literal makes the path from UTF-8 whatever the system's code page is.
        fs::create_directories(root / fs::path(u8"Temp/草稿箱"));
        // The files are made after the desk has opened, so their removal is the work of closing
        // it. Each stream closes at once, since Windows would refuse to delete a file that is
        // still open.
        for (const char* f : {"HTMLTemplate/NR.Html", "HTMLTemplate/fileimg/1.jpg", "Temp/a.doc"})
            std::ofstream(root / f) << "x";
        std::ofstream(root / fs::path(u8"Temp/草稿箱/b.xlsx")) << "x";
        std::ofstream(root / "other.txt") << "x";
        // Closing clears files from the two working folders, down into their subfolders, but keeps
        // the fileimg folder itself. Whatever lies beside those folders, the database above all,
        // has to survive.
        w->close();
        QVERIFY(!fs::exists(root / "HTMLTemplate/NR.Html"));
        QVERIFY(!fs::exists(root / "HTMLTemplate/fileimg/1.jpg"));
        QVERIFY(!fs::exists(root / "Temp/a.doc"));
        QVERIFY(!fs::exists(root / fs::path(u8"Temp/草稿箱/b.xlsx")));
        QVERIFY(fs::is_directory(root / "HTMLTemplate/fileimg"));
        QVERIFY(fs::exists(root / "other.txt"));
        QVERIFY(fs::exists(root / "quenlor.db"));
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to
// be included at the end, after the class is complete.
QUENLOR_GUARDED_TEST_MAIN(TestDeskWindow)
#include "test_frmXZQuenlor.moc"
