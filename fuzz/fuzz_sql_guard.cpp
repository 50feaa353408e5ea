// libFuzzer target for the guard of stored query texts: whatever a stored
// print format or raw-data statement holds, judging it must neither crash
// nor hang, and a text it lets through must stop being let through once a
// second statement follows it. Built by scripts/fuzz.sh with clang.

#include "platform/SqlGuard.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (platform::isSingleSelect(sql) && platform::isSingleSelect(sql + QStringLiteral(" DELETE FROM t")))
        std::abort();
    return 0;
}
