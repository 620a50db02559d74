// The marking grid over a list of one million rows: showing it, going to its last row, and
// marking every row with the keypad's plus (the slowest mark operation). The grid's model reads
// the dataset in place; nothing is copied.
#include "widgets/TPlusDBGrid.h"

#include "data/MemTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kRows = 1'000'000;

// The lambda builds the table on the first call, because a function-local static is initialised
// once, and later calls return the same object. It is never deleted, so references to it stay
// valid until the process ends. The benchmarks share its current row as well as its data, so one
// that depends on the position has to set it itself.
data::MemTable& list() {
    static data::MemTable* table = [] {
        auto* t = new data::MemTable;
        t->addFieldDef({"ID", data::FieldType::Integer});
        t->addFieldDef({"NAME", data::FieldType::String, 40});
        t->addFieldDef({"AMOUNT", data::FieldType::Float});
        t->open();
        t->beginLoad(kRows);
        for (int i = 0; i < kRows; ++i) {
            // IDs run one ahead of the loop index: i = 4 gives ID 5 and AMOUNT 5.0, and the last
            // row has ID 1000000.
            const core::Variant row[] = {core::Variant(std::int64_t(i + 1)),
                                         core::Variant("Клиент " + std::to_string(i)),
                                         core::Variant(i * 1.25)};
            t->loadRecord(row);
        }
        t->endLoad();
        return t;
    }();
    return *table;
}

// sendEvent delivers the key before it returns, so the event can live on the stack and the caller
// sees the grid after its key handling.
void press(widgets::TPlusDBGrid& grid, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&grid, &event);
}

void OpenAndShow(benchmark::State& state) {
    data::MemTable& t = list();
    for (auto _ : state) {
        widgets::TPlusDBGrid grid;
        grid.resize(800, 600);
        grid.setDataSet(&t);
        grid.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
}

void ScrollToTheEnd(benchmark::State& state) {
    data::MemTable& t = list();
    widgets::TPlusDBGrid grid;
    grid.resize(800, 600);
    grid.setDataSet(&t);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // Each pass goes back to the first row, otherwise from the second pass on the list would
        // already stand at its end and the key would have no distance to cover.
        t.first();
        QApplication::processEvents();
        press(grid, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        if (t.recNo() != kRows) state.SkipWithError("not at the end");
    }
}

void MarkAll(benchmark::State& state) {
    data::MemTable& t = list();
    widgets::TPlusDBGrid grid;
    grid.resize(800, 600);
    grid.setDataSet(&t);
    const QString keys = state.range(0) ? "ID" : "";
    grid.Mark().setPrimaryField(keys);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Other key fields discard the marks at once (clearing them one by one is not measured).
        grid.Mark().setPrimaryField("NAME");
        grid.Mark().setPrimaryField(keys);
        t.first();
        state.ResumeTiming();
        press(grid, Qt::Key_Plus, Qt::KeypadModifier);
        QApplication::processEvents();
        if (grid.MarkCount() != kRows) state.SkipWithError("not every row marked");
    }
}

BENCHMARK(OpenAndShow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScrollToTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MarkAll)->Arg(0)->Arg(1)->ArgName("byKey")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // This has to precede the QApplication, which picks its platform plugin while it is
    // constructed. A platform already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Filling the table here keeps the load of a million rows out of the first benchmark's time.
    list();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
