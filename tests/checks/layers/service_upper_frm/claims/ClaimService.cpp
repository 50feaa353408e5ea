#include "claims/ClaimService.h"
// A service that reaches up into a window whose name starts with Frm.
#include "claims/Frm报销审批处理.h"
