#include "platform/LeavingActions.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct Leaving {
    QStringView window;    // the window's name
    QStringView control;   // the control's name within it
};

// Every control of a window with cell editors whose action leaves the window
// or only hides its editors, as the window's design says each does.
constexpr std::array leavingActions{
    // The claim window: 退出 closes it, 返回 goes back to the claim list.
    Leaving{u"frm报销单处理", u"Label1(35)"},
    Leaving{u"frm报销单处理", u"Label1(36)"},
    // The allocation window: 退出 closes it with no question asked; the
    // sheet panel's close icon hides the panel; the sheet list shows another
    // sheet's approval trail, or the sheet itself in place of the one edited.
    Leaving{u"frm费用分摊", u"Command7"},
    Leaving{u"frm费用分摊", u"Image1"},
    Leaving{u"frm费用分摊", u"TreeView2"},
    // Score entry: 退出 closes it; the tabs hide all four editors.
    Leaving{u"frm考评数据输入", u"Command2"},
    Leaving{u"frm考评数据输入", u"TabStrip1"},
    // Contract payment and the payment plans: 关闭 closes the window.
    Leaving{u"frm合同付款处理", u"Command2"},
    Leaving{u"frm合同收付款计划设置", u"Command4"},
};

// A press on `control`, delivered to `target`, that runs its action: the
// left button on an enabled control; on a tab strip, on another tab than the
// current one; on a list, a press of any button on one of its entries, which
// makes it the current one.
bool pressRunsTheAction(const QWidget* control, const QWidget* target, const QMouseEvent& press)
{
    for (const QWidget* c = target; c; c = c->parentWidget()) {
        if (!c->isEnabled())
            return false;
        if (c == control)
            break;
    }
    // A tab strip leaves for another tab, by the left button on it only.
    if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
        const int tab = target == tabs ? tabs->tabAt(press.position().toPoint()) : -1;
        return press.button() == Qt::LeftButton && tab >= 0 && tab != tabs->currentIndex();
    }
    const auto* list = qobject_cast<const QAbstractItemView*>(control);
    if (!list)
        return press.button() == Qt::LeftButton;
    const QWidget* entries = list->viewport();
    if (target == entries)
        return list->indexAt(press.position().toPoint()).isValid();
    return entries->isAncestorOf(target);   // a widget the list set on an entry
}

} // namespace

bool isLeavingAction(const QWidget* target, const QEvent& event)
{
    const bool press = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    for (const QWidget* c = target; c && !c->isWindow(); c = c->parentWidget()) {
        if (c->objectName().isEmpty())
            continue;
        for (const Leaving& leaving : leavingActions) {
            if (c->objectName() != leaving.control)
                continue;
            for (const QWidget* w = c->parentWidget(); w; w = w->parentWidget())
                if (w->objectName() == leaving.window)
                    return !press || pressRunsTheAction(c, target, static_cast<const QMouseEvent&>(event));
        }
    }
    return false;
}

} // namespace platform
