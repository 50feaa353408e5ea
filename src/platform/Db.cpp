#include "platform/Db.h"

#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/OdbcCalls.h"
#include "platform/SqliteFunctions.h"
#include "platform/Transaction.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringDecoder>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <vector>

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

} // namespace

// ---------------------------------------------------------------- dates

QString canonicalDateTimeText(const QDateTime& value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    const QString s = value.toString().trimmed();
    // The canonical form of the embedded file, read without the format
    // parser: lists of thousands of rows read several dates a row.
    if (s.size() == 10 || s.size() == 19 || s.size() == 23) {
        auto digits = [&s](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const QChar c = s.at(i);
                if (!c.isDigit())
                    return -1;
                n = n * 10 + c.digitValue();
            }
            return n;
        };
        const bool shaped = s.at(4) == u'-' && s.at(7) == u'-'
                            && (s.size() == 10 || (s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':'))
                            && (s.size() != 23 || s.at(19) == u'.');
        if (shaped) {
            const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
            const QTime time = s.size() == 10 ? QTime(0, 0)
                                              : QTime(digits(11, 2), digits(14, 2), digits(17, 2),
                                                      s.size() == 23 ? digits(20, 3) : 0);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time);
        }
    }
    static const QString formats[] = {
        u"yyyy-MM-dd HH:mm:ss.zzz"_s, u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s,
        u"yyyy-MM-ddTHH:mm:ss.zzz"_s, u"yyyy-MM-ddTHH:mm:ss"_s, u"yyyy-MM-dd"_s,
        u"yyyy/MM/dd HH:mm:ss"_s, u"yyyy/MM/dd"_s, u"yyyy/M/d"_s, u"yyyyMMdd"_s,
    };
    for (const QString& f : formats) {
        QDateTime dt = QDateTime::fromString(s, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

// ---------------------------------------------------------------- Row

Row::Row(std::shared_ptr<const QHash<QString, int>> columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values))
{
}

bool Row::has(const QString& column) const
{
    return columns_ && columns_->contains(column.toCaseFolded());
}

int Row::indexOf(const QString& column) const
{
    if (!columns_)
        return -1;
    const auto it = columns_->constFind(column.toCaseFolded());
    return it == columns_->cend() ? -1 : *it;
}

QVariant Row::value(int index) const
{
    if (index < 0 || index >= values_.size())
        throw AppError(errnum::generic, u"列序号超出范围: %1"_s.arg(index));
    return values_.at(index);
}

QVariant Row::value(const QString& column) const
{
    const auto it = columns_ ? columns_->constFind(column.toCaseFolded()) : QHash<QString, int>::const_iterator{};
    if (!columns_ || it == columns_->cend())
        throw AppError(errnum::generic, u"结果中没有列: "_s + column);
    return values_.at(*it);
}

bool Row::isNull(const QString& column) const { return value(column).isNull(); }
QString Row::text(const QString& column) const
{
    const int index = indexOf(column);
    return index < 0 ? value(column).toString() : textAt(index);   // value() throws for the missing column
}
QString Row::textAt(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? u"True"_s : u"False"_s;
    return v.toString();
}
qint64 Row::integer(const QString& column) const { return value(column).toLongLong(); }
double Row::number(const QString& column) const { return value(column).toDouble(); }
bool Row::flag(const QString& column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed() != u"0"_s && !v.toString().trimmed().isEmpty()
            && v.toString().compare(u"false"_s, Qt::CaseInsensitive) != 0;
    return v.toBool();
}
QDateTime Row::dateTime(const QString& column) const { return toDateTime(value(column)); }
QDate Row::date(const QString& column) const { return dateTime(column).date(); }
QByteArray Row::bytes(const QString& column) const { return value(column).toByteArray(); }

// ---------------------------------------------------------------- Db

// How a column is read: RowView::Reading keeps one for each column, so the
// type is not the file's alone.
enum class ColumnKind { Plain, DateTime, Bit };

namespace {

QAtomicInt connectionCounter;

// ODBC connection-string values in braces, so that a value can never add a key.
QString odbcValue(const QString& v)
{
    return u"{"_s + QString(v).replace(u"}"_s, u"}}"_s) + u"}"_s;
}

ColumnKind sqliteColumnKind(sqlite3_stmt* stmt, int column)
{
    const char* decl = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
    if (!decl)
        return ColumnKind::Plain;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.startsWith("DATETIME") || t == "DATE" || t.startsWith("SMALLDATETIME"))
        return ColumnKind::DateTime;
    if (t == "BIT")
        return ColumnKind::Bit;
    return ColumnKind::Plain;
}

} // namespace

class Db::Impl {
public:
    QString name;
    sqlite3* embedded = nullptr;   // the embedded file's connection while it is open
    std::function<QDateTime()> embeddedNow = [] { return QDateTime::currentDateTime(); };

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
};

Db::Db() : d_(std::make_unique<Impl>())
{
    d_->name = u"quenlor-%1"_s.arg(connectionCounter.fetchAndAddRelaxed(1));
}

Db::~Db()
{
    close();
}

void Db::close()
{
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
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, d_->name);
        db.setDatabaseName(s.sqlitePath);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(s.timeoutSeconds * 1000));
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
    if (const QString setup = s.serverSessionSetup ? dialect_.connectionSetup(s.timeoutSeconds) : QString();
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
        registerSqlServerFunctions(handle, &d_->embeddedNow);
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

namespace {

QVariant toBound(const QVariant& v, Engine engine)
{
    if (v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::QDate: {
        const QDateTime dt = v.toDate().startOfDay();
        return engine == Engine::Sqlite ? QVariant(canonicalDateTimeText(dt)) : QVariant(dt);
    }
    case QMetaType::QDateTime:
        return engine == Engine::Sqlite ? QVariant(canonicalDateTimeText(v.toDateTime())) : v;
    case QMetaType::Bool:
        return engine == Engine::Sqlite ? QVariant(v.toBool() ? 1 : 0) : v;
    case QMetaType::QString: {
        // The SQLite driver hands text over as UTF-16 in this machine's byte
        // order, and SQLite takes a leading U+FEFF or U+FFFE for a byte-order
        // mark: it drops the one and reads the rest of the other byte-swapped.
        // A mark of our own in front states the order and is the one dropped.
        const QString text = v.toString();
        if (engine == Engine::Sqlite && !text.isEmpty()
            && (text.front() == QChar(0xFEFF) || text.front() == QChar(0xFFFE)))
            return QVariant(QChar(0xFEFF) + text);
        return v;
    }
    default:
        return v;
    }
}

} // namespace

namespace {

enum class AmountText { Other, BeyondRange, Read };

// The exact value of a plain decimal text of up to four places ("-12.5",
// ".25", " 3 "), in ten-thousandths into `units`. Read by hand, with no
// regular expression: it runs for every decimal value the server sends.
AmountText readAmountText(const QString& text, qint64& units)
{
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    while (c != end && c->isSpace())
        ++c;
    bool negative = false;
    if (c != end && (*c == u'-' || *c == u'+'))
        negative = *c++ == u'-';
    // Counted on a wider type, so that the most negative amount reads too;
    // past the range of an amount only the shape is still read.
    constexpr __int128 limit = static_cast<__int128>(std::numeric_limits<qint64>::max()) + 1;
    __int128 value = 0;
    bool beyond = false;
    int wholeDigits = 0;
    for (; c != end && *c >= u'0' && *c <= u'9'; ++c, ++wholeDigits) {
        if (!beyond)
            value = value * 10 + (c->unicode() - u'0');
        beyond = beyond || value > limit;
    }
    int places = 0;
    if (c != end && *c == u'.') {
        for (++c; c != end && *c >= u'0' && *c <= u'9'; ++c) {
            if (++places > 4)
                return AmountText::Other;
            if (!beyond)
                value = value * 10 + (c->unicode() - u'0');
        }
        if (wholeDigits == 0 && places == 0)
            return AmountText::Other;
    } else if (wholeDigits == 0) {
        return AmountText::Other;
    }
    while (c != end && c->isSpace())
        ++c;
    if (c != end)
        return AmountText::Other;
    for (; places < 4 && !beyond; ++places)
        value *= 10;
    if (negative)
        value = -value;
    if (beyond || value >= limit || value < -limit)
        return AmountText::BeyondRange;
    units = qint64(value);
    return AmountText::Read;
}

} // namespace

QVariant serverDecimal(const QVariant& value)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    const QString& text = *static_cast<const QString*>(value.constData());
    // A decimal of up to four places (every amount column) is checked; a
    // longer one, or a floating-point column's text, reads as a number. An
    // amount beyond the range of an amount or of a double keeps its text.
    qint64 units = 0;
    const AmountText shape = readAmountText(text, units);
    double number = 0;
    constexpr qint64 exactInDouble = qint64(1) << 53;
    if (shape == AmountText::Read && units != 0 && units <= exactInDouble && units >= -exactInDouble) {
        // Both exact in a double, so the quotient is the double nearest to
        // the text's value: what the text's conversion gives, at a fraction
        // of its cost.
        number = double(units) / 10000.0;
    } else {
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            return value;
        if (shape == AmountText::Other)
            return number;
        if (shape == AmountText::BeyondRange)
            return value;
    }
    try {
        if (Money::fromDouble(number) == Money::fromUnits(units))
            return number;
    } catch (const AppError&) {
        // beyond the range of a double: the text reads it
    }
    return value;
}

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

static DbError connectionError(const QSqlDatabase& db, const QString& sql, const std::source_location& where)
{
    return serverError(db.lastError().text(), db.lastError(), QVariant(), db.driver(), sql, {},
                       QString::fromLatin1(where.function_name()));
}

[[noreturn]] static void failClosed(const QString& sql, const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"连接已关闭，不能执行操作。"_s, errnum::connection, sql, values,
                  QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope that ran past its limit.
[[noreturn]] static void failTimedOut(std::chrono::milliseconds limit, const QString& sql, const QVariantList& values,
                                      const std::source_location& where)
{
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    throw DbError(u"查询超过 %1 秒仍未完成，已停止。请检查查询语句或缩小查询范围。"_s.arg(seconds), errnum::queryTimeout,
                  sql, values, QString::fromLatin1(where.function_name()));
}

// Throws the failure of a statement on the server: when the statement ran
// with a query time-out and the driver gave it up at that time-out, as one
// that ran past its limit.
[[noreturn]] static void failOnServer(const QString& text, const QSqlQuery& q, int timeoutSeconds, const QString& sql,
                                      const QVariantList& values, const std::source_location& where)
{
    const DbError error = statementError(text, q, sql, values, where);
    if (timeoutSeconds > 0 && queryTimeoutExpired(error))
        failTimedOut(std::chrono::seconds(timeoutSeconds), sql, values, where);
    throw error;
}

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

// A statement on the server, through Qt's ODBC driver; with a time-out in
// seconds when `timeoutSeconds` is positive.
static QSqlQuery run(QSqlDatabase db, Engine engine, const QString& sql, const QVariantList& values,
                     const std::source_location& where, int timeoutSeconds = 0)
{
    if (!db.isOpen())
        failClosed(sql, values, where);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Decimal columns as the driver's exact text (serverNumber below).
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

namespace {

// Whether Qt's SQLite driver binds the value as Null: a null value, and a
// null text, bytes, date, time or uuid, and an invalid date-time or time.
bool boundAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

// Binds one value (after toBound) as Qt's SQLite driver binds it: bytes as
// a blob, Int and Bool as int, Double as a real, UInt and LongLong as a
// 64-bit integer, and anything else as text in UTF-16 (toBound's leading
// mark counts on that): a date-time in ISO form with milliseconds, a time as
// hh:mm:ss.zzz, the rest as its toString(). Texts and bytes are read from
// `v`, which must outlive the statement.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::QString: {
        const auto* text = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(stmt, index, text->unicode(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default:
        break;
    }
    const QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                         : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                            : v.toString();
    return sqlite3_bind_text16(stmt, index, text.unicode(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// A statement on the embedded file, run through SQLite itself on the
// connection's own handle: Qt's driver would rewrite each `?` into a named
// placeholder, which SQLite then looks up by name in a list, and keep a hash
// of names for the values (a statement of a hundred values spends more on
// that than on its work). Prepared, bound and stepped to its first row on
// construction, failing as the driver fails (its words, its codes); always
// finalized, so that a read left half-way leaves no read transaction open.
class EmbeddedStatement {
public:
    EmbeddedStatement(sqlite3* db, const QString& sql, const QVariantList& values, const std::source_location& where);
    EmbeddedStatement(const EmbeddedStatement&) = delete;
    EmbeddedStatement& operator=(const EmbeddedStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt_.get(); }
    bool onRow() const { return onRow_; }
    // Steps to the next row; false past the last.
    bool next() { return onRow_ = step(u" Unable to fetch row"); }

private:
    bool step(QStringView failing);
    [[noreturn]] void fail(const QString& text, int code) const
    {
        throw DbError(text, code, sql_, values_, QString::fromLatin1(where_.function_name()),
                      QString::fromUtf16(embeddedEngineState));
    }
    // The connection's last message, as the driver reads it.
    QString message() const { return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db_))); }

    sqlite3* db_;
    const QString& sql_;
    const QVariantList& values_;
    const std::source_location& where_;
    QVariantList bound_;   // what the statement's texts and bytes are read from
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;   // finalized before bound_ goes
    bool onRow_ = false;
};

EmbeddedStatement::EmbeddedStatement(sqlite3* db, const QString& sql, const QVariantList& values,
                                     const std::source_location& where)
    : db_(db), sql_(sql), values_(values), where_(where)
{
    if (!db)
        failClosed(sql, values, where);
    // The text as given, with the NUL that ends every QString.
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int prepared = sqlite3_prepare16_v2(db, sql.unicode(), int((sql.size() + 1) * sizeof(QChar)), &stmt, &tail);
    stmt_.reset(stmt);
    if (prepared != SQLITE_OK)
        fail(message(), prepared);
    // The driver refuses a second statement after the first, in the words
    // the connection has then (SQLite itself saw nothing wrong).
    if (tail && !QStringView(static_cast<const char16_t*>(tail)).trimmed().isEmpty())
        fail(message(), SQLITE_MISUSE);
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
    onRow_ = step({});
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

} // namespace

// A text of the statement's current row, as the UTF-8 the file holds rather
// than through SQLite's UTF-16, which turns U+FFFE and U+FFFF into U+FFFD.
static QString sqliteText(sqlite3_stmt* stmt, int column)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    // A leading U+FEFF is part of the text, not a byte-order mark to drop.
    if (size >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return QString(utf8(QByteArrayView(text, size)));
    }
    return QString::fromUtf8(text, size);
}

// A value of the statement's current row as Qt's SQLite driver gives it
// (whole numbers as qlonglong, reals as double, Null as a Null text, blobs as
// bytes), except texts, which are read by sqliteText.
static QVariant sqliteValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant(sqliteText(stmt, column));
    }
}

// A stored value as the rows of query() carry it: a date column's value as a
// date, a bit as true or false.
static QVariant typedValue(QVariant v, ColumnKind kind)
{
    if (!v.isNull() && kind == ColumnKind::DateTime) {
        const QDateTime dt = toDateTime(v);
        if (dt.isValid())
            v = dt;
    } else if (!v.isNull() && kind == ColumnKind::Bit) {
        v = v.toLongLong() != 0;
    }
    return v;
}

struct RowView::Reading {
    sqlite3_stmt* stmt = nullptr;          // the row is read from the statement,
    const QVariantList* values = nullptr;  // or from the values the driver read
    int size = 0;
    std::shared_ptr<const QHash<QString, int>> columns;
    std::vector<ColumnKind> kinds;
};

int RowView::size() const { return reading_.size; }

static void checkColumn(const RowView& view, int column)
{
    if (column < 0 || column >= view.size())
        throw AppError(errnum::generic, u"列序号超出范围: %1"_s.arg(column));
}

bool RowView::isNull(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? sqlite3_column_type(reading_.stmt, column) == SQLITE_NULL
                         : reading_.values->at(column).isNull();
}

QVariant RowView::value(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? sqliteValue(reading_.stmt, column) : reading_.values->at(column);
}

QString RowView::text(int column) const
{
    checkColumn(*this, column);
    if (!reading_.stmt)
        return reading_.values->at(column).toString();
    switch (sqlite3_column_type(reading_.stmt, column)) {
    case SQLITE_TEXT:
        return sqliteText(reading_.stmt, column);
    case SQLITE_NULL:
        return {};
    default:
        return sqliteValue(reading_.stmt, column).toString();
    }
}

QString RowView::text(int column, QHash<QByteArray, QString>& shared) const
{
    checkColumn(*this, column);
    if (!reading_.stmt || sqlite3_column_type(reading_.stmt, column) != SQLITE_TEXT) {
        const QString value = text(column);
        return *shared.insert(value.toUtf8(), value);
    }
    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(reading_.stmt, column));
    const int size = sqlite3_column_bytes(reading_.stmt, column);
    const auto known = shared.constFind(QByteArray::fromRawData(bytes, size));
    if (known != shared.constEnd())
        return *known;
    return *shared.insert(QByteArray(bytes, size), sqliteText(reading_.stmt, column));
}

qint64 RowView::integer(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? qint64(sqlite3_column_int64(reading_.stmt, column))
                         : reading_.values->at(column).toLongLong();
}

Row RowView::row() const
{
    QVariantList values;
    values.reserve(reading_.size);
    for (int i = 0; i < reading_.size; ++i)
        values.append(typedValue(value(i), reading_.kinds[size_t(i)]));
    return Row(reading_.columns, std::move(values));
}

// A statement of a StoredQueryScope whose rows, or a value of them, would
// take more memory than its budget.
[[noreturn]] static void failOverBudget(const Db::StoredQueryBudget& budget, const QString& sql,
                                        const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"查询结果占用的内存超过 %1 MB，已停止。请检查查询语句或缩小查询范围。"_s.arg(budget.bytes >> 20),
                  errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
}

// A statement of a StoredQueryScope that asked the embedded engine for what
// a stored query may not do.
[[noreturn]] static void failRefused(const QString& sql, const QVariantList& values, const std::source_location& where)
{
    throw DbError(u"查询语句用到了不允许的操作或函数，已拒绝执行。"_s, errnum::storedQueryRefused, sql, values,
                  QString::fromLatin1(where.function_name()));
}

namespace {

// What one statement of a StoredQueryScope has handed back, against its
// budget: each row is counted before the caller sees it, at what the client
// keeps of it (a row, a value each, a text's UTF-16, a blob's bytes).
class Spending {
public:
    Spending(const Db::StoredQueryBudget& budget, bool limited)
        : budget_(budget), counting_(limited && (budget.rows > 0 || budget.bytes > 0))
    {
    }
    bool counting() const { return counting_; }

    // The row of an embedded statement.
    void addRow(sqlite3_stmt* stmt, int columns, const QString& sql, const QVariantList& values,
                const std::source_location& where)
    {
        qint64 bytes = rowBytes + columns * qint64(sizeof(QVariant));
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_TEXT: bytes += textBytes + 2 * qint64(sqlite3_column_bytes(stmt, i)); break;
            case SQLITE_BLOB: bytes += textBytes + qint64(sqlite3_column_bytes(stmt, i)); break;
            default: break;
            }
        }
        add(bytes, sql, values, where);
    }

    // The row the server's driver has read.
    void addRow(const QVariantList& row, const QString& sql, const QVariantList& values,
                const std::source_location& where)
    {
        qint64 bytes = rowBytes + row.size() * qint64(sizeof(QVariant));
        for (const QVariant& v : row) {
            if (v.typeId() == QMetaType::QString)
                bytes += textBytes + 2 * qint64(static_cast<const QString*>(v.constData())->size());
            else if (v.typeId() == QMetaType::QByteArray)
                bytes += textBytes + static_cast<const QByteArray*>(v.constData())->size();
        }
        add(bytes, sql, values, where);
    }

private:
    // A row's own share (its place in the list, the list of its values) and
    // a text's or blob's beside its characters.
    static constexpr qint64 rowBytes = 64;
    static constexpr qint64 textBytes = 24;

    void add(qint64 bytes, const QString& sql, const QVariantList& values, const std::source_location& where)
    {
        ++rows_;
        bytes_ += bytes;
        if (budget_.rows > 0 && rows_ > budget_.rows)
            throw DbError(u"查询结果超过 %1 行，已停止。请检查查询语句或缩小查询范围。"_s.arg(budget_.rows),
                          errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
        if (budget_.bytes > 0 && bytes_ > budget_.bytes)
            failOverBudget(budget_, sql, values, where);
    }

    Db::StoredQueryBudget budget_;
    bool counting_;
    qint64 rows_ = 0;
    qint64 bytes_ = 0;
};

} // namespace

Rows Db::query(const QString& sql, const QVariantList& values, std::source_location where)
{
    Rows rows;
    forEach(sql, values, [&rows](const RowView& view) { rows.append(view.row()); }, where);
    return rows;
}

void Db::forEach(const QString& sql, const QVariantList& values, const std::function<void(const RowView&)>& each,
                 std::source_location where)
{
    if (observer_)
        observer_(sql, values);
    RowView::Reading reading;
    const RowView view(reading);
    auto columns = std::make_shared<QHash<QString, int>>();
    if (engine() == Engine::Sqlite) {
        // The rows straight from the statement: a copy of each value by a
        // driver, and then ours, would cost more than the statement itself
        // on a list of thousands of rows.
        startStoredQueryClock();
        try {
            EmbeddedStatement statement(d_->embedded, sql, values, where);
            sqlite3_stmt* stmt = reading.stmt = statement.handle();
            const int n = reading.size = sqlite3_column_count(stmt);
            // Named as Qt's driver names them (without double quotes); the
            // first of two equal names wins.
            for (int i = n - 1; i >= 0; --i)
                columns->insert(QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(stmt, i)))
                                    .remove(u'"')
                                    .toCaseFolded(),
                                i);
            reading.columns = std::move(columns);
            reading.kinds.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                reading.kinds.push_back(sqliteColumnKind(stmt, i));
            Spending spending(storedQueryBudget_, storedQueryScopes_ > 0);
            for (bool onRow = statement.onRow(); onRow; onRow = statement.next()) {
                if (spending.counting())
                    spending.addRow(stmt, n, sql, values, where);
                each(view);
            }
        } catch (const DbError& e) {
            const int code = e.number() >= 0 ? e.number() & 0xff : -1;   // the engine's own codes only
            if (code == SQLITE_INTERRUPT && storedQueryScopes_ > 0 && storedQueryDeadline_.hasExpired())
                failTimedOut(storedQueryLimit_, sql, values, where);
            // A value longer than the scope lets the engine make, or more
            // memory than it lets the engine take.
            if ((code == SQLITE_TOOBIG || code == SQLITE_NOMEM) && storedQueryScopes_ > 0 && storedQueryBudget_.bytes > 0)
                failOverBudget(storedQueryBudget_, sql, values, where);
            if (storedQueryScopes_ > 0 && storedQueryRefused_)
                failRefused(sql, values, where);
            throw;
        }
        return;
    }
    QSqlQuery q = run(d_->database(), engine(), sql, values, where, serverQueryTimeout());
    const QSqlRecord record = q.record();
    const int n = reading.size = record.count();
    for (int i = n - 1; i >= 0; --i)   // the first of two equal names wins
        columns->insert(record.fieldName(i).toCaseFolded(), i);
    reading.columns = std::move(columns);
    reading.kinds.assign(size_t(n), ColumnKind::Plain);
    // The columns the driver reads as text under the high precision: decimal
    // and floating-point numbers.
    std::vector<bool> numbers(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        numbers[size_t(i)] = record.field(i).metaType().id() == QMetaType::Double;
    QVariantList current;
    reading.values = &current;
    Spending spending(storedQueryBudget_, storedQueryScopes_ > 0);
    while (q.next()) {
        current.clear();
        for (int i = 0; i < n; ++i)
            current.append(numbers[size_t(i)] ? serverDecimal(q.value(i)) : q.value(i));
        if (spending.counting())
            spending.addRow(current, sql, values, where);
        each(view);
    }
    if (q.lastError().isValid())
        failOnServer(q.lastError().text(), q, serverQueryTimeout(), sql, values, where);
}

std::optional<Row> Db::first(const QString& sql, const QVariantList& values, std::source_location where)
{
    Rows rows = query(sql, values, where);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QVariant Db::scalar(const QString& sql, const QVariantList& values, std::source_location where)
{
    const auto row = first(sql, values, where);
    return row && row->size() > 0 ? row->value(0) : QVariant();
}

int Db::exec(const QString& sql, const QVariantList& values, std::source_location where)
{
    if (const QString counting = dialect_.countingChanges(sql); !counting.isEmpty())
        return scalar(counting, values, where).toInt();
    if (observer_)
        observer_(sql, values);
    if (engine() == Engine::Sqlite) {
        const EmbeddedStatement statement(d_->embedded, sql, values, where);
        // As the driver answered: what the connection's last finished write
        // changed, which a read or a table made leaves as it was.
        return sqlite3_changes(d_->embedded);
    }
    return run(d_->database(), engine(), sql, values, where).numRowsAffected();
}

qint64 Db::insert(const QString& sql, const QVariantList& values, const QString& idColumn,
                  std::source_location where)
{
    const QString text = dialect_.insertReturningId(sql, idColumn);
    const auto row = first(text, values, where);
    if (!row)
        throw DbError(u"插入语句没有返回新的标识"_s, errnum::generic, text, values,
                      QString::fromLatin1(where.function_name()));
    return row->value(0).toLongLong();
}

namespace {

// The size of one piece of a blob read or written in pieces.
constexpr int blobPiece = 1 << 20;

// An open handle on one blob value, closed however the caller leaves.
class OpenBlob {
public:
    OpenBlob(sqlite3* db, const QString& table, const QString& column, qint64 rowid, bool writing,
             const std::source_location& where)
        : db_(db), what_(u"blob "_s + table + u"."_s + column), where_(where)
    {
        const int rc = sqlite3_blob_open(db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid,
                                         writing ? 1 : 0, &blob_);
        if (rc != SQLITE_OK) {
            sqlite3_blob_close(blob_);
            blob_ = nullptr;
            fail(rc);
        }
    }
    ~OpenBlob() { sqlite3_blob_close(blob_); }
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    qint64 size() const { return sqlite3_blob_bytes(blob_); }
    void write(const char* from, int n, qint64 at)
    {
        if (const int rc = sqlite3_blob_write(blob_, from, n, int(at)); rc != SQLITE_OK)
            fail(rc);
    }
    void read(char* to, int n, qint64 at)
    {
        if (const int rc = sqlite3_blob_read(blob_, to, n, int(at)); rc != SQLITE_OK)
            fail(rc);
    }
    [[noreturn]] void fail(int rc) const
    {
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), rc, what_, {}, QString::fromLatin1(where_.function_name()),
                      QString::fromUtf16(embeddedEngineState));
    }

private:
    sqlite3* db_;
    sqlite3_blob* blob_ = nullptr;
    QString what_;
    std::source_location where_;
};

} // namespace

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

void Db::writeBlob(const QString& table, const QString& column, qint64 rowid,
                   const std::function<qint64(char* to, qint64 max)>& fill, std::source_location where)
{
    OpenBlob blob(sqliteHandle(table, where), table, column, rowid, true, where);
    const qint64 size = blob.size();
    QByteArray piece(int(std::min<qint64>(size, blobPiece)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const int n = int(std::min<qint64>(size - at, piece.size()));
        qint64 got = 0;
        while (got < n) {
            const qint64 put = fill(piece.data() + got, n - got);
            if (put <= 0)
                throw DbError(u"数据不足，无法写满字段"_s, errnum::generic, table + u"."_s + column, {},
                              QString::fromLatin1(where.function_name()));
            got += put;
        }
        blob.write(piece.constData(), n, at);
        at += n;
    }
}

qint64 Db::readBlob(const QString& table, const QString& column, qint64 rowid,
                    const std::function<void(const char* from, qint64 length)>& take, std::source_location where)
{
    OpenBlob blob(sqliteHandle(table, where), table, column, rowid, false, where);
    const qint64 size = blob.size();
    QByteArray piece(int(std::min<qint64>(size, blobPiece)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const int n = int(std::min<qint64>(size - at, piece.size()));
        blob.read(piece.data(), n, at);
        take(piece.constData(), n);
        at += n;
    }
    return size;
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

// The embedded file's statements ask this every thousand steps of its
// machine; a non-zero answer interrupts the statement. A single call of a
// function is one step: the time holds inside a row only for functions that
// end soon, which is why a stored query may call only those
// (storedQueryMayCall) and none of them may make a value past the scope's
// length.
static int storedQueryProgress(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// What a stored query may do on the embedded file, asked as each statement
// of a StoredQueryScope is prepared: select and read (a common table
// expression that reads itself too) and call the functions a stored query
// may call; anything else refuses the statement before it runs.
// `refused` is set on a refusal: the engine fails a statement whose function
// it refused with a plain error, not its code for a refusal.
static int storedQueryAuthorizer(void* refused, int action, const char*, const char* function, const char*,
                                 const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (storedQueryMayCall(function))
            return SQLITE_OK;
        break;
    default:
        break;
    }
    *static_cast<bool*>(refused) = true;
    return SQLITE_DENY;
}

// Where the embedded connection keeps its temporary tables and indexes (the
// rows a UNION has seen, a sort too large for memory): PRAGMA temp_store's 0
// (as built), 1 (a file) or 2 (memory).
static int embeddedTempStore(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    int store = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA temp_store", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        store = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return store;
}

constexpr int tempStoreInMemory = 2;

static bool setEmbeddedTempStore(sqlite3* handle, int store)
{
    const QByteArray pragma = "PRAGMA temp_store = " + QByteArray::number(store);
    return sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// On the embedded file the outermost scope also holds the engine to the
// budget's bytes while a statement makes its row, before the row is
// counted: no value longer than half of them (a text doubles as UTF-16), and
// no more than them of the engine's memory beyond what it holds now (its
// page cache gives up pages instead of growing past that). Its temporary
// tables are kept in that memory rather than in files, so the rows a
// statement piles up there (an endless UNION's) meet the same bound. Each
// statement prepared inside the outermost scope is held to what a stored
// query may do (storedQueryAuthorizer), and none prepared outside it: the
// engine asks as it prepares, and every statement of the connection is
// prepared and begun in the same call (EmbeddedStatement; Qt's driver keeps
// none), so none prepared before the scope is prepared again inside it (as
// the engine would a statement not yet begun once the authorizer is set), and
// none prepared inside it is run again after it.
Db::StoredQueryScope::StoredQueryScope(Db& db) : db_(db)
{
    sqlite3* const handle = db_.d_->embedded;
    if (db_.storedQueryScopes_ > 0 || !handle) {
        ++db_.storedQueryScopes_;
        return;
    }
    if (db_.storedQueryBudget_.bytes > 0) {
        const int tempStore = embeddedTempStore(handle);
        if (!setEmbeddedTempStore(handle, tempStoreInMemory))
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sqlite3_errcode(handle), u"PRAGMA temp_store"_s,
                          {}, QString::fromLatin1(std::source_location::current().function_name()),
                          QString::fromUtf16(embeddedEngineState));
        db_.tempStoreBeforeScope_ = tempStore;
    }
    ++db_.storedQueryScopes_;
    sqlite3_set_authorizer(handle, storedQueryAuthorizer, &db_.storedQueryRefused_);
    sqlite3_progress_handler(handle, 1000, storedQueryProgress, &db_.storedQueryDeadline_);
    if (const qint64 bytes = db_.storedQueryBudget_.bytes; bytes > 0) {
        const int usual = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1);
        db_.lengthBeforeScope_ = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(usual, bytes / 2)));
        db_.softHeapBeforeScope_ = sqlite3_soft_heap_limit64(-1);
        db_.hardHeapBeforeScope_ = sqlite3_hard_heap_limit64(sqlite3_memory_used() + bytes);
    }
}

Db::StoredQueryScope::~StoredQueryScope()
{
    sqlite3* const handle = db_.d_->embedded;
    if (--db_.storedQueryScopes_ > 0 || !handle)
        return;
    // The client sets no authorizer of its own: none is what was there.
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (db_.tempStoreBeforeScope_ >= 0 && !setEmbeddedTempStore(handle, db_.tempStoreBeforeScope_))
        qWarning("stored query: %s", sqlite3_errmsg(handle));
    db_.tempStoreBeforeScope_ = -1;
    if (db_.lengthBeforeScope_ >= 0) {
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, db_.lengthBeforeScope_);
        sqlite3_hard_heap_limit64(db_.hardHeapBeforeScope_);
        sqlite3_soft_heap_limit64(db_.softHeapBeforeScope_);
        db_.lengthBeforeScope_ = -1;
    }
}

int Db::serverQueryTimeout() const
{
    if (storedQueryScopes_ == 0)
        return 0;
    return int(std::max<qint64>(1, std::chrono::ceil<std::chrono::seconds>(storedQueryLimit_).count()));
}

void Db::startStoredQueryClock()
{
    if (storedQueryScopes_ > 0)
        storedQueryDeadline_.setRemainingTime(storedQueryLimit_);
    storedQueryRefused_ = false;
}

void Db::executeScript(const QString& script)
{
    static const QRegularExpression separator(u"^\\s*GO\\s*$"_s,
                                              QRegularExpression::MultilineOption
                                                  | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commentLine(u"^\\s*--[^\\n]*$"_s, QRegularExpression::MultilineOption);
    for (const QString& chunk : script.split(separator)) {
        QString statement = chunk;
        statement.remove(commentLine);
        statement = statement.trimmed();
        if (statement.isEmpty())
            continue;
        exec(dialect_.ddl(statement));
    }
}

void Db::begin()
{
    if (depth_ == 0) {
        doomed_ = false;
        if (engine() == Engine::Sqlite)
            exec(u"BEGIN IMMEDIATE"_s);
        else if (!d_->database().transaction())
            throw connectionError(d_->database(), u"BEGIN TRANSACTION"_s, std::source_location::current());
    }
    ++depth_;
}

void Db::commitOutermost()
{
    if (engine() == Engine::Sqlite) {
        exec(u"COMMIT"_s);
    } else if (!d_->database().commit()) {
        throw connectionError(d_->database(), u"COMMIT TRANSACTION"_s, std::source_location::current());
    }
}

void Db::rollbackOutermost()
{
    if (!isOpen())
        return;
    if (engine() == Engine::Sqlite) {
        QSqlQuery q(d_->database());
        q.exec(u"ROLLBACK"_s);   // nothing to report: the failure that led here is already on its way
    } else {
        d_->database().rollback();
    }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Db& db) : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    if (db_.depth_ == 1)
        db_.rollbackOutermost();
    else if (db_.depth_ > 1)
        db_.doomed_ = true;
    if (db_.depth_ > 0)
        --db_.depth_;
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    if (db_.depth_ > 1) {
        --db_.depth_;
        return;
    }
    if (db_.doomed_) {
        db_.rollbackOutermost();
        db_.depth_ = 0;
        throw DbError(u"事务中的一部分操作没有完成，全部操作已撤消。"_s, errnum::generic, QString(), {},
                      QString::fromLatin1(std::source_location::current().function_name()));
    }
    try {
        db_.commitOutermost();
    } catch (...) {
        db_.rollbackOutermost();
        db_.depth_ = 0;
        throw;
    }
    db_.depth_ = 0;
}

} // namespace platform
