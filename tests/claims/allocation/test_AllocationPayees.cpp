#include "claims/allocation/AllocationWindowFixture.h"
#include "support/GuardedMain.h"

// The payee book of the allocation window and the account picker.
class TestAllocationPayees : public QObject, AllocationWindowFixture {
    Q_OBJECT

private slots:
    void init() { AllocationWindowFixture::init(); }

    // Editing a stored payee account needs only its unit.
    void payeeEditNeedsOnlyTheUnit()
    {
        fixture_.db().exec(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0102', '顺达物流', '工行', '9558')"_s);
        frm费用分摊 w(fixture_.session());
        AllocationPayeeBook* book = w.payeeBook();
        QCOMPARE(book->MSFlexGrid3->rows(), 2);
        book->MSFlexGrid3_Click(1, 2);
        book->Text12->clear();
        book->Text12_Enter();   // bank emptied, on to the account
        book->Text12->clear();
        book->Text12_Enter();   // account emptied: stores the row
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT 对方单位 || '|' || COALESCE(开户银行, '') || '|' || COALESCE(银行帐号, '') FROM 银行帐号"
                     " WHERE 部门编号 = '0102' COLLATE BINARY"_s),
                 u"顺达物流||"_s);
    }

    void payeePicked()
    {
        frm费用分摊 w(fixture_.session());
        AllocationPayeeBook* book = w.payeeBook();
        QCOMPARE(book->MSFlexGrid3->rows(), 1);   // 财务部 has none yet
        book->Command12_Click();
        book->Text12->setText(u"顺达物流"_s);
        book->Text12_Enter();
        book->Text12->setText(u"工行"_s);
        book->Text12_Enter();
        book->Text12->setText(u"9558"_s);
        book->Text12_Enter();   // stores the account
        QCOMPARE(one(u"SELECT 对方单位 || '|' || 开户银行 || '|' || 银行帐号 FROM 银行帐号 WHERE 部门编号 = '0102' COLLATE BINARY"_s),
                 u"顺达物流|工行|9558"_s);
        book->MSFlexGrid3_DblClick(1);
        QCOMPARE(w.sheetPanel()->Text8->text(), u"顺达物流"_s);
        QCOMPARE(w.sheetPanel()->Text10->text(), u"9558"_s);
    }

    // 刘洋 enters accounts into 财务部's empty book after 新增: one is
    // stored, the next row opens and gets its unit; he then clicks the stored
    // row (the book still adding) and presses 确定, which stores it again as
    // a further account. The book goes back to the unsaved last row, at its
    // first empty cell, rather than adding another row.
    void aSaveWhileAddingGoesBackToTheUnsavedRow()
    {
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w.sheetPanel();
        QTest::mouseClick(child<QRadioButton>(*sheet, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        QTest::mouseClick(sheet->Command11, Qt::LeftButton);
        AllocationPayeeBook* book = w.payeeBook();
        QVERIFY(book->isVisible());
        platform::FlexGrid* grid = book->MSFlexGrid3;
        QCOMPARE(grid->rows(), 1);   // 财务部 has none yet
        QTest::mouseClick(book->Command12, Qt::LeftButton);   // 新增: the book adds
        QCOMPARE(book->Command12->text(), u"取消"_s);
        const auto typeAndEnter = [book](const QString& text) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(book->Text12));
            book->Text12->selectAll();
            testing::drive::type(book->Text12, text);
            QTest::keyClick(book->Text12, Qt::Key_Return);
        };
        for (const QString& text : {u"顺达物流"_s, u"工行"_s, u"9558"_s})
            typeAndEnter(text);   // Enter on the account stores the row
        QCOMPARE(grid->rows(), 3);   // the stored row and the next one
        typeAndEnter(u"华兴建材"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"华兴建材"_s);
        testing::drive::clickCell(grid, 1, 2);
        QCOMPARE(book->Command12->text(), u"取消"_s);
        QTest::mouseClick(child<QPushButton>(*book, u"Command13"_s), Qt::LeftButton);   // 确定
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 对方单位 || '|' || 开户银行 || '|' || 银行帐号 FROM 银行帐号"
                                   u" WHERE 部门编号 = '0102' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"顺达物流|工行|9558"_s, u"顺达物流|工行|9558"_s}));
        QCOMPARE(grid->rows(), 3);
        QVERIFY(!grid->rowKey(2).isValid());
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->col(), 2);
        QVERIFY(book->Text12->isVisible());
        QCOMPARE(book->Command12->text(), u"取消"_s);
    }

    // The account picker returns the account the keyboard highlighted.
    void pickerByKeyboard()
    {
        auto* window = new frm财务科目浏览(fixture_.session());   // closing deletes it
        QPointer<frm财务科目浏览> alive(window);
        std::optional<ChosenAccount> chosen;
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.mode = h.opener = allocationPickerMode;
        h.kind = u"预算"_s;
        h.accountClass = u"办公费"_s;
        window->setHandOver(h, [&](const ChosenAccount& a) { chosen = a; });
        window->show();
        auto* tree = child<QTreeWidget>(*window, u"TreeView1"_s);
        QTreeWidgetItem* top = tree->topLevelItem(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top->child(0)).center());
        QCOMPARE(child<QLineEdit>(*window, u"Text1(0)"_s)->text(), top->child(0)->data(0, Qt::UserRole).toString());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(*window, u"Text1(0)"_s)->text(), u"660203"_s);
        child<QPushButton>(*window, u"Command1"_s)->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->code, u"660203"_s);
        QCOMPARE(chosen->name, u"修理费"_s);
        QTRY_VERIFY(!alive);
    }

    void picker()
    {
        auto* window = new frm财务科目浏览(fixture_.session());   // closing deletes it
        QPointer<frm财务科目浏览> alive(window);
        frm财务科目浏览& picker = *window;
        std::optional<ChosenAccount> chosen;
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.mode = h.opener = allocationPickerMode;
        h.kind = u"预算"_s;
        h.accountClass = u"办公费"_s;
        picker.setHandOver(h, [&](const ChosenAccount& a) { chosen = a; });
        auto* tree = child<QTreeWidget>(picker, u"TreeView1"_s);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* top = tree->topLevelItem(0);
        QCOMPARE(top->text(0), u"6602 管理费用"_s);
        QCOMPARE(top->childCount(), 2);
        tree->setCurrentItem(top);
        picker.TreeView1_NodeClick();
        QCOMPARE(child<QLineEdit>(picker, u"Text1(0)"_s)->text(), QString());
        tree->setCurrentItem(top->child(1));
        picker.TreeView1_NodeClick();
        picker.Command1_Click();
        QVERIFY(chosen);
        QTRY_VERIFY(!alive);
        QCOMPARE(chosen->code, u"660203"_s);
        QCOMPARE(chosen->name, u"修理费"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationPayees)
#include "test_AllocationPayees.moc"
