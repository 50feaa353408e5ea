#pragma once

#include <QString>

class QWidget;

namespace shell {
class Session;
}

namespace claims {

// What a window hands to the voucher printing window frm财务凭证打印: the
// print mode ("报销单": the voucher of one claim), the payment kind (empty:
// not a payment confirmation) and the claim.
struct VoucherPrintRequest {
    QString mode;
    QString paymentKind;
    qint64 claimId = 0;
};

// The voucher printing window takes its request through this before it shows.
class VoucherPrintTarget {
public:
    virtual void setVoucherRequest(const VoucherPrintRequest& request) = 0;

protected:
    ~VoucherPrintTarget() = default;
};

// Opens frm财务凭证打印 modally with the request and returns once it has
// closed; nothing happens when the client has no such window.
void openVoucherPrint(shell::Session& session, QWidget* parent, const VoucherPrintRequest& request);

} // namespace claims
