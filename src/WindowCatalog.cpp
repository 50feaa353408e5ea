#include "WindowCatalog.h"

#include "approvals/minorworks/WorksWindows.h"
#include "approvals/payroll/PayrollWindows.h"
#include "approvals/ApprovalWindows.h"
#include "claims/ClaimWindows.h"
#include "contracts/ContractWindows.h"
#include "documents/DocumentWindows.h"
#include "evaluation/EvaluationWindows.h"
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
    approvals::registerWindows(session);
    evaluation::registerWindows(session);
}

} // namespace catalog
