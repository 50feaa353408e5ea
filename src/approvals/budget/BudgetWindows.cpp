/*
 * Registers the budget windows by name and lets windows with fixed positions adapt to the height
 * they are given. fitPageToHeight puts the controls on a scrolling page, lays them out once and
 * leaves a PageHeightWatch behind that repeats the layout at later size changes.
 */
#include "approvals/budget/BudgetWindows.h"

#include "approvals/budget/frm预算计划审批.h"
#include "approvals/budget/frm预算计划查询.h"
#include "approvals/budget/frm预算调整单审批.h"
#include "approvals/budget/frm预算调整单查询.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

// Tells the window's layout the page's new height and the width of it in
// sight, as the page or the view that shows it changes size.
class PageHeightWatch : public QObject {
public:
    // The scroll area becomes the parent and deletes the watch, so nobody has to keep the pointer.
    PageHeightWatch(QScrollArea* area, std::function<void(int, int)> place)
        : QObject(area), area_(area), place_(std::move(place))
    {
        // Height is taken from the page and width from the viewport; either can change without the
        // other, so both are watched.
        area->widget()->installEventFilter(this);
        area->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            placeNow();
        // Returning false lets the resize go on to the widget itself.
        return false;
    }

    void placeNow()
    {
        const QWidget* page = area_->widget();
        // An inch has 1440 twips: at 96 dpi, 72 pixels give 1080.
        const auto twips = [page](int pixels) { return qRound(pixels * 1440.0 / page->logicalDpiY()); };
        place_(twips(page->height()), twips(area_->viewport()->width()));
    }

private:
    QScrollArea* area_;
    std::function<void(int, int)> place_;
};

} // namespace

void fitPageToHeight(QWidget* window, int widthTwips, int shortestTwips, std::function<void(int, int)> place)
{
    // Must come first, as the scroll area fetched next is the one this call creates.
    platform::scrollWhenSmaller(window);
    auto* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* page = area->widget();
    page->setMinimumSize(platform::twipsToPixels(page, widthTwips), platform::twipsToPixels(page, shortestTwips));
    const auto twips = [window](int pixels) { return qRound(pixels * 1440.0 / window->logicalDpiY()); };
    place(twips(window->height()), twips(window->width()));
    // `place` is moved away here, so its first call has to stand before this line.
    new PageHeightWatch(area, std::move(place));
}

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    // The factories keep a reference to the session, which must still exist when a window is
    // opened.
    windows.add(u"frm预算计划审批"_s, [&session](QWidget* parent) { return new frm预算计划审批(session, parent); });
    windows.add(u"frm预算计划查询"_s, [&session](QWidget* parent) { return new frm预算计划查询(session, parent); });
    windows.add(u"frm预算调整单审批"_s, [&session](QWidget* parent) { return new frm预算调整单审批(session, parent); });
    windows.add(u"frm预算调整单查询"_s, [&session](QWidget* parent) { return new frm预算调整单查询(session, parent); });
}

} // namespace approvals::budget
