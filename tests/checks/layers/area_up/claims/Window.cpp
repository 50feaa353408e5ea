#include "documents/RouteStepService.h"
// Claims reaching contracts, which build on claims.
#include   "contracts/ContractService.h"
