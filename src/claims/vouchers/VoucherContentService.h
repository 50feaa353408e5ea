#pragma once

#include "claims/vouchers/VoucherModel.h"

namespace platform {
class Db;
}

namespace claims {

// Writes one claim into a loaded voucher layout: the header fields, the
// payee, the claim lines in the grid, the totals with the grand total in
// capitals and the approval trail. Reads only. What the layout cannot hold
// (more lines than grid rows, fewer than eight vertical lines, a missing
// amount column, a trail of more than three lines) is left out and listed
// in the model's problems.
class VoucherContentService {
public:
    VoucherContentService(platform::Db& db, const TextMeasure& measure) : db_(db), measure_(measure) {}

    // mode: "报销单", "支付确认清单" or "报销支付确认" (the last two may show the
    // attachment icon). Throws RuleError when there is no such claim (or its
    // department is unknown); database errors pass through.
    void fill(VoucherModel& model, qint64 claimId, const QString& mode);

private:
    platform::Db& db_;
    const TextMeasure& measure_;
};

} // namespace claims
