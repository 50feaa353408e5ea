// Login against a large organisation: 10,000 employees holding 30,000 posts.
// Measures the login from pressing OK to the post list on the screen
// (settings read, connection opened, password checked, posts listed).

#include "BenchSupport.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "shell/LoginService.h"
#include "shell/frmLogin.h"

#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
