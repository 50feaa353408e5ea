#pragma once

#include "claims/attachments/ClaimAttachmentService.h"

#include <QList>
#include <QString>

#include <optional>

namespace shell {
class Session;
}

class QWidget;

namespace claims {

// One receiving department of an allocation claim, as its frame lists it.
struct AllocationShare {
    QString department;
    QString detail;
    QString amount;
};

struct AllocationFrame {
    QList<AllocationShare> shares;
    QString note;   // 分摊说明
    QString detailHeader = QStringLiteral("分摊比例");   // "数量" for an allocation by quantity
};

// What an opener hands to the attachment window: the mode (editable only
// for the writer of a new claim), the claim line, the claim (0 when the
// opener has none) and, for an allocation claim, its frame.
struct ClaimAttachmentHandOver {
    AttachmentMode mode = AttachmentMode::ReadOnly;
    qint64 lineId = 0;
    qint64 claimId = 0;
    std::optional<AllocationFrame> allocation;
};

// Opens the one attachment window with a hand-over: modally, waiting until
// it is closed, or modelessly (the claim inquiry). A modal hand-over while
// the window is shown modelessly closes that showing first.
void openClaimAttachments(shell::Session& session, QWidget* parent, const ClaimAttachmentHandOver& handOver,
                          bool modal);

} // namespace claims
