// Writes a sheet of numbers and texts in two styles with our writer and with libxlsxwriter in
// the same run, reads our file back, and prints the figures. Rows: SHEET_BENCH_ROWS (default
// 1,000,000), ten columns.

#include "sheet/Workbook.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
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

double oursSeconds = 0, theirsSeconds = 0, readSeconds = 0;

void writeOurs(benchmark::State& state) {
    const int n = rows();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sheet::Workbook book;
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
        oursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cells/s"] = benchmark::Counter(double(n) * kColumns, benchmark::Counter::kIsRate);
}

void writeLibxlsxwriter(benchmark::State& state) {
    const int n = rows();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string path = outPath("bench_sheet_libxlsxwriter.xlsx");
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
        lxw_format* a = workbook_add_format(wb);
        format_set_num_format(a, "#,##0.00");
        lxw_format* b = workbook_add_format(wb);
        format_set_bold(b);
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= 5; ++c)
                worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), numberOf(r, c), c % 2 ? a : nullptr);
            for (int c = 6; c <= kColumns; ++c)
                worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), textOf(r, c).c_str(), b);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
        theirsSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cells/s"] = benchmark::Counter(double(n) * kColumns, benchmark::Counter::kIsRate);
}

void readOurs(benchmark::State& state) {
    const int n = rows();
    const std::string path = outPath("bench_sheet_ours.xlsx");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("run the write benchmark first");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sheet::Workbook book = sheet::Workbook::open(path);
        benchmark::DoNotOptimize(book.sheet(0).value(n, kColumns));
        readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cells/s"] = benchmark::Counter(double(n) * kColumns, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(writeOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(writeLibxlsxwriter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double cells = double(rows()) * kColumns;
    if (oursSeconds > 0 && theirsSeconds > 0)
        std::printf("\nwrite %d rows x %d columns: ours %.2f s, libxlsxwriter %.2f s, ratio %.2f (goal <= 1.50)\n",
                    rows(), kColumns, oursSeconds, theirsSeconds, oursSeconds / theirsSeconds);
    if (readSeconds > 0)
        std::printf("read: %.2f s, %.0f cells/s (goal >= 500000)\n", readSeconds, cells / readSeconds);
    return 0;
}
