// The work log reaches the platform and the shell, and nothing of common/,
// which the table still lets it include.
#include "worklog/WorkLogService.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
