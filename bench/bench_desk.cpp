// The office desk refresh for one user of a large organisation: 5,000 posts
// (one holder each), 100,000 documents, 1,000,000 delivery rows (ten posts
// per document, nine in ten answered), with the embedded schema's indexes.
// The user holds one post and acts for a second by delegation.
//   BM_DeskService       the desk statement through the client's Db, rows
//                        read into the four lists (DeskService::desk)
//   BM_DeskStatementRaw  the very same statement text and values straight on
//                        SQLite (sqlite3 C API): prepared, bound, every
//                        column of every row read
//   BM_DeskSorted        the service with a sort by title, descending
//   BM_DeskWindow        the window's whole refresh: the lists read, counted,
//                        paged and their first pages drawn into the grids
//   BM_MyPosts           the user's posts with the delegated one
// On a copy of the file without the two indexes the desk leans on (delivery
// rows by post, attachments by document), as a company database may lack them:
//   BM_DeskServiceBare       the service's statement through the client's Db
//   BM_DeskGroupedCountBare  the statement with the attachment flag taken from
//                            a join on the attachments counted per document
//                            (grouped over the whole table), straight on SQLite
//   BM_DeskGroupedCountRaw   that statement with the indexes, straight on SQLite

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "documents/shared/DeskService.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteFunctions.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using bench::check;
using bench::Insert;
using bench::utf8;

struct RawConnection : bench::RawConnection {
    explicit RawConnection(const QString& path);
};

constexpr int posts = 5000;
constexpr int departments = 200;
constexpr int documentCount = 100000;
constexpr int deliveriesPerDocument = 10;
const QDateTime benchNow(QDate(2025, 6, 1), QTime(10, 0));

RawConnection::RawConnection(const QString& path) : bench::RawConnection(path, [] { return benchNow; }) {}

QString postCode(int i) { return u"Q%1"_s.arg(i, 5, 10, QChar(u'0')); }
QString staffCode(int i) { return u"E%1"_s.arg(i, 5, 10, QChar(u'0')); }
QString deptCode(int i) { return u"B%1"_s.arg(i, 4, 10, QChar(u'0')); }
std::string stamp(const QDateTime& t) { return utf8(platform::canonicalDateTimeText(t)); }

// Date-times in the embedded database's canonical form, counted in seconds
// from the start of the first day of a table of days.
class Stamps {
public:
    Stamps(QDate first, int days)
    {
        for (int d = 0; d < days; ++d)
            days_.push_back(utf8(first.addDays(d).toString(u"yyyy-MM-dd"_s)));
    }
    std::string at(qint64 seconds) const
    {
        char time[24];
        const int s = int(seconds % 86400);
        std::snprintf(time, sizeof time, " %02d:%02d:%02d.000", s / 3600, s / 60 % 60, s % 60);
        return days_.at(std::size_t(seconds / 86400)) + time;
    }

private:
    std::vector<std::string> days_;
};

std::string numbered(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

void fillOrganisation(RawConnection& raw)
{
    QRandomGenerator random(20250601);
    const auto indexes = raw.beginDocumentFill();
    {
        Insert dept(raw.db, "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)");
        for (int d = 0; d < departments; ++d)
            dept.text(1, utf8(deptCode(d))).text(2, utf8(u"部门%1"_s.arg(d))).run();
        Insert staff(raw.db, "INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)");
        Insert post(raw.db, "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES (?, ?, ?, ?)");
        for (int p = 0; p < posts; ++p) {
            staff.text(1, utf8(staffCode(p))).text(2, utf8(u"员工%1"_s.arg(p))).run();
            post.text(1, utf8(postCode(p))).text(2, utf8(u"岗位%1"_s.arg(p % 37)))
                .text(3, utf8(deptCode(p % departments))).text(4, utf8(staffCode(p))).run();
        }
    }
    // Post 43 hands its documents to post 42.
    raw.exec("INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期)"
             " VALUES ('Q00043', 'Q00042', 'Quenlor', '2025-01-01', '2025-12-31')");

    // Documents sent over the two years before today; notices and
    // announcements half without an expiry, half expiring within a year
    // either side of today.
    constexpr int yearDays = 365;
    const QDate firstDay = benchNow.date().addDays(-2 * yearDays);
    const Stamps stamps(firstDay, 4 * yearDays);
    const qint64 todaySecond = qint64(2 * yearDays) * 86400;
    std::vector<std::string> postCodes, deptCodes, staffCodes;
    for (int p = 0; p < posts; ++p) {
        postCodes.push_back(numbered("Q%05d", p));
        staffCodes.push_back(numbered("E%05d", p));
        deptCodes.push_back(numbered("B%04d", p % departments));
    }
    Insert document(raw.db,
                    "INSERT INTO XZ文件记录 (UniqueID, 编号, 文件类型, 审批文件, 是否通知, 是否公告, 文件标题,"
                    " 模板类型, 部门, 岗位, 是否发送, 是否结束, 拟稿人, 拟稿日期, 紧急程度, 到期日期, 流转类型,"
                    " 允许修改, 发送日期) VALUES (?, ?, 'QS01', ?, ?, ?, ?, 'RTF', ?, ?, 1, 0, ?, ?, '普通', ?,"
                    " '多级', 0, ?)");
    Insert delivery(raw.db,
                    "INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅,"
                    " 回复日期, 回复内容, 盖章环节) VALUES (?, ?, ?, ?, NULL, 1, ?, ?, ?, ?, ?)");
    Insert attachment(raw.db, "INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名) VALUES (?, '附件', 'pdf')");
    for (int id = 1; id <= documentCount; ++id) {
        const int kind = int(random.bounded(100));   // 0-9 notices, 10-14 announcements, 15-74 approvals
        const bool notice = kind < 10;
        const bool announcement = kind >= 10 && kind < 15;
        const bool approval = kind >= 15 && kind < 75;
        const int drafter = int(random.bounded(posts));
        const qint64 sent = qint64(random.bounded(quint32(todaySecond)));
        document.number(1, id).text(2, numbered("编号%06d", id)).number(3, approval).number(4, notice)
            .number(5, announcement).text(6, numbered("文件标题%06d", int(random.bounded(1000000))))
            .text(7, deptCodes[std::size_t(drafter)]).text(8, postCodes[std::size_t(drafter)])
            .text(9, staffCodes[std::size_t(drafter)]).text(10, stamps.at(sent - sent % 86400));
        if ((notice || announcement) && random.bounded(2) == 0)
            document.text(11, stamps.at(todaySecond + (qint64(random.bounded(2 * yearDays)) - yearDays) * 86400));
        else
            document.null(11);
        document.text(12, stamps.at(sent)).run();
        for (int k = 0; k < deliveriesPerDocument; ++k) {
            const std::size_t at = std::size_t(random.bounded(posts));
            const qint64 delivered = sent + 3600 * (k + 1);
            const bool answered = random.bounded(10) != 0;
            delivery.number(1, id).text(2, deptCodes[at]).text(3, postCodes[at]).number(4, k + 1)
                .text(5, stamps.at(delivered)).number(6, answered);
            if (answered)
                delivery.text(7, stamps.at(delivered + 1800)).text(8, "同意");
            else
                delivery.null(7).null(8);
            delivery.number(9, random.bounded(100) == 0 ? 1 : 0).run();
        }
        if (random.bounded(10) < 3)
            attachment.number(1, id).run();
    }
    raw.endDocumentFill(indexes);
}

struct World : bench::BenchSession {
    QStringList myPosts;
    World()
    {
        clock.fix(benchNow);
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = staffCode(42);
        session.user.CurrentUserName = u"员工42"_s;
        RawConnection raw(paths.embeddedDatabase());
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        fillOrganisation(raw);
        std::fprintf(stderr, "generated %d documents, %d delivery rows in %.1f s\n", documentCount,
                     documentCount * deliveriesPerDocument,
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0);
        myPosts = documents::DeskService(session.db(), clock).myPosts(session.user.CurrentUserCode);
        const documents::DeskLists lists = documents::DeskService(session.db(), clock).desk(myPosts);
        std::fprintf(stderr, "posts %s: %lld notices, %lld announcements, %lld approvals, %lld circulations\n",
                     utf8(myPosts.join(u',')).c_str(), qint64(lists.notices.size()),
                     qint64(lists.announcements.size()), qint64(lists.approvals.size()),
                     qint64(lists.circulations.size()));
    }
};

World& world()
{
    static World w;
    return w;
}

// The desk statement with the attachments counted per document in a grouped
// derived table, joined to each document.
std::string groupedCountStatement(int postCount)
{
    QString sql = documents::DeskService::statement(documents::DeskService::Scope::Desk, postCount, {});
    const QString flag = u"CASE WHEN d.UniqueID IN (SELECT a.行政文件ID FROM XZ文件附件 a) THEN 1 ELSE 0 END"_s;
    const QString where = u" WHERE f.岗位 IN ("_s;
    if (!sql.contains(flag) || !sql.contains(where))
        throw std::runtime_error("the desk statement has changed");
    sql.replace(flag, u"F.FJSL"_s);
    sql.replace(where, u" LEFT JOIN (SELECT COUNT(UniqueID) AS FJSL, 行政文件ID FROM XZ文件附件 GROUP BY 行政文件ID)"
                       " AS F ON d.UniqueID = F.行政文件ID"_s + where);
    return utf8(sql);
}

std::size_t readDesk(RawConnection& raw, const std::string& sql, const QStringList& posts)
{
    QVariantList values;
    for (const QString& p : posts)
        values.append(p);
    values.append(benchNow.date().startOfDay());
    return raw.readAll(sql, values);
}

// A copy of the benchmark's file without the indexes on the delivery rows'
// post and the attachments' document, opened through the client's Db.
struct Bare {
    QString path;
    platform::Db db;
    Bare()
    {
        World& w = world();
        path = w.dir.filePath(u"bare.db"_s);
        QFile::remove(path);
        if (!QFile::copy(w.paths.embeddedDatabase(), path))
            throw std::runtime_error("cannot copy the database");
        {
            RawConnection raw(path);
            raw.exec("DROP INDEX IX_XZ文件流转情况_岗位");
            raw.exec("DROP INDEX IX_XZ文件附件_行政文件ID");
        }
        platform::openEmbeddedDatabase(db, path, w.clock.today());
    }
};

Bare& bare()
{
    static Bare b;
    return b;
}

void BM_DeskService(benchmark::State& state)
{
    World& w = world();
    documents::DeskService service(w.session.db(), w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.desk(w.myPosts));
}
BENCHMARK(BM_DeskService)->Unit(benchmark::kMillisecond);

void BM_DeskStatementRaw(benchmark::State& state)
{
    World& w = world();
    RawConnection raw(w.paths.embeddedDatabase());
    const std::string sql =
        utf8(documents::DeskService::statement(documents::DeskService::Scope::Desk, int(w.myPosts.size()), {}));
    std::vector<std::string> values;
    for (const QString& p : w.myPosts)
        values.push_back(utf8(p));
    values.push_back(stamp(benchNow.date().startOfDay()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(raw.db, sql.c_str(), int(sql.size()), &stmt, nullptr), raw.db, "prepare");
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), values[i].c_str(), int(values[i].size()), SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                bytes += std::size_t(sqlite3_column_bytes(stmt, c)) + (sqlite3_column_text(stmt, c) ? 1 : 0);
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DeskStatementRaw)->Unit(benchmark::kMillisecond);

void BM_DeskSorted(benchmark::State& state)
{
    World& w = world();
    documents::DeskService service(w.session.db(), w.clock);
    const documents::DeskSort byTitle{documents::DeskSortColumn::Title, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(service.desk(w.myPosts, byTitle));
}
BENCHMARK(BM_DeskSorted)->Unit(benchmark::kMillisecond);

void BM_DeskWindow(benchmark::State& state)
{
    World& w = world();
    documents::frmXZQuenlor desk(w.session);
    desk.resize(1280, 860);
    desk.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        desk.桌面刷新();
}
BENCHMARK(BM_DeskWindow)->Unit(benchmark::kMillisecond);

void BM_MyPosts(benchmark::State& state)
{
    World& w = world();
    documents::DeskService service(w.session.db(), w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.myPosts(w.session.user.CurrentUserCode));
}
BENCHMARK(BM_MyPosts)->Unit(benchmark::kMillisecond);

void BM_DeskServiceBare(benchmark::State& state)
{
    World& w = world();
    documents::DeskService service(bare().db, w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.desk(w.myPosts));
}
BENCHMARK(BM_DeskServiceBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeskGroupedCountBare(benchmark::State& state)
{
    World& w = world();
    RawConnection raw(bare().path);
    const std::string sql = groupedCountStatement(int(w.myPosts.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(readDesk(raw, sql, w.myPosts));
}
BENCHMARK(BM_DeskGroupedCountBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeskGroupedCountRaw(benchmark::State& state)
{
    World& w = world();
    RawConnection raw(w.paths.embeddedDatabase());
    const std::string sql = groupedCountStatement(int(w.myPosts.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(readDesk(raw, sql, w.myPosts));
}
BENCHMARK(BM_DeskGroupedCountRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
