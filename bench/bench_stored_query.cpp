// An ordinary custom print format, with and without the stored queries'
// budget (rows and memory counted as each row is read): a claim's header row
// and its 200 lines printed on the recording printer, and the list query
// alone over 5,000 lines of eight columns. The budget's argument is 1 for
// the client's own budget and 0 for none; each is run five times (mean,
// median and spread).
//   BM_PrintClaim/budget       CustomPrintDocument::打印 of one claim
//   BM_ListQuery/budget        CustomPrintFormats::listRows of 5,000 rows

#include "BenchSupport.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "print/CustomPrintDocument.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int claimLines = 200;
constexpr int listLines = 5000;

print::CustomPrintItem item(const QString& kind, double t, double l, double w, const QString& content = {})
{
    print::CustomPrintItem i;
    i.类别 = kind;
    i.T = t;
    i.L = l;
    i.W = w;
    i.内容 = content;
    i.字体 = u"宋体"_s;
    return i;
}

struct World : bench::BenchSession {
    print::CustomPrintFormat format;
    QList<print::CustomPrintItem> items;

    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        platform::Db& db = session.db();
        platform::Transaction tx(db);
        // Claim 1 with 200 lines, claim 2 with 5,000.
        db.exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 报销人, 制单人, 报销日期, 报销类型, 报销费用类别, 付款方式, CzyDH)"
                " VALUES ('2026-B-000001', 1, '0104', '吴刚', '吴刚', '2026-12-01 00:00:00.000', '预算', '办公费', '现金', '0010'),"
                " ('2026-B-000002', 2, '0104', '吴刚', '吴刚', '2026-12-01 00:00:00.000', '预算', '办公费', '现金', '0010')"_s);
        db.exec(u"WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1)"
                " INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH)"
                " SELECT h.报销单ID, '660201', '办公用品第' || k.j || '项', 100 + k.j * 1.25, '0010' FROM 报销单表 h JOIN k"
                " ON h.报销单编号 = '2026-B-000002' OR k.j <= %2"_s.arg(listLines).arg(claimLines));
        tx.commit();
        format.格式名称 = u"报销单"_s;
        format.Sql = u"SELECT h.报销单ID, h.报销单编号, h.报销人, h.报销日期, h.报销费用类别 FROM 报销单表 h"_s;
        format.LSql = u"SELECT d.报销单ID, d.科目代号, d.摘要, d.金额, d.CzyDH, h.报销单编号, h.报销人, h.报销日期"
                      " FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"_s;
        format.头部 = 40;
        format.列表 = 8;
        format.底部 = 20;
        items = {item(u"字段"_s, 5, 10, 60, u"报销单编号"_s), item(u"字段"_s, 5, 80, 40, u"报销人"_s),
                 item(u"字段"_s, 15, 10, 60, u"报销日期"_s), item(u"底部页码"_s, 5, 10, 40),
                 item(u"序号"_s, 1, 10, 10),           item(u"列表字段"_s, 1, 25, 30, u"科目代号"_s),
                 item(u"列表字段"_s, 1, 60, 80, u"摘要"_s), item(u"列表字段"_s, 1, 150, 30, u"金额"_s)};
    }

    // The client's budget (1) or none (0).
    void useBudget(bool on)
    {
        session.db().setStoredQueryBudget(on ? platform::Db::StoredQueryBudget{} : platform::Db::StoredQueryBudget{0, 0});
    }
};

World& world()
{
    static World w;
    return w;
}

print::DocumentConditions claim(int number)
{
    const QString text = u"2026-B-%1"_s.arg(number, 6, 10, QChar(u'0'));
    return {{{u"h.报销单编号"_s, text}}, {{u"h.报销单编号"_s, text}}};
}

// Each case with the client's budget (1) and with none (0), five times.
void withAndWithoutBudget(benchmark::internal::Benchmark* b)
{
    b->ArgName("budget")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_PrintClaim(benchmark::State& state)
{
    World& w = world();
    w.useBudget(state.range(0) != 0);
    print::CustomPrintDocument document(w.session.db(), w.printer, w.clock);
    for (auto _ : state) {
        w.printer.reset();
        if (!document.打印(w.format, w.items, claim(1)))
            state.SkipWithError("nothing printed");
    }
    w.useBudget(true);
}
BENCHMARK(BM_PrintClaim)->Apply(withAndWithoutBudget);

void BM_ListQuery(benchmark::State& state)
{
    World& w = world();
    w.useBudget(state.range(0) != 0);
    print::CustomPrintFormats formats(w.session.db());
    qsizetype rows = 0;
    for (auto _ : state)
        rows = formats.listRows(w.format, claim(2).list).size();
    if (rows != listLines)
        state.SkipWithError("not every line read");
    w.useBudget(true);
}
BENCHMARK(BM_ListQuery)->Apply(withAndWithoutBudget);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
