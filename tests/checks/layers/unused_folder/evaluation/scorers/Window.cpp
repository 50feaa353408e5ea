// The scorers' set-up reaches the layers below and nothing of the set-up
// folder, which the table still lets it include.
#include "evaluation/scorers/Window.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "common/ChineseAmount.h"
#include "print/PrintService.h"
