// libFuzzer target for the guard of stored query texts: whatever a stored
// print format or raw-data statement holds, judging it must neither crash
// nor hang, and a text it lets through must stop being let through once a
// second statement follows it: after a blank, glued to a number written
// after it (the server ends a number where its digits end), or glued to the
// number the text itself ends with. Built by scripts/fuzz.sh with clang.

#include "platform/db/SqlGuard.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// Statements glued to a number of each form the server reads.
const QString gluedForms[] = {
    QStringLiteral("1DELETE FROM t"),      QStringLiteral("1.5DELETE FROM t"), QStringLiteral(".5DELETE FROM t"),
    QStringLiteral("1e+1DELETE FROM t"),   QStringLiteral("1eDELETE FROM t"),  QStringLiteral("1EXEC('x')"),
    QStringLiteral("$1DELETE FROM t"),     QStringLiteral("\u00A51DELETE FROM t"),
    QStringLiteral("0xINSERT t VALUES(1)"), QStringLiteral("0x1FWAITFOR DELAY '0:0:1'")};

// The characters a name or a number may hold: a text ending in one of them
// would run on into what is glued after it.
bool runsOn(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c == u'.' || c.isSurrogate();
}

// The number the text ends with, in a form the server reads, when the text
// ends with one that stands alone (not the end of a name): decimal or
// hexadecimal.
enum class Ending { None, Decimal, Hexadecimal };
Ending endingNumber(const QString& sql)
{
    qsizetype i = sql.size();
    while (i > 0 && runsOn(sql.at(i - 1)))
        --i;
    const QString run = sql.mid(i);
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9A-Fa-f]*$"));
    if (decimal.match(run).hasMatch())
        return Ending::Decimal;
    if (hexadecimal.match(run).hasMatch())
        return Ending::Hexadecimal;
    return Ending::None;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!platform::isSingleSelect(sql))
        return 0;
    if (platform::isSingleSelect(sql + QStringLiteral(" DELETE FROM t")))
        std::abort();
    // Whether what is glued on starts a word or number of its own: not after
    // a name's or number's character, nor after an exponent's sign ("1e+").
    const qsizetype n = sql.size();
    const bool afterExponentSign = n >= 2 && (sql.back() == u'+' || sql.back() == u'-')
                                   && (sql.at(n - 2) == u'e' || sql.at(n - 2) == u'E');
    const bool endsApart = n > 0 && !runsOn(sql.back()) && !afterExponentSign;
    for (const QString& glued : gluedForms) {
        if (platform::isSingleSelect(sql + u' ' + glued))
            std::abort();
        if (endsApart && platform::isSingleSelect(sql + glued))
            std::abort();
    }
    // "…1" followed by "WAITFOR": a W is no hexadecimal digit and no exponent.
    const Ending ending = endingNumber(sql);
    if (ending != Ending::None && platform::isSingleSelect(sql + QStringLiteral("WAITFOR DELAY '0:0:1'")))
        std::abort();
    if (ending == Ending::Decimal && (platform::isSingleSelect(sql + QStringLiteral("DELETE FROM t"))
                                     || platform::isSingleSelect(sql + QStringLiteral("EXEC('x')"))))
        std::abort();
    return 0;
}
