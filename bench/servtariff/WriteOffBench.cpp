// The write-off run of one service-fee tariff with 1,000 assigned firms over three months
// (3,000 write-offs of two services each, every month its own unit of work), laid out in the
// "TariffComp" sheet and saved, from the start of a process to its saved workbook. The tariff
// and its assignments are added once to a copy of the large seed of its own
// (bench/db-servtariff); each run first takes the previous run's write-offs back. The invoices
// of the write-offs are not built yet, so none are made here. Goal: under 90 s and 400 MB. The
// machine's load is printed beside the figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_servtariff
//   build/release/bench/bench_servtariff
#include "ServtariffReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <string>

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
    // The previous run's write-offs go, so that every run writes the three months off.
    s.execute("DELETE FROM ZSMC_COMP WHERE ID_TARIFF = :T", {{"T", kTariff}});
    s.execute("DELETE FROM ZSMC_COMP_ERROR WHERE ID_TARIFF = :T", {{"T", kTariff}});
    s.commit();
}

// The run as the tariffs window makes it, saved to `out`.
bool writeOff(const benchdb::LargeDb& d, const fs::path& out) {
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
    auto* dm = framework::TQMVBaseDM::Create<servtariff::TdmexlComp>(
        nullptr, &s, d.schema, &list, bin.string(), servtariff::ItemKind::Tariff, false);
    dm->act = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Списания за СО");
    report->SetPeriod(core::DateTime::fromDate(2025, 1, 1), core::DateTime::fromDate(2025, 3, 31));
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    s.commit();
    return saved &&
           s.scalar("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_TARIFF = :T", {{"T", kTariff}})
                   .toInt64() == 2 * 3 * kClients;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-servtariff");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "servtariff";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    addTariff(d);
    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return writeOff(d, folder / "TariffComp.xlsx"); });
    std::printf("write-offs of one tariff, %d firms, January to March 2025 (no invoices yet):\n",
                kClients);
    benchsupport::printFigure("write-off run", ours);
    if (ours.ok)
        std::printf("  goal: under 90 s and 400 MB -> %s\n",
                    ours.seconds < 90 && ours.peakMb < 400 ? "met" : "NOT met");
    return ours.ok ? 0 : 1;
}
