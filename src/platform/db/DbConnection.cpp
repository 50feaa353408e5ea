// The connection: opening it on either engine, closing it, its embedded handle and page cache.

#include "platform/db/DbShared.h"

#include "platform/core/Money.h"
#include "platform/db/SqliteFunctions.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>

#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The embedded connection's page cache and memory map as it opens, and its
// cache while a large value passes (Db::LargeValueScope). The map stays: a
// value read through it costs no copy, and its pages are the file's, which
// the system takes back as it needs.
constexpr const char* usualMemory = "PRAGMA cache_size = -262144; PRAGMA mmap_size = 1073741824";
constexpr const char* largeValueMemory = "PRAGMA cache_size = -4096";
// The longest value the embedded file holds (see Db::open).
constexpr int longestEmbeddedValue = 1000000000;

// The embedded file's own connection behind Qt's driver (null when there is none).
sqlite3* embeddedHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return h.isValid() ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

QAtomicInt connectionCounter;

// ODBC connection-string values in braces, so that a value can never add a key.
QString odbcValue(const QString& v)
{
    return u"{"_s + QString(v).replace(u"}"_s, u"}}"_s) + u"}"_s;
}

} // namespace

Db::Db() : d_(std::make_unique<Impl>())
{
    d_->name = u"quenlor-%1"_s.arg(connectionCounter.fetchAndAddRelaxed(1));
}

Db::~Db()
{
    close();
}

void Db::refuseWritingNewerThan(int fileMark, int version)
{
    d_->guard = {fileMark, version};
}

void Db::close()
{
    d_->statements.keepFor(nullptr);   // a connection closes only once its statements are finalized
    d_->embedded = nullptr;
    if (!QSqlDatabase::contains(d_->name))
        return;
    {
        QSqlDatabase db = d_->database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(d_->name);
    depth_ = 0;
    doomed_ = false;
}

bool Db::isOpen() const
{
    return QSqlDatabase::contains(d_->name) && d_->database().isOpen();
}

void Db::open(const ConnectionSettings& s)
{
    close();
    settings_ = s;
    dialect_ = Dialect(s.engine);
    const QString function = QString::fromLatin1(std::source_location::current().function_name());
    QSqlDatabase db;
    if (s.engine == Engine::Sqlite) {
        watchEmbeddedMemory();
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, d_->name);
        db.setDatabaseName(s.sqlitePath);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(s.lockWait()));
        connectionString_ = u"sqlite:"_s + s.sqlitePath;
    } else {
        db = QSqlDatabase::addDatabase(u"QODBC"_s, d_->name);
        QString text = s.odbcConnectionString;
        if (text.isEmpty()) {
            text = u"DRIVER="_s + odbcValue(s.odbcDriver) + u";SERVER="_s + odbcValue(s.server)
                + u";DATABASE="_s + odbcValue(s.database);
            if (s.odbcDriver.contains(u"FreeTDS"_s, Qt::CaseInsensitive))
                text += u";TDS_Version=7.4;ClientCharset=UTF-8"_s;
        }
        db.setDatabaseName(text);
        db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1"_s.arg(s.timeoutSeconds));
        connectionString_ = text;
    }
    // The password goes to the driver apart from the connection string.
    if (!db.open(s.user, s.password)) {
        QString message = db.lastError().text();
        if (!s.password.isEmpty())
            message.replace(s.password, u"***"_s);
        const int code = db.lastError().nativeErrorCode().toInt();
        db = QSqlDatabase();   // let go of it before the connection is removed
        close();
        throw DbError(message, code ? code : errnum::connection, QString(), {}, function);
    }
    // A statement that waits for another station's lock gives up after the
    // same wait on either engine.
    if (const QString setup = s.serverSessionSetup ? dialect_.connectionSetup(s.lockWait()) : QString();
        !setup.isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(setup)) {
            const QSqlError e = q.lastError();
            const QString message = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            q = QSqlQuery();
            db = QSqlDatabase();
            close();
            throw DbError(message, e.nativeErrorCode().toInt(), setup, {}, function);
        }
    }
    // Amounts typed from now on are held to what this database keeps exactly.
    setLargestStoredAmount(s.engine == Engine::Sqlite ? largestEmbeddedAmount
                                                      : Money::fromUnits(std::numeric_limits<qint64>::max()));
    if (s.engine == Engine::Sqlite) {
        sqlite3* handle = embeddedHandle(db);
        if (!handle) {
            db = QSqlDatabase();
            close();
            throw DbError(u"无法取得数据库句柄"_s, errnum::connection, QString(), {}, function);
        }
        registerSqlServerFunctions(handle, &d_->embeddedNow, &d_->deadline);
        // A desktop's share of memory for the embedded file, rather than the
        // library's 2 MB: a page cache of up to 256 MB that stays warm from
        // one refresh to the next, and the file read through a memory map
        // (up to 1 GB) instead of copied page by page out of the kernel.
        char* failed = nullptr;
        if (sqlite3_exec(handle, usualMemory, nullptr, nullptr, &failed) != SQLITE_OK) {
            const QString message = QString::fromUtf8(failed ? failed : sqlite3_errmsg(handle));
            sqlite3_free(failed);
            db = QSqlDatabase();
            close();
            throw DbError(message, errnum::connection, QString(), {}, function);
        }
        // The longest text or blob any statement may make or keep: the
        // library's usual limit, held here so that a library built with a
        // larger one changes nothing. Company files go in and out in pieces
        // up to this size; stored queries run under a tighter one
        // (StoredQueryScope).
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, longestEmbeddedValue);
        d_->embedded = handle;
        d_->statements.keepFor(handle);
    }
}

void Db::reopen()
{
    const ConnectionSettings s = settings_;
    open(s);
}

void Db::setEmbeddedNow(std::function<QDateTime()> now)
{
    d_->embeddedNow = std::move(now);
}

sqlite3* Db::sqliteHandle(const QString& what, std::source_location where)
{
    const QSqlDatabase db = d_->database();
    if (engine() != Engine::Sqlite || !db.isOpen())
        throw DbError(u"连接已关闭，不能执行操作。"_s, errnum::connection, what, {},
                      QString::fromLatin1(where.function_name()));
    sqlite3* handle = embeddedHandle(db);
    if (!handle)
        throw DbError(u"无法取得数据库句柄"_s, errnum::connection, what, {}, QString::fromLatin1(where.function_name()));
    return handle;
}

QString Db::columnCollation(const QString& table, const QString& column, std::source_location where)
{
    const QString what = u"column "_s + table + u"."_s + column;
    sqlite3* handle = sqliteHandle(what, where);
    const char* collation = nullptr;
    const int rc = sqlite3_table_column_metadata(handle, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                                 nullptr, &collation, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), rc, what, {}, QString::fromLatin1(where.function_name()),
                      QString::fromUtf16(embeddedEngineState));
    return QString::fromUtf8(collation ? collation : "BINARY");
}

// Memory is all these settings change: a failure to make them leaves the
// connection as it was, and the value passes all the same.
Db::LargeValueScope::LargeValueScope(Db& db) : handle_(db.engine() == Engine::Sqlite ? db.d_->embedded : nullptr)
{
    if (handle_ && sqlite3_exec(handle_, largeValueMemory, nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning("large value: %s", sqlite3_errmsg(handle_));
}

Db::LargeValueScope::~LargeValueScope()
{
    if (handle_ && sqlite3_exec(handle_, usualMemory, nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning("large value: %s", sqlite3_errmsg(handle_));
}

} // namespace platform
