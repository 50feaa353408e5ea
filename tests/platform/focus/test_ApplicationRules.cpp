/*
 * Sends keys, clicks, wheel turns and first showings to controls and compares the log lines the
 * application's rules leave with the lines expected. A RulesWindow holds the controls.
 * ruleThatActs_data stores a callable and its expected lines per row; ruleThatActs builds a new
 * window for each, puts the focus in a box, starts the log and then runs the callable. That order
 * matters, because lines written while the window is set up must not reach the log. Two further
 * slots check the list of rules itself and that nothing is logged by default.
 */
#include "platform/focus/ApplicationRules.h"

#include "platform/bodies/RichTextEdit.h"
#include "platform/controls/ActionLabel.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/FocusSeenCheck.h"
#include "support/GuardedMain.h"
#include "support/RuleLog.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One of each kind of control the rules look at, named as windows name
// theirs: a grid with a cell editor that refuses its text, a table, a list
// whose choice runs an action and one that only shows, a box, a combo, a
// date box, an action label, a scrolling page with a box below its shown
// part, and a panel (a box and a close) that a window raises over the rest.
struct RulesWindow {
    // Declared first, because members are initialised in the order they are declared and the
    // controls below take its address as their parent. As their parent it also deletes them, so
    // the raw pointers need no cleanup.
    QWidget window;
    platform::FlexGrid* grid = platform::named(new platform::FlexGrid(&window), u"MSFlexGrid1"_s);
    // A child of the grid's viewport, so the rectangles that visualRect gives, which are in
    // viewport coordinates, can be used as its geometry without mapping. It needs grid to be
    // declared before it.
    QLineEdit* cellEditor = platform::named(new QLineEdit(grid->viewport()), u"Text6"_s);
    QTableWidget* table = platform::named(new QTableWidget(3, 2, &window), u"Table1"_s);
    QListWidget* acting = platform::named(new QListWidget(&window), u"List1"_s);
    QListWidget* showing = platform::named(new QListWidget(&window), u"List2"_s);
    QLineEdit* box = platform::named(new QLineEdit(&window), u"Text1"_s);
    QComboBox* combo = platform::named(new QComboBox(&window), u"Combo1"_s);
    QDateEdit* date = platform::named(new QDateEdit(QDate(2026, 3, 14), &window), u"DTPicker1"_s);
    platform::ActionLabel* label;
    QScrollArea* page = platform::named(new QScrollArea(&window), u"page"_s);
    // This box and the next have no parent yet; the constructor puts them into the page's inner
    // widget, and from then on they are deleted with the window.
    QLineEdit* top = new QLineEdit;
    QLineEdit* below = new QLineEdit;
    QFrame* panel = platform::named(new QFrame(&window), u"Frame1"_s);
    QLineEdit* inPanel = platform::named(new QLineEdit(panel), u"Text8"_s);
    QPushButton* close = platform::named(new QPushButton(u"关闭"_s, panel), u"cmdClose"_s);
    QTableWidget* tableInPanel = platform::named(new QTableWidget(3, 1, panel), u"Table2"_s);
    int chosen = 0;
    int pressed = 0;

    // Builds the window completely but does not show it. Whatever would make a rule write a line
    // merely because a control is new is brought about here or in show(), before a row's log
    // begins.
    RulesWindow()
        : label(platform::named(new platform::ActionLabel(u"确定"_s, [this] { ++pressed; }, &window), u"lblOK"_s))
    {
        window.setObjectName(u"frmRules"_s);
        auto* layout = new QGridLayout(&window);
        layout->addWidget(grid, 0, 0);
        layout->addWidget(table, 0, 1);
        layout->addWidget(acting, 1, 0);
        layout->addWidget(showing, 1, 1);
        layout->addWidget(box, 2, 0);
        layout->addWidget(combo, 2, 1);
        layout->addWidget(date, 3, 0);
        layout->addWidget(label, 3, 1);
        layout->addWidget(page, 4, 0, 1, 2);

        // Four rows and three columns with one fixed row and one fixed column make (1, 1) the
        // first cell that can be edited. The rows about a cell editor lay it over that cell.
        grid->setRows(4);
        grid->setCols(3);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setTextMatrix(1, 1, u"12.50"_s);
        cellEditor->hide();
        // The callback's false is the editor refusing its text. It makes the rule hold back Tab
        // and clicks elsewhere in the rows that show this editor.
        grid->addCellEditor(cellEditor, [] { return false; });
        // First letters that type-ahead would jump to.
        for (int r = 0; r < 3; ++r)
            table->setItem(r, 0, new QTableWidgetItem(QString(QChar(u'a' + r))));
        // With editing off, a typed letter cannot open an editor on a cell and would go to the
        // table's type-ahead instead, which is what the rule has to stop.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Starting on the row of a makes a jump visible: a typed b would move the current row from
        // 0 to 1.
        table->setCurrentCell(0, 0);
        acting->addItems({u"a"_s, u"b"_s, u"c"_s});
        showing->addItems({u"a"_s, u"b"_s, u"c"_s});
        // This registration is what sets List1 apart from List2, whose entries are the same. The
        // rows expect a letter to be taken at List1 and left alone at List2.
        platform::onChosen(acting, &window, [this](const QModelIndex&) { ++chosen; });
        combo->addItems({u"一"_s, u"二"_s, u"三"_s});
        // The rows that open this combo expect no line at all, so its list has to receive its
        // Polish event now and not while the log is running.
        combo->view()->ensurePolished();   // its list made up front, as opening it once does

        auto* inside = new QWidget;
        inside->setObjectName(u"pageInside"_s);
        inside->resize(400, 600);
        top->setParent(inside);
        top->setObjectName(u"Text10"_s);
        top->setGeometry(10, 10, 200, 24);
        below->setParent(inside);
        below->setObjectName(u"Text9"_s);
        below->setGeometry(10, 540, 200, 24);
        // The scroll area takes ownership of the inner widget, and with it of both boxes.
        page->setWidget(inside);
        // The page shows at most 100 of the inner widget's 600 pixels. The box at y 10 is in sight
        // at the start, and the one at y 540 is reached only by scrolling.
        page->setFixedHeight(100);

        // Laid over the whole window, as a window raises a panel of its own.
        panel->setAutoFillBackground(true);
        inPanel->setGeometry(10, 10, 180, 24);
        close->setGeometry(10, 50, 80, 24);
        // The button hides the panel and does not delete it, so a row may still ask the panel
        // whether it is visible after it was closed.
        QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
        tableInPanel->setGeometry(10, 80, 180, 100);
        for (int r = 0; r < 3; ++r)
            tableInPanel->setItem(r, 0, new QTableWidgetItem(QString(QChar(u'a' + r))));
        tableInPanel->setCurrentCell(0, 0);
        tableInPanel->ensurePolished();   // as a window shown once with its panel open
        // The table's headers, viewports and scroll bars are polished as well. The rows that raise
        // the panel expect no Polish line, and a hidden widget would otherwise get that event when
        // it first shows, in the middle of the log.
        const auto parts = tableInPanel->findChildren<QWidget*>();
        for (QWidget* part : parts)
            part->ensurePolished();
        // Hidden explicitly before the window shows, because a child that was not hidden appears
        // together with its parent.
        panel->hide();
        window.resize(640, 560);
    }

    // A control the window lays out after it showed, shown at once.
    void addShown(QWidget* control, const QString& name)
    {
        // The name has to be set before the control shows: the Polish event comes with the first
        // showing, and the log line written for it carries the object name.
        control->setObjectName(name);
        // The cast holds because the constructor gives the window a QGridLayout. That layout fills
        // rows 0 to 4, so row 5 is free.
        static_cast<QGridLayout*>(window.layout())->addWidget(control, 5, 0);
        control->show();
    }

    // Waits until the window is both on screen and active, since keyboard focus goes to controls
    // of the active window. The result is false if either wait runs out, and callers check it with
    // QVERIFY before going on.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The panel is in no layout, so it gets the window's full rectangle by hand, and only now,
        // when the window has its final size. It is still hidden; rows that want something left
        // uncovered give it a smaller rectangle before showing it.
        panel->setGeometry(window.rect());
        return true;
    }
};

// A wheel turned over `over`, as the window system hands it over.
void turnWheel(QWidget* over)
{
    // The middle of the widget in its own coordinates; the global position is mapped from it so
    // that both name the same point. The angle of -120 below is one notch of a common wheel,
    // turned towards the user.
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a real turn of the wheel would be.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Calls notify directly because sendEvent would clear the spontaneous mark again.
    QCoreApplication::instance()->notify(over, &wheel);
}

using Act = std::function<void(RulesWindow&)>;

} // namespace

// Lets a callable be stored in a test table and fetched from it by type. The macro has to stand
// outside any namespace, so the unnamed one is closed first.
Q_DECLARE_METATYPE(Act)

// The client's application rules stand in one list, in the order an event
// meets them, and the rules' log names the one that took or changed an
// event: on each kind of control, the rule that acts on a key, a click, a
// wheel or a first showing, and where none must act, none does.
class TestApplicationRules : public QObject {
    Q_OBJECT

private slots:
    // Checks the list against the enumeration: a rule's position must equal its enumerator's
    // value. Whoever adds, moves or removes a rule has to keep both in step.
    void everyRuleInItsPlace()
    {
        const auto rules = platform::applicationRules();
        // The count is taken from the last enumerator, so a rule added behind
        // CoveredFocusIntoPanel makes this line fail until it names the new last one.
        QCOMPARE(rules.size(), std::size_t(platform::Rule::CoveredFocusIntoPanel) + 1);
        QSet<QString> names;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            QCOMPARE(std::size_t(rules[i].rule), i);
            QVERIFY(!QString::fromLatin1(rules[i].takes).isEmpty());
            names.insert(QString::fromLatin1(rules[i].name));
        }
        // The set drops repeated names, so equal sizes mean the names differ from one another. The
        // log tells rules apart by name alone, which a repeated name would spoil.
        QCOMPARE(names.size(), qsizetype(rules.size()));
    }

    // Nothing is logged while the category is off, as it is by default.
    void silentByDefault()
    {
        QVERIFY(!lcRules().isDebugEnabled());
        RulesWindow w;
        QVERIFY(w.show());
        QStringList seen;
        // A message handler is a plain function pointer, so the lambda below can capture nothing
        // and reaches the local list through this static pointer.
        static QStringList* sink = nullptr;
        sink = &seen;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c,
                                                                    const QString& m) {
            if (sink && qstrcmp(c.category, "quenlor.rules") == 0)
                sink->append(m);
        });
        w.table->setFocus();
        // Type-ahead would move the table from row 0 to row 1 on this letter. The row staying at 0
        // shows that the rule works with its log switched off.
        QTest::keyClick(w.table, Qt::Key_B);
        // The former handler returns and sink is cleared before anything is checked. A failing
        // check leaves the function at once, and a handler still installed would then write into a
        // list that no longer exists.
        qInstallMessageHandler(previous);
        sink = nullptr;
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(u'\n')));
        QCOMPARE(w.table->currentRow(), 0);   // the rule still acted
    }

    // Each row pairs something done to a window with the complete log expected from it, in order.
    // A line reads rule, took or changed, event, object name. An empty list is a check as well: no
    // rule may write anything.
    void ruleThatActs_data()
    {
        QTest::addColumn<Act>("act");
        QTest::addColumn<QStringList>("acted");

        // The window does not exist while the table is filled, so a row stores how to find its
        // control and looks it up when it runs. Everything is captured by value, since the helper
        // has returned long before then.
        const auto typed = [](auto pick, QString text) {
            return Act([pick, text](RulesWindow& w) {
                pick(w)->setFocus(Qt::OtherFocusReason);
                testing::drive::typeAtFocus(text);
            });
        };
        const auto keyed = [](auto pick, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return Act([pick, key, modifiers](RulesWindow& w) {
                pick(w)->setFocus(Qt::OtherFocusReason);
                testing::drive::keyAtFocus(key, modifiers);
            });
        };
        // The return type is spelled out as QWidget* in each of these, so that a result can be
        // compared directly with QApplication::focusWidget().
        const auto grid = [](RulesWindow& w) -> QWidget* { return w.grid; };
        const auto table = [](RulesWindow& w) -> QWidget* { return w.table; };
        const auto acting = [](RulesWindow& w) -> QWidget* { return w.acting; };
        const auto showing = [](RulesWindow& w) -> QWidget* { return w.showing; };
        const auto box = [](RulesWindow& w) -> QWidget* { return w.box; };
        const auto date = [](RulesWindow& w) -> QWidget* { return w.date; };
        const auto label = [](RulesWindow& w) -> QWidget* { return w.label; };
        const auto top = [](RulesWindow& w) -> QWidget* { return w.top; };

        // Keys.
        QTest::newRow("grid: a letter") << typed(grid, u"a"_s) << QStringList();
        QTest::newRow("grid: Down") << keyed(grid, Qt::Key_Down) << QStringList();
        // The table's own type-ahead would jump to the row of b; the rule takes the key first.
        // Down in the next row is ordinary movement and must pass without a line.
        QTest::newRow("table: a letter") << typed(table, u"b"_s)
                                         << QStringList{u"TypingMovesNoRow took KeyPress at Table1"_s};
        QTest::newRow("table: Down") << keyed(table, Qt::Key_Down) << QStringList();
        QTest::newRow("list whose choice acts: a letter")
            << typed(acting, u"b"_s) << QStringList{u"TypingMovesNoRow took KeyPress at List1"_s};
        QTest::newRow("list whose choice acts: Space") << keyed(acting, Qt::Key_Space) << QStringList();
        // No entry was clicked in this fresh list. The rule changes the arrow's effect here and
        // does not take the key; the same holds for Up in the list that only shows.
        QTest::newRow("list whose choice acts: the first Down, nothing chosen")
            << keyed(acting, Qt::Key_Down) << QStringList{u"FirstArrowTakesFirst changed KeyPress at List1"_s};
        QTest::newRow("list that only shows: the first Up, nothing chosen")
            << keyed(showing, Qt::Key_Up) << QStringList{u"FirstArrowTakesFirst changed KeyPress at List2"_s};
        // The click chooses an entry first, so this Down is an ordinary step from row 0 and no
        // rule has anything to do.
        QTest::newRow("list whose choice acts: Down, an entry chosen")
            << Act([](RulesWindow& w) {
                   testing::drive::clickRow(w.acting, 0);
                   testing::drive::keyAtFocus(Qt::Key_Down);
               })
            << QStringList();
        // A list shown again with its choice taken away: the entry chosen
        // before is still current, and nothing is chosen.
        QTest::newRow("list shown again, its choice taken away: the first Down")
            << Act([](RulesWindow& w) {
                   testing::drive::clickRow(w.acting, 1);
                   w.box->setFocus(Qt::OtherFocusReason);
                   w.acting->hide();
                   w.acting->clearSelection();
                   w.acting->show();
                   w.acting->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Down);
                   // clearSelection leaves the current entry at row 1, so an ordinary Down would
                   // go to row 2. Row 0 shows that the rule goes by the selection and not by the
                   // current entry.
                   QCOMPARE(w.acting->currentRow(), 0);
               })
            << QStringList{u"FirstArrowTakesFirst changed KeyPress at List1"_s};
        QTest::newRow("list shown again, its choice kept: Down")
            << Act([](RulesWindow& w) {
                   testing::drive::clickRow(w.acting, 1);
                   w.box->setFocus(Qt::OtherFocusReason);
                   w.acting->hide();
                   w.acting->show();
                   w.acting->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Down);
                   // The counterpart: the list was hidden and shown again, but its selection
                   // stayed, so Down moves from row 1 to row 2 as usual and nothing is logged.
                   QCOMPARE(w.acting->currentRow(), 2);
               })
            << QStringList();
        QTest::newRow("list that only shows: a letter") << typed(showing, u"b"_s) << QStringList();
        QTest::newRow("box: a letter") << typed(box, u"a"_s) << QStringList();
        QTest::newRow("box: Ctrl+V of two lines")
            << Act([](RulesWindow& w) {
                   // The clipboard is shared by the whole run, so each of the paste rows sets its
                   // own text first. Two lines bring the rule in; the single line in the next row
                   // is pasted by the box itself.
                   QGuiApplication::clipboard()->setText(u"第一行\n第二行"_s);
                   w.box->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_V, Qt::ControlModifier);
               })
            << QStringList{u"PasteKeepsFirstLine took KeyPress at Text1"_s};
        QTest::newRow("box: Ctrl+V of one line")
            << Act([](RulesWindow& w) {
                   QGuiApplication::clipboard()->setText(u"一行"_s);
                   w.box->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_V, Qt::ControlModifier);
               })
            << QStringList();
        QTest::newRow("date box: Right") << keyed(date, Qt::Key_Right)
                                         << QStringList{u"DateBoxesGoByPart took KeyPress at DTPicker1"_s};
        QTest::newRow("date box: a full-width digit")
            << typed(date, u"２"_s) << QStringList{u"DateBoxesGoByPart took KeyPress at DTPicker1"_s};
        // A digit over its first part begins a date typed whole; one into
        // its day goes to Qt's box, as every digit into a part not first.
        QTest::newRow("date box: a digit") << typed(date, u"2"_s)
                                           << QStringList{u"DateBoxesGoByPart took KeyPress at DTPicker1"_s};
        // The day is two Rights away from the first part. Each Right is taken by the rule and
        // leaves a line, while the digit after them leaves none.
        QTest::newRow("date box: a digit into its day")
            << Act([](RulesWindow& w) {
                   w.date->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Right);
                   testing::drive::keyAtFocus(Qt::Key_Right);
                   testing::drive::typeAtFocus(u"2"_s);
               })
            << QStringList{u"DateBoxesGoByPart took KeyPress at DTPicker1"_s,
                           u"DateBoxesGoByPart took KeyPress at DTPicker1"_s};   // the two Rights alone
        QTest::newRow("date box: Tab") << keyed(date, Qt::Key_Tab)
                                       << QStringList{u"DateBoxesGoByPart changed KeyPress at DTPicker1"_s};
        QTest::newRow("action label: Space") << keyed(label, Qt::Key_Space) << QStringList();
        QTest::newRow("action label: Enter") << keyed(label, Qt::Key_Return) << QStringList();
        // A line edit does not use Down and ignores it, and an ignored key travels on to its
        // parents, where the scroll area would move the page. The rule takes it at the box before
        // that happens.
        QTest::newRow("scrolling page: Down unused by its box")
            << keyed(top, Qt::Key_Down) << QStringList{u"KeysStayOffTheArea took KeyPress at Text10"_s};
        // Tab moves to the box at y 540, outside the shown 100 pixels. The line names the box that
        // receives the focus, not the one Tab was pressed in.
        QTest::newRow("scrolling page: Tab to a box below its shown part")
            << keyed(top, Qt::Key_Tab) << QStringList{u"FocusInView changed FocusChange at Text9"_s};
        QTest::newRow("grid: Tab out of an editor that refuses")
            << Act([](RulesWindow& w) {
                   // The editor is placed over the first editable cell and given the focus, as if
                   // the user were editing it. Its callback refuses, so Tab is taken and the line
                   // names the editor.
                   w.cellEditor->setGeometry(w.grid->visualRect(w.grid->model()->index(1, 1)));
                   w.cellEditor->show();
                   w.cellEditor->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Tab);
               })
            << QStringList{u"CellEditorsFirst took KeyPress at Text6"_s};

        // The mouse.
        QTest::newRow("grid: a click beside an editor that refuses")
            << Act([](RulesWindow& w) {
                   // The same refusing editor, left this time by a click. The line names the box
                   // that was clicked, since the press was on its way there.
                   w.cellEditor->setGeometry(w.grid->visualRect(w.grid->model()->index(1, 1)));
                   w.cellEditor->show();
                   w.cellEditor->setFocus(Qt::OtherFocusReason);
                   QTest::mouseClick(w.box, Qt::LeftButton);
               })
            << QStringList{u"CellEditorsFirst took MouseButtonPress at Text1"_s};
        QTest::newRow("table: a click on a row")
            << Act([](RulesWindow& w) { testing::drive::clickIndex(w.table, w.table->model()->index(2, 0)); })
            << QStringList();
        QTest::newRow("list whose choice acts: a click on an entry")
            << Act([](RulesWindow& w) { testing::drive::clickRow(w.acting, 2); }) << QStringList();
        QTest::newRow("action label: a click")
            << Act([](RulesWindow& w) { QTest::mouseClick(w.label, Qt::LeftButton); }) << QStringList();
        // A mouse event goes to the innermost widget under the pointer, which is the line edit Qt
        // places inside a date box. That explains the name here, while key lines carry the name of
        // the date box itself.
        QTest::newRow("date box: a click into its day")
            << Act([](RulesWindow& w) { testing::drive::clickIntoPart(w.date, 2); })
            << QStringList{u"DateBoxesGoByPart changed MouseButtonRelease at qt_spinbox_lineedit"_s};
        // Without the focus the wheel must not change the combo's entry, so the rule takes it. In
        // the next row the combo has the focus and the wheel is left to it.
        QTest::newRow("combo: a wheel without the focus")
            << Act([](RulesWindow& w) {
                   w.box->setFocus(Qt::OtherFocusReason);
                   turnWheel(w.combo);
               })
            << QStringList{u"WheelPassesUnfocused took Wheel at Combo1"_s};
        QTest::newRow("combo: a wheel with the focus")
            << Act([](RulesWindow& w) {
                   w.combo->setFocus(Qt::OtherFocusReason);
                   turnWheel(w.combo);
               })
            << QStringList();

        QTest::newRow("scrolling page: a click beside its boxes")
            << Act([](RulesWindow& w) {
                   // The point (300, 50) lies in the shown part of the page but beside the box,
                   // which spans x 10 to 209 and y 10 to 33. Such a click must leave the focus in
                   // Text1, where the slot put it before the act.
                   QTest::mouseClick(w.top->parentWidget(), Qt::LeftButton, {}, QPoint(300, 50));
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box));
               })
            << QStringList();
        QTest::newRow("scrolling page: a click into its box")
            << Act([](RulesWindow& w) {
                   QTest::mouseClick(w.top, Qt::LeftButton);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.top));
               })
            << QStringList();

        // Shift+F10 asks for the context menu at the focus, as the menu key
        // does; F10 alone, a modifier alone, another modifier with it and
        // Shift+F10 in a menu or a dropped list ask nothing.
        const auto contextMenu = [](auto pick, QKeyCombination chord, bool shows) {
            // Sends the chord to the picked control and checks whether a popup appears. An
            // expected menu is closed again with Escape, and the focus must then be back on the
            // control; a popup left open would catch the keys of what follows.
            return Act([pick, chord, shows](RulesWindow& w) {
                pick(w)->setFocus(Qt::OtherFocusReason);
                testing::drive::keyAtFocus(chord.key(), chord.keyboardModifiers());
                QWidget* menu = QApplication::activePopupWidget();
                QCOMPARE(menu != nullptr, shows);
                if (!menu)
                    return;
                QTest::keyClick(menu, Qt::Key_Escape);
                QVERIFY(!QApplication::activePopupWidget());
                QCOMPARE(QApplication::focusWidget(), pick(w));
            });
        };
        // The menu opens while the key is still being handled, so its Show line comes before the
        // line of the key that caused it. qt_edit_menu is the name Qt gives a line edit's standard
        // menu.
        QTest::newRow("box: Shift+F10") << contextMenu(box, Qt::ShiftModifier | Qt::Key_F10, true)
                                        << QStringList{u"PasteKeepsFirstLine changed Show at qt_edit_menu"_s,
                                                       u"ShiftF10AsMenuKey took KeyPress at Text1"_s};
        QTest::newRow("box: F10") << contextMenu(box, QKeyCombination(Qt::Key_F10), false) << QStringList();
        QTest::newRow("box: Ctrl+Shift+F10")
            << contextMenu(box, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F10, false) << QStringList();
        QTest::newRow("box: Shift alone")
            << Act([](RulesWindow& w) {
                   w.box->setFocus(Qt::OtherFocusReason);
                   testing::drive::pressAlone(Qt::Key_Shift);
                   QVERIFY(!QApplication::activePopupWidget());
               })
            << QStringList();
        QTest::newRow("box: Shift+F10 in its context menu")
            << Act([](RulesWindow& w) {
                   w.box->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_F10, Qt::ShiftModifier);
                   QWidget* menu = QApplication::activePopupWidget();
                   QVERIFY(menu);
                   // This chord goes to the open menu. The menu must stay the active popup, and
                   // the log must hold no second line for it.
                   QTest::keyClick(menu, Qt::Key_F10, Qt::ShiftModifier);
                   QCOMPARE(QApplication::activePopupWidget(), menu);
                   QTest::keyClick(menu, Qt::Key_Escape);
               })
            << QStringList{u"PasteKeepsFirstLine changed Show at qt_edit_menu"_s,
                           u"ShiftF10AsMenuKey took KeyPress at Text1"_s};
        QTest::newRow("combo: Shift+F10 in its open list")
            << Act([](RulesWindow& w) {
                   w.combo->setFocus(Qt::OtherFocusReason);
                   w.combo->showPopup();
                   // The list may appear a little after showPopup returns, so the test waits for
                   // it before taking its pointer.
                   QTRY_VERIFY(QApplication::activePopupWidget());
                   QWidget* list = QApplication::activePopupWidget();
                   QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
                   QCOMPARE(QApplication::activePopupWidget(), list);
                   QTest::keyClick(list, Qt::Key_Escape);
               })
            << QStringList();
        QTest::newRow("table: Shift+F10")
            << Act([](RulesWindow& w) {
                   int asked = 0;
                   // With this policy Qt emits a signal where it would otherwise show a menu, so
                   // the request can be counted. Exactly one is expected: neither a lost request
                   // nor a second one for the same key.
                   w.table->setContextMenuPolicy(Qt::CustomContextMenu);
                   QObject::connect(w.table, &QWidget::customContextMenuRequested, w.table, [&] { ++asked; });
                   w.table->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_F10, Qt::ShiftModifier);
                   QCOMPARE(asked, 1);
               })
            << QStringList{u"ShiftF10AsMenuKey took KeyPress at Table1"_s};

        // A panel raised over the window.
        QTest::newRow("panel: shown over the controls")
            << Act([](RulesWindow& w) {
                   // The box holds the focus as the panel is laid over it, yet a single line is
                   // expected, that of the showing.
                   w.box->setFocus(Qt::OtherFocusReason);
                   w.panel->show();
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s};
        QTest::newRow("panel: a letter in its box")
            << Act([](RulesWindow& w) {
                   w.panel->show();
                   // Lets whatever the showing has queued run before the key is sent. The other
                   // panel rows do the same, except where the effect of the showing itself is
                   // under test.
                   QCoreApplication::processEvents();
                   QTest::keyClick(w.inPanel, Qt::Key_A);
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s};
        QTest::newRow("panel: Esc")
            << Act([](RulesWindow& w) {
                   w.panel->show();
                   QCoreApplication::processEvents();
                   // Sent to whatever has the focus after the panel showed. The line names the
                   // panel, not the control inside it that received the key.
                   testing::drive::keyAtFocus(Qt::Key_Escape);
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s,
                           u"PanelEscCloses took KeyPress at Frame1"_s};
        // A panel its window handed over before it showed takes the keys as
        // it shows: the move is the show's, and its line comes with it.
        QTest::newRow("panel handed over: shown over the controls")
            << Act([](RulesWindow& w) {
                   // No events are processed between show() and the check in this row, so the
                   // focus has to be inside the panel by the time show() returns.
                   platform::coversWhatLiesBeneath(w.panel);
                   w.box->setFocus(Qt::OtherFocusReason);
                   w.panel->show();
                   QVERIFY(w.panel->isAncestorOf(QApplication::focusWidget()));
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s};
        // Esc on a panel that asks before its work goes: the Esc's line is
        // written as the Esc is handled, before the question (whose answer,
        // a click of its own, writes what it changes after it).
        const auto asking = [](bool keep, bool beside) {
            // keep is the user's refusal to close, and beside moves the focus out of the panel
            // before Esc. The question is written to the rules' own category, so it lands in the
            // same log and its place after the Esc's line can be compared.
            return Act([keep, beside](RulesWindow& w) {
                platform::asksBeforeEscape(w.panel, [keep] {
                    qCDebug(lcRules, "the question");
                    // The callback answers whether the panel may go, so keep is turned round: keep
                    // true gives false, and the panel must still be visible at the end.
                    return !keep;
                });
                // Shrunk to the grid's rectangle, the panel leaves Text1 uncovered, and a click
                // can put the focus there.
                if (beside)
                    w.panel->setGeometry(QRect(w.grid->mapTo(&w.window, QPoint(0, 0)), w.grid->size()));
                w.panel->show();
                QCoreApplication::processEvents();
                if (beside)
                    QTest::mouseClick(w.box, Qt::LeftButton);
                testing::drive::keyAtFocus(Qt::Key_Escape);
                QCOMPARE(w.panel->isVisible(), keep);
            });
        };
        // Four rows, one for each answer with Esc typed in the panel and beside it. They share one
        // expected log, because neither the answer nor the place may change what is written or in
        // which order.
        for (const bool keep : {true, false})
            for (const bool beside : {false, true})
                QTest::newRow(qPrintable(u"panel that asks: Esc %1, answered %2"_s
                                             .arg(beside ? u"on a box beside it"_s : u"in it"_s,
                                                  keep ? u"否"_s : u"是"_s)))
                    << asking(keep, beside)
                    << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s,
                                   u"PanelEscCloses took KeyPress at Frame1"_s, u"the question"_s};
        QTest::newRow("panel: code gives a covered box the focus")
            << Act([](RulesWindow& w) {
                   w.panel->show();
                   QCoreApplication::processEvents();
                   // The focus is set by code on a box the panel covers. The line names that box,
                   // as the control that was given the focus, and the rule then acts on the
                   // change.
                   w.box->setFocus(Qt::OtherFocusReason);
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s,
                           u"CoveredFocusIntoPanel changed FocusChange at Text1"_s};

        QTest::newRow("panel: a click on the border row of a box it hides")
            << Act([](RulesWindow& w) {
                   // The panel reaches 4 pixels past the box on the left, at the top and on the
                   // right, but ends 2 pixels above its bottom edge. The box's last two pixel rows
                   // stay open, and the click at height - 1 hits the lowest of them.
                   w.panel->setGeometry(QRect(w.box->mapTo(&w.window, QPoint(0, 0)), w.box->size())
                                            .adjusted(-4, -4, 4, -2));
                   w.panel->show();
                   QCoreApplication::processEvents();
                   QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(10, w.box->height() - 1));
                   QTest::keyClick(w.box, Qt::Key_A);
                   QCOMPARE(w.box->text(), u"a"_s);
               })
            // Its line of text under the panel: the box comes in front while
            // it keeps the keys, so that what is typed shows.
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s,
                           u"ClickBesidePanel changed MouseButtonPress at Text1"_s,
                           u"FocusInView changed FocusChange at Text1"_s};
        QTest::newRow("panel: a click on a box beside it")
            << Act([](RulesWindow& w) {
                   // Covering just the grid, the panel hides nothing of Text1. The click there is
                   // an ordinary one, so no line follows that of the showing.
                   w.panel->setGeometry(QRect(w.grid->mapTo(&w.window, QPoint(0, 0)), w.grid->size()));
                   w.panel->show();
                   QCoreApplication::processEvents();
                   QTest::mouseClick(w.box, Qt::LeftButton);
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s};
        // Esc typed beside it closes it: the log names the panel, not the
        // window the key was typed in.
        QTest::newRow("panel: Esc on a box beside it")
            << Act([](RulesWindow& w) {
                   w.panel->setGeometry(QRect(w.grid->mapTo(&w.window, QPoint(0, 0)), w.grid->size()));
                   w.panel->show();
                   QCoreApplication::processEvents();
                   QTest::mouseClick(w.box, Qt::LeftButton);
                   QTest::keyClick(w.box, Qt::Key_Escape);
                   QVERIFY(!w.panel->isVisible());
                   // Once the panel is gone the focus must still be in the box where Esc was
                   // typed, and not return to where it was before the panel showed.
                   QCOMPARE(QApplication::focusWidget(), w.box);
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Frame1"_s,
                           u"PanelEscCloses took KeyPress at Frame1"_s};
        // Two rules meet Esc typed beside a standing panel in a modal window:
        // the panel closes first, and the window stays.
        QTest::newRow("modal window: Esc beside a standing panel")
            << Act([](RulesWindow& w) {
                   auto* modal = platform::named(new QWidget(&w.window), u"frmModal"_s);
                   modal->resize(300, 200);
                   auto* text = platform::named(new QLineEdit(modal), u"Text2"_s);
                   text->setGeometry(10, 160, 100, 24);
                   auto* under = platform::named(new QLineEdit(modal), u"Text3"_s);
                   // This box lies at y 10 to 33, beneath the panel that will cover the top 120
                   // pixels, while Text2 at y 160 stays clear of it and can be clicked.
                   under->setGeometry(10, 10, 100, 24);
                   auto* inner = platform::named(new QFrame(modal), u"Picture2"_s);
                   inner->setAutoFillBackground(true);
                   auto* cancel = platform::named(new QPushButton(u"取消"_s, inner), u"cmdCancel"_s);
                   cancel->setGeometry(10, 10, 80, 24);
                   QObject::connect(cancel, &QPushButton::clicked, inner, &QWidget::hide);
                   // Hidden before the window shows, so that the panel is raised later as a step
                   // of its own, over a window already on screen.
                   inner->hide();
                   platform::showModal(modal);
                   QVERIFY(QTest::qWaitForWindowExposed(modal));
                   inner->setGeometry(0, 0, 300, 120);
                   inner->show();
                   QCoreApplication::processEvents();
                   QTest::mouseClick(text, Qt::LeftButton);
                   QTest::keyClick(text, Qt::Key_Escape);
                   QVERIFY(!inner->isVisible());
                   QVERIFY(modal->isVisible());
                   // Esc closed the panel alone, so the window is closed by hand; a modal window
                   // left open would keep input from the others.
                   modal->close();
               })
            << QStringList{u"RaisedPanelsCover changed ShowToParent at Picture2"_s,
                           u"PanelEscCloses took KeyPress at Picture2"_s};
        QTest::newRow("a window of its own, not modal: Esc")
            << Act([](RulesWindow& w) {
                   // The Qt::Window flag makes this a separate window although it has a parent. It
                   // was not shown as modal, so Esc must neither close it nor leave a line.
                   auto* own = platform::named(new QWidget(&w.window, Qt::Window), u"frmOwn"_s);
                   auto* text = platform::named(new QLineEdit(own), u"Text2"_s);
                   own->resize(200, 100);
                   own->show();
                   QVERIFY(QTest::qWaitForWindowExposed(own));
                   testing::drive::makeActive(own);
                   QTest::keyClick(text, Qt::Key_Escape);
                   QVERIFY(own->isVisible());
                   own->close();
               })
            << QStringList();

        // A focus the user does not see: the key is taken before any other
        // rule makes something of it (a letter on a table would otherwise
        // be the table's TypingMovesNoRow).
        QTest::newRow("table in a hidden panel with the focus: a letter")
            << Act([](RulesWindow& w) {
                   // Pauses the check that the focus is in sight until this act ends, since the
                   // row gives the focus to a hidden control on purpose.
                   testing::FocusSeenCheck::Pause deliberately;
                   QTableWidget* hidden = w.tableInPanel;
                   hidden->setFocus(Qt::OtherFocusReason);
                   // keyClick sends to the widget it is given, so the letter arrives at the table
                   // even though its panel is hidden. The row must not change, and the focus must
                   // end up elsewhere.
                   QTest::keyClick(hidden, Qt::Key_B);
                   QCOMPARE(hidden->currentRow(), 0);
                   QVERIFY(QApplication::focusWidget() != hidden);
               })
            << QStringList{u"KeysOnlyWhereSeen took KeyPress at Table2"_s};
        QTest::newRow("scrolling page: a letter in a box scrolled away")
            << Act([](RulesWindow& w) {
                   w.top->setFocus(Qt::OtherFocusReason);
                   w.page->verticalScrollBar()->setSliderPosition(w.page->verticalScrollBar()->maximum());   // the user drags the bar
                   QTest::keyClick(w.top, Qt::Key_A);
                   // The letter is not lost: the page scrolls back to the box and the box receives
                   // the key, hence changed and not took. The line about the view comes first,
                   // because the box is brought into sight while the key is being handled.
                   QCOMPARE(w.top->text(), u"a"_s);
                   QVERIFY(platform::seenWhole(w.top));
               })
            << QStringList{u"FocusInView changed FocusChange at Text10"_s, u"KeysOnlyWhereSeen changed KeyPress at Text10"_s};
        QTest::newRow("scrolling page: Shift alone at a box scrolled away")
            << Act([](RulesWindow& w) {
                   w.top->setFocus(Qt::OtherFocusReason);
                   const int away = w.page->verticalScrollBar()->maximum();
                   w.page->verticalScrollBar()->setSliderPosition(away);   // the user drags the bar
                   QTest::keyClick(w.top, Qt::Key_Shift);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.top));
                   // A modifier alone types nothing, so the page must stay where the user dragged
                   // it. It moves once a key follows that does something in the box.
                   QCOMPARE(w.page->verticalScrollBar()->value(), away);
               })
            << QStringList();
        QTest::newRow("combo: Down in its open list")
            << Act([](RulesWindow& w) {
                   w.combo->setFocus(Qt::OtherFocusReason);
                   w.combo->showPopup();
                   QTRY_VERIFY(QApplication::activePopupWidget());
                   // The keys of an open list go to the popup and not to the window's focus. The
                   // rules about arrows and unseen controls must leave them alone there.
                   QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                   QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
               })
            << QStringList();

        QTest::newRow("modal window: Esc in its box")
            << Act([](RulesWindow& w) {
                   auto* modal = platform::named(new QWidget(&w.window), u"frmModal"_s);
                   auto* text = platform::named(new QLineEdit(modal), u"Text2"_s);
                   modal->resize(240, 120);
                   platform::showModal(modal);
                   QVERIFY(QTest::qWaitForWindowExposed(modal));
                   // The key is typed in the box, but the line names the window, since that is
                   // what the rule closes.
                   QTest::keyClick(text, Qt::Key_Escape);
                   QVERIFY(!modal->isVisible());
               })
            << QStringList{u"ModalEscCloses took KeyPress at frmModal"_s};
        // Esc in a modal window whose close asks before the user's work goes:
        // the Esc's line is written as it is handled, before the question.
        for (const bool keep : {true, false})
            QTest::newRow(keep ? "modal window that asks: Esc, answered 否" : "modal window that asks: Esc, answered 是")
                << Act([keep](RulesWindow& w) {
                       auto* modal = platform::named(new QWidget(&w.window), u"frmModal"_s);
                       auto* text = platform::named(new QLineEdit(modal), u"Text2"_s);
                       auto* close = platform::named(new QPushButton(u"关闭"_s, modal), u"cmdClose"_s);
                       close->move(0, 40);
                       // The question is written from the button's click, and it appears after
                       // Esc. So Esc goes by way of the window's own close button and whatever
                       // that button asks, and does not close the window past it.
                       QObject::connect(close, &QPushButton::clicked, modal, [modal, keep] {
                           qCDebug(lcRules, "the question");
                           if (!keep)
                               modal->close();
                       });
                       modal->resize(240, 120);
                       platform::showModal(modal);
                       QVERIFY(QTest::qWaitForWindowExposed(modal));
                       QTest::keyClick(text, Qt::Key_Escape);
                       QCOMPARE(modal->isVisible(), keep);
                       // With the answer 否 the window is still open and modal, and is closed by
                       // hand before the next row needs the input.
                       if (keep)
                           modal->close();
                   })
                << QStringList{u"ModalEscCloses took KeyPress at frmModal"_s, u"the question"_s};

        // The focus movers outside the list log as the rules do.
        QTest::newRow("a window opens in the area")
            << Act([](RulesWindow&) {
                   // Static, so the area outlives this act and is still there while the slot
                   // processes its last events. Should the row run again, the former area is
                   // deleted first; the QPointer is null if it is already gone.
                   static QPointer<QMdiArea> area;
                   delete area;
                   area = platform::named(new QMdiArea, u"mdi"_s);
                   area->resize(400, 300);
                   area->show();
                   area->activateWindow();
                   QVERIFY(QTest::qWaitForWindowActive(area));
                   // The area gives the focus to the first control in Tab
                   // order, an action; the work starts in the box after it.
                   auto* child = platform::named(new platform::ChildWindow, u"frmChild"_s);
                   platform::named(new QPushButton(u"打印"_s, child), u"cmdPrint"_s)->setGeometry(10, 10, 80, 24);
                   auto* box = platform::named(new QLineEdit(child), u"Text3"_s);
                   box->setGeometry(10, 50, 120, 24);
                   child->resize(240, 120);
                   platform::showInArea(area, child);
                   // The focus may reach the box some time after the window opened, so the
                   // comparison is repeated until it holds or time runs out.
                   QTRY_COMPARE(QApplication::focusWidget(), box);
               })
            << QStringList{u"focusOnActivation changed FocusChange at Text3"_s};
        // A view whose window lets Tab move its cells lends Tab to a box
        // placed over it while the box has the focus.
        QTest::newRow("a box placed over a list takes the focus")
            << Act([](RulesWindow& w) {
                   // Switched on first, so that finding it off afterwards proves the change. The
                   // line names the list, whose setting was changed, and not the box that took the
                   // focus.
                   w.acting->setTabKeyNavigation(true);
                   auto* placed = platform::named(new QLineEdit(w.acting->viewport()), u"Text7"_s);
                   placed->setGeometry(2, 2, 60, 20);
                   placed->show();
                   QTest::mouseClick(placed, Qt::LeftButton);
                   QVERIFY(!w.acting->tabKeyNavigation());
               })
            << QStringList{u"TabPassesPlacedControls changed FocusChange at List1"_s};

        // Controls as they first show.
        QTest::newRow("a multi-line box shows")
            << Act([](RulesWindow& w) { w.addShown(new QPlainTextEdit, u"Text5"_s); })
            << QStringList{u"TabLeavesTextBoxes changed Polish at Text5"_s};
        // Two rules act on the one Polish event, and each writes a line of its own. The combo made
        // in the constructor leaves none, since it was polished before the log began.
        QTest::newRow("a combo shows")
            << Act([](RulesWindow& w) { w.addShown(new QComboBox, u"Combo2"_s); })
            << QStringList{u"CombosPickFromList changed Polish at Combo2"_s,
                           u"WheelPassesUnfocused changed Polish at Combo2"_s};
        QTest::newRow("a list shows")
            << Act([](RulesWindow& w) { w.addShown(new QListWidget, u"List3"_s); })
            << QStringList{u"TabLeavesItemViews changed Polish at List3"_s};
        QTest::newRow("a scrolling page shows")
            << Act([](RulesWindow& w) { w.addShown(new QScrollArea, u"page2"_s); })
            << QStringList{u"HoldersTakeNoClick changed Polish at page2"_s};
        QTest::newRow("a button shows")
            << Act([](RulesWindow& w) { w.addShown(new QPushButton(u"确定"_s), u"cmdOK"_s); })
            << QStringList();
        // A box of many lines takes a paste as its text alone; the document
        // body's rich-text box takes rich text as ever.
        QTest::newRow("a plain box of many lines shows")
            << Act([](RulesWindow& w) {
                   auto* box = new QTextEdit;
                   w.addShown(box, u"Text11"_s);
                   // The row after next checks the opposite for RichTextEdit, which may keep its
                   // formats. Tab leaves both kinds, so the first of the two lines is shared and
                   // the second appears for the plain box alone.
                   QVERIFY(!box->acceptRichText());
               })
            << QStringList{u"TabLeavesTextBoxes changed Polish at Text11"_s,
                           u"PlainBoxesTakeText changed Polish at Text11"_s};
        QTest::newRow("the rich-text box shows")
            << Act([](RulesWindow& w) {
                   auto* body = new platform::RichTextEdit;
                   w.addShown(body, u"RichTextBox1"_s);
                   QVERIFY(body->acceptRichText());
               })
            << QStringList{u"TabLeavesTextBoxes changed Polish at RichTextBox1"_s};

        // Enter in a dialog presses only a default it names.
        const auto dialogEnter = [](bool names, bool buttonBox, int pressedByEnter) {
            return Act([=](RulesWindow& w) {
                QDialog dialog(&w.window);
                dialog.setObjectName(u"frmDialog"_s);
                auto* layout = new QVBoxLayout(&dialog);
                auto* text = platform::named(new QLineEdit, u"Text2"_s);
                layout->addWidget(text);
                int pressed = 0;
                QPushButton* first = nullptr;
                if (buttonBox) {
                    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
                    layout->addWidget(box);
                    first = box->button(QDialogButtonBox::Ok);
                } else {
                    // Push buttons in a dialog are auto-default, so Qt by itself would let Enter
                    // press the first one although nothing names it. The row without a default
                    // expects 0 presses for that reason.
                    first = platform::named(new QPushButton(u"新增"_s), u"cmdNew"_s);
                    layout->addWidget(first);
                    layout->addWidget(platform::named(new QPushButton(u"删除"_s), u"cmdDelete"_s));
                }
                QObject::connect(first, &QPushButton::clicked, &dialog, [&] { ++pressed; });
                // Has to come before show(): the rule acts on the dialog's Show event and needs to
                // find the default already named.
                if (names)
                    first->setDefault(true);
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                testing::drive::makeActive(&dialog);
                text->setFocus(Qt::OtherFocusReason);
                // A line edit passes Enter on to its dialog, and the dialog clicks its default
                // button if it has one.
                QTest::keyClick(text, Qt::Key_Return);
                QCOMPARE(pressed, pressedByEnter);
            });
        };
        QTest::newRow("a dialog naming no default: Enter in its box")
            << dialogEnter(false, false, 0) << QStringList{u"EnterPressesNamedDefault changed Show at frmDialog"_s};
        QTest::newRow("a dialog naming its default: Enter in its box")
            << dialogEnter(true, false, 1) << QStringList();
        // Nothing calls setDefault here, yet one press is expected: a button box makes its
        // accepting button the default when it shows.
        QTest::newRow("a dialog with a button box: Enter in its box") << dialogEnter(false, true, 1) << QStringList();

        // A control greyed while it holds the keys has them back as its
        // window enables it again; not once the user moved them on.
        QTest::newRow("action label greyed with the keys, enabled again")
            << Act([](RulesWindow& w) {
                   w.label->setFocus(Qt::OtherFocusReason);
                   // Disabling the control that has the focus makes Qt move the focus away. The
                   // label can get it back later only because it is remembered as the one that
                   // lost it.
                   w.label->setEnabled(false);
                   QVERIFY(QApplication::focusWidget() != w.label);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.label));
               })
            << QStringList{u"KeysBackWhenEnabled changed EnabledChange at lblOK"_s};
        QTest::newRow("action label greyed with the keys, a message between, enabled again")
            << Act([](RulesWindow& w) {
                   w.label->setFocus(Qt::OtherFocusReason);
                   w.label->setEnabled(false);
                   QWidget box(&w.window, Qt::Window);
                   auto* ok = new QPushButton(u"确定"_s, &box);
                   box.show();
                   QVERIFY(QTest::qWaitForWindowExposed(&box));
                   testing::drive::makeActive(&box);
                   ok->setFocus(Qt::OtherFocusReason);
                   // The focus has meanwhile been in another window, which says nothing about what
                   // the user wants in this one. Back in the first window, the label must still be
                   // remembered.
                   box.close();
                   testing::drive::makeActive(&w.window);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.label));
               })
            << QStringList{u"KeysBackWhenEnabled changed EnabledChange at lblOK"_s};
        QTest::newRow("action label greyed with the keys, the user clicks a box, enabled again")
            << Act([](RulesWindow& w) {
                   w.label->setFocus(Qt::OtherFocusReason);
                   w.label->setEnabled(false);
                   // A click is the user's own choice of where to go on. It ends the label's
                   // claim, so enabling the label must not pull the focus out of the box.
                   QTest::mouseClick(w.box, Qt::LeftButton);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box));
               })
            << QStringList();
        QTest::newRow("action label greyed with the keys, the window puts them in a box, enabled again")
            << Act([](RulesWindow& w) {
                   w.label->setFocus(Qt::OtherFocusReason);
                   w.label->setEnabled(false);
                   // Here code moves the focus and the user does nothing. That does not count as
                   // moving on, so the label takes the focus back from the box.
                   w.box->setFocus(Qt::OtherFocusReason);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.label));
               })
            << QStringList{u"KeysBackWhenEnabled changed EnabledChange at lblOK"_s};
        QTest::newRow("action label greyed with the keys, the user types in the box that took them, enabled again")
            << Act([](RulesWindow& w) {
                   w.label->setFocus(Qt::OtherFocusReason);
                   w.label->setEnabled(false);
                   w.box->setFocus(Qt::OtherFocusReason);
                   // The same move by code, but then a key is typed into the box. From that moment
                   // the box is where the user works, and the label no longer gets the focus back.
                   QTest::keyClick(w.box, Qt::Key_A);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box));
               })
            << QStringList();
        QTest::newRow("action label greyed without the keys, enabled again")
            << Act([](RulesWindow& w) {
                   // The label never had the focus, which has been in Text1 since the slot began,
                   // so enabling it has nothing to give back.
                   w.label->setEnabled(false);
                   w.label->setEnabled(true);
                   QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box));
               })
            << QStringList();
    }

    // Runs one row in a window of its own, so no selection, focus or panel carries over from the
    // row before.
    void ruleThatActs()
    {
        QFETCH(Act, act);
        QFETCH(QStringList, acted);
        RulesWindow w;
        QVERIFY(w.show());
        // A known starting point: several rows count on the focus being in Text1 without setting
        // it themselves.
        w.box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Created after the window was shown, the focus set and the pending events handled, so it
        // holds what the act causes and none of the lines from setting up.
        testing::RuleLog log;
        // A failing check inside the act returns from the act alone. The failure is recorded, and
        // the comparison of the log below still runs.
        act(w);
        QCoreApplication::processEvents();   // what a rule does once the handler is done
        // Compares content and order together. On failure both lists are printed in full, so a
        // rule that is missing, extra or out of turn can be read from the message.
        QVERIFY2(log.lines == acted, qPrintable(u"acted: ["_s + log.lines.join(u"; "_s) + u"], expected: ["_s
                                                + acted.join(u"; "_s) + u']'));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestApplicationRules)
#include "test_ApplicationRules.moc"
