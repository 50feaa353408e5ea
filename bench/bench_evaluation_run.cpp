// Starting an evaluation run on the embedded database: 300 evaluated
// departments, a system of 10 subjective items with 8 scorer rows each
// (four superior scorers for all objects, four independent scorers), from
// the start button to the last score row: 300 sheets, 3,000 sheet items and
// 24,000 score rows, written in one transaction. Each iteration starts a run
// of its own name.
//   BM_StartRun   RunService::start of one run

#include "BenchSupport.h"
#include "evaluation/run/RunService.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/Transaction.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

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
        platform::Db& db = session.db();
        platform::Transaction tx(db);
        systemId = db.insert(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 考评负责部门代号, 考评岗位代号)"
                             " VALUES ('BK01', '基准考核', '针对部门考核', 'B0', 'BGW0')"_s,
                             {}, u"标识ID"_s);
        for (int i = 1; i <= itemTotal; ++i) {
            const qint64 item = db.insert(
                u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 直接打分,"
                " 等级分值, 满分值, 上评, 下评, 独评, 互评, 自评, 有互评, 有自评, 本部门互评, 上评权重组成)"
                " VALUES (?, ?, ?, '主观数据', '无', '标准', 10, 1, 0, '100', 60, 0, 40, 0, 0, 0, 0, 0, '100|0|0')"_s,
                {systemId, u"X%1"_s.arg(i, 2, 10, QChar(u'0')), u"项目%1"_s.arg(i)}, u"项目ID"_s);
            for (int s = 1; s <= 4; ++s) {
                db.exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重)"
                        " VALUES (?, '上评', 'A 全部对象', 'B0', ?, 25)"_s,
                        {item, u"BS%1"_s.arg(s)});
                db.exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 考评打分部门代号, 考评打分岗位代号, 权重)"
                        " VALUES (?, '独评', 'B0', ?, 10)"_s,
                        {item, u"BI%1"_s.arg(s)});
            }
        }
        tx.commit();
        for (int o = 1; o <= objectTotal; ++o)
            objects.append({u"B%1"_s.arg(o, 3, 10, QChar(u'0')), u"部门%1"_s.arg(o), u"BH%1"_s.arg(o)});
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_StartRun(benchmark::State& state)
{
    World& w = world();
    evaluation::run::RunService service(w.session);
    evaluation::run::RunService reader(w.session);
    int run = 0;
    for (auto _ : state) {
        evaluation::run::StartRequest request;
        request.system = *reader.system(w.systemId);
        request.run = {w.systemId, QDate(2026, 1, 1), QDate(2026, 3, 31), u"第%1次"_s.arg(++run)};
        request.objects = w.objects;
        benchmark::DoNotOptimize(service.start(request));
    }
    const qint64 rows = w.session.db().scalar(u"SELECT COUNT(*) FROM 考评打分表"_s).toLongLong();
    std::fprintf(stderr, "%d runs, %lld score rows in all\n", run, rows);
}
BENCHMARK(BM_StartRun)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
