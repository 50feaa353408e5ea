#include "claims/allocation/AllocationTrailPanel.h"

#include "claims/allocation/AllocationService.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// The columns of the allocation's approval trail (MSFlexGrid1).
enum class TrailCol { No, Department, Approver, Opinion, AnsweredAt, Mark };
constexpr int column(TrailCol c) { return int(c); }

} // namespace

AllocationTrailPanel::AllocationTrailPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"Frame6"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"分摊单审批情况"_s, this));
    MSFlexGrid1 = platform::named(new platform::FlexGrid(this), u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(TrailCol::Mark) + 1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(1);
    const QStringList titles{u"序"_s, u"部门"_s, u"审批人"_s, u"审批意见"_s, u"审批日期"_s, u"同意"_s};
    const int widths[] = {500, 4200, 1100, 4500, 2200, 700};
    for (int c = 0; c < titles.size(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, titles[c]);
        MSFlexGrid1->setColWidth(c, widths[c]);
        MSFlexGrid1->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    // The department names and the opinions, which wrap, share what the
    // other columns leave of the grid's width, so the trail never scrolls
    // sideways; a row stands as high as their wrapped lines, a text cut
    // shows whole in its tip.
    MSFlexGrid1->setRowsFollow({column(TrailCol::Department), column(TrailCol::Opinion)});
    MSFlexGrid1->setGivingWay(column(TrailCol::Department), 1500);
    MSFlexGrid1->setGivingWay(column(TrailCol::Opinion), 1500);
    layout->addWidget(MSFlexGrid1);
}

void AllocationTrailPanel::show(AllocationService& service, const QString& claimId)
{
    MSFlexGrid1->setRows(1);
    if (claimId.isEmpty())
        return;
    for (const TrailStep& t : service.trail(claimId.toLongLong())) {
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        const QStringList cells{QString::number(r), t.department, t.approver, t.opinion,
                                platform::rt::format(t.answeredAt, platform::rt::forms::generalDate), t.mark};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid1->setTextMatrix(r, c, cells[c]);
    }
}

} // namespace claims
