#include "platform/grid/FlexGridHelpers.h"
#include "support/GuardedMain.h"

#include <QDialog>

#include <memory>
#include <optional>

// The grid under the keys and the mouse: choosing, activating, and where the focus goes.
class TestFlexGridKeys : public QObject {
    Q_OBJECT

    // A grid in a window between a box before it and one after it, in Tab order.
    struct BetweenBoxes {
        QLineEdit* before;
        FlexGrid* grid;
        QLineEdit* after;
    };
    static BetweenBoxes gridBetweenBoxes(QWidget& w)
    {
        const BetweenBoxes made{new QLineEdit(&w), new FlexGrid(&w), new QLineEdit(&w)};
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(made.before), static_cast<QWidget*>(made.grid),
                           static_cast<QWidget*>(made.after)})
            layout->addWidget(c);
        return made;
    }

    // A name wider than its column, and a text of two lines in a one-line row.
    static QString longName() { return u"阳光花园二期综合维修工程一部物业服务中心"_s; }
    static QString twoLines() { return u"同意。\n请财务部复核。"_s; }
    static QString otherName() { return u"欧阳志远阳光花园二期十二栋外墙防水维修"_s; }

private slots:
    // What each user gesture chooses and activates, on a 5×4 grid with one
    // fixed row and column whose current cell is (1,1).
    void userGesturesChooseAndActivate_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("currentCol");
        const QStringList none;
        QTest::newRow("click a data cell") << u"click 3,2"_s << 1 << QStringList{u"chosen 3"_s, u"activated 3,2"_s} << 3 << 2;
        QTest::newRow("click the current cell") << u"click 1,1"_s << 1 << QStringList{u"chosen 1"_s, u"activated 1,1"_s} << 1 << 1;
        QTest::newRow("click the fixed column of a row")
            << u"click 2,0"_s << 1 << QStringList{u"chosen 2"_s, u"activated 2,0"_s} << 2 << 1;
        QTest::newRow("click a caption") << u"click 0,2"_s << 1 << QStringList{u"caption 2"_s} << 1 << 1;
        QTest::newRow("click the corner") << u"click 0,0"_s << 1 << QStringList{u"caption 0"_s} << 1 << 1;
        QTest::newRow("drag across the captions") << u"drag 0,1 0,2"_s << 1 << none << 1 << 1;
        QTest::newRow("drag from row 1 to 3") << u"drag 1,2 3,2"_s << 1 << QStringList{u"chosen 1"_s, u"chosen 3"_s} << 3 << 2;
        QTest::newRow("drag down the fixed column")
            << u"drag 1,0 4,0"_s << 1 << QStringList{u"chosen 1"_s, u"chosen 4"_s} << 4 << 1;
        QTest::newRow("down, rows") << u"key Down"_s << 1 << QStringList{u"chosen 2"_s} << 2 << 1;
        QTest::newRow("down, cells") << u"key Down"_s << 0 << QStringList{u"chosen 2"_s} << 2 << 1;
        QTest::newRow("right stays on the row") << u"key Right"_s << 0 << none << 1 << 2;
        QTest::newRow("page down") << u"key PageDown"_s << 1 << QStringList{u"chosen 4"_s} << 4 << 1;
        QTest::newRow("up onto the captions") << u"key Up"_s << 1 << none << 1 << 1;
        QTest::newRow("enter") << u"key Return"_s << 1 << QStringList{u"activated 1,1"_s} << 1 << 1;
        QTest::newRow("space") << u"key Space"_s << 0 << QStringList{u"activated 1,1"_s} << 1 << 1;
    }

    void userGesturesChooseAndActivate()
    {
        QFETCH(QString, gesture);
        QFETCH(int, mode);
        QFETCH(QStringList, events);
        QFETCH(int, currentRow);
        QFETCH(int, currentCol);
        FlexGrid grid;
        grid.setRows(5);
        grid.setCols(4);
        grid.setSelectionMode(mode);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QStringList seen;
        connect(&grid, &FlexGrid::rowChosen, &grid, [&seen](int r) { seen << u"chosen %1"_s.arg(r); });
        connect(&grid, &FlexGrid::cellActivated, &grid,
                [&seen](int r, int c) { seen << u"activated %1,%2"_s.arg(r).arg(c); });
        connect(&grid, &FlexGrid::captionClicked, &grid, [&seen](int c) { seen << u"caption %1"_s.arg(c); });

        const QStringList words = gesture.split(u' ');
        const auto cell = [](const QString& rc) {
            const QStringList p = rc.split(u',');
            return std::pair{p[0].toInt(), p[1].toInt()};
        };
        if (words[0] == u"click") {
            const auto [r, c] = cell(words[1]);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, r, c));
            QCOMPARE(grid.mouseRow(), r);
            QCOMPARE(grid.mouseCol(), c);
        } else if (words[0] == u"drag") {
            const auto [r1, c1] = cell(words[1]);
            const auto [r2, c2] = cell(words[2]);
            testing::drive::dragCells(&grid, r1, c1, r2, c2);
        } else {
            static const QHash<QString, Qt::Key> keys{{u"Down"_s, Qt::Key_Down},     {u"Right"_s, Qt::Key_Right},
                                                      {u"PageDown"_s, Qt::Key_PageDown}, {u"Up"_s, Qt::Key_Up},
                                                      {u"Return"_s, Qt::Key_Return}, {u"Space"_s, Qt::Key_Space}};
            QTest::keyClick(&grid, keys.value(words[1]));
        }
        QCOMPARE(seen, events);
        QCOMPARE(grid.row(), currentRow);
        QCOMPARE(grid.col(), currentCol);
    }

    // A grid whose rows are only chosen, its one row made current by the
    // code that filled it: Enter or Space chooses that row, once; a refill
    // makes it unchosen again.
    void enterOrSpaceChoosesTheRowNotShown_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void enterOrSpaceChoosesTheRowNotShown()
    {
        QFETCH(int, press);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setRow(1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QList<int> chosen;
        connect(&grid, &FlexGrid::rowChosen, &grid, [&chosen](int r) { chosen << r; });
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, QList<int>{1});
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, QList<int>{1});   // shown already
        grid.setRows(1);
        grid.setRows(2);
        grid.setRow(1);
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, (QList<int>{1, 1}));
    }

    // Enter belongs to the window (its default button) when nothing acts on
    // the grid's cells.
    void enterPassesOnWhenNothingActivates()
    {
        QWidget window;
        window.resize(400, 300);
        auto* grid = new FlexGrid(&window);
        grid->resize(300, 200);
        grid->setRows(3);
        grid->setCols(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        QVERIFY(!enter.isAccepted());
    }

    // Enter opens a row where a double click opens it and the cells have no
    // action of their own; Space stays a click; a grid whose cells act or
    // edit keeps Enter for them.
    void enterOpensWhereADoubleClickOpens_data()
    {
        QTest::addColumn<QString>("cells");   // what else the grid's cells do
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("opened");      // doubleClicked reports
        QTest::addColumn<int>("activated");   // cellActivated reports
        QTest::newRow("Enter") << u"nothing"_s << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("keypad Enter") << u"nothing"_s << int(Qt::Key_Enter) << 1 << 0;
        QTest::newRow("Space") << u"nothing"_s << int(Qt::Key_Space) << 0 << 0;
        QTest::newRow("Enter, cells act") << u"act"_s << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("Enter, typing edits") << u"edit"_s << int(Qt::Key_Return) << 0 << 0;
    }
    void enterOpensWhereADoubleClickOpens()
    {
        QFETCH(QString, cells);
        QFETCH(int, press);
        QFETCH(int, opened);
        QFETCH(int, activated);
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        grid.resize(400, 300);
        QSignalSpy doubled(&grid, &FlexGrid::doubleClicked);
        std::optional<QSignalSpy> acted;
        if (cells == u"act"_s)
            acted.emplace(&grid, &FlexGrid::cellActivated);
        if (cells == u"edit"_s)
            grid.setTypingOpens([](int, int) { return true; });
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 2, 1));
        if (acted)
            acted->clear();
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(doubled.size(), opened);
        if (opened)
            QCOMPARE(doubled.at(0), (QVariantList{2, 1}));
        QCOMPARE(acted ? int(acted->size()) : 0, activated);
    }

    void doubleClickReportsTheCell()
    {
        FlexGrid grid;
        grid.setRows(5);
        grid.setCols(4);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy doubled(&grid, &FlexGrid::doubleClicked);

        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 2, 3));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.at(0), (QVariantList{2, 3}));
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 3);
        QCOMPARE(grid.mouseRow(), 2);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 0, 3));
        QCOMPARE(doubled.size(), 1);   // the captions open nothing
    }

    // A handler of the choice that moves the focus and the column does so
    // for a press; a row chosen by the keys keeps both, and the handler is
    // told how the row was chosen.
    void aRowChosenByTheKeysKeepsTheFocusAndColumn()
    {
        TypingWindow w;
        QList<bool> byKeys;
        FlexGrid* grid = w.grid;
        QLineEdit* after = w.after;
        QObject::connect(grid, &FlexGrid::rowChosen, &w.window, [&byKeys, grid, after] {
            byKeys << platform::chosenByKeys(grid);
            after->setFocus();
            grid->setCol(1);
        });
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 2, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
        QCOMPARE(w.grid->col(), 1);
        testing::drive::tabInto(w.grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid));
        QTest::keyClick(w.grid, Qt::Key_Right);
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 3);
        QCOMPARE(w.grid->col(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid));
        QCOMPARE(byKeys, (QList<bool>{false, true}));
        QVERIFY(!platform::chosenByKeys(w.grid));
    }

    // Keys typed into a box the window placed over the grid are the box's
    // and the window's: the grid neither moves nor activates on them. Only
    // the grid's own cell editors hand their keys on (committed first).
    void aPlacedBoxKeepsItsKeys()
    {
        testing::drive::KeyRecordingWindow window;
        auto* grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(4);
        grid->resize(600, 400);
        auto* placed = new QLineEdit(grid->viewport());
        auto* editor = new QLineEdit(grid->viewport());
        int asked = 0;
        grid->addCellEditor(editor, [&] {
            ++asked;
            return true;
        });
        connect(grid, &FlexGrid::cellActivated, grid, [] {});
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy chosen(grid, &FlexGrid::rowChosen);
        QSignalSpy activated(grid, &FlexGrid::cellActivated);
        grid->setRow(2);
        editor->hide();
        placed->setGeometry(grid->visualRect(grid->model()->index(2, 1)));
        placed->setFocus();
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Up})
            QTest::keyClick(placed, k);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(activated.size(), 0);
        QCOMPARE(asked, 0);
        QCOMPARE(window.keys, (QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Up}));

        placed->hide();
        editor->setGeometry(grid->visualRect(grid->model()->index(2, 1)));
        editor->show();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(asked, 1);
        QCOMPARE(grid->row(), 3);
        QCOMPARE(chosen.size(), 1);
    }

    void keyboardStaysOffTheCaptions()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(4);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Home);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.col(), 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.row(), 2);
    }

    // Tab or Shift+Tab into a grid whose current cell is a caption lands on
    // its first data row shown, in the current column when that is a data
    // column shown, else the first one, and chooses the row as Down would;
    // Enter then activates it. A grid on a data row stays there, one with no
    // data row on its captions, and neither chooses.
    void tabIntoAGridLandsOnItsFirstDataRow_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("row");   // the current cell after the Tab
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<int>>("chosen");
        QTest::newRow("filled, Tab") << u"filled"_s << false << 1 << 1 << QList<int>{1};
        QTest::newRow("filled, Shift+Tab") << u"filled"_s << true << 1 << 1 << QList<int>{1};
        QTest::newRow("caption written in column 2") << u"caption in 2"_s << false << 1 << 2 << QList<int>{1};
        QTest::newRow("first data row and column hidden") << u"hidden"_s << false << 2 << 2 << QList<int>{2};
        QTest::newRow("two caption rows") << u"two captions"_s << false << 2 << 1 << QList<int>{2};
        QTest::newRow("on a data row") << u"on row 3"_s << false << 3 << 2 << QList<int>();
        QTest::newRow("captions alone") << u"captions alone"_s << false << 0 << 1 << QList<int>();
    }

    void tabIntoAGridLandsOnItsFirstDataRow()
    {
        QFETCH(QString, grid);
        QFETCH(bool, back);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, chosen);
        QWidget w;
        const auto [before, g, after] = gridBetweenBoxes(w);
        g->setCols(4);
        g->setRows(1);   // the captions, then the rows listed under them
        if (grid == u"caption in 2"_s) {
            g->setCol(2);
            g->setText(u"金额"_s);
        }
        if (grid == u"two captions"_s)
            g->setRows(2);
        if (grid != u"captions alone"_s)
            for (int r = g->rows(); r < 5; ++r)
                g->addItem(u"\t%1\t%1\t%1"_s.arg(r));
        if (grid == u"two captions"_s)
            g->setFixedRows(2);
        if (grid == u"two captions"_s)
            g->setRow(0);
        if (grid == u"hidden"_s) {
            g->setRowHeight(1, 0);
            g->setColWidth(1, 0);
        }
        if (grid == u"on row 3"_s) {
            g->setRow(3);
            g->setCol(2);
        }
        QList<int> seen;
        connect(g, &FlexGrid::rowChosen, &w, [&seen](int r) { seen << r; });
        QList<int> activated;
        connect(g, &FlexGrid::cellActivated, &w, [&activated](int r, int) { activated << r; });
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* from = back ? after : before;
        from->setFocus();
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->row(), row);
        QCOMPARE(g->col(), col);
        QCOMPARE(seen, chosen);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(activated, row >= g->fixedRows() ? QList<int>{row} : QList<int>());
    }

    // A cell that cuts its text shows it whole in its tip when the keys
    // bring the current cell onto it (an arrow, Tab into the grid) or
    // Shift+F1 asks on it; the tip goes as the current cell moves to a cell
    // that cuts nothing or is moved by code, as the keys leave the grid,
    // and at Esc, which then leaves the window open. A click shows none, nor
    // a move by code, nor a cell that cuts nothing; nothing is edited. The
    // grid: captions, then 短 | a name too long for its column | 短 over
    // three rows, the name in row 2, another in row 3 and a text of two
    // lines in the one-line row 3's third column; the current cell (1,1);
    // a box before it and one after.
    void aCutCellReadsWholeFromTheKeys_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tip");        // the tip shown after the steps, or none
        QTest::addColumn<bool>("windowShown");   // the window still open after them
        const QString name = longName();
        const QString lines = twoLines();
        for (const QString& where : {u"dialog"_s, u"modal window"_s}) {
            const auto row = [&where](const char* name) { return qPrintable(where + u": "_s + QLatin1String(name)); };
            QTest::newRow(row("Down onto a cut cell")) << where << QStringList{u"focus"_s, u"key Down"_s} << name << true;
            QTest::newRow(row("Right onto a cut cell"))
                << where << QStringList{u"focus"_s, u"key Left"_s, u"key Down"_s, u"key Down"_s, u"key Right"_s}
                << otherName() << true;
            QTest::newRow(row("Down onto a cell that cuts nothing"))
                << where << QStringList{u"focus"_s, u"key Right"_s, u"key Down"_s} << QString() << true;
            QTest::newRow(row("on from a cut cell to a whole one"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Left"_s} << QString() << true;
            QTest::newRow(row("down from one cut cell to another"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Down"_s} << otherName() << true;
            QTest::newRow(row("across from one cut cell to another"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Down"_s, u"key Right"_s} << lines << true;
            QTest::newRow(row("Tab into the grid onto a cut cell"))
                << where << QStringList{u"code 2,1"_s, u"tab in"_s} << name << true;
            QTest::newRow(row("Tab into the grid onto a whole cell")) << where << QStringList{u"tab in"_s} << QString() << true;
            QTest::newRow(row("the keys leave the grid"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Tab"_s} << QString() << true;
            QTest::newRow(row("Esc puts the tip away, the window stays"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Escape"_s} << QString() << true;
            QTest::newRow(row("Esc again closes the window"))
                << where << QStringList{u"focus"_s, u"key Down"_s, u"key Escape"_s, u"key Escape"_s} << QString() << false;
            QTest::newRow(row("Esc on a whole cell closes the window"))
                << where << QStringList{u"focus"_s, u"key Escape"_s} << QString() << false;
        }
        const QString where = u"dialog"_s;
        QTest::newRow("a click on a cut cell") << where << QStringList{u"focus"_s, u"click 2,1"_s} << QString() << true;
        QTest::newRow("a click on a cut cell, unfocused") << where << QStringList{u"click 2,1"_s} << QString() << true;
        QTest::newRow("a click on a cut cell after a tip")
            << where << QStringList{u"focus"_s, u"key Down"_s, u"key Down"_s, u"key Right"_s, u"click 2,1"_s}
            << QString() << true;
        QTest::newRow("the code moves onto a cut cell") << where << QStringList{u"focus"_s, u"code 2,1"_s} << QString()
                                                        << true;
        QTest::newRow("the code moves onto a cut cell, unfocused") << where << QStringList{u"code 2,1"_s} << QString()
                                                                   << true;
        QTest::newRow("the code moves off the cut cell")
            << where << QStringList{u"focus"_s, u"key Down"_s, u"code 1,1"_s} << QString() << true;
        QTest::newRow("Shift+F1 on a cut cell reached by a click")
            << where << QStringList{u"focus"_s, u"click 2,1"_s, u"key Shift+F1"_s} << name << true;
        QTest::newRow("Shift+F1 after Esc") << where
                                             << QStringList{u"focus"_s, u"key Down"_s, u"key Escape"_s, u"key Shift+F1"_s}
                                             << name << true;
        QTest::newRow("Shift+F1 on a whole cell") << where << QStringList{u"focus"_s, u"key Shift+F1"_s} << QString()
                                                  << true;
    }

    void aCutCellReadsWholeFromTheKeys()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, steps);
        QFETCH(QString, tip);
        QFETCH(bool, windowShown);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        std::unique_ptr<QWidget> window(where == u"dialog"_s ? new QDialog : new QWidget);
        QWidget& w = *window;
        const auto [before, g, after] = gridBetweenBoxes(w);
        g->setCols(3);
        g->setRows(1);
        g->setFixedCols(0);
        g->setFormatString(u"<甲      |<乙      |<丙      "_s);
        g->addItem(u"短\t短\t短"_s);
        g->addItem(u"短\t%1\t短"_s.arg(longName()));
        g->addItem(u"短\t%1\t%2"_s.arg(otherName(), twoLines()));
        g->setRow(1);
        g->setCol(1);
        QStringList activated;
        connect(g, &FlexGrid::cellActivated, &w, [&activated](int r, int c) { activated << u"%1,%2"_s.arg(r).arg(c); });
        w.resize(420, 240);
        if (where == u"dialog"_s)
            w.show();
        else
            platform::showModal(&w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        before->setFocus();
        QVERIFY(!g->cellTip(2, 1).isEmpty() && !g->cellTip(3, 2).isEmpty());
        QVERIFY(g->cellTip(1, 1).isEmpty() && g->cellTip(2, 2).isEmpty());
        QStringList texts;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                texts << g->textMatrix(r, c);
        for (const QString& step : std::as_const(steps)) {
            const QStringList part = step.split(u' ');
            if (step == u"focus"_s) {
                g->setFocus(Qt::OtherFocusReason);
            } else if (step == u"tab in"_s) {
                QTest::keyClick(before, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            } else if (part[0] == u"key"_s) {
                const QKeySequence key = QKeySequence::fromString(part[1]);
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
            } else {
                const QStringList cell = part[1].split(u',');
                if (part[0] == u"click"_s)
                    testing::drive::clickCell(g, cell[0].toInt(), cell[1].toInt());
                else {
                    g->setRow(cell[0].toInt());
                    g->setCol(cell[1].toInt());
                }
            }
        }
        QCOMPARE(w.isVisible(), windowShown);
        if (!windowShown)
            return;
        if (tip.isEmpty()) {
            QCOMPARE(g->keyTip(), QString());
            QTRY_VERIFY(!QToolTip::isVisible());
        } else {
            QTRY_COMPARE(g->keyTip(), tip);   // Tab's shows once the focus has come
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            // Below the cell, the cell and its mark left in sight.
            const QRect cell = g->visualRect(g->model()->index(g->row(), g->col()));
            const QPoint under = g->viewport()->mapToGlobal(cell.bottomLeft());
            QWidget* label = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowType() == Qt::ToolTip)
                    label = top;
            QVERIFY(label);
            QVERIFY2(label->geometry().top() > under.y(),
                     qPrintable(u"the tip's top %1, the cell's bottom %2"_s.arg(label->geometry().top()).arg(under.y())));
        }
        // Nothing edited, nothing run by the keys.
        QStringList now;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c) {
                now << g->textMatrix(r, c);
                QVERIFY(!g->cellEdited(r, c));
            }
        QCOMPARE(now, texts);
        if (!steps.join(u' ').contains(u"click"_s))
            QCOMPARE(activated, QStringList());
        QToolTip::hideText();
    }

    void captionsStayWhileTheDataScrolls()
    {
        FlexGrid grid;
        grid.setRows(300);
        grid.setCols(3);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setRow(299);
        grid.scrollTo(grid.model()->index(299, 1));
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        const QRect caption = grid.visualRect(grid.model()->index(0, 1));
        QCOMPARE(caption.top(), 0);
        QCOMPARE(grid.indexAt(caption.center()), grid.model()->index(0, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, caption.center());
        QCOMPARE(grid.mouseRow(), 0);
        QCOMPARE(grid.row(), 299);

        // Moving back up shows a data row right below the captions, not under them.
        grid.setRow(1);
        QCOMPARE(grid.visualRect(grid.model()->index(1, 1)).top(), caption.bottom() + 2);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridKeys)
#include "test_FlexGridKeys.moc"
