#include "WindowCatalog.h"

#include "approvals/minorworks/WorksWindows.h"
#include "approvals/payroll/PayrollWindows.h"
#include "approvals/ApprovalWindows.h"
#include "attendance/AttendanceWindows.h"
#include "claims/ClaimWindows.h"
#include "contracts/ContractWindows.h"
#include "documents/DocumentWindows.h"
#include "evaluation/EvaluationWindows.h"
#include "files/FileWindows.h"
#include "feestats/FeeStatsWindows.h"
#include "shell/ShellWindows.h"
#include "signoff/SignoffWindows.h"
#include "signoff/typed/TypedSignoffWindows.h"
#include "worklog/WorklogWindows.h"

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
    files::registerWindows(session);
    worklog::registerWindows(session);
    attendance::registerWindows(session);
    feestats::registerWindows(session);
    signoff::typed::registerWindows(session);
}

} // namespace catalog
