// What opening the cash-collection window costs over 2,000 terminals of the operating centre:
// the window made and shown, its list read with the last collection of each terminal, the
// collection-time filter applied at the server's time and every row coloured by its band. The
// large seed gets 2,000 terminals with three collection sessions each for the run, in a
// transaction that is rolled back afterwards. Goal: under 0.5 s. The machine's load is printed
// beside the figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_cashpickup
//   build/release/bench/bench_cashpickup
#include "TFrmTerminal.h"

#include "support/ChildRun.h"
#include "support/ClosedBeforeExit.h"
#include "support/LargeDatabase.h"

#include "core/MessageService.h"
#include "ini/LocalFolders.h"

#include "db/Session.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kTerminals = 2000;

db::Session& session() {
    static db::Session s;
    static const bool made = [] {
        const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
        benchsupport::closedBeforeExit(s).connect({d.server, "ADMIN", d.password, d.schema});
        s.connection().begin();
        // Terminals 10000 on, over the own points of sale, each collected three times.
        for (int i = 0; i < kTerminals; ++i) {
            const int pos = 1 + i % 5, branch = pos <= 3 ? 1 : 2, number = 10000 + i;
            s.execute(
                "INSERT INTO TERMINAL (ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, NAME, "
                "SERIAL_NUM, IN_WORK, DATE_INSTALL) VALUES (1, :B, :P, :N, :NAME, :SN, 1, "
                "'2023-01-01 00:00:00')",
                {{"B", branch},
                 {"P", pos},
                 {"N", number},
                 {"NAME", "Терминал " + std::to_string(number)},
                 {"SN", "SN" + std::to_string(number)}});
            for (int k = 0; k < 3; ++k)
                s.execute(
                    "INSERT INTO COLLECTION_SESSION (ID, ID_EMITENT, NUM_TERMINAL, DATE_START, "
                    "DATE_STOP, SUCCESS, TRN_COUNT) VALUES (:ID, 1, :N, :D, :D, 1, 3)",
                    {{"ID", 100000 + 3 * i + k},
                     {"N", number},
                     {"D", core::DateTime::fromDateTime(2024, 3, 20, 11, 0, 0)
                               .addDays(-double((i * 7 + k * 13) % 72) / 24.0)}});
        }
        s.setStateValue("CLOCK",
                        core::Variant(core::DateTime::fromDateTime(2024, 3, 20, 12, 0, 0)));
        return true;
    }();
    (void)made;
    return s;
}

void OpenTerminalWindow(benchmark::State& state) {
    db::Session& s = session();
    const std::filesystem::path folder = std::filesystem::path(TESS_BENCH_DIR) / "cashpickup";
    std::filesystem::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    int rows = 0;
    for (auto _ : state) {
        auto* window = framework::TComBaseForm::create<cashpickup::TFrmTerminal>(
            framework::FormArgs{nullptr, "", &s, "TESSARON5"});
        window->show();
        QApplication::processEvents();
        auto* grid = window->findChild<QTableView*>("DBGrd_Term");
        rows = grid->model()->rowCount();
        // Every row's colour is worked out, as the grid paints it.
        for (int row = 0; row < rows; ++row)
            benchmark::DoNotOptimize(grid->model()->index(row, 2).data(Qt::BackgroundRole));
        delete window;
    }
    state.counters["terminals"] = rows;
    state.counters["load"] = benchsupport::loadAverage();
    state.SetLabel("goal: under 500 ms");
}
BENCHMARK(OpenTerminalWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
