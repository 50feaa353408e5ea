#include "claims/entry/ClaimWindowFixture.h"

// The user's card and the payee book of the claim window.
class TestClaimWindowPayees : public QObject, ClaimWindowFixture {
    Q_OBJECT

private slots:
    void init() { ClaimWindowFixture::init(); }

    // "设置" offers to store the card only for the user's own card.
    void cardStoredForTheUserOnly_data()
    {
        QTest::addColumn<QString>("claimant");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the user") << u"吴刚"_s << u"农行新卡"_s;
        QTest::newRow("a colleague") << u"陈静"_s << u"中国工商银行"_s;
    }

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
        QCOMPARE(fixture_.directly(u"SELECT 对方单位 || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s),
                 (QStringList{u"联达五金|999"_s, u"新单位|NULL"_s}));
        QCOMPARE(grid->textMatrix(2, 0), u"2"_s);
        grid->setRow(1);
        w.MSFlexGrid3_DblClick();
        QCOMPARE(child<QLineEdit>(w, u"Text10"_s)->text(), u"999"_s);
    }

    // A payee account another station changed after the book listed it is
    // not deleted: the box says so, the book keeps its row and the account
    // stays as the other station stored it.
    void payeeDeleteRefusedAfterAnotherStationsChange()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QTest::mouseClick(child<QRadioButton>(w, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        testing::drive::click(w, u"Command10(2)"_s);
        testing::drive::click(w, u"Command11"_s);
        auto* book = w.findChild<PayeeAccountPanel*>();
        QVERIFY(book && book->isVisible());
        auto* grid = child<platform::FlexGrid>(*book, u"MSFlexGrid3"_s);
        QCOMPARE(grid->rows(), 3);
        const QString unit = grid->textMatrix(1, 1);
        const auto station = fixture_.otherStation();
        station->db().exec(u"UPDATE 银行帐号 SET 开户银行 = ? WHERE 对方单位 = ?"_s, {u"建设银行"_s, unit});
        testing::drive::clickCell(grid, 1, 0);
        fixture_.messages().answers = {platform::Answer::Yes};
        testing::drive::click(*book, u"Command14"_s);
        QVERIFY(!fixture_.messages().texts().isEmpty());
        QVERIFY(fixture_.messages().texts().last().contains(platform::changedByAnotherStation()));
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 1), unit);
        QCOMPARE(fixture_.directly(
                     u"SELECT COALESCE(开户银行, 'NULL') FROM 银行帐号 WHERE 对方单位 COLLATE BINARY = '%1'"_s.arg(unit)),
                 QStringList{u"建设银行"_s});
    }

    // The payee book reads the accounts each time it opens: one another
    // station added meanwhile is listed; a change typed here and not saved
    // stays as typed, marked.
    void payeeBookReadAgainWhenOpened()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QTest::mouseClick(child<QRadioButton>(w, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        testing::drive::click(w, u"Command10(2)"_s);
        testing::drive::click(w, u"Command11"_s);
        auto* book = w.findChild<PayeeAccountPanel*>();
        QVERIFY(book && book->isVisible());
        auto* grid = child<platform::FlexGrid>(*book, u"MSFlexGrid3"_s);
        const auto units = [grid] {
            QStringList out;
            for (int r = 1; r < grid->rows(); ++r)
                out << grid->textMatrix(r, 1);
            return out;
        };
        const QStringList before = units();
        QCOMPARE(before.size(), 2);
        testing::drive::clickCell(grid, 2, 2);
        auto* editor = child<QLineEdit>(*book, u"Text12"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, u"建设银行"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        testing::drive::click(*book, u"Command15"_s);
        QVERIFY(book->isHidden());

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        QList<PayeeAccount> added{{0, u"华兴建材"_s, u"工商银行"_s, u"6222000011"_s}};
        there.savePayees(added);

        testing::drive::click(w, u"Command11"_s);
        QVERIFY(book->isVisible());
        QCOMPARE(units(), before + QStringList{u"华兴建材"_s});
        QCOMPARE(grid->textMatrix(3, 0), u"3"_s);
        QCOMPARE(grid->rowKey(3).toLongLong(), added.first().id);
        QCOMPARE(grid->textMatrix(2, 2), u"建设银行"_s);
        QCOMPARE(grid->textMatrix(2, 0), u"*"_s);
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    // "新增" opens one unsaved row and turns into "取消", which drops it.
    void payeeRowAddedAndCancelled()
    {
        frm报销单处理 w(fixture_.session());
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        auto* add = child<QPushButton>(w, u"Command12"_s);
        add->click();
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(add->text(), u"取消"_s);
        QVERIFY(!child<QLineEdit>(w, u"Text12"_s)->isHidden());
        add->click();
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(add->text(), u"新增"_s);
        child<QPushButton>(w, u"Command15"_s)->click();
        QVERIFY(child<QWidget>(w, u"Picture6"_s)->isHidden());
    }

    // The account book's editor lies over its cell; typing past the column widens it.
    void payeeColumnWidensWhileTyping()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        auto* editor = child<QLineEdit>(w, u"Text12"_s);
        child<QPushButton>(w, u"Command12"_s)->click();   // a new row, its 对方单位 open
        const int before = grid->colWidth(1);
        const QString longName = u"某某市某某区某某街道某某建筑安装工程有限责任公司第三分公司"_s;
        editor->setText(longName);
        QCOMPARE(grid->colWidth(1), grid->textWidth(longName) + 90);
        QVERIFY(grid->colWidth(1) > before);
        const QRect cell = grid->visualRect(grid->model()->index(grid->row(), 1));
        QCOMPARE(editor->geometry(), cell);
        editor->setText(u"短"_s);
        QCOMPARE(grid->colWidth(1), grid->textWidth(longName) + 90);   // it does not narrow again
    }

    // The account book's cell editor takes in each cell no more than the
    // column that cell is stored in holds, so the server takes what is saved.
    void payeeEditorTakesEachColumnsLength()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        auto* editor = child<QLineEdit>(w, u"Text12"_s);
        child<QPushButton>(w, u"Command12"_s)->click();   // a new row, its 对方单位 open
        const auto pasteAndEnter = [editor](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            testing::drive::type(editor, u"尾"_s);   // typing at the limit adds nothing
            const int kept = int(editor->text().size());
            QTest::keyClick(editor, Qt::Key_Return);
            return kept;
        };
        QCOMPARE(pasteAndEnter(QString(250, u'甲')), 200);
        QCOMPARE(pasteAndEnter(QString(250, u'乙')), 200);
        QCOMPARE(pasteAndEnter(QString(150, u'9')), 100);   // the account's Enter saves the row
        QCOMPARE(fixture_.directly(u"SELECT length(对方单位) || '|' || length(开户银行) || '|' || length(银行帐号)"
                                   " || '|' || substr(对方单位, 1, 1) FROM 银行帐号 ORDER BY ID DESC LIMIT 1"_s),
                 QStringList{u"200|200|100|甲"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowPayees)
#include "test_ClaimWindowPayees.moc"
