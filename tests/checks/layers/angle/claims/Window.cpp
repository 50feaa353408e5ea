#include "claims/ClaimService.h"
// A file of ours named as a system header.
#include <documents/RouteStepService.h>
