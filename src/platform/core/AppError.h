#pragma once

#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace platform {

// The one error channel: lower layers throw, windows catch AppError at each
// handler's edge and hand it to showError().
class AppError : public std::runtime_error {
public:
    AppError(int number, const QString& description);
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The runtime's error numbers for a setting given a value it does not take
// and for an index outside its range; the grid and the printers raise them.
inline constexpr int invalidValueError = 380;   // 无效的属性值
inline constexpr int invalidIndexError = 381;   // 下标越界
[[noreturn]] void throwInvalidValue();
[[noreturn]] void throwInvalidIndex();
// The runtime's error for a number beyond what its type holds; amounts raise it.
inline constexpr int overflowError = 6;         // 溢出
[[noreturn]] void throwOverflow();

// The state a failure of the embedded engine carries: its number is then the
// engine's own result code.
inline constexpr char16_t embeddedEngineState[] = u"SQLITE";

// A statement that failed: the SQL, its bound values, the driver's text and
// the function that ran it. Bound values are kept for the log; the
// description shown to a user is the driver's text alone. The state names
// the kind of failure in the engine's own code: the ODBC state the server's
// driver gives (HYT00, 40001, ...), embeddedEngineState for the embedded
// engine's failures, empty for what the client found wrong itself.
class DbError : public AppError {
public:
    DbError(const QString& driverText, int nativeCode, const QString& sql,
            const QVariantList& values, const QString& function, const QString& state = {});
    const QString& sql() const { return sql_; }
    const QVariantList& values() const { return values_; }
    const QString& function() const { return function_; }
    const QString& state() const { return state_; }

private:
    QString sql_;
    QVariantList values_;
    QString function_;
    QString state_;
};

// A statement of a stored query (Db::StoredQueryScope) that the embedded
// engine refused before it ran (errnum::storedQueryRefused): with the name of
// the function it would have called when that is what was refused, and
// empty when it was something else a stored query may not do (write, change
// the connection).
class StoredQueryRefusal : public DbError {
public:
    StoredQueryRefusal(const QString& text, const QString& refusedFunction, const QString& sql,
                       const QVariantList& values, const QString& function);
    const QString& refusedFunction() const { return refusedFunction_; }

private:
    QString refusedFunction_;
};

// Whether the server gave a statement up when the query time-out its driver
// was given ran out: the driver's state HYT00, which carries no server
// number, or 57014, the state of a statement a PostgreSQL server cancelled
// at its statement time-out (the server the tests run the ODBC path on).
// Decided by the state alone, never by the words of the message.
bool queryTimeoutExpired(const AppError& e);

// Whether a statement failed because another station held what it needed:
// it waited for a lock in vain (the embedded engine's SQLITE_BUSY or
// SQLITE_LOCKED, the server's lock time-out, error 1222, after the wait
// Dialect::connectionSetup gives it, the driver's own time-out, as
// queryTimeoutExpired, or its connection time-out, state HYT01) or the server
// chose it as a deadlock's victim (error 1205). A PostgreSQL server's lock
// time-out (state 55P03) and deadlock (40P01) count alike. Trying again later
// may succeed. Decided by the codes alone, never by the words of the message.
bool heldByAnotherStation(const AppError& e);

// A rule of the system refused the action; the text is a user message.
class RuleError : public AppError {
public:
    explicit RuleError(const QString& text, int number = 0);
};

// Error numbers for failures that have no driver code of their own.
namespace errnum {
inline constexpr int generic = 5;         // invalid procedure call or argument
inline constexpr int connection = 3704;   // operation not allowed when the object is closed
inline constexpr int fileNotFound = 53;   // 文件未找到
inline constexpr int pathFileAccess = 75; // 路径/文件访问错误
inline constexpr int printer = 482;       // 打印机错误
inline constexpr int queryTimeout = -2147217871;   // 查询超时 (the data provider's "timeout expired")
// A stored query asked the embedded engine for what a stored query may not do
// (Db::StoredQueryScope): the data provider's "permission denied".
inline constexpr int storedQueryRefused = -2147217911;
}

} // namespace platform
