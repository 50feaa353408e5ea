// The platform layer reaching the shell above it.
#include "shell/Session.h"
#include "platform/db/Db.h"
