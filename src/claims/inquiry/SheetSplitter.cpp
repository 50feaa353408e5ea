/*
 * Splits the width between two panes by a remembered share, worked out again on each resize and
 * whenever a caller asks. The right pane's need overrides the share, and the left pane's need
 * overrides both.
 */
#include "claims/inquiry/SheetSplitter.h"

#include <QtMath>

#include <algorithm>

namespace claims {

SheetSplitter::SheetSplitter(std::function<int()> claimsNeed, std::function<int()> sheetNeeds, QWidget* parent)
    : QSplitter(parent), claimsNeed_(std::move(claimsNeed)), sheetNeeds_(std::move(sheetNeeds))
{
    // Where the user puts the handle is the sheet's part from then on.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> now = sizes();
        if (now.size() >= 2 && now[0] + now[1] > 0)
            share_ = double(now[1]) / (now[0] + now[1]);
    });
}

void SheetSplitter::keepSheetWhole()
{
    if (count() < 2)
        return;
    const QList<int> now = sizes();
    const int total = now[0] + now[1];
    if (total <= 0)
        return;
    int sheet = std::max(qRound(total * share_), sheetNeeds_());
    // With 1000 pixels and claims needing 400, a sheet wanting 700 gets 600.
    sheet = std::max(0, std::min(sheet, total - claimsNeed_()));
    // setSizes emits no splitterMoved, so widening for one claim leaves the share alone.
    if (sheet != now[1])
        setSizes({total - sheet, sheet});
}

void SheetSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    keepSheetWhole();
}

} // namespace claims
