// The time and the engine's limits a StoredQueryScope holds its statements to.

#include "platform/db/DbShared.h"

#include "platform/db/SqliteFunctions.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform {

// The embedded file's statements ask this every thousand steps of its
// machine, at the steps that loop; a non-zero answer interrupts the
// statement. A single call of a function is one step, and a row may call
// thousands one after another, or sort with the collation, without a loop:
// the time holds inside a row only for functions that end soon or look at the
// deadline themselves, which is why a stored query may call only those
// (storedQueryMayCall; every function of the client's looks at it, the
// engine's like, replace, trims, upper and lower are the client's, and the
// client's collations, the engine's NOCASE and RTRIM among them, interrupt
// the connection once it is past) and none of
// them may make a value past the scope's length.
static int storedQueryProgress(void* deadline)
{
    return static_cast<const StatementDeadline*>(deadline)->deadline.hasExpired() ? 1 : 0;
}

// What a stored query may do on the embedded file, asked as each statement
// of a StoredQueryScope is prepared: select and read (a common table
// expression that reads itself too) and call the functions a stored query
// may call; anything else refuses the statement before it runs.
// `refusal` keeps a refusal, and the first function refused: the engine
// fails a statement whose function it refused with a plain error, not its
// code for a refusal.
static int storedQueryAuthorizer(void* refusal, int action, const char*, const char* function, const char*,
                                 const char*)
{
    auto* const refused = static_cast<dbshared::Refusal*>(refusal);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (storedQueryMayCall(function))
            return SQLITE_OK;
        if (refused->function.isEmpty() && function)
            refused->function = function;
        break;
    default:
        break;
    }
    refused->refused = true;
    return SQLITE_DENY;
}

// The engine's limits a StoredQueryScope lowers to these on the embedded
// file, each to be no more than its value, besides the longest value (which
// follows the budget, and each statement's time: boundStoredQueryValues): a
// statement's text (storedQueryTextBytes); a LIKE pattern, to 4,000
// characters of three bytes (the client's like looks at the clock, and a
// shorter pattern leaves it less to do between looks); and the depth of an
// expression and the selects of a compound one, held at the engine's usual
// values whatever a build of it allows.
struct ScopeLimit {
    int limit;
    int most;
};
constexpr ScopeLimit storedQueryLimits[] = {
    {SQLITE_LIMIT_SQL_LENGTH, dbshared::storedQueryTextBytes},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 12000},
    {SQLITE_LIMIT_EXPR_DEPTH, 1000},
    {SQLITE_LIMIT_COMPOUND_SELECT, 500},
};

double dbshared::comparedBytesPerSecond()
{
    static const double speed = [] {
        // Two values each longer than the processor's caches hold, equal up
        // to their last byte, compared whole a few times.
        constexpr size_t bytes = size_t(32) << 20;
        constexpr int passes = 2;
        std::vector<char> a(bytes, 'a');
        std::vector<char> b(bytes, 'a');
        b.back() = 'b';
        const char* volatile first = a.data();
        int differ = 0;
        QElapsedTimer clock;
        clock.start();
        for (int pass = 0; pass < passes; ++pass)
            differ += std::memcmp(first, b.data(), bytes) != 0;
        const qint64 nanoseconds = std::max<qint64>(1, clock.nsecsElapsed());
        return double(bytes) * differ * 1e9 / double(nanoseconds);
    }();
    return speed;
}

// The engine's steps whose work grows with the length of a value they are
// given and that look at no clock as they go through it: comparisons and
// what compares (a record sought or put in order, an aggregate's step, a
// function's call), copies and conversions, a column read and a record
// made. Those of them under a collation, or calling a function, of the
// client's own are left out: those look at the deadline themselves.
static bool unwatchedStep(QByteArrayView opcode, QByteArrayView p4)
{
    static constexpr const char* comparing[] = {"Eq", "Ne", "Lt", "Le", "Gt", "Ge"};
    static constexpr const char* calling[] = {"Function", "PureFunc", "AggStep", "AggStep1", "AggValue", "AggInverse",
                                              "AggFinal"};
    static constexpr const char* going[] = {"Compare",  "Concat",      "Copy",       "Cast",      "Affinity",
                                            "Column",   "MakeRecord",  "IdxInsert",  "SorterInsert",
                                            "Found",    "NotFound",    "NoConflict", "SeekGE",    "SeekGT",
                                            "SeekLE",   "SeekLT",      "IdxGE",      "IdxGT",     "IdxLE",
                                            "IdxLT",    "SorterCompare"};
    const auto among = [opcode](const auto& names) {
        return std::any_of(std::begin(names), std::end(names),
                           [opcode](const char* name) { return opcode == QByteArrayView(name); });
    };
    if (among(comparing)) {
        // The collation as "NAME-8"; none is the engine's own order.
        const qsizetype dash = p4.lastIndexOf('-');
        return dash <= 0 || !keepsToTheDeadline(p4.first(dash));
    }
    if (among(calling)) {
        // The function as "name(arguments)".
        const qsizetype bracket = p4.indexOf('(');
        return bracket <= 0 || !keepsToTheDeadline(p4.first(bracket));
    }
    return among(going);
}

// How many unwatched steps (unwatchedStep) the program the engine made of
// `sql` holds, read from the engine's own listing of it; -1 where it gives
// none.
static qint64 unwatchedSteps(sqlite3* handle, const QString& sql)
{
    const QString listing = u"EXPLAIN "_s + sql;
    // The statement's text was within the scope's length: its listing is
    // longer by the word.
    const int textBytes = sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, -1);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, textBytes + 16);
    sqlite3_stmt* stmt = nullptr;
    const int prepared = sqlite3_prepare16_v2(handle, listing.unicode(), int((listing.size() + 1) * sizeof(QChar)),
                                              &stmt, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, textBytes);
    const std::unique_ptr<sqlite3_stmt, dbshared::Finalize> finalized(stmt);
    if (prepared != SQLITE_OK || !stmt)
        return -1;
    qint64 steps = 0;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto text = [stmt](int column) {
            return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                  sqlite3_column_bytes(stmt, column));
        };
        if (unwatchedStep(text(1), text(5)))   // its opcode and its fourth operand
            ++steps;
    }
    return stepped == SQLITE_DONE ? steps : -1;
}

dbshared::ValueBound dbshared::boundStoredQueryValues(sqlite3* handle, const QString& sql,
                                                      std::chrono::milliseconds limit)
{
    const int longest = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1);
    qint64 steps = unwatchedSteps(handle, sql);
    if (steps < 0)   // no listing: as many steps as the text could hold
        steps = sql.size();
    const double seconds = std::chrono::duration<double>(limit).count() * storedQueryUnwatchedShare;
    const double bytes = seconds * dbshared::comparedBytesPerSecond() / double(std::max<qint64>(1, steps));
    if (bytes >= double(longest))
        return {};
    const int bound = std::max(1, int(bytes));
    return {sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, bound), bound};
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
// none, and the statements kept for their next run are neither taken nor
// kept inside a scope: the engine prepares those again after it, with no
// authorizer), so none prepared before the scope is prepared again inside it
// (as the engine would a statement not yet begun once the authorizer is
// set), and none prepared inside it is run again after it.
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
    // Measured now, if not yet, so that no statement's time goes to it.
    dbshared::comparedBytesPerSecond();
    Impl& d = *db_.d_;
    sqlite3_set_authorizer(handle, storedQueryAuthorizer, &d.refusal);
    sqlite3_progress_handler(handle, 1000, storedQueryProgress, &d.deadline);
    for (const ScopeLimit& l : storedQueryLimits)
        d.limitsBeforeScope.append(sqlite3_limit(handle, l.limit, std::min(l.most, sqlite3_limit(handle, l.limit, -1))));
    if (const qint64 bytes = db_.storedQueryBudget_.bytes; bytes > 0) {
        const int usual = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1);
        db_.lengthBeforeScope_ = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(usual, bytes / 2)));
        db_.softHeapBeforeScope_ = sqlite3_soft_heap_limit64(-1);
        db_.hardHeapBeforeScope_ = sqlite3_hard_heap_limit64(sqlite3_memory_used() + bytes);
        // The hard limit brought the soft one down to it, or below.
        db_.hardHeapInScope_ = sqlite3_hard_heap_limit64(-1);
        db_.softHeapInScope_ = sqlite3_soft_heap_limit64(-1);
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
    Impl& d = *db_.d_;
    d.deadline.limited = false;
    for (qsizetype i = 0; i < d.limitsBeforeScope.size(); ++i)
        sqlite3_limit(handle, storedQueryLimits[i].limit, d.limitsBeforeScope.at(i));
    d.limitsBeforeScope.clear();
    if (db_.tempStoreBeforeScope_ >= 0 && !setEmbeddedTempStore(handle, db_.tempStoreBeforeScope_))
        qWarning("stored query: %s", sqlite3_errmsg(handle));
    db_.tempStoreBeforeScope_ = -1;
    if (db_.lengthBeforeScope_ >= 0) {
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, db_.lengthBeforeScope_);
        sqlite3_hard_heap_limit64(db_.hardHeapBeforeScope_);
        sqlite3_soft_heap_limit64(db_.softHeapBeforeScope_);
        db_.lengthBeforeScope_ = -1;
        db_.hardHeapInScope_ = db_.softHeapInScope_ = -1;
        db_.preparingStoredQuery_ = false;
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
    d_->deadline.limited = storedQueryScopes_ > 0;
    if (storedQueryScopes_ > 0)
        d_->deadline.deadline.setRemainingTime(storedQueryLimit_);
    d_->deadline.overrun = false;
    d_->refusal = {};
    // The preparation within its share of the engine's memory, which the
    // hard limit brings the soft one down to as well.
    if (storedQueryScopes_ > 0 && hardHeapInScope_ > 0 && !preparingStoredQuery_) {
        sqlite3_hard_heap_limit64(
            std::min(hardHeapInScope_, sqlite3_memory_used() + dbshared::storedQueryPreparationBytes));
        preparingStoredQuery_ = true;
    }
}

void Db::storedQueryPrepared()
{
    if (!preparingStoredQuery_)
        return;
    sqlite3_hard_heap_limit64(hardHeapInScope_);
    sqlite3_soft_heap_limit64(softHeapInScope_);
    preparingStoredQuery_ = false;
}

} // namespace platform
