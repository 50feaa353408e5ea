#pragma once

namespace platform {
class Printer;
}

namespace claims {

struct VoucherModel;

// Prints the voucher as one page at true scale, in millimetres from the
// printable area's origin: what the sheet shows, each text in its own font.
// The line-item texts of columns 1 to 3 that are wider than their column
// print in two lines at 9 pt. Throws RuleError, printing nothing, for a
// voucher with problems.
void printVoucher(const VoucherModel& model, platform::Printer& printer);

} // namespace claims
