// One statement run on the server (through Qt's driver) or on the embedded file (through SQLite).

#include "platform/db/DbShared.h"

#include "platform/db/OdbcCalls.h"

#include <QSqlError>
#include <QSqlResult>

using namespace Qt::StringLiterals;

namespace platform {

// Gives the ODBC statement behind `q`, prepared and not yet run, the query
// time-out: the statement attribute the driver passes to the server. Qt's
// driver has no call for it.
static void setQueryTimeout(QSqlQuery& q, int seconds, const QString& sql, const std::source_location& where)
{
    if (!odbc::setQueryTimeout(q.result() ? q.result()->handle() : QVariant(), seconds))
        // the query would run unlimited
        throw DbError(u"无法为查询设置超时时间，查询未执行。"_s, errnum::queryTimeout, sql, {},
                      QString::fromLatin1(where.function_name()));
}

namespace dbshared {

// A statement on the server, through Qt's ODBC driver; with a time-out in
// seconds when `timeoutSeconds` is positive.
QSqlQuery run(QSqlDatabase db, Engine engine, const QString& sql, const QVariantList& values,
              const std::source_location& where, int timeoutSeconds)
{
    if (!db.isOpen())
        failClosed(sql, values, where);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Decimal columns as the driver's exact text (serverDecimal).
    if (engine == Engine::SqlServer)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    auto fail = [&] {
        const QSqlError e = q.lastError();
        failOnServer(e.databaseText().isEmpty() ? e.text() : e.databaseText(), q, timeoutSeconds, sql, values, where);
    };
    if (!q.prepare(sql))
        fail();
    if (timeoutSeconds > 0)
        setQueryTimeout(q, timeoutSeconds, sql, where);
    for (const QVariant& v : values)
        q.addBindValue(toBound(v, engine));
    if (!q.exec())
        fail();
    return q;
}

void refuseWritingNewerFile(sqlite3* handle, const FileGuard& guard)
{
    if (guard.newest < 0)
        return;
    const auto header = [handle](const char* pragma) {
        sqlite3_stmt* st = nullptr;
        int value = 0;
        if (sqlite3_prepare_v2(handle, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return value;
    };
    if (header("PRAGMA application_id") != guard.mark)
        return;
    const int version = header("PRAGMA user_version");
    if (version > guard.newest)
        throw AppError(errnum::generic, u"数据库文件已由较新版本的程序升级到结构版本 %1（本程序为 %2），"
                                        "本程序不能再写入它；请使用新版本的程序。"_s
                                            .arg(version).arg(guard.newest));
}

void StatementCache::keepFor(sqlite3* handle)
{
    for (sqlite3_stmt* stmt : std::as_const(idle_))
        sqlite3_finalize(stmt);
    idle_.clear();
    handle_ = handle;
}

sqlite3_stmt* StatementCache::take(sqlite3* handle, const QString& sql)
{
    if (!handle || handle != handle_)
        return nullptr;
    return idle_.take(sql);
}

void StatementCache::give(sqlite3* handle, const QString& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!handle || handle != handle_ || idle_.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    if (idle_.size() >= kept)
        keepFor(handle_);
    idle_.insert(sql, stmt);
}

EmbeddedStatement::EmbeddedStatement(sqlite3* db, const FileGuard& guard, const QString& sql,
                                     const QVariantList& values, const std::source_location& where,
                                     const std::function<void(int)>& onPrepared, StatementCache* cache)
    : db_(db), sql_(sql), values_(values), where_(where)
{
    if (!db)
        failClosed(sql, values, where);
    sqlite3_stmt* stmt = cache ? cache->take(db, sql) : nullptr;
    if (stmt) {
        // Prepared before from this very text, which passed the checks below.
        stmt_.reset(stmt);
        if (onPrepared)
            onPrepared(SQLITE_OK);
    } else {
        // The text as given, with the NUL that ends every QString.
        const void* tail = nullptr;
        const int prepared =
            sqlite3_prepare16_v2(db, sql.unicode(), int((sql.size() + 1) * sizeof(QChar)), &stmt, &tail);
        stmt_.reset(stmt);
        if (onPrepared)
            onPrepared(prepared);
        if (prepared != SQLITE_OK)
            fail(message(), prepared);
        // The driver refuses a second statement after the first, in the words
        // the connection has then (SQLite itself saw nothing wrong).
        if (tail && !QStringView(static_cast<const char16_t*>(tail)).trimmed().isEmpty())
            fail(message(), SQLITE_MISUSE);
    }
    if (sqlite3_bind_parameter_count(stmt) != values.size())
        fail(u"Parameter count mismatch"_s, 0);
    bound_.reserve(values.size());
    for (const QVariant& v : values)
        bound_.append(toBound(v, Engine::Sqlite));
    for (int i = 0; i < bound_.size(); ++i)
        if (const int rc = bindValue(stmt, i + 1, bound_.at(i)); rc != SQLITE_OK)
            fail(message(), rc);
    if (!stmt)   // a text of blanks and comments
        fail(u"No query"_s, 0);
    // A write of its own (a transaction's asked as it began).
    if (sqlite3_get_autocommit(db) && !sqlite3_stmt_readonly(stmt))
        refuseWritingNewerFile(db, guard);
    // Kept only once it has begun: one that failed on the way here is finalized.
    cache_ = cache;
    onRow_ = step({});
}

EmbeddedStatement::~EmbeddedStatement()
{
    if (cache_ && stmt_)
        cache_->give(db_, sql_, stmt_.release());
}

// A failure is the connection's message, followed by `failing`.
bool EmbeddedStatement::step(QStringView failing)
{
    const int rc = sqlite3_step(stmt_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        QString text = message();
        fail(text.append(failing), rc);
    }
    return rc == SQLITE_ROW;
}

} // namespace dbshared

} // namespace platform
