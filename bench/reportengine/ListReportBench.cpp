// A list-driven report end to end on the embedded database: 1,000 marked clients with 100
// transactions each; per client the work procedure runs, then the workbook of 100,000 rows is
// built and saved. Goal: under 2 s.
//
//   build/release/bench/bench_listreport
#include "DemoReports.h"

#include "schema/core/StandIn.h"

#include "ini/LocalFolders.h"

#include "db/Query.h"
#include "db/Session.h"

#include "data/MemTable.h"

#include "core/DateTime.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds a throwaway database in a temporary folder, then times a list-driven report over it in
// two parts, preparing and saving. makeDatabase fills the tables and hands back the folder, which
// serves as the database server, as two of the three local folders and as the place the workbook
// is saved to. The client list is read once, before the loop, and each iteration makes, runs and
// releases a report of its own over that one list.
constexpr int kClients = 1000;
constexpr int kRowsPerClient = 100;
const char* const kPassword = "bench-admin-password";

// A stand-in database holding only what the report reads.
fs::path makeDatabase() {
    const fs::path server =
        fs::temp_directory_path() / ("tess-listreport-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would bring its old rows along.
    fs::remove_all(server);
    fs::create_directories(server);
    schema::createSchema({server.string(), "TESSARON5", "ADMIN", kPassword});
    db::Session s;
    s.connect({server.string(), "ADMIN", kPassword, "TESSARON5"});
    db::Transaction t(s);
    s.execute("INSERT INTO SERVICE (ID, NAME, MEASUREMENT) VALUES (1, 'ДТ', 'л')");
    s.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
              std::to_string(kClients) +
              ") INSERT INTO CLIENT (ID, WHO, NAME) SELECT I, 1, 'Клиент ' || I FROM N");
    s.execute(
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < " +
        std::to_string(kClients * kRowsPerClient - 1) +
        ") INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, AFTER_PRICE, "
        "AFTER_SUMPRICE) SELECT I + 1, '2024-01-' || printf('%02d', 1 + I % 28) || ' "
        "10:00:00.000', "
        "'2024-02-01 00:00:00.000', 1, 1 + I / " +
        std::to_string(kRowsPerClient) +
        ", 1, 1, 1, 1, 1, 1, 1, 10 + I % 7, 1.5, (10 + I % 7) * 1.5 FROM N");
    // The report reads through another session, which sees these rows only once they are
    // committed.
    t.commit();
    return server;
}

void BM_ListReport(benchmark::State& state) {
    schema::registerStandIn();
    const fs::path server = makeDatabase();
    const fs::path program = ini::LocalFolders::programFolder().parent_path() / "bin";
    ini::LocalFolders::setOverride(ini::LocalFolders{program, server, server});
    db::Session session;
    session.connect({server.string(), "ADMIN", kPassword, "TESSARON5"});
    data::MemTable clients;
    db::Query list(&session);
    list.setSql("SELECT ID, WHO, NAME, '+' AS RCHECK FROM V_CLIENTS ORDER BY ID");
    list.openInto(clients);

    // Seconds: database to filled workbook (the work procedure per client and the rows), and
    // saving.
    double preparing = 0, saving = 0;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    for (auto _ : state) {
        auto* dm = framework::TQMVBaseDM::Create<demoreports::TDemoTransactionsDM>(
            nullptr, &session, "TESSARON5", &clients);
        framework::IEXLReportDM* report = dm->reportInterface();
        report->SetTitle("Транзакции");
        report->SetPeriod(core::DateTime::fromDate(2024, 1, 1),
                          core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59, 999));
        const auto start = Clock::now();
        report->PrepareReport();
        preparing += seconds(start);
        const auto saveStart = Clock::now();
        // SkipWithError does not leave the function, so the removal and the release below still
        // run after a failed save.
        if (!report->SaveToFile((server / "Transactions.xls").string()))
            state.SkipWithError("not saved");
        saving += seconds(saveStart);
        // Neither this removal nor the release counts in the two sums, though the library's own
        // time per iteration includes them.
        fs::remove(report->GetSavedFileName());
        report->release();
    }
    state.counters["rows"] = double(kClients * kRowsPerClient);
    // Milliseconds per run.
    state.counters["prepare_ms"] = 1000 * preparing / double(state.iterations());
    state.counters["save_ms"] = 1000 * saving / double(state.iterations());
    // The session lets go of the database before its folder is deleted.
    session.disconnect();
    ini::LocalFolders::setOverride(std::nullopt);
    fs::remove_all(server);
}
BENCHMARK(BM_ListReport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
