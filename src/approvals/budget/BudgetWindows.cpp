#include "approvals/budget/BudgetWindows.h"

#include "approvals/budget/frm预算计划审批.h"
#include "approvals/budget/frm预算计划查询.h"
#include "approvals/budget/frm预算调整单审批.h"
#include "approvals/budget/frm预算调整单查询.h"
#include "platform/UiHelpers.h"
#include "shell/Session.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

// Tells the window's layout the page's new height.
class PageHeightWatch : public QObject {
public:
    PageHeightWatch(QWidget* page, std::function<void(int)> place) : QObject(page), place_(std::move(place))
    {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto* page = static_cast<QWidget*>(watched);
            place_(qRound(static_cast<QResizeEvent*>(event)->size().height() * 1440.0 / page->logicalDpiY()));
        }
        return false;
    }

private:
    std::function<void(int)> place_;
};

} // namespace

void fitPageToHeight(QWidget* window, int widthTwips, int shortestTwips, std::function<void(int)> place)
{
    platform::scrollWhenSmaller(window);
    auto* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* page = area->widget();
    page->setMinimumSize(platform::twipsToPixels(page, widthTwips), platform::twipsToPixels(page, shortestTwips));
    place(qRound(window->height() * 1440.0 / window->logicalDpiY()));
    new PageHeightWatch(page, std::move(place));
}

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm预算计划审批"_s, [&session](QWidget* parent) { return new frm预算计划审批(session, parent); });
    windows.add(u"frm预算计划查询"_s, [&session](QWidget* parent) { return new frm预算计划查询(session, parent); });
    windows.add(u"frm预算调整单审批"_s, [&session](QWidget* parent) { return new frm预算调整单审批(session, parent); });
    windows.add(u"frm预算调整单查询"_s, [&session](QWidget* parent) { return new frm预算调整单查询(session, parent); });
}

} // namespace approvals::budget
