// Database benchmarks on the large seed (a million transactions). The database is made once
// under the build tree (bench/db-large), before the first benchmark, and reused by later runs.
// With TESS_BENCH_SERVER set to a PostgreSQL server (whose connection-string user may create
// schemas and roles) the same benchmarks run there; its schema is made once as well.
// Rows per second are of the wall clock.
//
//   bench/bench_db --benchmark_counters_tabular=true
//   scripts/with-postgres sh -c 'TESS_BENCH_SERVER=$TESS_TEST_POSTGRES
//   build/release/bench/bench_db'

#include "support/ClosedBeforeExit.h"
#include "support/LargeDatabase.h"

#include "schema/core/StandIn.h"
#include "schema/engine/Turnover.h"

#include "db/Query.h"
#include "db/Session.h"

#include <benchmark/benchmark.h>

#ifdef TESS_HAVE_DATA
#include "data/MemTable.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

const char* kSchema = "TESSARON5";

// The large database, made (or found) once per run.
const benchdb::LargeDb& largeDb() {
    static const benchdb::LargeDb db = benchdb::largeDatabase("db-large");
    return db;
}

db::Session& session() {
    static db::Session s;
    if (!s.isConnected()) {
        schema::registerStandIn();
        const benchdb::LargeDb& d = largeDb();
        benchsupport::closedBeforeExit(s).connect({d.server, "ADMIN", d.password, kSchema});
    }
    return s;
}

void countRows(benchmark::State& state, std::size_t rows) {
    state.counters["rows"] = double(rows);
    // A rate counter divides by the benchmark's time, which is the wall clock (UseRealTime).
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

const char* kQuery100k =
    "SELECT T.ID, T.DATEOF, T.ID_KARTY, T.ID_CLIENT, T.WHO, T.ID_SERVICE, T.AMOUNT, T.AFTER_PRICE, "
    "T.AFTER_SUMPRICE, T.DISCONT FROM &shema.TRN T WHERE T.ID <= :N ORDER BY T.ID";

#ifdef TESS_HAVE_DATA
// The goal: a query of 100,000 rows opened into a dataset at 500,000 rows per second or more.
void BM_OpenQueryIntoDataSet100k(benchmark::State& state) {
    db::Query q(&session());
    q.setSql(kQuery100k);
    q.setSchema(kSchema);
    q.setParam("N", std::int64_t(100'000));
    data::MemTable table;
    std::size_t rows = 0;
    for (auto _ : state) {
        q.openInto(table);
        rows = std::size_t(table.recordCount());
        benchmark::DoNotOptimize(rows);
    }
    countRows(state, rows);
}
BENCHMARK(BM_OpenQueryIntoDataSet100k)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
#endif

// The cursor alone: what the database and the value conversion cost.
void BM_CursorStream100k(benchmark::State& state) {
    db::Query q(&session());
    q.setSql(kQuery100k);
    q.setSchema(kSchema);
    q.setParam("N", std::int64_t(100'000));
    std::size_t rows = 0;
    db::Row row;
    for (auto _ : state) {
        auto cursor = q.openCursor();
        rows = 0;
        while (cursor.next()) {
            cursor.readRow(row);
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    countRows(state, rows);
}
BENCHMARK(BM_CursorStream100k)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Rows kept as a row set (what package routines return).
void BM_OpenQuery100k(benchmark::State& state) {
    db::Query q(&session());
    q.setSql(kQuery100k);
    q.setSchema(kSchema);
    q.setParam("N", std::int64_t(100'000));
    std::size_t rows = 0;
    for (auto _ : state) {
        q.open();
        rows = q.rows().size();
        benchmark::DoNotOptimize(rows);
    }
    countRows(state, rows);
}
BENCHMARK(BM_OpenQuery100k)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TurnoverMonthByClientService(benchmark::State& state) {
    const auto from = core::DateTime::fromDate(2024, 2, 1);
    const auto to = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);
    db::Session& s = session();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = schema::engine::turnoverByClientService(s, from, to).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["groups"] = double(rows);
}
BENCHMARK(BM_TurnoverMonthByClientService)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

// The large database is made (or opened) before any benchmark runs, so that no clock counts
// its creation.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    session();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchsupport::closeBeforeExit();
    return 0;
}
