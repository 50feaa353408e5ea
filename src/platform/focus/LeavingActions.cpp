#include "platform/focus/LeavingActions.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct LeavingControl {
    QStringView window;    // the window's name
    QStringView control;   // the control's name within it
};

// Every control of a window with cell editors whose action leaves the window
// or only hides its editors, as the window's design says each does.
constexpr std::array leavingActions{
    // The claim window: 退出 closes it, 返回 goes back to the claim list.
    LeavingControl{u"frm报销单处理", u"Label1(35)"},
    LeavingControl{u"frm报销单处理", u"Label1(36)"},
    // The allocation window: 退出 closes it with no question asked; the
    // sheet panel's close icon hides the panel; the sheet list shows another
    // sheet's approval trail, or the sheet itself in place of the one edited.
    LeavingControl{u"frm费用分摊", u"Command7"},
    LeavingControl{u"frm费用分摊", u"Image1"},
    LeavingControl{u"frm费用分摊", u"TreeView2"},
    // Score entry: 退出 closes it; the tabs hide all four editors.
    LeavingControl{u"frm考评数据输入", u"Command2"},
    LeavingControl{u"frm考评数据输入", u"TabStrip1"},
    // Contract payment and the payment plans: 关闭 closes the window.
    LeavingControl{u"frm合同付款处理", u"Command2"},
    LeavingControl{u"frm合同收付款计划设置", u"Command4"},
};

// What a press or release on `control`, delivered to `target`, does: on an
// enabled control, a list leaves on a left press on one of its entries (it
// chooses the entry, the current one too) and on a press of another button
// on an entry that is not the current one (it makes the entry current); a
// tab strip on a left press on another tab than the current one; and any
// other control (a button) on the left button's release over it.
Leaves byPress(const QWidget* control, const QWidget* target, const QMouseEvent& press)
{
    for (const QWidget* c = target; c; c = c->parentWidget()) {
        if (!c->isEnabled())
            return Leaves::No;
        if (c == control)
            break;
    }
    const bool released = press.type() == QEvent::MouseButtonRelease;
    const QPoint at = press.position().toPoint();
    if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
        const int tab = target == tabs ? tabs->tabAt(at) : -1;
        return !released && press.button() == Qt::LeftButton && tab >= 0 && tab != tabs->currentIndex()
            ? Leaves::Now
            : Leaves::No;
    }
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
        const QWidget* entries = list->viewport();
        if (released || (target != entries && !entries->isAncestorOf(target)))
            return Leaves::No;
        // The entry under the press; a widget set on an entry stands for it.
        const QModelIndex entry = list->indexAt(target == entries ? at : target->mapTo(entries, at));
        if (!entry.isValid())
            return Leaves::No;
        return press.button() == Qt::LeftButton || entry != list->currentIndex() ? Leaves::Now : Leaves::No;
    }
    if (press.button() != Qt::LeftButton)
        return Leaves::No;
    if (!released)
        return Leaves::OnRelease;
    return control->rect().contains(target->mapTo(control, at)) ? Leaves::Now : Leaves::No;
}

} // namespace

Leaves leavingAction(const QWidget* target, const QEvent& event)
{
    const QEvent::Type type = event.type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
    for (const QWidget* c = target; c && !c->isWindow(); c = c->parentWidget()) {
        if (c->objectName().isEmpty())
            continue;
        for (const LeavingControl& leaving : leavingActions) {
            if (c->objectName() != leaving.control)
                continue;
            for (const QWidget* w = c->parentWidget(); w; w = w->parentWidget())
                if (w->objectName() == leaving.window)
                    return mouse ? byPress(c, target, static_cast<const QMouseEvent&>(event)) : Leaves::Now;
        }
    }
    return Leaves::No;
}

} // namespace platform
