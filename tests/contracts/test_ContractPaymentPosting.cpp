#include "contracts/ContractPaymentWindowFixture.h"
#include "support/GuardedMain.h"

// Posting a payment from the window: what it writes, and what it refuses.
class TestContractPaymentPosting : public QObject, ContractPaymentWindowFixture {
    Q_OBJECT

private slots:
    void init() { ContractPaymentWindowFixture::init(); }

    void formulaAccountIsWarnedAndEmptyBalanceDisablesPosting()
    {
        fixture_.db().exec(u"UPDATE 预算详细 SET 数据代号 = 'SJ01' WHERE 计划编号 = 'YS-0105-02' AND 科目代码 = '6602'"_s);
        frm合同付款处理 w(fixture_.session());
        合同付款参数 p = handOver(u"6602"_s);
        p.合同应付余额.clear();
        w.setHandOver(p);
        show(w);
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"科目是有公式项，不可使用，请更改。"_s, u"科目是提取项目，不可使用，请更改。"_s}));
        QCOMPARE(fixture_.messages().shown.first().title, u"提示!"_s);
        QVERIFY(!child<QPushButton>(w, u"Command1"_s)->isEnabled());
        QCOMPARE(text(w, u"Text3(4)"_s), u"45000.00"_s);
    }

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
        auto* method = child<QComboBox>(w, u"Combo1"_s);
        method->setFocus();
        QTest::keyClick(method, Qt::Key_Down);
        QCOMPARE(method->currentText(), u"现金"_s);
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"你选择现金付款，但经办人 0006 杨磊 的银行卡信息未设置，请核对!"_s});
        QTest::keyClick(method, Qt::Key_Up);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QVERIFY(!child<QPushButton>(w, u"Command1"_s)->isEnabled());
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
        for (int round = 0; round < 2; ++round) {
            fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
            click(w, u"Command4"_s);
            QCOMPARE(post->isEnabled(), round == 0);
            click(w, u"Command1"_s);
            QVERIFY(!post->isEnabled());
        }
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
        for (frm合同付款处理* w : {&first, &stale}) {
            w->setHandOver(handOver());
            show(*w);
            readyToPost(*w);
        }
        fixture_.messages().answers = {platform::Answer::Yes};
        first.activateWindow();
        click(first, u"Command1"_s);
        QCOMPARE(child<QLabel>(first, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        const int claims = count(u"报销单表"_s);
        const int records = count(u"合同付款记录"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        stale.activateWindow();
        click(stale, u"Command1"_s);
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
        QVERIFY(editor->isVisible());
        QCOMPARE(g->textMatrix(2, 6), u"10000.00"_s);
        QCOMPARE(text(w, u"Text1"_s), u"15000.00"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"本次付款金额不能为负数，请核对"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), QString());
        QCOMPARE(balances(), (QStringList{u"5000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s}));

        // Put right in the open editor, without Enter: the posting books it.
        editor->selectAll();
        QTest::keyClicks(editor, u"10000"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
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
        testing::drive::makeActive(&w);
        readyToPost(w);
        auto* g = grid(w);
        clickCell(g, 2, 3);
        auto* editor = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"-4000"_s);
        const int records = count(u"合同付款记录"_s);
        fixture_.messages().clear();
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
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        } else {
            QVERIFY(!w.isVisible());
        }
    }

    // The amount paid now on an instalment is the figure its cell holds: a
    // due balance as the cell shows it (whole cents of a stored figure of
    // four decimals), an amount typed into the editor as typed, nothing for
    // a cell the editor cleared, which leaves the stored balance as it was.
    void theAmountPaidNowIsTheCellsFigure_data()
    {
        QTest::addColumn<QString>("typed");   // into the second instalment's editor; "-": left as listed
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("total");   // Text1
        QTest::addColumn<QString>("balance");   // the second instalment's after posting
        QTest::newRow("listed") << u"-"_s << u"10000.12"_s << u"15000.12"_s << u"0.0000"_s;
        QTest::newRow("typed") << u"2500.5"_s << u"2500.5"_s << u"7500.50"_s << u"7499.6200"_s;
        QTest::newRow("cleared") << QString() << QString() << u"5000.00"_s << u"10000.1234"_s;
    }

    void theAmountPaidNowIsTheCellsFigure()
    {
        QFETCH(QString, typed);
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
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 余额) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1'"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0.0000"_s, balance, u"10000.0000"_s, u"10000.0000"_s, u"0.0000"_s}));
    }

    // A detail line's amount below zero (the key filter lets the minus sign
    // through) is refused where it is typed: the cell and the total keep
    // what they held, and the claim gets no negative line.
    void aNegativeDetailLineIsRefused()
    {
        frm合同付款处理 w(fixture_.session());
        w.setHandOver(handOver());
        show(w);
        readyToPost(w);
        type(w, u"Text1"_s, u"3000"_s);
        click(w, u"Command4"_s);
        toOneClaimOneReport(w);
        click(w, u"Command24"_s);
        auto* g = grid(w, u"MSFlexGrid4"_s);
        clickCell(g, 1, 3);
        type(w, u"Text15"_s, u"hedges"_s);
        fixture_.messages().clear();
        type(w, u"Text15"_s, u"-3000"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"明细金额不能为负数，请核对"_s});
        QVERIFY(child<QLineEdit>(w, u"Text15"_s)->isVisible());
        QCOMPARE(g->textMatrix(1, 4), QString());
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"0.00"_s);
        type(w, u"Text15"_s, u"3000"_s);
        QCOMPARE(g->textMatrix(1, 4), u"3000"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(24)"_s)->text(), u"3000.00"_s);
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
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 FROM 合同付款记录 NOT INDEXED WHERE 作废 = 0 AND 付款日期 COLLATE BINARY >= '2026-12-13'"_s),
                 QStringList{u"3000"_s});
        QCOMPARE(balances(), (QStringList{u"2000"_s, u"10000"_s, u"10000"_s, u"10000"_s, u"0"_s}));
    }

    // A contract an older client stored beyond what may be typed today
    // (600,000,000,000) opens, shows what is paid, spreads and pays: the
    // limit is for what is typed, a stored figure is read as stored.
    void aContractStoredPastTheTypedLimit_data()
    {
        QTest::addColumn<bool>("oneClaimOneReport");
        QTest::newRow("one line") << false;
        QTest::newRow("one claim, one report") << true;
    }

    void aContractStoredPastTheTypedLimit()
    {
        QFETCH(bool, oneClaimOneReport);
        platform::Db& db = fixture_.db();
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
        type(w, u"Text1"_s, u"1000"_s);
        click(w, u"Command4"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(grid(w)->textMatrix(2, 6), u"1000.00"_s);
        if (oneClaimOneReport) {
            toOneClaimOneReport(w);
            click(w, u"Command24"_s);
            auto* g = grid(w, u"MSFlexGrid4"_s);
            clickCell(g, 1, 3);
            type(w, u"Text15"_s, u"hedges"_s);
            type(w, u"Text15"_s, u"1000"_s);
            clickCell(g, 1, 6);
            click(w, u"Command21"_s);   // the line's budget figures, added into the totals
            click(w, u"Command26"_s);
        }
        fixture_.messages().answers = {platform::Answer::Yes};   // no invoice number
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s});
        QCOMPARE(child<QLabel>(w, u"Label2"_s)->text(), u"处理完成，请及时提交报销审批"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 余额) FROM 合同付款计划表 NOT INDEXED"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT-BIG' ORDER BY ID"_s),
                 (QStringList{u"0.00"_s, u"599999998000.00"_s}));
        if (oneClaimOneReport)
            QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 合同总金额) || '|' || printf('%.2f', 合同已付金额) || '|'"
                                       " || printf('%.2f', 合同剩余金额) FROM 报销单表 NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT-BIG'"_s),
                     QStringList{u"600000000000.00|1000.00|599999998000.00"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestContractPaymentPosting)
#include "test_ContractPaymentPosting.moc"
