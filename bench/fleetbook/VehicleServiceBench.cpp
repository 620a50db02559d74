// The vehicle-tag turnover by service ("Оборот по услугам") of a fleet of 2,000 tags over the
// million transactions of the large seed (January to March 2024, every transaction identified
// by one tag), with the services' totals of all tags, from the start of a process to its saved
// workbook. Goal: under 3 s and 300 MB. The machine's load is printed beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_vehicleservice
//   build/release/bench/bench_vehicleservice
#include "VehicleReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"
#include "framework/TQMVBaseDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kTags = 2000;
const core::DateTime kFrom = core::DateTime::fromDate(2024, 1, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999);

// The fleet: tags 500001 .. 502000, the transactions not yet identified by a tag shared among
// them in turn. Made once; later runs find it.
void addFleet(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.scalar("SELECT COUNT(*) FROM RFID_TAG WHERE ID > 1000").toInt64() == kTags) return;
    s.execute(
        "INSERT INTO RFID_TAG (ID, TAG_NUM, VEHICLE_PLATE, VEHICLE_MODEL, TANK_VOLUME) "
        "SELECT 1000 + K.N, CAST(500000 + K.N AS VARCHAR(40)), 'А' || K.N || 'АА77', 'КамАЗ', 400 "
        "FROM (SELECT ID AS N FROM TRN WHERE ID <= :T) K",
        {{"T", kTags}});
    s.execute(
        "INSERT INTO TRN_RFID (ID_TRN, ID_TAG) SELECT T.ID, 1001 + T.ID % :T FROM TRN T "
        "WHERE NOT EXISTS (SELECT 1 FROM TRN_RFID X WHERE X.ID_TRN = T.ID)",
        {{"T", kTags}});
    s.commit();
}

// The window's subject table: every tag of the fleet, as one group.
void fleetList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(V.RFID_NUM AS VARCHAR(40)) AS RFID_NUM, "
        "CAST(V.ID_CLIENT AS FLOAT) AS ID_CLIENT, V.RFID_NAME, CAST(1 AS FLOAT) AS ID_GROUP, "
        "'Парк' AS GROUP_NAME FROM V_ZOLV_VEHICLE_RFID V WHERE V.ID > 1000 ORDER BY V.RFID_NUM");
    q.openInto(list);
}

// The process's resident memory now, in MB: the pages of files it maps (the database file, read
// through the embedded server's memory-mapped reads) and its own.
struct Resident {
    double mappedFiles = 0, own = 0;
};
Resident resident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "RssFile:" && status >> kb) r.mappedFiles = kb / 1024;
        if (key == "RssAnon:" && status >> kb) r.own = kb / 1024;
    }
    return r;
}

// The report as the window makes it, saved to `out`; the resident memory after the build is
// written to `memory`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out, const fs::path& memory) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    fleetList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<fleetbook::TEXLVehicleServiceReportDM>(
        nullptr, &s, d.schema, &list, bin.string());
    dm->ServicesTotal = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по услугам");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    const Resident r = resident();
    std::ofstream(memory) << r.mappedFiles << ' ' << r.own;
    report->release();
    return saved;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    addFleet(d);
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "vehicleservice";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    const fs::path memory = folder / "resident.txt";
    const benchsupport::ChildResult ours = benchsupport::runInChild(
        [&] { return ourReport(d, folder / "VehicleService.xlsx", memory); });
    std::printf(
        "vehicle-tag turnover by service, 2,000 tags, the million transactions of the large "
        "seed (January to March 2024):\n");
    benchsupport::printFigure("template engine", ours);
    // The peak counts the database file's pages the process maps; they are the system's file
    // cache, shared, not memory the report holds.
    Resident r;
    if (ours.ok && std::ifstream(memory) >> r.mappedFiles >> r.own)
        std::printf(
            "  resident after the build: %.1f MB of the mapped database file, %.1f MB own\n",
            r.mappedFiles, r.own);
    if (ours.ok)
        std::printf("  goal: under 3 s and 300 MB -> %s\n",
                    ours.seconds < 3 && ours.peakMb < 300 ? "met" : "NOT met");
    return ours.ok ? 0 : 1;
}
