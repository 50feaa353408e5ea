/*
 * Drives the approval, inquiry and claim entry windows on the demo's claims the way a user does,
 * by clicks, keys and typed text, and then checks both the controls and the stored rows. A case
 * logs in first and builds the window afterwards, because the window is given the session with its
 * user. In the approval window the path runs from the pending list MSFlexGrid2 to a claim's sheet,
 * then to the opinion in Text5 and the button that answers. Replies to message boxes are queued
 * before the click that brings them up. Controls are looked up by object name, so those names are
 * part of what the tests depend on.
 */
#include "claims/approval/ClaimQueryPanel.h"
#include "claims/ClaimWindows.h"
#include "claims/approval/Frm报销审批处理.h"
#include "claims/inquiry/Frm报销审批查询.h"
#include "claims/entry/frm报销单处理.h"
#include "support/GuardedMain.h"

#include <QTimer>
#include "claims/accounts/frm财务科目浏览.h"
#include "claims/ClaimWindows.h"
#include "platform/controls/ActionLabel.h"
#include "platform/grid/FlexGrid.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// The demo's claims of 工程部 on their routes, seen by their approvers; the
// clock stands at 2026-12-10.
class TestClaimApprovalWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // First value of the query, or an empty string when it finds no row.
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }
    // The post code decides which claims wait for this user. The post's name is not set here; the
    // status bar case fills it in itself.
    void loginAs(const QString& code, const QString& name, const QString& dept, const QString& deptName,
                 const QString& post)
    {
        fixture_.loginAs(code, name, dept, deptName, u"02"_s);
        fixture_.session().user.CurrentPostCode = post;
    }
    // Lists the claims under 未批准 and opens the one of that number with a
    // click, as a user does; false when it is not listed.
    bool openRefusedClaim(frm报销单处理& w, const QString& number)
    {
        w.报销单列表(ClaimStatus::NotApproved);
        auto* list = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        // Row 0 holds the headings, and column 1 the claim number.
        int row = 1;
        while (row < list->rows() && list->textMatrix(row, 1) != number)
            ++row;
        // The loop ran past the last row, so the number is not listed. A result of true only says
        // the row was clicked; callers check the mode to see what the window made of it.
        if (row >= list->rows())
            return false;
        testing::drive::clickCell(list, row, 1, true);
        return true;
    }
    // Shows the approval window and opens the pending claim of a row through
    // its 审批 cell, as the approver does; false when another claim stands there.
    bool openPendingClaim(Frm报销审批处理& w, int row, const QString& number)
    {
        if (!testing::drive::showAt(w, 1024, 700))
            return false;
        auto* pending = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        // The row count is tested first, so that the cell is read only if the row exists. Checking
        // the number guards against clicking a neighbour after the list has changed.
        if (pending->rows() <= row || pending->textMatrix(row, 1) != number)
            return false;
        // The 审批 cell stands in the last column but one; pendingListOpensTheActivatedRow checks
        // its text.
        testing::drive::clickCell(pending, row, pending->cols() - 2);
        return true;
    }
    // Never returns null: a missing control, or one of another class, ends the whole test program
    // with its name in the message. Callers can therefore use the result directly.
    template <typename T> T* child(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Texts of one column without the heading row. Rows of height 0 are included too, so an
    // answered claim that has been hidden would still be counted here.
    QStringList column(platform::FlexGrid* g, int col)
    {
        QStringList texts;
        for (int r = 1; r < g->rows(); ++r)
            texts << g->textMatrix(r, col);
        return texts;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        // The database takes its present time from the same clock as the windows. The clock is
        // read on each call, so a case that moves it moves the database's time as well.
        fixture_.db().setEmbeddedNow([this] { return fixture_.clock().now(); });   // the server's date
    }

    // Both windows come up maximised on each activation; their status bars
    // show the department, the post and the clock's date and time.
    void maximisedWithTheClockInTheStatusBar_data()
    {
        QTest::addColumn<bool>("inquiry");
        QTest::newRow("approval") << false;
        QTest::newRow("inquiry") << true;
    }
    void maximisedWithTheClockInTheStatusBar()
    {
        QFETCH(bool, inquiry);
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        // loginAs leaves the post's name alone, and the fourth panel shows it.
        fixture_.session().user.CurrentPostName = u"工程部经理"_s;
        QMainWindow main;
        // Qt's parents own the area, its sub-windows and the widgets in them, so all of it goes
        // when main leaves scope.
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1000, 700);
        // Both branches are cast because the conditional needs one common type for the two window
        // classes.
        QWidget* w = inquiry ? static_cast<QWidget*>(new Frm报销审批查询(fixture_.session()))
                             : static_cast<QWidget*>(new Frm报销审批处理(fixture_.session()));
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        // An empty second window, needed only so that activation can leave the tested one and come
        // back.
        QMdiSubWindow* other = mdi->addSubWindow(new QWidget);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        mdi->setActiveSubWindow(sub);
        // Polled, as maximising may need further events after the activation.
        QTRY_VERIFY(sub->isMaximized());
        mdi->setActiveSubWindow(other);
        other->showNormal();
        // Both windows are taken out of the maximised state while the other one is active. Without
        // this the second check could pass on what the first activation left behind.
        sub->showNormal();
        mdi->setActiveSubWindow(sub);
        QTRY_VERIFY(sub->isMaximized());   // again on coming back
        QStringList panels;
        for (int i = 1; i <= 6; ++i)
            panels << child<QLabel>(w, u"StatusBar2(%1)"_s.arg(i))->text();
        // Names and values alternate, the values with a blank in front. The time is shown to the
        // minute, so 09:30:15 reads 09:30.
        QCOMPARE(panels, (QStringList{u"部门"_s, u" 工程部"_s, u"岗位"_s, u" 工程部经理"_s, u"2026/12/10"_s, u"09:30"_s}));
        // Moves the clock by 47 seconds, over the change of minute. Nothing tells the window, so
        // the panel has to refresh by itself within the time QTRY_COMPARE waits.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 31, 2)));
        QTRY_COMPARE(child<QLabel>(w, u"StatusBar2(6)"_s)->text(), u"09:31"_s);   // kept current
    }

    // The plain course of an approval: open the first pending claim, write an opinion, confirm,
    // and find the step answered, the next one added and the claim gone from the list.
    void approverAnswersFromTheList()
    {
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        Frm报销审批处理 w(fixture_.session());
        w.show();
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        // Two claims wait for GW005, in this order; other cases address them as rows 1 and 2.
        QCOMPARE(column(grid, 1), (QStringList{u"2026-0104-000231"_s, u"2026-0104-000234"_s}));
        QCOMPARE(child<QLabel>(&w, u"Label1(48)"_s)->text(), u"需要您审批的报销单有 2 份"_s);

        w.openPendingRow(1);
        QCOMPARE(child<QLabel>(&w, u"Label1(12)"_s)->text(), u"2026-0104-000231"_s);
        QCOMPARE(child<QLabel>(&w, u"Label1(54)"_s)->text(), u"RMB860.00"_s);
        QVERIFY(child<QLabel>(&w, u"Label1(53)"_s)->text().startsWith(u"总计：人民币捌佰陆拾"_s));
        w.openOpinionPanel();
        // The user answers for his own post, so the identity line stays empty.
        // delegateSeesTheDelegatingPost shows the other case.
        QCOMPARE(child<QLabel>(&w, u"Label1(65)"_s)->text(), QString());
        child<QPlainTextEdit>(&w, u"Text5"_s)->setPlainText(u"同意报销"_s);
        // Has to be queued before the click, because the question is asked and answered while
        // click() is still running.
        fixture_.messages().answers = {platform::Answer::Yes};
        child<QPushButton>(&w, u"Command3"_s)->click();
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231' COLLATE BINARY"_s);
        // Step 0 is agreed with the typed opinion, and step 1 now waits at GW003 without one,
        // hence the blank at the end of its text.
        QCOMPARE(fixture_.directly(u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 同意 || ' ' || COALESCE(审批意见, '')"
                                   " FROM 报销单审批 WHERE 报销单ID = "_s + id + u" ORDER BY ID"_s),
                 (QStringList{u"0 GW005 1 同意报销"_s, u"1 GW003 0 "_s}));
        // The row is hidden by a height of 0 and not removed, so the rows below keep their
        // numbers.
        QCOMPARE(grid->rowHeight(1), 0);   // the answered claim leaves the list
        QVERIFY(!w.openedStep());
    }

    // 查看审批情况 shows an opinion whole: a long one wraps in its column,
    // one of two short lines takes a row tall enough for both.
    void historyOpinionReadsWhole_data()
    {
        QTest::addColumn<QString>("opinion");
        QTest::newRow("long") << u"同意报销。本次维修费用已与管理处核对，材料单价低于上季度同类采购价格，"
                                 "请财务部按合同约定的付款节点办理，并在下月初前完成凭证归档与发票复核。"_s;
        QTest::newRow("two lines") << u"同意。\r\n请财务复核。"_s;
    }
    void historyOpinionReadsWhole()
    {
        QFETCH(QString, opinion);
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        // Written into the step before the window is built. The step itself stays open, so the
        // claim is still in the pending list.
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = ? WHERE 岗位代号 = 'GW005' AND 报销单ID ="
                           " (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231')"_s,
                           {opinion});
        Frm报销审批处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::clickCell(child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s), 1,
                                  child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s)->cols() - 2);
        QCOMPARE(child<QLabel>(&w, u"Label1(12)"_s)->text(), u"2026-0104-000231"_s);
        // The 查看审批情况 link, which fills the history grid for the claim just opened.
        QTest::mouseClick(child<QLabel>(&w, u"Label1(57)"_s), Qt::LeftButton);
        auto* history = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QVERIFY(history->isVisible());
        // Stays -1 when no row shows the opinion, which the check below turns into a failure.
        // Comparing the full text also shows that the line break arrived unchanged.
        int row = -1;
        for (int r = 1; r < history->rows(); ++r)
            if (history->textMatrix(r, 4) == opinion)
                row = r;
        QVERIFY(row > 0);
        // Holding the text is not enough: the cell has to be large enough to show all of it.
        QVERIFY(testing::readsWhole(history, row, 4));
    }

    // The pending list opens a claim only from an activated 审批 cell or a
    // double-click, on that row; the answer then goes to the claim opened.
    void pendingListOpensTheActivatedRow_data()
    {
        // Selects the branch of the test that moves the mouse or presses keys.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("opened");   // the claim opened and answered, empty for none
        QTest::newRow("click 审批 of row 1") << u"click"_s << u"2026-0104-000231"_s;
        // Moving the current cell with the arrow keys is not an activation, so a user can pass
        // over 审批 without opening anything.
        QTest::newRow("arrow up onto 审批") << u"arrow"_s << QString();
        // The button is released over 审批 but was pressed in another cell, which must not count as
        // a click.
        QTest::newRow("drag onto 审批 of row 1") << u"drag"_s << QString();
        QTest::newRow("Enter on 审批 of row 1") << u"enter"_s << u"2026-0104-000231"_s;
        QTest::newRow("double-click row 1") << u"double"_s << u"2026-0104-000231"_s;
        QTest::newRow("caption click") << u"caption"_s << QString();
    }
    void pendingListOpensTheActivatedRow()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, opened);
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        Frm报销审批处理 w(fixture_.session());
        w.resize(1400, 800);
        w.show();
        // Cell positions are usable for mouse events only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(column(grid, 1), (QStringList{u"2026-0104-000231"_s, u"2026-0104-000234"_s}));
        // The column of the 审批 cells; the next check makes sure it is.
        const int act = grid->cols() - 2;
        QCOMPARE(grid->textMatrix(1, act), u"审批"_s);
        grid->setFocus();
        if (gesture == u"click"_s) {
            testing::drive::clickCell(grid, 1, act);
        } else if (gesture == u"arrow"_s) {
            // Starts on row 2 so that the key press ends exactly on row 1's 审批 cell.
            grid->setRow(2);   // the cell last clicked was row 2's 审批
            grid->setCol(act);
            testing::drive::key(grid, Qt::Key_Up);
            // Shows that the key did reach the grid; otherwise a lost key press would look like
            // the expected result.
            QCOMPARE(grid->row(), 1);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 2, 1, 1, act);
        } else if (gesture == u"enter"_s) {
            grid->setRow(1);
            grid->setCol(act);
            testing::drive::key(grid, Qt::Key_Return);
        } else if (gesture == u"double"_s) {
            // The centre of the claim number's cell, so a double-click opens the claim from a cell
            // other than 审批.
            const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        } else {
            // Row 0 is the heading above the 审批 cells.
            testing::drive::clickCell(grid, 0, act);
        }
        QCOMPARE(w.openedStep() ? w.openedStep()->number : QString(), opened);
        // Those of the two listed claims that GW005 has agreed to. It is run before and after the
        // answer, so the difference is what the answer did.
        const QString agreed = u"SELECT B.报销单编号 FROM 报销单审批 A JOIN 报销单表 B ON A.报销单ID = B.报销单ID"
                               " WHERE A.岗位代号 = 'GW005' COLLATE BINARY AND A.同意 = 1"
                               " AND B.报销单编号 COLLATE BINARY IN ('2026-0104-000231', '2026-0104-000234')"_s;
        // Nothing was opened, so there is no claim to answer.
        if (opened.isEmpty())
            return;
        // Read before the answer is given; the claim opened is the only one that may be added.
        QStringList expected = fixture_.directly(agreed) << opened;   // earlier rounds' answers stay
        w.openOpinionPanel();
        child<QPlainTextEdit>(&w, u"Text5"_s)->setPlainText(u"同意报销"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        child<QPushButton>(&w, u"Command3"_s)->click();
        QStringList agreedNow = fixture_.directly(agreed);
        // The query has no ORDER BY, so both lists are sorted before they are compared.
        agreedNow.sort();
        expected.sort();
        QCOMPARE(agreedNow, expected);
    }

    // The one-report claim opens on its own sheet.
    void oneReportClaimOpensItsSheet()
    {
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        Frm报销审批处理 w(fixture_.session());
        w.show();
        // Row 2 is claim 2026-0104-000234, which the cases below open as well.
        w.openPendingRow(2);
        // Picture8 is the sheet of a one-report claim, Picture1 the ordinary one, and only one of
        // them may be showing. isVisibleTo asks about the state inside the window, whether or not
        // that is on the screen yet.
        QVERIFY(child<QWidget>(&w, u"Picture8"_s)->isVisibleTo(&w));
        QVERIFY(!child<QWidget>(&w, u"Picture1"_s)->isVisibleTo(&w));
        QCOMPARE(child<QLineEdit>(&w, u"Text14(0)"_s)->text(), u"HT-2026-031"_s);
        QCOMPARE(child<QLineEdit>(&w, u"Text14(10)"_s)->text(), u"6000.00"_s);
        // The heading and one line.
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid4"_s)->rows(), 2);
    }

    // The one-report sheet carries the links of the ordinary sheet, acting
    // on the claim it shows: 审批 answers it, 查看审批情况 shows its history,
    // 取消 goes back to the list and answers nothing.
    void oneReportClaimIsAnswered_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("审批") << u"Label1(55)"_s;
        QTest::newRow("查看审批情况") << u"Label1(57)"_s;
        QTest::newRow("取消") << u"Label1(52)"_s;
    }
    void oneReportClaimIsAnswered()
    {
        QFETCH(QString, link);
        const QString claim = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000234' COLLATE BINARY"_s);
        // Gives the open step a saved opinion, so that the history has a text to show and the 取消
        // row can prove that nothing was changed.
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = '尾款待验收单' WHERE 岗位代号 = 'GW005' AND 报销单ID = ?"_s,
                           {claim});
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        Frm报销审批处理 w(fixture_.session());
        QVERIFY(openPendingClaim(w, 2, u"2026-0104-000234"_s));
        auto* pending = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QVERIFY(child<QWidget>(&w, u"Picture8"_s)->isVisible());
        QVERIFY(!child<QWidget>(&w, u"Picture1"_s)->isVisible());
        QCOMPARE(child<QLineEdit>(&w, u"Text14(0)"_s)->text(), u"HT-2026-031"_s);
        auto* shown = child<QLabel>(&w, link);
        // A mouse event can be sent to a hidden label as well, so it is checked first that a user
        // could see the link.
        QVERIFY(shown->isVisible());
        QTest::mouseClick(shown, Qt::LeftButton);

        const QString answers = u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 同意 || ' ' || COALESCE(审批意见, '')"
                                " FROM 报销单审批 WHERE 报销单ID = "_s + claim + u" ORDER BY ID"_s;
        // Showing the history is all this link does, so the case ends here.
        if (link == u"Label1(57)"_s) {
            auto* history = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
            QVERIFY(history->isVisible());
            QCOMPARE(column(history, 4), QStringList{u"尾款待验收单"_s});
            return;
        }
        if (link == u"Label1(52)"_s) {
            QVERIFY(pending->isVisible());
            QVERIFY(!child<QWidget>(&w, u"Picture8"_s)->isVisible());
            // The step is still open and keeps the opinion saved earlier: going back writes
            // nothing.
            QCOMPARE(fixture_.directly(answers), QStringList{u"0 GW005 0 尾款待验收单"_s});
            return;
        }
        auto* opinion = child<QPlainTextEdit>(&w, u"Text5"_s);
        QVERIFY(opinion->isVisible());
        opinion->setFocus();
        // Selects whatever the field already holds, so that the typed text replaces it. The stored
        // opinion below must not contain 尾款待验收单 any more.
        QTest::keyClick(opinion, Qt::Key_A, Qt::ControlModifier);
        testing::drive::type(opinion, u"同意支付尾款"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        // The answer went to the claim on the one-report sheet, and its next step waits at GW003.
        QCOMPARE(fixture_.directly(answers), (QStringList{u"0 GW005 1 同意支付尾款"_s, u"1 GW003 0 "_s}));
        QCOMPARE(pending->rowHeight(2), 0);   // the answered claim leaves the list
        QVERIFY(!w.openedStep());
    }

    // 王芳 answers for 张伟 by the demo's delegation: the identity line names him.
    void delegateSeesTheDelegatingPost()
    {
        // 王芳 holds GW002 and sees this claim only through the delegation.
        loginAs(u"0002"_s, u"王芳"_s, u"0101"_s, u"总经理办公室"_s, u"GW002"_s);
        Frm报销审批处理 w(fixture_.session());
        w.show();
        QCOMPARE(w.pendingSteps().size(), 1);
        QCOMPARE(w.pendingSteps()[0].number, u"2026-0104-000233"_s);
        w.openPendingRow(1);
        w.openOpinionPanel();
        // Names the post and holder she answers for, not her own.
        QCOMPARE(child<QLabel>(&w, u"Label1(65)"_s)->text(), u"你现在的审批身份：总公司 总经理 张伟"_s);
    }

    // 李娜 lists the claims answered at GW003 and opens one read-only.
    void answeredListOpensReadOnly()
    {
        loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
        Frm报销审批处理 w(fixture_.session());
        w.show();
        // Used only for its check: the run stops if the label is missing or is no ActionLabel.
        child<platform::ActionLabel>(&w, u"Label1(51)"_s);
        // Switches the query to the claims already answered. Check2 then turns on the claimant
        // condition, whose text is 吴.
        child<QRadioButton>(&w, u"Option2(1)"_s)->click();
        child<QCheckBox>(&w, u"Check2"_s)->setChecked(true);
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"吴"_s);
        // Found by its class, as the window holds it without a name the test would need.
        auto* query = w.findChild<ClaimQueryPanel*>();
        query->runQuery();
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid5"_s);
        // The order is that of the list, so row 2 below is claim 000236.
        QCOMPARE(column(grid, 1), (QStringList{u"2026-0104-000235"_s, u"2026-0104-000236"_s, u"2026-0104-000233"_s}));
        QCOMPARE(child<QLabel>(&w, u"Label1(64)"_s)->text(), u"找到 3 份符合条件的报销单"_s);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::clickCell(grid, 2, 11);   // 查看 of 000236
        QCOMPARE(child<QLabel>(&w, u"Label1(12)"_s)->text(), u"2026-0104-000236"_s);
        // An answered claim is for reading only: the 审批 link is gone, no step counts as opened,
        // and the approve button is disabled.
        QVERIFY(!child<QWidget>(&w, u"Label1(55)"_s)->isVisibleTo(&w));
        QVERIFY(!w.openedStep());
        QVERIFY(!child<QPushButton>(&w, u"Command3"_s)->isEnabled());

        // Among the pending rows: 000237 and the allocation claim 000232 wait here.
        child<QRadioButton>(&w, u"Option2(0)"_s)->click();
        // The claimant condition has to be switched off again, as it would otherwise still apply
        // next to the number condition set through Check4.
        child<QCheckBox>(&w, u"Check2"_s)->setChecked(false);
        child<QCheckBox>(&w, u"Check4"_s)->setChecked(true);
        child<QLineEdit>(&w, u"Text1(2)"_s)->setText(u"237"_s);
        query->runQuery();
        auto* pending = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        // Among the pending claims the query moves the current row to the match. Part of the
        // number is enough: 237 finds 2026-0104-000237.
        QCOMPARE(pending->textMatrix(pending->row(), 1), u"2026-0104-000237"_s);
    }

    // Both lists of the approval window show each claim number whole in the
    // 编号 column, its first digit included, and its date with its time,
    // whatever the size of the desktop's font.
    void claimNumbersReadWhole_data()
    {
        QTest::addColumn<double>("scale");   // of the application's font
        QTest::newRow("the usual font") << 1.0;
        QTest::newRow("a larger font") << 1.3;
    }
    void claimNumbersReadWhole()
    {
        QFETCH(double, scale);
        // The font belongs to the whole application, so it is kept here and put back by the guard
        // below, even when a check fails and leaves the function early.
        const QFont usual = QApplication::font();
        QFont larger = usual;
        larger.setPointSizeF(usual.pointSizeF() * scale);
        // Set before the window is built, so that its columns are laid out for this font.
        QApplication::setFont(larger);
        const auto restore = qScopeGuard([&] { QApplication::setFont(usual); });
        loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
        Frm报销审批处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        auto* pending = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        child<QRadioButton>(&w, u"Option2(1)"_s)->click();
        child<QCheckBox>(&w, u"Check2"_s)->setChecked(true);
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"吴"_s);
        w.findChild<ClaimQueryPanel*>()->runQuery();
        auto* answered = child<platform::FlexGrid>(&w, u"MSFlexGrid5"_s);
        for (platform::FlexGrid* grid : {pending, answered}) {
            // Without rows the loop below would check nothing and still pass.
            QVERIFY(grid->rows() > 1);
            for (int r = 1; r < grid->rows(); ++r) {
                QVERIFY(grid->textMatrix(r, 1).startsWith(u"2026-"_s));
                // Column 1 is the claim number, column 3 the date with its time.
                for (const int col : {1, 3}) {
                    const int needed = QFontMetrics(grid->font()).horizontalAdvance(grid->textMatrix(r, col));
                    // Compares the width of the text in the grid's own font with the room the cell
                    // leaves for it; the message names the text and both widths.
                    QVERIFY2(needed <= testing::textRoom(grid, r, col).width(),
                             qPrintable(u"%1: %2 px of text in %3"_s.arg(grid->textMatrix(r, col))
                                            .arg(needed)
                                            .arg(testing::textRoom(grid, r, col).width())));
                }
            }
        }
    }

    void inquiryScope_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("dates");
        // The five claims of his own department, listed at once. The dates are shown without
        // leading zeros, as in 2026/12/2.
        QTest::newRow("陈静: 工程部 only") << u"0005"_s << false
                                         << QStringList{u"2026/12/2"_s, u"2026/12/3"_s, u"2026/12/4"_s, u"2026/12/5"_s,
                                                        u"2026/12/6"_s};
        // No dates, because nothing is listed until a department has been chosen.
        QTest::newRow("李娜: any department") << u"0003"_s << true << QStringList{};
    }
    void inquiryScope()
    {
        QFETCH(QString, user);
        QFETCH(bool, wide);
        QFETCH(QStringList, dates);
        if (user == u"0005"_s)
            loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        else
            loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
        Frm报销审批查询 w(fixture_.session());
        w.show();
        // Decides which of the two courses below applies: a fixed department, or a tree to choose
        // from.
        QCOMPARE(w.seesAllDepartments(), wide);
        auto* list = child<QTreeWidget>(&w, u"ListView1"_s);
        QStringList found;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            found << list->topLevelItem(i)->text(1);
        QCOMPARE(found, dates);
        if (!wide) {
            QCOMPARE(child<QLabel>(&w, u"Label1(15)"_s)->text(), u"状态 审核中"_s);
            return;
        }
        auto* tree = child<common::DepartmentTree>(&w, u"TreeView1"_s);
        QVERIFY(tree->isVisibleTo(&w));
        // The tree's keys are the department code after a $. Moving the highlight must not load
        // the list, which is why the count is checked before Enter is pressed.
        tree->setCurrentItem(tree->itemByKey(u"$0104"_s));   // highlighted: nothing chosen yet
        QCOMPARE(list->topLevelItemCount(), dates.size());
        tree->setFocus();
        testing::drive::key(tree, Qt::Key_Return);   // Enter takes the department as a double-click does
        // The same five claims that 陈静 gets for 工程部, and the tree closes after the choice.
        QCOMPARE(list->topLevelItemCount(), 5);
        QCOMPARE(list->topLevelItem(0)->text(2), u"工程部"_s);
        QVERIFY(!tree->isVisibleTo(&w));
    }
    // A claim reached with the arrow keys is shown as one clicked.
    void inquiryKeyboardShowsTheClaim()
    {
        loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
        Frm报销审批查询 w(fixture_.session());
        w.show();
        // Chosen by a direct call, as the way through the tree is covered by inquiryScope.
        w.chooseDepartment(child<common::DepartmentTree>(&w, u"TreeView1"_s)->itemByKey(u"$0104"_s));
        auto* list = child<QTreeWidget>(&w, u"ListView1"_s);
        QVERIFY(list->topLevelItemCount() > 1);
        // Starts from a real click, so that the heading of a clicked claim can be compared with
        // the one reached by keys.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        auto* heading = child<QLabel>(&w, u"Label1(14)"_s);
        const QString firstHeading = heading->text();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTreeWidgetItem* second = list->topLevelItem(1);
        QCOMPARE(list->currentItem(), second);
        // The heading is put together from the row's columns: the date, the department in round
        // brackets and the third column in square ones.
        QCOMPARE(heading->text(),
                 second->text(1) + u" ("_s + second->text(2) + u") ["_s + second->text(3) + u']');
        // Going back must restore the first heading, so the sheet follows the current row in both
        // directions.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(heading->text(), firstHeading);
    }

    // The account cell opens the picker with the claim's department, type
    // and category; the opener's kind asks for no pre-selection and nothing
    // comes back into the sheet.
    void inquiryAccountPicker()
    {
        loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
        // The picker is opened through the session's window list. It is registered only if
        // missing, since the session may already know it.
        if (!fixture_.session().windows().has(u"frm财务科目浏览"_s))
            claims::registerWindows(fixture_.session());
        Frm报销审批查询 w(fixture_.session());
        w.show();
        w.chooseDepartment(child<common::DepartmentTree>(&w, u"TreeView1"_s)->itemByKey(u"$0104"_s));
        auto* list = child<QTreeWidget>(&w, u"ListView1"_s);
        QVERIFY(list->topLevelItemCount() > 0);
        list->setCurrentItem(list->topLevelItem(0));
        w.showSelectedClaim();
        claims::AccountPickerHandOver seen;
        bool opened = false;
        // Has to be set up before the picker is opened: openAccountPicker returns only after the
        // picker has closed, so this runs while it is open.
        QTimer::singleShot(0, [&] {
            // The cast gives null when no such window is found. Then opened stays false and the
            // check below reports it.
            if (auto* picker = dynamic_cast<claims::frm财务科目浏览*>(
                    fixture_.session().windows().find(u"frm财务科目浏览"_s))) {
                opened = true;
                // Copied before closing, because the picker may not outlive close().
                seen = picker->handOver();
                picker->close();
            }
        });
        w.openAccountPicker();
        QVERIFY(opened);
        QCOMPARE(seen.opener, u"审批"_s);
        // The department of the claim shown, not the user's own 0102.
        QCOMPARE(seen.deptCode, u"0104"_s);
        QVERIFY(!seen.kind.isEmpty());
        QVERIFY(seen.mode != claims::allocationPickerMode);
    }

    // A refused claim is offered for re-filling only to its writer, known
    // by his staff code: neither a colleague who shares his name nor the
    // approver who refused it (whose code the claim now carries) sees
    // 重新填报; both read whose claim it is.
    void aRefusedClaimIsOfferedToNoOtherUser_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        // Shares the writer's name but not his code 0010, so a comparison by name would wrongly
        // offer 重新填报.
        QTest::newRow("same name") << u"0099"_s << u"吴刚"_s << u"GW011"_s;
        // His code 0005 is the one in the claim's CzyDH after the refusal, so a comparison with
        // that column would wrongly take him for the writer.
        QTest::newRow("the refusing approver") << u"0005"_s << u"陈静"_s << u"GW005"_s;
    }
    void aRefusedClaimIsOfferedToNoOtherUser()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, post);
        // Brings the claim into the state a refusal leaves: decided, not passed, and stamped with
        // the approver's code.
        fixture_.db().exec(u"UPDATE 报销单表 SET 审批日期 = '2026-12-03 10:00:00', 审批通过 = 0, CzyDH = '0005'"
                           " WHERE 报销单编号 = '2026-0104-000231'"_s);
        loginAs(code, name, u"0104"_s, u"工程部"_s, post);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        QVERIFY(openRefusedClaim(w, u"2026-0104-000231"_s));
        QCOMPARE(w.mode(), u"未批准"_s);
        // The 重新填报 button.
        QVERIFY(child<QPushButton>(&w, u"Label1(37)"_s)->isHidden());
        auto* notice = child<QLabel>(&w, u"Label1(41)"_s);
        QVERIFY(notice->isVisible());
        // Names 0010, the writer's code, although CzyDH now holds 0005.
        QCOMPARE(notice->text(), u"非本人报销单  0010"_s);
    }

    // A claim refused in approval goes back to its writer: the refusal
    // stamps the claim with the approver's code, and 吴刚, who wrote it, still
    // finds 重新填报 under 未批准 and stores the copy as a new claim of his.
    void rejectedClaimGoesBackToItsWriter()
    {
        loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        {
            // The block ends the approver's window before the next login changes the session's
            // user.
            Frm报销审批处理 approval(fixture_.session());
            QVERIFY(openPendingClaim(approval, 1, u"2026-0104-000231"_s));
            approval.openOpinionPanel();
            child<QPlainTextEdit>(&approval, u"Text5"_s)->setPlainText(u"票据不全"_s);
            fixture_.messages().answers = {platform::Answer::Yes};
            // Command4 refuses where Command3 approves. The opinion is filled in first, because a
            // refusal without one is not accepted.
            QTest::mouseClick(child<QPushButton>(&approval, u"Command4"_s), Qt::LeftButton);
        }
        const QString old = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231' COLLATE BINARY"_s);
        // Not passed, and CzyDH is now the approver's. This is the state the writer meets below.
        QCOMPARE(fixture_.directly(u"SELECT 审批通过 || ' ' || CzyDH FROM 报销单表 WHERE 报销单ID = "_s + old),
                 QStringList{u"0 0005"_s});

        loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"GW011"_s);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        QVERIFY(openRefusedClaim(w, u"2026-0104-000231"_s));
        QCOMPARE(w.mode(), u"未批准"_s);
        auto* refill = child<QPushButton>(&w, u"Label1(37)"_s);
        QVERIFY(refill->isVisible());
        QVERIFY(child<QLabel>(&w, u"Label1(41)"_s)->isHidden());
        // Drops the messages of the refusal, so that the list checked below holds only what 重新填报
        // reports.
        fixture_.messages().clear();
        QTest::mouseClick(refill, Qt::LeftButton);
        QCOMPARE(w.mode(), u"重新填报"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"重新填报准备就绪"_s});
        // Two replies, as storing the copy asks more than one question.
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(&w, u"Label1(32)"_s), Qt::LeftButton);
        // On failure the collected messages are printed, which usually tell why the claim was not
        // stored.
        QVERIFY2(w.mode() == u"新报销单"_s, qPrintable(fixture_.messages().texts().join(u'|')));
        // Looks for the copy: another key than the old claim, not yet submitted, with the same
        // summary. It carries the writer's code 0010 and the amount 860, and a single row shows
        // that it was stored once.
        QCOMPARE(fixture_.directly(u"SELECT h.CzyDH || ' ' || h.制单人 || ' ' || d.摘要 || ' ' || d.金额"
                                   " FROM 报销单表 h JOIN 报销单明细 d ON d.报销单ID = h.报销单ID"
                                   " WHERE h.报销单ID <> "_s + old + u" AND h.报批日期 IS NULL"
                                   " AND d.摘要 = '设备厂家培训差旅' COLLATE BINARY"_s),
                 QStringList{u"0010 吴刚 设备厂家培训差旅 860"_s});
        // The refused claim stays as it was.
        QCOMPARE(fixture_.directly(u"SELECT 审批通过 || ' ' || CzyDH FROM 报销单表 WHERE 报销单ID = "_s + old),
                 QStringList{u"0 0005"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimApprovalWindows)
#include "test_ClaimApprovalWindows.moc"
