// The errors a statement or the connection throws, with the server's state and number.

#include "platform/db/DbShared.h"

#include "platform/db/OdbcCalls.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

// A failure on the server, with the ODBC state and native number of its
// first diagnostic record, read from the driver manager on the statement's
// handle or, when that holds none, the connection's. Qt's error keeps the
// driver's text, and only the native number of its last record or the states
// alone, as its version has it.
static DbError serverError(const QString& text, const QSqlError& error, const QVariant& statement,
                           const QSqlDriver* driver, const QString& sql, const QVariantList& values,
                           const QString& function)
{
    const auto record = odbc::lastDiagnostic(statement, driver ? driver->handle() : QVariant());
    if (!record)
        return DbError(text, error.nativeErrorCode().toInt(), sql, values, function);
    return DbError(text, record->native, sql, values, function, record->state);
}

static DbError statementError(const QString& text, const QSqlQuery& q, const QString& sql, const QVariantList& values,
                              const std::source_location& where)
{
    return serverError(text, q.lastError(), q.result() ? q.result()->handle() : QVariant(), q.driver(), sql, values,
                       QString::fromLatin1(where.function_name()));
}

namespace dbshared {

DbError connectionError(const QSqlDatabase& db, const QString& sql, const std::source_location& where)
{
    return serverError(db.lastError().text(), db.lastError(), QVariant(), db.driver(), sql, {},
                       QString::fromLatin1(where.function_name()));
}

[[noreturn]] void failClosed(const QString& sql, const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"连接已关闭，不能执行操作。"_s, errnum::connection, sql, values,
                  QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope that ran past its limit.
[[noreturn]] void failTimedOut(std::chrono::milliseconds limit, const QString& sql, const QVariantList& values,
                               const std::source_location& where)
{
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    throw DbError(u"查询超过 %1 秒仍未完成，已停止。请检查查询语句或缩小查询范围。"_s.arg(seconds), errnum::queryTimeout,
                  sql, values, QString::fromLatin1(where.function_name()));
}

// Throws the failure of a statement on the server: when the statement ran
// with a query time-out and the driver gave it up at that time-out, as one
// that ran past its limit.
[[noreturn]] void failOnServer(const QString& text, const QSqlQuery& q, int timeoutSeconds, const QString& sql,
                               const QVariantList& values, const std::source_location& where)
{
    const DbError error = statementError(text, q, sql, values, where);
    if (timeoutSeconds > 0 && queryTimeoutExpired(error))
        failTimedOut(std::chrono::seconds(timeoutSeconds), sql, values, where);
    throw error;
}

// A statement of a StoredQueryScope whose rows, or a value of them, would
// take more memory than its budget.
[[noreturn]] void failOverBudget(const Db::StoredQueryBudget& budget, const QString& sql,
                                 const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"查询结果占用的内存超过 %1 MB，已停止。请检查查询语句或缩小查询范围。"_s.arg(budget.bytes >> 20),
                  errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope that asked the embedded engine for what
// a stored query may not do: to call `refusedFunction`, or something else
// when that is empty.
[[noreturn]] void failRefused(const QByteArray& refusedFunction, const QString& sql, const QVariantList& values,
                              const std::source_location& where)
{
    const QString function = QString::fromUtf8(refusedFunction);
    throw StoredQueryRefusal(function.isEmpty() ? u"查询语句用到了不允许的操作，已拒绝执行。"_s
                                                : u"查询语句调用了不允许的函数：%1，已拒绝执行。"_s.arg(function),
                             function, sql, values, QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope longer than the embedded engine then
// takes (storedQueryTextBytes).
[[noreturn]] void failTooLong(const QString& sql, const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"查询语句超过 %1 KB，已停止。请检查查询语句。"_s.arg(storedQueryTextBytes >> 10),
                  errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope that reads or makes a value longer than
// its time lets the embedded engine go through (boundStoredQueryValues).
[[noreturn]] void failValueTooLong(int bytes, std::chrono::milliseconds limit, const QString& sql,
                                   const QVariantList& values, const std::source_location& where)
{
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    throw DbError(u"查询用到的值超过 %1 KB，在 %2 秒内处理不完，已停止。请检查查询语句或缩小查询范围。"_s.arg(
                      std::max(1, bytes >> 10))
                      .arg(seconds),
                  errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope whose preparation took more of the
// embedded engine's memory than it may (storedQueryPreparationBytes).
[[noreturn]] void failTooComplex(const QString& sql, const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"查询语句过于复杂，准备执行时占用的内存超过 %1 MB，已停止。请检查查询语句。"_s.arg(
                      storedQueryPreparationBytes >> 20),
                  errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
}

} // namespace dbshared

} // namespace platform
