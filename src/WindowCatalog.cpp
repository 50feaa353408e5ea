#include "WindowCatalog.h"

#include "approvals/ApprovalWindows.h"
#include "claims/ClaimWindows.h"
#include "documents/DocumentWindows.h"
#include "shell/ShellWindows.h"
#include "signoff/SignoffWindows.h"

namespace catalog {

void registerWindows(shell::Session& session)
{
    shell::registerWindows(session);
    documents::registerWindows(session);
    signoff::registerWindows(session);
    claims::registerWindows(session);
    approvals::registerWindows(session);
}

} // namespace catalog
