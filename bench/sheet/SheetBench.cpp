// Writes a sheet of numbers and texts in two styles with our writer and with libxlsxwriter (in
// its in-memory and its constant-memory mode) in the same run, each in a process of its own,
// reads our file back, and prints the times, the peak memory of each and the machine's load. Rows:
// SHEET_BENCH_ROWS (default 1,000,000), ten columns. Run it under taskset to choose the cores.

#include "sheet/Workbook.h"

#include "core/OrderedPipeline.h"
#include "support/ChildRun.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int rows() {
    const char* env = std::getenv("SHEET_BENCH_ROWS");
    return env ? std::max(1, std::atoi(env)) : 1000000;
}
constexpr int kColumns = 10;

std::string outPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Columns 1-5 numbers (odd columns in the amount style), 6-10 texts (one unique per row,
// the others repeating) in the bold style.
std::string textOf(int row, int column) {
    if (column == 6) return "Client " + std::to_string(row);
    return "Service " + std::to_string((row * 7 + column) % 500);
}
double numberOf(int row, int column) { return row * 1.25 + column; }

// libxlsxwriter compresses at zlib's default level, 6; ours is set to the same (zlib's level 6
// too) for a fair race, and both file sizes are printed.
constexpr int kLevel = 6;

benchsupport::ChildResult ours, reading;

void writeOurs(benchmark::State& state) {
    const int n = rows();
    for (auto _ : state) {
        ours = benchsupport::runInChild([n] {
            sheet::Workbook book;
            book.setCompressionLevel(kLevel);
            sheet::Worksheet& ws = book.addSheet("Data");
            sheet::CellFormat amount;
            amount.numberFormat = "#,##0.00";
            sheet::CellFormat bold;
            bold.font.bold = true;
            const sheet::StyleId a = book.addFormat(amount), b = book.addFormat(bold);
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= 5; ++c) ws.setNumber(r, c, numberOf(r, c), c % 2 ? a : 0);
                for (int c = 6; c <= kColumns; ++c) ws.setText(r, c, textOf(r, c), b);
            }
            book.save(outPath("bench_sheet_ours.xlsx"));
            return true;
        });
        if (!ours.ok) state.SkipWithError("our writer failed");
        state.SetIterationTime(ours.seconds);
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(n) * kColumns / std::max(ours.seconds, 1e-9));
    state.counters["peak MB"] = ours.peakMb;
}

// libxlsxwriter's two modes: the default keeps every cell in memory; constant memory writes
// each row out once the next starts (texts inline, no shared-string table) and is its fastest.
struct TheirMode {
    const char* name;
    const char* file;
    bool constantMemory;
    benchsupport::ChildResult result;
};
TheirMode inMemory{"libxlsxwriter", "bench_sheet_libxlsxwriter.xlsx", false, {}};
TheirMode constantMemory{
    "libxlsxwriter constant memory", "bench_sheet_libxlsxwriter_cm.xlsx", true, {}};

void writeLibxlsxwriter(benchmark::State& state, TheirMode* mode) {
    const int n = rows();
    for (auto _ : state) {
        mode->result = benchsupport::runInChild([n, mode] {
            const std::string path = outPath(mode->file);
            lxw_workbook_options options{};
            options.constant_memory = mode->constantMemory ? LXW_TRUE : LXW_FALSE;
            lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
            lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
            lxw_format* a = workbook_add_format(wb);
            format_set_num_format(a, "#,##0.00");
            lxw_format* b = workbook_add_format(wb);
            format_set_bold(b);
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= 5; ++c)
                    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), numberOf(r, c),
                                           c % 2 ? a : nullptr);
                for (int c = 6; c <= kColumns; ++c)
                    worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                           textOf(r, c).c_str(), b);
            }
            return workbook_close(wb) == LXW_NO_ERROR;
        });
        if (!mode->result.ok) state.SkipWithError("libxlsxwriter failed");
        state.SetIterationTime(mode->result.seconds);
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(n) * kColumns / std::max(mode->result.seconds, 1e-9));
    state.counters["peak MB"] = mode->result.peakMb;
}

void readOurs(benchmark::State& state) {
    const int n = rows();
    const std::string path = outPath("bench_sheet_ours.xlsx");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("run the write benchmark first");
        return;
    }
    for (auto _ : state) {
        reading = benchsupport::runInChild([n, &path] {
            sheet::Workbook book = sheet::Workbook::open(path);
            return book.sheet(0).value(n, kColumns).type() == sheet::CellType::Text;
        });
        if (!reading.ok) state.SkipWithError("reading failed");
        state.SetIterationTime(reading.seconds);
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(n) * kColumns / std::max(reading.seconds, 1e-9));
}

double megabytes(const char* name) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(outPath(name), ec);
    return ec ? 0.0 : double(size) / 1e6;
}

}  // namespace

BENCHMARK(writeOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(writeLibxlsxwriter, inMemory, &inMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(writeLibxlsxwriter, constantMemory, &constantMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(readOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double cells = double(rows()) * kColumns;
    std::printf("\nwrite %d rows x %d columns on %d cores, zlib's deflate level %d for both:\n",
                rows(), kColumns, int(core::availableCores()), kLevel);
    benchsupport::printFigure("ours", ours);
    const double ourFile = megabytes("bench_sheet_ours.xlsx");
    // The goal is set against the peer's fastest mode; both modes are printed.
    const TheirMode* fastest = nullptr;
    for (const TheirMode* mode : {&inMemory, &constantMemory}) {
        benchsupport::printFigure(mode->name, mode->result);
        if (!ours.ok || !mode->result.ok) continue;
        const double theirFile = megabytes(mode->file);
        std::printf(
            "  against %s: time ratio %.2f; files: ours %.1f MB, theirs %.1f MB (size "
            "ratio %.2f)\n",
            mode->name, ours.seconds / mode->result.seconds, ourFile, theirFile,
            theirFile > 0 ? ourFile / theirFile : 0.0);
        if (!fastest || mode->result.seconds < fastest->result.seconds) fastest = mode;
    }
    if (fastest)
        std::printf(
            "  goal against the fastest (%s): time ratio %.2f (goal <= 0.30); our peak "
            "%.1f MB (goal <= 50)\n",
            fastest->name, ours.seconds / fastest->result.seconds, ours.peakMb);
    if (reading.ok)
        std::printf("read: %.2f s, %.0f cells/s (goal >= 500000)  (load %.2f -> %.2f)\n",
                    reading.seconds, cells / reading.seconds, reading.loadBefore,
                    reading.loadAfter);
    return 0;
}
