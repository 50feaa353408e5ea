/*
 * Drives a small window of option buttons with real key presses and clicks, and checks where the
 * focus ends, which option is chosen, how often the click handler ran and whether the
 * TabEntersOptionsAtChoice rule was logged. A data table holds one action and four expectations
 * per case. The test function builds a new window for the case, shows and activates it, starts the
 * log, runs the action and only then compares. Column values of an empty string or -1 switch a
 * comparison off. A last test asks the platform code directly which buttons belong to one group.
 */
#include "platform/focus/OptionGroups.h"

#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/RuleLog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A window of two groups of options, named as windows name theirs: a row
// of three whose last the window chose as it showed a stored record, and a
// column of two in a button group with none chosen; a box before each, a
// box after them and a combo box with a list.
struct OptionsWindow {
    // Held by value, while the pointers below are to widgets parented inside it; destroying the
    // window deletes them, so nothing here is freed by hand.
    QWidget window;
    QLineEdit* before;
    QRadioButton* rowOption[3];
    QLineEdit* between;
    QRadioButton* columnOption[2];
    QLineEdit* after;
    QComboBox* combo;
    int clicks = 0;   // the window's handler of a click on an option

    OptionsWindow()
    {
        // Made in the order they stand, which is their Tab order.
        window.setObjectName(u"frmOptions"_s);
        auto* layout = new QVBoxLayout(&window);
        before = platform::named(new QLineEdit(&window), u"Text1"_s);
        auto* row = platform::named(new QFrame(&window), u"Picture1"_s);
        auto* across = new QHBoxLayout(row);
        for (int i = 0; i < 3; ++i) {
            rowOption[i] = platform::named(new QRadioButton(u"方式%1"_s.arg(i), row), u"Option1(%1)"_s.arg(i));
            across->addWidget(rowOption[i]);
            // QRadioButton emits clicked for a user's press or a click made in code, but not for
            // setChecked. The count therefore tells a choice made through the keys or mouse from
            // one the window set itself.
            QObject::connect(rowOption[i], &QRadioButton::clicked, &window, [this] { ++clicks; });
        }
        between = platform::named(new QLineEdit(&window), u"Text2"_s);
        auto* column = platform::named(new QFrame(&window), u"Picture2"_s);
        auto* down = new QVBoxLayout(column);
        // The row depends on Qt's automatic exclusivity among radio buttons with the same parent;
        // the column is put in an explicit button group. The two kinds let the tests cover both
        // ways Qt makes options exclusive.
        auto* group = new QButtonGroup(&window);
        for (int i = 0; i < 2; ++i) {
            columnOption[i] = platform::named(new QRadioButton(u"范围%1"_s.arg(i), column), u"Option2(%1)"_s.arg(i));
            down->addWidget(columnOption[i]);
            group->addButton(columnOption[i]);
        }
        after = platform::named(new QLineEdit(&window), u"Text3"_s);
        combo = platform::named(new QComboBox(&window), u"Combo1"_s);
        // The casts give the list a single element type, since the initializers are pointers to
        // different widget classes.
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(row), static_cast<QWidget*>(between),
                           static_cast<QWidget*>(column), static_cast<QWidget*>(after), static_cast<QWidget*>(combo)})
            layout->addWidget(c);
        combo->addItems({u"一"_s, u"二"_s, u"三"_s});
        rowOption[2]->setChecked(true);   // a stored record's choice
    }

    // Looks at the row alone. Cases that act on the column still expect Option1(2) here, which
    // shows that the row's choice was left untouched.
    QString chosenInRow() const
    {
        for (const QRadioButton* o : rowOption)
            if (o->isChecked())
                return o->objectName();
        return u"none"_s;
    }
};

using Act = std::function<void(OptionsWindow&)>;

// A missing focus gives a word instead of a null pointer, so a failed comparison prints it rather
// than crashing.
QString focusName()
{
    QWidget* at = QApplication::focusWidget();
    return at ? at->objectName() : u"nothing"_s;
}

} // namespace

// Lets the test table store an action as a column value and QFETCH take it out again by type. It
// stands at global scope because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Act)

// A group of options is one Tab stop at its chosen option, whoever chose
// it, and the arrows choose within it; a click, a menu, a dropped list and
// a key with another modifier are left as they are.
class TestOptionGroups : public QObject {
    Q_OBJECT

private slots:
    void keysAndClicks_data()
    {
        QTest::addColumn<Act>("act");
        QTest::addColumn<QString>("focus");     // where the keys are after it (empty: not looked at)
        QTest::addColumn<QString>("chosen");    // the row's option chosen after it (empty: not looked at)
        QTest::addColumn<int>("clicks");        // the row's click handler run (-1: not looked at)
        QTest::addColumn<bool>("ruleActs");     // the rule's name in the log

        using Pick = QWidget* (*)(OptionsWindow&);
        // Builds an action that starts at a box and sends keys. The start is given as a function
        // because no window exists while the table is filled; it is resolved when the action runs.
        // Each key goes to whatever holds the focus at that moment, so a second key follows the
        // first one's move.
        const auto keys = [](Pick from, QList<QKeyCombination> pressed) {
            return Act([from, pressed](OptionsWindow& w) {
                from(w)->setFocus(Qt::OtherFocusReason);
                for (const QKeyCombination k : pressed)
                    testing::drive::keyAtFocus(k.key(), k.keyboardModifiers());
            });
        };
        // Starts with a real mouse click, which already chooses the option and adds one to the
        // count. A following arrow that chooses brings it to 2.
        const auto atRow = [](int option, QList<QKeyCombination> pressed) {
            return Act([option, pressed](OptionsWindow& w) {
                QTest::mouseClick(w.rowOption[option], Qt::LeftButton);
                for (const QKeyCombination k : pressed)
                    testing::drive::keyAtFocus(k.key(), k.keyboardModifiers());
            });
        };
        const QKeyCombination tab(Qt::Key_Tab);
        // Qt reports Shift+Tab as its own key, Key_Backtab, with Shift still held.
        const QKeyCombination backtab(Qt::ShiftModifier | Qt::Key_Backtab);
        const Pick before = [](OptionsWindow& w) -> QWidget* { return w.before; };
        const Pick between = [](OptionsWindow& w) -> QWidget* { return w.between; };
        const Pick after = [](OptionsWindow& w) -> QWidget* { return w.after; };

        // The focus goes from Text1 straight to Option1(2), past options 0 and 1. The count of 0
        // shows that arriving there is not a click.
        QTest::newRow("Tab into a choice the window set") << keys(before, {tab}) << u"Option1(2)"_s
                                                          << u"Option1(2)"_s << 0 << true;
        QTest::newRow("Shift+Tab into a choice the window set")
            << keys(between, {backtab}) << u"Option1(2)"_s << u"Option1(2)"_s << 0 << true;
        // Space on an option that is already chosen still emits clicked, so the choice stays while
        // the count becomes 1.
        QTest::newRow("Space at the option Tab came in at") << keys(before, {tab, QKeyCombination(Qt::Key_Space)})
                                                            << u"Option1(2)"_s << u"Option1(2)"_s << 1 << true;
        // The second Tab leaves the whole group for Text2 instead of stepping to another option.
        QTest::newRow("Tab through the group") << keys(before, {tab, tab}) << u"Text2"_s << u"Option1(2)"_s << 0
                                               << true;
        QTest::newRow("Tab into a group with none chosen")
            << keys(between, {tab}) << u"Option2(0)"_s << u"Option1(2)"_s << 0 << true;
        // Going backwards from Text3, the nearest option would be Option2(1); the expected stop is
        // still the first one.
        QTest::newRow("Shift+Tab into a group with none chosen")
            << keys(after, {backtab}) << u"Option2(0)"_s << u"Option1(2)"_s << 0 << true;
        // Tab lands on option 2, and Right wraps from 2 to 0. The arrow runs the click handler
        // once, as a user's choice would.
        QTest::newRow("Right at the last option: round to the first, chosen")
            << keys(before, {tab, QKeyCombination(Qt::Key_Right)}) << u"Option1(0)"_s << u"Option1(0)"_s << 1
            << true;
        QTest::newRow("Left: the one before, chosen")
            << keys(before, {tab, QKeyCombination(Qt::Key_Left)}) << u"Option1(1)"_s << u"Option1(1)"_s << 1 << true;
        QTest::newRow("Down in a row: the next, chosen")
            << atRow(0, {QKeyCombination(Qt::Key_Down)}) << u"Option1(1)"_s << u"Option1(1)"_s << 2 << true;
        QTest::newRow("Up in a row: the one before, chosen")
            << atRow(1, {QKeyCombination(Qt::Key_Up)}) << u"Option1(0)"_s << u"Option1(0)"_s << 2 << true;
        // Focus enters at Option2(0) and Down takes it to Option2(1). The count stays 0 because
        // only the row's options are connected to the handler.
        QTest::newRow("Down in a column with none chosen: the next, chosen")
            << keys(between, {tab, QKeyCombination(Qt::Key_Down)}) << u"Option2(1)"_s << u"Option1(2)"_s << 0
            << true;
        // A disabled option cannot take the focus but remains checked, so the focus goes to
        // Option1(0) while the row still reports Option1(2).
        QTest::newRow("the chosen option greyed: Tab comes in at the first")
            << Act([](OptionsWindow& w) {
                   w.rowOption[2]->setEnabled(false);
                   w.before->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Tab);
               })
            << u"Option1(0)"_s << u"Option1(2)"_s << 0 << true;
        // The entry point is looked up at each arrival, not remembered: Tab stops at option 2, the
        // next Tab reaches Text2, the choice moves to option 1, and Shift+Tab then comes in at
        // option 1.
        QTest::newRow("the window chooses again: Tab comes in there")
            << Act([](OptionsWindow& w) {
                   w.before->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Tab);
                   testing::drive::keyAtFocus(Qt::Key_Tab);
                   w.rowOption[1]->setChecked(true);
                   testing::drive::keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
               })
            << u"Option1(1)"_s << u"Option1(1)"_s << 0 << true;

        // Where the rule must not act.
        QTest::newRow("a click on an option") << atRow(0, {}) << u"Option1(0)"_s << u"Option1(0)"_s << 1 << false;
        // Focus, choice and count are all switched off here, so only the absence of the rule from
        // the log is judged.
        QTest::newRow("Ctrl+Right at an option")
            << Act([](OptionsWindow& w) {
                   QTest::mouseClick(w.rowOption[0], Qt::LeftButton);
                   w.rowOption[0]->setFocus(Qt::OtherFocusReason);
                   testing::drive::keyAtFocus(Qt::Key_Right, Qt::ControlModifier);
               })
            << QString() << QString() << -1 << false;   // Qt's own step, whatever it is
        QTest::newRow("arrows in a combo's dropped list")
            << Act([](OptionsWindow& w) {
                   w.combo->setFocus(Qt::OtherFocusReason);
                   w.combo->showPopup();
                   // On failure this macro returns from the lambda only; the test function still
                   // carries on to its own comparisons.
                   QTRY_VERIFY(QApplication::activePopupWidget());
                   QWidget* list = QApplication::activePopupWidget();
                   // The keys are sent to the popup itself rather than to the focus widget, so
                   // they reach the list while it is open. The row must keep its choice with no
                   // click counted.
                   QTest::keyClick(list, Qt::Key_Down);
                   QTest::keyClick(list, Qt::Key_Tab);
                   QTest::keyClick(list, Qt::Key_Escape);
                   QTRY_VERIFY(!QApplication::activePopupWidget());
               })
            << QString() << u"Option1(2)"_s << 0 << false;
        QTest::newRow("arrows in a box's context menu")
            << Act([](OptionsWindow& w) {
                   w.before->setFocus(Qt::OtherFocusReason);
                   // Shift+F10 asks for the context menu from the keyboard; the menu then receives
                   // Down and Right, two keys that would move the choice if an option had them.
                   testing::drive::keyAtFocus(Qt::Key_F10, Qt::ShiftModifier);
                   QTRY_VERIFY(QApplication::activePopupWidget());
                   QWidget* menu = QApplication::activePopupWidget();
                   QTest::keyClick(menu, Qt::Key_Down);
                   QTest::keyClick(menu, Qt::Key_Right);
                   QTest::keyClick(menu, Qt::Key_Escape);
                   QTRY_VERIFY(!QApplication::activePopupWidget());
               })
            << QString() << u"Option1(2)"_s << 0 << false;
    }

    void keysAndClicks()
    {
        QFETCH(Act, act);
        QFETCH(QString, focus);
        QFETCH(QString, chosen);
        QFETCH(int, clicks);
        QFETCH(bool, ruleActs);
        OptionsWindow w;
        QVERIFY(testing::drive::showAt(w.window, 320, 360));
        testing::drive::makeActive(&w.window);
        // Created once the window is up and active, directly before the action, so that the log
        // belongs to the action rather than to the preparation.
        testing::RuleLog log;
        act(w);
        // Lets events queued by the action be handled before focus and choice are read.
        QCoreApplication::processEvents();
        if (!focus.isEmpty())
            QCOMPARE(focusName(), focus);
        if (!chosen.isEmpty())
            QCOMPARE(w.chosenInRow(), chosen);
        if (clicks >= 0)
            QCOMPARE(w.clicks, clicks);
        // The lines are joined so that one search covers the whole log; on failure the check below
        // prints them all.
        const bool acted = log.lines.join(u'\n').contains(u"TabEntersOptionsAtChoice"_s);
        QVERIFY2(acted == ruleActs, qPrintable(log.lines.join(u"; "_s)));
    }

    // The group of an option is the one Qt makes exclusive, in Tab order.
    void aGroupIsItsExclusiveButtons()
    {
        OptionsWindow w;
        QVERIFY(testing::drive::showAt(w.window, 320, 360));
        // Comparing names instead of pointers makes a failure readable, and comparing lists also
        // checks the order.
        const auto names = [](const QList<QAbstractButton*>& group) {
            QStringList out;
            for (const QAbstractButton* b : group)
                out << b->objectName();
            return out;
        };
        // Asked from the middle option, the answer must still start at the first one and include
        // the button asked about.
        QCOMPARE(names(platform::optionGroupOf(w.rowOption[1])),
                 (QStringList{u"Option1(0)"_s, u"Option1(1)"_s, u"Option1(2)"_s}));
        QCOMPARE(names(platform::optionGroupOf(w.columnOption[0])), (QStringList{u"Option2(0)"_s, u"Option2(1)"_s}));
        // findChild returns null when the combo box has no button inside it, so the function must
        // accept that and give an empty group.
        QVERIFY(platform::optionGroupOf(w.combo->findChild<QAbstractButton*>()).isEmpty());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestOptionGroups)
#include "test_OptionGroups.moc"
