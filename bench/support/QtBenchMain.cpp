// The main of the benchmarks that need widgets: a QApplication on the offscreen platform (unless
// the caller chose one), then the registered benchmarks. Linked into each such benchmark.

#include "ClosedBeforeExit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchsupport::closeBeforeExit();
    return 0;
}
