// A report of 100,000 rows (or of --rows=N) end to end: title, two group levels, master data
// of ten columns, group footers and a summary with SUM totals, saved as .xlsx; and the same
// report written by exceljs (bench/reportengine/peer) in the same run. Each runs in a process
// of its own, timed from its start to its saved file; the peak memory of each and the
// machine's load are printed beside the times. Run it under taskset to choose the cores.
//
//   build/release/bench/bench_reportengine [--rows=N] [--no-peer]
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/FormatSettings.h"

#include "core/OrderedPipeline.h"
#include "support/ChildRun.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using reportengine::TEXLReport;
using T = reportengine::TEXLReportBandType;

// Times a templated report from in-memory rows to a saved workbook in a child process, and runs a
// Node script with the same row count beside it. main reads the options, then registers and runs
// the benchmarks; BM_ReportEndToEnd writes the template and has the child fill a table and build
// the report, while BM_ExceljsPeer starts the script. Both leave their results in the globals ours
// and peer, so main can print its summary only after the benchmarks have run. Progress lines
// inside the child use peakMemoryKb, whose value Linux gives in kilobytes.
long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lays out seven rows that buildReport later names as bands, one to a row: title, two group
// headers, master data, two group footers and the summary. Moving a row here means changing the
// matching range there.
std::string makeTemplate(const std::string& folder) {
    sheet::Workbook book;
    sheet::Worksheet& ws = book.addSheet("Bench");
    sheet::CellFormat money;
    money.numberFormat = "#,##0.00";
    money.border.left.style = money.border.right.style = sheet::BorderStyle::Thin;
    const sheet::StyleId moneyId = book.addFormat(money);
    sheet::CellFormat bold;
    bold.font.bold = true;
    const sheet::StyleId boldId = book.addFormat(bold);

    ws.setText(1, 1, "#Title");
    ws.merge(sheet::Range::parse("A1:J1"));
    ws.setText(2, 1, "Region: #G1");
    ws.setStyle(sheet::Range::parse("A2:J2"), boldId);
    ws.setText(3, 1, "Client: #G2");
    const char* fields[] = {"#ID", "#NAME", "#CARD", "#SERVICE", "#QTY", "#PRICE", "#AMOUNT",
                            "#VAT", "#DISCOUNT", "#TOTAL"};
    for (int c = 0; c < 10; ++c) {
        ws.setText(4, c + 1, fields[c]);
        // Indexes 4 to 9, QTY to TOTAL, hold the numbers; sheet columns count from 1, so index 4
        // is written to column E.
        if (c >= 4)
            ws.setStyle(4, c + 1, moneyId);
    }
    for (int row : {5, 6, 7}) {
        ws.setText(row, 1, row == 7 ? "Total" : "Subtotal");
        for (int c = 4; c < 10; ++c) {
            // Adding 1 to the pointer steps past the leading '#', so c = 4 gives #SUM(QTY).
            ws.setText(row, c + 1, "#SUM(" + std::string(fields[c] + 1) + ")");
            ws.setStyle(row, c + 1, moneyId);
        }
    }
    const std::string path = folder + "/BenchReport.xlsx";
    book.save(path);
    return path;
}

void fill(data::MemTable& table, int rows) {
    table.setName("Data");
    table.setFormatSettings(core::FormatSettings::enUS());
    table.addFieldDef({"G1", data::FieldType::String, 20});
    table.addFieldDef({"G2", data::FieldType::String, 20});
    table.addFieldDef({"ID", data::FieldType::Integer});
    table.addFieldDef({"NAME", data::FieldType::String, 40});
    table.addFieldDef({"CARD", data::FieldType::String, 20});
    table.addFieldDef({"SERVICE", data::FieldType::String, 20});
    for (const char* name : {"QTY", "PRICE", "AMOUNT", "VAT", "DISCOUNT", "TOTAL"})
        table.addFieldDef({name, data::FieldType::Float});
    table.open();
    table.beginLoad(std::size_t(rows));
    // One value for each field, in the order the fields were declared above; a new field needs its
    // place in both lists.
    std::vector<core::Variant> values(12);
    for (int i = 0; i < rows; ++i) {
        const double qty = 1 + i % 37;
        const double price = 1.25 + (i % 11) * 0.5;
        // Rows come out already ordered by both groups: a region spans 10,000 rows and a client
        // 100. Row 12,345 falls in Region 1 and Client 123, with quantity 25, price 2.75 and
        // amount 68.75.
        values = {"Region " + std::to_string(i / 10000), "Client " + std::to_string(i / 100), i,
                  "Holder " + std::to_string(i % 997), "7800" + std::to_string(100000 + i),
                  i % 3 ? "Diesel" : "Petrol", qty, price, qty * price, qty * price * 0.2,
                  (i % 5) * 0.1, qty * price * 1.2};
        table.loadRecord(values);
    }
    table.endLoad();
}

bool peerWanted = true;
benchsupport::ChildResult ours, peer;

// Start of a process to the saved report: the data set is filled, then the report built.
bool buildReport(int rows, const std::string& folder, const std::string& templateFile,
                 int* written) {
    // This clock serves the progress lines only; the benchmark's figure is the time measured
    // around the whole child process.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    data::MemTable table;
    fill(table, rows);
    std::printf("  data set of %d rows loaded at %.2f s, %.1f MB peak so far\n", rows, elapsed(),
                double(peakMemoryKb()) / 1024.0);
    TEXLReport report;
    report.SetTemplate(templateFile);
    report.Options.set(reportengine::TEXLReportOption::ShowProgress, false);
    report.SetLocale(core::FormatSettings::enUS(), sheet::FunctionNames::english());
    // The report is given only a pointer; the table is declared before it and so is destroyed
    // after it.
    report.DataSet = &table;
    report.Dictionary().Add("Title", "Benchmark");
    report.Bands().Define({{T::Title, "A1:J1"},
                           {T::GroupHeader, "A2:J2", "G1", "GroupFooter1"},
                           {T::GroupHeader, "A3:J3", "G2", "GroupFooter2"},
                           {T::MasterData, "A4:J4"},
                           {T::GroupFooter, "A5:J5"},
                           {T::GroupFooter, "A6:J6"},
                           {T::Summary, "A7:J7"}});
    // The callback captures locals by reference, which holds because the report lives and dies
    // inside this function.
    report.OnAfterBuild = [&](TEXLReport&, sheet::Worksheet&, int rowCount, int) {
        *written = rowCount;
        std::printf("  %d sheet rows filled at %.2f s, %.1f MB peak so far\n", rowCount, elapsed(),
                    double(peakMemoryKb()) / 1024.0);
    };
    report.Show(folder + "/Out.xls");
    std::printf("  saved at %.2f s\n", elapsed());
    // The path is asked of the report, not rebuilt from the name passed to Show, and success means
    // that a file exists there.
    return std::filesystem::exists(report.ReportFile());
}

void BM_ReportEndToEnd(benchmark::State& state) {
    const int rows = int(state.range(0));
    const std::string folder = (std::filesystem::temp_directory_path() / "tess_bench_report").string();
    // Emptied first, so that a file saved by an earlier run cannot satisfy the existence check in
    // buildReport.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Written before the child starts, which keeps the making of the template out of the measured
    // time.
    const std::string templateFile = makeTemplate(folder);
    for (auto _ : state) {
        // What the lambda changes, written included, stays in the child's memory; the parent gets
        // only the ChildResult.
        ours = benchsupport::runInChild([&] {
            int written = 0;
            return buildReport(rows, folder, templateFile, &written);
        });
        if (!ours.ok) state.SkipWithError("the report failed");
        // The benchmark is registered with UseManualTime, so this value is the time the library
        // reports.
        state.SetIterationTime(ours.seconds);
    }
    // The lower bound keeps a zero time from dividing by zero; 100,000 rows in 2 s give 50,000
    // rows/s.
    state.counters["rows/s"] = double(rows) / std::max(ours.seconds, 1e-9);
    state.counters["peak MB"] = ours.peakMb;
}

void BM_ExceljsPeer(benchmark::State& state) {
    const int rows = int(state.range(0));
    const std::string script = std::string(TESS_BENCH_PEER_DIR) + "/report.js";
    const std::string out =
        (std::filesystem::temp_directory_path() / "tess_bench_report_peer.xlsx").string();
    if (!std::filesystem::exists(std::string(TESS_BENCH_PEER_DIR) + "/node_modules/exceljs")) {
        // After SkipWithError the loop need not be entered, so returning here is allowed; peer
        // then stays as it was constructed.
        state.SkipWithError("exceljs is not installed: run npm ci in bench/reportengine/peer");
        return;
    }
    for (auto _ : state) {
        peer = benchsupport::runProgram({"node", script, std::to_string(rows), out});
        if (!peer.ok) state.SkipWithError("the exceljs report failed");
        state.SetIterationTime(peer.seconds);
    }
    state.counters["rows/s"] = double(rows) / std::max(peer.seconds, 1e-9);
    state.counters["peak MB"] = peer.peakMb;
}

}  // namespace

// "--rows=N" builds one report of N rows (default 100,000); "--no-peer" leaves exceljs out
// (at a million rows it needs many gigabytes).
int main(int argc, char** argv) {
    long size = 100'000;
    // Collects what is meant for the benchmark library, which would refuse the two options handled
    // here. The loop starts at 0 so that the program name stays first, where Initialize expects
    // it.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-peer") {
            peerWanted = false;
            continue;
        }
        if (!arg.starts_with("--rows=")) {
            rest.push_back(argv[i]);
            continue;
        }
        char* end = nullptr;
        // The 7 skips "--rows=". For "50k" the parse stops at the k and the value is refused; an
        // empty value parses as 0 and fails the range check. The upper limit also keeps the later
        // casts to int within range.
        const long rows = std::strtol(argv[i] + 7, &end, 10);
        if (*end != '\0' || rows <= 0 || rows > 10'000'000) {
            std::fprintf(stderr, "bench_reportengine: --rows wants a number of rows from 1 to 10000000\n");
            return 2;
        }
        size = rows;
    }
    // Registered at run time because the row count is known only once the options are read.
    benchmark::RegisterBenchmark("BM_ReportEndToEnd", BM_ReportEndToEnd)
        ->Arg(size)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    if (peerWanted)
        benchmark::RegisterBenchmark("BM_ExceljsPeer", BM_ExceljsPeer)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseManualTime();
    // Initialize takes the flags it knows out of rest and lowers count; anything still left
    // besides the program name ends the run with 1.
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const int cores = int(core::availableCores());
    std::printf("\nreport of %ld rows, start of process to saved file, on %d cores:\n", size,
                cores);
    benchsupport::printFigure("template engine", ours);
    if (peerWanted) benchsupport::printFigure("exceljs 4.4", peer);
    // With 60 s for the script and 2 s for the engine this prints 1/30.0, against a goal of 1/25
    // below 8 cores and 1/40 from 8 up.
    if (ours.ok && peer.ok)
        std::printf("  time ratio 1/%.1f (goal 1/%d or better on %d cores)\n",
                    peer.seconds / ours.seconds, cores >= 8 ? 40 : 25, cores);
    if (ours.ok && size >= 1'000'000)
        std::printf("  peak %.1f MB (goal <= 150 MB for a million rows)\n", ours.peakMb);
    return 0;
}
