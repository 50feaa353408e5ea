#include "claims/allocation/AllocationWindowFixture.h"
#include "support/GuardedMain.h"

Q_DECLARE_METATYPE(platform::Answer)

// Sheets in the allocation window: entering, saving and submitting one, choosing one from the list, voiding it.
class TestAllocationSheets : public QObject, AllocationWindowFixture {
    Q_OBJECT

    // 分摊说明 and 分摊日期 of sheet 000001 as stored ("" for Null).
    static QString noteAndDate()
    {
        return u"SELECT 分摊说明 || '|' || ifnull(分摊日期, '') FROM 分摊单表"
               " WHERE 分摊单编号 COLLATE BINARY = '2026-0102-000001'"_s;
    }
    // Types on at the end of 分摊说明, as the user does.
    static void typeOnNote(AllocationSheetPanel* p, const QString& text)
    {
        QTest::mouseClick(p->Text2, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->Text2));
        QTest::keyClick(p->Text2, Qt::Key_End);
        testing::drive::typeAtFocus(text);
    }

private slots:
    void init() { AllocationWindowFixture::init(); }

    void registered()
    {
        registerWindows(fixture_.session());
        QVERIFY(fixture_.session().windows().has(u"frm费用分摊"_s));
        QVERIFY(fixture_.session().windows().has(u"frm财务科目浏览"_s));
    }

    void statusBarKeepsTheClock()
    {
        frm费用分摊 w(fixture_.session());
        QStringList panels;
        for (int i = 1; i <= 7; ++i)
            panels << child<QLabel>(w, u"StatusBar1(%1)"_s.arg(i))->text();
        QCOMPARE(panels, (QStringList{u"部门"_s, u" 财务部"_s, u"岗位"_s, u" "_s + fixture_.session().user.CurrentPostName,
                                      QString(), u"2026/12/10"_s, u"09:30"_s}));
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 31, 2)));
        QTRY_COMPARE(child<QLabel>(w, u"StatusBar1(7)"_s)->text(), u"09:31"_s);
    }

    void enterSaveSubmit()
    {
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QCOMPARE(list->topLevelItemCount(), 2);
        auto* claimants = child<QComboBox>(w, u"Combo3"_s);
        QVERIFY(claimants->findText(u"陈静[工程部-经理]"_s) >= 0);

        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        QVERIFY(!p->isHidden());
        QCOMPARE(p->Label5->text(), u"2026-12-10"_s);
        p->Combo2->setCurrentIndex(1);
        p->Combo2_Click();
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(0, 2), u"分摊比例(%)"_s);
        p->Option3[2]->click();
        p->Combo4->setCurrentIndex(p->Combo4->findText(u"办公费"_s));
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text15->setText(u"1000"_s);
        p->Text2->setText(u"按使用量"_s);
        addDepartment(p, u"0104"_s);
        addDepartment(p, u"0105"_s);
        addDepartment(p, u"0104"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"您选择的部门在列表中已存在！"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
        typeShare(p, 1, u"60"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 3), u"600.00"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->row(), 2);   // the editor moved on
        typeShare(p, 2, u"40"_s);
        QVERIFY(p->Frame5->Text1->isHidden());
        QCOMPARE(p->Frame5->Text3->text(), u"1000.00"_s);

        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(list->topLevelItemCount(), 3);
        QVERIFY(entry(list, u"2026-0102-000005"_s)->isSelected());
        QVERIFY(entry(list, u"2026-0102-000005"_s)->text(0).endsWith(u"【未提交】"_s));
        QVERIFY(child<QPushButton>(w, u"Command8"_s)->isEnabled());
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"0104:60:600,0105:40:400"_s);

        fixture_.messages().clear();
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批提交成功!"_s});
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s), u"审核中"_s);
        auto* trail = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(trail->rows(), 2);
        QCOMPARE(trail->textMatrix(1, 1), u"财务部"_s);
        QCOMPARE(trail->textMatrix(1, 2), u"李娜"_s);
        QVERIFY(!child<QPushButton>(w, u"Command2"_s)->isEnabled());
    }

    // Two stations with sheet 000001 open: station A splits it 70/30 and
    // saves; station B's 保存, untouched, is refused with the other
    // station's words and stores nothing: the sheet stays 70/30, and B's
    // grid keeps what it showed.
    void saveOverAnotherStationsSaveRefused()
    {
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        frm费用分摊 b(fixture_.session());
        AllocationSheetPanel* pb = openDemoSheet(b, 1024, 700);
        QVERIFY(pb);
        frm费用分摊 a(*station);
        AllocationSheetPanel* pa = openDemoSheet(a, 1024, 700);
        QVERIFY(pa);
        typeShare(pa, 1, u"70"_s);
        typeShare(pa, 2, u"30"_s);
        child<QPushButton>(a, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString shares = u"SELECT 部门编号 || ':' || 分摊比例 || ':' || 分摊金额 FROM 分摊单明细表 NOT INDEXED"
                               " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s;
        QCOMPARE(fixture_.directly(shares), (QStringList{u"0104:70:700"_s, u"0105:30:300"_s}));

        child<QPushButton>(b, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(fixture_.directly(shares), (QStringList{u"0104:70:700"_s, u"0105:30:300"_s}));
        QCOMPARE(pb->Frame5->MSFlexGrid2->textMatrix(1, 3), u"600.00"_s);
        QCOMPARE(pb->Frame5->MSFlexGrid2->textMatrix(2, 3), u"400.00"_s);
    }

    // Sheet 000001's 分摊日期 as another program wrote it into the shared
    // table, in a form the client reads no date in: the sheet opens with no
    // date, and 保存 of a note typed on is written, the stored text kept.
    void savedOverADateTheClientReadsNoneIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("year month day in words") << u"2026年12月3日"_s;
        QTest::newRow("day first, afternoon") << u"3/12/2026 下午"_s;
        QTest::newRow("N/A") << u"N/A"_s;
        QTest::newRow("empty text") << u""_s;
    }
    void savedOverADateTheClientReadsNoneIn()
    {
        if (fixture_.onServer())
            QSKIP("the server keeps a date, not the text it was given");
        QFETCH(QString, stored);
        QCOMPARE(fixture_.otherStation()->db().exec(u"UPDATE 分摊单表 SET 分摊日期 = ? WHERE 分摊单编号 = ?"_s,
                                                    {stored, u"2026-0102-000001"_s}),
                 1);
        const QString note = one(noteAndDate());
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        QCOMPARE(p->Label3->text(), u"2026-0102-000001"_s);
        QCOMPARE(p->Label5->text(), QString());
        typeOnNote(p, u"（复核）"_s);
        testing::drive::click(w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(noteAndDate()), note.section(u'|', 0, 0) + u"（复核）|"_s + stored);
    }

    // The same sheet changed by another station after the window read it:
    // its date, as the other program wrote it, its note or its amount. The
    // save is refused with the other station's words and writes nothing.
    void aDateTheClientReadsNoneInStillGuardsTheSave_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("another text") << u"分摊日期"_s << QVariant(u"待定"_s);
        QTest::newRow("a date") << u"分摊日期"_s << QVariant(u"2026-12-03 00:00:00.000"_s);
        QTest::newRow("emptied") << u"分摊日期"_s << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("the note") << u"分摊说明"_s << QVariant(u"他站"_s);
    }
    void aDateTheClientReadsNoneInStillGuardsTheSave()
    {
        if (fixture_.onServer())
            QSKIP("the server keeps a date, not the text it was given");
        QFETCH(QString, change);
        QFETCH(QVariant, value);
        const auto other = fixture_.otherStation();
        const QString sql = u"UPDATE 分摊单表 SET %1 = ? WHERE 分摊单编号 = '2026-0102-000001'"_s;
        QCOMPARE(other->db().exec(sql.arg(u"分摊日期"_s), {u"N/A"_s}), 1);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        QCOMPARE(p->Label5->text(), QString());
        QCOMPARE(other->db().exec(sql.arg(change), {value}), 1);
        const QString theirs = one(noteAndDate());
        typeOnNote(p, u"（复核）"_s);
        testing::drive::click(w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(one(noteAndDate()), theirs);
        QVERIFY(p->Text2->text().endsWith(u"（复核）"_s));
    }

    void entryRules()
    {
        frm费用分摊 w(fixture_.session());
        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        p->MonthView1_Click(QDate(2025, 11, 30));
        p->MonthView1_Click(QDate(2027, 1, 4));
        QCOMPARE(p->Label5->text(), u"2026-12-10"_s);
        p->MonthView1_Click(QDate(2025, 12, 31));
        QCOMPARE(p->Label5->text(), u"2025/12/31"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"跨年度报销只能选择12月份"_s, u"2027预算还没有开始执行"_s}));

        // Quantity and price give the amount; another split mode empties the shares.
        p->Text21->setText(u"4"_s);
        p->Text22->setText(u"2.5"_s);
        QCOMPARE(p->Text15->text(), u"10.00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"3"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 3), u"7.50"_s);
        p->Combo2->setCurrentIndex(1);
        p->Combo2_Click();
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 2) + p->Frame5->MSFlexGrid2->textMatrix(1, 3), QString());

        // A failed check names the field; nothing is written.
        fixture_.messages().clear();
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表"_s);
        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().shown[0].text, u"请选择对应科目！"_s);
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Information);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表"_s), sheets);

        // The close icon asks about the unsaved sheet; Cancel keeps it.
        fixture_.messages().answers = {platform::Answer::Cancel};
        p->Image1->click();
        QVERIFY(!p->isHidden());
        fixture_.messages().answers = {platform::Answer::Ok};
        p->Image1->click();
        QVERIFY(p->isHidden());
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->text(), u"新增"_s);
    }

    void openVoid()
    {
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* item = entry(list, u"2026-0102-000001"_s);
        list->setCurrentItem(item);
        w.TreeView2_NodeClick();
        w.Command3_Click();
        AllocationSheetPanel* p = w.sheetPanel();
        QCOMPARE(p->Label13->text(), u"未提交"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
        QCOMPARE(p->Text8->text(), u"恒通建材"_s);
        QVERIFY(child<QPushButton>(w, u"Command10"_s)->isEnabled());
        fixture_.messages().answers = {platform::Answer::No};
        w.Command10_Click();
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL"_s), u"1"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.Command10_Click();
        QCOMPARE(fixture_.messages().shown.last().text, u"是否要作废编号为：2026-0102-000001的分摊费用单？"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL"_s), u"2"_s);
        QCOMPARE(p->Label13->text(), u"作废"_s);
        QVERIFY(item->text(0).contains(u"【已作废】"_s));
        QVERIFY(!child<QPushButton>(w, u"Command10"_s)->isEnabled());

        // A submitted sheet opens read-only; the department tree adds nothing.
        item = entry(list, u"2026-0102-000002"_s);
        list->setCurrentItem(item);
        w.TreeView2_NodeClick();
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 2);
        w.Command3_Click();
        QVERIFY(!child<QPushButton>(w, u"Command2"_s)->isEnabled());
        addDepartment(p, u"0105"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
    }

    // The approval trail shows an opinion whole: a long one wraps in its
    // column in a row tall enough for all its lines.
    void trailOpinionReadsWhole()
    {
        const QString opinion = u"同意分摊。复印机租赁费用按各部门本月实际使用张数分摊，请各部门负责人核对后"
                                "在下月五日前确认，逾期未确认的按本表比例直接入账，并抄送财务部存档备查。"_s;
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = ?"_s, {opinion});
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        testing::drive::clickNode(list, entry(list, u"2026-0102-000002"_s));
        auto* trail = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(trail->rows(), 2);
        QCOMPARE(trail->textMatrix(1, 3), opinion);
        QVERIFY(testing::readsWhole(trail, 1, 3));
        QVERIFY(testing::readsWhole(trail, 1, 1));
    }

    // The trail's rows follow its columns as the window is resized: the
    // opinion, wrapped in the width its column is given, reads whole at
    // each width, in a window narrowed after the trail was shown too.
    void trailRowsFollowTheWindowsWidth()
    {
        const QString opinion = u"同意分摊。复印机租赁费用按各部门本月实际使用张数分摊，请各部门负责人核对后"
                                "在下月五日前确认，逾期未确认的按本表比例直接入账，并抄送财务部存档备查。"_s;
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = ?"_s, {opinion});
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        w.resize(1400, 850);
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        testing::drive::clickNode(list, entry(list, u"2026-0102-000002"_s));
        auto* trail = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(trail->textMatrix(1, 3), opinion);
        QVERIFY(testing::readsWhole(trail, 1, 3));
        const int wide = trail->colWidth(3);
        for (const QSize size : {QSize(800, 560), QSize(1024, 700), QSize(1400, 850)}) {
            w.resize(size);
            QTRY_VERIFY(size.width() < 1400 ? trail->colWidth(3) < wide : trail->colWidth(3) == wide);
            QVERIFY2(testing::readsWhole(trail, 1, 3),
                     qPrintable(u"at %1, the opinion %2 twips wide"_s.arg(size.width()).arg(trail->colWidth(3))));
        }
    }

    // A sheet chosen with the arrow keys is chosen: the list's node click
    // runs, the shown sheet goes, and the approval trail is the new entry's.
    void keyboardChoosesASheet()
    {
        frm费用分摊 w(fixture_.session());
        w.show();
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* first = entry(list, u"2026-0102-000001"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(first).center());
        w.Command3_Click();
        AllocationSheetPanel* p = w.sheetPanel();
        QVERIFY(!p->isHidden());
        QVERIFY(child<QPushButton>(w, u"Command10"_s)->isEnabled());
        // The two entries are neighbours; the keys move from one to the other.
        const bool firstOnTop = list->indexOfTopLevelItem(first) == 0;
        const Qt::Key towardsSecond = firstOnTop ? Qt::Key_Down : Qt::Key_Up;
        const Qt::Key towardsFirst = firstOnTop ? Qt::Key_Up : Qt::Key_Down;
        list->setFocus();
        QTest::keyClick(list, towardsSecond);
        QCOMPARE(list->currentItem(), entry(list, u"2026-0102-000002"_s));
        QVERIFY(p->isHidden());
        QVERIFY(!child<QPushButton>(w, u"Command10"_s)->isEnabled());
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 2);   // the submitted sheet's trail
        QTest::keyClick(list, towardsFirst);
        QCOMPARE(list->currentItem(), first);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 1);   // none before submission
        // Code making an entry current chooses nothing.
        list->setCurrentItem(entry(list, u"2026-0102-000002"_s));
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 1);
    }

    // Void and submit act on the sheet they name, the one shown, whichever
    // entry of the list is selected meanwhile.
    void actionsTakeTheShownSheet_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("void") << u"void"_s;
        QTest::newRow("submit") << u"submit"_s;
    }

    void actionsTakeTheShownSheet()
    {
        QFETCH(QString, action);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        QTreeWidgetItem* other = entry(list, u"2026-0102-000002"_s);
        const QString otherText = other->text(0);
        list->setCurrentItem(other);   // selected, not shown
        fixture_.messages().answers = {platform::Answer::Yes};
        if (action == u"void"_s) {
            child<QPushButton>(w, u"Command10"_s)->click();
            QCOMPARE(fixture_.messages().shown.last().text, u"是否要作废编号为：2026-0102-000001的分摊费用单？"_s);
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL AND 分摊单编号 = '2026-0102-000001'"
                         " COLLATE BINARY"_s),
                     u"1"_s);
            QVERIFY(entry(list, u"2026-0102-000001"_s)->text(0).contains(u"【已作废】"_s));
        } else {
            child<QPushButton>(w, u"Command8"_s)->click();
            QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), u"审核中"_s);
            const QString claim = one(u"SELECT 报销单ID FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s);
            QCOMPARE(entry(list, u"2026-0102-000001"_s)->data(0, Qt::UserRole + 1).toString(), claim);
            QVERIFY(entry(list, u"2026-0102-000001"_s)->text(0).contains(u"【审批中】"_s));
        }
        QCOMPARE(other->text(0), otherText);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL AND 分摊单编号 = '2026-0102-000002'"
                     " COLLATE BINARY"_s),
                 u"0"_s);
    }

    // An opened sheet's split mode is shown, not chosen: Tab or Enter
    // through the box, or a text typed into it, leaves the shares as stored
    // and the sheet saves as it was. A mode the user picks (the arrow keys on
    // the box, or the list) empties the shares and retitles their column.
    void aShownSplitModeIsNoChoice_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("shown");   // share column title, shares and amounts
        const QString stored = u"分摊比例(%)|60|600.00|40|400.00"_s;
        QTest::newRow("Tab through") << u"Tab"_s << stored;
        QTest::newRow("Enter in it") << u"Return"_s << stored;
        QTest::newRow("the other mode typed, then Tab") << u"typed"_s << stored;
        QTest::newRow("the other mode picked by Up") << u"Up"_s << u"分摊数量||||"_s;
        QTest::newRow("the other mode picked from the list") << u"list"_s << u"分摊数量||||"_s;
    }

    void aShownSplitModeIsNoChoice()
    {
        QFETCH(QString, gesture);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        testing::drive::makeActive(&w);
        QComboBox* mode = p->Combo2;
        QCOMPARE(mode->currentText(), u"按比例分摊"_s);
        QTest::mouseClick(mode->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mode));
        if (gesture == u"typed"_s) {
            mode->lineEdit()->selectAll();
            testing::drive::type(mode, u"按数量分摊"_s);
            testing::drive::key(mode, Qt::Key_Tab);
        } else if (gesture == u"list"_s) {
            mode->showPopup();
            QTRY_VERIFY(mode->view()->isVisible());
            testing::drive::clickIndex(mode->view(), mode->model()->index(0, 0));
            QTRY_VERIFY(!mode->view()->isVisible());
        } else {
            testing::drive::key(mode, gesture == u"Tab"_s ? Qt::Key_Tab : gesture == u"Up"_s ? Qt::Key_Up : Qt::Key_Return);
        }
        auto* grid = p->Frame5->MSFlexGrid2;
        QFETCH(QString, shown);
        QCOMPARE(QStringList({grid->textMatrix(0, 2), grid->textMatrix(1, 2), grid->textMatrix(1, 3),
                              grid->textMatrix(2, 2), grid->textMatrix(2, 3)})
                     .join(u'|'),
                 shown);
        if (shown.startsWith(u"分摊数量"_s))
            return;   // picked: the shares are the user's to type again
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT 分摊方式 || '|' || printf('%.2f', 金额) FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 gesture == u"typed"_s ? u"按数量分摊|1000.00"_s : u"按比例分摊|1000.00"_s);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%.2f', 分摊比例) || ':' || printf('%.2f', 分摊金额)"
                                   " FROM 分摊单明细表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0104:60.00:600.00"_s, u"0105:40.00:400.00"_s}));
    }

    // The split mode and the attachment type may be typed; typed text never
    // joins their lists.
    void typedTextJoinsNoList_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("split mode") << u"Combo2"_s;
        QTest::newRow("attachment type") << u"Combo1"_s;
    }

    void typedTextJoinsNoList()
    {
        QFETCH(QString, box);
        frm费用分摊 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QPushButton>(w, u"Command1"_s)->click();
        auto* combo = child<QComboBox>(w, box);
        const int items = combo->count();
        combo->setFocus();
        combo->lineEdit()->selectAll();
        testing::drive::type(combo->lineEdit(), u"按面积分摊"_s);
        testing::drive::key(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), items);
        QCOMPARE(combo->findText(u"按面积分摊"_s), -1);
        QCOMPARE(combo->currentText(), u"按面积分摊"_s);
    }

    // Submitting a sheet with unsaved edits asks first: yes saves and
    // submits the edits, no submits what was stored, cancel does nothing.
    void submitAsksToSaveEdits_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("state");
        QTest::newRow("save first") << platform::Answer::Yes << u"复印机租赁（改）"_s << u"审核中"_s;
        QTest::newRow("submit as stored") << platform::Answer::No << QString() << u"审核中"_s;
        QTest::newRow("cancel") << platform::Answer::Cancel << QString() << u"未提交"_s;
    }

    void submitAsksToSaveEdits()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(QString, item);
        QFETCH(QString, state);
        const QString stored = one(u"SELECT 项目 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        fixture_.messages().clear();
        w.sheetPanel()->Text17->setText(u"复印机租赁（改）"_s);
        fixture_.messages().answers = {answer, platform::Answer::Yes};
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().shown.value(0).text, allocation::unsavedBeforeSubmit);
        QCOMPARE(one(u"SELECT 项目 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 item.isEmpty() ? stored : item);
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), state);
    }

    // A sheet left as it was opened, or with a share typed again as it
    // stood, is submitted without a question.
    void submitUnchangedAsksNothing_data()
    {
        QTest::addColumn<bool>("retyped");
        QTest::newRow("left alone") << false;
        QTest::newRow("a share typed again") << true;
    }

    void submitUnchangedAsksNothing()
    {
        QFETCH(bool, retyped);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        if (retyped) {
            AllocationSheetPanel* p = w.sheetPanel();
            typeShare(p, 1, p->Frame5->MSFlexGrid2->textMatrix(1, 2));
            QVERIFY(!p->Frame5->Text1->isHidden());   // on the next row's share
        }
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批提交成功!"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationSheets)
#include "test_AllocationSheets.moc"
