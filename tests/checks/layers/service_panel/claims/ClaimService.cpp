#include "claims/ClaimService.h"
// A service that reaches up into a panel of its window.
#include "claims/ClaimLinesPanel.h"
