// Contracts build on claims, documents and the printing of their own area.
#include "claims/ClaimService.h"
#include "documents/RouteStepService.h"
#include "print/GridPrint.h"
#include "common/DepartmentTree.h"
#include "contracts/ContractService.h"
