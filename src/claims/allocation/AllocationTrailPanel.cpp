#include "claims/allocation/AllocationTrailPanel.h"

#include "claims/allocation/AllocationService.h"
#include "platform/Conversions.h"
#include "platform/FlexGrid.h"
#include "platform/UiHelpers.h"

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
    MSFlexGrid1->setWordWrap(true);
    // The department names and the opinions, which wrap, share what the
    // other columns leave of the grid's width, so the trail never scrolls
    // sideways; a text cut shows whole in its tip.
    MSFlexGrid1->setGivingWay(column(TrailCol::Department), 1500);
    MSFlexGrid1->setGivingWay(column(TrailCol::Opinion), 1500);
    layout->addWidget(MSFlexGrid1);
}

void AllocationTrailPanel::show(AllocationService& service, const QString& claimId)
{
    MSFlexGrid1->setRows(1);
    if (claimId.isEmpty())
        return;
    const int h0 = MSFlexGrid1->rowHeight(0);
    for (const TrailStep& t : service.trail(claimId.toLongLong())) {
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        const QStringList cells{QString::number(r), t.department, t.approver, t.opinion,
                                platform::rt::format(t.answeredAt, platform::rt::forms::generalDate), t.mark};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        // Long department names and opinions take several title-row heights,
        // and at least what their wrapped lines need.
        int lines = 1;
        int wrapped = 0;
        for (const int c : {column(TrailCol::Department), column(TrailCol::Opinion)}) {
            const int width = qMax(1, MSFlexGrid1->colWidth(c));
            lines = qMax(lines, (MSFlexGrid1->textWidth(cells[c]) + 90 + width - 1) / width);
            wrapped = qMax(wrapped, MSFlexGrid1->wrappedHeight(r, c));
        }
        MSFlexGrid1->setRowHeight(r, qMax(h0 * lines, wrapped));
    }
}

} // namespace claims
