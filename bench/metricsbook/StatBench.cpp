// The heaviest statistical reports on the large seed, each from the start of a process to its
// saved workbook: the turnover by category of February 2024 (a month of the million
// transactions, every point of sale, category and service), the account balances (every
// client's purses and accounts by service, with the fifteen rows of service totals) and the
// second debtors' report over ten thousand clients in debt in twenty services (a seed of its own:
// the large seed's clients owe nothing). Goal: each under 3 s and 300 MB. The machine's load is
// printed beside each figure.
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
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The report as the window makes it with the options `set` gives, saved to `out`.
template <class Report>
bool run(const benchdb::LargeDb& d, const char* title, const fs::path& out,
         const std::function<void(Report&)>& set = {}) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<Report>(
        nullptr, metricsbook::StatArgs{&s, d.schema, &list, bin.string()});
    if (set) set(*dm);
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

// Ten thousand clients (7,500 firms, 2,500 persons) with two cards each; three purses of four
// in debt and every card in debt in four more of the twenty services. Made once; the debts are
// set again on every run (the same values), outside the measured run.
benchdb::LargeDb debtors() {
    schema::SeedOptions options;
    options.firms = 7500;
    options.persons = 2500;
    options.cardsPerClient = 2;
    options.transactions = 20000;
    const benchdb::LargeDb d = benchdb::largeDatabase("db-debtors", options);
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    s.execute("UPDATE CARD_PURSE SET BALANCE = -(1 + ID_KARTY % 997) WHERE ID_KARTY % 4 <> 0");
    s.execute(
        "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, BALANCE) "
        "SELECT K.ID, S.ID, 1, -(1 + K.ID % 89) FROM CARD K JOIN SERVICE S ON S.ID % 5 = K.ID % 5 "
        "WHERE K.HOLDER_KIND = 0 AND NOT EXISTS (SELECT 1 FROM CARD_PURSE P "
        "WHERE P.ID_KARTY = K.ID AND P.ID_PURSE = S.ID)");
    s.commit();
    return d;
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
    const benchdb::LargeDb owing = debtors();
    const benchsupport::ChildResult debts = benchsupport::runInChild([&] {
        return run<metricsbook::TEXLDebtor>(owing, "Должники-2", folder / "Debtors2.xlsx",
                                            [](metricsbook::TEXLDebtor& r) {
                                                r.ShowTotalByReport = true;
                                                r.ShowManagerOfClients = true;
                                            });
    });
    benchsupport::printFigure("debtors-2, 10,000 clients", debts);
    bool met = true;
    for (const auto* r : {&category, &balances, &debts})
        met = met && r->ok && r->seconds < 3 && r->peakMb < 300;
    std::printf("  goal: each under 3 s and 300 MB -> %s\n", met ? "met" : "NOT met");
    return category.ok && balances.ok && debts.ok ? 0 : 1;
}
