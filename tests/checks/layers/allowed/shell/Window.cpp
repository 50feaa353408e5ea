// The shell's own includes, the platform's and the GBK table; a Qt header and
// a generated one are not looked at.
#include "shell/Session.h"
#include "platform/db/Db.h"
#include "rtfhtml/GbkCharTable.h"
#include <QString>
#include "ui_Window.h"
