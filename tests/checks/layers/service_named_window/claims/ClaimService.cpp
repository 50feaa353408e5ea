#include "claims/ClaimService.h"
// A service that reaches up into the area's windows.
#include "claims/ClaimWindow.h"
