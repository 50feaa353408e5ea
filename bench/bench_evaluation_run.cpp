// Starting an evaluation run on the embedded database: 300 evaluated
// departments, a system of 10 subjective items with 8 scorer rows each
// (four superior scorers for all objects, four independent scorers), from
// the start button to the last score row: 300 sheets, 3,000 sheet items and
// 24,000 score rows, written in one transaction.
//   BM_StartRun   RunService::start of one run, and beside it the very same
//                 statements with the same values run on SQLite alone
//                 (bench/RawSqlite.h) in one transaction; the counter
//                 "vs_sqlite" is the client's time over SQLite's; and
//                 beside both, a plain script: the rows the start wrote,
//                 written into the same file in one transaction by one
//                 prepared plain INSERT per table, executed once per row;
//                 the counter "vs_plain" is the client's time over it.
// Every side begins, writes and rolls back, so every iteration starts the
// same run on the same file and the three write identical rows.

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "evaluation/run/RunService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int objectTotal = 300;
constexpr int itemTotal = 10;

struct World : bench::BenchSession {
    qint64 systemId = 0;
    QList<evaluation::run::Candidate> objects;

    World()
    {
        clock.fix(QDateTime(QDate(2026, 3, 31), QTime(16, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = u"0002"_s;
        session.user.CurrentDeptCode = u"B0"_s;
        session.user.CurrentPostCode = u"BGW0"_s;
        systemId = bench::addDepartmentSystem(session.db(), itemTotal, u"标准"_s);
        for (int o = 1; o <= objectTotal; ++o)
            objects.append({u"B%1"_s.arg(o, 3, 10, QChar(u'0')), u"部门%1"_s.arg(o), u"BH%1"_s.arg(o)});
    }
};

World& world()
{
    static World w;
    return w;
}

// The rows of some tables as SQLite holds them, and the plain script that
// writes them again: per table one INSERT of every column, prepared once
// and executed once per row.
struct PlainRows {
    using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;
    struct Table {
        std::string insert;
        std::vector<std::vector<Value>> rows;
    };
    std::vector<Table> tables;

    void read(sqlite3* db, const std::string& table, const std::string& where)
    {
        Table t;
        sqlite3_stmt* stmt = nullptr;
        const std::string select = "SELECT * FROM " + table + " WHERE " + where;
        bench::check(sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr), db, select.c_str());
        const int n = sqlite3_column_count(stmt);
        std::string columns, marks;
        for (int c = 0; c < n; ++c) {
            columns += std::string(c ? ", " : "") + sqlite3_column_name(stmt, c);
            marks += c ? ", ?" : "?";
        }
        t.insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<Value> row;
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: row.emplace_back(); break;
                case SQLITE_INTEGER: row.emplace_back(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
                default:
                    row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                 std::size_t(sqlite3_column_bytes(stmt, c))));
                }
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        bench::check(rc, db, "read");
        tables.push_back(std::move(t));
    }
    qint64 rowCount() const
    {
        qint64 n = 0;
        for (const Table& t : tables)
            n += qint64(t.rows.size());
        return n;
    }
    void write(sqlite3* db) const
    {
        for (const Table& t : tables) {
            sqlite3_stmt* stmt = nullptr;
            bench::check(sqlite3_prepare_v2(db, t.insert.c_str(), -1, &stmt, nullptr), db, t.insert.c_str());
            for (const std::vector<Value>& row : t.rows) {
                for (int c = 0; c < int(row.size()); ++c) {
                    const Value& v = row[std::size_t(c)];
                    if (const auto* i = std::get_if<sqlite3_int64>(&v))
                        sqlite3_bind_int64(stmt, c + 1, *i);
                    else if (const auto* d = std::get_if<double>(&v))
                        sqlite3_bind_double(stmt, c + 1, *d);
                    else if (const auto* text = std::get_if<std::string>(&v))
                        sqlite3_bind_text(stmt, c + 1, text->c_str(), int(text->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(stmt, c + 1);
                }
                bench::check(sqlite3_step(stmt), db, "insert");
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        }
    }
};

void BM_StartRun(benchmark::State& state)
{
    World& w = world();
    platform::Db& db = w.session.db();
    evaluation::run::RunService service(w.session);
    evaluation::run::RunService reader(w.session);
    bench::RawConnection raw(w.paths.embeddedDatabase(), [&w] { return w.clock.now(); });
    raw.exec("PRAGMA cache_size = -262144");
    raw.exec("PRAGMA mmap_size = 1073741824");

    evaluation::run::StartRequest request;
    request.system = *reader.system(w.systemId);
    request.run = {w.systemId, QDate(2026, 1, 1), QDate(2026, 3, 31), u"第1次"_s};
    request.objects = w.objects;

    QList<std::pair<QString, QVariantList>> statements;
    int steps = 0;
    auto clientStart = [&] {
        statements.clear();
        platform::Transaction outer(db);   // never committed: the run is rolled back
        db.setStatementObserver([&](const QString& sql, const QVariantList& values) { statements.append({sql, values}); });
        benchmark::DoNotOptimize(service.start(request, [&steps](int) { ++steps; }));
        db.setStatementObserver({});
    };
    qint64 written = 0;
    auto rawStart = [&] {
        raw.exec("BEGIN IMMEDIATE");
        const qint64 before = sqlite3_total_changes64(raw.db);
        for (const auto& [sql, values] : statements)
            raw.runAsClient(sql, values);
        written = sqlite3_total_changes64(raw.db) - before;
        raw.exec("ROLLBACK");
    };
    clientStart();
    // The rows of one start, read where SQLite alone wrote them, before the rollback.
    PlainRows plainRows;
    {
        raw.exec("BEGIN IMMEDIATE");
        for (const auto& [sql, values] : statements)
            raw.runAsClient(sql, values);
        const std::string run = "标识ID = " + std::to_string(w.systemId) + " AND 考评表名称 = '第1次'";
        const std::string sheets = "SELECT 考评表ID FROM 考评表索引 WHERE " + run;
        plainRows.read(raw.db, "考评表索引", run);
        plainRows.read(raw.db, "考评表", "考评表索引ID IN (" + sheets + ")");
        plainRows.read(raw.db, "考评打分表", "考评索引ID IN (" + sheets + ")");
        raw.exec("ROLLBACK");
    }
    auto plainStart = [&] {
        raw.exec("BEGIN IMMEDIATE");
        plainRows.write(raw.db);
        raw.exec("ROLLBACK");
    };
    clientStart();   // every connection warm before the first timing
    rawStart();
    plainStart();

    double clientSeconds = 0, rawSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double c = bench::secondsOf(clientStart);
        const double r = bench::secondsOf(rawStart);
        const double p = bench::secondsOf(plainStart);
        clientSeconds += c;
        rawSeconds += r;
        plainSeconds += p;
        state.SetIterationTime(c);
    }
    state.counters["sqlite_ms"] = benchmark::Counter(rawSeconds * 1000 / double(state.iterations()));
    state.counters["vs_sqlite"] = benchmark::Counter(rawSeconds > 0 ? clientSeconds / rawSeconds : 0);
    state.counters["plain_ms"] = benchmark::Counter(plainSeconds * 1000 / double(state.iterations()));
    state.counters["vs_plain"] = benchmark::Counter(plainSeconds > 0 ? clientSeconds / plainSeconds : 0);
    state.counters["statements"] = benchmark::Counter(double(statements.size()));
    std::fprintf(stderr,
                 "%lld statements per start, %lld rows written by SQLite alone, %lld rows by the plain script, "
                 "%d progress steps\n",
                 qint64(statements.size()), written, plainRows.rowCount(), steps);
}
BENCHMARK(BM_StartRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
