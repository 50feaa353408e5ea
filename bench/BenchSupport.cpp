/*
 * Fills a department evaluation system for the benchmarks and runs a benchmark program from start
 * to shutdown. The two functions do not call each other: data is filled from the prepare callback
 * handed to run, before any timing starts.
 */
#include "BenchSupport.h"

#include "platform/core/ProcessMemory.h"
#include "platform/db/Transaction.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace bench {

qint64 addDepartmentSystem(platform::Db& db, int items, const QString& standard)
{
    platform::Transaction tx(db);
    const qint64 system = db.insert(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 考评负责部门代号, 考评岗位代号, 启用日期)"
                                    " VALUES ('BK01', '基准考核', '针对部门考核', 'B0', 'BGW0', ?)"_s,
                                    {QDateTime(QDate(2025, 1, 1), QTime(0, 0))}, u"标识ID"_s);
    for (int i = 1; i <= items; ++i) {
        // The number is padded to two digits, so item 1 is X01 and item 100 is X100. The returned
        // key ties the eight scorer rows below to this item.
        const qint64 item = db.insert(
            u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 直接打分,"
            " 等级分值, 满分值, 上评, 下评, 独评, 互评, 自评, 有互评, 有自评, 本部门互评, 上评权重组成)"
            " VALUES (?, ?, ?, '主观数据', '无', ?, 10, 1, 0, '100', 60, 0, 40, 0, 0, 0, 0, 0, '100|0|0')"_s,
            {system, u"X%1"_s.arg(i, 2, 10, QChar(u'0')), u"考评项目第%1项"_s.arg(i), standard}, u"项目ID"_s);
        // Each pass adds one 上评 post at weight 25 and one 独评 post at weight 10, so four passes sum
        // to 100 and 40.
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
    return system;
}

int run(int argc, char** argv, const std::function<void()>& prepare)
{
    // Set before the QApplication is made, since Qt picks its platform plugin in that constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepFreedMemoryForReuse();   // as the client's own start does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
