#pragma once

#include <QWidget>

namespace platform {
class FlexGrid;
}

namespace claims {

class AllocationService;

// The frame "分摊单审批情况" (Frame6) of the allocation window: one line per
// approval step that the sheet's claim has reached.
class AllocationTrailPanel : public QWidget {
public:
    explicit AllocationTrailPanel(QWidget* parent = nullptr);

    // 显示分摊单审批情况: the steps of the claim; an empty ID leaves the
    // title row only. Throws AppError (the lines added so far stay).
    void show(AllocationService& service, const QString& claimId);

    platform::FlexGrid* MSFlexGrid1 = nullptr;
};

} // namespace claims
