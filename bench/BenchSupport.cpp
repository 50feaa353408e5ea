#include "BenchSupport.h"

#include "platform/ProcessMemory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace bench {

int run(int argc, char** argv, const std::function<void()>& prepare)
{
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
