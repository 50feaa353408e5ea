#include "claims/inquiry/SheetSplitter.h"

#include <algorithm>

namespace claims {

SheetSplitter::SheetSplitter(std::function<int()> sheetNeeds, QWidget* parent)
    : QSplitter(parent), sheetNeeds_(std::move(sheetNeeds))
{
}

void SheetSplitter::keepSheetWhole()
{
    if (count() < 2)
        return;
    const QList<int> now = sizes();
    const int total = now[0] + now[1];
    const int claimsLeast = widget(0)->minimumSizeHint().width();
    const int needed = std::min(sheetNeeds_(), total - claimsLeast);
    if (total > 0 && now[1] < needed)
        setSizes({total - needed, needed});
}

void SheetSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    keepSheetWhole();
}

} // namespace claims
