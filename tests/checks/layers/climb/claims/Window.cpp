#include "claims/ClaimService.h"
// Past the layers by climbing out of the folder.
#include "../contracts/ContractService.h"
