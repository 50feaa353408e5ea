// Login against a large organisation: 10,000 employees holding 30,000 posts.
// Measures the login from pressing OK to the post list on the screen
// (settings read, connection opened, password checked, posts listed).
//
// And log-on to an embedded file of the last release's version whose own
// table (a user's, 300,000 rows, a date column and its index) compares dates
// by the order named as version 3 named it and rightly holds its rows in it,
// against log-on to a fresh demo file: the connection opened as the login
// window opens it (the upgrade's checks, its runner doing the work at once),
// the password checked and the posts listed.
//   BM_LogOnToAFileInItsOwnOrder  each iteration a log-on to either file,
//                                 timed in processor time; the counter
//                                 "ratio" is the older file's over the fresh
//                                 one's, at most 1.2 (a ratio beyond it is the
//                                 benchmark's error), and "first_s" the first
//                                 log-on to the older file, made before, which
//                                 reads the table once.

#include "BenchSupport.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "shell/Connection.h"
#include "shell/LoginService.h"
#include "shell/frmLogin.h"

#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int employees = 10000;
constexpr int postsPerEmployee = 3;
constexpr int departments = 200;

QString staff(int i) { return u"%1"_s.arg(i, 5, 10, QChar(u'0')); }

void fillOrganisation(platform::Db& db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '职能部门')"_s);
    db.exec(u"INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗')"_s);
    for (int d = 0; d < departments; ++d)
        db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES (?, ?, '01')"_s,
                {u"D%1"_s.arg(d, 4, 10, QChar(u'0')), u"部门%1"_s.arg(d)});
    for (int e = 0; e < employees; ++e) {
        db.exec(u"INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES (?, ?, '123')"_s, {staff(e), u"员工%1"_s.arg(e)});
        for (int p = 0; p < postsPerEmployee; ++p) {
            const QString post = u"P%1-%2"_s.arg(staff(e)).arg(p);
            db.exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号)"
                    " VALUES (?, ?, ?, '01', ?)"_s,
                    {post, u"岗位%1"_s.arg(p), u"D%1"_s.arg((e + p) % departments, 4, 10, QChar(u'0')), staff(e)});
            db.exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES (?, ?, ?)"_s,
                    {staff(e), post, p == 0});
        }
    }
    tx.commit();
}

struct World : bench::BenchSession {
    World()
    {
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        platform::Transaction tx(session.db());
        for (const QString& t : {u"岗位员工new"_s, u"岗位信息new"_s, u"员工档案"_s, u"职能部门new"_s,
                                 u"职能部门类别"_s, u"岗位类别"_s})
            session.db().exec(u"DELETE FROM "_s + t);
        tx.commit();
        fillOrganisation(session.db());
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_LoginServiceOnly(benchmark::State& state)
{
    World& w = world();
    shell::LoginService login(w.session.db(), w.machineSettings);
    int i = 0;
    for (auto _ : state) {
        const QString name = staff((i++ * 7919) % employees);
        benchmark::DoNotOptimize(login.checkPassword(name, u"123"_s));
        benchmark::DoNotOptimize(login.posts(name));
    }
}
BENCHMARK(BM_LoginServiceOnly)->Unit(benchmark::kMillisecond);

void BM_PressOkToPostList(benchmark::State& state)
{
    World& w = world();
    shell::frmLogin login(w.session, QString());
    login.onEndProgram = [] {};
    if (login.Form_Load())
        login.show();
    auto* user = login.findChild<QLineEdit*>(u"TxtUser"_s);
    auto* password = login.findChild<QLineEdit*>(u"txtPassword"_s);
    auto* list = login.findChild<QListWidget*>(u"List1"_s);
    int i = 0;
    for (auto _ : state) {
        user->setText(staff((i++ * 7919) % employees));
        password->setText(u"123"_s);
        login.cmdOK_Click();
        if (list->count() != postsPerEmployee)
            state.SkipWithError("the post list is not complete");
    }
}
BENCHMARK(BM_PressOkToPostList)->Unit(benchmark::kMillisecond);

constexpr int ownRows = 300000;
constexpr double bound = 1.2;

// The work of an upgrade done at once, on this thread, where the login
// window does it under its notice.
const platform::UpgradeRunner atOnce = [](const QString&, const std::function<void()>& work) { work(); };

// One log-on of employee 0001 to the session's file, in processor time.
double logOn(bench::BenchSession& w)
{
    return bench::processorSecondsOf([&] {
        w.session.db().close();
        if (!shell::OpenConnection(w.session, {}, {}, {}, {}, atOnce))
            qFatal("the file did not open");
        const shell::LoginService login(w.session.db(), w.machineSettings);
        if (!login.checkPassword(u"0001"_s, u"123"_s) || login.posts(u"0001"_s).isEmpty())
            qFatal("employee 0001 did not log on");
    });
}

struct OwnOrderWorld {
    bench::BenchSession fresh;
    bench::BenchSession older;
    double first = 0;

    OwnOrderWorld()
    {
        platform::openEmbeddedDatabase(fresh.session.db(), fresh.paths.embeddedDatabase(), fresh.clock.today());
        platform::Db& db = older.session.db();
        platform::openEmbeddedDatabase(db, older.paths.embeddedDatabase(), older.clock.today());
        platform::Transaction tx(db);
        db.exec(u"CREATE TABLE 值班记录 (工号 NVARCHAR(20), 值班日期 DATETIME COLLATE SQLDATE NOT NULL)"_s);
        db.exec(u"CREATE INDEX IX_值班记录_值班日期 ON 值班记录 (值班日期)"_s);
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1)"
                " INSERT INTO 值班记录 (工号, 值班日期) SELECT printf('%04d', i % 300),"
                " CASE i % 2 WHEN 0 THEN date('2020-01-01', '+' || (i / 300) || ' days')"
                " ELSE replace(date('2020-01-01', '+' || (i / 300) || ' days'), '-', '/') END FROM n"_s.arg(ownRows));
        tx.commit();
        first = logOn(older);
        logOn(fresh);
    }
};

OwnOrderWorld& ownOrderWorld()
{
    static OwnOrderWorld w;
    return w;
}

void BM_LogOnToAFileInItsOwnOrder(benchmark::State& state)
{
    OwnOrderWorld& w = ownOrderWorld();
    double older = 0;
    double fresh = 0;
    for (auto _ : state) {
        fresh += logOn(w.fresh);
        const double seconds = logOn(w.older);
        older += seconds;
        state.SetIterationTime(seconds);
    }
    const double ratio = fresh > 0 ? older / fresh : 0;
    state.counters["older_s"] = older / double(state.iterations());
    state.counters["fresh_s"] = fresh / double(state.iterations());
    state.counters["first_s"] = w.first;
    state.counters["ratio"] = ratio;
    if (ratio > bound) {
        const std::string error = u"a log-on to the older file took %1 times one to a fresh file (the bound is %2)"_s
                                      .arg(ratio, 0, 'f', 2)
                                      .arg(bound)
                                      .toStdString();
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LogOnToAFileInItsOwnOrder)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
