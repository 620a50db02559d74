// The write-off run of one service-fee tariff with 1,000 assigned firms over three months
// (3,000 write-offs of two services each, every month its own unit of work) with one VAT
// invoice per client and month (3,000 invoices built, registered in the sales book, stored and
// attached), laid out in the "TariffComp" sheet and saved, from the start of a process to its
// saved workbook. The tariff and its assignments are added once to a copy of the large seed of
// its own (bench/db-servtariff); each run first takes the previous run's write-offs and invoices
// back. The same run over January alone is measured first: its peak beside the three months'
// shows whether memory grows with the invoices made. Goal: under 90 s and 400 MB. The machine's
// load is printed beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_servtariff
//   build/release/bench/bench_servtariff
#include "ServtariffReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"
#include "framework/LibraryBinding.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kClients = 1000;
constexpr int kTariff = 990001;

// The tariff with two services and firms 1 .. 1,000 assigned for 2025.
void addTariff(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.fetch("SELECT ID FROM ZSMC_TARIFF WHERE ID = :T", {{"T", kTariff}}).size() == 0) {
        s.execute(
            "INSERT INTO ZSMC_SERVICE (ID, SERVICE_NAME, PRICE) VALUES (990001, "
            "'Мониторинг', 1200), (990002, 'Поддержка', 600)");
        s.execute("INSERT INTO ZSMC_TARIFF (ID, TARIFF_NAME, PRICE) VALUES (:T, 'Стандарт', 1800)",
                  {{"T", kTariff}});
        s.execute(
            "INSERT INTO ZSMC_SERVICE_TARIFF (ID_TARIFF, ID_SERVICE) VALUES (:T, 990001), "
            "(:T, 990002)",
            {{"T", kTariff}});
        s.execute(
            "INSERT INTO ZSMC_CLIENT_TARIFF (ID, ID_TARIFF, ID_CLIENT, WHO, ACTIVITY_DATE, "
            "INACTIVITY_DATE) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
            "WHERE I < " +
                std::to_string(kClients) + ") SELECT 990000 + I, :T, I, 1, :B, :E FROM N",
            {{"T", kTariff},
             {"B", core::DateTime::fromDate(2025, 1, 1)},
             {"E", core::DateTime::fromDate(2025, 12, 31)}});
    }
    // The previous run's write-offs and invoices go, so that every run writes the months off.
    const std::string invoices =
        "SELECT ID_INVOICE FROM ZSMC_COMP WHERE ID_TARIFF = :T AND ID_INVOICE IS NOT NULL";
    s.execute("DELETE FROM DOC_BLOB WHERE OWNER_ID IN (" + invoices + ")", {{"T", kTariff}});
    s.execute("DELETE FROM SALEBOOK_ITEM_TEXT WHERE ID_ITEM IN (" + invoices + ")",
              {{"T", kTariff}});
    s.execute("DELETE FROM SALEBOOK_ITEM WHERE ID IN (" + invoices + ")", {{"T", kTariff}});
    // Records an earlier version of this benchmark left without their items.
    s.execute("DELETE FROM SALEBOOK_ITEM_TEXT WHERE ID_ITEM NOT IN (SELECT ID FROM SALEBOOK_ITEM)");
    s.execute("DELETE FROM ZSMC_COMP WHERE ID_TARIFF = :T", {{"T", kTariff}});
    s.execute("DELETE FROM ZSMC_COMP_ERROR WHERE ID_TARIFF = :T", {{"T", kTariff}});
    s.commit();
}

// The run as the tariffs window makes it over `months` months from January 2025, issuing the
// invoices, saved to `out`.
bool writeOff(const benchdb::LargeDb& d, const fs::path& out, int months) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, TARIFF_ID, TARIFF_NAME, TARIFF_CAPTION FROM "
        "V_ZOLV_SMC_TARIFF WHERE TARIFF_ID = " +
        std::to_string(kTariff));
    q.openInto(list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    // The invoices read the parameter module of the picker library beside the modules.
    framework::Pickerlib().setFolder(bin.string());
    auto* dm = framework::TQMVBaseDM::Create<servtariff::TdmexlComp>(
        nullptr, &s, d.schema, &list, bin.string(), servtariff::ItemKind::Tariff, false);
    dm->act = true;
    dm->issueInvoices = true;
    dm->showClientList = false;  // nobody to close the list of the clients' amounts
    dm->nextNumber = 1;
    dm->invoiceDate = core::DateTime::fromDate(2025, 4, 1);
    std::vector<std::string> created, failed;
    dm->created = &created;
    dm->failed = &failed;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Списания за СО");
    report->SetPeriod(core::DateTime::fromDate(2025, 1, 1),
                      core::DateTime::fromDate(2025, 1, 1).addMonths(months).addDays(-1));
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    s.commit();
    const db::Binds tariff{{"T", kTariff}};
    const bool complete =
        s.scalar("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_TARIFF = :T", tariff).toInt64() ==
            2 * months * kClients &&
        s.scalar("SELECT COUNT(DISTINCT ID_INVOICE) FROM ZSMC_COMP WHERE ID_TARIFF = :T", tariff)
                .toInt64() == months * kClients &&
        int(created.size()) == months * kClients && failed.empty();
    if (!complete)
        std::fprintf(stderr, "incomplete: %zu invoices made, %zu refused%s%s\n", created.size(),
                     failed.size(), failed.empty() ? "" : ", the first: ",
                     failed.empty() ? "" : failed.front().c_str());
    return saved && complete;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-servtariff");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "servtariff";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    addTariff(d);
    const benchsupport::ChildResult january =
        benchsupport::runInChild([&] { return writeOff(d, folder / "TariffComp1.xlsx", 1); });
    addTariff(d);
    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return writeOff(d, folder / "TariffComp.xlsx", 3); });
    std::printf("write-offs with invoices of one tariff, %d firms:\n", kClients);
    benchsupport::printFigure("January 2025 (1,000 invoices)", january);
    benchsupport::printFigure("January to March 2025 (3,000 invoices)", ours);
    if (january.ok && ours.ok)
        std::printf("  memory over the run: %.1f MB for 1,000 invoices, %.1f MB for 3,000\n",
                    january.peakMb, ours.peakMb);
    if (ours.ok)
        std::printf("  goal: under 90 s and 400 MB -> %s\n",
                    ours.seconds < 90 && ours.peakMb < 400 ? "met" : "NOT met");
    return ours.ok ? 0 : 1;
}
