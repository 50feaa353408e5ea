#include "platform/db/OdbcCalls.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

// Both managers' wide characters are UTF-16 code units.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

namespace platform::odbc {

namespace {

// The handle a QVariant of Qt's driver holds; null when it holds none.
SQLHANDLE handleIn(const QVariant& handle)
{
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

std::optional<Diagnostic> firstRecord(SQLSMALLINT type, SQLHANDLE handle)
{
    if (!handle)
        return std::nullopt;
    SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT textLength = 0;
    // The message is Qt's to read; only the state and the number are asked for.
    const SQLRETURN rc = SQLGetDiagRecW(type, handle, 1, state, &native, nullptr, 0, &textLength);
    if (!SQL_SUCCEEDED(rc))
        return std::nullopt;
    Diagnostic d;
    d.state = QString::fromUtf16(reinterpret_cast<const char16_t*>(state)).trimmed();
    d.native = int(native);
    return d;
}

} // namespace

std::optional<Diagnostic> lastDiagnostic(const QVariant& statement, const QVariant& connection)
{
    if (auto d = firstRecord(SQL_HANDLE_STMT, handleIn(statement)))
        return d;
    return firstRecord(SQL_HANDLE_DBC, handleIn(connection));
}

bool setQueryTimeout(const QVariant& statement, int seconds)
{
    const SQLHANDLE handle = handleIn(statement);
    if (!handle || seconds < 0)
        return false;
    const SQLRETURN rc = SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT,
                                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), SQL_IS_UINTEGER);
    return SQL_SUCCEEDED(rc);
}

} // namespace platform::odbc
