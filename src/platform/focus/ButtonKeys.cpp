#include "platform/focus/ButtonKeys.h"

#include "platform/focus/ApplicationRules.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace platform {

namespace {

// As a dialog shows: where it names no default and lays no button box, no
// push button of it takes Enter for its own (autoDefault off), so none is
// made the default as the dialog shows or as the focus passes over it. The
// dialog's Show comes after its children's, so a button box of Qt's has
// named its default by then.
class EnterPressesNamedDefault : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || dialog->findChild<QDialogButtonBox*>())
            return false;
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        if (std::ranges::any_of(buttons, [](const QPushButton* b) { return b->isDefault(); }))
            return false;
        bool changed = false;
        for (QPushButton* button : buttons)
            if (button->autoDefault()) {
                button->setAutoDefault(false);
                changed = true;
            }
        if (changed)
            ruleChanged(Rule::EnterPressesNamedDefault, dialog, event);
        return false;
    }
};

// Qt moves the focus off a control as it is greyed before the control hears
// of it: the focus-out of a greyed control is that move. The control and the
// one that took the keys are kept until the user moves them on within the
// window, by a key or a click there (a message box over it takes nothing of
// them), or the control is enabled. Where the window itself passes them on
// meanwhile, or Qt does as it hides or greys the one holding them (the
// desk's 同意 puts its document away while it works and shows it again as
// its answer is refused), the control they go to holds them for the greyed
// one.
class KeysBackWhenEnabled : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusOut:
            if (!widget->isEnabled()) {
                greyed_ = widget;
                tookThem_ = widget->window()->focusWidget();
            }
            return false;
        case QEvent::FocusIn:
            if (greyed_ && widget != tookThem_ && widget != greyed_ && widget->window() == greyed_->window()) {
                if (byTheUser(static_cast<QFocusEvent*>(event)->reason()) && tookThem_ && tookThem_->isVisible()
                    && tookThem_->isEnabled())
                    greyed_ = nullptr;
                else
                    tookThem_ = widget;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (greyed_ && widget->window() == greyed_->window())
                greyed_ = nullptr;
            return false;
        case QEvent::EnabledChange:
            if (widget == greyed_ && widget->isEnabled()) {
                greyed_ = nullptr;
                if (widget->window()->focusWidget() == tookThem_ && widget->isVisible()
                    && widget->focusPolicy() != Qt::NoFocus) {
                    widget->setFocus(Qt::OtherFocusReason);
                    ruleChanged(Rule::KeysBackWhenEnabled, widget, event);
                }
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A move of the keys the user made: by Tab, a click, a shortcut.
    static bool byTheUser(Qt::FocusReason reason)
    {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
               || reason == Qt::ShortcutFocusReason;
    }

    QPointer<QWidget> greyed_;     // greyed while it held the keys
    QPointer<QWidget> tookThem_;   // the control Qt handed them to
};

} // namespace

void pressNamedDefaultsOnly()
{
    static const bool installed = [] {
        installRule(Rule::EnterPressesNamedDefault, new EnterPressesNamedDefault(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void keysBackWhenEnabled()
{
    static const bool installed = [] {
        installRule(Rule::KeysBackWhenEnabled, new KeysBackWhenEnabled(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
