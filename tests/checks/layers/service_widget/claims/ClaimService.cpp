#include "claims/ClaimService.h"
// A service that includes a widget of ours whose name says nothing of it.
#include "claims/SheetView.h"
