// The main of the benchmarks that need widgets: a QApplication on the offscreen platform (unless
// the caller chose one), then the registered benchmarks. Linked into each such benchmark.

#include "BenchmarkMain.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return benchsupport::runRegisteredBenchmarks(argc, argv);
}
