#include "contracts/ContractPaymentWindowFixture.h"
#include "contracts/ContractPaymentService.h"
#include "platform/focus/SeenMeasure.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"

// The payment plan: loading it, ticking and editing instalments, spreading and what it loses.
class TestContractPaymentPlan : public QObject, ContractPaymentWindowFixture {
    Q_OBJECT

private slots:
    void init() { ContractPaymentWindowFixture::init(); }

    // An amount typed into the open plan editor stays there while the plan
    // is scrolled (the scroll bar dragged): the editor goes along with its
    // cell, and Enter then takes its text.
    void aScrolledPlanKeepsTheTypedAmount()
    {
        // Instalments enough for the plan to scroll.
        for (int month = 3; month <= 12; ++month)
            fixture_.db().exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES ('HT-W1', ?, 1000, 1000)"_s,
                               {QDate(2027, month, 1)});
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        w.resize(800, 560);
        show(w);
        auto* g = grid(w);
        testing::drive::clickCell(g, 1, 6);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        QTest::keyClicks(editor, u"3000"_s);
        auto* down = g->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        down->setValue(down->maximum());
        QVERIFY(editor->isVisibleTo(&w));
        QCOMPARE(editor->text(), u"3000"_s);
        QCOMPARE(editor->geometry(), g->visualRect(g->gridModel()->index(1, 6)));
        // A key there brings the cell back into the grid's view, and acts.
        QTest::keyClick(editor, Qt::Key_End);
        QVERIFY(!platform::seenPart(editor).isEmpty());
        QCOMPARE(editor->geometry(), g->visualRect(g->gridModel()->index(1, 6)));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->textMatrix(1, 6), u"3000"_s);
        QCOMPARE(text(w, u"Text1"_s), u"13000.00"_s);
    }

    // The payment's figure boxes (the amount paid, the plan's editor, the
    // amount of a detail line) take a figure over their selection by every
    // way text goes in, and 1.2.3 by none; a text that is no figure (a
    // minus sign typed inside, which the boxes let in anywhere) is refused
    // with a word where the window takes it, never read as its leading
    // number.
    void theFigureBoxesJudgeWhatGoesIn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("付款金额") << u"Text1"_s;
        QTest::newRow("本次付款金额") << u"Text2"_s;
        QTest::newRow("明细金额") << u"Text15"_s;
    }
    void theFigureBoxesJudgeWhatGoesIn()
    {
        QFETCH(QString, box);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        testing::drive::makeActive(&w);
        readyToPost(w);
        auto* figure = child<QLineEdit>(w, box);
        if (box == u"Text2"_s) {
            testing::drive::clickCell(grid(w), 1, 6);
        } else if (box == u"Text15"_s) {
            toOneClaimOneReport(w);
            click(w, u"Command24"_s);
            testing::drive::clickCell(grid(w, u"MSFlexGrid4"_s), 1, 4);
        } else {
            QTest::mouseClick(figure, Qt::LeftButton);
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(figure));
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            figure, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));

        // 1-2 is let in as typed, and refused where it is taken.
        const int payments = count(u"合同付款记录"_s);
        figure->selectAll();
        testing::drive::typeAtFocus(u"1-2"_s);
        QCOMPARE(figure->text(), u"1-2"_s);
        fixture_.messages().clear();
        if (box == u"Text1"_s)
            click(w, u"Command1"_s);
        else
            QTest::keyClick(figure, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{contracts::paymentTexts::notAFigure});
        QVERIFY(figure->isVisible());
        QCOMPARE(figure->text(), u"1-2"_s);
        QCOMPARE(count(u"合同付款记录"_s), payments);
    }

    void firstActivationLoadsPlanAndDefaults()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        QCOMPARE(g->rows(), 6);
        QCOMPARE(g->textMatrix(0, 6), u"本次付款金额"_s);
        QCOMPARE(column(g, 4), (QStringList{u"5000.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        QCOMPARE(column(g, 6), (QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()}));
        QCOMPARE((QList<bool>{ticked(g, 1), ticked(g, 2), ticked(g, 3), ticked(g, 4), ticked(g, 5)}),
                 (QList<bool>{true, true, false, false, false}));
        QCOMPARE(g->colWidth(8), 0);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        QCOMPARE(text(w, u"Text3(3)"_s), u"5000.00"_s);
        QCOMPARE(text(w, u"Text3(4)"_s), u"45000.00"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentText(), u"银行-网上银行"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo2"_s)->currentText(), u"预算"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo3"_s)->currentIndex(), -1);   // the account names no category
        QCOMPARE(text(w, u"Text9"_s), u"修理费"_s);
        QCOMPARE(text(w, u"Text6"_s), u"中国银行阳光支行"_s);
        QCOMPARE(text(w, u"Text7"_s), QString());
        auto* handlers = child<QComboBox>(w, u"Combo4"_s);
        QCOMPARE(handlers->currentText(), u"0006 杨磊"_s);
        QVERIFY(handlers->findText(u"0009 周杰"_s) >= 0);
        QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    void contractWithoutPlan()
    {
        frm合同付款处理 w(fixture_.session());
        合同付款参数 p = handOver(QString());
        p.合同编号 = u"HT-NONE"_s;
        w.setHandOver(p);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_COMPARE(text(w, u"Text3(4)"_s), u"50000.00"_s);
        QCOMPARE(grid(w)->rows(), 1);
        QCOMPARE(text(w, u"Text3(3)"_s), u"0.00"_s);
        QCOMPARE(text(w, u"Text1"_s), u"0"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentIndex(), -1);   // no account: nothing preset
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    void tickingAndEditingInstalments()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        clickCell(g, 1, 1);
        QVERIFY(!ticked(g, 1));
        QCOMPARE(g->textMatrix(1, 6), QString());
        QCOMPARE(text(w, u"Text1"_s), u"10000.00"_s);
        clickCell(g, 4, 1);
        QCOMPARE(g->textMatrix(4, 6), u"10000.00"_s);
        QCOMPARE(text(w, u"Text1"_s), u"20000.00"_s);

        clickCell(g, 3, 3);   // not ticked: no editor
        QVERIFY(!child<QLineEdit>(w, u"Text2"_s)->isVisible());
        clickCell(g, 2, 3);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), u"10000.00"_s);
        QTest::keyClicks(editor, u"2a500"_s);   // the letter is refused
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->textMatrix(2, 6), u"2500"_s);
        QVERIFY(!editor->isVisible());
        QCOMPARE(text(w, u"Text1"_s), u"12500.00"_s);
        QVERIFY(!child<QPushButton>(w, u"Command3"_s)->isVisible());
    }

    // What a gesture on the plan grid does: only an activated 选择 cell
    // ticks, any other activated cell of a ticked row opens the editor on
    // that row, and Enter in the editor writes that row and nothing else.
    void gesturesOnThePlan_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("toggled");   // the row whose tick changes; -1 none
        QTest::addColumn<int>("edited");    // the row the editor opens on; -1 none
        QTest::newRow("click 选择") << u"click 4 1"_s << 4 << -1;
        QTest::newRow("Space on 选择") << u"click 4 3, space"_s << 4 << -1;
        QTest::newRow("arrow onto a row") << u"click 3 3, down"_s << -1 << -1;
        QTest::newRow("click the fixed column of a ticked row") << u"click 2 0"_s << -1 << 2;
        QTest::newRow("click a ticked row's cell") << u"click 1 4"_s << -1 << 1;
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
        QStringList amounts = column(g, 6);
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
        for (int r = 1; r < g->rows(); ++r)
            QCOMPARE(ticked(g, r), r == toggled ? !before[r] : before[r]);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QCOMPARE(editor->isVisible(), edited >= 1);
        if (edited < 1)
            return;
        editor->selectAll();
        QTest::keyClicks(editor, u"2500"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        amounts[edited - 1] = u"2500"_s;
        QCOMPARE(column(g, 6), amounts);
        QVERIFY(ticked(g, edited));   // Enter commits; it ticks nothing
    }

    // Down out of the amount editor lands in the amount of the next row:
    // the figure typed there opens its editor, Enter takes it, and the
    // posting pays what the plan showed.
    void downOutOfTheEditorKeepsTheAmountColumn()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* g = grid(w);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        clickCell(g, 1, 6);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        const auto typeHere = [](const QString& typed) {
            for (QChar c : typed)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        typeHere(u"3000"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g->row(), 2);
        QCOMPARE(g->col(), 6);
        typeHere(u"4000"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(column(g, 6).mid(0, 2), (QStringList{u"3000"_s, u"4000"_s}));
        QVERIFY(ticked(g, 2));
        QCOMPARE(text(w, u"Text1"_s), u"7000.00"_s);
        readyToPost(w);
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QCOMPARE(balances(), (QStringList{u"2000"_s, u"6000"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // 删除 deletes the detail line last chosen, by click or by key.
    void theLineChosenIsTheLineDeleted_data()
    {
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
                g->setFocus();
            } else {
                QTest::keyClick(g, step == u"up"_s ? Qt::Key_Up : Qt::Key_Down);
            }
        }
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command25"_s);
        QCOMPARE(column(g, 3), QStringList{left});
    }

    void spreading_data()
    {
        QTest::addColumn<QStringList>("amounts");   // typed and spread in turn
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("now");       // 本次付款金额 afterwards
        QTest::addColumn<QString>("newRow");        // the added instalment's date and amounts

        QTest::newRow("exactly the payable balance")
            << QStringList{u"45000"_s} << QString()
            << QStringList{u"5000.00"_s, u"10000.00"_s, u"10000.00"_s, u"10000.00"_s, QString(), u"10000.00"_s}
            << u"2026/12/13|10000.00|0.00|10000.00|10000.00"_s;
        QTest::newRow("one cent more") << QStringList{u"45000.01"_s} << u"超出合同应付总额，请核对"_s
                                       << QStringList{u"5000.00"_s, u"10000.00"_s, QString(), QString(), QString()}
                                       << QString();
        QTest::newRow("the rest row is taken away again")
            << QStringList{u"40000"_s, u"17000.5"_s} << QString()
            << QStringList{u"5000.00"_s, u"10000.00"_s, u"2000.50"_s, QString(), QString()} << QString();
        QTest::newRow("less than the due instalments")
            << QStringList{u"3000"_s} << QString() << QStringList{u"3000.00"_s, QString(), QString(), QString(), QString()}
            << QString();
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
        for (const QString& a : amounts) {
            amount->setText(a);   // the key filter would refuse the letters of a pasted text only when typed
            click(w, u"Command4"_s);
        }
        QTEST(fixture_.messages().texts().join(u"\n"_s), "message");
        auto* g = grid(w);
        QTEST(column(g, 6), "now");
        // A row is ticked exactly when it pays something now.
        for (int r = 1; r < g->rows(); ++r)
            QCOMPARE(ticked(g, r), !g->textMatrix(r, 6).isEmpty());
        QFETCH(QString, newRow);
        if (!newRow.isEmpty()) {
            QCOMPARE(g->textMatrix(6, 8), QString());
            QVERIFY(ticked(g, 6));
            QCOMPARE(QStringList({g->textMatrix(6, 2), g->textMatrix(6, 3), g->textMatrix(6, 4), g->textMatrix(6, 5),
                                  g->textMatrix(6, 6)})
                         .join(u"|"_s),
                     newRow);
        }
        QCOMPARE(amount->text(), amounts.last());
    }

    // What the plan loses is what the claim pays: the instalments ticked
    // and their amounts, read back from the tables, after the user's steps.
    // The contract's due instalments (5000 and 10000) are ticked at first.
    void whatThePlanLoses_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("claim");     // the new claim's line amount; "" for no claim
        QTest::addColumn<QString>("records");   // the new payment records' amounts
        QTest::addColumn<QStringList>("balances");
        const QStringList untouched{u"5000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s};
        QTest::newRow("the due instalments") << u"post"_s << QString() << u"15000"_s << u"5000,10000"_s
                                             << QStringList{u"0"_s, u"0"_s, u"10000"_s, u"10000"_s, u"0"_s};
        QTest::newRow("a smaller amount spread") << u"type 3000, spread, post"_s << QString() << u"3000"_s
                                                 << u"3000"_s
                                                 << QStringList{u"2000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s};
        QTest::newRow("a smaller amount, not spread")
            << u"type 3000, post"_s << u"本次付款金额合计超过付款金额，请核对"_s << QString() << QString() << untouched;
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
        for (const QString& step : all)
            if (step.startsWith(u"empty"_s))
                fixture_.db().exec(u"UPDATE 合同付款计划表 SET 余额 = NULL WHERE 付款日期 = '2027-02-11'"_s);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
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
                clickCell(g, p[1].toInt(), 3);
                type(w, u"Text2"_s, p[2]);
            } else if (p[0] == u"post"_s) {
                click(w, u"Command1"_s);
            }
        }
        QTEST(fixture_.messages().texts().join(u"\n"_s), "messages");
        QFETCH(QString, claim);
        const QStringList records = fixture_.directly(
            u"SELECT 付款金额 FROM 合同付款记录 WHERE 凭证编号 COLLATE BINARY NOT IN ('2026-0105-000100', '2026-0105-000101')"
            " AND 合同付款计划ID IN (SELECT ID FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1') ORDER BY ID"_s);
        QTEST(records.join(u","_s), "records");
        if (claim.isEmpty()) {
            QCOMPARE(count(u"报销单表"_s), claims);
            QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());
        } else {
            QCOMPARE(count(u"报销单表"_s), claims + 1);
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
};

QUENLOR_GUARDED_TEST_MAIN(TestContractPaymentPlan)
#include "test_ContractPaymentPlan.moc"
