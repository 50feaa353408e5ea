#include "BenchBatch.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench::batch {
namespace {

struct Program {
    std::string name;
    Main main = nullptr;
    std::vector<std::unique_ptr<::benchmark::internal::Benchmark>> benchmarks;
};

std::vector<Program>& programs()
{
    static std::vector<Program> list;
    return list;
}

Program& program(const std::string& name)
{
    for (Program& p : programs()) {
        if (p.name == name)
            return p;
    }
    programs().push_back({name, nullptr, {}});
    return programs().back();
}

Program* find(const std::string& name)
{
    for (Program& p : programs()) {
        if (p.name == name && p.main)
            return &p;
    }
    return nullptr;
}

std::string baseName(const char* path)
{
    std::string name(path);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return name;
}

// Registers the program's benchmarks, in the order its file defines them,
// and runs its main. The other programs' benchmarks are never registered.
int run(Program& chosen, int argc, char** argv)
{
    for (auto& benchmark : chosen.benchmarks)
        ::benchmark::internal::RegisterBenchmarkInternal(benchmark.release());
    return chosen.main(argc, argv);
}

} // namespace

::benchmark::internal::Benchmark* keep(const char* name, ::benchmark::internal::Benchmark* benchmark)
{
    program(name).benchmarks.emplace_back(benchmark);
    return benchmark;
}

bool add(const char* name, Main main)
{
    program(name).main = main;
    return true;
}

} // namespace bench::batch

// Runs the benchmark program named by the program's own name (a link named
// after a benchmark file) or by its first argument; the rest of the arguments
// go to that program.
int main(int argc, char** argv)
{
    using namespace bench::batch;
    if (Program* chosen = find(baseName(argv[0])))
        return run(*chosen, argc, argv);
    if (argc > 1) {
        if (Program* chosen = find(argv[1])) {
            std::vector<char*> rest{argv[0]};
            rest.insert(rest.end(), argv + 2, argv + argc);
            rest.push_back(nullptr);
            return run(*chosen, argc - 1, rest.data());
        }
    }
    std::fprintf(stderr, "usage: %s <benchmark program> [benchmark arguments]\nprograms:\n", argv[0]);
    for (const Program& p : programs())
        std::fprintf(stderr, "  %s\n", p.name.c_str());
    return 2;
}
