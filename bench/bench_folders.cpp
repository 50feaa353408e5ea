// The desk's folders for one user of a large organisation: 5,000 posts,
// 100,000 documents with five delivery rows each (four in five answered),
// 5,000 of the documents sent from the user's post, half of those still
// travelling. With the embedded schema's indexes.
//   BM_SentBoxService       the sent box through the client (three lists, waiting steps)
//   BM_SentBoxRaw           the very same statement straight on SQLite
//   BM_SearchTitle<Scope>   a search by title ("年度") in each scope through the client
//   BM_SearchTitleRaw<Scope> the same statements straight on SQLite
//   BM_SentBoxWindow        the refresh through the desk's folder views, first pages drawn

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "documents/desk/DeskFolderViews.h"
#include "documents/folders/FolderListService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Fills an embedded database with a repeatable set of documents, then times the sent box, the
// title search and the sent box window over it. One FolderWorld is built on first use and shared
// by the benchmarks, which read it and insert nothing themselves. Its constructor opens the
// database through the client, fills it over a second raw SQLite connection and prints row counts
// to stderr. The raw benchmarks take their SQL and values from FolderListService's own statement
// builders, so a change to a query there reaches both sides of the comparison.
constexpr int folderPosts = 5000;
constexpr int folderDepartments = 200;
constexpr int folderDocuments = 100000;
constexpr int folderSteps = 5;
// Must stay below folderPosts: the fill makes posts 0 to 4999, and the user's post and staff
// record are two of those rows.
constexpr int userPost = 42;
// The generated dates, the client's clock and the raw connections all use this one moment, so
// results don't depend on the day of the run.
const QDateTime folderBenchNow(QDate(2025, 6, 1), QTime(10, 0));

// The format must take exactly one int. Text beyond 31 bytes would be cut, and Chinese characters
// take three bytes each in UTF-8: 文件标题 with six digits comes to 18.
std::string folderNumbered(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string folderStamp(const QDateTime& t)
{
    return bench::utf8(platform::canonicalDateTimeText(t));
}

// Expects the schema's tables to exist already and to hold none of these rows. What
// beginDocumentFill returns has to go back to endDocumentFill after the last insert.
void fillFolders(bench::RawConnection& raw)
{
    // The fixed seed gives the same data on each run. One more or one fewer draw anywhere below
    // shifts all the values after it, so figures from before and after such a change no longer
    // compare.
    QRandomGenerator random(20250602);
    const auto indexes = raw.beginDocumentFill();
    {
        bench::Insert dept(raw.db, "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)");
        for (int d = 0; d < folderDepartments; ++d)
            dept.text(1, folderNumbered("B%04d", d)).text(2, folderNumbered("部门%d", d)).run();
        bench::Insert staff(raw.db, "INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)");
        bench::Insert post(raw.db,
                           "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES (?, ?, ?, ?)");
        // Post p is held by employee p and belongs to department p % 200, so post 42 is Q00042,
        // held by E00042 in B0042, which it shares with Q00242. The document and delivery rows
        // below repeat this formula to stay consistent with these tables.
        for (int p = 0; p < folderPosts; ++p) {
            staff.text(1, folderNumbered("E%05d", p)).text(2, folderNumbered("员工%d", p)).run();
            post.text(1, folderNumbered("Q%05d", p)).text(2, folderNumbered("岗位%d", p % 37))
                .text(3, folderNumbered("B%04d", p % folderDepartments)).text(4, folderNumbered("E%05d", p)).run();
        }
    }
    bench::Insert document(raw.db,
                           "INSERT INTO XZ文件记录 (UniqueID, 编号, 文件类型, 审批文件, 文件标题, 模板类型, 部门, 岗位,"
                           " 是否发送, 是否结束, 是否同意, 拟稿人, 拟稿日期, 紧急程度, 流转类型, 发送日期, 结束日期)"
                           " VALUES (?, ?, 'QS01', 1, ?, 'RTF', ?, ?, 1, ?, 1, ?, ?, '普通', '多级', ?, ?)");
    bench::Insert delivery(raw.db,
                           "INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间,"
                           " 回复日期, 回复内容) VALUES (?, ?, ?, ?, NULL, 1, ?, ?, ?)");
    const QDateTime first = folderBenchNow.addDays(-730);
    for (int id = 1; id <= folderDocuments; ++id) {
        const bool mine = id % 20 == 0;   // 5,000 documents from the user's post
        // The random draw can hit the user's post too, which adds about 19 documents to the 5,000
        // fixed ones (95,000 draws over 5,000 posts).
        const int drafter = mine ? userPost : int(random.bounded(folderPosts));
        const bool ended = random.bounded(2) == 0;
        const QDateTime sent = first.addSecs(qint64(random.bounded(730u * 86400u)));
        // About one title in a hundred holds the word searched for.
        const std::string title = random.bounded(100) == 0 ? folderNumbered("年度计划%06d", id)
                                                           : folderNumbered("文件标题%06d", id);
        document.number(1, id).text(2, folderNumbered("编号%06d", id)).text(3, title)
            .text(4, folderNumbered("B%04d", drafter % folderDepartments)).text(5, folderNumbered("Q%05d", drafter))
            .number(6, ended ? 1 : 0).text(7, folderNumbered("E%05d", drafter)).text(8, folderStamp(sent))
            .text(9, folderStamp(sent));
        // The statement is reused for each row and SQLite keeps bound values through a reset, so
        // an open document binds null explicitly instead of leaving the slot alone.
        if (ended)
            document.text(10, folderStamp(sent.addDays(3)));
        else
            document.null(10);
        document.run();
        for (int k = 0; k < folderSteps; ++k) {
            // The user's post gets one delivery row in fifty.
            const int at = random.bounded(50) == 0 ? userPost : int(random.bounded(folderPosts));
            // A finished document has all five steps answered; a travelling one waits at its fifth
            // only. With half the documents finished, about nine rows in ten are answered.
            const bool answered = ended || k < folderSteps - 1;
            // Steps arrive an hour apart and are answered after thirty minutes: step 1 arrives at
            // sent + 1:00 with its reply at 1:30, and step 2 arrives at 2:00.
            delivery.number(1, id).text(2, folderNumbered("B%04d", at % folderDepartments))
                .text(3, folderNumbered("Q%05d", at)).number(4, k + 1).text(5, folderStamp(sent.addSecs(3600 * (k + 1))));
            if (answered)
                delivery.text(6, folderStamp(sent.addSecs(3600 * (k + 1) + 1800))).text(7, "同意");
            else
                delivery.null(6).null(7);
            delivery.run();
        }
    }
    raw.endDocumentFill(indexes);
}

// The order in the constructor matters: the clock is fixed before its date is used to open the
// database, and the client opens it before the raw connection inserts into its tables.
struct FolderWorld : bench::BenchSession {
    QStringList posts{QString::fromStdString(folderNumbered("Q%05d", userPost))};
    QString user = QString::fromStdString(folderNumbered("E%05d", userPost));
    FolderWorld()
    {
        clock.fix(folderBenchNow);
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = user;
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        {
            // The block ends this connection before the client's first query.
            bench::RawConnection raw(paths.embeddedDatabase(), [] { return folderBenchNow; });
            fillFolders(raw);
        }
        // Setting this variable to any value prints SQLite's plans for the sent box and the sent
        // box search, a quick way to see which indexes they use.
        if (qEnvironmentVariableIsSet("FOLDER_BENCH_PLANS")) {
            bench::RawConnection raw(paths.embeddedDatabase(), [] { return folderBenchNow; });
            documents::SearchCriteria byTitle;
            byTitle.title = u"年度"_s;
            for (const auto& st : {documents::FolderListService::sentBoxStatement(posts, user, std::nullopt),
                                   documents::FolderListService::searchStatement(documents::SearchScope::SentBox,
                                                                                 byTitle, posts, user)}) {
                sqlite3_stmt* stmt = nullptr;
                const std::string sql = "EXPLAIN QUERY PLAN " + bench::utf8(st.sql);
                bench::check(sqlite3_prepare_v2(raw.db, sql.c_str(), -1, &stmt, nullptr), raw.db, "plan");
                // The placeholders stay unbound, since EXPLAIN QUERY PLAN doesn't run the query;
                // column 3 holds the readable step.
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    std::fprintf(stderr, "plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
                sqlite3_finalize(stmt);
            }
        }
        documents::FolderListService service(session.db(), clock);
        const documents::SentBox box = service.sentBox(posts, user);
        // The time covers the fill, the plans if asked for, and this first sent box read.
        std::fprintf(stderr, "generated in %.1f s; sent box: %lld all, %lld in circulation, %lld finished\n",
                     double(QDateTime::currentMSecsSinceEpoch() - started) / 1000.0, qint64(box.all.size()),
                     qint64(box.inCirculation.size()), qint64(box.finished.size()));
        for (const documents::SearchScope scope : {documents::SearchScope::Desk, documents::SearchScope::SentBox,
                                                   documents::SearchScope::Cabinet}) {
            documents::SearchCriteria byTitle;
            byTitle.title = u"年度"_s;
            std::fprintf(stderr, "search %s: %lld rows\n", bench::utf8(documents::scopeWord(scope)).c_str(),
                         qint64(service.search(scope, byTitle, posts, user).size()));
        }
    }
};

// A function-local static, so the costly fill waits for the first call instead of running before
// main.
FolderWorld& folderWorld()
{
    static FolderWorld w;
    return w;
}

void BM_SentBoxService(benchmark::State& state)
{
    FolderWorld& w = folderWorld();
    documents::FolderListService service(w.session.db(), w.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.sentBox(w.posts, w.user));
}
BENCHMARK(BM_SentBoxService)->Unit(benchmark::kMillisecond);

// The statement is built and converted to UTF-8 before the loop, so only readAll is timed.
void BM_SentBoxRaw(benchmark::State& state)
{
    FolderWorld& w = folderWorld();
    bench::RawConnection raw(w.paths.embeddedDatabase(), [] { return folderBenchNow; });
    const auto statement = documents::FolderListService::sentBoxStatement(w.posts, w.user, std::nullopt);
    const std::string sql = bench::utf8(statement.sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.readAll(sql, statement.values));
}
BENCHMARK(BM_SentBoxRaw)->Unit(benchmark::kMillisecond);

documents::SearchCriteria folderTitleCriteria()
{
    documents::SearchCriteria c;
    c.title = u"年度"_s;
    return c;
}

// The benchmark argument is cast straight to SearchScope, so the Arg values must follow that
// enum's numbering; the label puts the scope's word beside each result.
void BM_SearchTitle(benchmark::State& state)
{
    FolderWorld& w = folderWorld();
    documents::FolderListService service(w.session.db(), w.clock);
    const auto scope = documents::SearchScope(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(service.search(scope, folderTitleCriteria(), w.posts, w.user));
    state.SetLabel(bench::utf8(documents::scopeWord(scope)));
}
BENCHMARK(BM_SearchTitle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_SearchTitleRaw(benchmark::State& state)
{
    FolderWorld& w = folderWorld();
    bench::RawConnection raw(w.paths.embeddedDatabase(), [] { return folderBenchNow; });
    const auto scope = documents::SearchScope(state.range(0));
    const auto statement = documents::FolderListService::searchStatement(scope, folderTitleCriteria(), w.posts, w.user);
    const std::string sql = bench::utf8(statement.sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.readAll(sql, statement.values));
    state.SetLabel(bench::utf8(documents::scopeWord(scope)));
}
BENCHMARK(BM_SearchTitleRaw)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// content is declared before views and so is destroyed after it, which keeps the parent widget
// alive for as long as the views use it. Posts and folder are set before the loop, leaving the
// refresh alone to be timed.
void BM_SentBoxWindow(benchmark::State& state)
{
    FolderWorld& w = folderWorld();
    QWidget content;
    content.resize(1000, 600);
    documents::DeskFolderViews views(w.session, &content, [](int) { return nullptr; },
                                     [](const platform::AppError&) {});
    views.setPosts(w.posts);
    views.showFolder(documents::FolderList::AllSent);
    content.show();
    for (auto _ : state)
        views.发件箱刷新();
}
BENCHMARK(BM_SentBoxWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { folderWorld(); });
}
