#pragma once

#include "BenchCheck.h"

#include <benchmark/benchmark.h>

// The start and end of a benchmark program's main, between which it
// registers its benchmarks:
//
//   if (!TakeBenchmarkArguments(argc, argv))
//       return 2;
//   BenchCheck check;
//   ... RegisterBenchmark ...
//   return RunBenchmarks(check);

// Takes the benchmark library's own arguments out of argc and argv; false,
// once the library has named it, for an argument nobody knows.
inline bool TakeBenchmarkArguments(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Runs the benchmarks chosen; the program's status: 1 when one of them
// measured a wrong result.
inline int RunBenchmarks(const BenchCheck& check)
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return check.Failed() ? 1 : 0;
}
