#pragma once

#include <QString>

namespace claims { struct VoucherPrintRequest { QString mode; QString paymentKind; qint64 claimId = 0; }; }
