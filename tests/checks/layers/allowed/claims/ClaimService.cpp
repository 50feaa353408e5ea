// A service includes services, the platform and Qt, no window.
#include "claims/ClaimService.h"
#include "documents/ApprovalPhraseService.h"
#include "platform/Db.h"
#include <QString>
