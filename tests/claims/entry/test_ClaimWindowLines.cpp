#include "claims/entry/ClaimWindowFixture.h"

// A claim's lines: typing, pasting and keys in them, their editors, amounts and totals.
class TestClaimWindowLines : public QObject, ClaimWindowFixture {
    Q_OBJECT

private slots:
    void init() { ClaimWindowFixture::init(); }

    // A line's stored amount wider than the 金额 column shows cut in its
    // cell, formatted "0.00", and whole as the cell's tip under the pointer,
    // so the user can read the figure a save writes; an amount that fits
    // has no tip.
    void aCutAmountShowsWholeInItsTip()
    {
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET 金额 = 9876543210987.65 WHERE ID = "_s + firstLine);
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1024, 700);
        auto* w = new frm报销单处理(fixture_.session());
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        mdi->setActiveSubWindow(sub);
        auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QTRY_COMPARE(list->textMatrix(1, 1), u"2026-0104-000001"_s);
        testing::drive::clickCell(list, 1, 8);   // 填报
        QTRY_VERIFY(sub->isMaximized());
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        QTRY_VERIFY(lines->isVisible());
        QCOMPARE(lines->textMatrix(1, 4), u"9876543210987.65"_s);
        QVERIFY(lines->fittingWidth(1, 4) > lines->colWidth(4));   // cut in its cell
        const auto tipOver = [lines](int row) {
            const QModelIndex cell = lines->model()->index(row, 4);
            const QPoint at = lines->visualRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, lines->viewport()->mapToGlobal(at));
            QApplication::sendEvent(lines->viewport(), &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            return tip;
        };
        QCOMPARE(tipOver(1), u"9876543210987.65"_s);
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(lines->rows() > 2);
        QCOMPARE(tipOver(2), QString());
    }

    // The cells follow their editors as they are typed into; Esc puts back
    // what the cell showed when its editor opened, in the cell, the editor
    // and the totals, and the save then stores the line as it was.
    void escPutsBackTheCellAsItWas_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // the cell's text when its editor opened
        QTest::newRow("摘要") << 1 << u"Text1"_s << u"改过"_s << u"办公用品"_s;
        QTest::newRow("金额") << 4 << u"Text2"_s << u"123.4"_s << u"480.00"_s;
        QTest::newRow("税额") << 5 << u"Text2"_s << u"15"_s << u"0"_s;   // a tax opens as a plain number
    }

    void escPutsBackTheCellAsItWas()
    {
        QFETCH(int, col);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: 办公用品 480.00 and 打印耗材 200.00
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* total = child<QLabel>(w, u"Label1(54)"_s);
        QCOMPARE(total->text(), u"￥680.00"_s);
        testing::drive::clickCell(lines, 1, col);
        auto* box = child<QLineEdit>(w, editor);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(box->text(), shown);
        box->selectAll();
        testing::drive::type(box, typed);
        QCOMPARE(lines->textMatrix(1, col), typed);   // the cell follows the typing
        QTest::keyClick(box, Qt::Key_Control);        // Ctrl alone changes nothing
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), shown);
        QCOMPARE(lines->textMatrix(1, col), shown);
        QCOMPARE(total->text(), u"￥680.00"_s);
        QVERIFY(box->isVisible());

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(one(u"SELECT d.摘要 || '|' || printf('%.2f', d.金额) || '|' || printf('%.2f', COALESCE(d.税额, 0))"
                     " FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                     " WHERE h.报销单编号 = '2026-0104-000001' ORDER BY d.ID LIMIT 1"_s),
                 u"办公用品|480.00|0.00"_s);
    }

    // Deleting a row keeps the totals with the lines left.
    void totalsFollowDeletion()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥680.00"_s);
        w.MSFlexGrid5_Click(2, 0);   // the delete button beside the second line
        fixture_.messages().answers = {platform::Answer::Yes};
        w.删除明细();
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥480.00"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s), u"0"_s);
    }

    // The lines are edited in place: the summary grows the grid, Enter moves
    // on, the tax opens as a plain number, amounts keep the totals.
    void linesEditedInPlace()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* summary = child<QLineEdit>(w, u"Text1"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        lines->setRow(1);
        lines->setCol(1);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QVERIFY(!summary->isHidden());
        summary->insert(u"午餐"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        QCOMPARE(lines->rows(), 3);
        QTest::keyClick(summary, Qt::Key_Return);
        QCOMPARE(lines->col(), 3);
        QVERIFY(!child<QPushButton>(w, u"Command10(3)"_s)->isHidden());
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QTest::keyClicks(amount, u"12.3.a-5"_s);   // a second point, a letter and a minus are dropped
        QCOMPARE(lines->textMatrix(1, 4), u"12.35"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥12.35"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->col(), 5);
        QCOMPARE(amount->text(), u"0"_s);   // the blank tax opened as 0
        amount->selectAll();
        QTest::keyClicks(amount, u"12.50"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->textMatrix(1, 5), u"12.50"_s);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(amount->text(), u"12.5"_s);
        QCOMPARE(lines->textMatrix(1, 5), u"12.5"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(amount->isHidden());
    }

    // Seven lines at the most: typing into the seventh adds no row.
    void linesStopAtSeven()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        for (int r = 1; r <= 7; ++r) {
            lines->setRow(r);
            lines->setCol(1);
            w.MSFlexGrid5_Click(lines->row(), lines->col());
            QTest::keyClicks(child<QLineEdit>(w, u"Text1"_s), u"x"_s);
        }
        QCOMPARE(lines->rows(), 8);
    }

    // The delete button shows level with a clicked line that holds something,
    // only while the claim can be edited.
    void deleteButtonBesideTheLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shown");
        QTest::newRow("writer, filled line") << u"0010"_s << 2 << true;
        QTest::newRow("writer, entry row") << u"0010"_s << 3 << false;
        QTest::newRow("colleague") << u"0005"_s << 2 << false;
    }

    void deleteButtonBesideTheLine()
    {
        QFETCH(QString, user);
        QFETCH(int, row);
        QFETCH(bool, shown);
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: two lines
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* button = child<QPushButton>(w, u"Picture4"_s);
        lines->setRow(row);
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(button->isVisible(), shown);
        if (!shown)
            return;
        const QRect cell = lines->visualRect(lines->model()->index(row, 1));
        const int middle = button->mapTo(&w, button->rect().center()).y();
        QVERIFY(middle >= lines->viewport()->mapTo(&w, cell.topLeft()).y());
        QVERIFY(middle <= lines->viewport()->mapTo(&w, cell.bottomLeft()).y());
        QVERIFY(button->mapTo(&w, QPoint(button->width(), 0)).x() <= lines->mapTo(&w, QPoint(0, 0)).x());
        fixture_.messages().answers = {platform::Answer::No};
        button->click();
        QCOMPARE(fixture_.messages().texts().last(), u"确认要删除打印耗材这个报销内容"_s);
    }

    // Claim 000001 open at two stations. The other station submits it,
    // voids it or deletes its second line; then 删除 beside that line here,
    // answered 是, is refused in words, nothing goes, and the lines show as
    // stored.
    void aLineDeletedAfterAnotherStationActedIsRefused_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("提交") << u"submit"_s << claimTexts::notEditable << QStringList{u"办公用品"_s, u"打印耗材"_s};
        QTest::newRow("作废") << u"void"_s << claimTexts::notEditable << QStringList{u"办公用品"_s, u"打印耗材"_s};
        QTest::newRow("line deleted") << u"delete"_s << claimTexts::lineGone << QStringList{u"办公用品"_s};
    }

    void aLineDeletedAfterAnotherStationActedIsRefused()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QFETCH(QStringList, lines);
        // What 000001 needs to be submitted: a budget of this year, the second line's invoice.
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        fixture_.db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 金额) SELECT ID, 200 FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s);
        const qint64 id = fixture_.db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s)
                              .toLongLong();
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: two lines
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(grid, 2, 4);
        auto* button = child<QPushButton>(w, u"Picture4"_s);
        QVERIFY(button->isVisible());

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        frm报销单处理 there(*station);
        there.报销单列表(ClaimStatus::New);
        there.MSFlexGrid1_DblClick(1);
        fixture_.messages().answers = {platform::Answer::Yes};
        if (meanwhile == u"submit"_s) {
            QVERIFY(there.提交检查(id));
        } else if (meanwhile == u"void"_s) {
            QVERIFY(there.报销单作废(id));
        } else {
            there.MSFlexGrid5_Click(2, 4);
            there.删除明细();
        }
        const QString stored = u"SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 报销单ID = %1"_s.arg(id);
        QCOMPARE(fixture_.directly(stored), QStringList{QString::number(lines.size())});

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        button->click();
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确认要删除打印耗材这个报销内容"_s, refusal}));
        QCOMPARE(fixture_.directly(stored), QStringList{QString::number(lines.size())});
        QStringList shown;
        for (int r = 1; r < grid->rows(); ++r)
            if (!grid->textMatrix(r, 1).isEmpty())
                shown << grid->textMatrix(r, 1);
        QCOMPARE(shown, lines);
    }

    // Letters typed on the lines grid go into the editor of its current
    // cell, in place of its text: "Hotel 8" typed on line 2's 摘要, reached
    // with the arrow keys, is line 2's summary. No letter makes another line
    // current (a search by the letters typed would find "Taxi 45" at "t").
    void aKeyTypedOnTheLinesGoesIntoTheCurrentLine()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        const QStringList summaries{u"北京出差高铁票"_s, u"3 nights"_s, u"Taxi 45"_s};
        for (int row = 1; row <= 3; ++row) {
            typeSummary(w, row, summaries[row - 1]);
            testing::drive::keyAtFocus(Qt::Key_Return);   // on to the line's 科目 button
            w.设置科目(u"660202"_s, u"差旅费"_s);
            testing::drive::clickCell(lines, row, 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            testing::drive::typeAtFocus(u"100"_s);
            testing::drive::keyAtFocus(Qt::Key_Return);   // on to 税额
            testing::drive::keyAtFocus(Qt::Key_Return);   // the keys back on the grid
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        testing::drive::keyAtFocus(Qt::Key_Up);
        for (int i = 0; i < 4; ++i)
            testing::drive::keyAtFocus(Qt::Key_Left);
        QCOMPARE(lines->row(), 2);
        QCOMPARE(lines->col(), 1);
        testing::drive::typeAtFocus(u"Hotel 8"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(lines->textMatrix(2, 1), u"Hotel 8"_s);
        QCOMPARE(lines->textMatrix(3, 1), u"Taxi 45"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT 摘要 || '|' || printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 (QStringList{u"北京出差高铁票|100.00"_s, u"Hotel 8|100.00"_s, u"Taxi 45|100.00"_s}));
    }

    // The text an input method takes on the lines grid (a Chinese word, handed
    // over as a text and not as keys) goes where a typed letter goes: "酒店"
    // taken on line 1's 摘要, reached with the arrow keys, replaces its text,
    // whether the method showed what it was composing first or not.
    void anInputMethodsTextOnTheLinesGoesIntoTheCurrentLine_data()
    {
        QTest::addColumn<bool>("composed");
        QTest::newRow("taken at once") << false;
        QTest::newRow("composed, then taken") << true;
    }

    void anInputMethodsTextOnTheLinesGoesIntoTheCurrentLine()
    {
        QFETCH(bool, composed);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        typeSummary(w, 1, u"出差"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to the line's 科目 button
        w.设置科目(u"660202"_s, u"差旅费"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, u"Text2"_s)));
        testing::drive::typeAtFocus(u"300"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to 税额
        testing::drive::keyAtFocus(Qt::Key_Return);   // the keys back on the grid
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        for (int i = 0; i < 4; ++i)
            testing::drive::keyAtFocus(Qt::Key_Left);
        QCOMPARE(lines->row(), 1);
        QCOMPARE(lines->col(), 1);
        QInputMethodQueryEvent takesText(Qt::ImEnabled);   // what a method asks before it hands text over
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &takesText);
        QVERIFY(takesText.value(Qt::ImEnabled).toBool());
        if (composed) {
            QInputMethodEvent composing(u"jiudian"_s, {});
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composing);
            QCOMPARE(lines->textMatrix(1, 1), u"出差"_s);
        }
        QInputMethodEvent word;
        word.setCommitString(u"酒店"_s);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &word);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(lines->textMatrix(1, 1), u"酒店"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT 摘要 || '|' || printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 QStringList{u"酒店|300.00"_s});
    }

    // A figure the amount editor refuses, left in it, stops only what saves:
    // 保存 shows the editor's message and keeps it there with the focus, and
    // so does Tab; 退出 closes the window and 返回 goes back to the list,
    // dropping the figure, and nothing is stored.
    void aRefusedAmountStopsOnlyTheSave_data()
    {
        QTest::addColumn<QString>("action");   // a button's name, or "Tab"
        QTest::addColumn<bool>("refused");
        QTest::newRow("退出") << u"Label1(35)"_s << false;
        QTest::newRow("返回") << u"Label1(36)"_s << false;
        QTest::newRow("保存") << u"Label1(32)"_s << true;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }

    void aRefusedAmountStopsOnlyTheSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: 办公用品 480.00 and 打印耗材 200.00
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString stored = u"SELECT group_concat(a, '|') FROM (SELECT printf('%.2f', d.金额) AS a"
                               " FROM 报销单明细 d NOT INDEXED JOIN 报销单表 h NOT INDEXED ON h.报销单ID = d.报销单ID"
                               " WHERE h.报销单编号 = '2026-0104-000001' COLLATE BINARY ORDER BY d.ID)"_s;
        QCOMPARE(fixture_.directly(stored), QStringList{u"480.00|200.00"_s});
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        if (action == u"Tab"_s)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        else
            testing::drive::click(w, action);
        QCOMPARE(fixture_.messages().texts(), refused ? QStringList{platform::amountTexts::twoDecimals} : QStringList());
        QCOMPARE(fixture_.directly(stored), QStringList{u"480.00|200.00"_s});
        if (refused) {
            QVERIFY(w.isVisible());
            QVERIFY(amount->isVisible());
            QCOMPARE(amount->text(), u"12.555"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        } else if (action == u"Label1(35)"_s) {
            QVERIFY(!w.isVisible());
        } else {
            QVERIFY(w.isVisible());
            QVERIFY(child<QWidget>(w, u"Picture8"_s)->isVisible());
            QVERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
        }
    }

    // Ctrl+F4 in the main window closes the claim window as its frame's
    // close box does, a figure the amount editor refuses left in it: no
    // message, nothing stored.
    void ctrlF4ClosesOverARefusedAmount()
    {
        registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        testing::drive::makeActive(&main);
        QPointer<platform::ChildWindow> opened = main.openWindow(u"报销单填报"_s);
        auto* w = dynamic_cast<frm报销单处理*>(opened.data());
        QVERIFY(w);
        QTRY_VERIFY(main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget() == w);
        testing::drive::click(*w, u"cmdNew"_s);
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(*w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString claims = u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s;
        const QStringList before = fixture_.directly(claims);
        fixture_.messages().clear();
        testing::drive::keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(fixture_.directly(claims), before);
    }

    // Enter in an editor opened on a stored figure and left as it opened
    // takes nothing: no refusal of a figure the user never typed, and the
    // save writes it back as stored, to the ten-thousandth.
    void enterOnAStoredFigureKeepsIt_data()
    {
        QTest::addColumn<QString>("figure");   // the first line's column set in the file
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("enters");       // Enter from the amount goes on to the tax
        QTest::addColumn<QString>("stored");   // 金额|税额
        QTest::addColumn<bool>("pastTheEdge"); // of what the embedded file keeps exactly
        QTest::newRow("tax of four decimals") << u"税额"_s << u"12.3456"_s << 5 << 1 << u"480.0000|12.3456"_s << false;
        QTest::newRow("tax past what may be typed")
            << u"税额"_s << u"600000000000.5"_s << 5 << 1 << u"480.0000|600000000000.5000"_s << true;
        QTest::newRow("amount past what may be typed")
            << u"金额"_s << u"600000000000.5"_s << 4 << 2 << u"600000000000.5000|0.0000"_s << true;
    }

    void enterOnAStoredFigureKeepsIt()
    {
        QFETCH(QString, figure);
        QFETCH(QString, value);
        QFETCH(int, col);
        QFETCH(int, enters);
        QFETCH(QString, stored);
        QFETCH(bool, pastTheEdge);
        if (fixture_.onServer() && pastTheEdge)
            QSKIP("a figure past the edge of the embedded file");
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET %1 = %2 WHERE ID = "_s.arg(figure, value) + firstLine);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, col);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        fixture_.messages().clear();
        for (int i = 0; i < enters; ++i)
            testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(amount->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', d.金额) || '|' || printf('%.4f', COALESCE(d.税额, 0))"
                                   " FROM 报销单明细 d NOT INDEXED JOIN 报销单表 h NOT INDEXED ON h.报销单ID = d.报销单ID"
                                   " WHERE h.报销单编号 = '2026-0104-000001' COLLATE BINARY ORDER BY d.ID LIMIT 1"_s),
                 QStringList{stored});
    }

    // The balance popup beside a line's 余额 cell only shows a figure: the
    // lines keep their keys while it stands. A click on another line's 金额
    // opens its editor, the figure typed there is what the line then holds
    // and what the save stores, and Tab still stops on the lines. With the
    // popup closed first, alike.
    void theBalancePopupLeavesTheLinesTheirKeys_data()
    {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("popup shown") << false;
        QTest::newRow("popup closed by its ×") << true;
    }
    void theBalancePopupLeavesTheLinesTheirKeys()
    {
        QFETCH(bool, closedFirst);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: 办公用品 480, 打印耗材 200
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(lines->textMatrix(2, 4), u"200.00"_s);
        testing::drive::clickCell(lines, 1, 7);   // 余额 of the first line
        auto* popup = child<QWidget>(w, u"Frame2"_s);
        QVERIFY(popup->isVisible());
        if (closedFirst) {
            QTest::mouseClick(child<QPushButton>(w, u"Label1(42)"_s), Qt::LeftButton);
            QVERIFY(!popup->isVisible());
        }
        QVERIFY(lines->focusPolicy() != Qt::NoFocus);
        testing::drive::clickCell(lines, 2, 4);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, u"333"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to 税额
        testing::drive::keyAtFocus(Qt::Key_Return);   // 税额 closes the editor
        QCOMPARE(lines->textMatrix(2, 4), u"333"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        bool tabReachesTheLines = false;
        for (int i = 0; i < 40 && !tabReachesTheLines; ++i) {
            testing::drive::keyAtFocus(Qt::Key_Tab);
            tabReachesTheLines = QApplication::focusWidget() == lines;
        }
        QVERIFY2(tabReachesTheLines, "Tab passes the lines by");
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', d.金额) FROM 报销单明细 d NOT INDEXED"
                                   " WHERE d.摘要 = '打印耗材' COLLATE BINARY"_s),
                 QStringList{u"333.00"_s});
    }

    // The keys stay in the lines: Enter in 摘要 gives them to the line's
    // 科目 button, Enter in 税额 to the grid, and the next key empties
    // nothing the user wrote.
    void keysStayInTheLines_data()
    {
        QTest::addColumn<bool>("viaTax");
        QTest::newRow("Enter in 摘要, then Space") << false;
        QTest::newRow("Enter in 金额 and 税额, then Space") << true;
    }

    void keysStayInTheLines()
    {
        QFETCH(bool, viaTax);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QCOMPARE(w.mode(), u"新增"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        auto* summary = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        testing::drive::type(summary, u"午餐"_s);
        QTest::keyClick(summary, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QPushButton>(w, u"Command10(3)"_s)));
        if (viaTax) {
            testing::drive::clickCell(lines, 1, 4);
            auto* amount = child<QLineEdit>(w, u"Text2"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            QTest::keyClicks(amount, u"12"_s);
            QTest::keyClick(amount, Qt::Key_Return);   // on to 税额
            QTest::keyClick(amount, Qt::Key_Return);   // 税额 closes the editor
            QVERIFY(amount->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.mode(), u"新增"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        if (viaTax)
            QCOMPARE(lines->textMatrix(1, 4), u"12"_s);
        QVERIFY(!child<QPushButton>(w, u"cmdNew"_s)->hasFocus());
    }

    // Down out of a line's 摘要 goes to the 摘要 of the line below, where the
    // next word is typed; the line above keeps its own.
    void downOutOfTheSummaryGoesToTheNextLine()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, u"Text1"_s)));
        testing::drive::typeAtFocus(u"午餐"_s);
        testing::drive::keyAtFocus(Qt::Key_Down);
        testing::drive::typeAtFocus(u"晚餐"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        QCOMPARE(lines->textMatrix(2, 1), u"晚餐"_s);
    }

    // An amount has cents and nothing finer: a third decimal typed into a
    // line is refused where it is typed, the editor staying on the cell, and
    // one in a line at the save stores nothing.
    void amountsKeepTwoDecimals()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 4);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QTest::keyClicks(amount, u"2500.005"_s);
        fixture_.messages().clear();
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QCOMPARE(lines->col(), 4);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Return);   // 2500.00 goes on to 税额
        QCOMPARE(lines->col(), 5);

        const QString claims = fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0);
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        typeSummary(w, 1, u"出差"_s);
        w.MSFlexGrid5_Click(1, 2);
        w.设置科目(u"660202"_s, u"差旅费"_s);
        // The third decimal typed again and left in the open editor: 保存
        // refuses it in the editor's words and writes nothing.
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        QTest::keyClicks(amount, u"2500.005"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(amount->text(), u"2500.005"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0), claims);
    }

    // A figure pasted into the amount editor is read, not dropped; one with
    // a third decimal never stays in the cell or the total, and the save
    // refuses it as the editor does, judged on the digits typed.
    void linesReadPastedFiguresAndCountNoRefusedOne()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        auto* total = child<QLabel>(w, u"Label1(54)"_s);
        const auto paste = [&](int row, const QString& text) {
            testing::drive::clickCell(lines, row, 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            QApplication::clipboard()->setText(text);
            amount->selectAll();
            amount->paste();
        };
        paste(1, u"2,000.00"_s);
        QCOMPARE(amount->text(), u"2000.00"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"2000.00"_s);
        QCOMPARE(total->text(), u"￥2000.00"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->col(), 5);

        paste(2, u"１２．５"_s);   // full-width, as an input method gives them
        QCOMPARE(lines->textMatrix(2, 4), u"12.5"_s);
        QTest::keyClicks(amount, u"55"_s);   // 12.555
        QCOMPARE(lines->textMatrix(2, 4), QString());
        QCOMPARE(total->text(), u"￥2000.00"_s);
        fixture_.messages().clear();
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QCOMPARE(lines->textMatrix(2, 4), QString());
        QCOMPARE(total->text(), u"￥2000.00"_s);
        QTest::keyClicks(amount, u"12.55"_s);   // over the refused figure, which stays selected
        QCOMPARE(lines->textMatrix(2, 4), u"12.55"_s);
        QCOMPARE(total->text(), u"￥2012.55"_s);
        QTest::keyClick(amount, Qt::Key_Return);

        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        for (int row : {1, 2}) {
            typeSummary(w, row, u"出差"_s);
            w.MSFlexGrid5_Click(row, 2);
            w.设置科目(u"660202"_s, u"差旅费"_s);
        }
        // A figure the editor refuses, left in it without Enter: the save
        // refuses it in the editor's words, and so does a move to another
        // line; nothing is written and the editor keeps the figure.
        testing::drive::clickCell(lines, 2, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        QTest::keyClicks(amount, u"12.55000001"_s);
        const QString claims = fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0), claims);
        fixture_.messages().clear();
        testing::drive::clickCell(lines, 1, 1);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(amount->text(), u"12.55000001"_s);
        QCOMPARE(lines->row(), 2);

        // Put right in the open editor, still without Enter: saved as shown.
        amount->selectAll();
        QTest::keyClicks(amount, u"12.55"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 (QStringList{u"2000.00"_s, u"12.55"_s}));
    }

    // A figure pasted into the amount editor that is none (a minus sign, a
    // word) is dropped with a word why; one typed key of it is dropped
    // silently, as the editor takes digits and one point only.
    void linesSayWhyAPastedTextIsNoFigure()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 5);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        fixture_.messages().clear();
        QTest::keyClicks(amount, u"-"_s);
        QCOMPARE(amount->text(), u"0"_s);
        QCoreApplication::processEvents();
        QVERIFY(fixture_.messages().texts().isEmpty());
        for (const QString pasted : {u"-5"_s, u"约60"_s}) {
            QApplication::clipboard()->setText(pasted);
            amount->selectAll();
            amount->paste();
            QCOMPARE(amount->text(), u"0"_s);
            QTRY_COMPARE(fixture_.messages().texts(), QStringList{shell::digitsAndPointText});
            QCOMPARE(lines->textMatrix(1, 5), u"0"_s);
            fixture_.messages().clear();
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowLines)
#include "test_ClaimWindowLines.moc"
