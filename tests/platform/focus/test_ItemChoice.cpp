#include "platform/focus/ItemChoice.h"
#include "support/GuardedMain.h"

#include "support/Drive.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// Which record a list, tree, table or calendar reports as the user's choice,
// and when: the report always names the item that is current and selected.
class TestItemChoice : public QObject {
    Q_OBJECT

    static QPoint centreOfRow(QListWidget& list, int row)
    {
        return list.visualItemRect(list.item(row)).center();
    }

private slots:
    // As the client's application object does as it starts.
    void initTestCase() { platform::keepRowsFromTyping(); }

    // A printable key makes no other row current in a table, nor in a list
    // or tree whose choice runs an action; a list that only shows a choice
    // keeps its search by first letters, and a table that edits on any key
    // still opens its editor.
    void typingMovesNoRow_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("acts");
        QTest::addColumn<int>("current");
        QTest::newRow("list whose choice acts") << u"list"_s << true << 0;
        QTest::newRow("list that only shows") << u"list"_s << false << 2;
        QTest::newRow("tree whose choice acts") << u"tree"_s << true << 0;
        QTest::newRow("table") << u"table"_s << false << 0;
        QTest::newRow("table whose choice acts") << u"table"_s << true << 0;
        QTest::newRow("table editing on any key") << u"editing table"_s << true << 0;
    }
    void typingMovesNoRow()
    {
        QFETCH(QString, view);
        QFETCH(bool, acts);
        QFETCH(int, current);
        const QStringList names{u"apple"_s, u"banana"_s, u"cherry"_s};
        QListWidget list;
        QTreeWidget tree;
        QTableWidget table(3, 1);
        list.addItems(names);
        for (int r = 0; r < 3; ++r) {
            new QTreeWidgetItem(&tree, {names[r]});
            table.setItem(r, 0, new QTableWidgetItem(names[r]));
        }
        table.setEditTriggers(view == u"editing table"_s ? QAbstractItemView::AnyKeyPressed
                                                          : QAbstractItemView::NoEditTriggers);
        QAbstractItemView* shown = view == u"list"_s ? static_cast<QAbstractItemView*>(&list)
                                 : view == u"tree"_s ? static_cast<QAbstractItemView*>(&tree)
                                                     : static_cast<QAbstractItemView*>(&table);
        QList<int> chosen;
        if (acts)
            platform::onChosen(shown, shown, [&](const QModelIndex& at) { chosen << at.row(); });
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        shown->setCurrentIndex(shown->model()->index(0, 0));
        shown->setFocus();
        QTest::keyClick(shown, 'c');
        QCOMPARE(shown->currentIndex().row(), current);
        QVERIFY(chosen.isEmpty());
        if (view == u"editing table"_s) {
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->text(), u"c"_s);
        }
    }

    // A handler that moves the focus and the column does so for a press; a
    // cell chosen by the keys keeps them, and the handler is told which it
    // was.
    void aCellChosenByTheKeysKeepsTheFocusAndColumn()
    {
        QWidget window;
        auto* table = new QTableWidget(4, 3, &window);
        auto* box = new QLineEdit(&window);
        table->setGeometry(0, 0, 400, 200);
        box->setGeometry(0, 210, 200, 30);
        QList<bool> byKeys;
        platform::onCellChosen(table, &window, [&](int row, int) {
            byKeys << platform::chosenByKeys(table);
            box->setFocus();
            table->setCurrentCell(row, 0);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 2)).center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(table->currentColumn(), 0);
        tabInto(table);
        key(table, Qt::Key_Right);   // chooses column 1 of the same row
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));
        QCOMPARE(table->currentColumn(), 1);
        key(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 2);
        QCOMPARE(table->currentColumn(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));
        QCOMPARE(byKeys, (QList<bool>{false, true, true}));
        QVERIFY(!platform::chosenByKeys(table));
    }

    void listReportsTheSettledChoice_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<int>("current");
        QTest::newRow("click") << u"click 2"_s << QList<int>{2} << 2;
        QTest::newRow("click the current row again") << u"click 0"_s << QList<int>{0} << 0;
        QTest::newRow("press on 1, release on 3") << u"drag 1 3"_s << QList<int>{1, 3} << 3;
        QTest::newRow("down") << u"key Down"_s << QList<int>{1} << 1;
        QTest::newRow("end") << u"key End"_s << QList<int>{3} << 3;
        QTest::newRow("up at the top") << u"key Up"_s << QList<int>{} << 0;
        QTest::newRow("code sets the row") << u"code 2"_s << QList<int>{} << 2;
        QTest::newRow("double click") << u"double 2"_s << QList<int>{2} << 2;
    }
    void listReportsTheSettledChoice()
    {
        QFETCH(QString, gesture);
        QFETCH(QList<int>, chosen);
        QFETCH(int, current);
        QListWidget list;
        list.addItems({u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s});
        list.setCurrentRow(0);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        QList<int> seen;
        QStringList selectedThen;
        platform::onRowChosen(&list, &list, [&](int row) {
            seen << row;
            const auto selected = list.selectedItems();
            selectedThen << (selected.isEmpty() ? QString() : selected.first()->text());
        });

        const QStringList w = gesture.split(u' ');
        if (w[0] == u"click") {
            clickRow(&list, w[1].toInt());
        } else if (w[0] == u"double") {
            clickRow(&list, w[1].toInt(), true);
        } else if (w[0] == u"drag") {
            QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOfRow(list, w[1].toInt()));
            const QPoint to = centreOfRow(list, w[2].toInt());
            QMouseEvent move(QEvent::MouseMove, QPointF(to), list.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &move);
            QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, to);
        } else if (w[0] == u"key") {
            key(&list, w[1] == u"Down" ? Qt::Key_Down : w[1] == u"End" ? Qt::Key_End : Qt::Key_Up);
        } else {
            list.setCurrentRow(w[1].toInt());
        }
        QCOMPARE(seen, chosen);
        QCOMPARE(list.currentRow(), current);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(selectedThen.at(i), list.item(seen.at(i))->text());   // the selection had settled
    }

    void treeOpensOnEnterAndDoubleClick()
    {
        QTreeWidget tree;
        auto* top = new QTreeWidgetItem(&tree, {u"管理处"_s});
        auto* leaf = new QTreeWidgetItem(top, {u"客服部"_s});
        new QTreeWidgetItem(top, {u"工程部"_s});
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.setFocus();
        QStringList chosen, opened;
        platform::onNodeChosen(&tree, &tree, [&](QTreeWidgetItem* n) { chosen << n->text(0); });
        platform::onNodeOpened(&tree, &tree, [&](QTreeWidgetItem* n) { opened << n->text(0); });

        clickNode(&tree, leaf);
        QCOMPARE(chosen, QStringList{u"客服部"_s});
        key(&tree, Qt::Key_Down);
        QCOMPARE(chosen, (QStringList{u"客服部"_s, u"工程部"_s}));
        QVERIFY(opened.isEmpty());
        key(&tree, Qt::Key_Return);
        QCOMPARE(opened, QStringList{u"工程部"_s});
        clickNode(&tree, leaf, true);
        QCOMPARE(opened, (QStringList{u"工程部"_s, u"客服部"_s}));
        tree.setCurrentItem(top);
        QCOMPARE(chosen.size(), 3);   // the double click's press chose 客服部; code chooses nothing
    }

    // The entry the list made current as the focus came in is drawn as the
    // current one and shows nothing yet: Enter or Space chooses it (once),
    // before Enter opens it; in a list of one no arrow could.
    void enterOrSpaceChoosesTheUnshownEntry_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("opens");
        QTest::newRow("one entry, Space") << 1 << int(Qt::Key_Space) << false;
        QTest::newRow("one entry, Enter") << 1 << int(Qt::Key_Return) << false;
        QTest::newRow("one entry, Enter, opened too") << 1 << int(Qt::Key_Return) << true;
        QTest::newRow("three entries, Space") << 3 << int(Qt::Key_Space) << false;
    }
    void enterOrSpaceChoosesTheUnshownEntry()
    {
        QFETCH(int, entries);
        QFETCH(int, press);
        QFETCH(bool, opens);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* list = new QListWidget(&window);
        for (int i = 0; i < entries; ++i)
            list->addItem(u"计划%1"_s.arg(i + 1));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(list);
        window.show();
        makeActive(&window);
        QStringList seen;
        platform::onRowChosen(list, &window, [&](int row) { seen << u"chosen %1"_s.arg(row); });
        if (opens)
            platform::onRowOpened(list, &window, [&](int row) { seen << u"opened %1"_s.arg(row); });
        before->setFocus();
        key(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(seen.isEmpty());   // the focus coming in chooses nothing
        key(list, Qt::Key(press));
        QStringList expected{u"chosen 0"_s};
        if (opens)
            expected << u"opened 0"_s;
        QCOMPARE(seen, expected);
        key(list, Qt::Key(press));   // the entry shown is not chosen again
        if (opens)
            expected << u"opened 0"_s;
        QCOMPARE(seen, expected);
    }

    // An entry the window marked without showing it (selected as the window
    // opens, nothing loaded) is chosen by Space or Enter, once; Space makes
    // no other entry current, not even one whose text starts with a blank.
    void aMarkedEntryIsChosenBySpaceOrEnter_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aMarkedEntryIsChosenBySpaceOrEnter()
    {
        QFETCH(int, press);
        QTreeWidget tree;
        auto* top = new QTreeWidgetItem(&tree, {u"01 总公司"_s});
        auto* own = new QTreeWidgetItem(top, {u"0105 阳光花园管理处"_s});
        new QTreeWidgetItem(top, {u" 0106 翠湖苑管理处"_s});
        top->setExpanded(true);
        tree.show();
        makeActive(&tree);
        QStringList chosen;
        platform::onNodeChosen(&tree, &tree, [&](QTreeWidgetItem* n) { chosen << n->text(0); });
        platform::markNode(&tree, own);
        tree.setFocus();
        key(&tree, Qt::Key(press));
        QCOMPARE(chosen, QStringList{own->text(0)});
        key(&tree, Qt::Key(press));
        QCOMPARE(chosen, QStringList{own->text(0)});
        QCOMPARE(tree.currentItem(), own);
    }

    // An entry the window's code made current is the one it shows: Enter or
    // Space on it chooses nothing.
    void enterOrSpaceOnTheShownEntryChoosesNothing()
    {
        QListWidget list;
        list.addItem(u"计划1"_s);
        list.show();
        makeActive(&list);
        QList<int> chosen;
        platform::onRowChosen(&list, &list, [&](int row) { chosen << row; });
        list.setCurrentRow(0);
        list.setFocus();
        key(&list, Qt::Key_Space);
        key(&list, Qt::Key_Return);
        QVERIFY(chosen.isEmpty());
    }

    // A pick list takes a click or Enter; arrows only move the highlight.
    void pickListTakesAClickOrEnter()
    {
        QListWidget list;
        list.addItems({u"甲"_s, u"乙"_s, u"丙"_s});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        QList<int> picked;
        platform::onPicked(&list, &list, [&](const QModelIndex& i) { picked << i.row(); });
        clickRow(&list, 1);
        key(&list, Qt::Key_Down);
        QCOMPARE(picked, QList<int>{1});
        key(&list, Qt::Key_Return);
        QCOMPARE(picked, (QList<int>{1, 2}));
        clickRow(&list, 0, true);
        QCOMPARE(picked, (QList<int>{1, 2, 0}));   // a double click picks once
    }

    // A tree offered to pick one node from takes a press on a node, or Enter
    // or Space on the current one; the arrows and typed first letters move
    // through its nodes and pick none.
    void nodePickerTakesAPressEnterOrSpace()
    {
        QTreeWidget tree;
        tree.setHeaderHidden(true);
        auto* building = new QTreeWidgetItem(&tree, {u"9栋"_s});
        for (const QString& room : {u"101室"_s, u"102室"_s, u"201室"_s})
            new QTreeWidgetItem(building, {room});
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        makeActive(&tree);
        tree.setFocus();
        QStringList picked;
        platform::onNodePicked(&tree, &tree, [&](QTreeWidgetItem* n) { picked << n->text(0); });
        tree.setCurrentItem(building);
        key(&tree, Qt::Key_Down);
        key(&tree, Qt::Key_Down);
        key(&tree, Qt::Key_2);   // the search by first letters: 201室
        key(&tree, Qt::Key_Up);
        QCOMPARE(tree.currentItem()->text(0), u"102室"_s);
        QCOMPARE(picked, QStringList());
        key(&tree, Qt::Key_Space);
        key(&tree, Qt::Key_Down);
        key(&tree, Qt::Key_Return);
        QCOMPARE(picked, (QStringList{u"102室"_s, u"201室"_s}));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(building->child(0)).center());
        QCOMPARE(picked, (QStringList{u"102室"_s, u"201室"_s, u"101室"_s}));
    }

    // A calendar its window drops down by a "…" takes the keys from the
    // button as it opens: the arrows move its day. Esc puts it away and
    // gives the keys back to the button, the day left as it was; a day
    // taken by Enter does so too. A calendar that comes into sight with a
    // part holding it is no drop-down and leaves the keys where they were.
    void aDroppedCalendarTakesTheKeys_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("last");   // the key that ends it
        QTest::addColumn<bool>("takes");
        QTest::newRow("dropped, Esc") << u"dropped"_s << int(Qt::Key_Escape) << true;
        QTest::newRow("dropped, Enter") << u"dropped"_s << int(Qt::Key_Return) << true;
        QTest::newRow("shown with its part") << u"part"_s << int(Qt::Key_Escape) << false;
    }
    void aDroppedCalendarTakesTheKeys()
    {
        QFETCH(QString, shown);
        QFETCH(int, last);
        QFETCH(bool, takes);
        QWidget window;
        auto* button = new QPushButton(u"…"_s, &window);
        button->setGeometry(10, 10, 30, 24);
        auto* holder = new QWidget(&window);
        holder->setGeometry(10, 40, 260, 200);
        auto* calendar = new QCalendarWidget(holder);
        calendar->setGeometry(holder->rect());
        calendar->setSelectedDate(QDate(2026, 12, 14));
        QList<QDate> chosen;
        platform::onDateChosen(calendar, &window, [&](QDate d) {
            chosen << d;
            calendar->hide();
        });
        QWidget* dropped = shown == u"dropped"_s ? static_cast<QWidget*>(calendar) : holder;
        dropped->hide();
        QObject::connect(button, &QPushButton::clicked, &window, [dropped] { dropped->setVisible(dropped->isHidden()); });
        window.resize(300, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        makeActive(&window);
        button->setFocus();
        key(button, Qt::Key_Space);
        QVERIFY(calendar->isVisible());
        QCOMPARE(platform::dropsDown(calendar), takes);
        auto* days = calendar->findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        if (!takes) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
            return;
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(days));
        key(days, Qt::Key_Left);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 13));
        key(days, Qt::Key(last));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
        QCOMPARE(chosen, last == Qt::Key_Return ? QList<QDate>{QDate(2026, 12, 13)} : QList<QDate>());
    }

    // A list, tree or calendar its window drops down beside a box and puts
    // away once it has chosen takes an entry only by a press, Enter or Space
    // (a calendar by a click or Enter), whichever helper the window used:
    // the arrows move through it and choose nothing, so it stays. One shown
    // with its window, with a part that holds it or as a page of a stack
    // chooses as the arrows move; the view's own handler (a tree showing
    // more of itself) follows the arrows in a drop-down too.
    void aDropDownTakesOnlyAPressEnterOrSpace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");   // dropped, with its window, with its part, as a page
        QTest::addColumn<QString>("takes");   // by what the entry after the current one is taken
        QTest::addColumn<bool>("arrowsChoose");
        for (const QString kind : {u"list"_s, u"tree"_s, u"calendar"_s})
            for (const QString takes : {u"Enter"_s, u"Space"_s, u"click"_s}) {
                if (kind == u"calendar"_s && takes == u"Space"_s)
                    continue;
                QTest::addRow("%s dropped, %s", qPrintable(kind), qPrintable(takes))
                    << kind << u"dropped"_s << takes << false;
            }
        for (const QString kind : {u"list"_s, u"tree"_s, u"calendar"_s})
            QTest::addRow("%s shown with its window", qPrintable(kind)) << kind << u"window"_s << u"click"_s << true;
        QTest::newRow("list shown with its part") << u"list"_s << u"part"_s << u"click"_s << true;
        QTest::newRow("list as a page") << u"list"_s << u"page"_s << u"click"_s << true;
    }
    void aDropDownTakesOnlyAPressEnterOrSpace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, takes);
        QFETCH(bool, arrowsChoose);
        QWidget window;
        auto* box = new QLineEdit(&window);
        box->setGeometry(10, 10, 160, 24);
        auto* holder = new QWidget(&window);
        holder->setGeometry(10, 40, 260, 200);
        auto* stack = new QStackedWidget(holder);
        stack->setGeometry(holder->rect());
        QWidget* parent = shown == u"page"_s ? static_cast<QWidget*>(stack) : holder;
        if (shown != u"page"_s)
            stack->hide();
        QListWidget* list = nullptr;
        QTreeWidget* tree = nullptr;
        QCalendarWidget* calendar = nullptr;
        QWidget* view = nullptr;
        QStringList chosen;
        QStringList ownSteps;   // what the tree's own handler saw
        if (kind == u"list"_s) {
            list = new QListWidget(parent);
            list->addItems({u"0101 总经理室"_s, u"0102 财务部"_s, u"0103 人力资源部"_s});
            platform::onRowChosen(list, &window, [&, list](int row) {
                chosen << list->item(row)->text();
                if (shown == u"dropped"_s)
                    list->hide();
            });
            view = list;
        } else if (kind == u"tree"_s) {
            tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            for (const QString& d : {u"0101 总经理室"_s, u"0102 财务部"_s, u"0103 人力资源部"_s})
                new QTreeWidgetItem(tree, {d});
            platform::onNodeChosen(tree, tree, [&](QTreeWidgetItem* n) { ownSteps << n->text(0); });
            platform::onNodeChosen(tree, &window, [&, tree](QTreeWidgetItem* n) {
                chosen << n->text(0);
                if (shown == u"dropped"_s)
                    tree->hide();
            });
            view = tree;
        } else {
            calendar = new QCalendarWidget(parent);
            calendar->setSelectedDate(QDate(2026, 12, 14));
            platform::onDateChosen(calendar, &window, [&, calendar](QDate d) {
                chosen << d.toString(Qt::ISODate);
                if (shown == u"dropped"_s)
                    calendar->hide();
            });
            view = calendar;
        }
        if (shown == u"page"_s) {
            stack->addWidget(new QLabel(u"无"_s));
            stack->addWidget(view);
        } else {
            view->setGeometry(holder->rect());
        }
        if (shown == u"dropped"_s)
            view->hide();
        if (shown == u"part"_s)
            holder->hide();
        window.resize(300, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        makeActive(&window);
        // The window's "…" (or tab) brings the view up.
        if (shown == u"dropped"_s)
            view->show();
        else if (shown == u"part"_s)
            holder->show();
        else if (shown == u"page"_s)
            stack->setCurrentWidget(view);
        QVERIFY(view->isVisible());
        QCOMPARE(platform::dropsDown(view), shown == u"dropped"_s);
        QWidget* keys = calendar ? calendar->findChild<QTableView*>(u"qt_calendar_calendarview"_s) : view;
        keys->setFocus();
        if (list)
            list->setCurrentRow(0);
        if (tree)
            tree->setCurrentItem(tree->topLevelItem(0));
        key(keys, Qt::Key_Down);
        key(keys, calendar ? Qt::Key_Right : Qt::Key_Down);
        key(keys, calendar ? Qt::Key_Left : Qt::Key_Up);
        const QString second = list       ? list->item(1)->text()
                               : tree     ? tree->topLevelItem(1)->text(0)
                                          : u"2026-12-21"_s;
        if (arrowsChoose) {
            QCOMPARE(chosen.size(), 3);
            QCOMPARE(chosen.last(), second);
            return;
        }
        QVERIFY2(chosen.isEmpty(), qPrintable(chosen.join(u", "_s)));
        QVERIFY(view->isVisible());
        if (tree)
            QCOMPARE(ownSteps.size(), 3);
        if (takes == u"Enter"_s) {
            key(keys, Qt::Key_Return);
        } else if (takes == u"Space"_s) {
            key(keys, Qt::Key_Space);
        } else if (list) {
            clickRow(list, 1);
        } else if (tree) {
            clickNode(tree, tree->topLevelItem(1));
        } else {
            clickDate(calendar, QDate(2026, 12, 21));
        }
        QCOMPARE(chosen, QStringList{second});
        QVERIFY(!view->isVisible());
        // Dropped again, Enter takes the entry it stands on, the one shown too.
        view->show();
        keys->setFocus();
        key(keys, Qt::Key_Return);
        QCOMPARE(chosen, (QStringList{second, second}));
    }

    void tableReportsRowAndColumn()
    {
        QTableWidget table(3, 2);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setFocus();
        QList<QPair<int, int>> seen;
        platform::onCellChosen(&table, &table, [&](int r, int c) { seen.append({r, c}); });
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, 1)).center());
        key(&table, Qt::Key_Down);
        key(&table, Qt::Key_Left);
        QCOMPARE(seen, (QList<QPair<int, int>>{{1, 1}, {2, 1}, {2, 0}}));
    }

    // A box a window places over a table's cell keeps its keys: arrows and
    // Enter typed there choose no row and go on to the window, Tab goes to
    // the next box, and the table's own Tab (which the client's application
    // turns off for every view; a window may turn it on again) comes back
    // once the table has the focus again.
    void aBoxOverTheTableKeepsItsKeys()
    {
        testing::drive::KeyRecordingWindow window;
        auto* table = new QTableWidget(3, 2, &window);
        table->setGeometry(0, 0, 300, 200);
        auto* box = new QLineEdit(table->viewport());
        auto* next = new QLineEdit(table->viewport());
        box->setGeometry(table->visualRect(table->model()->index(1, 0)));
        next->setGeometry(table->visualRect(table->model()->index(1, 1)));
        auto* after = new QLineEdit(&window);
        after->setGeometry(0, 210, 100, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        makeActive(&window);
        table->setTabKeyNavigation(true);
        QList<QPair<int, int>> seen;
        platform::onCellChosen(table, table, [&](int r, int c) { seen.append({r, c}); });
        QList<int> opened;
        platform::onOpened(table, table, [&](const QModelIndex& index) { opened << index.row(); });
        table->setCurrentCell(1, 0);
        box->setFocus();
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_PageDown})
            key(box, k);
        QCOMPARE(seen, (QList<QPair<int, int>>{}));
        QCOMPARE(opened, QList<int>{});
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(window.keys, (QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_PageDown}));
        key(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(table->currentColumn(), 0);
        key(next, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        key(after, Qt::Key_Backtab, Qt::ShiftModifier);
        key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), table);
        QVERIFY(table->tabKeyNavigation());
        key(table, Qt::Key_Down);
        QCOMPARE(seen, (QList<QPair<int, int>>{{2, 0}}));
    }

    void calendarReportsTheChosenDate()
    {
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 13));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QList<QDate> seen;
        platform::onDateChosen(&calendar, &calendar, [&](QDate d) { seen << d; });

        clickDate(&calendar, QDate(2026, 12, 20));
        QCOMPARE(seen, QList<QDate>{QDate(2026, 12, 20)});
        clickDate(&calendar, QDate(2026, 12, 20));   // the chosen date again
        QCOMPARE(seen.size(), 2);
        auto* days = calendar.findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        days->setFocus();
        key(days, Qt::Key_Right);
        QCOMPARE(seen.last(), QDate(2026, 12, 21));
        QCOMPARE(seen.size(), 3);
        calendar.setSelectedDate(QDate(2026, 12, 1));
        calendar.showNextMonth();
        QCOMPARE(seen.size(), 3);   // code and paging choose nothing
    }

    void chooseOnlyAddsNoTypedText()
    {
        QComboBox box;
        box.setEditable(true);
        box.addItems({u"01 物业管理部"_s, u"02 客服部"_s});
        platform::chooseOnly(&box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.lineEdit()->selectAll();
        type(box.lineEdit(), u"9999"_s);
        key(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.findText(u"9999"_s), -1);
    }

    // An editable box's entry is picked only from its list or by the keys
    // that step the closed box: a stored value shown in it, or a text typed
    // into it, is no pick when Enter is pressed or Tab leaves the box, even
    // a text that an entry has (in other case too). The box keeps its text
    // and its entry; the choice handler does not run.
    void aComboPicksOnlyFromItsList_data()
    {
        QTest::addColumn<QStringList>("gestures");
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        const QString second = u"按比例分摊"_s;
        QTest::newRow("stored second entry, Tab") << QStringList{u"stored "_s + second, u"key Tab"_s}
                                                  << QList<int>{} << 1 << second;
        QTest::newRow("stored second entry, Enter") << QStringList{u"stored "_s + second, u"key Return"_s}
                                                    << QList<int>{} << 1 << second;
        QTest::newRow("stored value of no entry, Tab") << QStringList{u"stored 按人数分摊"_s, u"key Tab"_s}
                                                       << QList<int>{} << -1 << u"按人数分摊"_s;
        QTest::newRow("stored value in other case, Tab") << QStringList{u"stored abc"_s, u"key Tab"_s}
                                                         << QList<int>{} << -1 << u"abc"_s;
        QTest::newRow("stored entry over typed text") << QStringList{u"typed x"_s, u"stored 按数量分摊"_s}
                                                      << QList<int>{} << 0 << u"按数量分摊"_s;
        QTest::newRow("typed entry text, Tab") << QStringList{u"typed Abc"_s, u"key Tab"_s}
                                               << QList<int>{} << 0 << u"Abc"_s;
        QTest::newRow("typed entry text, Enter") << QStringList{u"typed "_s + second, u"key Return"_s}
                                                 << QList<int>{} << 0 << second;
        QTest::newRow("stored, then Down") << QStringList{u"stored "_s + second, u"key Down"_s}
                                           << QList<int>{2} << 2 << u"Abc"_s;
        QTest::newRow("stored, then picked from the list") << QStringList{u"stored "_s + second, u"pick 0"_s}
                                                           << QList<int>{0} << 0 << u"按数量分摊"_s;
        QTest::newRow("the shown entry picked again") << QStringList{u"stored "_s + second, u"pick 1"_s}
                                                      << QList<int>{1} << 1 << second;
    }
    void aComboPicksOnlyFromItsList()
    {
        QFETCH(QStringList, gestures);
        QWidget window;
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        platform::chooseOnly(box);
        box->addItems({u"按数量分摊"_s, u"按比例分摊"_s, u"Abc"_s});
        auto* next = new QLineEdit(&window);
        box->setGeometry(10, 10, 200, 30);
        next->setGeometry(10, 60, 200, 30);
        window.resize(240, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QList<int> picked;
        connect(box, &QComboBox::activated, &window, [&](int i) { picked << i; });
        for (const QString& gesture : gestures) {
            const QString what = gesture.section(u' ', 0, 0);
            const QString arg = gesture.section(u' ', 1);
            if (what == u"stored"_s) {
                platform::showStored(box, arg);
            } else if (what == u"typed"_s) {
                box->lineEdit()->selectAll();
                type(box, arg);
            } else if (what == u"pick"_s) {
                box->showPopup();
                QTRY_VERIFY(box->view()->isVisible());
                clickIndex(box->view(), box->model()->index(arg.toInt(), 0));
                QTRY_VERIFY(!box->view()->isVisible());
            } else {
                const Qt::Key k = arg == u"Tab"_s ? Qt::Key_Tab : arg == u"Return"_s ? Qt::Key_Return : Qt::Key_Down;
                key(QApplication::focusWidget(), k);
            }
        }
        QTEST(picked, "picked");
        QTEST(box->currentIndex(), "entry");
        QTEST(box->currentText(), "text");
        QCOMPARE(box->count(), 3);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestItemChoice)
#include "test_ItemChoice.moc"
