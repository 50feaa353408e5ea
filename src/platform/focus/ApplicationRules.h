#pragma once

#include <QLoggingCategory>

#include <cstddef>
#include <span>

class QEvent;
class QObject;

// Which application rule took or changed an event: off by default, on with
// QT_LOGGING_RULES="quenlor.rules.debug=true". A line names the rule, what it
// did, the event and the widget (its objectName and class).
Q_DECLARE_LOGGING_CATEGORY(lcRules)

namespace platform {

// The client's application rules, in the order an event meets them. Every
// event of the application passes one filter, which hands it to the first
// nineteen in turn (the application filters); the first that takes it ends
// its way there, and the widget never sees it. The watchers a rule sets on a
// single widget see the event after every application filter, as that
// widget's own filters do; the focus followers run after each change of the
// focus, in the order given. The list in ApplicationRules.cpp says in a line
// what each one takes.
enum class Rule : unsigned char {
    // Application filters.
    KeysOnlyWhereSeen,      // platform/focus/FocusInSight.cpp
    CellEditorsFirst,       // platform/grid/FlexGridInput.cpp
    ShiftF10AsMenuKey,      // platform/Application.cpp
    KeysStayOffTheArea,     // platform/focus/FocusInSight.cpp
    RaisedPanelsCover,      // platform/focus/CoveringPanel.cpp
    ClickBesidePanel,       // platform/focus/CoveringPanel.cpp
    FirstArrowTakesFirst,   // platform/focus/ItemChoice.cpp
    TypingMovesNoRow,       // platform/focus/ItemChoice.cpp
    CombosPickFromList,     // platform/Application.cpp
    TabEntersOptionsAtChoice,   // platform/focus/OptionGroups.cpp
    PasteKeepsFirstLine,    // platform/Application.cpp
    DateBoxesGoByPart,      // platform/Application.cpp
    HoldersTakeNoClick,     // platform/Application.cpp
    TabLeavesItemViews,     // platform/Application.cpp
    TabLeavesTextBoxes,     // platform/Application.cpp
    PlainBoxesTakeText,     // platform/Application.cpp
    EnterPressesNamedDefault,   // platform/focus/ButtonKeys.cpp
    KeysBackWhenEnabled,    // platform/focus/ButtonKeys.cpp
    WheelPassesUnfocused,   // platform/Application.cpp
    // Watchers set on single widgets.
    PanelEscCloses,         // platform/focus/CoveringPanel.cpp
    ModalEscCloses,         // platform/focus/ChildWindow.cpp
    // Focus followers.
    FocusInView,            // platform/focus/FocusInSight.cpp
    CoveredFocusIntoPanel,  // platform/focus/CoveringPanel.cpp
};

struct RuleEntry {
    Rule rule;
    const char* name;    // as the log and the README name it
    const char* takes;   // what it takes or changes, in a line
};

// The list, in its order.
std::span<const RuleEntry> applicationRules();
const char* ruleName(Rule rule);

// Makes `filter` the application filter `rule`, in its place in the list:
// its eventFilter is asked in the list's order from now on. The filter is
// not installed on the application by itself.
void installRule(Rule rule, QObject* filter);

// Logs that `rule` changed something for `event` at `at` without taking the
// event (a focus follower passes no event). Costs a flag's test while the
// category is off.
void logRuleChange(Rule rule, const QObject* at, const QEvent* event);
inline void ruleChanged(Rule rule, const QObject* at, const QEvent* event = nullptr)
{
    if (Q_UNLIKELY(lcRules().isDebugEnabled()))
        logRuleChange(rule, at, event);
}

// Logs that `rule` took `event` at `at`, for a watcher that is not in the
// application filter (which logs for its own).
void logRuleTaking(Rule rule, const QObject* at, const QEvent* event);
inline void ruleTook(Rule rule, const QObject* at, const QEvent* event)
{
    if (Q_UNLIKELY(lcRules().isDebugEnabled()))
        logRuleTaking(rule, at, event);
}

// Logs, in a rule's own line, that `mover` changed something for `event`
// at `at`: for the few that move the focus, or change how it moves, from
// outside the list (each stands with its reason in the source check's
// allow-list, tests/checks/app_filters_allowed.txt, and logs under the name
// the list gives it there).
void logMoverChange(const char* mover, const QObject* at, const QEvent* event);
inline void moverChanged(const char* mover, const QObject* at, const QEvent* event = nullptr)
{
    if (Q_UNLIKELY(lcRules().isDebugEnabled()))
        logMoverChange(mover, at, event);
}

} // namespace platform
