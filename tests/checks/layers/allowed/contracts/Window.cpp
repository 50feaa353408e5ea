// Contracts build on claims and on printing; every area reaches the layers below.
#include "claims/ClaimService.h"
#include "shell/Session.h"
#include "platform/db/Db.h"
#include "print/GridPrint.h"
#include "common/DepartmentTree.h"
#include "contracts/ContractService.h"
#include "contracts/frm合同付款处理.h"
#include <QWidget>
