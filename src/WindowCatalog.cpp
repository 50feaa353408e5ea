#include "WindowCatalog.h"

#include "documents/DocumentWindows.h"
#include "shell/ShellWindows.h"
#include "signoff/SignoffWindows.h"

namespace catalog {

void registerWindows(shell::Session& session)
{
    shell::registerWindows(session);
    documents::registerWindows(session);
    signoff::registerWindows(session);
}

} // namespace catalog
