// A file at the top of an area kept in folders that includes none of its
// folders: its folders may build on it.
#include "platform/db/Db.h"
