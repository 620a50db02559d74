#pragma once

// The body of a benchmark program's main: the registered benchmarks, then the sessions closed
// before the statics go (ClosedBeforeExit.h). Returns main's exit status.

#include "ClosedBeforeExit.h"

#include <benchmark/benchmark.h>

namespace benchsupport {

inline int runRegisteredBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeBeforeExit();
    return 0;
}

}  // namespace benchsupport
