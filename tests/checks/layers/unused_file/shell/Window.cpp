// The shell reaches the platform and itself, and not the GBK table of
// rtfhtml/, which the table still lets it include.
#include "shell/Session.h"
#include "platform/db/Db.h"
