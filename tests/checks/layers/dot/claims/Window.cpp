#include "claims/ClaimService.h"
// A file of its own folder named from the including file, not from src/.
#include "./ClaimLines.h"
