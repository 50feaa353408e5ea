#include "claims/vouchers/VoucherPrintRequest.h"

#include "platform/focus/ChildWindow.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace claims {

void openVoucherPrint(shell::Session& session, QWidget* parent, const VoucherPrintRequest& request)
{
    platform::ChildWindow* window = session.windows().instance(u"frm财务凭证打印"_s, parent);
    auto* target = dynamic_cast<VoucherPrintTarget*>(window);
    if (!target)
        return;
    target->setVoucherRequest(request);
    // The claim window waits until the voucher window closes.
    platform::showAndWait(window);
}

} // namespace claims
