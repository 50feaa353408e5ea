/*
 * Drives the payment window through its own widgets and checks what appears in grids, labels,
 * messages, printed texts and the database. Each test opens the window on a fixture session and
 * passes it a hand-over before showing it; most then open the detail panel, where lines are added,
 * given amounts and removed. Typed amounts flow into the reason text, the detail total and, once a
 * line has its figures worked out, the cumulative budget total. Replies to questions are put into
 * the fixture's message recorder before the click that raises them. The remaining tests cover the
 * account picker and the list of payments with its printout.
 */
#include "contracts/ContractPaymentWindowFixture.h"
#include "support/GuardedMain.h"

// The detail lines of one claim, one report, the accounts chosen for them, and the payments view.
class TestContractPaymentDetails : public QObject, ContractPaymentWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls this slot before each test function and again before each data row. The
    // fixture is a plain, privately inherited base, so its own init() is no slot and has to be
    // forwarded here.
    void init() { ContractPaymentWindowFixture::init(); }

    void detailLines()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        auto* format = child<QCheckBox>(w, u"Check1"_s);
        // The space key toggles the box only while it has the focus; toggling it by key also fires
        // the signals that bring up the panel checked next.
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
        const QList<std::pair<QString, QString>> lines{{u"hedges"_s, u"100"_s}, {u"paper"_s, u"50.5"_s}};
        // The loop types in the order the editor moves: the summary in column 3 first, then the
        // amount in the same Text15. The new line is the last row, hence rows() - 1.
        for (const auto& [summary, amount] : lines) {
            click(w, u"Command24"_s);
            QVERIFY(child<QPushButton>(w, u"Command23"_s)->isVisible());
            clickCell(g, g->rows() - 1, 3);
            type(w, u"Text15"_s, summary);
            QVERIFY(child<QLineEdit>(w, u"Text15"_s)->isVisible());   // on to the amount
            type(w, u"Text15"_s, amount);
        }
        QCOMPARE(column(g, 3), (QStringList{u"hedges"_s, u"paper"_s}));
        // The reason takes the amounts as typed, so 50.5 stays 50.5, while the total below is
        // shown with two decimals: 100 + 50.5 gives 150.50. That is short of the payment's
        // 15000.00, and the total is expected in red.
        QCOMPARE(child<QPlainTextEdit>(w, u"Text11"_s)->toPlainText(), u" 支付100\n 支付50.5"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"150.50"_s);
        QVERIFY(child<QLabel>(w, u"Label1(24)"_s)->styleSheet().contains(u"#ff0000"_s));

        clickCell(g, 2, 6);
        QVERIFY(child<QPushButton>(w, u"Command21"_s)->isVisible());
        click(w, u"Command21"_s);
        QCOMPARE(QStringList({g->textMatrix(2, 5), g->textMatrix(2, 6), g->textMatrix(2, 7), g->textMatrix(2, 8)}),
                 (QStringList{u"0.00"_s, u"0.00"_s, u"50.50"_s, u"-50.50"_s}));
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"50.50"_s);

        // The detail total must equal the payment amount.
        click(w, u"Command26"_s);
        QVERIFY(!child<QWidget>(w, u"Picture9"_s)->isVisible());
        child<QComboBox>(w, u"Combo3"_s)->setCurrentIndex(0);
        // With an invoice number filled in, the question about a missing one does not come up, so
        // the mismatch of 150.50 against 15000.00 is the one message expected. The refused submit
        // also brings the closed panel back.
        type(w, u"Text4"_s, u"FP-1"_s);
        type(w, u"Text7"_s, u"601382"_s);
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"详细信息内的合计金额与付款金额不一致"_s});
        QVERIFY(child<QWidget>(w, u"Picture9"_s)->isVisible());

        // Deleting a line empties the payment amount.
        fixture_.messages().clear();
        // The reply must be in place before the click, because the question is asked while
        // Command25 is being handled.
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(g, 1, 3);
        click(w, u"Command25"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"是否要删除的支付内容?"_s});
        // The remaining line moves up and is renumbered from 2 to 1.
        QCOMPARE(column(g, 0), QStringList{u"1"_s});
        QCOMPARE(column(g, 3), QStringList{u"paper"_s});
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"50.50"_s);
        QCOMPARE(text(w, u"Text1"_s), u"0.00"_s);
        // Removing the line without figures leaves the cumulative total at 50.50; it drops to 0.00
        // only when the line that contributed 50.50 goes as well.
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"50.50"_s);
        clickCell(g, 1, 3);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command25"_s);
        // One row is left, the header.
        QCOMPARE(g->rows(), 1);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"0.00"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text11"_s)->toPlainText(), QString());
        QCOMPARE(w.budgetTotals().cumulative.toText(), u"0.00"_s);
    }

    // 删除 answered Yes on the only line or on one of several: the payment
    // amount becomes 0.00 and the reason is built again from the lines left,
    // while the panel keeps the amount it showed when it opened.
    void deletingALineEmptiesThePaymentAmount_data()
    {
        QTest::addColumn<QStringList>("amounts");   // the lines typed; the first is deleted
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("total");
        QTest::newRow("the only line") << QStringList{u"100"_s} << QString() << u"0.00"_s;
        // Deleting the 100 leaves 50.5 + 7 = 57.50.
        QTest::newRow("one of several") << QStringList{u"100"_s, u"50.5"_s, u"7"_s} << u" 支付50.5\n 支付7"_s
                                        << u"57.50"_s;
    }
    void deletingALineEmptiesThePaymentAmount()
    {
        QFETCH(QStringList, amounts);
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        toOneClaimOneReport(w);
        // Pins the amount before the deletion, so that the 0.00 further down is shown to come from
        // deleting and not from opening the panel.
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        for (const QString& amount : amounts) {
            click(w, u"Command24"_s);
            // Clicking column 4 opens the editor straight on the amount, so these lines have no
            // summary.
            clickCell(g, g->rows() - 1, 4);
            type(w, u"Text15"_s, amount);
        }
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(g, 1, 3);
        click(w, u"Command25"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"是否要删除的支付内容?"_s});
        QCOMPARE(text(w, u"Text1"_s), u"0.00"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), u"15000.00"_s);
        // The header plus the typed lines less the deleted one: three amounts make 4 rows, then 3,
        // which equals amounts.size().
        QCOMPARE(g->rows(), int(amounts.size()));
        QTEST(child<QPlainTextEdit>(w, u"Text11"_s)->toPlainText(), "reason");
        QTEST(child<QLabel>(w, u"Label1(24)"_s)->text(), "total");
    }

    // The payment reason posted holds the lines joined by CR LF.
    void theReasonJoinsItsLinesByCrLf()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        // The amount has to match the detail lines typed later, 2000 + 1000.5 = 3000.5, or the
        // submit would stop at the mismatch message.
        type(w, u"Text1"_s, u"3000.5"_s);
        click(w, u"Command4"_s);
        child<QComboBox>(w, u"Combo3"_s)->setCurrentIndex(0);
        type(w, u"Text7"_s, u"601382"_s);
        toOneClaimOneReport(w);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        for (const QString& amount : {u"2000"_s, u"1000.5"_s}) {
            click(w, u"Command24"_s);
            clickCell(g, g->rows() - 1, 4);
            type(w, u"Text15"_s, amount);
        }
        click(w, u"Command26"_s);
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        // Comparing hex shows the exact line-end bytes, 0D0A, which a text comparison could blur.
        // SQLite's hex() writes upper case, hence toUpper() on the expected side. COLLATE BINARY
        // matches the contract number byte for byte, and NOT INDEXED keeps the query off any
        // index.
        QCOMPARE(fixture_.directly(u"SELECT hex(申请付款理由) FROM 报销单表 NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT-W1'"_s),
                 QStringList{QString::fromLatin1(u" 支付2000\r\n 支付1000.5"_s.toUtf8().toHex().toUpper())});
    }

    // A figure that cannot be read is reported and counts as 0; the line still gets its figures.
    void unreadableBudgetFigure()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 1, 4);
        type(w, u"Text15"_s, u"20"_s);
        // The table goes only after the line is typed, so adding the line still runs against a
        // complete database and the single message comes from working out the figures.
        fixture_.db().exec(u"DROP TABLE 报销单明细"_s);
        clickCell(g, 1, 5);
        click(w, u"Command21"_s);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().texts().first().startsWith(u"错误号："_s));
        QCOMPARE(fixture_.messages().shown.first().title, u"提示"_s);
        // The failed lookup counts as 0, so the line ends at 0.00 - 20.00 = -20.00.
        QCOMPARE(QStringList({g->textMatrix(1, 5), g->textMatrix(1, 6), g->textMatrix(1, 7), g->textMatrix(1, 8)}),
                 (QStringList{u"0.00"_s, u"0.00"_s, u"20.00"_s, u"-20.00"_s}));
        QVERIFY(!child<QPushButton>(w, u"Command21"_s)->isVisible());
    }

    // The picker is handed the payment's kind and category and hands the
    // account back: to the payment, or to the detail line it was opened on.
    void choosingAccounts()
    {
        if (!fixture_.session().windows().has(u"frm财务科目浏览"_s))
            claims::registerWindows(fixture_.session());
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        // No category is chosen yet, so a message appears instead of the picker.
        click(w, u"Command5"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择预算项目"_s});

        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        auto* kind = child<QComboBox>(w, u"Combo2"_s);
        kind->setCurrentIndex(kind->findText(u"非预算"_s));
        claims::AccountPickerHandOver seen;
        // Has to be called before the click that opens the picker: the zero timer fires when
        // events are next processed, and the results are checked right after that click. The inner
        // lambda copies code because it runs after chooseIn has returned; seen lives in the test
        // function and can be held by reference.
        auto chooseIn = [&](const QString& code) {
            QTimer::singleShot(0, [&, code] {
                auto* picker = dynamic_cast<claims::frm财务科目浏览*>(fixture_.session().windows().find(u"frm财务科目浏览"_s));
                if (!picker)
                    return;
                // The hand-over is copied before anything is clicked, so it shows what the picker
                // was given and stays readable once the picker is gone.
                seen = picker->handOver();
                auto* tree = picker->findChild<QTreeWidget*>(u"TreeView1"_s);
                const auto found = tree->findItems(code, Qt::MatchStartsWith | Qt::MatchRecursive);
                if (!found.isEmpty()) {
                    // The item may sit under a collapsed parent or outside the viewport, where its
                    // rectangle would give no usable point to click.
                    tree->scrollToItem(found.first());
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
                }
                QTest::mouseClick(picker->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
                // Confirming may already have closed the picker, so the old pointer is only
                // compared with the window list and is used again only if it is still listed
                // there.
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
        // The picker was opened with 660203, the payment's account until then; the 660201 chosen
        // in it arrives in Text10 afterwards.
        QCOMPARE(seen.code, u"660203"_s);
        QCOMPARE(text(w, u"Text10"_s), u"660201"_s);
        QCOMPARE(text(w, u"Text9"_s), u"办公费"_s);

        // Budget accounts come from the scheme of the department's category.
        fixture_.db().exec(u"UPDATE 预算体系索引 SET 部门类别代号 = '03' WHERE 体系编号 = 'YS01'"_s);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        // The second line is there to stay untouched: the account must land on row 1, which is
        // clicked below, and not on the line added last.
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 1, 1);
        chooseIn(u"660203"_s);
        click(w, u"Command23"_s);
        QCOMPARE(seen.kind, u"预算"_s);
        QCOMPARE(seen.mode, u"一事一报"_s);
        QCOMPARE(QStringList({g->textMatrix(1, 1), g->textMatrix(1, 2), g->textMatrix(2, 1)}),
                 (QStringList{u"660203"_s, u"修理费"_s, QString()}));
    }

    void paymentsViewAndPrint()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        click(w, u"Command3"_s);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        auto* g = grid(w, u"MSFlexGrid2"_s);
        QCOMPARE(column(g, 3), (QStringList{u"2026-0105-000100"_s, u"2026-0105-000101"_s}));   // void ones too
        QCOMPARE(column(g, 4), (QStringList{QString(), u"ZF-9"_s}));
        QCOMPARE(column(g, 0), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(column(g, 1), (QStringList{u"2026/11/18"_s, u"2026/11/20"_s}));
        QCOMPARE(column(g, 2), (QStringList{u"1000.00"_s, u"5000.00"_s}));
        // 1000.00 + 5000.00 = 6000.00 in all; the confirmed 5000.00 is the payment that carries
        // ZF-9 in column 4.
        QCOMPARE(child<QLabel>(w, u"Label1(15)"_s)->text(), u"合计支付： 6000.00  确认支付： 5000.00"_s);
        click(w, u"Command7"_s);
        // The payments grid under its title and the contract's subtitle, with
        // the sign line in the footer.
        QCOMPARE(fixture_.printer().documents(), 1);
        const QStringList printed = fixture_.printer().texts();
        for (const QString& expected :
             {u"合同付款清单"_s, u"合同编号HT-W1 截至日期2026/12/13"_s, g->textMatrix(0, 3), u"2026-0105-000100"_s,
              u"2026-0105-000101"_s, u"ZF-9"_s, u"打印日期 2026-12-13"_s, u"审核                制单              "_s,
              u"第1页 共1页"_s})
            QVERIFY2(printed.contains(expected), qPrintable(expected));
        // Each payment prints as one row, its cells in the grid's order.
        const QStringList rows[] = {{u"1"_s, u"2026/11/18"_s, u"1000.00"_s, u"2026-0105-000100"_s},
                                    {u"2"_s, u"2026/11/20"_s, u"5000.00"_s, u"2026-0105-000101"_s, u"ZF-9"_s}};
        // The search for a row starts at the printed heading of column 4, so that a lone "1" or
        // "2" printed earlier is not taken for a row number. The first row lists four cells
        // because its column 4 is empty.
        for (const QStringList& row : rows) {
            const qsizetype at = printed.indexOf(row.first(), printed.indexOf(g->textMatrix(0, 4)));
            QVERIFY2(at >= 0 && printed.mid(at, row.size()) == row, qPrintable(printed.join(u'|')));
        }
        click(w, u"Command6"_s);
        QVERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
    }
};

// A class with Q_OBJECT defined in a .cpp needs its moc output included after the definition;
// without it the program does not link.
QUENLOR_GUARDED_TEST_MAIN(TestContractPaymentDetails)
#include "test_ContractPaymentDetails.moc"
