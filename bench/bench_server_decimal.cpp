// A decimal column's value as it comes from the server's driver (its exact
// text under the high precision) turned into a row's value, beside the
// driver's own conversion of the same text to a double.
//   BM_DriverDouble     the text to a double, as the driver converts it
//   BM_ServerDecimal    the row's value: the double, or the text where the
//                       double would not read back as the same amount

#include "BenchSupport.h"
#include "platform/db/Db.h"

#include <QStringList>
#include <QVariant>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Amounts as lists show them, a rate of many places, and one amount past
// 10^13 whose cents a double would move.
const QVariantList& driverTexts()
{
    static const QVariantList texts = [] {
        QVariantList out;
        for (const QString& t : {u"12.5600"_s, u"-1234567.8900"_s, u"100.0000"_s, u"0.0001"_s, u"88888.8800"_s,
                                 u"0.333333333333333"_s, u"12345678901234.5600"_s, u"350.0000"_s})
            out.append(QVariant(t));
        return out;
    }();
    return texts;
}

void BM_DriverDouble(benchmark::State& state)
{
    const QVariantList& texts = driverTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        bool ok = false;
        const QVariant v(static_cast<const QString*>(texts.at(i).constData())->toDouble(&ok));
        benchmark::DoNotOptimize(v);
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_DriverDouble)->Unit(benchmark::kNanosecond);

void BM_ServerDecimal(benchmark::State& state)
{
    const QVariantList& texts = driverTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        const QVariant v = platform::serverDecimal(texts.at(i));
        benchmark::DoNotOptimize(v);
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_ServerDecimal)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv);
}
