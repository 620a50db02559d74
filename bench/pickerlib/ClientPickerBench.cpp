// What the client picker costs over a large network: the demo database with 100,000 more
// firms, the picker opened through Pickerlib.so's GetClientList until its grid shows the rows,
// and one change of the client filter (a click on a kind, state or type) until the grid shows
// the filtered rows.
//
//   bench/bench_pickers

#include "support/ClosedBeforeExit.h"
#include "support/DemoDatabase.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"

#include "core/MessageService.h"
#include "core/TDBItemList.h"
#include "db/Driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

using benchdb::kSchema;
// The new ids run from 1000 to 100999.
constexpr int kClients = 100000;

// The static lambda fills the database on the first call, and later calls only return the same
// session. Each benchmark calls this before its timing starts, so the inserts don't count in its
// figures.
db::Session& session() {
    static db::Session s;
    static const bool connected = [] {
        benchdb::makeDemoDatabase(benchsupport::closedBeforeExit(s), "pickers");
        db::Connection& c = s.connection();
        // One transaction holds the inserts of the whole loop, so there is a single commit for
        // 100,000 rows.
        c.begin();
        auto insert = c.prepare(
            "INSERT INTO TESSARON5.CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, INN, DOGOVOR) "
            "VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6)");
        for (int i = 0; i < kClients; ++i) {
            const int id = 1000 + i;
            // The one prepared statement serves every row, so it is reset before the next values
            // are bound.
            insert->reset();
            insert->bind(0, id);
            insert->bind(1, "Клиент " + std::to_string(id));
            insert->bind(2, i % 3);
            // Every eleventh firm is out of work, 9,091 of the 100,000, while the type cycles
            // through 0, 1 and 2. For i = 11 the row has id 1011, type 2, IN_WORK 0 and INN
            // 7800001011.
            insert->bind(3, i % 11 == 0 ? 0 : 1);
            insert->bind(4, std::to_string(7800000000LL + id));
            insert->bind(5, "Д-" + std::to_string(id));
            while (insert->step()) {
            }
        }
        c.commit();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        core::MessageService::install(std::make_shared<core::RecordingMessageService>());
        return true;
    }();
    (void)connected;
    return s;
}

// Gives null until the picker is visible, which the caller's timer takes as a sign to try again on
// its next tick.
QWidget* picker() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "TSelectFirm") return w;
    return nullptr;
}

// Runs GetClientList; `inside` runs once the picker shows, then the picker is cancelled.
void runPicker(const std::function<void(QWidget&)>& inside) {
    // The timer is started before GetClientList, because only the event loop running inside that
    // call can reach the open picker.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* w = picker()) {
            // Stopped before `inside` runs, so that events handled there can't start the callback
            // a second time.
            timer.stop();
            inside(*w);
            w->findChild<QAbstractButton*>("CancelBtn")->click();
        }
    });
    timer.start(0);
    core::TDBItemList list;
    framework::callPickerlib<framework::TPlGetList>("GetClientList", &session(), kSchema, &list);
}

void OpenClientPicker(benchmark::State& state) {
    session();
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runPicker([&](QWidget& w) {
            rows = w.findChild<QTableView*>("DBGrid1")->model()->rowCount();
            // The clock is read before CancelBtn is clicked, so closing the picker stays out of
            // the figure.
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        });
    }
    state.counters["rows"] = rows;
}
// Manual time makes the benchmark report what SetIterationTime was given instead of the whole loop
// body.
BENCHMARK(OpenClientPicker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void FilterClientPicker(benchmark::State& state) {
    session();
    // All iterations run inside one open picker, so opening and cancelling it aren't measured.
    runPicker([&](QWidget& w) {
        const char* clicks[] = {"rbAllStates",  "cbConsignee", "btnFilial",
                                "rbAllClients", "cbConsignee", "rbInWork"};
        auto* grid = w.findChild<QTableView*>("DBGrid1");
        int i = 0, rows = 0;
        for (auto _ : state) {
            // The clicks go round in order: the seventh iteration presses rbAllStates again. The
            // rows counter keeps the count after the last click only, so it depends on where in
            // the round the run stopped.
            w.findChild<QAbstractButton*>(clicks[i++ % 6])->click();
            rows = grid->model()->rowCount();
        }
        state.counters["rows"] = rows;
    });
}
BENCHMARK(FilterClientPicker)->Unit(benchmark::kMillisecond);

}  // namespace
