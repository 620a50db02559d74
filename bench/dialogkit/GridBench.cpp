// The grid dialogs on large datasets: the find window's scan over a million rows, and the grid
// report of 100,000 rows of 10 columns written to HTML and to text.
#include "dialogkit/FindSearch.h"
#include "dialogkit/GridReportWriter.h"

#include "core/DateTime.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Clients: an id and a name per row, the one searched for on the last row.
data::MemTable& clients() {
    static std::unique_ptr<data::MemTable> t = [] {
        auto table = std::make_unique<data::MemTable>();
        table->addFieldDef({"ID", data::FieldType::Integer});
        table->addFieldDef({"NAME", data::FieldType::String, 60});
        table->open();
        for (int i = 1; i <= 1'000'000; ++i)
            table->appendRecord({core::Variant(std::int64_t(i)),
                                 core::Variant("ООО Клиент номер " + std::to_string(i))});
        return table;
    }();
    return *t;
}

// A scan for part of a name, from the top; the only match is the last row.
void FindByScanOverAMillionRows(benchmark::State& state) {
    data::MemTable& t = clients();
    const dialogkit::FindRequest request{&t.fieldByName("NAME"), "номер 1000000",
                                         dialogkit::fmAnyPart, 0};
    const core::Variant value = *dialogkit::BuildSearchValue(request);
    for (auto _ : state) {
        t.first();
        const bool found = dialogkit::RunSearch(request, dialogkit::fdFirst, value, {});
        if (!found || t.recNo() != 1'000'000) state.SkipWithError("not found");
    }
}

// Ten columns of the kinds a grid shows: numbers, texts, amounts and dates.
data::MemTable& reportRows(int count) {
    static std::unique_ptr<data::MemTable> t;
    if (t && t->recordCount() == count) return *t;
    t = std::make_unique<data::MemTable>();
    for (int c = 0; c < 10; ++c) {
        const data::FieldType type = c % 4 == 0   ? data::FieldType::Integer
                                     : c % 4 == 1 ? data::FieldType::String
                                     : c % 4 == 2 ? data::FieldType::Float
                                                  : data::FieldType::DateTime;
        t->addFieldDef({"F" + std::to_string(c), type, 40, false, data::FieldKind::Data,
                        "Колонка " + std::to_string(c)});
    }
    t->open();
    const core::DateTime day = core::DateTime::fromDate(2024, 1, 1);
    for (int r = 0; r < count; ++r) {
        std::vector<core::Variant> row;
        for (int c = 0; c < 10; ++c) {
            switch (c % 4) {
                case 0:
                    row.emplace_back(std::int64_t(r * 10 + c));
                    break;
                case 1:
                    row.emplace_back("Клиент <" + std::to_string(r) + "> & Co");
                    break;
                case 2:
                    row.emplace_back(r * 1.25 + c);
                    break;
                default:
                    row.emplace_back(core::DateTime(day.serial() + r % 365));
                    break;
            }
        }
        t->appendRecord(row);
    }
    return *t;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the report of `range(0)` rows to a file; the peak memory is reported before and after
// the writing, so a writer that grew with the rows would show.
void GridReport(benchmark::State& state, bool html) {
    data::MemTable& t = reportRows(int(state.range(0)));
    const auto file = std::filesystem::temp_directory_path() / "bench-grid-report.out";
    const dialogkit::GridReportTexts texts{"Отчет", "Клиенты",  {},          "время",
                                           "дата",  "12:00:00", "01.01.2024"};
    const long before = peakKb();
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (html)
            dialogkit::writeHtmlReport(out, t, nullptr, texts, false);
        else
            dialogkit::writeTextReport(out, t, nullptr, texts, false);
    }
    state.counters["peak_growth_kB"] = double(peakKb() - before);
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void GridReportHtml(benchmark::State& state) {
    GridReport(state, true);
}
void GridReportText(benchmark::State& state) {
    GridReport(state, false);
}

}  // namespace

BENCHMARK(FindByScanOverAMillionRows)->Unit(benchmark::kMillisecond);
BENCHMARK(GridReportHtml)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridReportText)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
