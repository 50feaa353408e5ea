#include "claims/ClaimService.h"
// Into another area through the platform folder.
#include "platform/../contracts/ContractService.h"
