// Its source, which names no folder either: the two are one file to the
// folders that include the header.
#include "evaluation/EvaluationService.h"
#include "platform/db/Db.h"
