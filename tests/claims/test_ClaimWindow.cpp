/*
 * Drives the claim window without showing it: the cases call its handlers directly, set and read
 * its child widgets by object name, and check the outcome in the database. Each case builds its
 * own window after the database is reset, the clock fixed and 吴刚 logged in. The handlers work on
 * the grid's current cell, so row and column are set before the call, and the answers to message
 * boxes are queued before the step that asks.
 */
#include "claims/ClaimWindows.h"
#include "claims/frm报销单处理.h"
#include "platform/FlexGrid.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace claims;

// 吴刚 (0010) and 陈静 (0005) of 工程部 with the demo claims 000001 to 000003.
class TestClaimWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void loginAs(const QString& code, const QString& name)
    {
        fixture_.loginAs(code, name, u"0104"_s, u"工程部"_s, u"02"_s);
    }
    // Never returns null: a wrong name or a widget of another type ends the whole test program
    // through qFatal, so callers use the result unchecked.
    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("missing %s", qPrintable(name));
        return c;
    }
    QString one(const QString& sql) { return fixture_.db().scalar(sql).toString(); }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        // The number expected for a new claim, 2026-0104-000004, carries this year, and the demo
        // claim used for the balance is dated in this month.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        loginAs(u"0010"_s, u"吴刚"_s);
    }

    void registered()
    {
        registerWindows(fixture_.session());
        QVERIFY(fixture_.session().windows().has(u"frm报销单处理"_s));
    }

    void ownAndColleaguesRows_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("writer") << u"0010"_s << QStringList{u"填报"_s, u"提交"_s, u"作废"_s};
        QTest::newRow("head of department") << u"0005"_s << QStringList{u"查看"_s, QString(), QString()};
    }
    void ownAndColleaguesRows()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, actions);
        // Both rows log in under the same made-up name, so whether a claim is the user's own has
        // to follow from the code.
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"3 张"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);
        QCOMPARE(grid->textMatrix(1, 7), u"680.00"_s);
        QCOMPARE((QStringList{grid->textMatrix(1, 8), grid->textMatrix(1, 9), grid->textMatrix(1, 10)}), actions);

        // "查看" / "填报" opens the claim; a colleague's claim is read-only.
        grid->setRow(1);
        // Column 8 holds 填报 or 查看, column 9 提交 and column 10 作废; the click handler takes no cell
        // and goes by the current one.
        grid->setCol(8);
        w.MSFlexGrid1_Click();
        QCOMPARE(w.mode(), u"新报销单"_s);
        const bool own = user == u"0010"_s;
        QCOMPARE(child<QPushButton>(w, u"cmdSave"_s)->isEnabled(), own);
        QCOMPARE(child<QPushButton>(w, u"Picture4"_s)->isEnabled(), own);
        QCOMPARE(child<QLabel>(w, u"lblNotOwn"_s)->text(), own ? QString() : u"非本人报销单  0010"_s);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s)->textMatrix(2, 3), u"修理费"_s);
        // A click on a colleague's empty action cell does nothing.
        if (!own) {
            // The cell where the writer has 作废. It is empty here, so the click must void nothing.
            grid->setCol(10);
            w.MSFlexGrid1_Click();
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), u"0"_s);
        }
    }

    void newClaimSaved()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        QCOMPARE(w.mode(), u"新增"_s);
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setTextMatrix(1, 1, u"出差"_s);
        // 设置科目 is given no row, so the line has to be the current one before it is called.
        lines->setRow(1);
        w.设置科目(u"660202"_s, u"差旅费"_s);
        lines->setTextMatrix(1, 4, u"300"_s);
        w.保存();
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text5(0)"_s)->text(), u"2026-0104-000004"_s);
        // Saving turns the window from 新增 to 新报销单, the mode in which a stored claim is open.
        QCOMPARE(w.mode(), u"新报销单"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"4 张"_s);
        QCOMPARE(one(u"SELECT 报销费用类别 FROM 报销单表 WHERE 报销单编号 = '2026-0104-000004'"_s), u"差旅费"_s);
        QCOMPARE(lines->rows(), 3);   // the line and a new entry row
        // Text that is empty or not a number converts to 0, so this holds only once the saved line
        // has a positive number in column 8.
        QVERIFY(lines->textMatrix(1, 8).toLongLong() > 0);
    }

    void voidFromTheList_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("voided");
        QTest::newRow("yes") << int(platform::Answer::Yes) << u"1"_s;
        QTest::newRow("no") << int(platform::Answer::No) << u"0"_s;
    }
    void voidFromTheList()
    {
        QFETCH(int, answer);
        QFETCH(QString, voided);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        // The first answer goes to the question compared below; Ok stands ready for a message
        // after it.
        fixture_.messages().answers = {platform::Answer(answer), platform::Answer::Ok};
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Row 2 is claim 000002 and column 10 its 作废 cell.
        grid->setRow(2);
        grid->setCol(10);
        w.MSFlexGrid1_Click();
        QCOMPARE(fixture_.messages().texts().value(0), u"确信要作废编号为2026-0104-000002的报销单吗?"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), voided);
        // The count follows the answer: 3 - 1 = 2 after yes, still 3 after no.
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), voided == u"1"_s ? u"2 张"_s : u"3 张"_s);
    }

    // Deleting a row keeps the totals with the lines left.
    void totalsFollowDeletion()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(1);
        w.MSFlexGrid1_DblClick();
        QCOMPARE(child<QLabel>(w, u"lblTotal"_s)->text(), u"合计：680.00"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        // The deletion takes the current line. The total falls from 680.00 to 480.00, so this line
        // stood for 200.00.
        lines->setRow(2);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.删除明细();
        QCOMPARE(child<QLabel>(w, u"lblTotal"_s)->text(), u"合计：480.00"_s);
        // The line is gone from the database although 保存 was not called: a deletion is stored at
        // once.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s), u"0"_s);
    }

    // The 余额 cell shows the subject's balance for the claim date's month.
    void balanceView()
    {
        // Moves every budget row to the year of the demo claim, whose balance is looked up by its
        // date.
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->setRow(1);
        w.MSFlexGrid1_DblClick();
        w.科目预算余额显示(1);   // 660201, claim of 2026-12-01
        QCOMPARE(child<QLineEdit>(w, u"txtMoney"_s)->text(), u" 12000.00 元"_s);
        QVERIFY(!child<QWidget>(w, u"Frame2"_s)->isHidden());
        // The claim has two lines, so row 3 has no subject code yet. Finding its message at index
        // 0 also shows that the view of row 1 raised none.
        w.科目预算余额显示(3);   // the entry row
        QCOMPARE(fixture_.messages().texts().value(0), u"没有可以查看的科目代码,请重新输入!"_s);
    }

    // "设置" offers to store the card only for the user's own card.
    void cardStoredForTheUserOnly_data()
    {
        QTest::addColumn<QString>("claimant");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the user") << u"吴刚"_s << u"农行新卡"_s;
        QTest::newRow("a colleague") << u"陈静"_s << u"中国工商银行"_s;
    }
    // Yes is queued in both rows, so the claimant alone makes the difference: had the offer been
    // made for the colleague, 农行新卡 would have been stored. The 工资 card must stay as it was in
    // either case.
    void cardStoredForTheUserOnly()
    {
        QFETCH(QString, claimant);
        QFETCH(QString, stored);
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        child<QComboBox>(w, u"Text5(4)"_s)->setEditText(claimant);
        child<QLineEdit>(w, u"Text6(1)"_s)->setText(u"农行新卡"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.银行卡设置();
        QCOMPARE(one(u"SELECT 银行 FROM 银行卡设置 WHERE 员工编号 = '0010' AND 用途 = '报销'"_s), stored);
        QCOMPARE(one(u"SELECT 银行 FROM 银行卡设置 WHERE 员工编号 = '0010' AND 用途 = '工资'"_s), u"中国建设银行"_s);
    }

    // Payee accounts: marked rows are stored, a deletion keeps the other
    // rows' marks, a choice fills the payee boxes.
    void payeeAccounts()
    {
        // The book starts with two accounts under the header. Row 2 is edited, row 3 is added and
        // row 1 is deleted, so the two marked rows move up to 1 and 2 and must bring their marks
        // along.
        frm报销单处理 w(fixture_.session());
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        QCOMPARE(grid->rows(), 3);
        w.对方帐号编辑(2, 3, u"999"_s);
        w.Command12_Click();
        w.对方帐号编辑(3, 1, u"新单位"_s);
        grid->setRow(1);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.Command14_Click();
        QCOMPARE(grid->textMatrix(1, 0), u"*"_s);   // 联达五金, still unsaved
        QCOMPARE(grid->textMatrix(2, 0), u"*"_s);
        w.Command13_Click();
        // Both marked rows are stored by the one save, the deleted account is gone, and the
        // account number left blank is stored as NULL.
        QCOMPARE(fixture_.directly(u"SELECT 对方单位 || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s),
                 (QStringList{u"联达五金|999"_s, u"新单位|NULL"_s}));
        // After the save the row's number replaces the mark.
        QCOMPARE(grid->textMatrix(2, 0), u"2"_s);
        grid->setRow(1);
        w.MSFlexGrid3_DblClick();
        QCOMPARE(child<QLineEdit>(w, u"Text10"_s)->text(), u"999"_s);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestClaimWindow)
#include "test_ClaimWindow.moc"
