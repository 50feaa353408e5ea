// A service includes services, the platform, the shell, shared pieces and Qt,
// no window, and a header of ours built on no widget.
#include "claims/ClaimService.h"
#include "claims/ClaimRefusal.h"
#include "documents/ApprovalPhraseService.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "common/ChineseAmount.h"
#include <QString>
