#include "claims/entry/ClaimWindowFixture.h"

// A claim in the editor: its header, its balance, saving it and what is stored.
class TestClaimWindowEntry : public QObject, ClaimWindowFixture {
    Q_OBJECT

    // Claim 000001, the first of the window's list, opened with a double
    // click: its line 1 of 480.
    static void openFirstClaim(frm报销单处理& w)
    {
        QVERIFY(testing::drive::showAt(w, 1000, 700));
        testing::drive::makeActive(&w);
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(list->textMatrix(1, 1), u"2026-0104-000001"_s);
        testing::drive::clickCell(list, 1, 1, true);
        QVERIFY(w.shownClaim() != 0);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s)->textMatrix(1, 4), u"480.00"_s);
    }
    // 保存 pressed on a claim without a card, the question about it answered
    // yes: the texts shown.
    QStringList saveAnsweringTheCard(frm报销单处理& w)
    {
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        testing::drive::click(w, u"Label1(32)"_s);
        return fixture_.messages().texts();
    }
    // An amount typed over line 1's, in its editor opened with a click.
    static void typeLineAmount(frm报销单处理& w, const QString& typed)
    {
        testing::drive::clickCell(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s), 1, 4);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        QTest::keyClicks(amount, typed);
    }

private slots:
    void init() { ClaimWindowFixture::init(); }

    void newClaimSaved()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        QCOMPARE(w.mode(), u"新增"_s);
        writeAndSave(w);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text5(0)"_s)->text(), u"2026-0104-000004"_s);
        QCOMPARE(w.mode(), u"新报销单"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"4 张"_s);
        QCOMPARE(one(u"SELECT 报销费用类别 FROM 报销单表 WHERE 报销单编号 = '2026-0104-000004'"_s), u"差旅费"_s);
        QCOMPARE(lines->rows(), 3);   // the line and a new entry row
        QVERIFY(lines->textMatrix(1, 8).toLongLong() > 0);
    }

    // The lines hold their stored figures as stored: left alone they are
    // written back to the ten-thousandth, and a tax past what may be typed
    // on the embedded file too; an amount typed over one is stored as
    // typed, and a tax cleared in the editor is stored as Null.
    void storedFiguresKeptUnlessTyped_data()
    {
        QTest::addColumn<int>("col");          // the cell typed into; 0: none
        QTest::addColumn<QString>("typed");    // "" clears it
        QTest::addColumn<QString>("stored");   // 金额|税额 of the first line
        QTest::newRow("left alone") << 0 << QString() << u"12.3456|600000000000.5000"_s;
        QTest::newRow("amount typed") << 4 << u"45.6"_s << u"45.6000|600000000000.5000"_s;
        QTest::newRow("tax cleared") << 5 << QString() << u"12.3456|Null"_s;
    }

    void storedFiguresKeptUnlessTyped()
    {
        if (fixture_.onServer())
            QSKIP("a tax past the edge of the embedded file");
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET 金额 = 12.3456, 税额 = 600000000000.5 WHERE ID = "_s + firstLine);
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(lines->textMatrix(1, 4) + u"|"_s + lines->textMatrix(1, 5), u"12.35|600000000000.50"_s);
        if (col != 0) {
            testing::drive::clickCell(lines, 1, col);
            auto* amount = child<QLineEdit>(w, u"Text2"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            amount->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(amount, Qt::Key_Backspace);
            else
                QTest::keyClicks(amount, typed);
        }
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) || '|' || CASE WHEN 税额 IS NULL THEN 'Null' ELSE printf('%.4f', 税额) END FROM 报销单明细"
                     " WHERE ID = "_s + firstLine),
                 stored);
    }

    // Two stations with claim 000001 open in the claim window: station A
    // types 777 into line 1 and saves; station B, its line 1 untouched and
    // a summary of its own typed on line 2, presses 保存 and is refused with
    // the other station's words: nothing of it is stored, its screen keeps
    // what it showed and what was typed, and line 1 stays 777.
    void saveOverAnotherStationsSaveRefused()
    {
        const QString firstLine = one(u"SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                      " WHERE h.报销单编号 = '2026-0104-000001'"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        // Each station opens the claim from its list with a double click.
        frm报销单处理 b(fixture_.session());
        openFirstClaim(b);
        frm报销单处理 a(*station);
        openFirstClaim(a);

        typeLineAmount(a, u"777"_s);
        // The claim has no card: both stations' saves are asked about it first.
        QCOMPARE(saveAnsweringTheCard(a), (QStringList{claimTexts::cardMissing, u"保存成功"_s}));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 金额) FROM 报销单明细 WHERE ID = "_s + firstLine),
                 QStringList{u"777.0000"_s});

        testing::drive::makeActive(&b);
        typeSummary(b, 2, u"（本站）"_s);
        auto* bLines = child<platform::FlexGrid>(b, u"MSFlexGrid5"_s);
        const QString typed = bLines->textMatrix(2, 1);
        QVERIFY(typed.endsWith(u"（本站）"_s));
        const QStringList stored = fixture_.directly(
            u"SELECT ID || '|' || 摘要 || '|' || printf('%.4f', 金额) FROM 报销单明细 WHERE 报销单ID = "
            "(SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 COLLATE BINARY = '2026-0104-000001') ORDER BY ID"_s);
        QCOMPARE(saveAnsweringTheCard(b), (QStringList{claimTexts::cardMissing, platform::changedByAnotherStation()}));
        QCOMPARE(fixture_.directly(
                     u"SELECT ID || '|' || 摘要 || '|' || printf('%.4f', 金额) FROM 报销单明细 WHERE 报销单ID = "
                     "(SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 COLLATE BINARY = '2026-0104-000001') ORDER BY ID"_s),
                 stored);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 金额) FROM 报销单明细 WHERE ID = "_s + firstLine),
                 QStringList{u"777.0000"_s});
        QCOMPARE(bLines->textMatrix(1, 4), u"480.00"_s);
        QCOMPARE(bLines->textMatrix(2, 1), typed);
    }

    // Claim 000001's 报销日期 as another program or an older client wrote it:
    // the window shows the day the client reads in it, and 保存 of a line
    // typed over is written, its guard holding the date as read. A date in
    // which the client reads none is shown as none, and the save is written
    // all the same, the stored text kept.
    void savedOverAStoredDateOfAnyForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("shown");   // invalid: none
        const QDate day(2026, 12, 8);
        QTest::newRow("ideographic blank after") << u"2026-12-08\u3000"_s << day;
        QTest::newRow("non-breaking spaces around") << u"\u00a02026-12-08\u00a0"_s << day;
        QTest::newRow("full-width digits") << u"\uff12\uff10\uff12\uff16-12-08"_s << day;
        QTest::newRow("full-width digits, canonical") << u"\uff12\uff10\uff12\uff16-12-08 09:30:00.000"_s << day;
        QTest::newRow("T and a blank") << u"2026-12-08T 09:30"_s << day;
        QTest::newRow("hour 24") << u"2026-12-07 24:00:00"_s << day;
        QTest::newRow("no date") << u"十二月八日"_s << QDate();
        QTest::newRow("empty text") << u""_s << QDate();
    }
    void savedOverAStoredDateOfAnyForm()
    {
        if (fixture_.onServer())
            QSKIP("the server keeps a date, not the text it was given");
        QFETCH(QString, stored);
        QFETCH(QDate, shown);
        const QString claim = u"(SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001')"_s;
        const QString firstLine = one(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = "_s + claim);
        fixture_.db().exec(u"UPDATE 报销单表 SET 报销日期 = ? WHERE 报销单ID = "_s + claim, {stored});
        frm报销单处理 w(fixture_.session());
        openFirstClaim(w);
        QCOMPARE(child<QLineEdit>(w, u"Text5(2)"_s)->text(),
                 shown.isValid() ? platform::rt::format(shown, platform::rt::forms::shortDate) : QString());
        typeLineAmount(w, u"500"_s);
        QCOMPARE(saveAnsweringTheCard(w), (QStringList{claimTexts::cardMissing, u"保存成功"_s}));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 金额) FROM 报销单明细 WHERE ID = "_s + firstLine),
                 QStringList{u"500.0000"_s});
        QCOMPARE(fixture_.directly(u"SELECT substr(报销日期, 1, 10) FROM 报销单表"
                                   " WHERE 报销单编号 COLLATE BINARY = '2026-0104-000001'"_s),
                 QStringList(shown.isValid() ? u"2026-12-08"_s : stored));
    }

    // Looking at a line's attachments keeps the edits not yet saved.
    void attachmentsKeepUnsavedEdits()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        writeAndSave(w);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setRow(1);
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"250"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"250"_s);
        QTimer::singleShot(0, this, [this] {
            if (platform::ChildWindow* open = fixture_.session().windows().find(u"frm报销单附件"_s))
                open->close();
        });
        lines->setRow(1);
        lines->setCol(6);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(lines->textMatrix(1, 4), u"250"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥250.00"_s);
    }

    // A stored claim keeps a category that has since ended: it is shown and
    // saved again as it stands.
    void anEndedCategoryStaysWithItsClaim()
    {
        {
            frm报销单处理 w(fixture_.session());
            w.新报销单();
            writeAndSave(w);
        }
        fixture_.db().exec(u"UPDATE 科目类别 SET 终止 = 1 WHERE 类别 = '差旅费'"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000004"_s)
            ++row;
        QVERIFY(row < grid->rows());
        w.MSFlexGrid1_DblClick(row);
        QCOMPARE(child<QComboBox>(w, u"Text5(1)"_s)->currentText(), u"差旅费"_s);
        fixture_.messages().clear();
        w.保存();
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(one(u"SELECT 报销费用类别 FROM 报销单表 WHERE 报销单编号 = '2026-0104-000004'"_s), u"差旅费"_s);
        // A new claim offers only the categories still in use.
        w.新报销单();
        QCOMPARE(child<QComboBox>(w, u"Text5(1)"_s)->findText(u"差旅费"_s), -1);
    }

    // The 余额 cell shows the subject's balance for the claim date's month.
    void balanceView()
    {
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        w.科目预算余额显示(1);   // 660201, claim of 2026-12-01
        QCOMPARE(child<QLineEdit>(w, u"txtMoney"_s)->text(), u" 12000.00 元"_s);
        QVERIFY(!child<QWidget>(w, u"Frame2"_s)->isHidden());
        w.科目预算余额显示(3);   // the entry row
        QCOMPARE(fixture_.messages().texts().value(0), u"没有可以查看的科目代码,请重新输入!"_s);
    }

    // A mouse click on a line's 余额 cell lays the balance frame over that
    // cell, top-right corner on top-right corner; another line's cell moves
    // the same frame there with that line's balance; "×" closes it; the entry
    // row, without a subject, brings only the message.
    void balanceFrameOverTheClickedCell()
    {
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        fixture_.db().exec(u"DELETE FROM 预算详细 WHERE 科目代码 = '660203'"_s);
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* frame = child<QWidget>(w, u"Frame2"_s);
        auto* money = child<QLineEdit>(w, u"txtMoney"_s);
        QVERIFY(frame->isHidden());
        const auto clickBalance = [&](int row) {
            const QModelIndex cell = lines->model()->index(row, 7);
            lines->scrollTo(cell);
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(cell).center());
        };
        const auto cellTopRight = [&](int row) {
            const QRect cell = lines->visualRect(lines->model()->index(row, 7));
            return lines->viewport()->mapTo(&w, cell.topRight());
        };
        const auto frameTopRight = [&] { return frame->mapTo(&w, QPoint(frame->width() - 1, 0)); };

        // Each line's balance for the claim date, 2026-12-01.
        const QList<std::pair<int, QString>> cases{{1, u" 12000.00 元"_s},   // 660201 办公用品
                                                   {2, u" 0 元"_s}};         // 660203, in no plan
        for (const auto& [row, text] : cases) {
            clickBalance(row);
            QVERIFY(frame->isVisible());
            QCOMPARE(money->text(), text);
            QCOMPARE(frameTopRight(), cellTopRight(row));
            QVERIFY(frame->parentWidget()->rect().contains(frame->geometry()));   // whole, not clipped
        }

        // The frame lies over the grid, in front of it: the point of the cell
        // under its corner belongs to the frame.
        const QPoint inside = frame->mapTo(&w, QPoint(frame->width() - 4, 3));
        QWidget* under = w.childAt(inside);
        QVERIFY(under == frame || frame->isAncestorOf(under));

        QTest::mouseClick(child<QPushButton>(w, u"Label1(42)"_s), Qt::LeftButton);
        QVERIFY(frame->isHidden());

        clickBalance(3);   // the entry row
        QCOMPARE(fixture_.messages().texts().value(0), u"没有可以查看的科目代码,请重新输入!"_s);
        QVERIFY(frame->isHidden());
    }

    // 保存 of a new claim stopped by its checks: no payee unit and no
    // expense category come in a bare box (OK, no icon), the other checks
    // with the information icon; nothing is stored.
    void theSavesRefusalsComeInTheirBoxes_data()
    {
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("icon");
        QTest::newRow("bank, no payee unit") << true << QString() << QString() << claimTexts::payeeUnitRequired
                                             << int(platform::Icon::None);
        QTest::newRow("bank, no payee's bank") << true << u"联达五金"_s << QString() << claimTexts::payeeBankRequired
                                               << int(platform::Icon::Information);
        QTest::newRow("cash, no category") << false << QString() << QString() << claimTexts::categoryRequired
                                           << int(platform::Icon::None);
        QTest::newRow("cash, no line") << false << QString() << u"差旅费"_s << claimTexts::emptyClaim
                                       << int(platform::Icon::Information);
    }
    void theSavesRefusalsComeInTheirBoxes()
    {
        QFETCH(bool, bank);
        QFETCH(QString, unit);
        QFETCH(QString, category);
        QFETCH(QString, refusal);
        QFETCH(int, icon);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        if (bank) {
            QTest::mouseClick(child<QRadioButton>(w, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
            testing::drive::click(w, u"Command10(2)"_s);
            if (!unit.isEmpty()) {
                auto* box = child<QLineEdit>(w, u"Text8"_s);
                QTRY_VERIFY(box->isVisible());
                box->setFocus();
                testing::drive::type(box, unit);
            }
        }
        if (!category.isEmpty())
            child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(category);
        const QString claims = one(u"SELECT COUNT(*) FROM 报销单表"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        testing::drive::click(w, u"Label1(32)"_s);   // 保存
        const QList<platform::Message>& shown = fixture_.messages().shown;
        QVERIFY(!shown.isEmpty());
        // The card question of a cash claim, answered Yes, comes first.
        if (shown.size() > 1)
            QCOMPARE(shown.first().text, claimTexts::cardMissing);
        QCOMPARE(shown.last().text, refusal);
        QCOMPARE(int(shown.last().icon), icon);
        QCOMPARE(shown.last().buttons, platform::Buttons::Ok);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表"_s), claims);
    }

    // The payment details text of the two panels.
    void paymentDetailsText()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        w.银行卡设置();   // the stored card, unchanged: nothing asked
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(),
                 u"【发卡银行】中国工商银行 【卡号】6222020200112233445"_s);
        QCOMPARE(fixture_.messages().texts().size(), 0);
        child<QLineEdit>(w, u"Text8"_s)->setText(u"联达五金"_s);
        child<QLineEdit>(w, u"Text9"_s)->setText(u"农行"_s);
        child<QLineEdit>(w, u"Text10"_s)->setText(u"*"_s);
        child<QPushButton>(w, u"Label1(44)"_s)->click();
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(), u"【单位】: 联达五金【银行】: 农行【账号】: *"_s);
    }

    // Switching 预算/非预算 after a category was chosen empties the lines' subjects.
    void claimTypeSwitchClearsSubjects()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        child<QRadioButton>(w, u"Option2(1)"_s)->click();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(lines->textMatrix(1, 2), QString());
        QCOMPARE(fixture_.messages().texts().value(0), u"请重新确定报销明细科目"_s);
    }

    // A claimant's name may be typed; it never joins the list of post holders.
    void typedClaimantJoinsNoList()
    {
        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.新报销单();
        auto* claimant = child<QComboBox>(w, u"Text5(4)"_s);
        const int items = claimant->count();
        claimant->setFocus();
        claimant->lineEdit()->selectAll();
        testing::drive::type(claimant->lineEdit(), u"路人甲"_s);
        testing::drive::key(claimant->lineEdit(), Qt::Key_Return);
        QCOMPARE(claimant->count(), items);
        QCOMPARE(claimant->findText(u"路人甲"_s), -1);
        QCOMPARE(claimant->currentText(), u"路人甲"_s);
    }

    // A claimant typed is stored as typed: the start of a staff entry
    // ("000", as the entries "0001 张伟" … "0005 陈静" begin) stays "000",
    // and a name longer than the column (报销人, 50 characters) stops at its
    // limit; read back apart from the client.
    void aTypedClaimantIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the start of staff entries") << u"000"_s << u"000"_s;
        QTest::newRow("longer than the column") << QString(60, u'欧') << QString(50, u'欧');
    }
    void aTypedClaimantIsStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* claimant = child<QComboBox>(w, u"Text5(4)"_s);
        QTest::mouseClick(claimant->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(claimant));
        testing::drive::key(claimant, Qt::Key_A, Qt::ControlModifier);
        testing::drive::type(claimant, typed);
        testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(claimant->currentText(), stored);
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        writeAndSave(w);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(fixture_.directly(u"SELECT 报销人 FROM 报销单表 NOT INDEXED WHERE 报销单编号 = '2026-0104-000004'"
                                   " COLLATE BINARY"_s),
                 QStringList{stored});
    }

    // The claimant is picked from the staff list: the claimant a claim
    // shows, or a staff entry's text typed into the box, is no pick when Tab
    // leaves the box: the text stays and so does the card shown. A person
    // picked by the keys is taken, by name, with that person's card.
    void aShownClaimantIsNoPick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("shown, Tab through") << u"Tab"_s;
        QTest::newRow("an entry typed, Tab") << u"typed"_s;
        QTest::newRow("picked by Down") << u"Down"_s;
    }

    void aShownClaimantIsNoPick()
    {
        QFETCH(QString, gesture);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* claimant = child<QComboBox>(w, u"Text5(4)"_s);
        auto* cardNo = child<QLineEdit>(w, u"Text6(0)"_s);
        QCOMPARE(claimant->currentText(), u"吴刚"_s);
        const QString card = cardNo->text();
        const int other = claimant->count() - 1;   // not the entry the box stands on
        QVERIFY(other > 0);
        QVERIFY(claimant->currentIndex() != other);
        fixture_.messages().clear();
        QTest::mouseClick(claimant->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(claimant));
        if (gesture == u"Down"_s) {
            testing::drive::key(claimant, Qt::Key_Down);
            const int picked = claimant->currentIndex();
            QVERIFY(picked >= 0);
            QCOMPARE(claimant->currentText(), claimant->itemText(picked).section(u' ', 1));
            return;
        }
        QString shown = u"吴刚"_s;
        if (gesture == u"typed"_s) {
            shown = claimant->itemText(other);
            claimant->lineEdit()->selectAll();
            testing::drive::type(claimant, shown);
        }
        testing::drive::key(claimant, Qt::Key_Tab);
        QCOMPARE(claimant->currentText(), shown);
        QCOMPARE(cardNo->text(), card);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // The calendar under the date box: a refused date keeps it open and the box as it was.
    void calendarPick()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.新报销单();
        auto* box = child<QLineEdit>(w, u"Text5(2)"_s);
        auto* calendar = child<QCalendarWidget>(w, u"MonthView1"_s);
        const QString today = box->text();   // the server's date, read as the window showed
        child<QPushButton>(w, u"Command10(1)"_s)->click();
        QVERIFY(calendar->isVisible());
        testing::drive::clickDate(calendar, QDate(2025, 11, 30));
        QCOMPARE(fixture_.messages().texts().value(0), u"跨年度报销只能选择12月份"_s);
        QCOMPARE(box->text(), today);
        QVERIFY(calendar->isVisible());
        testing::drive::clickDate(calendar, QDate(2025, 12, 30));
        QCOMPARE(box->text(), u"2025/12/30"_s);
        QVERIFY(calendar->isHidden());
    }

    // The calendar dropped under the date box by its "…": the arrows move
    // its day and take none (the calendar stays, the box as it was), nor
    // does Esc after them; Enter takes the day the arrows reached.
    void calendarByTheKeys()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        w.新报销单();
        auto* box = child<QLineEdit>(w, u"Text5(2)"_s);
        auto* calendar = child<QCalendarWidget>(w, u"MonthView1"_s);
        auto* days = calendar->findChild<QAbstractItemView*>(u"qt_calendar_calendarview"_s);
        const QString today = box->text();
        for (const Qt::Key ends : {Qt::Key_Escape, Qt::Key_Return}) {
            if (calendar->isHidden())
                QTest::mouseClick(child<QPushButton>(w, u"Command10(1)"_s), Qt::LeftButton);
            QVERIFY(calendar->isVisible());
            const QDate from = calendar->selectedDate();
            days->setFocus();
            testing::drive::keyAtFocus(Qt::Key_Up);
            testing::drive::keyAtFocus(Qt::Key_Left);
            QCOMPARE(calendar->selectedDate(), from.addDays(-8));
            QVERIFY(calendar->isVisible());
            QCOMPARE(box->text(), today);
            testing::drive::keyAtFocus(ends);
            QCOMPARE(box->text(), ends == Qt::Key_Escape
                                      ? today
                                      : platform::rt::format(from.addDays(-8), platform::rt::forms::shortDate));
        }
        QVERIFY(calendar->isHidden());
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // Closing the subject picker, chosen or not, puts the balance icon into the line's 余额 cell.
    void balanceIconAfterPicker()
    {
        registerWindows(fixture_.session());
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentIndex(0);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        w.MSFlexGrid5_Click(1, 2);   // the line's subject button
        QVERIFY(lines->gridModel()->cellPicture(1, 7).isNull());
        // The picker is modal: the window waits for it while it stands open.
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            platform::ChildWindow* picker = fixture_.session().windows().find(u"frm报销财务科目浏览"_s);
            shown = picker && picker->isVisible() && QApplication::activeModalWidget() == picker;
            if (picker)
                picker->close();
        });
        w.报销科目浏览();
        QVERIFY(shown);
        QVERIFY(!lines->gridModel()->cellPicture(1, 7).isNull());
        QCOMPARE(lines->col(), 3);
    }

    // In the subject picker a double click or Enter on a subject with
    // subjects under it opens or closes it and takes nothing: the picker
    // stays open, the line keeps the subject it was given, and the claim
    // stores it. A double click on a subject without any takes it.
    void openingASubjectInThePickerKeepsTheLinesSubject_data()
    {
        QTest::addColumn<QString>("gesture");   // "double click" or "Enter"
        QTest::newRow("a double click") << u"double click"_s;
        QTest::newRow("Enter") << u"Enter"_s;
    }
    void openingASubjectInThePickerKeepsTheLinesSubject()
    {
        QFETCH(QString, gesture);
        registerWindows(fixture_.session());
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"办公费"_s);
        typeSummary(w, 1, u"复印纸"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to the line's subject
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* subject = child<QPushButton>(w, u"Command10(3)"_s);
        QTRY_VERIFY(subject->isVisible());
        // The picker is modal: it is driven once it shows, and what was seen
        // is checked after it closed.
        const auto picker = [this] { return fixture_.session().windows().find(u"frm报销财务科目浏览"_s); };
        const auto node = [](QWidget* window, const QString& code) {
            auto* tree = window->findChild<QTreeWidget*>(u"TreeView1"_s);
            const QList<QTreeWidgetItem*> found =
                tree->findItems(code + u" "_s, Qt::MatchStartsWith | Qt::MatchRecursive);
            return found.isEmpty() ? nullptr : found.first();
        };
        bool taken = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* p = picker();
            QTreeWidgetItem* leaf = p ? node(p, u"660201"_s) : nullptr;
            if (!leaf) {
                if (p)
                    p->close();
                return;
            }
            testing::drive::clickNode(leaf->treeWidget(), leaf, true);   // a double click takes it
            taken = !p->isVisible();
        });
        QTest::mouseClick(subject, Qt::LeftButton);
        QVERIFY(taken);
        QCOMPARE(lines->textMatrix(1, 2) + u' ' + lines->textMatrix(1, 3), u"660201 办公费"_s);
        QTRY_VERIFY(!picker());   // gone, as the client's event loop lets it go
        testing::drive::makeActive(&w);   // back from the picker
        testing::drive::clickCell(lines, 1, 3);   // the line's subject again
        QTRY_VERIFY(subject->isVisible());

        bool hadChildren = false;
        bool toggled = false;
        bool stayed = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* p = picker();
            QTreeWidgetItem* parent = p ? node(p, u"6602"_s) : nullptr;
            if (!parent) {
                if (p)
                    p->close();
                return;
            }
            hadChildren = parent->childCount() > 0;
            QTreeWidget* tree = parent->treeWidget();
            const bool expanded = parent->isExpanded();
            if (gesture == u"Enter"_s) {
                testing::drive::clickNode(tree, parent);
                testing::drive::key(tree, Qt::Key_Return);
            } else {
                testing::drive::clickNode(tree, parent, true);
            }
            toggled = parent->isExpanded() != expanded;
            stayed = p->isVisible();
            QTest::mouseClick(p->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);   // 退出
        });
        QTest::mouseClick(subject, Qt::LeftButton);
        QVERIFY(hadChildren);
        QVERIFY(toggled);
        QVERIFY(stayed);
        QCOMPARE(lines->textMatrix(1, 2) + u' ' + lines->textMatrix(1, 3), u"660201 办公费"_s);
        QTRY_VERIFY(!picker());
        testing::drive::makeActive(&w);

        testing::drive::clickCell(lines, 1, 4);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QTest::keyClicks(amount, u"300"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);   // 保存
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(fixture_.directly(u"SELECT d.科目代号 || ':' || d.摘要 FROM 报销单明细 d NOT INDEXED"
                                   " JOIN 报销单表 h NOT INDEXED ON h.报销单ID = d.报销单ID"
                                   " WHERE h.报销单编号 = '2026-0104-000004' COLLATE BINARY"_s),
                 QStringList{u"660201:复印纸"_s});
    }

    // 新报销单 is reached by Tab as every action is, and Space on it starts
    // a new claim.
    void newClaimByTheKeys()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        auto* create = child<QPushButton>(w, u"cmdNew"_s);
        for (int i = 0; i < 80 && QApplication::focusWidget() != create; ++i)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(create));
        testing::drive::keyAtFocus(Qt::Key_Space);
        QCOMPARE(w.mode(), u"新增"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowEntry)
#include "test_ClaimWindowEntry.moc"
