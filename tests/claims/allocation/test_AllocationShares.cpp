#include "claims/allocation/AllocationWindowFixture.h"
#include "support/GuardedMain.h"

// The share grid and its editor: what a typed share becomes, whatever the user does next.
class TestAllocationShares : public QObject, AllocationWindowFixture {
    Q_OBJECT

private slots:
    void init() { AllocationWindowFixture::init(); }

    // A share typed into the open editor, confirmed with Enter or left there
    // when 保存 is clicked, is what the sheet stores; one that is no number
    // is refused with the box's message (at Enter and at the save alike),
    // never stored as a share of 0.
    void shareTypedIntoTheOpenEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("Enter") << u"100"_s << true << u"0104:100:1000"_s;
        QTest::newRow("left in the editor") << u"100"_s << false << u"0104:100:1000"_s;
        QTest::newRow("full-width, left in the editor") << u"１００"_s << false << u"0104:100:1000"_s;
        QTest::newRow("about, Enter") << u"约100"_s << true << QString();
        QTest::newRow("yen sign, left in the editor") << u"¥100"_s << false << QString();
    }

    void shareTypedIntoTheOpenEditor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        p->Text15->setFocus();
        testing::drive::type(p->Text15, u"1000"_s);
        addDepartment(p, u"0104"_s);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, typed);
        fixture_.messages().clear();
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(fixture_.messages().texts(), stored.isEmpty() ? QStringList{u"请输入数字！"_s} : QStringList());
            fixture_.messages().clear();
        }
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        if (stored.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入数字！"_s});
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), typed);
            QCOMPARE(shares->textMatrix(1, 2), QString());
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // A share typed into the open editor stays there while the grid is
    // scrolled (the scroll bar dragged): the editor goes along with its
    // cell, and the next action takes its text.
    void aScrolledGridKeepsTheTypedShare()
    {
        // A department with a long name, as the company's departments may
        // have: its column widens past the grid, which then scrolls.
        fixture_.db().exec(u"UPDATE 职能部门new SET 职能部门名称 = '工程部房屋本体及共用设施设备维修养护中心'"
                           " WHERE 职能部门编号 = '0104'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 800, 560);   // 0104 60%, 0105 40% of 1000
        QVERIFY(p);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::type(editor, u"70"_s);
        auto* across = shares->horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        across->setValue(across->maximum());
        QVERIFY(editor->isVisibleTo(&w));
        QCOMPARE(editor->text(), u"70"_s);
        QCOMPARE(editor->geometry(), shares->visualRect(shares->gridModel()->index(1, 2)));
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);   // 保存: 70% and 40% are not the whole
        QCOMPARE(fixture_.messages().texts(), QStringList{u"分摊金额合计与被分摊金额不符，请核对"_s});
        QCOMPARE(shares->textMatrix(1, 2), u"70"_s);
        QCOMPARE(shares->textMatrix(1, 3), u"700.00"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例, ',') FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"0104:60,0105:40"_s);
    }

    // Down out of the share editor takes the share and moves to the next
    // row, the keys staying on the grid (not on the total beside it): the
    // next digits open that row's share with them.
    void downFromAShareKeepsTheKeysOnTheGrid()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);   // 0104 60%, 0105 40% of 1000
        QVERIFY(p);
        testing::drive::makeActive(&w);
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 2);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"40"_s);
        testing::drive::keyAtFocus(Qt::Key_Down);
        QCOMPARE(shares->row(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shares));
        testing::drive::typeAtFocus(u"6"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), shares->visualRect(shares->gridModel()->index(2, 2)));
        testing::drive::typeAtFocus(u"0"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(shares->textMatrix(1, 2) + u'|' + shares->textMatrix(2, 2), u"40|60"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%g', 分摊比例) || ':' || printf('%.2f', 分摊金额)"
                                   " FROM 分摊单明细表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0104:40:400.00"_s, u"0105:60:600.00"_s}));
    }

    // A figure the share editor refuses, left in it, stops only what saves:
    // 保存 and Tab show the editor's message and keep it there with the
    // focus; 退出 closes the window and the sheet's × hides the sheet,
    // dropping the figure. Nothing is stored.
    void aRefusedShareStopsOnlyTheSave_data()
    {
        QTest::addColumn<QString>("action");   // a control's name, or "Tab"
        QTest::addColumn<bool>("refused");
        QTest::newRow("退出") << u"Command7"_s << false;
        QTest::newRow("the sheet's ×") << u"Image1"_s << false;
        QTest::newRow("保存") << u"Command2"_s << true;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }

    void aRefusedShareStopsOnlyTheSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        testing::drive::makeActive(&w);
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 3);   // 分摊金额
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString stored = u"SELECT group_concat(a, ',') FROM (SELECT 部门编号 || ':' || printf('%g', 分摊比例)"
                               " || ':' || printf('%.2f', 分摊金额) AS a FROM 分摊单明细表 NOT INDEXED"
                               " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID)"_s;
        QCOMPARE(one(stored), u"0104:60:600.00,0105:40:400.00"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        if (action == u"Tab"_s)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        else
            QTest::mouseClick(child<QAbstractButton>(w, action), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), refused ? QStringList{platform::amountTexts::twoDecimals} : QStringList());
        QCOMPARE(one(stored), u"0104:60:600.00,0105:40:400.00"_s);
        if (refused) {
            QVERIFY(p->isVisible());
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), u"12.555"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        } else if (action == u"Command7"_s) {
            QVERIFY(!w.isVisible());
        } else {
            QVERIFY(w.isVisible());
            QVERIFY(p->isHidden());
        }
    }

    // A press that leaves the window where it is takes a share typed into
    // the open editor, as any other press does: a click or a right click on
    // the empty part of the sheet list, a right click on 退出 or on the
    // sheet's ×. The sheet stays open and 保存 stores the share.
    void aPressThatDoesNotLeaveTakesTheShare_data()
    {
        QTest::addColumn<QString>("pressed");   // a control's name
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("the empty part of the sheet list") << u"TreeView2"_s << Qt::LeftButton;
        QTest::newRow("a right click on the empty part of the sheet list") << u"TreeView2"_s << Qt::RightButton;
        QTest::newRow("a right click on 退出") << u"Command7"_s << Qt::RightButton;
        QTest::newRow("a right click on the sheet's ×") << u"Image1"_s << Qt::RightButton;
    }

    void aPressThatDoesNotLeaveTakesTheShare()
    {
        QFETCH(QString, pressed);
        QFETCH(Qt::MouseButton, button);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        testing::drive::makeActive(&w);
        p->Text15->setFocus();
        testing::drive::type(p->Text15, u"500"_s);
        addDepartment(p, u"0104"_s);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, u"100"_s);
        fixture_.messages().clear();
        if (pressed == u"TreeView2"_s) {
            auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
            const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
            const QPoint below(last.center().x(), last.bottom() + 12);
            QVERIFY(below.y() < list->viewport()->height());
            QVERIFY(!list->indexAt(below).isValid());
            QTest::mouseClick(list->viewport(), button, {}, below);
        } else {
            QWidget* control = child<QWidget>(w, pressed);
            QTest::mouseClick(control, button, {}, control->rect().center());
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(p->isVisible());
        QCOMPARE(shares->textMatrix(1, 2), u"100"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"0104:100:500"_s);
    }

    // A right or middle click on the sheet list's current entry (the sheet
    // shown) shows nothing else: the amount typed into the open editor is
    // taken, and 保存 stores it.
    void aPressOnTheShownSheetTakesTheShare_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("a right click") << Qt::RightButton;
        QTest::newRow("a middle click") << Qt::MiddleButton;
    }

    void aPressOnTheShownSheetTakesTheShare()
    {
        QFETCH(Qt::MouseButton, button);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);   // 0104 600.00, 0105 400.00 of 1000
        QVERIFY(p);
        testing::drive::makeActive(&w);
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* shown = entry(list, u"2026-0102-000001"_s);
        QCOMPARE(list->currentItem(), shown);
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 3);   // 分摊金额
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"500"_s);
        QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(shown).center());
        QVERIFY(p->isVisible());
        QCOMPARE(shares->textMatrix(1, 3), u"500"_s);
        testing::drive::clickCell(shares, 2, 3);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"500"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%.2f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104:500.00"_s, u"0105:500.00"_s}));
    }

    // Ctrl+F4 in the main window closes the allocation window as its
    // frame's close box does, a figure the share editor refuses left in it:
    // no message, nothing stored.
    void ctrlF4ClosesOverARefusedShare()
    {
        registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        testing::drive::makeActive(&main);
        QPointer<platform::ChildWindow> opened = main.openWindow(u"费用分摊"_s);
        auto* w = dynamic_cast<frm费用分摊*>(opened.data());
        QVERIFY(w);
        QTRY_VERIFY(main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget() == w);
        auto* list = child<QTreeWidget>(*w, u"TreeView2"_s);
        QTRY_VERIFY(entry(list, u"2026-0102-000001"_s));
        testing::drive::clickNode(list, entry(list, u"2026-0102-000001"_s), true);   // opens the sheet
        AllocationSheetPanel* p = w->sheetPanel();
        QVERIFY(p && p->isVisible());
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 3);   // 分摊金额
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        fixture_.messages().clear();
        testing::drive::keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%.2f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104:600.00"_s, u"0105:400.00"_s}));
    }

    // The share grid, short of room in a narrow window, gives up the room
    // beyond its texts. A share typed into the editor then (and dropped with
    // Esc) widens its column only where the share needs more than the
    // column's own width. Widened again, every column stands as wide as
    // before it gave up room, and prints as wide as before.
    void shareColumnsTakeBackTheirRoom()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1300, 900);
        QVERIFY(p && !p->isHidden());
        platform::FlexGrid* grid = p->Frame5->MSFlexGrid2;
        QCoreApplication::processEvents();
        QList<int> shown, printed;
        for (int c = 0; c < grid->cols(); ++c) {
            shown << grid->colWidth(c);
            printed << grid->printedWidth(c);
        }
        w.resize(420, 900);
        QCoreApplication::processEvents();
        const int share = 2;
        const QString typed = u"12345678.999"_s;
        const int needed = grid->textWidth(typed) + 90;
        QVERIFY2(grid->colWidth(share) < needed && needed < shown[share],
                 qPrintable(u"the share's column shows %1 twips of its %2, the share needs %3"_s
                                .arg(grid->colWidth(share)).arg(shown[share]).arg(needed)));
        testing::drive::clickCell(grid, 1, share);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, typed);
        QTest::keyClick(editor, Qt::Key_Escape);
        w.resize(1300, 900);
        QCoreApplication::processEvents();
        for (int c = 0; c < grid->cols(); ++c) {
            QVERIFY2(grid->colWidth(c) == shown[c], qPrintable(u"column %1: %2 twips, %3 before"_s.arg(c)
                                                                 .arg(grid->colWidth(c)).arg(shown[c])));
            QVERIFY2(grid->printedWidth(c) == printed[c], qPrintable(u"column %1 prints %2 twips, %3 before"_s.arg(c)
                                                                       .arg(grid->printedWidth(c)).arg(printed[c])));
        }
    }

    // The departments of the share grid read whole where the grid draws
    // them, at the window's default size over the desk.
    void shareDepartmentsReadWhole()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1014, 590);
        QVERIFY(p && !p->isHidden());
        QTest::qWait(50);
        platform::FlexGrid* grid = p->Frame5->MSFlexGrid2;
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(2, 1), u"0105 阳光花园管理处"_s);
        for (int r = 1; r < grid->rows(); ++r) {
            const QRect room = testing::textRoom(grid, r, 1);
            const int needed = QFontMetrics(grid->font()).horizontalAdvance(grid->textMatrix(r, 1));
            QVERIFY2(needed <= room.width(), qPrintable(u"%1 needs %2 px in %3"_s.arg(grid->textMatrix(r, 1))
                                                           .arg(needed).arg(room.width())));
            QVERIFY(room.left() >= 0 && room.right() <= grid->viewport()->width());
        }
    }

    // The share editor opens only on an activated share cell, and Enter
    // writes the row it lies on: a key, a drag or a caption press that moves
    // the grid elsewhere closes it, and the typed share goes nowhere.
    // In a window no larger than the main window's area at its default
    // size, the sheet's payee rows keep their height, one under the other.
    void payeeRowsReadableAtTheDefaultSize()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1014, 590);
        QVERIFY(p && !p->isHidden());
        QTest::qWait(50);
        QWidget* previous = nullptr;
        for (QLineEdit* row : {p->Text8, p->Text9, p->Text10}) {
            QVERIFY2(row->height() >= row->minimumSizeHint().height(),
                     qPrintable(row->objectName() + u" is %1 high"_s.arg(row->height())));
            if (previous)
                QVERIFY2(row->mapTo(p, QPoint(0, 0)).y() >= previous->mapTo(p, QPoint(0, previous->height())).y(),
                         qPrintable(row->objectName() + u" overlaps "_s + previous->objectName()));
            previous = row;
        }
    }

    void shareEditorTakesTheActivatedCell_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("written");   // the share row that takes "7", 0 none
        QTest::newRow("click share of row 2") << u"click"_s << 2;
        QTest::newRow("arrow down from the editor") << u"arrow"_s << 0;
        QTest::newRow("drag to row 2's share") << u"drag"_s << 0;
        QTest::newRow("Enter on row 2's share") << u"enter"_s << 2;
        QTest::newRow("caption click") << u"caption"_s << 0;
    }

    void shareEditorTakesTheActivatedCell()
    {
        QFETCH(QString, gesture);
        QFETCH(int, written);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1300, 900);
        QVERIFY(p && !p->isHidden());
        platform::FlexGrid* grid = p->Frame5->MSFlexGrid2;
        QCOMPARE(grid->rows(), 3);
        const QStringList before{grid->textMatrix(1, 2), grid->textMatrix(2, 2)};
        QVERIFY(!before.contains(u"7"_s));
        if (gesture == u"click"_s) {
            testing::drive::clickCell(grid, 2, 2);
        } else if (gesture == u"arrow"_s) {
            testing::drive::clickCell(grid, 1, 2);
            QVERIFY(p->Frame5->Text1->isVisible());
            testing::drive::key(grid, Qt::Key_Down);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 1, 2, 2, 2);
        } else if (gesture == u"enter"_s) {
            testing::drive::clickCell(grid, 2, 1);
            QVERIFY(!p->Frame5->Text1->isVisible());
            grid->setFocus();
            testing::drive::key(grid, Qt::Key_Right);
            QVERIFY(!p->Frame5->Text1->isVisible());   // a key moves, it never opens
            testing::drive::key(grid, Qt::Key_Return);
        } else {
            testing::drive::clickCell(grid, 0, 2);
        }
        QLineEdit* editor = p->Frame5->Text1;
        QCOMPARE(editor->isVisible(), written != 0);
        if (written != 0) {
            QCOMPARE(editor->geometry(), grid->visualRect(grid->model()->index(written, 2)));
            editor->selectAll();
            testing::drive::type(editor, u"7"_s);
            testing::drive::key(editor, Qt::Key_Return);
        }
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(grid->textMatrix(r, 2), r == written ? u"7"_s : before[r - 1]);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationShares)
#include "test_AllocationShares.moc"
