#include "worklog/WorklogWindows.h"

#include "shell/Session.h"

namespace worklog {

void registerWindows(shell::Session&)
{
}

} // namespace worklog
