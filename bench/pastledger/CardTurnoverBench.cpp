// The archived card turnover ("Оборот по картам") of one client with 5,000 cards over a year of
// archive (about 900,000 transactions, each card in one of three purses), with the card totals
// and the client's own balance, from the start of a process to its saved workbook. The cards and
// the year are added once to a copy of the large seed of its own (bench/db-pastledger). Goal:
// under 5 s and 300 MB. The machine's load is printed beside the figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_cardturnover
//   build/release/bench/bench_cardturnover
#include "CardTurnover.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 5000;
constexpr int kFirstCard = 900001;
const core::DateTime kFrom = core::DateTime::fromDate(2023, 1, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59, 999);

// The numbers 0 .. kCards - 1, made by the server.
const std::string kNumbers =
    "(WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < " +
    std::to_string(kCards - 1) + ") SELECT I FROM N) G";

// Firm 1's 5,000 cards and, each day of 2023, a sale on every other card, once.
void addYear(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.fetch("SELECT ID FROM CARD WHERE ID = :C", {{"C", kFirstCard}}).size()) return;
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
        "CARDTYPE, DATE_ISSUE) SELECT " +
        std::to_string(kFirstCard) +
        " + G.I, 9300000000 + G.I, 0, 1, 1, 'Держатель', 1, 0, "
        "'2022-01-01 00:00:00' FROM " +
        kNumbers);
    for (int day = 0; day < 365; ++day)
        s.execute(
            "INSERT INTO TRN_ARCHIVE (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, "
            "DISCONT, AFTER_PRICE, AFTER_SUMPRICE, PRICETO) SELECT :BASE + G.I, :D, :D, " +
                std::to_string(kFirstCard) +
                " + G.I, 1, 1, 1, 1, 1, 100, 1, 2 + G.I % 3, 1, CASE WHEN G.I % 3 = 0 "
                "THEN 1 ELSE 2 + G.I % 3 END, 1, 10, 50, 500, 5, 49.5, 495, 50 FROM " +
                kNumbers + " WHERE (G.I + :DAY) % 2 = 0",
            {{"BASE", 50000000 + day * kCards},
             {"D", kFrom.addDays(day).addDays(10.0 / 24)},
             {"DAY", day}});
    s.commit();
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, CAST(WHO AS FLOAT) AS WHO, NAME, "
        "NAME_FOR_REPORT, DOGOVOR, '[1] ' || NAME AS Client_Full_Name FROM V_BGLCLIENT "
        "WHERE ID = 1 AND WHO = 1");
    q.openInto(list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<pastledger::TdmTurnoverCard>(
        nullptr, pastledger::ArchiveArgs{&s, d.schema, &list, bin.string()});
    dm->ClientItog = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по картам");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-pastledger");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "cardturnover";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    addYear(d);
    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return ourReport(d, folder / "CardTurnover.xlsx"); });
    std::printf("archived card turnover, firm 1 with %d cards, 2023 of the archive:\n", kCards);
    benchsupport::printFigure("template engine", ours);
    if (ours.ok)
        std::printf("  goal: under 5 s and 300 MB -> %s\n",
                    ours.seconds < 5 && ours.peakMb < 300 ? "met" : "NOT met");
    return ours.ok ? 0 : 1;
}
