#include "platform/focus/ApplicationRules.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QPointer>

#include <array>

// Debug lines only: off unless the logging rules turn them on.
Q_LOGGING_CATEGORY(lcRules, "quenlor.rules", QtInfoMsg)

namespace platform {

namespace {

// The client's application rules, in the order an event meets them.
constexpr RuleEntry ruleList[] = {
    // An application filter hands each event to these in turn; the first
    // that takes it ends its way.
    // First: a key the user cannot see land anywhere acts on nothing,
    // whatever a later rule would make of it.
    {Rule::KeysOnlyWhereSeen, "KeysOnlyWhereSeen",
     "a key or input-method text: the focus the client gave judged first (where it moved on: taken and handed "
     "to where it went); at a focus whose working part the user neither sees nor can scroll into view, and did "
     "not click: taken, the focus given to the nearest control the user sees; at a focus in a page or area "
     "scrolled away from it: the page and area scrolled to it (changed; the key acts there). Tab, Shift+Tab, "
     "Esc, a modifier alone and a window of its own with the keys (a menu, a dropped list, a dialog) go on"},
    {Rule::CellEditorsFirst, "CellEditorsFirst",
     "a press, key or shortcut in a window whose grid has an open cell editor: held back (taken) when the "
     "editor's commit refuses its text; an action that leaves the window (LeavingActions) drops the editor; a "
     "press on the grid's border or beside its cells: the keys back in the editor, its chosen text still chosen "
     "(changed)"},
    // After the editors' rule: a window whose cell editor refuses its text
    // keeps the keys there.
    {Rule::ShiftF10AsMenuKey, "ShiftF10AsMenuKey",
     "Shift+F10 at the focus, no menu or popup having the keys: taken, the focus's context menu asked for at "
     "its text cursor, as the menu key asks for it (not where the platform's own plugin asks: Windows)"},
    {Rule::KeysStayOffTheArea, "KeysStayOffTheArea",
     "an arrow or page key that a control in the main window's area or a scrolling page left unused: taken "
     "at the area or page, which would scroll the control out of view"},
    {Rule::RaisedPanelsCover, "RaisedPanelsCover",
     "a widget no layout places, shown or raised over controls of its window: made a covering panel "
     "(changed; the event goes on)"},
    {Rule::ClickBesidePanel, "ClickBesidePanel",
     "a left press on what is seen of a control a panel hides (its border rows): that control given the "
     "keys, the panel still covering every other (changed; the press goes on)"},
    {Rule::FirstArrowTakesFirst, "FirstArrowTakesFirst",
     "the first Down or Up in a list or tree that opened with nothing chosen, its first entry made current by "
     "the view as the focus came in: that entry made no longer current, so the arrow takes it (changed; the key "
     "goes on); not in a table or grid, nor in a popup's list"},
    {Rule::TypingMovesNoRow, "TypingMovesNoRow",
     "a printable key on a table, or on a list or tree whose choice runs an action: taken, no row moves "
     "(not on the platform's grid, nor on a cell that the key opens)"},
    {Rule::CombosPickFromList, "CombosPickFromList",
     "a combo box polished: picks from its list only, never by its text, and fills in no entry as its text is "
     "typed (changed)"},
    {Rule::TabEntersOptionsAtChoice, "TabEntersOptionsAtChoice",
     "Tab or Shift+Tab: the option chosen in each group of options of the window made the group's one Tab stop "
     "(the first when none is; the one with the focus in its group) (changed; the key goes on); an arrow at an "
     "option without a modifier: taken, the next option of its group (the one before by Left and Up, round) "
     "chosen as a click does and given the focus"},
    {Rule::PasteKeepsFirstLine, "PasteKeepsFirstLine",
     "a paste (keys, drop, middle button, context menu) of several lines into a one-line box: taken, the "
     "first line pasted; the paste keys in a multi-line box over a picture and no text: taken, the box says it "
     "takes text only"},
    {Rule::DateBoxesGoByPart, "DateBoxesGoByPart",
     "in a date or time box: Left and Right taken (move between parts), full-width digits taken and typed "
     "as digits, Alt+Down and F4 taken (drop the calendar), Tab leaves from the last part and a click selects its "
     "part (changed); its calendar dropped: the box's date kept (changed); Esc in it: taken, the calendar put away "
     "and the box given that date back; a calendar polished: takes no typed date (changed)"},
    {Rule::HoldersTakeNoClick, "HoldersTakeNoClick",
     "a scrolling page, the main window's area or a bare frame polished: takes no focus by a click, which leaves "
     "the keys where they were (changed)"},
    {Rule::TabLeavesItemViews, "TabLeavesItemViews",
     "a grid, table, list or tree polished: Tab moves to the next control (changed)"},
    {Rule::TabLeavesTextBoxes, "TabLeavesTextBoxes",
     "a multi-line text box polished: Tab moves to the next control (changed)"},
    {Rule::PlainBoxesTakeText, "PlainBoxesTakeText",
     "a multi-line box polished that is no rich-text box: a paste or drop puts in its text alone (changed)"},
    {Rule::EnterPressesNamedDefault, "EnterPressesNamedDefault",
     "a dialog shown that names no default button and lays no button box: no push button of it presses on "
     "Enter pressed elsewhere in it (changed)"},
    {Rule::KeysBackWhenEnabled, "KeysBackWhenEnabled",
     "a control greyed while it held the keys, enabled again before the user moved them on by a key or a click "
     "in its window: the keys back on it, wherever Qt or the window passed them meanwhile (changed)"},
    {Rule::WheelPassesUnfocused, "WheelPassesUnfocused",
     "a wheel over a combo or spin box without the focus: taken, handed to what holds it; such a box "
     "polished takes no focus by the wheel (changed)"},
    // Watchers the rules above set on single widgets: they see an event
    // after every application filter.
    {Rule::PanelEscCloses, "PanelEscCloses",
     "Esc that no control of a covering panel took: taken, the panel closed as its close or cancel does; "
     "Esc that no control took elsewhere in a window whose panel with a close (or dropped calendar) stands: "
     "taken, the panel in front closed"},
    // After PanelEscCloses: Esc in a modal window closes a panel standing in
    // it first (it asks PanelEscCloses's own question), the window only once
    // none is left in front of it.
    {Rule::ModalEscCloses, "ModalEscCloses",
     "Esc that no control of a modal window took: taken, a panel standing in it closed first, else the close "
     "or cancel nearest the focus pressed, or the window closed as its close box does"},
    // After each change of the focus, in this order: a control scrolled into
    // view (or handed on) first, so that whether a panel covers it is judged
    // where it then stands.
    {Rule::FocusInView, "FocusInView",
     "the focus moved: a control Tab gave it scrolled into view, one the code gave it only where the user "
     "does not see it and no further than needed (at its focus-in, seen by the filter of KeysStayOffTheArea; "
     "a click scrolls nothing); once the handler and the layout are done, and whenever the control or a part "
     "holding it moves, judged where it stands: where the user does not see its working part, Tab's passed on "
     "to the next stop seen, the code's handed to the nearest control seen; a one-line box clicked where its "
     "text would stand unseen shows it on the side seen; a focus lost to a hidden or greyed control moved on "
     "to the nearest box, list or grid of its window the user sees (an action only where there is none); a "
     "control given the focus while hidden hands it on so (changed)"},
    {Rule::CoveredFocusIntoPanel, "CoveredFocusIntoPanel",
     "the focus given to a control a panel covers: moved into the panel (changed)"},
};

constexpr bool inItsPlace()
{
    for (std::size_t i = 0; i < std::size(ruleList); ++i)
        if (static_cast<std::size_t>(ruleList[i].rule) != i)
            return false;
    return true;
}
static_assert(inItsPlace(), "every rule stands at its own place in the list");

constexpr std::size_t filterCount = static_cast<std::size_t>(Rule::WheelPassesUnfocused) + 1;

const char* const ruleListName = "quenlor.applicationRules";

// The one filter on the application: asks the application filters in the
// list's order, as Qt would ask filters installed one by one.
class RuleFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (Q_UNLIKELY(lcRules().isDebugEnabled()))
            return askLogged(watched, event);
        for (const QPointer<QObject>& filter : filters_)
            if (QObject* rule = filter.data(); rule && rule->eventFilter(watched, event))
                return true;
        return false;
    }

    void set(Rule rule, QObject* filter) { filters_[static_cast<std::size_t>(rule)] = filter; }

private:
    // As eventFilter, naming the rule that took the event.
    bool askLogged(QObject* watched, QEvent* event)
    {
        // A key a control left unused, taken at a part that holds it (a page,
        // the area), is named by the control it was typed at.
        QPointer<QObject> at = watched;   // a rule's work may delete it
        if (watched->isWidgetType()
            && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                || event->type() == QEvent::InputMethod))
            if (QWidget* focus = QApplication::focusWidget(); focus && static_cast<QWidget*>(watched)->isAncestorOf(focus))
                at = focus;
        for (std::size_t i = 0; i < filterCount; ++i) {
            QObject* rule = filters_[i].data();
            if (rule && rule->eventFilter(watched, event)) {
                logRuleTaking(Rule(i), at.data(), event);
                return true;
            }
        }
        return false;
    }

    std::array<QPointer<QObject>, filterCount> filters_;
};

// "<rule> took|changed <event> at <objectName> (<class>)"; a focus
// follower's event is the focus change.
void logRule(const char* name, const char* did, const QObject* at, const QEvent* event)
{
    const char* type = event ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()) : "FocusChange";
    qCDebug(lcRules).noquote() << QStringLiteral("%1 %2 %3 at %4 (%5)")
                                      .arg(QLatin1StringView(name), QLatin1StringView(did),
                                           type ? QLatin1StringView(type) : QLatin1StringView("event"),
                                           at ? at->objectName() : QString(),
                                           at ? QLatin1StringView(at->metaObject()->className())
                                              : QLatin1StringView("nothing"));
}

} // namespace

std::span<const RuleEntry> applicationRules()
{
    return ruleList;
}

const char* ruleName(Rule rule)
{
    return ruleList[static_cast<std::size_t>(rule)].name;
}

void installRule(Rule rule, QObject* filter)
{
    Q_ASSERT(static_cast<std::size_t>(rule) < filterCount);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* list = static_cast<RuleFilter*>(
        app->findChild<QObject*>(QString::fromLatin1(ruleListName), Qt::FindDirectChildrenOnly));
    if (!list) {
        list = new RuleFilter(app);
        list->setObjectName(QString::fromLatin1(ruleListName));
        app->installEventFilter(list);
    }
    list->set(rule, filter);
}

void logRuleChange(Rule rule, const QObject* at, const QEvent* event)
{
    logRule(ruleName(rule), "changed", at, event);
}

void logRuleTaking(Rule rule, const QObject* at, const QEvent* event)
{
    logRule(ruleName(rule), "took", at, event);
}

void logMoverChange(const char* mover, const QObject* at, const QEvent* event)
{
    logRule(mover, "changed", at, event);
}

} // namespace platform
