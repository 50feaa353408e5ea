// A folder of an area includes its own, the lower folders its table gives
// it, a top file of its area that includes no folder, and the layers below.
#include "evaluation/scorers/Window.h"
#include "evaluation/EvaluationService.h"
#include "evaluation/setup/SetupService.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "common/ChineseAmount.h"
#include "print/PrintService.h"
