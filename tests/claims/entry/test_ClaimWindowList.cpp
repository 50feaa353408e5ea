/*
 * Drives the claim window frm报销单处理 through Qt Test and checks what its list shows, opens and
 * voids. A test prepares the fixture's database and login first, then builds the window, on the
 * stack or inside a main window's MDI area, and finds its controls by object name through child<>.
 * Actions go in as mouse and key events or as direct calls of the window's handlers; results are
 * read back from the widgets, from SQL and from the recorded messages. Many expectations rest on
 * the fixture's three new claims, 2026-0104-000001 to 000003, written by user 0010.
 */
#include "claims/entry/ClaimWindowFixture.h"

// The claim list: its tabs, rows, columns, keys and action bar, and what its actions take.
class TestClaimWindowList : public QObject, ClaimWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and again before each data row, so a claim
    // voided or paid in one row does not carry over. The forwarding slot is needed because moc
    // lists only slots declared in this class, not those of the plain base.
    void init() { ClaimWindowFixture::init(); }

    // Registration makes the window reachable by its name, the key under which the registry is
    // asked for it.
    void registered()
    {
        registerWindows(fixture_.session());
        QVERIFY(fixture_.session().windows().has(u"frm报销单处理"_s));
    }

    // Opened from the menu the window is an MDI sub-window: its first
    // activation shows the new claims, without a tab being clicked.
    void firstActivationShowsNewClaims()
    {
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1000, 700);
        // The MDI sub-window takes w over and main owns the area, so all of them go when main
        // leaves scope, while the fixture's session still exists.
        auto* w = new frm报销单处理(fixture_.session());
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Activation alone has to load the list; no list method is called here. The comparison
        // after it retries, so the load may finish in a later turn of the event loop.
        mdi->setActiveSubWindow(sub);
        QTRY_COMPARE(child<QLabel>(*w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);

        // A mouse click on the row's "填报" opens the claim.
        const QModelIndex cell = grid->model()->index(1, 8);
        // visualRect() gives viewport coordinates, and column 8 may lie beyond the right edge in a
        // window 1000 wide. Without the scroll the click could land outside the viewport and hit
        // nothing.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(w->mode(), u"新报销单"_s);
        QCOMPARE(w->shownClaim(), one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s).toLongLong());

        // Activated, the window fills the area; the open claim's fields show
        // their whole text.
        QTRY_VERIFY(sub->isMaximized());
        // The text's advance in the box's own font must be smaller than the box's width, or part
        // of the value would be cut off.
        for (const QString& name : {u"Text5(0)"_s, u"Text5(2)"_s}) {
            auto* box = child<QLineEdit>(*w, name);
            QVERIFY2(box->width() > box->fontMetrics().horizontalAdvance(box->text()), qPrintable(name));
        }
        auto* category = child<QComboBox>(*w, u"Text5(1)"_s);
        // A combo box also draws its drop-down arrow inside its width, so the text alone is not
        // enough: 20 pixels more are required.
        QVERIFY(category->width() > category->fontMetrics().horizontalAdvance(category->currentText()) + 20);
    }

    // A stored claim shows its own choices (000002: 非预算, paid by bank),
    // opened in the main window from the menu:
    // Tab and Shift+Tab into each group of options come in at the option
    // the claim shows, where Space changes nothing.
    void tabComesIntoAStoredClaimsChoices_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    // For each group the test finds the nearest outside control that Tab or Shift+Tab would leave
    // from, focuses it, presses the key once and expects to arrive at the checked option.
    void tabComesIntoAStoredClaimsChoices()
    {
        QFETCH(bool, back);
        using testing::drive::InTheArea;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.show());
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::AsItOpens));
        auto* w = dynamic_cast<frm报销单处理*>(in.window());
        QVERIFY(w);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        // Row 2 must already hold 000002 before it is clicked, since the two pairs below are only
        // right for that claim's stored choices.
        QTRY_COMPARE(grid->textMatrix(2, 1), u"2026-0104-000002"_s);
        testing::drive::clickCell(grid, 2, 8);   // 填报
        QCOMPARE(w->mode(), u"新报销单"_s);
        // In both pairs the second option is the checked one. Going forward, a group entered at
        // its first button would therefore be noticed, because that button is unchecked.
        for (const auto& [first, second] : {std::pair{u"Option2(0)"_s, u"Option2(1)"_s},
                                            std::pair{u"Option3(0)"_s, u"Option3(1)"_s}}) {
            auto* shown = child<QRadioButton>(*w, second);   // 非预算, 银行-网上银行
            QVERIFY(shown->isChecked());
            // The control Tab leaves for the group from, or Shift+Tab.
            QWidget* from = child<QRadioButton>(*w, back ? second : first);
            // Skips what the key itself would pass over: hidden or disabled widgets, those without
            // tab focus and those that hand focus to a proxy. The group's own two buttons are
            // skipped as well, or the start could lie inside the group. The focus chain is a ring,
            // so the loop ends as soon as one widget outside the group qualifies.
            do
                from = back ? from->nextInFocusChain() : from->previousInFocusChain();
            while (!(from->isVisible() && from->isEnabled() && (from->focusPolicy() & Qt::TabFocus) && !from->focusProxy())
                   || from->objectName() == first || from->objectName() == second);
            from->setFocus(Qt::OtherFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), from);
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, not as
            // Key_Tab.
            testing::drive::keyAtFocus(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shown));
            // Space checks the focused radio button. On the option already shown that changes
            // nothing; on its neighbour it would silently alter the claim's choice.
            testing::drive::keyAtFocus(Qt::Key_Space);
            QVERIFY(shown->isChecked());
        }
    }

    // Opened by the keys (End, Left, Left, Enter on the row) or a click on
    // 填报, the claim takes the keys and Tab stays in it, the window behind
    // it staying behind; 返回 pressed by the keys gives them back to the list,
    // on the row's 填报, where Enter opens the claim again.
    void theKeysFollowTheClaimOpenedAndClosed_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("End, Left, Left, Enter") << true;
        QTest::newRow("填报 clicked") << false;
    }

    // Follows the focus through one round: list, open claim, 返回, list again, and the same claim
    // reopened. Both ways of opening share the checks after the if, so they must leave the window
    // in the same state.
    void theKeysFollowTheClaimOpenedAndClosed()
    {
        QFETCH(bool, byKeys);
        using testing::drive::InTheArea;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.show());
        // Another window in the area, behind the claim's.
        auto* behind = new platform::ChildWindow;
        behind->setObjectName(u"behind"_s);
        behind->resize(300, 200);
        new QLineEdit(behind);
        platform::showInArea(in.area(), behind);
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::AsItOpens));
        auto* w = dynamic_cast<frm报销单处理*>(in.window());
        QVERIFY(w);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QTRY_COMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);
        const qint64 claim = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s).toLongLong();
        // Being inside w is not enough, because the list panel Picture8 is a child of w too. Focus
        // left on the hidden list, or on a disabled control, must not count as being in the claim.
        const auto keysInTheClaim = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && w->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()
                && !child<QWidget>(*w, u"Picture8"_s)->isAncestorOf(focus);
        };
        if (byKeys) {
            // Clicking data column 2 only makes row 1 current. End then goes to column 10, two
            // Lefts lead to column 8, which is 填报, and Enter activates it.
            testing::drive::clickCell(grid, 1, 2);
            for (Qt::Key k : {Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Return})
                testing::drive::keyAtFocus(k);
        } else {
            testing::drive::clickCell(grid, 1, 8);
        }
        QCOMPARE(w->shownClaim(), claim);
        QTRY_VERIFY2(keysInTheClaim(), "the keys are not in the open claim");
        // Where the claim's work starts, never on an action (Space would save).
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"Text5(1)"_s));
        testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(in.area()->activeSubWindow(), in.frame());
        QVERIFY2(keysInTheClaim(), "Tab left the open claim");
        auto* back = child<QPushButton>(*w, u"Label1(36)"_s);
        // Tabs on until 返回 has the focus. The limit of 80 turns a focus chain that never gets
        // there into a failed comparison below instead of an endless loop.
        for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != back; ++tabs)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), back);
        testing::drive::keyAtFocus(Qt::Key_Space);
        QVERIFY(child<QWidget>(*w, u"Picture8"_s)->isVisible());
        // The grid needs both the focus and its old current cell back. Enter acts on the current
        // cell, so with column 0 current the reopening below would not happen.
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->row(), 1);
        QCOMPARE(grid->col(), 8);   // 填报, not the fixed 序 column
        testing::drive::keyAtFocus(Qt::Key_Return);
        QVERIFY(child<QWidget>(*w, u"Picture1"_s)->isVisible());
        QCOMPARE(w->shownClaim(), claim);
    }

    // The top bar greets the user and stays usable while a claim is open; the
    // editor then takes the list's place and the tabs wait disabled; 退出 closes.
    void topBarEditorAndStatusBar()
    {
        // Walks one window through its states in order: list, new claim, refresh with the claim
        // open, resize, back to the list, closed. The steps build on one another, so moving one
        // changes what the later ones see.
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(child<QLabel>(w, u"Label1(55)"_s)->text(), u"你好 吴刚"_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(2)"_s)->text(), u"工程部 "_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(4)"_s)->text(), fixture_.session().user.CurrentPostName + u" "_s);
        auto* list = child<QWidget>(w, u"Picture8"_s);
        auto* editor = child<QWidget>(w, u"Picture1"_s);
        auto* tabs = child<QWidget>(w, u"Picture11(1)"_s);
        QVERIFY(list->isVisible() && !editor->isVisible());

        child<QPushButton>(w, u"cmdNew"_s)->click();
        QVERIFY(editor->isVisible() && !list->isVisible());
        // The tabs stay in view but take no clicks, so the list cannot be switched underneath an
        // open claim.
        QVERIFY(tabs->isVisible() && !tabs->isEnabled());
        QCOMPARE(editor->width(), list->width());
        for (const QString& name : {u"cmdNew"_s, u"cmdRefresh"_s, u"Label1(35)"_s})
            QVERIFY(child<QPushButton>(w, name)->isEnabled());
        // Refreshing with a claim open must leave the editor in place and still bring the count on
        // the tab up to date.
        child<QPushButton>(w, u"cmdRefresh"_s)->click();
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"3 张"_s);

        // A taller window while the claim is open: the list follows once back.
        const int listHeight = list->height();
        w.resize(1000, 900);
        child<QPushButton>(w, u"Label1(36)"_s)->click();
        QVERIFY(list->isVisible() && !editor->isVisible() && tabs->isEnabled());
        QTRY_VERIFY(list->height() > listHeight);
        QTRY_COMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        child<QPushButton>(w, u"Label1(35)"_s)->click();
        QVERIFY(!w.isVisible());
    }

    // The marker stands beside the tab last clicked; lists shown otherwise leave it.
    void markerFollowsTabClicks()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* marker = child<QLabel>(w, u"Image1(5)"_s);
        // Beside means that the marker's vertical middle lies between the tab's top and bottom and
        // its right edge is left of the tab. geometry() is relative to the parent widget, so the
        // two can be compared only while marker and tab share one parent.
        const auto beside = [&](const QString& tab) {
            const QWidget* t = child<QWidget>(w, tab);
            const int middle = marker->geometry().center().y();
            return middle >= t->geometry().top() && middle <= t->geometry().bottom()
                && marker->geometry().right() < t->geometry().left();
        };
        // Before any click the marker already stands at Label1(19), the tab of the new claims.
        QVERIFY(beside(u"Label1(19)"_s));
        child<QPushButton>(w, u"Label1(25)"_s)->click();   // 未批准
        QCOMPARE(child<QLabel>(w, u"Label1(0)"_s)->text(), u"未批准"_s);
        QVERIFY(beside(u"Label1(25)"_s));
        // Shows the new claims by a call instead of a tab click, so the list changes while the
        // marker has to stay at 未批准.
        w.报销单列表(ClaimStatus::New);
        QVERIFY(beside(u"Label1(25)"_s));
    }

    void ownAndColleaguesRows_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("actions");
        // The expected texts are those of columns 8, 9 and 10. The writer gets three actions; the
        // head of department sees the same three claims but may only view them, so two cells stay
        // empty.
        QTest::newRow("writer") << u"0010"_s << QStringList{u"填报"_s, u"提交"_s, u"作废"_s};
        QTest::newRow("head of department") << u"0005"_s << QStringList{u"查看"_s, QString(), QString()};
    }

    void ownAndColleaguesRows()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, actions);
        // The login comes before the window is built, because the window is handed the session and
        // decides from its user which rows are the user's own.
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"3 张"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);
        QCOMPARE(grid->textMatrix(1, 7), u"680.00"_s);
        QCOMPARE((QStringList{grid->textMatrix(1, 8), grid->textMatrix(1, 9), grid->textMatrix(1, 10)}), actions);

        // "查看" / "填报" opens the claim; a colleague's claim is read-only.
        grid->setRow(1);
        grid->setCol(8);
        // Calls the click handler directly with the grid's current cell, so the window need not be
        // shown or laid out for a mouse event.
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(w.mode(), u"新报销单"_s);
        const bool own = user == u"0010"_s;
        QCOMPARE(child<QPushButton>(w, u"Label1(32)"_s)->isEnabled(), own);
        QCOMPARE(child<QPushButton>(w, u"Picture4"_s)->isEnabled(), own);
        // For a colleague's claim the notice ends in the writer's number, 0010, not in that of the
        // user logged in.
        QCOMPARE(child<QLabel>(w, u"Label1(41)"_s)->text(), own ? QString() : u"非本人报销单  0010"_s);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s)->textMatrix(2, 3), u"修理费"_s);
        // A click on a colleague's empty action cell does nothing.
        if (!own) {
            // Column 10 is where the writer's rows have 作废, and the handler is still called for
            // the empty cell. The count of voided claims proves that it looks at more than the
            // column number.
            grid->setCol(10);
            w.MSFlexGrid1_Click(grid->row(), grid->col());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), u"0"_s);
        }
    }

    void voidFromTheList_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("voided");
        QTest::newRow("yes") << int(platform::Answer::Yes) << u"1"_s;
        QTest::newRow("no") << int(platform::Answer::No) << u"0"_s;
    }

    // Runs the same click with both answers to the confirmation, and checks the database as well
    // as the tab's count: 3 claims become 2 after Yes and stay 3 after No.
    void voidFromTheList()
    {
        QFETCH(int, answer);
        QFETCH(QString, voided);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        // The replies must be in place before the click, since the question is put and answered
        // while the handler runs. The first one answers the confirmation; Ok stands ready for a
        // message after it.
        fixture_.messages().answers = {platform::Answer(answer), platform::Answer::Ok};
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Row 0 holds the captions, so row 2 is the second claim, 000002, whose number must appear
        // in the question.
        grid->setRow(2);
        grid->setCol(10);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(fixture_.messages().texts().value(0), u"确信要作废编号为2026-0104-000002的报销单吗?"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), voided);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), voided == u"1"_s ? u"2 张"_s : u"3 张"_s);
    }

    // Only an activated cell runs its column's action, on the activated row:
    // arrow keys, a drag and a caption press void nothing.
    void listActionsTakeTheActivatedCell_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("voided");   // the claim voided, empty for none
        QTest::newRow("click 作废 of row 2") << u"click"_s << u"2026-0104-000002"_s;
        QTest::newRow("fixed column of row 2") << u"fixed"_s << QString();
        QTest::newRow("arrow down onto 作废") << u"arrow"_s << QString();
        QTest::newRow("drag onto 作废 of row 2") << u"drag"_s << QString();
        QTest::newRow("Enter on 作废 of row 2") << u"enter"_s << u"2026-0104-000002"_s;
        QTest::newRow("caption click") << u"caption"_s << QString();
    }

    void listActionsTakeTheActivatedCell()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, voided);
        frm报销单处理 w(fixture_.session());
        w.resize(1400, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"2026-0104-000002"_s);
        // Without this check the rows that expect no voiding would also pass if the cell simply
        // offered no action.
        QVERIFY(!grid->textMatrix(2, 10).isEmpty());   // row 2 offers 作废
        // Yes is queued for the harmless gestures too. Should one of them start the action after
        // all, the claim is really voided and the queries at the end show it.
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        grid->setFocus();
        if (gesture == u"click"_s) {
            testing::drive::clickCell(grid, 2, 10);
        } else if (gesture == u"fixed"_s) {
            testing::drive::clickCell(grid, 2, 0);
        } else if (gesture == u"arrow"_s) {
            // Puts the current cell on row 1's 作废, so that Down lands on the same column of row 2.
            // Moving onto an action cell must not count as activating it.
            grid->setRow(1);   // the cell last clicked was row 1's 作废
            grid->setCol(10);
            testing::drive::key(grid, Qt::Key_Down);
            QCOMPARE(grid->row(), 2);
        } else if (gesture == u"drag"_s) {
            // Press and release fall in different cells, from column 7 of row 1 to column 10 of
            // row 2, so the gesture ends on 作废 without having begun there.
            testing::drive::dragCells(grid, 1, 7, 2, 10);
        } else if (gesture == u"enter"_s) {
            grid->setRow(2);
            grid->setCol(10);
            testing::drive::key(grid, Qt::Key_Return);
        } else {
            testing::drive::clickCell(grid, 0, 10);
        }
        // With nothing voided the result has no first value, and value(0) gives an empty string,
        // which equals the empty expectation of those rows.
        QCOMPARE(fixture_.directly(u"SELECT 报销单编号 FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s).value(0),
                 voided);
        // Counts as well, because the query above looks only at the first number and would miss a
        // second voided claim. NOT INDEXED makes SQLite read the table itself rather than go
        // through an index.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED WHERE 作废日期 IS NOT NULL"_s).value(0),
                 voided.isEmpty() ? u"0"_s : u"1"_s);
    }

    // The page holds the claims that fit the grid's height; a save shows the
    // saved claim's page with its row current and highlighted.
    void pageFollowsGridHeightAndSaveJumpsToTheClaim()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Three row heights hold the caption and two claims, so the fixture's three claims need
        // two pages. The page size follows from this height, so it must be set before the list is
        // loaded.
        grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * 3 + 2);   // header and two claims
        QCoreApplication::processEvents();
        w.报销单列表(ClaimStatus::New);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 2 张"_s);
        QCOMPARE(grid->rows(), 3);
        w.翻页(2);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 2 页 共 2 页"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000003"_s);
        // Page 2 holds only the third claim; its second row stays empty.
        QCOMPARE(grid->textMatrix(2, 1), QString());

        // The new claim becomes number 4. At two claims a page it belongs on page 2 in row 2, the
        // row that was empty a moment ago.
        w.新报销单();
        writeAndSave(w);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 2 张 共 2 张"_s);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->textMatrix(2, 1), u"2026-0104-000004"_s);
        // The highlight covers the data columns up to 7 and stops before the action columns, which
        // begin at 8.
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, 7)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(2, 8)));
    }

    // The summary column takes the grid's spare width; the key column is hidden.
    void columnWidths()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1600, 800);
        w.show();
        QCoreApplication::processEvents();
        w.报销单列表(ClaimStatus::InApproval);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->cols(), 11);
        // Column 10 carries the hidden key in this list, whereas in the list of new claims it is
        // the 作废 action. A column number therefore has a meaning only together with the list
        // shown.
        QCOMPARE(grid->colWidth(10), 0);
        QVERIFY(grid->colWidth(1) > grid->colWidth(4));
        // In a window 1600 wide, at least 1000 must go to column 3.
        QVERIFY(grid->colWidth(3) >= 1000);
    }

    // A click on a data column of the new list highlights columns 0 to 7 and does nothing else.
    void clickHighlightsTheRow()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(2);
        grid->setCol(3);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        // mode() stays empty as long as no claim has been opened, so this shows that the click on
        // column 3 opened nothing.
        QCOMPARE(w.mode(), QString());
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, 5)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(1, 5)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(2, 9)));
    }

    // 凭证打印 hands the claim to the voucher window when the client has one.
    void voucherPrint_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("voucher window") << true;
        QTest::newRow("none") << false;
    }

    // Covers a client with and without the voucher window. Without it the click must simply
    // return, and the test ends there.
    void voucherPrint()
    {
        QFETCH(bool, registered);
        VoucherWindowDouble* voucher = nullptr;
        if (registered)
            fixture_.session().windows().add(u"frm财务凭证打印"_s, [&voucher](QWidget* parent) {
                return voucher = new VoucherWindowDouble(parent);
            });
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(2);
        // The claim window waits while the voucher window is open, modal.
        VoucherPrintRequest received;
        bool modalWhileOpen = false;
        bool closed = false;
        if (registered)
            QTimer::singleShot(0, this, [&] {
                modalWhileOpen = voucher->isVisible() && voucher->windowModality() == Qt::ApplicationModal;
                received = voucher->received;
                voucher->close();
                closed = true;
            });
        child<QPushButton>(w, u"Label1(45)"_s)->click();
        QCOMPARE(voucher != nullptr, registered);
        if (!voucher)
            return;
        QVERIFY(modalWhileOpen);
        QVERIFY(closed);   // before the click returned
        QCOMPARE(received.mode, u"报销单"_s);
        QCOMPARE(received.paymentKind, QString());
        QCOMPARE(received.claimId, w.shownClaim());
        QCOMPARE(one(u"SELECT 报销单编号 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(w.shownClaim())),
                 u"2026-0104-000002"_s);
    }

    // The command bar of a listed claim by its state and by whether the
    // user wrote it: what a state does not offer is hidden.
    void barByStateAndWriter_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown");   // write, refill, payment, steps, notice, drop-downs
        // Builds one data row. "writer" logs in as 0010, who wrote the claim, and other names as
        // 0005. In the six digits 1 means shown: "011100", the writer's refused claim, offers
        // refill, payment state and steps, but no writing, notice or drop-downs.
        const auto row = [](ClaimStatus s, const char* who, const char* shown) {
            QTest::addRow("%s, %s", qPrintable(statusName(s)), who)
                << int(s) << QString::fromLatin1(who == QByteArray("writer") ? "0010" : "0005")
                << QString::fromLatin1(shown);
        };
        row(ClaimStatus::New, "writer", "100001");
        row(ClaimStatus::New, "colleague", "000010");
        row(ClaimStatus::NotApproved, "writer", "010100");
        row(ClaimStatus::NotApproved, "colleague", "000110");
        row(ClaimStatus::CashierRefused, "writer", "011100");
        row(ClaimStatus::CashierRefused, "colleague", "001110");
        row(ClaimStatus::InApproval, "writer", "000100");
        row(ClaimStatus::InPayment, "colleague", "000100");
        row(ClaimStatus::Paid, "writer", "001100");
        row(ClaimStatus::Paid, "colleague", "001100");
    }

    void barByStateAndWriter()
    {
        QFETCH(int, status);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        const QString submitted = u"UPDATE 报销单表 SET 报批日期 = '2026-12-02' WHERE 报销单ID = ?"_s;
        const QString decided = u"UPDATE 报销单表 SET 审批日期 = '2026-12-03', 审批通过 = ? WHERE 报销单ID = ?"_s;
        // Brings claim 000001 into the wanted state by writing the dates and flags that define it,
        // in the order a claim gets them: submitted, decided, then refused by the cashier or paid.
        // InPayment and NotApproved differ only in the value of 审批通过, 1 or 0.
        switch (ClaimStatus(status)) {
        case ClaimStatus::New: break;
        case ClaimStatus::InApproval: fixture_.db().exec(submitted, {id}); break;
        case ClaimStatus::InPayment:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            break;
        case ClaimStatus::NotApproved:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {0, id});
            break;
        case ClaimStatus::CashierRefused:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            fixture_.db().exec(u"UPDATE 报销单表 SET 出纳退回 = 1, 出纳退回日期 = '2026-12-05', 出纳退回原因 = '发票不全'"
                               " WHERE 报销单ID = ?"_s, {id});
            break;
        case ClaimStatus::Paid:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            fixture_.db().exec(u"UPDATE 报销单表 SET 财务支付确认日期 = '2026-12-06', 报销支付单编号 = 'ZF001'"
                               " WHERE 报销单ID = ?"_s, {id});
            break;
        }
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus(status));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Looks the claim up by its number, as its place depends on what else the list holds. The
        // search starts below the caption row, and running off the end means that the claim is not
        // in the list its state calls for.
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000001"_s)
            ++row;
        QVERIFY(row < grid->rows());
        w.MSFlexGrid1_DblClick(row);
        QCOMPARE(w.mode(), statusName(ClaimStatus(status)));
        // The window is never shown in this test, so isVisible() would be false for all its
        // children. isHidden() tells whether the widget itself was hidden, whatever its window
        // does.
        const auto visible = [&w](const QString& name) { return child<QWidget>(w, name)->isHidden() ? u'0' : u'1'; };
        QString seen;
        // The digits are collected in the order of the data column. Controls that appear together
        // add just one: the next two must equal the digit last added, and Command10(2) must
        // likewise match Command10(0).
        seen += visible(u"Label1(32)"_s);
        QCOMPARE(visible(u"Label1(33)"_s), seen.back());
        QCOMPARE(visible(u"Label1(34)"_s), seen.back());
        seen += visible(u"Label1(37)"_s);
        seen += visible(u"Label1(38)"_s);
        seen += visible(u"Label1(39)"_s);
        seen += visible(u"Label1(41)"_s);
        seen += visible(u"Command10(0)"_s);
        QCOMPARE(visible(u"Command10(2)"_s), seen.back());
        QCOMPARE(seen, shown);
        if (seen.at(4) == u'1')
            QCOMPARE(child<QLabel>(w, u"Label1(41)"_s)->text(), u"非本人报销单  0010"_s);
        // Only refused and paid claims have their payment text compared. The date goes through the
        // runtime's formatter, so the test pins down the wording and line breaks around it.
        const QString payment = child<QPlainTextEdit>(w, u"Text13"_s)->toPlainText();
        if (ClaimStatus(status) == ClaimStatus::CashierRefused)
            QCOMPARE(payment, platform::rt::format(QDateTime(QDate(2026, 12, 5), QTime(0, 0)))
                                  + u" 报销单被出纳退回\n   出纳退回原因:\n发票不全"_s);
        else if (ClaimStatus(status) == ClaimStatus::Paid)
            QCOMPARE(payment, u"在 "_s + platform::rt::format(QDateTime(QDate(2026, 12, 6), QTime(0, 0)))
                                  + u" 支付\n支付单编号 【ZF001】"_s);
        // Writing the refused claim again hides the two state panels.
        if (seen.at(1) == u'1') {
            child<QPushButton>(w, u"Label1(37)"_s)->click();
            QCOMPARE(w.mode(), u"重新填报"_s);
            QVERIFY(child<QWidget>(w, u"Label1(38)"_s)->isHidden());
            QVERIFY(child<QWidget>(w, u"Label1(39)"_s)->isHidden());
            QVERIFY(!child<QWidget>(w, u"Label1(32)"_s)->isHidden());
            QVERIFY(child<QWidget>(w, u"Label1(37)"_s)->isHidden());
        }
    }

    // Column 8 of the lists after approval shows its date as the runtime
    // shows a date: the short date, followed by the time of day when the
    // value has one.
    void listDateColumn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("shown");
        // The three times cover the forms a date can take: 16:30 gains its seconds, 9:05:07 keeps
        // a single-digit hour but two-digit minutes, and midnight drops the time altogether.
        const QDateTime afternoon(QDate(2026, 12, 2), QTime(16, 30));
        const QDateTime morning(QDate(2026, 12, 5), QTime(9, 5, 7));
        const QDateTime midnight(QDate(2026, 12, 6), QTime(0, 0));
        QTest::newRow("支付中") << int(ClaimStatus::InPayment) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("未批准") << int(ClaimStatus::NotApproved) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("未批准 at midnight") << int(ClaimStatus::NotApproved) << midnight << u"2026/12/6"_s;
        QTest::newRow("出纳拒付") << int(ClaimStatus::CashierRefused) << morning << u"2026/12/5 9:05:07"_s;
        QTest::newRow("出纳拒付 at midnight") << int(ClaimStatus::CashierRefused) << midnight << u"2026/12/6"_s;
        QTest::newRow("已支付") << int(ClaimStatus::Paid) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("已支付 at midnight") << int(ClaimStatus::Paid) << midnight << u"2026/12/6"_s;
    }

    void listDateColumn()
    {
        QFETCH(int, status);
        QFETCH(QDateTime, at);
        QFETCH(QString, shown);
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        const bool approved = ClaimStatus(status) != ClaimStatus::NotApproved;
        // The lists 支付中 and 未批准 show the approval date, the other two a later date. For those the
        // approval is set to 1 December 10:00, different from the tested value, so a column
        // reading the wrong date would not match.
        const bool approvalDate = ClaimStatus(status) == ClaimStatus::InPayment || !approved;
        fixture_.db().exec(u"UPDATE 报销单表 SET 报批日期 = ?, 审批日期 = ?, 审批通过 = ? WHERE 报销单ID = ?"_s,
                           {QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
                            approvalDate ? at : QDateTime(QDate(2026, 12, 1), QTime(10, 0)), approved ? 1 : 0, id});
        if (ClaimStatus(status) == ClaimStatus::CashierRefused)
            fixture_.db().exec(u"UPDATE 报销单表 SET 出纳退回 = 1, 出纳退回日期 = ? WHERE 报销单ID = ?"_s, {at, id});
        if (ClaimStatus(status) == ClaimStatus::Paid)
            fixture_.db().exec(u"UPDATE 报销单表 SET 财务支付确认日期 = ? WHERE 报销单ID = ?"_s, {at, id});
        frm报销单处理 w(fixture_.session());
        // Derives the tab's number from the numeric value of ClaimStatus: 未批准 is Label1(25), thus
        // 19 + 2 * 3. Renumbering the enum would make this click another tab.
        child<QPushButton>(w, u"Label1(%1)"_s.arg(19 + 2 * status))->click();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000001"_s)
            ++row;
        QVERIFY(row < grid->rows());
        QCOMPARE(grid->textMatrix(row, 8), shown);
    }

    // The status tabs stand top to bottom in this order.
    void statusTabsInOrder()
    {
        frm报销单处理 w(fixture_.session());
        QStringList order;
        QList<QPushButton*> tabs;
        // Gathers the tabs by number, which is not the order they stand in: 未批准 has number 25 but
        // comes after 已支付.
        for (int index : {19, 21, 23, 25, 27, 29})
            tabs << child<QPushButton>(w, u"Label1(%1)"_s.arg(index));
        // Sorts by position in the parent's layout, which is known without showing the window.
        // This needs the tabs to be direct items of one layout, since indexOf() gives -1 for a
        // widget it does not hold.
        std::sort(tabs.begin(), tabs.end(), [](QPushButton* a, QPushButton* b) {
            const auto* layout = a->parentWidget()->layout();
            return layout->indexOf(a) < layout->indexOf(b);
        });
        for (QPushButton* t : tabs)
            order << t->text();
        QCOMPARE(order, (QStringList{u"新报销单"_s, u"审批中"_s, u"支付中"_s, u"已支付"_s, u"未批准"_s, u"出纳拒付"_s}));
    }

    // Tab goes down the status tabs in the order they stand, 已支付 after
    // 支付中 and 出纳拒付 last.
    void statusTabsTabInOrder()
    {
        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Key focus exists only in the active window, so the window is activated before the first
        // tab is entered.
        testing::drive::makeActive(&w);
        testing::drive::tabInto(child<QPushButton>(w, u"Label1(19)"_s));
        QStringList order;
        // Notes the focused tab first and presses Tab afterwards, so the starting tab is the first
        // of the six. Focus on something that is no button is recorded as "(no tab)" and shows in
        // the comparison.
        for (int i = 0; i < 6; ++i) {
            auto* at = qobject_cast<QPushButton*>(QApplication::focusWidget());
            order << (at ? at->text() : u"(no tab)"_s);
            testing::drive::keyAtFocus(Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{u"新报销单"_s, u"审批中"_s, u"支付中"_s, u"已支付"_s, u"未批准"_s, u"出纳拒付"_s}));
    }

    // A claim in approval shows its steps and its payment state; its payment
    // summary line starts empty (the card and payee panels compose it).
    void approvalStepsAndPaymentState()
    {
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        fixture_.db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 发卡银行 = '中国工商银行', 银行卡号 = '6222',"
                           " 报销人 = '吴刚' WHERE 报销单ID = ?"_s, {id});
        // Two steps for the same claim: the first agreed, with date, opinion and approver; the
        // second still open, its 同意 being 0 and the rest NULL. A 0 without a date thus has to read
        // as waiting, not as refused.
        fixture_.db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批意见, 审批人)"
                           " VALUES (?, '0104', 'GW005', 1, 1, '2026-12-03 10:00:00', '同意报销', '陈静'),"
                           " (?, '0104', 'GW003', 2, 0, NULL, NULL, NULL)"_s, {id, id});
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::InApproval);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(1);
        // In this list column 9 opens the claim, where the list of new claims uses column 8.
        grid->setCol(9);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(w.mode(), u"审批中"_s);
        // Bank and card number are stored with the claim, yet the summary line must not be filled
        // from them on opening.
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(), QString());
        QCOMPARE(child<QComboBox>(w, u"Text5(4)"_s)->currentText(), u"吴刚"_s);
        auto* steps = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // One caption row and the two steps inserted above.
        QCOMPARE(steps->rows(), 3);
        QCOMPARE((QStringList{steps->textMatrix(1, 1), steps->textMatrix(1, 2), steps->textMatrix(1, 3),
                              steps->textMatrix(1, 5)}),
                 (QStringList{u"工程部 经理"_s, u"陈静"_s, u"同意报销"_s, u"√"_s}));
        // The waiting step: no approver yet, so the post's holder; no mark.
        QCOMPARE((QStringList{steps->textMatrix(2, 1), steps->textMatrix(2, 2), steps->textMatrix(2, 4),
                              steps->textMatrix(2, 5)}),
                 (QStringList{u"工程部 经理"_s, u"李娜"_s, u"在审批中"_s, QString()}));
        QVERIFY(child<QWidget>(w, u"Label1(38)"_s)->isHidden());   // no payment state while in approval
        child<QPushButton>(w, u"Label1(39)"_s)->click();
        QVERIFY(!child<QWidget>(w, u"Picture7"_s)->isHidden());
        // Read-only: a click on the summary opens no editor.
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        // Goes through the handler of the summary grid for a cell that could be edited in a claim
        // being written; in this mode the edit box Text1 has to stay hidden.
        lines->setRow(1);
        lines->setCol(1);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QVERIFY(child<QLineEdit>(w, u"Text1"_s)->isHidden());
    }
};

// The class is declared in a .cpp file, so its moc output is included right after; without that
// include the code behind Q_OBJECT would be undefined when linking.
QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowList)
#include "test_ClaimWindowList.moc"
