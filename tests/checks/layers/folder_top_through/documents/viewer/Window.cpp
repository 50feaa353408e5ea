// The viewer reaching a top file that reaches the desk.
#include "platform/Db.h"
#include "documents/DocumentNames.h"
