// The viewer reaching a top file that reaches the desk.
#include "platform/db/Db.h"
#include "documents/DocumentNames.h"
