// The platform includes itself alone.
#include "platform/db/Db.h"
// #include "shell/Session.h" in a comment is no include
