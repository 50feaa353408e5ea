#include "claims/allocation/AllocationWindowFixture.h"
#include "support/GuardedMain.h"

// The figures of a sheet: counts, amounts, quantities and prices as typed and as stored.
class TestAllocationFigures : public QObject, AllocationWindowFixture {
    Q_OBJECT

private slots:
    void init() { AllocationWindowFixture::init(); }

    // 票据数量 goes into a 32-bit column: a count it cannot hold is refused
    // with the box's message, in any payment mode, and nothing is written.
    void billCountTheColumnHolds_data()
    {
        QTest::addColumn<int>("payment");   // 0 现金, 2 内部结算
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("the largest") << 2 << u"2147483647"_s << u"2147483647"_s;
        QTest::newRow("the smallest") << 2 << u"-2147483648"_s << u"-2147483648"_s;
        QTest::newRow("one past") << 2 << u"2147483648"_s << QString();
        QTest::newRow("past 64 bits") << 2 << u"99999999999999999999"_s << QString();
        QTest::newRow("an exponent") << 2 << u"1e19"_s << QString();
        QTest::newRow("cash, past 64 bits") << 0 << u"99999999999999999999"_s << QString();
        QTest::newRow("a thousands comma") << 2 << u"1,000"_s << QString();   // would be kept as 1
        QTest::newRow("cash, a thousands comma") << 0 << u"1,000"_s << QString();
        QTest::newRow("a fraction") << 2 << u"2.5"_s << QString();
        QTest::newRow("full-width") << 2 << u"１２"_s << u"12"_s;   // as an input method types it
        QTest::newRow("cash, full-width") << 0 << u"３"_s << u"3"_s;
    }

    void billCountTheColumnHolds()
    {
        QFETCH(int, payment);
        QFETCH(QString, count);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, payment);
        QVERIFY(p);
        p->Text15->setText(u"1000"_s);
        if (payment == 0) {
            p->Combo1->setCurrentIndex(0);   // 发票
            p->Text11->setText(u"FP-1"_s);
        }
        auto* box = child<QLineEdit>(w, u"Text14"_s);
        box->setFocus();
        testing::drive::type(box, count);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no card: go on without one
        child<QPushButton>(w, u"Command2"_s)->click();
        if (!stored.isEmpty()) {
            QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
            QCOMPARE(one(u"SELECT 票据数量 FROM 分摊单表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                     stored);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入整数！"_s});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(p->Label3->text(), QString());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
    }

    // 金额 is stored as typed: thousands commas read whole, through the
    // shares too; a third decimal is refused and nothing is written.
    void amountStoredAsTyped_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stored");   // 金额 and the share's amount; empty: refused
        QTest::newRow("thousands comma") << u"1,234.50"_s << u"1234.5 1234.5"_s;
        QTest::newRow("plain") << u"1234.5"_s << u"1234.5 1234.5"_s;
        QTest::newRow("a third decimal") << u"1234.505"_s << QString();
        QTest::newRow("full-width") << u"１，２３４．５０"_s << u"1234.5 1234.5"_s;
    }

    void amountStoredAsTyped()
    {
        QFETCH(QString, amount);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        auto* box = child<QLineEdit>(w, u"Text15"_s);
        box->setFocus();
        testing::drive::type(box, amount);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command2"_s)->click();
        if (stored.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT h.金额 || ' ' || d.分摊金额 FROM 分摊单表 h JOIN 分摊单明细表 d"
                     " ON d.分摊单编号 = h.分摊单编号 COLLATE BINARY WHERE h.分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // 数量 and 单价 typed as an input method gives them read as the digits
    // they are; a text that is no number is refused with the sheet's
    // message, the box gets the focus and nothing is stored as 0.
    void quantityAndPriceReadAsTyped_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusedIn");   // the box refused; empty: stored
        QTest::addColumn<QString>("stored");      // 数量, 单价, 金额
        QTest::newRow("full-width") << u"１２"_s << u"２．５"_s << QString() << u"12|2.5|30"_s;
        QTest::newRow("thousands") << u"1,000"_s << u"2"_s << QString() << u"1000|2|2000"_s;
        QTest::newRow("yen sign") << u"4"_s << u"¥12"_s << u"Text22"_s << QString();
        QTest::newRow("about") << u"约10"_s << u"3"_s << u"Text21"_s << QString();
    }

    void quantityAndPriceReadAsTyped()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, refusedIn);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        for (const auto& [name, typed] : {std::pair{u"Text21"_s, quantity}, std::pair{u"Text22"_s, price}}) {
            auto* box = child<QLineEdit>(w, name);
            box->setFocus();
            testing::drive::type(box, typed);   // keys with their text, full-width ones too
        }
        if (refusedIn.isEmpty())
            QCOMPARE(p->Text15->text(), stored.section(u'|', 2) + u".00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command2"_s)->click();
        if (!refusedIn.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入数字！"_s});
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, refusedIn)));
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT 数量 || '|' || 单价 || '|' || 金额 FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // A stored sheet's figures are read as stored, not through the limit of
    // what may be typed: a sheet of shares past what the embedded file keeps
    // exactly opens without a word and saves with its figures unchanged.
    void storedSharesReadAsStored()
    {
        fixture_.db().exec(u"UPDATE 分摊单表 SET 金额 = 1000000000000 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊金额 = 分摊比例 * 10000000000"
                           " WHERE 分摊单编号 = '2026-0102-000001'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        QCOMPARE(p->Text15->text(), u"1000000000000.00"_s);
        QCOMPARE(p->Frame5->Text3->text(), u"1000000000000.00"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        p->Text2->setText(u"按使用面积分摊（复核）"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%.2f', 金额) || '|' || 分摊说明 FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"1000000000000.00|按使用面积分摊（复核）"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY 分摊金额 DESC"_s),
                 (QStringList{u"600000000000.00"_s, u"400000000000.00"_s}));
    }

    // The share grid and 金额 hold the stored sheet's figures as stored: left
    // alone they are written back to the ten-thousandth, finer than the
    // editor takes them; a figure typed over one is stored as typed, and a
    // share cleared in the editor is stored as Null.
    void storedFiguresKeptUnlessTyped_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("sheet");    // 金额
        QTest::addColumn<QStringList>("shares");   // 部门编号:分摊比例:分摊金额
        QTest::newRow("left alone") << u"none"_s << u"1000.0049"_s
                                    << QStringList{u"0104:33.3333:600.0049"_s, u"0105:40.0000:400.0000"_s};
        QTest::newRow("amounts typed") << u"typed"_s << u"1000.0100"_s
                                       << QStringList{u"0104:33.3333:600.0100"_s, u"0105:40.0000:400.0000"_s};
        QTest::newRow("share cleared") << u"cleared"_s << u"1000.0000"_s
                                       << QStringList{u"0104:Null:600.0000"_s, u"0105:40.0000:400.0000"_s};
    }

    void storedFiguresKeptUnlessTyped()
    {
        QFETCH(QString, edit);
        QFETCH(QString, sheet);
        QFETCH(QStringList, shares);
        fixture_.db().exec(u"UPDATE 分摊单表 SET 金额 = 1000.0049 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊比例 = 33.3333, 分摊金额 = 600.0049"
                           " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0104'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊比例 = 40, 分摊金额 = 400"
                           " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0105'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        auto* grid = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        QCOMPARE(p->Text15->text(), u"1000.00"_s);
        QCOMPARE(grid->textMatrix(1, 2) + u"|"_s + grid->textMatrix(1, 3), u"33.3333|600.00"_s);
        auto typeInto = [&](int col, const QString& typed) {
            testing::drive::clickCell(grid, 1, col);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            editor->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(editor, Qt::Key_Backspace);
            else
                testing::drive::type(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        auto typeAmount = [&](const QString& typed) {
            p->Text15->setFocus();
            p->Text15->selectAll();
            testing::drive::type(p->Text15, typed);
        };
        if (edit == u"typed"_s) {
            typeInto(3, u"600.01"_s);
            typeAmount(u"1000.01"_s);
        } else if (edit == u"cleared"_s) {
            typeInto(2, QString());   // the share, then on to its amount: 0.00
            QCOMPARE(grid->textMatrix(1, 3), u"0.00"_s);
            testing::drive::type(editor, u"600"_s);
            QTest::keyClick(editor, Qt::Key_Return);
            typeAmount(u"1000"_s);
        }
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 sheet);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || CASE WHEN 分摊比例 IS NULL THEN 'Null'"
                                   " ELSE printf('%.4f', 分摊比例) END || ':'"
                                   " || printf('%.4f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 shares);
    }

    // 金额 worked out from 数量 × 单价 is held as the product, not as its
    // text, and is kept within what the embedded file holds exactly, as a
    // typed one is: past that edge the save refuses it, nothing written.
    void productPastTheEdgeRefused()
    {
        if (fixture_.onServer())
            QSKIP("the edge of the embedded file");
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        p->Combo2->setCurrentIndex(0);   // by quantity
        p->Combo2_Click();
        testing::drive::type(p->Text21, u"1000"_s);
        testing::drive::type(p->Text22, u"600000000"_s);
        QCOMPARE(p->Text15->text(), u"600000000000.00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"1000"_s);
        QCOMPARE(p->Frame5->Text3->text(), u"600000000000.00"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{platform::errorText(platform::AppError(platform::overflowError, u"溢出"_s),
                                                 platform::ErrorForm::Description)});
        QCOMPARE(p->Label3->text(), QString());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
    }

    // Emptying 数量 or 单价 while the other holds a figure makes 金额 0.00;
    // typing a figure into the emptied box gives the product again.
    void clearedQuantityOrPriceGivesZero_data()
    {
        QTest::addColumn<QString>("cleared");
        QTest::newRow("数量") << u"Text21"_s;
        QTest::newRow("单价") << u"Text22"_s;
    }

    void clearedQuantityOrPriceGivesZero()
    {
        QFETCH(QString, cleared);
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        AllocationSheetPanel* p = w.sheetPanel();
        QTest::keyClicks(p->Text21, u"4"_s);
        QTest::keyClicks(p->Text22, u"2.5"_s);
        QCOMPARE(p->Text15->text(), u"10.00"_s);
        auto* box = child<QLineEdit>(w, cleared);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QCOMPARE(p->Text15->text(), u"0.00"_s);
        QTest::keyClicks(box, u"3"_s);
        QCOMPARE(p->Text15->text(), cleared == u"Text21"_s ? u"7.50"_s : u"12.00"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationFigures)
#include "test_AllocationFigures.moc"
