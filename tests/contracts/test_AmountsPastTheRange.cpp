/*
 * Drives the payment window and the plan window by keyboard and mouse, with data rows naming the
 * box or the amount to type. A test takes a snapshot with written(), provokes the error, compares
 * the messages and the snapshot, and then mostly puts the amount right in the same window to see
 * the save go through. openPayment() or openPlan() must have returned before other controls are
 * touched, as they wait for the grid to be filled. Messages pile up within a test, so a later
 * check lists the earlier refusals too.
 */
#include "contracts/frm合同付款处理.h"
#include "contracts/frm合同收付款计划设置.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using contracts::frm合同付款处理;
using contracts::frm合同收付款计划设置;

namespace {

// Sixteen digits: past the range of an amount.
const QString tooLarge = u"1234567890123456"_s;

} // namespace

// An amount past the range typed into a box of the contract windows shows
// the overflow error and writes nothing, and the window goes on working.
class TestAmountsPastTheRange : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // What the windows could have written.
    QStringList written()
    {
        // Gives one string of five row counts and the sum of the open balances. The counts catch
        // an added or removed row, the sum a balance lowered without one. TOTAL yields 0.0 on an
        // empty table where SUM would yield NULL and turn the whole string into NULL.
        return fixture_.directly(
            u"SELECT (SELECT COUNT(*) FROM 报销单表 NOT INDEXED) || '|' || (SELECT COUNT(*) FROM 报销单明细 NOT INDEXED)"
            " || '|' || (SELECT COUNT(*) FROM 报销附件 NOT INDEXED) || '|' || (SELECT COUNT(*) FROM 合同付款记录 NOT INDEXED)"
            " || '|' || (SELECT COUNT(*) FROM 合同付款计划表 NOT INDEXED) || '|' || (SELECT TOTAL(余额) FROM 合同付款计划表 NOT INDEXED)"_s);
    }
    // Replaces a box's text by typing, as a user does.
    void retype(QWidget& w, const QString& name, const QString& text, bool enter = false)
    {
        auto* box = child<QLineEdit>(w, name);
        box->setFocus();
        // The old text is selected so that the typed keys replace it. Return is left out by
        // default; the cell editors of the payment window are the boxes that get it.
        box->selectAll();
        QTest::keyClicks(box, text);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList shown() { return fixture_.messages().texts(); }
    // Ticks a check box or chooses an option from the keyboard.
    void press(QAbstractButton* button)
    {
        // Space toggles a check box but can only switch a radio button on. Pressing the same check
        // box twice therefore restores it, which contractPayment() uses.
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }

    void openPayment(frm合同付款处理& w)
    {
        // The login and the hand-over both come before show(), and the wait below for plan rows
        // comes after it.
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, u"03"_s);
        w.setHandOver({u"HT-W1"_s, u"绿化养护合同"_s, u"50000"_s, u"45000"_s, u"660203"_s, u"阳光花园管理处"_s, u"0105"_s,
                       u"绿源园林"_s});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1);
        // Category, Text4 and Text7 are filled in beforehand so that a refusal stems from the
        // amount under test and not from a missing entry.
        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        retype(w, u"Text4"_s, u"FP-1"_s);
        retype(w, u"Text7"_s, u"601382"_s);
    }
    void openPlan(frm合同收付款计划设置& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // The plan may have no instalment yet, so there is no row to wait for; the caption of
        // column 2 ending in 日期 tells that the grid is set up.
        QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->textMatrix(0, 2).endsWith(u"日期"_s));
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        platform::Db& db = fixture_.db();
        db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES"
                " ('HT-W1', '2026-11-13', 10000, 5000), ('HT-W1', '2026-12-13', 10000, 10000),"
                " ('HT-W1', '2027-02-11', 10000, 10000)"_s);
        db.exec(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0105', '绿源园林', '中国银行阳光支行', NULL)"_s);
    }

    void contractPayment_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("messages");   // the refusals, in order
        QTest::newRow("payment amount") << u"Text1"_s << QStringList{u"溢出"_s};
        // One refusal comes from Command4, which spreads the amount, and one from Command1; the
        // row above presses Command1 alone and expects one.
        QTest::newRow("amount spread") << u"spread"_s << QStringList{u"溢出"_s, u"溢出"_s};
        // A cell editor refuses the amount itself, on Enter and again on
        // every action while it holds it: a press on another cell, a button.
        QTest::newRow("instalment amount") << u"Text2"_s << QStringList{u"溢出"_s, u"溢出"_s};
        // The five are Return in the editor, the press on cell (1, 5), and the buttons Command21,
        // Command26 and Command1.
        QTest::newRow("detail line amount") << u"Text15"_s << QStringList(5, u"溢出"_s);
    }
    void contractPayment()
    {
        QFETCH(QString, box);
        frm合同付款处理 w(fixture_.session());
        openPayment(w);
        const QStringList before = written();
        auto* plan = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* details = child<platform::FlexGrid>(w, u"MSFlexGrid4"_s);

        if (box == u"Text1"_s) {
            retype(w, u"Text1"_s, tooLarge);
        } else if (box == u"spread"_s) {
            retype(w, u"Text1"_s, tooLarge);
            click(w, u"Command4"_s);
        } else if (box == u"Text2"_s) {
            // The click opens Text2 as the editor of the amount in row 2; it has to be open before
            // it can be typed into.
            clickCell(plan, 2, 3);
            retype(w, u"Text2"_s, tooLarge, true);
        } else {
            press(child<QCheckBox>(w, u"Check1"_s));
            click(w, u"Command8"_s);
            click(w, u"Command24"_s);
            clickCell(details, 1, 4);
            retype(w, u"Text15"_s, tooLarge, true);
            clickCell(details, 1, 5);
            click(w, u"Command21"_s);   // the line's budget figures
            click(w, u"Command26"_s);
        }
        click(w, u"Command1"_s);
        QTEST(shown(), "messages");
        QCOMPARE(written(), before);
        // A refused post must not leave the button disabled, or the retry below could not be made.
        QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());

        // The window goes on: with the amount put right in the editor that
        // still holds it, the payment posts.
        if (box == u"Text2"_s)
            retype(w, u"Text2"_s, u"100"_s, true);
        if (box == u"Text15"_s) {   // back to one line for the whole payment
            // The editor still holds the oversized amount and would refuse the next action again,
            // so it is put right before Check1 is pressed. That second press unticks the box.
            retype(w, u"Text15"_s, u"100"_s, true);
            press(child<QCheckBox>(w, u"Check1"_s));
        }
        retype(w, u"Text1"_s, u"100"_s);
        click(w, u"Command4"_s);   // the amount spread over the instalments
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // The first field of the snapshot is the number of claims. Exactly one more than before
        // means that the refused attempts left none behind and the good one was posted once.
        QCOMPARE(written().value(0).section(u'|', 0, 0).toInt(), before.value(0).section(u'|', 0, 0).toInt() + 1);
    }

    // A plan's amount at the edge of what the embedded file keeps saves and
    // reads back to the cent; one past the edge is refused with the overflow
    // error and nothing is written.
    void planAtTheEdge_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // four places; empty: refused
        QTest::addColumn<QString>("listed");   // in the reopened plan
        // The limit is inclusive: 549755813888 itself is kept, and 549755813888.01 two rows down
        // is refused.
        QTest::newRow("at the edge") << u"549755813888"_s << u"549755813888.0000"_s << u"549755813888"_s;
        QTest::newRow("below the edge") << u"549755813887.99"_s << u"549755813887.9900"_s << u"549755813887.99"_s;
        QTest::newRow("a cent past") << u"549755813888.01"_s << QString() << QString();
        QTest::newRow("cents past 10^13") << u"12345678901234.56"_s << QString() << QString();
        QTest::newRow("fourteen nines") << u"99999999999999.99"_s << QString() << QString();
    }
    void planAtTheEdge()
    {
        if (fixture_.onServer())
            QSKIP("the edge of the embedded file");
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        fixture_.loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, QString(), QString());
        fixture_.session().user.CurrentPostCode = u"GW003"_s;
        const contracts::收付款计划参数 plan{u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s,
                                             QDate(2027, 1, 1), QDate(2027, 12, 31), false};
        const QStringList before = written();
        {
            // The first window lives in a block of its own and is gone before the plan is read
            // back. The second window below therefore shows what was stored, not what was typed.
            frm合同收付款计划设置 w(fixture_.session(), plan);
            openPlan(w);
            retype(w, u"Text1"_s, typed);
            click(w, u"Command1"_s);
            click(w, u"Command8"_s);
            if (stored.isEmpty()) {
                // Command1 and Command8 were both pressed, yet one message is expected: with the
                // amount refused, Command8 adds none of its own. The return then ends the row, as
                // there is nothing to read back.
                QCOMPARE(shown(), QStringList{u"溢出"_s});
                QCOMPARE(written(), before);
                return;
            }
            QCOMPARE(shown(), QStringList{u"计划保存完成"_s});
        }
        // Four places are printed so that a loss below the cent would show: 549755813887.99 must
        // read 549755813887.9900. The balance of a new instalment equals its amount, so the same
        // text is expected twice.
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 付款金额) || '|' || printf('%.4f', 余额) FROM 合同付款计划表"
                                   " NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT2024-002'"_s),
                 QStringList{stored + u'|' + stored});
        frm合同收付款计划设置 w(fixture_.session(), plan);
        openPlan(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The caption row and the one instalment saved.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 3) + u'|' + grid->textMatrix(1, 4), listed + u'|' + listed);
    }

    void plan_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("amount") << u"Text1"_s;
        QTest::newRow("open amount") << u"Text2"_s;
        QTest::newRow("total to generate from") << u"Text8"_s;
        QTest::newRow("long-term amount") << u"Text5"_s;
    }
    void plan()
    {
        QFETCH(QString, box);
        fixture_.loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, QString(), QString());
        fixture_.session().user.CurrentPostCode = u"GW003"_s;
        frm合同收付款计划设置 w(fixture_.session(), {u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s,
                                                     QDate(2027, 1, 1), QDate(2027, 12, 31), false});
        openPlan(w);
        const QStringList before = written();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Text8 and Text5 feed the generator behind Command6; the other two boxes describe a
        // single instalment entered with Command1.
        const bool generated = box == u"Text8"_s || box == u"Text5"_s;

        if (generated) {
            click(w, u"Command5"_s);
            if (box == u"Text8"_s) {
                // A single entry makes a single instalment: with the total put right to 500 the
                // plan ends as one row of 500.
                retype(w, u"Text7"_s, u"100[20270131]"_s);
            } else {
                // Here Text5 is the amount of one instalment and not a total: with 2 in Text6 and
                // 500 in Text5, two rows of 500 are stored.
                press(child<QRadioButton>(w, u"Option4(3)"_s));
                retype(w, u"Text6"_s, u"2"_s);
            }
            retype(w, box, tooLarge);
            click(w, u"Command6"_s);
        } else {
            // When Text2 is under test, Text1 gets a valid 100, so that the open amount is the one
            // out of range.
            retype(w, u"Text1"_s, box == u"Text1"_s ? tooLarge : u"100"_s);
            if (box == u"Text2"_s)
                retype(w, u"Text2"_s, tooLarge);
            click(w, u"Command1"_s);
            click(w, u"Command8"_s);
        }
        QCOMPARE(shown(), QStringList{u"溢出"_s});
        QCOMPARE(written(), before);

        // The window goes on: the amount put right, the plan is saved.
        if (generated) {
            retype(w, box, u"500"_s);
            click(w, u"Command6"_s);
        } else {
            // Only Text1 is retyped, also where Text2 held the oversized amount. The stored row is
            // 500|500 in both cases, so the open amount follows the new amount.
            clickCell(grid, 1, 2);
            retype(w, u"Text1"_s, u"500"_s);
            click(w, u"Command1"_s);
        }
        click(w, u"Command8"_s);
        // The first refusal is still in the list; the second entry shows that the corrected save
        // raised no further one.
        QCOMPARE(shown(), (QStringList{u"溢出"_s, u"计划保存完成"_s}));
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 NOT INDEXED"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-002' ORDER BY ID"_s),
                 box == u"Text5"_s ? (QStringList{u"500|500"_s, u"500|500"_s}) : QStringList{u"500|500"_s});
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// after it.
QUENLOR_GUARDED_TEST_MAIN(TestAmountsPastTheRange)
#include "test_AmountsPastTheRange.moc"
