#include "contracts/ContractService.h"

namespace contracts::payments {
namespace {
/* the hidden column { of the key } */
constexpr int idCol = 6;
const QStringList headings{u"序"_s, u"{"_s};
} // namespace
} // namespace contracts::payments
