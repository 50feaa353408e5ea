#include "WindowCatalog.h"

#include "approvals/minorworks/WorksWindows.h"
#include "approvals/payroll/PayrollWindows.h"
#include "claims/ClaimWindows.h"
#include "contracts/ContractWindows.h"
#include "documents/DocumentWindows.h"
#include "feestats/FeeStatsWindows.h"
#include "shell/ShellWindows.h"
#include "signoff/SignoffWindows.h"

namespace catalog {

void registerWindows(shell::Session& session)
{
    shell::registerWindows(session);
    documents::registerWindows(session);
    signoff::registerWindows(session);
    claims::registerWindows(session);
    approvals::minorworks::registerWindows(session);
    approvals::payroll::registerWindows(session);
    contracts::registerWindows(session);
    feestats::registerWindows(session);
}

} // namespace catalog
