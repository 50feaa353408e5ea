#include "WindowCatalog.h"

#include "claims/ClaimWindows.h"
#include "contracts/ContractWindows.h"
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
    contracts::registerWindows(session);
}

} // namespace catalog
