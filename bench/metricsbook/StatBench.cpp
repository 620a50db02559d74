// The heaviest statistical reports on the large seed, each from the start of a process to its
// saved workbook: the turnover by category of February 2024 (a month of the million
// transactions, every point of sale, category and service) and the account balances (every
// client's purses and accounts by service, with the fifteen rows of service totals). Goal: each
// under 3 s and 300 MB. The machine's load is printed beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_stat
//   build/release/bench/bench_stat
#include "StatCategoryReport.h"
#include "StatDebtorReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The report as the window makes it, saved to `out`.
template <class Report>
bool run(const benchdb::LargeDb& d, const char* title, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<Report>(
        nullptr, metricsbook::StatArgs{&s, d.schema, &list, bin.string()});
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle(title);
    report->SetPeriod(core::DateTime::fromDate(2024, 2, 1),
                      core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59));
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "stat";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    std::printf("statistical reports on the large seed:\n");
    const benchsupport::ChildResult category = benchsupport::runInChild([&] {
        return run<metricsbook::TEXLTurnoverByCategory>(
            d, "Оборот по категориям с учетом смен на терминале", folder / "Category.xlsx");
    });
    benchsupport::printFigure("by category, Feb 2024", category);
    const benchsupport::ChildResult balances = benchsupport::runInChild([&] {
        return run<metricsbook::TEXLBalanceAccount>(d, "Остатки на счетах",
                                                    folder / "Balances.xlsx");
    });
    benchsupport::printFigure("account balances", balances);
    bool met = true;
    for (const auto* r : {&category, &balances})
        met = met && r->ok && r->seconds < 3 && r->peakMb < 300;
    std::printf("  goal: each under 3 s and 300 MB -> %s\n", met ? "met" : "NOT met");
    return category.ok && balances.ok ? 0 : 1;
}
