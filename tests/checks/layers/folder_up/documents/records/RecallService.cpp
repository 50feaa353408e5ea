// The records reaching the desk, which builds on them.
#include "documents/records/RecallService.h"
#include "documents/desk/DeskState.h"
