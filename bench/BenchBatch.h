#pragma once

// Included first by the unit of a batch of benchmark files (bench/CMakeLists.txt),
// after the benchmark library's header: BENCHMARK and BENCHMARK_CAPTURE then
// keep each benchmark, made and set up as the library's macros do, for the
// program of the file it stands in (QUENLOR_BENCH_PROGRAM, which the unit
// defines before each file) rather than registering it. The batch program's
// main registers the benchmarks of the one program its command names and runs
// that program's main, so that each program runs, lists and filters its own
// benchmarks alone.

#include <benchmark/benchmark.h>

namespace bench::batch {

using Main = int (*)(int argc, char** argv);

// Keeps a benchmark for `program`, unregistered, in the order kept.
::benchmark::internal::Benchmark* keep(const char* program, ::benchmark::internal::Benchmark* benchmark);

// Adds a program to the batch: its name and its main.
bool add(const char* program, Main main);

} // namespace bench::batch

#undef BENCHMARK
#define BENCHMARK(...)                                                                            \
    BENCHMARK_PRIVATE_DECLARE(_benchmark_) = (::bench::batch::keep(                               \
        QUENLOR_BENCH_PROGRAM, new ::benchmark::internal::FunctionBenchmark(#__VA_ARGS__, &__VA_ARGS__)))

#undef BENCHMARK_CAPTURE
#define BENCHMARK_CAPTURE(func, test_case_name, ...)                                              \
    BENCHMARK_PRIVATE_DECLARE(func) = (::bench::batch::keep(                                      \
        QUENLOR_BENCH_PROGRAM,                                                                    \
        new ::benchmark::internal::FunctionBenchmark(#func "/" #test_case_name,                   \
                                                     [](::benchmark::State& st) { func(st, __VA_ARGS__); })))

// The library's other ways to register (templates, fixtures) would register at
// start-up for every program of the batch: a file of a batch uses neither.
#undef BENCHMARK_TEMPLATE
#undef BENCHMARK_TEMPLATE1
#undef BENCHMARK_TEMPLATE2
#undef BENCHMARK_F
#undef BENCHMARK_DEFINE_F
#undef BENCHMARK_REGISTER_F
#undef BENCHMARK_TEMPLATE_F
#undef BENCHMARK_TEMPLATE1_F
#undef BENCHMARK_TEMPLATE2_F
#undef BENCHMARK_TEMPLATE_DEFINE_F
#undef BENCHMARK_TEMPLATE1_DEFINE_F
#undef BENCHMARK_TEMPLATE2_DEFINE_F
