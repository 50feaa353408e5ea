/*
 * Drives the contract payment window as a user would, with real mouse and key events, and checks
 * what the window shows, what messages it gives and what it leaves in the tables. A test builds
 * the window on the fixture's session, hands the contract over before showing it, waits for the
 * plan to load, then edits, spreads and posts. The shared fixture holds the database, the fixed
 * clock, the login, the recorded messages and the printer. Answers to questions must be queued
 * before the click that raises them. Results are read back through the fixture's own queries, not
 * through the window.
 */
#include "claims/ClaimWindows.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "contracts/frm合同付款处理.h"
#include "platform/FlexGrid.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;
using contracts::frm合同付款处理;
using contracts::合同付款参数;

// Widgets are addressed by object name, and several stand for one role throughout: Text1 is the
// payment amount, Command4 spreads it over the plan, Command1 posts, Text2 is the editor of the
// plan grid and Text15 that of the detail grid. Renaming a control in the window breaks these
// tests at run time, not at compile time.
class TestContractPaymentWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Finds a descendant by type and object name. Both must match, so a control that changes its
    // class counts as absent too.
    template <typename T> T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        // qFatal ends the whole run here with the name of the control, so callers may use the
        // returned pointer without a null check.
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Sends a press and release to the middle of the button. A disabled button ignores them, which
    // postedOnceFromTheWindow relies on for its second round.
    void click(QWidget& w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // The default name is the instalment plan; the detail lines are in MSFlexGrid4 and the
    // payments made in MSFlexGrid2.
    platform::FlexGrid* grid(QWidget& w, const QString& name = u"MSFlexGrid1"_s)
    {
        return child<platform::FlexGrid>(w, name);
    }
    QString text(QWidget& w, const QString& name) { return child<QLineEdit>(w, name)->text(); }
    // Replaces the content of a line edit key by key, so the window's key filter sees each
    // character, and commits with Return. An empty string types nothing and leaves the old text
    // selected, so Return would commit that old text; clearing a box needs a Delete key instead.
    void type(QWidget& w, const QString& name, const QString& typed)
    {
        auto* box = child<QLineEdit>(w, name);
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The tick is a picture in column 1, not a text or a check state, so a null picture means the
    // row is not chosen.
    bool ticked(platform::FlexGrid* g, int row) { return !g->gridModel()->cellPicture(row, 1).isNull(); }
    // Starts below the caption, so element 0 belongs to grid row 1 and a grid with only its
    // caption gives an empty list.
    QStringList column(platform::FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            out << g->textMatrix(r, col);
        return out;
    }

    // The test contract: 50000 in all, 5000 paid on its first instalment (and
    // 1000 paid and voided), the second due today, the third today at ten,
    // the fourth later, the fifth paid off.
    合同付款参数 handOver(const QString& account = u"660203"_s)
    {
        return {u"HT-W1"_s, u"绿化养护合同"_s, u"50000"_s, u"45000"_s, account, u"阳光花园管理处"_s, u"0105"_s, u"绿源园林"_s};
    }
    // The plan is loaded after activation, so the helper polls until a row stands below the
    // caption. A contract without instalments never gets there, which is why contractWithoutPlan
    // shows its window by itself.
    void show(frm合同付款处理& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(grid(w)->rows() > 1);
    }

    // Ticks 一事一报 with the keyboard and turns to its detail lines.
    void toOneClaimOneReport(frm合同付款处理& w)
    {
        // Space toggles a focused check box, so this turns the format on only when it was off, as
        // it is in a new window.
        auto* format = child<QCheckBox>(w, u"Check1"_s);
        format->setFocus();
        QTest::keyClick(format, Qt::Key_Space);
        click(w, u"Command8"_s);
    }
    // The category and the payee's account a bank payment still needs.
    void readyToPost(frm合同付款处理& w)
    {
        // The handed-over account names no category, so the box starts at index -1 and one has to
        // be picked. The account number is typed because the payee's stored one is NULL.
        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        type(w, u"Text7"_s, u"601382"_s);
    }
    // The table name is joined into the statement because a name cannot be bound as a parameter;
    // callers pass literals. NOT INDEXED keeps SQLite from answering out of an index, so the rows
    // of the table itself are counted.
    int count(const QString& table)
    {
        return fixture_.directly(u"SELECT COUNT(*) FROM "_s + table + u" NOT INDEXED"_s).value(0).toInt();
    }
    // Balances of the test contract in the order init() inserted them, which at the start gives
    // 5000, 10000, 10000, 10000, 0. The paid-off instalment comes last by ID although its date is
    // the earliest. An empty balance comes back as an empty string.
    QStringList balances()
    {
        return fixture_.directly(u"SELECT 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1' ORDER BY ID"_s);
    }

private slots:
    // QTest calls this before each test function and again before each data row, so no test sees
    // what another one posted, deleted or dropped.
    void init()
    {
        fixture_.reset();
        // Nine o'clock matters: the instalment dated the same day at ten is not due yet, while the
        // one dated that day without a time is.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, u"03"_s);
        platform::Db& db = fixture_.db();
        // Dues at the fixed clock are the first two rows, with balances 5000 and 10000, so a new
        // window proposes 15000. The open balances add up to 35000, which is 10000 short of the
        // 45000 still payable; the spreading test uses that gap.
        db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES"
                " ('HT-W1', '2026-11-13', 10000, 5000), ('HT-W1', '2026-12-13', 10000, 10000),"
                " ('HT-W1', '2026-12-13 10:00:00', 10000, 10000), ('HT-W1', '2027-02-11', 10000, 10000),"
                " ('HT-W1', '2026-10-01', 5000, 0)"_s);
        // MIN(ID) is the first instalment inserted. Its payment of 5000 out of 10000 agrees with
        // the balance of 5000 stored above.
        db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 支付确认单编号, 作废)"
                " SELECT MIN(ID), '2026-11-20', 5000, '2026-0105-000101', 'ZF-9', 0 FROM 合同付款计划表 WHERE 合同编号 = 'HT-W1'"_s);
        // The voided payment has an earlier date and a lower voucher number than the valid one but
        // is inserted after it, so a list in insertion order would differ from one in date order.
        db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 作废)"
                " SELECT MIN(ID), '2026-11-18', 1000, '2026-0105-000100', 1 FROM 合同付款计划表 WHERE 合同编号 = 'HT-W1'"_s);
        // The bank's name is known but the account number is NULL, so the window can fill Text6
        // while Text7 stays empty.
        db.exec(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0105', '绿源园林', '中国银行阳光支行', NULL)"_s);
    }

    // An amount typed into the open plan editor stays there while the plan
    // is scrolled (the scroll bar dragged): the editor goes along with its
    // cell, and Enter then takes its text.
    void aScrolledPlanKeepsTheTypedAmount()
    {
        // Instalments enough for the plan to scroll.
        for (int month = 3; month <= 12; ++month)
            fixture_.db().exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES ('HT-W1', ?, 1000, 1000)"_s,
                               {QDate(2027, month, 1)});
        // The ten added instalments lie in 2027, after the fixed date, so they are listed but not
        // ticked and add nothing to the proposed total.
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        // The height is kept small so that fifteen instalments do not fit; the check on the scroll
        // bar's maximum below guards this.
        w.resize(800, 560);
        show(w);
        auto* g = grid(w);
        testing::drive::clickCell(g, 1, 6);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        // Focus may arrive only after some events are handled, so it is polled for before typing.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        QTest::keyClicks(editor, u"3000"_s);
        auto* down = g->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        // Moving the bar by its value scrolls the plan without a click or key, so the editor is
        // not left on the way.
        down->setValue(down->maximum());
        // isVisibleTo asks whether the editor is hidden within the window, not whether it can be
        // seen: its cell has scrolled out of view, and the editor must have moved along with it
        // rather than been closed.
        QVERIFY(editor->isVisibleTo(&w));
        QCOMPARE(editor->text(), u"3000"_s);
        QCOMPARE(editor->geometry(), g->visualRect(g->gridModel()->index(1, 6)));
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell takes the text as typed, without decimals, while the total is formatted: 3000
        // for the first instalment and 10000 for the second give 13000.00.
        QCOMPARE(g->textMatrix(1, 6), u"3000"_s);
        QCOMPARE(text(w, u"Text1"_s), u"13000.00"_s);
    }
    // Checks what the window fills in before the user does anything: the plan with its due
    // instalments ticked, the contract's totals, the payment defaults and the payee's bank.
    void firstActivationLoadsPlanAndDefaults()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        QCOMPARE(g->rows(), 6);
        QCOMPARE(g->textMatrix(0, 6), u"本次付款金额"_s);
        // Column 4 is the amount paid. The first instalment shows 5000.00 and not 6000.00, because
        // the voided 1000 does not count. The paid-off one shows 0.00, since no payment record
        // belongs to it.
        QCOMPARE(column(g, 4), (QStringList{u"5000.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        // A due instalment is proposed with its open balance and not with its full amount, hence
        // 5000.00 out of 10000 in the first row. Rows that are not due stay empty rather than
        // showing 0.00.
        QCOMPARE(column(g, 6), (QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()}));
        QCOMPARE((QList<bool>{ticked(g, 1), ticked(g, 2), ticked(g, 3), ticked(g, 4), ticked(g, 5)}),
                 (QList<bool>{true, true, false, false, false}));
        // Column 8 is kept in the grid but hidden by a width of 0. The spreading test finds it
        // empty on an instalment that the window itself has added.
        QCOMPARE(g->colWidth(8), 0);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        // Text3(3) is what the contract has paid and Text3(4) what is still payable: 50000 less
        // 5000 leaves 45000.00.
        QCOMPARE(text(w, u"Text3(3)"_s), u"5000.00"_s);
        QCOMPARE(text(w, u"Text3(4)"_s), u"45000.00"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentText(), u"银行-网上银行"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo2"_s)->currentText(), u"预算"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo3"_s)->currentIndex(), -1);   // the account names no category
        QCOMPARE(text(w, u"Text9"_s), u"修理费"_s);
        QCOMPARE(text(w, u"Text6"_s), u"中国银行阳光支行"_s);
        QCOMPARE(text(w, u"Text7"_s), QString());
        auto* handlers = child<QComboBox>(w, u"Combo4"_s);
        // The user who is logged in is preset as the handler, and other employees remain on offer.
        QCOMPARE(handlers->currentText(), u"0006 杨磊"_s);
        QVERIFY(handlers->findText(u"0009 周杰"_s) >= 0);
        QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // A contract number without instalments still opens: the grid holds its caption alone, the
    // amounts are zero and no message appears.
    void contractWithoutPlan()
    {
        frm合同付款处理 w(fixture_.session());
        合同付款参数 p = handOver(QString());
        p.合同编号 = u"HT-NONE"_s;
        w.setHandOver(p);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // The payable figure serves as the sign that loading is done, as there is no plan row to
        // wait for. It reads 50000.00 although 45000 was handed over, because it is the total less
        // the payments found, here none.
        QTRY_COMPARE(text(w, u"Text3(4)"_s), u"50000.00"_s);
        QCOMPARE(grid(w)->rows(), 1);
        QCOMPARE(text(w, u"Text3(3)"_s), u"0.00"_s);
        // With nothing to add up the payment amount is a plain 0, without the two decimals it has
        // when instalments are ticked.
        QCOMPARE(text(w, u"Text1"_s), u"0"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentIndex(), -1);   // no account: nothing preset
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // Opens the window on an account that the budget marks as unusable and without a payable
    // balance. The user is told about the account while the window loads, and the posting button
    // is off.
    void formulaAccountIsWarnedAndEmptyBalanceDisablesPosting()
    {
        fixture_.db().exec(u"UPDATE 预算详细 SET 数据代号 = 'SJ01' WHERE 计划编号 = 'YS-0105-02' AND 科目代码 = '6602'"_s);
        frm合同付款处理 w(fixture_.session());
        合同付款参数 p = handOver(u"6602"_s);
        // The handed-over balance is emptied, yet Text3(4) below still reads 45000.00, so that
        // field is worked out from the total and the payments.
        p.合同应付余额.clear();
        w.setHandOver(p);
        show(w);
        // Two messages come for the one account, in this order.
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"科目是有公式项，不可使用，请更改。"_s, u"科目是提取项目，不可使用，请更改。"_s}));
        QCOMPARE(fixture_.messages().shown.first().title, u"提示!"_s);
        QVERIFY(!child<QPushButton>(w, u"Command1"_s)->isEnabled());
        QCOMPARE(text(w, u"Text3(4)"_s), u"45000.00"_s);
    }

    // Follows one plan through unticking, ticking and editing, with the payment amount in Text1
    // kept equal to the sum of column 6 after each step.
    void tickingAndEditingInstalments()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        // Unticking empties the amount and takes it out of the total: 15000 less 5000 leaves
        // 10000.00.
        clickCell(g, 1, 1);
        QVERIFY(!ticked(g, 1));
        QCOMPARE(g->textMatrix(1, 6), QString());
        QCOMPARE(text(w, u"Text1"_s), u"10000.00"_s);
        // Ticking proposes the whole open balance, so the total becomes 10000 and 10000, that is
        // 20000.00.
        clickCell(g, 4, 1);
        QCOMPARE(g->textMatrix(4, 6), u"10000.00"_s);
        QCOMPARE(text(w, u"Text1"_s), u"20000.00"_s);

        clickCell(g, 3, 3);   // not ticked: no editor
        QVERIFY(!child<QLineEdit>(w, u"Text2"_s)->isVisible());
        // The click is on column 3, but the editor that opens holds the figure of column 6: in a
        // ticked row the amount paid now is what gets edited.
        clickCell(g, 2, 3);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), u"10000.00"_s);
        // Nothing is selected by the test, so the result also shows that the first key replaces
        // the 10000.00 the editor opened with. Without the refused letter the text is 2500.
        QTest::keyClicks(editor, u"2a500"_s);   // the letter is refused
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->textMatrix(2, 6), u"2500"_s);
        QVERIFY(!editor->isVisible());
        // 2500 on the second instalment and 10000 on the fourth.
        QCOMPARE(text(w, u"Text1"_s), u"12500.00"_s);
        // Command3 opens the list of payments in paymentsViewAndPrint; after this editing it must
        // not be showing.
        QVERIFY(!child<QPushButton>(w, u"Command3"_s)->isVisible());
    }

    // What a gesture on the plan grid does: only an activated 选择 cell
    // ticks, any other activated cell of a ticked row opens the editor on
    // that row, and Enter in the editor writes that row and nothing else.
    void gesturesOnThePlan_data()
    {
        // A gesture is a list of steps parted by a comma and a space. "click" takes row and
        // column, "drag" takes two such pairs, and "space" and "down" are keys sent to the grid.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("toggled");   // the row whose tick changes; -1 none
        QTest::addColumn<int>("edited");    // the row the editor opens on; -1 none
        QTest::newRow("click 选择") << u"click 4 1"_s << 4 << -1;
        // Row 4 is not ticked, so the click on column 3 opens no editor and only makes the row
        // current; Space then ticks that row.
        QTest::newRow("Space on 选择") << u"click 4 3, space"_s << 4 << -1;
        // Down moves from row 3 to row 4, neither of them ticked. Becoming the current row must
        // not tick it.
        QTest::newRow("arrow onto a row") << u"click 3 3, down"_s << -1 << -1;
        // Column 0 holds the row number, but in the ticked row 2 a click there opens the amount
        // editor as on another cell.
        QTest::newRow("click the fixed column of a ticked row") << u"click 2 0"_s << -1 << 2;
        QTest::newRow("click a ticked row's cell") << u"click 1 4"_s << -1 << 1;
        // Both rows are ticked and either would open the editor on a plain click. Pressing on one
        // and releasing on the other counts for neither.
        QTest::newRow("drag from one row to another") << u"drag 1 3 2 3"_s << -1 << -1;
        QTest::newRow("caption click") << u"click 0 1"_s << -1 << -1;
    }
    void gesturesOnThePlan()
    {
        QFETCH(QString, gesture);
        QFETCH(int, toggled);
        QFETCH(int, edited);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        g->setFocus();
        QList<bool> before;
        // Taken before the gesture, so that the final comparison can show one changed amount and
        // the rest as they were.
        QStringList amounts = column(g, 6);
        // Starts at the caption row, with false for it, so that the index into the list is the
        // grid row itself.
        for (int r = 0; r < g->rows(); ++r)
            before << (r >= 1 && ticked(g, r));
        for (const QString& step : gesture.split(u", "_s)) {
            const QStringList p = step.split(u' ');
            if (p[0] == u"click"_s)
                clickCell(g, p[1].toInt(), p[2].toInt());
            else if (p[0] == u"drag"_s)
                testing::drive::dragCells(g, p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt());
            else
                QTest::keyClick(g, p[0] == u"space"_s ? Qt::Key_Space : Qt::Key_Down);
        }
        // Each instalment is compared, so a tick that lands on a wrong row fails as well as one
        // that is missing. With -1 no row matches and no tick may change.
        for (int r = 1; r < g->rows(); ++r)
            QCOMPARE(ticked(g, r), r == toggled ? !before[r] : before[r]);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QCOMPARE(editor->isVisible(), edited >= 1);
        // Without an open editor there is nothing to commit, and the ticks have been checked
        // already.
        if (edited < 1)
            return;
        editor->selectAll();
        QTest::keyClicks(editor, u"2500"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        // column() starts at row 1, hence the shift by one: an edit of row 2 is expected in
        // amounts[1].
        amounts[edited - 1] = u"2500"_s;
        QCOMPARE(column(g, 6), amounts);
        QVERIFY(ticked(g, edited));   // Enter commits; it ticks nothing
    }

    // Down out of the amount editor lands in the amount of the next row:
    // the figure typed there opens its editor, Enter takes it, and the
    // posting pays what the plan showed.
    void downOutOfTheEditorKeepsTheAmountColumn()
    {
        // Covers the way from keyboard to tables: two amounts are entered without touching the
        // mouse in between, and the balances must drop by just these figures.
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        clickCell(g, 1, 6);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        // Looks up the focused widget anew for each character, because the focus moves during the
        // typing: the first digit goes to the grid and opens the editor, the following ones belong
        // to the editor.
        const auto typeHere = [](const QString& typed) {
            for (QChar c : typed)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        typeHere(u"3000"_s);
        // Down commits 3000 to row 1 and leaves the grid on the amount column of row 2, ready for
        // the next figure.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g->row(), 2);
        QCOMPARE(g->col(), 6);
        typeHere(u"4000"_s);
        // The editor has the focus again although nothing was clicked, so the first digit typed on
        // the cell opened it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(column(g, 6).mid(0, 2), (QStringList{u"3000"_s, u"4000"_s}));
        QVERIFY(ticked(g, 2));
        // 3000 and 4000 as typed; the 5000.00 and 10000.00 proposed at the start are gone from the
        // total.
        QCOMPARE(text(w, u"Text1"_s), u"7000.00"_s);
        readyToPost(w);
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // The first balance falls from 5000 by 3000 to 2000, the second from 10000 by 4000 to
        // 6000.
        QCOMPARE(balances(), (QStringList{u"2000"_s, u"6000"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // 删除 deletes the detail line last chosen, by click or by key.
    void theLineChosenIsTheLineDeleted_data()
    {
        // "left" is the summary of the line that must survive. With "click 1, down" the choice has
        // moved to the second line, so b is deleted and a stays.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("left");
        QTest::newRow("click the first") << u"click 1"_s << u"b"_s;
        QTest::newRow("click the second") << u"click 2"_s << u"a"_s;
        QTest::newRow("click the second, Up") << u"click 2, up"_s << u"b"_s;
        QTest::newRow("click the first, Down") << u"click 1, down"_s << u"a"_s;
    }
    void theLineChosenIsTheLineDeleted()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, left);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        toOneClaimOneReport(w);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        // Command24 appends a line, so the new one is the last row. Return on the summary moves
        // Text15 on to the amount of the same line, which is why the same box is typed into twice.
        for (const QString& summary : {u"a"_s, u"b"_s}) {
            click(w, u"Command24"_s);
            clickCell(g, g->rows() - 1, 3);
            type(w, u"Text15"_s, summary);
            type(w, u"Text15"_s, u"1"_s);
        }
        QCOMPARE(column(g, 3), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(column(g, 4), (QStringList{u"1"_s, u"1"_s}));
        for (const QString& step : gesture.split(u", "_s)) {
            if (step.startsWith(u"click"_s)) {
                clickCell(g, step.section(u' ', 1, 1).toInt(), 3);
                // The click has opened the line's editor; this puts the focus on the grid before
                // an arrow key follows.
                g->setFocus();
            } else {
                QTest::keyClick(g, step == u"up"_s ? Qt::Key_Up : Qt::Key_Down);
            }
        }
        // Deleting asks first, so the consent has to be queued before the click.
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command25"_s);
        QCOMPARE(column(g, 3), QStringList{left});
    }

    // Spreading gives the amount to the instalments in plan order, each up to its open balance,
    // and unticks those that get nothing. A refused amount must leave the ticks and amounts as
    // they were.
    void spreading_data()
    {
        QTest::addColumn<QStringList>("amounts");   // typed and spread in turn
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("now");       // 本次付款金额 afterwards
        QTest::addColumn<QString>("newRow");        // the added instalment's date and amounts

        // 5000, 10000, 10000 and 10000 use up the open balances, 35000 in all. The remaining 10000
        // of the 45000 has no instalment, so a sixth row is added with today's date, nothing paid
        // and itself as balance.
        QTest::newRow("exactly the payable balance")
            << QStringList{u"45000"_s} << QString()
            << QStringList{u"5000.00"_s, u"10000.00"_s, u"10000.00"_s, u"10000.00"_s, QString(), u"10000.00"_s}
            << u"2026/12/13|10000.00|0.00|10000.00|10000.00"_s;
        // The limit is the payable balance of 45000, not the 35000 the plan still holds, and it is
        // exact to the cent. The proposal for the due instalments stays.
        QTest::newRow("one cent more") << QStringList{u"45000.01"_s} << u"超出合同应付总额，请核对"_s
                                       << QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()}
                                       << QString();
        // 40000 first adds a sixth row for 5000. Then 17000.5 is covered by 5000, 10000 and
        // 2000.50, and the list is back to five entries, so the added row is gone.
        QTest::newRow("the rest row is taken away again")
            << QStringList{u"40000"_s, u"17000.5"_s} << QString()
            << QStringList{u"5000.00"_s, u"10000.00"_s, u"2000.50"_s, QString(), QString()} << QString();
        // The first instalment takes the whole 3000, so the second, due as well, loses its tick.
        QTest::newRow("less than the due instalments")
            << QStringList{u"3000"_s} << QString() << QStringList{u"3000.00"_s, QString(), QString(), QString(), QString()}
            << QString();
        // The third decimal is refused rather than rounded away, even though rounding would give
        // the 15000.00 already proposed.
        QTest::newRow("more than two decimals")
            << QStringList{u"15000.003"_s} << u"金额最多两位小数，请核对"_s
            << QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()} << QString();
        QTest::newRow("not a number") << QStringList{u"abc"_s} << u"付款金额必须是数字，请核对"_s
                                      << QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()}
                                      << QString();
    }

    void spreading()
    {
        QFETCH(QStringList, amounts);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        // Each amount is spread in the same window, so a later one starts from the plan the
        // earlier one left.
        for (const QString& a : amounts) {
            amount->setText(a);   // the key filter would refuse the letters of a pasted text only when typed
            click(w, u"Command4"_s);
        }
        // QTEST compares with the named column of the current data row; without a message the
        // joined text is empty.
        QTEST(fixture_.messages().texts().join(u"\n"_s), "message");
        auto* g = grid(w);
        QTEST(column(g, 6), "now");
        // A row is ticked exactly when it pays something now.
        for (int r = 1; r < g->rows(); ++r)
            QCOMPARE(ticked(g, r), !g->textMatrix(r, 6).isEmpty());
        QFETCH(QString, newRow);
        // The data row names an added instalment only where one is expected, and it then stands in
        // row 6, after the five stored ones.
        if (!newRow.isEmpty()) {
            QCOMPARE(g->textMatrix(6, 8), QString());
            QVERIFY(ticked(g, 6));
            // Columns 2 to 6 are the date, the amount, what was paid, the balance and what is paid
            // now.
            QCOMPARE(QStringList({g->textMatrix(6, 2), g->textMatrix(6, 3), g->textMatrix(6, 4), g->textMatrix(6, 5),
                                  g->textMatrix(6, 6)})
                         .join(u"|"_s),
                     newRow);
        }
        // The box keeps the text as it was entered, also when it was refused, so the user can
        // correct it.
        QCOMPARE(amount->text(), amounts.last());
    }

    // What the plan loses is what the claim pays: the instalments ticked
    // and their amounts, read back from the tables, after the user's steps.
    // The contract's due instalments (5000 and 10000) are ticked at first.
    void whatThePlanLoses_data()
    {
        // Steps are words parted by a comma and a space: "type" and "edit" give an amount for the
        // payment or for one instalment, "tick" a row, "empty" an instalment whose balance is
        // removed beforehand.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("claim");     // the new claim's line amount; "" for no claim
        QTest::addColumn<QString>("records");   // the new payment records' amounts
        QTest::addColumn<QStringList>("balances");
        // Balances as init() stores them, expected wherever the posting is refused.
        const QStringList untouched{u"5000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s};
        // The claim has one line for the whole 15000, while the payment records stay apart by
        // instalment, 5000 and 10000.
        QTest::newRow("the due instalments") << u"post"_s << QString() << u"15000"_s << u"5000,10000"_s
                                             << QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s};
        // Spreading has moved the payment to the first instalment alone, so there is one record
        // and its balance goes from 5000 to 2000.
        QTest::newRow("a smaller amount spread") << u"type 3000, spread, post"_s << QString() << u"3000"_s
                                                 << u"3000"_s
                                                 << QStringList{u"2000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s};
        // Without spreading, the ticks still add up to 15000, which is more than the 3000 typed,
        // so nothing is written.
        QTest::newRow("a smaller amount, not spread")
            << u"type 3000, post"_s << u"本次付款金额合计超过付款金额，请核对"_s << QString() << QString() << untouched;
        // The same message appears twice, once from spreading and once from posting, since the
        // text stays in the box.
        QTest::newRow("three decimals spread")
            << u"type 15000.003, spread, post"_s << u"金额最多两位小数，请核对\n金额最多两位小数，请核对"_s << QString()
            << QString() << untouched;
        // The figure the editor refused is still in it: the posting stops in
        // the editor's words and books nothing.
        QTest::newRow("three decimals on an instalment")
            << u"edit 2 9000.005, post"_s << u"金额最多两位小数，请核对\n金额最多两位小数，请核对"_s << QString()
            << QString() << untouched;
        // An emptied balance shows 0.00, which ticking puts into the amount
        // paid now: a record of 0, the balance left empty.
        QTest::newRow("an emptied balance ticked")
            << u"empty 4, tick 4, post"_s << QString() << u"15000"_s << u"5000,10000,0"_s
            << QStringList{u"0"_s, u"0"_s, u"10000"_s, QString(), u"0"_s};
        // An empty balance counts as nothing to pay, so 500 on it goes beyond what is owed. The
        // refusal holds for the whole posting, and the two due instalments keep their balances
        // too.
        QTest::newRow("an emptied balance paid")
            << u"empty 4, tick 4, edit 4 500, post"_s << u"超出合同应付总额，请核对"_s << QString() << QString()
            << QStringList{u"5000"_s, u"10000"_s, u"10000"_s, QString(), u"0"_s};
        // An instalment ticked with 0 paid now gets its record of 0 and
        // keeps its balance.
        QTest::newRow("an instalment paid 0")
            << u"tick 3, edit 3 0, post"_s << QString() << u"15000"_s << u"5000,10000,0"_s
            << QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s};
    }
    void whatThePlanLoses()
    {
        QFETCH(QString, steps);
        const QStringList all = steps.split(u", "_s);
        // Balances are emptied before the window exists, because it reads the plan while loading.
        // The row is picked by its date, which belongs to the fourth instalment; the step loop
        // further down passes over "empty".
        for (const QString& step : all)
            if (step.startsWith(u"empty"_s))
                fixture_.db().exec(u"UPDATE 合同付款计划表 SET 余额 = NULL WHERE 付款日期 = '2027-02-11'"_s);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        // With an invoice number the posting asks nothing, so the recorded messages are the
        // refusals alone and no answer is queued.
        type(w, u"Text4"_s, u"FP-1"_s);
        auto* g = grid(w);
        const int claims = count(u"报销单表"_s);
        for (const QString& step : all) {
            const QStringList p = step.split(u' ');
            if (p[0] == u"type"_s) {
                type(w, u"Text1"_s, p[1]);
            } else if (p[0] == u"spread"_s) {
                click(w, u"Command4"_s);
            } else if (p[0] == u"tick"_s) {
                clickCell(g, p[1].toInt(), 1);
            } else if (p[0] == u"edit"_s) {
                // Column 3 opens the editor without touching the tick, which a click on column 1
                // would turn.
                clickCell(g, p[1].toInt(), 3);
                type(w, u"Text2"_s, p[2]);
            } else if (p[0] == u"post"_s) {
                click(w, u"Command1"_s);
            }
        }
        QTEST(fixture_.messages().texts().join(u"\n"_s), "messages");
        QFETCH(QString, claim);
        // Leaves out the two vouchers from init(), so what remains was written by this posting, in
        // order of ID. Nothing posted gives an empty text.
        const QStringList records = fixture_.directly(
            u"SELECT 付款金额 FROM 合同付款记录 WHERE 凭证编号 COLLATE BINARY NOT IN ('2026-0105-000100', '2026-0105-000101')"
            " AND 合同付款计划ID IN (SELECT ID FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1') ORDER BY ID"_s);
        QTEST(records.join(u","_s), "records");
        if (claim.isEmpty()) {
            QCOMPARE(count(u"报销单表"_s), claims);
            // After a refusal the button stays on, so the user can correct the amounts and try
            // again.
            QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());
        } else {
            QCOMPARE(count(u"报销单表"_s), claims + 1);
            // MAX(报销单ID) picks the claim just added. A single element also proves that the claim
            // has a single line.
            QCOMPARE(fixture_.directly(u"SELECT 金额 FROM 报销单明细 WHERE 报销单ID = (SELECT MAX(报销单ID) FROM 报销单表)"_s),
                     QStringList{claim});
            // Each record names the new claim, the payment's date and its account, and counts.
            QCOMPARE(fixture_.directly(
                         u"SELECT DISTINCT (凭证编号 COLLATE BINARY = (SELECT 报销单编号 FROM 报销单表 WHERE 报销单ID ="
                         " (SELECT MAX(报销单ID) FROM 报销单表))) || '|' || substr(付款日期, 1, 10) || '|' || 科目代号"
                         " || '|' || 作废 FROM 合同付款记录 WHERE 凭证编号 COLLATE BINARY NOT IN ('2026-0105-000100',"
                         " '2026-0105-000101') AND 合同付款计划ID IN (SELECT ID FROM 合同付款计划表"
                         " WHERE 合同编号 COLLATE BINARY = 'HT-W1')"_s),
                     QStringList{u"1|2026-12-13|660203|0"_s});
        }
        QTEST(balances(), "balances");
    }

    // Takes one payment from a refused attempt in cash to the finished claim, then reads the
    // claim's own fields.
    void postingFromTheWindow()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        QCOMPARE(category->currentText(), u"办公费"_s);
        type(w, u"Text7"_s, u"601382"_s);

        // A cash payment needs the handler's card.
        fixture_.db().exec(u"DELETE FROM 银行卡设置 WHERE 员工编号 = '0006'"_s);
        // Down goes from the preset online banking to the next entry, cash, as a user would with
        // the keyboard.
        auto* method = child<QComboBox>(w, u"Combo1"_s);
        method->setFocus();
        QTest::keyClick(method, Qt::Key_Down);
        QCOMPARE(method->currentText(), u"现金"_s);
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"你选择现金付款，但经办人 0006 杨磊 的银行卡信息未设置，请核对!"_s});
        // Back to online banking, which does not ask for the handler's card, so the next attempt
        // can go through.
        QTest::keyClick(method, Qt::Key_Up);

        // Drops the recorded refusal, so the next comparison covers the second attempt alone.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QVERIFY(!child<QPushButton>(w, u"Command1"_s)->isEnabled());
        // Finds the claim through the vouchers of valid payments from the fixed date on, which
        // leaves out the seeded ones. COALESCE is needed because joining a NULL with || would make
        // the whole text NULL; a missing approval date shows that the claim is booked but not yet
        // submitted.
        QCOMPARE(fixture_.directly(u"SELECT 报销单类型 || '|' || 部门类别编号 || '|' || 报销费用类别 || '|' || 对方帐号 || '|' || COALESCE(报批日期, 'NULL')"
                                   " FROM 报销单表 WHERE 报销单编号 COLLATE BINARY IN (SELECT 凭证编号 FROM 合同付款记录 WHERE 作废 = 0 AND 付款日期 COLLATE BINARY >= '2026-12-13')"_s),
                 QStringList{u"合同付款|03|办公费|601382|NULL"_s});
        QCOMPARE(fixture_.directly(u"SELECT 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1' ORDER BY ID"_s),
                 (QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // A posted payment is not posted again from the same window: 分摊
    // afterwards leaves 确定 off, and a second click writes nothing.
    void postedOnceFromTheWindow()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        auto* post = child<QPushButton>(w, u"Command1"_s);
        const int claims = count(u"报销单表"_s);
        // In round 0 spreading leaves the button on and the click posts. In round 1 spreading must
        // not turn it on again, so the click meets a disabled button.
        for (int round = 0; round < 2; ++round) {
            fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
            click(w, u"Command4"_s);
            QCOMPARE(post->isEnabled(), round == 0);
            click(w, u"Command1"_s);
            QVERIFY(!post->isEnabled());
        }
        // One question in two rounds: the answer queued for the second is never asked for.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QCOMPARE(count(u"报销单表"_s), claims + 1);
        QCOMPARE(balances(), (QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // A window opened before another one posted on the same instalments
    // still shows their old balances; its posting is refused with the
    // window's message, writes nothing and leaves 确定 on.
    void aStaleWindowIsRefused()
    {
        frm合同付款处理 first(fixture_.session());
        frm合同付款处理 stale(fixture_.session());
        // Both windows have to be loaded before either posts; otherwise the second would read the
        // new balances and show nothing stale.
        for (frm合同付款处理* w : {&first, &stale}) {
            w->setHandOver(handOver());
            show(*w);
            readyToPost(*w);
        }
        fixture_.messages().answers = {platform::Answer::Yes};
        first.activateWindow();
        click(first, u"Command1"_s);
        QCOMPARE(child<QLabel>(first, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // Counted after the first posting, so the comparison below isolates what the stale window
        // writes.
        const int claims = count(u"报销单表"_s);
        const int records = count(u"合同付款记录"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        stale.activateWindow();
        click(stale, u"Command1"_s);
        // The question about the invoice comes first and the refusal after it, so the balances are
        // checked against the tables once the user has already confirmed.
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s, u"超出合同应付总额，请核对"_s}));
        QVERIFY(child<QPushButton>(stale, u"Command1"_s)->isEnabled());
        QCOMPARE(count(u"报销单表"_s), claims);
        QCOMPARE(count(u"合同付款记录"_s), records);
        QCOMPARE(balances(), (QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // A negative amount typed into an instalment (the key filter lets the
    // minus sign through) is refused with the box's message: the cell keeps
    // its amount, the posting stops at it in the same words, and books
    // nothing negative.
    void aNegativeInstalmentIsRefused()
    {
        // Goes through the refusal twice, by Enter and by posting, and then corrects the figure in
        // the same editor.
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        auto* g = grid(w);
        clickCell(g, 2, 3);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, u"-4000"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"本次付款金额不能为负数，请核对"_s});
        // The editor stays open with the refused text, while cell and total still hold the old
        // figures.
        QVERIFY(editor->isVisible());
        QCOMPARE(g->textMatrix(2, 6), u"10000.00"_s);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        // An answer is queued but the invoice question does not appear: the posting stops at the
        // open editor before it gets that far.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"本次付款金额不能为负数，请核对"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), QString());
        QCOMPARE(balances(), (QStringList{u"5000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s}));

        // Put right in the open editor, without Enter: the posting books it.
        editor->selectAll();
        // The editor is still open and no Return follows, so the posting itself has to take over
        // its text before it adds up the instalments.
        QTest::keyClicks(editor, u"10000"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // Looks at the whole payments table, not only at this contract's records.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同付款记录 NOT INDEXED WHERE 付款金额 < 0"_s), QStringList{u"0"_s});
        QCOMPARE(balances(), (QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // An amount the instalment editor refuses, left in it, stops only the
    // posting: Tab shows the editor's message and keeps it there with the
    // focus; 关闭 closes the window, dropping the amount. Nothing is booked.
    void aRefusedInstalmentStopsOnlyThePosting_data()
    {
        QTest::addColumn<QString>("action");   // a button's name, or "Tab"
        QTest::addColumn<bool>("refused");
        QTest::newRow("关闭") << u"Command2"_s << false;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }
    void aRefusedInstalmentStopsOnlyThePosting()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        // The keys below go to whichever widget has the focus, so the window must be the active
        // one.
        testing::drive::makeActive(&w);
        readyToPost(w);
        auto* g = grid(w);
        clickCell(g, 2, 3);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        // Typing before the editor has the focus would send the amount to another widget.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"-4000"_s);
        const int records = count(u"合同付款记录"_s);
        fixture_.messages().clear();
        // Tab is sent to the focused editor itself, while a button's name is clicked with the
        // mouse.
        if (action == u"Tab"_s)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        else
            click(w, action);
        QCOMPARE(fixture_.messages().texts(),
                 refused ? QStringList{u"本次付款金额不能为负数，请核对"_s} : QStringList());
        QCOMPARE(count(u"合同付款记录"_s), records);
        QCOMPARE(balances(), (QStringList{u"5000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s}));
        if (refused) {
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), u"-4000"_s);
            // Leaving was refused, so the focus must still be in the editor, ready for a
            // correction.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        } else {
            // Closing needs no valid amount; the text is dropped without a message.
            QVERIFY(!w.isVisible());
        }
    }

    // The amount paid now on an instalment is the figure its cell holds: a
    // due balance as the cell shows it (whole cents of a stored figure of
    // four decimals), an amount typed into the editor as typed, nothing for
    // a cell the editor cleared, which leaves the stored balance as it was.
    void theAmountPaidNowIsTheCellsFigure_data()
    {
        // The stored balance is 10000.1234 and the plan shows 10000.12.
        QTest::addColumn<QString>("typed");   // into the second instalment's editor; "-": left as listed
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("total");   // Text1
        QTest::addColumn<QString>("balance");   // the second instalment's after posting
        // Paying the listed figure settles the instalment: the balance ends at 0.0000, not at the
        // 0.0034 that a plain subtraction would leave.
        QTest::newRow("listed") << u"-"_s << u"10000.12"_s << u"15000.12"_s << u"0.0000"_s;
        // The remainder is worked out from whole cents, 10000.12 less 2500.5 is 7499.62, and not
        // from the stored figure, which would give 7499.6234. The total adds the first
        // instalment's 5000.
        QTest::newRow("typed") << u"2500.5"_s << u"2500.5"_s << u"7500.50"_s << u"7499.6200"_s;
        // Nothing is paid on the second instalment, so the total is the first one's 5000.00 and
        // the four stored decimals survive.
        QTest::newRow("cleared") << QString() << QString() << u"5000.00"_s << u"10000.1234"_s;
    }
    void theAmountPaidNowIsTheCellsFigure()
    {
        QFETCH(QString, typed);
        // exec returns the number of rows changed. One is right: the third instalment has a time
        // in its date, so the comparison does not match it.
        QCOMPARE(fixture_.db().exec(u"UPDATE 合同付款计划表 SET 余额 = 10000.1234 WHERE 合同编号 = 'HT-W1'"
                                    " AND 付款日期 = '2026-12-13'"_s),
                 1);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        auto* g = grid(w);
        QCOMPARE(g->textMatrix(2, 5), u"10000.12"_s);
        if (typed != u"-"_s) {
            clickCell(g, 2, 3);
            auto* editor = child<QLineEdit>(w, u"Text2"_s);
            QVERIFY(editor->isVisible());
            editor->selectAll();
            // Deletes the selected text, so the empty case commits an empty editor; type() would
            // have left the old figure there.
            QTest::keyClick(editor, Qt::Key_Delete);
            if (!typed.isEmpty())
                QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QVERIFY(!editor->isVisible());
        }
        QTEST(g->textMatrix(2, 6), "shown");
        QTEST(text(w, u"Text1"_s), "total");
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QFETCH(QString, balance);
        // Four fixed decimals make a remainder below one cent visible.
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 余额) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1'"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0.0000"_s, balance, u"10000.0000"_s, u"10000.0000"_s, u"0.0000"_s}));
    }

    // A detail line's amount below zero (the key filter lets the minus sign
    // through) is refused where it is typed: the cell and the total keep
    // what they held, and the claim gets no negative line.
    void aNegativeDetailLineIsRefused()
    {
        // Follows a refused and then a corrected amount into the posted claim.
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        // The payment is brought to 3000 first, because the detail lines have to add up to it
        // before the claim can be posted.
        type(w, u"Text1"_s, u"3000"_s);
        click(w, u"Command4"_s);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 1, 3);
        type(w, u"Text15"_s, u"hedges"_s);
        fixture_.messages().clear();
        // The Return after the summary has moved the editor to the amount, so this is typed into
        // column 4.
        type(w, u"Text15"_s, u"-3000"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"明细金额不能为负数，请核对"_s});
        // Still open after the refusal, which is why the next amount can be typed without another
        // click.
        QVERIFY(child<QLineEdit>(w, u"Text15"_s)->isVisible());
        QCOMPARE(g->textMatrix(1, 4), QString());
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"0.00"_s);
        type(w, u"Text15"_s, u"3000"_s);
        QCOMPARE(g->textMatrix(1, 4), u"3000"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"3000.00"_s);
        // Leaves the detail lines and returns to the payment, where the posting button is.
        click(w, u"Command26"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 金额 < 0"_s), QStringList{u"0"_s});
    }

    // "3,000.00" pasted into an amount box reads 3000 wherever it is read:
    // by 分摊, by 确定 and by the detail lines.
    void aPastedAmountReadsWhole_data()
    {
        // The path names the reader that meets the pasted text: the spreading, the posting or the
        // detail lines.
        QTest::addColumn<QString>("path");
        QTest::newRow("分摊") << u"spread"_s;
        QTest::newRow("确定") << u"post"_s;
        QTest::newRow("details") << u"details"_s;
    }
    void aPastedAmountReadsWhole()
    {
        QFETCH(QString, path);
        // A paste replaces the selection as one insertion, past the key filter.
        const auto paste = [this](QWidget& w, const QString& name, const QString& pasted) {
            // insert() puts in the text without key events, so the comma reaches the box as it is;
            // no Return follows, so nothing has a chance to reformat it before it is read.
            auto* box = child<QLineEdit>(w, name);
            box->setFocus();
            box->selectAll();
            box->insert(pasted);
            QCOMPARE(box->text(), pasted);
        };
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        // For spreading, the pasted text is what gets spread. On the other paths the plan is
        // spread from a typed 3000 and the paste comes afterwards, so the posting is the first to
        // read it.
        if (path == u"spread"_s) {
            paste(w, u"Text1"_s, u"3,000.00"_s);
            click(w, u"Command4"_s);
        } else {
            type(w, u"Text1"_s, u"3000"_s);
            click(w, u"Command4"_s);
            paste(w, u"Text1"_s, u"3,000.00"_s);
        }
        QCOMPARE(grid(w)->textMatrix(1, 6), u"3000.00"_s);
        if (path == u"details"_s) {
            toOneClaimOneReport(w);
            // The detail view takes over the payment amount from the pasted text: a reading that
            // stopped at the comma would show 3.00.
            QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), u"3000.00"_s);
            click(w, u"Command24"_s);
            auto* g = grid(w, u"MSFlexGrid4"_s);
            clickCell(g, 1, 3);
            type(w, u"Text15"_s, u"hedges"_s);
            paste(w, u"Text15"_s, u"3,000.00"_s);
            QTest::keyClick(child<QLineEdit>(w, u"Text15"_s), Qt::Key_Return);
            QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"3000.00"_s);
            click(w, u"Command26"_s);
        }
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // One valid record from the fixed date on, of 3000, so the ticks and the amount read from
        // the box agreed.
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 FROM 合同付款记录 NOT INDEXED WHERE 作废 = 0 AND 付款日期 COLLATE BINARY >= '2026-12-13'"_s),
                 QStringList{u"3000"_s});
        QCOMPARE(balances(), (QStringList{u"2000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // A contract an older client stored beyond what may be typed today
    // (600,000,000,000) opens, shows what is paid, spreads and pays: the
    // limit is for what is typed, a stored figure is read as stored.
    void aContractStoredPastTheTypedLimit_data()
    {
        // Both formats are run because the detail lines go through further sums, the budget
        // figures and their totals.
        QTest::addColumn<bool>("oneClaimOneReport");
        QTest::newRow("one line") << false;
        QTest::newRow("one claim, one report") << true;
    }
    void aContractStoredPastTheTypedLimit()
    {
        QFETCH(bool, oneClaimOneReport);
        platform::Db& db = fixture_.db();
        // The first instalment is paid off and the second is due with 599999999000, so together
        // with the paid 1000 the contract comes to 600000000000.
        db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES"
                " ('HT-BIG', '2026-11-01', 1000, 0), ('HT-BIG', '2026-12-13', 599999999000, 599999999000)"_s);
        db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 作废)"
                " SELECT MIN(ID), '2026-11-02', 1000, '2026-0105-000090', 0 FROM 合同付款计划表 WHERE 合同编号 = 'HT-BIG'"_s);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver({u"HT-BIG"_s, u"大额合同"_s, u"600000000000.00"_s, u"599999999000.00"_s, u"660203"_s,
                       u"阳光花园管理处"_s, u"0105"_s, u"绿源园林"_s});
        show(w);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(text(w, u"Text3(3)"_s), u"1000.00"_s);
        QCOMPARE(text(w, u"Text3(4)"_s), u"599999999000.00"_s);
        QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());
        readyToPost(w);
        // The typed amount is small on purpose: the large figures come from the tables and the
        // hand-over, not from typing.
        type(w, u"Text1"_s, u"1000"_s);
        click(w, u"Command4"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Row 1 has no balance left, so the whole 1000 goes to row 2.
        QCOMPARE(grid(w)->textMatrix(2, 6), u"1000.00"_s);
        if (oneClaimOneReport) {
            toOneClaimOneReport(w);
            click(w, u"Command24"_s);
            auto* g = grid(w, u"MSFlexGrid4"_s);
            clickCell(g, 1, 3);
            type(w, u"Text15"_s, u"hedges"_s);
            type(w, u"Text15"_s, u"1000"_s);
            // Choosing a budget cell of the line brings up Command21, which is clicked next.
            clickCell(g, 1, 6);
            click(w, u"Command21"_s);   // the line's budget figures, added into the totals
            click(w, u"Command26"_s);
        }
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // 599999999000 less 1000. The fixed format keeps the comparison free of how SQLite writes
        // a large number.
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 余额) FROM 合同付款计划表 NOT INDEXED"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT-BIG' ORDER BY ID"_s),
                 (QStringList{u"0.00"_s, u"599999998000.00"_s}));
        // The claim itself carries the contract's totals here: 600000000000 less the earlier 1000
        // and this 1000 leaves 599999998000.
        if (oneClaimOneReport)
            QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 合同总金额) || '|' || printf('%.2f', 合同已付金额) || '|'"
                                       " || printf('%.2f', 合同剩余金额) FROM 报销单表 NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT-BIG'"_s),
                     QStringList{u"600000000000.00|1000.00|599999998000.00"_s});
    }

    // Walks through the detail lines: adding them, their text and total, the budget figures, the
    // refusal when they do not match the payment, and deletion down to an empty list.
    void detailLines()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* format = child<QCheckBox>(w, u"Check1"_s);
        format->setFocus();
        QTest::keyClick(format, Qt::Key_Space);
        QVERIFY(child<QWidget>(w, u"Picture2"_s)->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(5)"_s)->text(), u"项目"_s);
        click(w, u"Command8"_s);
        QVERIFY(child<QWidget>(w, u"Picture9"_s)->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), u"15000.00"_s);

        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 0, 3);   // no lines: nothing opens
        QVERIFY(!child<QLineEdit>(w, u"Text15"_s)->isVisible());
        // The amounts have different numbers of decimals on purpose: cells and text keep them as
        // typed, the total is formatted.
        const QList<std::pair<QString, QString>> lines{{u"hedges"_s, u"100"_s}, {u"paper"_s, u"50.5"_s}};
        for (const auto& [summary, amount] : lines) {
            click(w, u"Command24"_s);
            QVERIFY(child<QPushButton>(w, u"Command23"_s)->isVisible());
            clickCell(g, g->rows() - 1, 3);
            type(w, u"Text15"_s, summary);
            QVERIFY(child<QLineEdit>(w, u"Text15"_s)->isVisible());   // on to the amount
            type(w, u"Text15"_s, amount);
        }
        QCOMPARE(column(g, 3), (QStringList{u"hedges"_s, u"paper"_s}));
        // The payment's description is built from the lines, one text line each, with the amount
        // as typed and without the summary.
        QCOMPARE(child<QPlainTextEdit>(w, u"Text11"_s)->toPlainText(), u" 支付100\n 支付50.5"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"150.50"_s);
        // The total stands in red here, with 150.50 in the lines against a payment of 15000.00.
        QVERIFY(child<QLabel>(w, u"Label1(24)"_s)->styleSheet().contains(u"#ff0000"_s));

        clickCell(g, 2, 6);
        QVERIFY(child<QPushButton>(w, u"Command21"_s)->isVisible());
        click(w, u"Command21"_s);
        // Columns 5 to 8 of the second line. With no budget and nothing used before, the line's
        // own 50.50 becomes the cumulative figure and the rest is 0 less 50.50.
        QCOMPARE(QStringList({g->textMatrix(2, 5), g->textMatrix(2, 6), g->textMatrix(2, 7), g->textMatrix(2, 8)}),
                 (QStringList{u"0.00"_s, u"0.00"_s, u"50.50"_s, u"-50.50"_s}));
        // Only the second line has been given its figures, so the window's total holds 50.50 and
        // not 150.50.
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"50.50"_s);

        // The detail total must equal the payment amount.
        click(w, u"Command26"_s);
        QVERIFY(!child<QWidget>(w, u"Picture9"_s)->isVisible());
        child<QComboBox>(w, u"Combo3"_s)->setCurrentIndex(0);
        type(w, u"Text4"_s, u"FP-1"_s);
        type(w, u"Text7"_s, u"601382"_s);
        // An invoice number has been entered, so the mismatch is the one message. The window then
        // opens the detail lines itself, where the correction has to be made.
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"详细信息内的合计金额与付款金额不一致"_s});
        QVERIFY(child<QWidget>(w, u"Picture9"_s)->isVisible());

        // Deleting a line keeps the payment amount.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(g, 1, 3);
        click(w, u"Command25"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"是否要删除的支付内容?"_s});
        // The remaining line is renumbered from 2 to 1.
        QCOMPARE(column(g, 0), QStringList{u"1"_s});
        QCOMPARE(column(g, 3), QStringList{u"paper"_s});
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"50.50"_s);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        // The deleted line had no budget figures, so the cumulative total does not change; it
        // falls to 0.00 when the other line goes.
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"50.50"_s);
        clickCell(g, 1, 3);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command25"_s);
        QCOMPARE(g->rows(), 1);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"0.00"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text11"_s)->toPlainText(), QString());
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"0.00"_s);
    }

    // A figure that cannot be read is reported and counts as 0; the line still gets its figures.
    void unreadableBudgetFigure()
    {
        // The read is made to fail by dropping a table the budget figures come from.
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 1, 4);
        type(w, u"Text15"_s, u"20"_s);
        fixture_.db().exec(u"DROP TABLE 报销单明细"_s);
        clickCell(g, 1, 5);
        click(w, u"Command21"_s);
        // One message for the one failure, with the title that has no exclamation mark, unlike the
        // account warnings.
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().texts().first().startsWith(u"错误号："_s));
        QCOMPARE(fixture_.messages().shown.first().title, u"提示"_s);
        // Used and budgeted amounts read 0.00, and the line's own 20 is still worked into the last
        // two columns.
        QCOMPARE(QStringList({g->textMatrix(1, 5), g->textMatrix(1, 6), g->textMatrix(1, 7), g->textMatrix(1, 8)}),
                 (QStringList{u"0.00"_s, u"0.00"_s, u"20.00"_s, u"-20.00"_s}));
        QVERIFY(!child<QPushButton>(w, u"Command21"_s)->isVisible());
    }

    // The picker is handed the payment's kind and category and hands the
    // account back: to the payment, or to the detail line it was opened on.
    void choosingAccounts()
    {
        // The session outlives a single test, so the windows are registered only when that has not
        // happened yet.
        if (!fixture_.session().windows().has(u"frm财务科目浏览"_s))
            claims::registerWindows(fixture_.session());
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        // Without a category the picker cannot be filled, so the window asks for one and opens
        // nothing.
        click(w, u"Command5"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择预算项目"_s});

        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        auto* kind = child<QComboBox>(w, u"Combo2"_s);
        kind->setCurrentIndex(kind->findText(u"非预算"_s));
        claims::AccountPickerHandOver seen;
        // Arranges the choice ahead of the click that opens the picker. The click does not return
        // until the picker is closed, so the zero timer has to fire within it, find the open
        // picker, record what it was handed, choose the account and confirm.
        auto chooseIn = [&](const QString& code) {
            // The code is captured by value, as the timer runs after chooseIn has returned; seen
            // is captured by reference and is filled by the time the click comes back.
            QTimer::singleShot(0, [&, code] {
                auto* picker = dynamic_cast<claims::frm财务科目浏览*>(fixture_.session().windows().find(u"frm财务科目浏览"_s));
                if (!picker)
                    return;
                seen = picker->handOver();
                auto* tree = picker->findChild<QTreeWidget*>(u"TreeView1"_s);
                const auto found = tree->findItems(code, Qt::MatchStartsWith | Qt::MatchRecursive);
                if (!found.isEmpty()) {
                    // The item has to be in view, because the click is sent to the position its
                    // rectangle has in the viewport.
                    tree->scrollToItem(found.first());
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
                }
                QTest::mouseClick(picker->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
                // A confirmed choice closes the picker. If it is still the open window, it is
                // closed here, otherwise the click that opened it would wait on.
                if (fixture_.session().windows().find(u"frm财务科目浏览"_s) == picker)
                    picker->close();   // nothing to choose: leave without a choice
            });
        };
        chooseIn(u"660201"_s);
        click(w, u"Command5"_s);
        QCOMPARE(seen.opener, u"合同付款"_s);
        QCOMPARE(seen.kind, u"非预算"_s);
        QCOMPARE(seen.accountClass, u"办公费"_s);
        QCOMPARE(seen.deptCode, u"0105"_s);
        // The picker is handed the account the payment has so far, not the one chosen afterwards.
        QCOMPARE(seen.code, u"660203"_s);
        QCOMPARE(text(w, u"Text10"_s), u"660201"_s);
        QCOMPARE(text(w, u"Text9"_s), u"办公费"_s);

        // Budget accounts come from the scheme of the department's category.
        fixture_.db().exec(u"UPDATE 预算体系索引 SET 部门类别代号 = '03' WHERE 体系编号 = 'YS01'"_s);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        // Two lines exist and the first is chosen, so that the check on the second can show the
        // account goes to one line only.
        clickCell(g, 1, 1);
        chooseIn(u"660203"_s);
        click(w, u"Command23"_s);
        // The detail lines ask for budget accounts although the payment itself was set to 非预算
        // above.
        QCOMPARE(seen.kind, u"预算"_s);
        QCOMPARE(seen.mode, u"一事一报"_s);
        QCOMPARE(QStringList({g->textMatrix(1, 1), g->textMatrix(1, 2), g->textMatrix(2, 1)}),
                 (QStringList{u"660203"_s, u"修理费"_s, QString()}));
    }

    // The list of payments made, on screen and on paper.
    void paymentsViewAndPrint()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        click(w, u"Command3"_s);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        auto* g = grid(w, u"MSFlexGrid2"_s);
        // Sorted by date: the voided payment of the 18th comes before the one of the 20th,
        // although it was inserted later.
        QCOMPARE(column(g, 3), (QStringList{u"2026-0105-000100"_s, u"2026-0105-000101"_s}));   // void ones too
        QCOMPARE(column(g, 4), (QStringList{QString(), u"ZF-9"_s}));
        QCOMPARE(column(g, 0), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(column(g, 1), (QStringList{u"2026/11/18"_s, u"2026/11/20"_s}));
        QCOMPARE(column(g, 2), (QStringList{u"1000.00"_s, u"5000.00"_s}));
        // The first sum includes the voided 1000, the second leaves it out.
        QCOMPARE(child<QLabel>(w, u"Label1(15)"_s)->text(), u"合计支付： 6000.00  确认支付： 5000.00"_s);
        click(w, u"Command7"_s);
        // The payments grid under its title and the contract's subtitle, with
        // the sign line in the footer.
        QCOMPARE(fixture_.printer().documents(), 1);
        // The printed texts come as one flat list in printing order, so titles, captions, cells
        // and footer are looked up in it alike.
        const QStringList printed = fixture_.printer().texts();
        for (const QString& expected :
             {u"合同付款清单"_s, u"合同编号HT-W1 截至日期2026/12/13"_s, g->textMatrix(0, 3), u"2026-0105-000100"_s,
              u"2026-0105-000101"_s, u"ZF-9"_s, u"打印日期 2026-12-13"_s, u"审核                制单              "_s,
              u"第1页 共1页"_s})
            QVERIFY2(printed.contains(expected), qPrintable(expected));
        // Each payment prints as one row, its cells in the grid's order.
        const QStringList rows[] = {{u"1"_s, u"2026/11/18"_s, u"1000.00"_s, u"2026-0105-000100"_s},
                                    {u"2"_s, u"2026/11/20"_s, u"5000.00"_s, u"2026-0105-000101"_s, u"ZF-9"_s}};
        for (const QStringList& row : rows) {
            // The search starts from the last caption, so that a short text such as the row number
            // 1 is not found in the heading. The following entries must then be the row's cells
            // without a gap. The voided payment is compared over four cells, as its fifth is
            // empty.
            const qsizetype at = printed.indexOf(row.first(), printed.indexOf(g->textMatrix(0, 4)));
            QVERIFY2(at >= 0 && printed.mid(at, row.size()) == row, qPrintable(printed.join(u'|')));
        }
        click(w, u"Command6"_s);
        QVERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestContractPaymentWindow)
#include "test_ContractPaymentWindow.moc"
