#include "claims/ClaimService.h"
// A service that reaches back up into its window.
#include "claims/frm报销单处理.h"
