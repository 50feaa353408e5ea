#include "platform/grid/FlexGridHelpers.h"
#include "support/GuardedMain.h"

// The editors laid over the grid's cells: opening, committing, and leaving them.
class TestFlexGridEditors : public QObject {
    Q_OBJECT

private slots:
    // An editor laid over a cell hands its text to the window before the
    // user leaves it: a refused text keeps the press, the key and the
    // window's action from going on; a hidden editor is not asked.
    void anOpenEditorIsCommittedFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void anOpenEditorIsCommittedFirst()
    {
        QFETCH(bool, takes);
        QWidget window;
        GridWithEditor with(window, takes);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const int& asked = with.asked;
        connect(grid, &FlexGrid::cellActivated, grid, [] {});   // a grid that activates
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(grid, &FlexGrid::rowChosen);
        QSignalSpy activated(grid, &FlexGrid::cellActivated);

        editor->hide();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 1, 1));
        QCOMPARE(asked, 0);
        QCOMPARE(chosen.size(), 1);

        editor->setGeometry(grid->visualRect(grid->model()->index(1, 2)));
        editor->show();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 3, 1));
        QCOMPARE(asked, 1);
        QCOMPARE(chosen.size(), takes ? 2 : 1);
        QCOMPARE(activated.size(), takes ? 2 : 1);
        QCOMPARE(grid->row(), takes ? 3 : 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(asked, 2);
        QCOMPARE(grid->row(), takes ? 2 : 1);
    }

    // Every action of the window, not only the grid's, takes an open
    // editor's text first: a button pressed with the mouse or the keyboard,
    // its mnemonic, a shortcut typed in the editor, a key in another box. A
    // refusal drops the action and gives the editor back its focus. Another
    // window's press asks nothing, nor does the editor's own typing.
    void everyActionCommitsTheEditorFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void everyActionCommitsTheEditorFirst()
    {
        QFETCH(bool, takes);
        platform::ChildWindow window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(4);
        layout->addWidget(grid);
        auto* save = new QPushButton(u"保存(&S)"_s, &window);
        layout->addWidget(save);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        int saved = 0;
        connect(save, &QPushButton::clicked, &window, [&] { ++saved; });
        int shortcuts = 0;
        auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+P"_s), &window);
        connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });
        auto* editor = new QLineEdit(grid->viewport());
        int asked = 0;
        grid->addCellEditor(editor, [&] {
            ++asked;
            return takes;
        });
        QWidget elsewhere;   // another window of the client
        auto* elsewhereButton = new QPushButton(u"别处"_s, &elsewhere);
        window.resize(640, 440);
        window.show();
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setTextMatrix(1, 2, u"12.50"_s);
        editor->setGeometry(grid->visualRect(grid->model()->index(1, 2)));
        editor->setText(u"12.50"_s);
        editor->show();
        editor->setFocus();

        QTest::keyClicks(editor, u"3"_s);
        QCOMPARE(asked, 0);   // typing is the editor's own

        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(saved, takes ? 1 : 0);
        QVERIFY(editor->hasFocus() || takes);

        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        QCOMPARE(asked, 2);
        QCOMPARE(saved, takes ? 2 : 0);
        QVERIFY(editor->hasFocus() || takes);

        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 3);
        QCOMPARE(shortcuts, takes ? 1 : 0);
        QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(asked, 4);
        QTRY_COMPARE(saved, takes ? 3 : 0);   // a mnemonic clicks after the button's animation

        other->setFocus();
        QTest::keyClicks(other, u"x"_s);
        QCOMPARE(asked, 5);
        QCOMPARE(other->text(), takes ? u"x"_s : QString());

        QTest::mouseClick(elsewhereButton, Qt::LeftButton);
        QCOMPARE(asked, 5);

        editor->hide();   // a closed editor asks nothing
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked, 5);
        QCOMPARE(saved, takes ? 4 : 1);
    }

    // Ctrl, Shift or Alt alone in an open editor is no key: the editor
    // stays open with its text untaken (a refused text shows no message);
    // Esc puts back the text of the cell the editor lies over.
    void bareModifiersAndEscInTheEditor()
    {
        QWidget window;
        GridWithEditor with(window, false);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const int& asked = with.asked;
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setTextMatrix(3, 2, u"8.00"_s);
        editor->setGeometry(grid->visualRect(grid->model()->index(3, 2)));
        editor->show();
        editor->setFocus();
        QTest::keyClicks(editor, u"12.555"_s);

        for (const Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt}) {
            QTest::keyPress(editor, key);
            QTest::keyRelease(editor, key);
        }
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);   // selects all, the editor's own
        QCOMPARE(asked, 0);
        QCOMPARE(editor->text(), u"12.555"_s);
        QVERIFY(editor->isVisible());

        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), u"8.00"_s);
        QCOMPARE(asked, 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(grid->textMatrix(3, 2), u"8.00"_s);
    }

    // A key typed on the grid opens the current cell's editor with that key
    // in place of the cell's text, where the cell has an editor; elsewhere
    // it does nothing. It never makes another row current (no search by the
    // rows' first letters).
    void aTypedKeyOpensTheCellsEditorOrDoesNothing()
    {
        TypingWindow w;
        QVERIFY(w.show());
        QSignalSpy chosen(w.grid, &FlexGrid::rowChosen);
        w.grid->setFocus();
        w.grid->setRow(2);
        w.grid->setCol(2);   // "Tango": no editor here
        typeIntoFocus(u"t"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
        QCOMPARE(chosen.count(), 0);
        QVERIFY(w.grid->hasFocus());

        w.grid->setCol(1);   // "Bravo", under an editor
        typeIntoFocus(u"Hotel 8"_s);
        QVERIFY(w.editor->isVisible());
        QCOMPARE(w.editor->text(), u"Hotel 8"_s);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(2, 1), u"Hotel 8"_s);
        QCOMPARE(w.grid->textMatrix(4, 1), u"Hotel"_s);   // the row a search would have jumped to
        QCOMPARE(w.grid->textMatrix(3, 1), u"Tango"_s);
        QCOMPARE(w.grid->row(), 2);
        QCOMPARE(chosen.count(), 0);

        // A grid without editors takes no typed key at all.
        w.grid->setTypingOpens({});
        w.grid->setFocus();
        typeIntoFocus(u"ht"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
    }

    // An editor closed by a move to another row (Down, Up) or by Enter
    // leaves the keys on its grid, not on the window's next box: the next
    // key typed opens the editor of the row the user moved to.
    void aClosedEditorLeavesTheKeysOnTheGrid()
    {
        TypingWindow w;
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 1, 1);
        QVERIFY(w.editor->hasFocus());
        typeIntoFocus(u"88"_s);
        QTest::keyClick(w.editor, Qt::Key_Down);
        QCOMPARE(w.grid->textMatrix(1, 1), u"88"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
        QVERIFY(w.grid->hasFocus());
        typeIntoFocus(u"70"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(2, 1), u"70"_s);
        QVERIFY(w.after->text().isEmpty());
        QVERIFY(w.grid->hasFocus());
        QTest::keyClick(w.grid, Qt::Key_Up);
        QCOMPARE(w.grid->row(), 1);
        QVERIFY(w.grid->hasFocus());
    }

    // Down out of an editor goes on from the editor's cell, whatever column
    // the click's handler left current while it was open: the next key
    // typed opens the editor of the same column one row down.
    void downOutOfAnEditorKeepsItsColumn()
    {
        TypingWindow w;
        FlexGrid* grid = w.grid;
        QObject::connect(grid, &FlexGrid::cellActivated, &w.window, [grid] { grid->setCol(2); });
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 1, 1);
        QVERIFY(w.editor->hasFocus());
        QCOMPARE(w.grid->col(), 2);
        typeIntoFocus(u"88"_s);
        QTest::keyClick(w.editor, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 2);
        QCOMPARE(w.grid->col(), 1);
        typeIntoFocus(u"70"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(1, 1), u"88"_s);
        QCOMPARE(w.grid->textMatrix(2, 1), u"70"_s);
        QCOMPARE(w.grid->textMatrix(2, 2), u"Tango"_s);
    }

    // Tab out of an editor takes its text first: a refused text keeps the
    // editor and the focus, a taken one lets the focus go on.
    void tabOutOfAnEditorTakesItsTextFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void tabOutOfAnEditorTakesItsTextFirst()
    {
        QFETCH(bool, takes);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        GridWithEditor with(window, takes);
        layout->addWidget(with.grid);
        auto* next = new QLineEdit(&window);
        layout->addWidget(next);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(1, 1)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"12.555"_s);
        QTest::keyClick(with.editor, Qt::Key_Tab);
        QCOMPARE(with.asked, 1);
        QCOMPARE(with.editor->hasFocus(), !takes);
        QCOMPARE(with.editor->text(), u"12.555"_s);
        if (takes)
            QVERIFY(!with.editor->hasFocus() && !with.grid->hasFocus());
    }

    // Esc on the grid beside an open editor (the focus left on the grid, as
    // after a press on its scroll bar) puts the cell's text back into the
    // editor, as Esc in the editor does, and asks nothing.
    void escOnTheGridPutsTheCellBack()
    {
        QWidget window;
        GridWithEditor with(window, false);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.grid->setTextMatrix(2, 2, u"8.00"_s);
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(2, 2)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"12.555"_s);
        with.grid->setFocus();
        QTest::keyClick(with.grid, Qt::Key_Escape);
        QCOMPARE(with.editor->text(), u"8.00"_s);
        QCOMPARE(with.asked, 0);
        QVERIFY(with.editor->hasFocus());
    }

    // A press on the grid that chooses no cell (its border, its view below
    // the rows) leaves the keys in the open editor as they were, its chosen
    // text still chosen: the figure typed next takes its place, and nothing
    // is committed.
    void aPressBesideTheCellsLeavesTheKeysInTheEditor()
    {
        QWidget window;
        GridWithEditor with(window, true);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.grid->setTextMatrix(1, 1, u"8.00"_s);
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(1, 1)));
        with.editor->setText(u"8.00"_s);
        with.editor->show();
        with.editor->setFocus(Qt::TabFocusReason);   // its text chosen, as Tab chooses it
        QCOMPARE(with.editor->selectedText(), u"8.00"_s);
        QWidget* const view = with.grid->viewport();
        const std::pair<QWidget*, QPoint> presses[] = {{with.grid, QPoint(0, 200)},
                                                       {view, QPoint(300, view->height() - 4)}};
        for (const auto& [at, point] : presses) {
            QTest::mouseClick(at, Qt::LeftButton, {}, point);
            QVERIFY(with.editor->hasFocus());
            QCOMPARE(with.editor->selectedText(), u"8.00"_s);
        }
        typeIntoFocus(u"5"_s);
        QCOMPARE(with.editor->text(), u"5"_s);
        QCOMPARE(with.asked, 0);
    }

    // The actions that leave a window, or only hide its editors, never wait
    // on an open editor, refused or not: they drop it, the cell keeps what it
    // held, and the action goes on. So do the frame's own presses and the
    // main window's Ctrl+F4; a saving action still waits.
    void leavingNeverWaitsOnAnEditor()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto* closeChild = new QAction(&main);
        closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        connect(closeChild, &QAction::triggered, area, &QMdiArea::closeActiveSubWindow);
        main.addAction(closeChild);
        auto* child = new platform::ChildWindow;
        child->setObjectName(u"frm考评数据输入"_s);
        child->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(child);
        auto* tabs = new QTabBar(child);
        tabs->setObjectName(u"TabStrip1"_s);
        tabs->addTab(u"分值输入"_s);
        tabs->addTab(u"等级选择"_s);
        layout->addWidget(tabs);
        GridWithEditor with(*child, false);
        layout->addWidget(with.grid);
        auto* save = new QPushButton(u"确定"_s, child);
        auto* leave = new QPushButton(u"退出"_s, child);
        leave->setObjectName(u"Command2"_s);
        layout->addWidget(save);
        layout->addWidget(leave);
        int saved = 0;
        int left = 0;
        connect(save, &QPushButton::clicked, child, [&] { ++saved; });
        connect(leave, &QPushButton::clicked, child, [&] { ++left; });
        QMdiSubWindow* frame = area->addSubWindow(child);
        for (QAction* item : frame->systemMenu()->actions()) {   // Ctrl+F4 is the main window's, as in the client
            QList<QKeySequence> keys = item->shortcuts();
            if (keys.removeAll(closeChild->shortcut()) > 0)
                item->setShortcuts(keys);
        }
        frame->resize(560, 420);
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frame->show();
        area->setActiveSubWindow(frame);
        with.grid->setTextMatrix(1, 1, u"8.00"_s);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const auto openEditor = [grid, editor] {
            editor->setGeometry(grid->visualRect(grid->model()->index(1, 1)));
            editor->setText(u"8.00"_s);
            editor->show();
            editor->setFocus();
            QTest::keyClicks(editor, u"abc"_s);
        };

        openEditor();
        QTest::mouseClick(save, Qt::LeftButton);   // a saving action waits
        QCOMPARE(saved, 0);
        QCOMPARE(with.asked, 1);
        QVERIFY(with.editor->isVisible());

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(with.editor->isHidden());
        QCOMPARE(with.grid->textMatrix(1, 1), u"8.00"_s);

        openEditor();
        QTest::mouseClick(leave, Qt::LeftButton);
        QCOMPARE(left, 1);
        QVERIFY(with.editor->isHidden());

        openEditor();
        const QPoint title(frame->width() / 2, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, title);   // moving the frame
        QTest::mouseRelease(frame, Qt::LeftButton, {}, title);
        QCOMPARE(with.asked, 1);

        QPointer<platform::ChildWindow> alive = child;
        QTest::keyClick(with.editor, Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(with.asked, 1);
        QCOMPARE(saved, 0);
    }

    // Only a press that runs a leaving action drops an open editor: on a
    // list that leaves when an entry is chosen, a click on an entry (the
    // current one too) and a press of another button on an entry that is
    // not the current one, which makes it current; on a button, a left
    // click. A press on the list's scroll bar or beside its entries, a right
    // or middle click on its current entry, or a right click on the button,
    // waits on the editor as any other press does (here a refused text: it
    // stays); a press on the button released away from it leaves the editor
    // open.
    void onlyAPressThatLeavesDropsTheEditor_data()
    {
        QTest::addColumn<QString>("pressed");   // "entry", "current entry", "beside", "scroll bar", "退出" or "退出, away"
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("drops");
        QTest::newRow("a click on an entry") << u"entry"_s << Qt::LeftButton << true;
        QTest::newRow("a right click on an entry") << u"entry"_s << Qt::RightButton << true;
        QTest::newRow("a middle click on an entry") << u"entry"_s << Qt::MiddleButton << true;
        QTest::newRow("a click on the current entry") << u"current entry"_s << Qt::LeftButton << true;
        QTest::newRow("a right click on the current entry") << u"current entry"_s << Qt::RightButton << false;
        QTest::newRow("a middle click on the current entry") << u"current entry"_s << Qt::MiddleButton << false;
        QTest::newRow("a click beside the entries") << u"beside"_s << Qt::LeftButton << false;
        QTest::newRow("a press on the list's scroll bar") << u"scroll bar"_s << Qt::LeftButton << false;
        QTest::newRow("a click on 退出") << u"退出"_s << Qt::LeftButton << true;
        QTest::newRow("a right click on 退出") << u"退出"_s << Qt::RightButton << false;
        QTest::newRow("a press on 退出 released away from it") << u"退出, away"_s << Qt::LeftButton << false;
    }

    void onlyAPressThatLeavesDropsTheEditor()
    {
        QFETCH(QString, pressed);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, drops);
        QWidget window;
        window.setObjectName(u"frm费用分摊"_s);
        auto* layout = new QHBoxLayout(&window);
        auto* sheets = new QTreeWidget(&window);
        sheets->setObjectName(u"TreeView2"_s);
        sheets->setHeaderHidden(true);
        const int count = pressed == u"scroll bar"_s ? 60 : 3;   // more than the list shows
        for (int i = 0; i < count; ++i)
            new QTreeWidgetItem(sheets, {u"2026-0102-%1"_s.arg(i + 1, 6, 10, QChar(u'0'))});
        layout->addWidget(sheets);
        GridWithEditor with(window, false);
        layout->addWidget(with.grid);
        auto* leave = new QPushButton(u"退出"_s, &window);
        leave->setObjectName(u"Command7"_s);
        layout->addWidget(leave);
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QRect last = sheets->visualItemRect(sheets->topLevelItem(2));
        if (pressed == u"current entry"_s) {   // chosen before the editor opens
            QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, last.center());
            QCOMPARE(sheets->currentItem(), sheets->topLevelItem(2));
        }
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(1, 1)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"abc"_s);
        if (pressed == u"退出"_s) {
            QTest::mouseClick(leave, button);
        } else if (pressed == u"退出, away"_s) {
            QTest::mousePress(leave, button);
            QTest::mouseRelease(leave, button, {}, QPoint(leave->width() / 2, -20));
            QVERIFY(!leave->isDown());
            QCOMPARE(with.asked, 0);
            QVERIFY(with.editor->isVisible());
            QCOMPARE(with.editor->text(), u"abc"_s);
            return;
        } else if (pressed == u"scroll bar"_s) {
            QScrollBar* bar = sheets->verticalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            QTest::mouseClick(bar, button, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
        } else {
            const QPoint at = pressed == u"beside"_s ? QPoint(last.center().x(), last.bottom() + 12) : last.center();
            QTest::mouseClick(sheets->viewport(), button, {}, at);
        }
        QCOMPARE(with.asked, drops ? 0 : 1);
        QCOMPARE(with.editor->isVisible(), !drops);
        if (!drops) {
            QCOMPARE(with.editor->text(), u"abc"_s);
            QVERIFY(with.editor->hasFocus());
        }
    }

    void cellRectanglesForBoxesLaidOverACell()
    {
        QWidget form;
        auto* grid = new FlexGrid(&form);
        grid->setRows(4);
        grid->setCols(3);
        grid->move(30, 40);
        grid->resize(300, 200);
        auto* box = new QWidget(&form);
        form.resize(400, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect inViewport = grid->visualRect(grid->model()->index(2, 1));
        const QRect onForm = grid->cellRect(2, 1, &form);
        QCOMPARE(onForm.size(), inViewport.size());
        QCOMPARE(onForm.topLeft(), grid->viewport()->mapTo(&form, inViewport.topLeft()));
        box->setGeometry(onForm);
        QCOMPARE(grid->indexAt(grid->viewport()->mapFrom(&form, box->geometry().center())),
                 grid->model()->index(2, 1));
        QCOMPARE(grid->cellRect(2, 1).topLeft(), grid->viewport()->mapTo(grid, inViewport.topLeft()));
        grid->setColWidth(1, 0);
        QVERIFY(grid->cellRect(2, 1, &form).isEmpty());
        QCOMPARE(errorOf([&] { grid->cellRect(9, 1); }), platform::invalidIndexError);
    }

    // A box laid on a cell stays on it whatever moves the columns or rows:
    // an editor over the whole cell keeps both edges on the cell's, a button
    // at the cell's right edge keeps its size at that edge.
    void aBoxLaidOnACellFollowsIt_data()
    {
        QTest::addColumn<bool>("wholeCell");   // the editor, else a button at the right edge
        QTest::addColumn<int>("change");       // 0 a column before widens, 1 its own, 2 a row above grows
        const char* const changes[] = {"a column before it widens", "its own column widens", "a row above grows"};
        for (const bool whole : {true, false})
            for (int change = 0; change < 3; ++change)
                QTest::newRow(qPrintable(QString::fromLatin1(whole ? "editor, " : "button, ")
                                         + QString::fromLatin1(changes[change])))
                    << whole << change;
    }

    void aBoxLaidOnACellFollowsIt()
    {
        QFETCH(bool, wholeCell);
        QFETCH(int, change);
        QWidget window;
        GridWithEditor with(window, true);
        FlexGrid* grid = with.grid;
        fillCoordinates(*grid);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* box = with.editor;
        if (!wholeCell) {
            box = new QPushButton(u"…"_s, grid->viewport());
            box->hide();
        }
        const QModelIndex cell = grid->model()->index(2, 2);
        const QRect before = grid->visualRect(cell);
        box->setGeometry(wholeCell ? before : QRect(before.right() - 15, before.top(), 16, before.height()));
        box->show();
        switch (change) {
        case 0: grid->setColWidth(1, grid->colWidth(1) + 900); break;
        case 1: grid->setColWidth(2, grid->colWidth(2) + 900); break;
        default: grid->setRowHeight(1, grid->rowHeight(1) + 300); break;
        }
        QCoreApplication::processEvents();
        const QRect after = grid->visualRect(cell);
        QVERIFY2(after != before, "nothing moved the cell");
        const QRect expected = wholeCell ? after : QRect(after.right() - 15, after.top(), 16, after.height());
        QCOMPARE(box->geometry(), expected);
    }

    // The grid's own scroll bars are no boxes laid on its cells: the view
    // shows and hides them as it lays out its rows and columns, and nothing
    // lays those out again inside that pass. Shown, a grid whose columns fit
    // its width has no sideways scroll bar, and no bar of its own is marked
    // shown where the view hides it (a click could reach it and give the
    // keys to the grid behind a closed window).
    void theGridsScrollBarsAreNoBoxes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("captions only") << 0;
        QTest::newRow("with rows") << 3;
    }
    void theGridsScrollBarsAreNoBoxes()
    {
        QFETCH(int, rows);
        QWidget window;
        auto* grid = new FlexGrid(&window);
        grid->setGeometry(10, 10, 460, 200);
        grid->setFormatString(u"序|合同编号|部门|岗位|决策权"_s);
        grid->setRows(1 + rows);
        grid->setFixedRows(1);
        for (int r = 1; r <= rows; ++r)
            grid->setTextMatrix(r, 2, u"0102 财务部"_s);
        window.resize(480, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()})
            QCOMPARE(bar->isVisible(), bar->parentWidget()->isVisible());
    }
    // A grid whose header lays some of its columns out by itself (a column
    // stretched over what the others leave, or the last one stretched),
    // resized narrower and back again and again, as a child window is when
    // another comes to the front and it comes back: once back, each column
    // has the width it had, and an editor left open on a cell, before the
    // stretched column, on it or after it, lies on its cell all the while;
    // where the others are short of room they give up only what the
    // stretched column's texts leave.
    void theHeadersOwnLayoutMovesNoColumnAndNoEditor_data()
    {
        QTest::addColumn<bool>("lastStretched");   // else column 1 stretched
        QTest::addColumn<int>("col");              // the editor's column
        QTest::addColumn<int>("narrow");           // the window's width between
        for (const bool last : {false, true})
            for (const int col : {0, 1, 3, 5})
                for (const int narrow : {420, 260})
                    QTest::newRow(qPrintable(u"%1, editor in column %2, %3 px between"_s
                                                 .arg(last ? u"last stretched"_s : u"column 1 stretched"_s)
                                                 .arg(col).arg(narrow)))
                        << last << col << narrow;
    }
    void theHeadersOwnLayoutMovesNoColumnAndNoEditor()
    {
        QFETCH(bool, lastStretched);
        QFETCH(int, col);
        QFETCH(int, narrow);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new FlexGrid(&window);
        layout->addWidget(grid);
        grid->setFormatString(u"序 |摘要    |科目代码  |科目名称      |金额      |税额      "_s);
        grid->setRows(3);
        grid->setFixedRows(1);
        for (int r = 1; r < 3; ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            grid->setTextMatrix(r, 1, u"办公用品"_s);
            grid->setTextMatrix(r, 2, u"6601"_s);
            grid->setTextMatrix(r, 3, u"管理费用"_s);
            grid->setFigure(r, 4, platform::Money::fromText(u"12345678.90"_s));
            grid->setFigure(r, 5, platform::Money::fromText(u"0"_s));
        }
        if (lastStretched)
            grid->horizontalHeader()->setStretchLastSection(true);
        else
            grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        auto* editor = new QLineEdit(grid->viewport());
        grid->addCellEditor(editor, [] { return true; });
        window.resize(720, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        for (int c = 0; c < grid->cols(); ++c)
            grid->widenColumnTo(1, c);
        QCoreApplication::processEvents();
        editor->setGeometry(grid->visualRect(grid->model()->index(1, col)));
        editor->show();
        const auto widths = [grid] {
            QStringList w;
            for (int c = 0; c < grid->cols(); ++c)
                w << QString::number(grid->columnWidth(c));
            return w.join(u' ');
        };
        const QString left = widths();
        QStringList problems;
        const auto look = [&](const QString& when) {
            const QRect cell = grid->visualRect(grid->model()->index(1, col));
            if (editor->geometry() != cell)
                problems << u"%1: the editor at %2,%3 %4×%5 on its cell at %6,%7 %8×%9"_s.arg(when)
                                .arg(editor->x()).arg(editor->y()).arg(editor->width()).arg(editor->height())
                                .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height());
            if (grid->columnWidth(4) < grid->fittingWidth(1, 4) / grid->twipsPerPixelX())
                problems << u"%1: 金额 cut at %2 px"_s.arg(when).arg(grid->columnWidth(4));
        };
        for (int round = 1; round <= 4; ++round) {
            window.resize(narrow, 300);
            QCoreApplication::processEvents();
            look(u"round %1, narrowed"_s.arg(round));
            window.resize(720, 300);
            QCoreApplication::processEvents();
            look(u"round %1, back"_s.arg(round));
            if (widths() != left)
                problems << u"round %1: the columns at %2, left at %3"_s.arg(round).arg(widths(), left);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridEditors)
#include "test_FlexGridEditors.moc"
