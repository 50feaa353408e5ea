#include "platform/focus/OptionGroups.h"

#include "platform/focus/ApplicationRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

namespace platform {

namespace {

bool isOption(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || !button->isCheckable())
        return false;
    if (const QButtonGroup* group = button->group())
        return group->exclusive();
    return button->autoExclusive();
}

// What makes options one group: their exclusive button group, or else the
// frame they stand in.
const QObject* groupKey(const QAbstractButton* option)
{
    if (const QButtonGroup* group = option->group())
        return group;
    return option->parentWidget();
}

// The groups of options of `window`, each in the order Tab meets its
// options, in the order Tab meets the groups.
QList<QList<QAbstractButton*>> groupsIn(QWidget* window)
{
    QList<QList<QAbstractButton*>> groups;
    QHash<const QObject*, qsizetype> at;
    // Every widget of a window stands once in its focus chain.
    qsizetype left = window->findChildren<QWidget*>().size();
    for (QWidget* w = window->nextInFocusChain(); w && w != window && left-- > 0; w = w->nextInFocusChain()) {
        if (!isOption(w) || w->window() != window)
            continue;
        auto* option = static_cast<QAbstractButton*>(w);
        const QObject* key = groupKey(option);
        const auto found = at.constFind(key);
        if (found == at.cend()) {
            at.insert(key, groups.size());
            groups.append({option});
        } else {
            groups[*found].append(option);
        }
    }
    groups.removeIf([](const QList<QAbstractButton*>& group) { return group.size() < 2; });
    return groups;
}

// An option the keys can reach now: shown, enabled, and not set aside (a
// panel covering it takes its every focus).
bool reachable(const QAbstractButton* option)
{
    return option->isVisible() && option->isEnabled() && option->focusPolicy() != Qt::NoFocus;
}

class OptionsTakeTabAtChoice : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activePopupWidget())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        if (focus ? watched != focus : static_cast<QWidget*>(watched)->window() != watched)
            return false;
        const Qt::KeyboardModifiers chord = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (chord & ~Qt::ShiftModifier)
                return false;
            if (settleStops(focus ? focus : static_cast<QWidget*>(watched)))
                ruleChanged(Rule::TabEntersOptionsAtChoice, watched, event);
            return false;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return chord == Qt::NoModifier && focus && isOption(focus)
                   && moveWithin(static_cast<QAbstractButton*>(focus),
                                 key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
        default:
            return false;
        }
    }

private:
    // Makes one option of each group of the window the group's Tab stop: the
    // one with the focus in its group, else the one chosen, else the first
    // the keys can reach. True when a stop changed.
    static bool settleStops(QWidget* focus)
    {
        bool changed = false;
        for (const QList<QAbstractButton*>& group : groupsIn(focus->window())) {
            QAbstractButton* stop = nullptr;
            if (group.contains(focus)) {
                stop = static_cast<QAbstractButton*>(focus);
            } else {
                for (QAbstractButton* option : group)
                    if (option->isChecked() && reachable(option))
                        stop = option;
                for (auto it = group.cbegin(); !stop && it != group.cend(); ++it)
                    if (reachable(*it))
                        stop = *it;
            }
            for (QAbstractButton* option : group) {
                const Qt::FocusPolicy policy = option->focusPolicy();
                if (policy == Qt::NoFocus)
                    continue;   // set aside under a panel, which gives it back
                const auto wanted = Qt::FocusPolicy(option == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus);
                if (wanted != policy) {
                    option->setFocusPolicy(wanted);
                    changed = true;
                }
            }
        }
        return changed;
    }

    // The arrows go round the group, choosing the option they come to as a
    // click would (the window's handler of the click runs). True when the
    // group has another option to go to.
    static bool moveWithin(QAbstractButton* focus, bool on)
    {
        QList<QAbstractButton*> group = optionGroupOf(focus);
        group.removeIf([focus](const QAbstractButton* option) { return option != focus && !reachable(option); });
        if (group.size() < 2)
            return false;
        const qsizetype here = group.indexOf(focus);
        QAbstractButton* next = group.at((here + (on ? 1 : group.size() - 1)) % group.size());
        if (!next->isChecked())
            next->click();
        if (reachable(next))
            next->setFocus(on ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

QList<QAbstractButton*> optionGroupOf(QAbstractButton* option)
{
    if (!isOption(option))
        return {};
    for (const QList<QAbstractButton*>& group : groupsIn(option->window()))
        if (group.contains(option))
            return group;
    return {option};
}

void optionsTakeTabAtChoice(QObject* application)
{
    installRule(Rule::TabEntersOptionsAtChoice, new OptionsTakeTabAtChoice(application));
}

} // namespace platform
