/*
 * Drives the sign-off approval window, 签报审批, through real clicks, keys and drags, then compares
 * what it shows with what it stored in 签报流转情况表. A test logs a user in, opens the window either
 * directly or through the main window's area, picks a step in the tree by its number, acts on the
 * sheet, and reads the table back. Fixture, session, clock, recorded messages and database are
 * shared by the tests and put back before each run, so no test relies on another. Tests that take
 * a list of sizes, gestures, answers or users have a _data function beside them.
 */
#include "WindowCatalog.h"
#include "platform/grid/FlexGrid.h"
#include "shell/MDIForm1.h"
#include "signoff/SignoffFind.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/frmKRP签报审批.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;

namespace {

// Walks the tree depth first and gives the first node at any level whose first column starts with
// the prefix. Callers end the prefix with a space, as in "JM2026-00000002 ", so that the number is
// matched whole and a longer one starting with the same digits is not taken. Null means no such
// node, which one test uses to prove that an answered step has gone.
QTreeWidgetItem* approvalNode(QTreeWidget* tree, const QString& prefix)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(prefix))
            return *it;
    return nullptr;
}

} // namespace

// QTest calls init() before each test function, and again before each row of its data. The private
// helpers above the slots are not run as tests. One fixture serves the whole class, so anything a
// test changes outside it would last into the next.
class TestSignoffApprovalWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void logIn(const QString& code, const QString& name, const QString& post)
    {
        // A reference into the session itself, so the change reaches windows built from it. The
        // whole record is emptied first, otherwise fields not set here would keep the values of
        // the user before. The tests log in before they build the window.
        shell::CurrentUser& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentPostCode = post;
    }

    // The window opened from its menu item in the main window's area and
    // maximised by its frame's button, the step whose title starts with
    // `step` clicked in its list; null where it did not open.
    static platform::ChildWindow* openMaximised(InTheArea& in, const QString& step)
    {
        // Null goes back to the caller instead of failing here, because QVERIFY returns only from
        // the function it stands in. The tests therefore check the pointer before they use it.
        if (!in.open(u"签报审批"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens))
            return nullptr;
        // Events are handled before and after maximising, so that the layout has its final size
        // when the tree is clicked and positions are measured.
        QCoreApplication::processEvents();
        in.frame()->showMaximized();   // what the frame's maximise button does
        QCoreApplication::processEvents();
        auto* tree = signoffChild<QTreeWidget>(*in.window(), u"TreeView1"_s);
        clickNode(tree, approvalNode(tree, step));
        return in.window();
    }
    // Tab pressed until `target` has the focus, forty times at most.
    static void tabTo(QWidget* target)
    {
        // The limit ends the loop when the target cannot be reached by Tab. Nothing is reported
        // then, so callers compare the focus widget with the target afterwards. If the target has
        // the focus already, no key is pressed.
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != target; ++tabs)
            keyAtFocus(Qt::Key_Tab);
    }

private slots:
    void init()
    {
        // The order counts: the reset comes first, since the clock, the user and the extra row
        // below are laid over the fresh fixture.
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // The default user. Tests of the fee adjustment log in as 0001 over this, and the one
        // about titles takes its user from its data.
        logIn(u"0003"_s, u"李娜"_s, u"GW003"_s);
        // A second waiver of 阳光花园 waits at 财务部经理.
        fixture_.db().exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序) VALUES"
                           " ('JM2026-00000001', '0102', 'GW003', 1, 1)"_s);
    }

    void agreeingTakesTheStepOutOfTheList()
    {
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        auto* agree = signoffChild<QPushButton>(w, u"Command1"_s);
        // One estate at the top level with the number of waiting steps in brackets. Until a step
        // is chosen there is nothing to answer, so 同意 is disabled.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"阳光花园 (2) "_s);
        QVERIFY(!agree->isEnabled());

        QTreeWidgetItem* node = approvalNode(tree, u"JM2026-00000002 "_s);
        QVERIFY(node);
        clickNode(tree, node);
        QVERIFY(agree->isEnabled());
        QVERIFY(signoffChild<QWidget>(w, u"Frame2"_s)->isVisible());   // the one-off waiver frame
        // A switch of lists keeps the sheet; the answer is still the shown step's.
        signoffChild<QRadioButton>(w, u"Option2"_s)->click();
        // The other list has two estates against one here, which proves that the lists really
        // changed before the first is chosen again.
        QCOMPARE(tree->topLevelItemCount(), 2);
        signoffChild<QRadioButton>(w, u"Option1"_s)->click();
        signoffChild<QPlainTextEdit>(w, u"Text8"_s)->setPlainText(u"情况属实，同意"_s);
        QTest::mouseClick(agree, Qt::LeftButton);

        // An empty list means the window raised no message, so the answer was not turned away.
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(tree->topLevelItem(0)->text(0), u"阳光花园 (1) "_s);
        QVERIFY(!approvalNode(tree, u"JM2026-00000002 "_s));
        QVERIFY(!agree->isEnabled());
        // A row comes back as one string, its columns joined by | and a null written as <null>.
        // GW003's row now holds the opinion, 1 for agreed and the approver's name, while GW001's
        // row, later by ID, is still unanswered.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 岗位编号, 意见, 同意, 审批人 FROM 签报流转情况表"
                                                " WHERE 签报文号 = 'JM2026-00000002' ORDER BY ID"_s),
                 (QStringList{u"GW003|情况属实，同意|1|李娜"_s, u"GW001|<null>|<null>|<null>"_s}));
        QTest::mouseClick(agree, Qt::LeftButton);   // nothing shown: nothing happens
        // The count would rise above 13 if the press on the disabled button had stored a further
        // step with a post.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报流转情况表 WHERE 岗位编号 IS NOT NULL"_s),
                 QStringList{u"13"_s});
    }

    // In a small main window the opinion box and 同意 lie below the area's
    // edge: Tab brings each into the area's view, and the answer typed and
    // given there by the keys is the one stored.
    void agreeingByTheKeysInASmallMainWindow_data()
    {
        mainWindowSizes();
    }
    void agreeingByTheKeysInASmallMainWindow()
    {
        QFETCH(QSize, size);
        // The window is opened by its menu title, so the catalogue is filled before the area is
        // built and asked for it.
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        platform::ChildWindow* w = openMaximised(in, u"JM2026-00000002 "_s);
        QVERIFY(w);
        auto* opinion = signoffChild<QPlainTextEdit>(*w, u"Text8"_s);
        auto* agree = signoffChild<QPushButton>(*w, u"Command1"_s);
        // The order matters: the opinion is typed while its box has the focus, and 同意 comes last
        // so that it holds the focus when the loop ends. The casts give both pointers one type,
        // which the braced list needs.
        for (QWidget* target : {static_cast<QWidget*>(opinion), static_cast<QWidget*>(agree)}) {
            tabTo(target);
            QCOMPARE(QApplication::focusWidget(), target);
            // Names the parts of the target that cannot be seen. An empty list passes, and
            // otherwise the names become the failure message.
            const QStringList unseen = outOfView(in.area(), w, {target->objectName()}, false);
            QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u"; "_s)));
            if (target == opinion)
                type(opinion, u"情况属实，同意"_s);
        }
        // Space goes to whatever has the focus, here 同意 from the last turn of the loop, and so
        // presses it without the mouse.
        keyAtFocus(Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 岗位编号, 意见, 同意, 审批人 FROM 签报流转情况表"
                                                " WHERE 签报文号 = 'JM2026-00000002' ORDER BY ID"_s),
                 (QStringList{u"GW003|情况属实，同意|1|李娜"_s, u"GW001|<null>|<null>|<null>"_s}));
        // Closes the opened windows while the area that holds them still exists, as `in` is
        // destroyed only when the function ends.
        fixture_.session().windows().closeAll();
    }

    // After 同意 or 不同意 nothing of the answered sign-off stays on the
    // desk: not its nature line, not the other approvers' opinions over the
    // sheet, not a box of its frame.
    void anAnswerLeavesNothingOfTheAnsweredSignoff_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("同意") << true;
        QTest::newRow("不同意") << false;
    }
    void anAnswerLeavesNothingOfTheAnsweredSignoff()
    {
        QFETCH(bool, agree);
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        auto* nature = signoffChild<QLabel>(w, u"Label15"_s);
        clickNode(tree, approvalNode(tree, u"JM2026-00000002 "_s));
        // The line must carry this sign-off's own nature first, or the later check that it is gone
        // would prove nothing.
        QCOMPARE(nature->text(), u"签报性质：其他"_s);
        QVERIFY(nature->isVisible());
        // Lays the opinions over the sheet, which hides Frame1. The answer is then given in that
        // state, so the test also covers the way back to the sheet.
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QVERIFY(!signoffChild<QWidget>(w, u"Frame1"_s)->isVisible());
        signoffChild<QPlainTextEdit>(w, u"Text8"_s)->setPlainText(u"请补充材料"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, agree ? u"Command1"_s : u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Confirms that the chosen button was the one stored: 1 for 同意, 0 for 不同意.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 同意 FROM 签报流转情况表 WHERE 签报文号 = 'JM2026-00000002'"
                                                " AND 岗位编号 = 'GW003'"_s),
                 QStringList{agree ? u"1"_s : u"0"_s});

        QVERIFY(signoffChild<QWidget>(w, u"Frame1"_s)->isVisible());
        QVERIFY(!nature->text().contains(u"其他"_s));
        // The bare caption, without a value, is what the line shows when no sign-off is on the
        // sheet.
        QCOMPARE(nature->text(), u"减免性质："_s);
        QVERIFY(signoffChild<QLabel>(w, u"Label1"_s)->text().isEmpty());
        QVERIFY(!signoffChild<QWidget>(w, u"Frame2"_s)->isVisible());
        // Goes through the line edits found at any depth in the frame, so a box added later is
        // covered too. The message gives the box's name and the text left in it.
        for (QLineEdit* box : signoffChild<QWidget>(w, u"Frame1"_s)->findChildren<QLineEdit*>())
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + u' ' + box->text()));
    }

    // However the user reaches a step of the list, the sheet shows it, its
    // attachment opens with Enter, and 同意 answers that step and no other.
    void theAnswerIsTheShownStep_data()
    {
        QTest::addColumn<QString>("gesture");
        // The gesture's text serves both as the row's name and as its value. The last one, "key",
        // is handled by the final else in the test.
        for (const char* gesture : {"click", "press and release elsewhere", "drag", "key"})
            QTest::newRow(gesture) << QString::fromLatin1(gesture);
    }
    void theAnswerIsTheShownStep()
    {
        QFETCH(QString, gesture);
        // The two sign-offs get files of different names, so the name of the opened file tells
        // which step's attachment was on the sheet.
        fixture_.db().exec(u"INSERT INTO 签报附件情况表 (签报文号, 附件名称, 文件名, 内容) VALUES"
                           " ('JM2026-00000001', '照片', '一号.txt', 0x31),"
                           " ('JM2026-00000002', '照片', '二号.txt', 0x32)"_s);
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        // This item is used again after the answer, so the test expects the window to keep the
        // estate's node and take only the answered child out of it.
        QTreeWidgetItem* estate = tree->topLevelItem(0);
        QCOMPARE(estate->childCount(), 2);
        QTreeWidgetItem* first = estate->child(0);
        QTreeWidgetItem* second = estate->child(1);
        // The part before the first space is the number, so "JM2026-00000002 …" gives
        // "JM2026-00000002". Both numbers are copied as text now because the second child is gone
        // after the answer. They are read from the list, so the test does not depend on the order
        // of the two steps.
        const QString number = second->text(0).section(u' ', 0, 0);
        const QString other = first->text(0).section(u' ', 0, 0);

        // Each gesture ends with the second step on the sheet.
        clickNode(tree, first);
        // The first step is on the sheet before the gesture, so a gesture that changes nothing
        // fails the check on the label below.
        QVERIFY(signoffChild<QLabel>(w, u"Label1"_s)->text().startsWith(other));
        const auto at = [&](QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); };
        // Plays a press, a move with the button held and a release, all on the viewport, where
        // item positions are measured. The move is built by hand so that it reports the left
        // button as down, which is what makes it a drag and not a plain hover.
        const auto pressAndRelease = [&](QPoint pressed, QPoint released) {
            QWidget* port = tree->viewport();
            QTest::mousePress(port, Qt::LeftButton, {}, pressed);
            QMouseEvent move(QEvent::MouseMove, QPointF(released), port->mapToGlobal(QPointF(released)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
            QTest::mouseRelease(port, Qt::LeftButton, {}, released);
        };
        if (gesture == u"click"_s)
            clickNode(tree, second);
        else if (gesture == u"press and release elsewhere"_s)
            pressAndRelease(at(second), QPoint(5, tree->viewport()->height() - 3));
        else if (gesture == u"drag"_s)
            pressAndRelease(at(first), at(second));
        else
            key(tree, Qt::Key_Down);
        QVERIFY(signoffChild<QLabel>(w, u"Label1"_s)->text().startsWith(number));

        auto* files = signoffChild<QListWidget>(w, u"ListView1"_s);
        QCOMPARE(files->count(), 1);
        clickRow(files, 0);
        QCOMPARE(fixture_.shell().opened.size(), 0);   // a click only chooses
        key(files, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        // Chooses the expected file by the number on the sheet, as either sign-off may be second
        // in the list.
        QVERIFY(fixture_.shell().opened[0].endsWith(number == u"JM2026-00000001"_s ? u"一号.txt"_s : u"二号.txt"_s));

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Looks at GW003's steps of both sign-offs and keeps those with a date. Exactly one number
        // may come back: two would mean that the neighbour was answered as well, and the other
        // number that the wrong step was.
        QCOMPARE(fixture_.directly(u"SELECT 签报文号 FROM 签报流转情况表 WHERE 岗位编号 = 'GW003' COLLATE BINARY"
                                   " AND 日期 IS NOT NULL AND 签报文号 COLLATE BINARY IN"
                                   " ('JM2026-00000001', 'JM2026-00000002')"_s),
                 QStringList{number});
        // The answered step has left the estate and the one that remains is the neighbour.
        QCOMPARE(estate->childCount(), 1);
        QVERIFY(estate->child(0)->text(0).startsWith(other));
    }

    void aFeeAdjustmentSheetWithItsHouseholds()
    {
        logIn(u"0001"_s, u"张伟"_s, u"GW001"_s);
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"翠湖苑 (1) "_s);
        clickNode(tree, approvalNode(tree, u"TZ2026-00000009 "_s));
        QVERIFY(signoffChild<QWidget>(w, u"Frame4"_s)->isVisible());
        QVERIFY(signoffChild<QPushButton>(w, u"Command1"_s)->isEnabled());   // its added step is answered
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command12"_s), Qt::LeftButton);
        auto* lines = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        // Row 0 holds the headings, so three rows mean two households. textMatrix takes the row
        // first, then the column.
        QCOMPARE(lines->rows(), 3);
        QCOMPARE(lines->textMatrix(1, 1), u"1号楼101室[赵六]"_s);
        QCOMPARE(lines->textMatrix(2, 3), u"143.00"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        auto* opinions = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // Headings and three steps. Row 2 is answered and carries the tick in column 4.
        QCOMPARE(opinions->rows(), 4);
        QCOMPARE(opinions->textMatrix(2, 1), u"工程部 经理 (陈静)"_s);
        QCOMPARE(opinions->textMatrix(2, 4), u"√"_s);
        QCOMPARE(opinions->textMatrix(3, 4), QString());   // 张伟's own step still waits
        // A row's opinion shows when the row is chosen, by click or by key.
        auto* opinion = signoffChild<QPlainTextEdit>(w, u"Text7"_s);
        // The click falls in column 2 while the expected text comes from column 3, so it is the
        // choice of the row that counts, not the cell hit.
        clickCell(opinions, 2, 2);
        QCOMPARE(opinion->toPlainText(), opinions->textMatrix(2, 3));
        key(opinions, Qt::Key_Down);
        QCOMPARE(opinion->toPlainText(), opinions->textMatrix(3, 3));
        key(opinions, Qt::Key_Up);
        QCOMPARE(opinion->toPlainText(), opinions->textMatrix(2, 3));
        // Without this the comparisons above could pass with an empty box against an empty cell.
        QVERIFY(!opinions->textMatrix(2, 3).isEmpty());
    }

    // In the main window's area, 查看调整业户信息 pressed by the keys: the
    // households' grid takes the keys and shows from its headings and its
    // first household, within the grid and within the area's view.
    void theHouseholdsShowFromTheirHeadings_data()
    {
        mainWindowSizes();
    }
    void theHouseholdsShowFromTheirHeadings()
    {
        QFETCH(QSize, size);
        logIn(u"0001"_s, u"张伟"_s, u"GW001"_s);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        platform::ChildWindow* w = openMaximised(in, u"TZ2026-00000009 "_s);
        QVERIFY(w);
        auto* show = signoffChild<QPushButton>(*w, u"Command12"_s);
        tabTo(show);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(show));
        // The key goes to the focused button. The events it causes are handled before the grid's
        // place is measured.
        keyAtFocus(Qt::Key_Space);
        QCoreApplication::processEvents();
        auto* lines = signoffChild<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
        QVERIFY(lines->isVisible());
        QCOMPARE(lines->rows(), 3);
        // The focus has to move from the button to the grid, so that the next keys scroll the
        // households.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        // The headings' row and the first household's, in the grid's view.
        const int top = lines->rowViewportPosition(0);
        // Zero means the grid is not scrolled down. A negative value would put the headings above
        // the visible part.
        QCOMPARE(top, 0);
        // The lower edge of the first household: its top plus its height. With rows of 20 px that
        // is 20 + 20 = 40.
        const int bottom = lines->rowViewportPosition(1) + lines->verticalHeader()->sectionSize(1);
        // Built from two corner points, and QRect counts the second one as inside, hence the - 1
        // on both axes: a bottom of 40 gives the pixels 0 to 39. Global coordinates make it
        // comparable with the area's view, which belongs to another widget.
        const QRect rows(lines->viewport()->mapToGlobal(QPoint(0, top)),
                         lines->viewport()->mapToGlobal(QPoint(lines->viewport()->width() - 1, bottom - 1)));
        QVERIFY(lines->viewport()->height() >= bottom);
        const QRect view(in.area()->viewport()->mapToGlobal(QPoint(0, 0)), in.area()->viewport()->size());
        QVERIFY2(view.contains(rows), qPrintable(u"rows %1,%2 %3×%4 in the area's view %5,%6 %7×%8"_s
                                                     .arg(rows.x()).arg(rows.y()).arg(rows.width()).arg(rows.height())
                                                     .arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height())));
        fixture_.session().windows().closeAll();
    }

    // A fee adjustment's sheet has no nature line; once it is answered the
    // empty sheet shows the line again as before the first sheet.
    void theNatureLineComesBackAfterAFeeAdjustment()
    {
        logIn(u"0001"_s, u"张伟"_s, u"GW001"_s);
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        auto* nature = signoffChild<QLabel>(w, u"Label15"_s);
        QVERIFY(nature->isVisible());
        clickNode(tree, approvalNode(tree, u"TZ2026-00000009 "_s));
        // The line must be seen to go, otherwise its being visible after the answer would not show
        // that it came back.
        QVERIFY(!nature->isVisible());
        QTest::keyClicks(signoffChild<QPlainTextEdit>(w, u"Text8"_s), u"ok"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // In SQL a null on either side of || makes the whole result null, so "1|ok" proves that
        // both the answer and the opinion were stored.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 同意 || '|' || 意见 FROM 签报流转情况表"
                                                " WHERE 签报文号 = 'TZ2026-00000009' AND 岗位编号 = 'GW001'"_s),
                 QStringList{u"1|ok"_s});
        QVERIFY(nature->isVisible());
        QCOMPARE(nature->text(), u"减免性质："_s);
    }

    void addingAStepInFrontOfTheOwn()
    {
        logIn(u"0001"_s, u"张伟"_s, u"GW001"_s);
        signoff::frmKRP签报审批 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(tree, approvalNode(tree, u"TZ2026-00000009 "_s));
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        auto* grid = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 2);
        // Two cells are joined for a single comparison: the step's post in column 2 and its tick
        // in column 4.
        QCOMPARE(grid->textMatrix(1, 2) + u'|' + grid->textMatrix(1, 4), u"GW005 经理|√"_s);

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        // Adding without a chosen post is refused with a message. The list of messages is compared
        // again after the save, and must still hold only this one.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择岗位"_s});
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        auto* departments = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        QVERIFY(departments->isVisible());
        clickNode(departments, approvalNode(departments, u"0102 "_s));
        auto* posts = signoffChild<QComboBox>(w, u"Combo1"_s);
        QCOMPARE(posts->itemText(2), u"GW009 出纳 ()"_s);   // vacant
        // Takes the post with nobody in its brackets, so the test also shows that a vacant post
        // can be added as a step.
        posts->setCurrentIndex(2);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        QCOMPARE(grid->textMatrix(2, 1), u"0102 财务部"_s);
        // A row activated puts its step's post back in the box, before the
        // save and after it.
        posts->setCurrentIndex(0);
        clickCell(grid, 2, 1);
        QCOMPARE(posts->currentText(), u"GW009 出纳 ()"_s);
        // On an added row that is not saved yet, the button that added it changes its caption to
        // 取消删除.
        QCOMPARE(signoffChild<QPushButton>(w, u"Command9"_s)->text(), u"取消删除"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command11"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择岗位"_s});
        // After the save column 7 of the added row is filled.
        QVERIFY(!grid->textMatrix(2, 7).isEmpty());
        posts->setCurrentIndex(0);
        clickCell(grid, 2, 1);
        QCOMPARE(posts->currentText(), u"GW009 出纳 ()"_s);
        // With another step placed in front, the user's own step is no longer next, so it cannot
        // be answered now.
        QVERIFY(!signoffChild<QPushButton>(w, u"Command1"_s)->isEnabled());
        // Only steps without a date, thus unanswered, are read. The added GW009 has 顺序 3 and so
        // comes before the user's own GW001 with 4, both in 流程序 2, and 附加流程 1 marks it as added.
        // GW001 is listed first because the rows are sorted by ID, not by 顺序.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 岗位编号, 顺序, 流程序, 附加流程 FROM 签报流转情况表"
                                                " WHERE 签报文号 = 'TZ2026-00000009' AND 日期 IS NULL ORDER BY ID"_s),
                 (QStringList{u"GW001|4|2|0"_s, u"GW009|3|2|1"_s}));
    }

    // Opened from the menu of a 1024 × 700 main window over the desk: every
    // title of both lists is read without hovering (the list scrolls
    // sideways to its end), and the answer controls lie inside the window.
    void titlesReadWholeInTheMainWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        // Three users with different posts, so the titles measured come from different sets of
        // steps.
        QTest::newRow("0001") << u"0001"_s << u"张伟"_s << u"GW001"_s;
        QTest::newRow("0002") << u"0002"_s << u"王芳"_s << u"GW002"_s;
        QTest::newRow("0003") << u"0003"_s << u"李娜"_s << u"GW003"_s;
    }
    void titlesReadWholeInTheMainWindow()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, post);
        logIn(code, name, post);
        catalog::registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        // An empty handler, so that whatever the main window reports through it has no effect on
        // the test run.
        main.onEndProgram = [] {};
        QVERIFY(showAt(main, 1024, 700));
        platform::ChildWindow* w = main.openWindow(u"签报审批"_s);
        QVERIFY(w);
        QTest::qWait(50);   // layouts settle
        auto* tree = signoffChild<QTreeWidget>(*w, u"TreeView1"_s);
        int titles = 0;
        for (const QString& list : {u"Option1"_s, u"Option2"_s}) {
            signoffChild<QRadioButton>(*w, list)->click();
            QCoreApplication::processEvents();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem* n = *it;
                // Brings the row into view, then the bar is pushed to its end because the check
                // below is about the right edge of the title.
                tree->scrollToItem(n);
                tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
                const QRect place = tree->visualItemRect(n);
                // The least width for a title to be read whole: the icon plus the text in the
                // tree's font. With an icon of 16 px and a text of 200 px, a row narrower than 216
                // px fails.
                const int needed = tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(n->text(0));
                QVERIFY2(place.width() >= needed && place.right() < tree->viewport()->width() + 1,
                         qPrintable(u"%1: %2 px in %3, right edge %4 of %5"_s.arg(n->text(0))
                                        .arg(needed)
                                        .arg(place.width())
                                        .arg(place.right())
                                        .arg(tree->viewport()->width())));
                ++titles;
            }
        }
        // Empty lists would pass the loop without a single check, so more than one title must have
        // been measured over both lists together.
        QVERIFY(titles > 1);
        for (const QString& control :
             {u"TreeView1"_s, u"Text8"_s, u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command4"_s, u"Command5"_s}) {
            auto* c = signoffChild<QWidget>(*w, control);
            // The controls may sit inside frames, so their corner is first translated into the
            // window's coordinates. The whole rectangle must then lie within the window, not just
            // its corner.
            const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
            QVERIFY2(w->rect().contains(inWindow), qPrintable(control));
        }
        fixture_.session().windows().closeAll();
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included below its
// definition.
QUENLOR_GUARDED_TEST_MAIN(TestSignoffApprovalWindow)
#include "test_SignoffApprovalWindow.moc"
