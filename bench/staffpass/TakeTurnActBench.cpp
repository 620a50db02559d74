// The hand-over act ("Акт приема-сдачи") of 1,000 staff cards, each handed over five times: 5,000
// acts, each on its own printed page, from the start of a process to its saved workbook, on the
// large seed. The machine's load is printed beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_taketurnact
//   build/release/bench/bench_taketurnact
#include "TakeTurnAct.h"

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
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 1000, kHandovers = 5;

// The staff cards 8100100001 .. 8100101000 with their handings over between the seed's staff,
// made once; later runs find them.
void addStaffCards(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    if (s.scalar("SELECT COUNT(*) FROM CARD WHERE GRAFNUM > 8100100000 AND HOLDER_KIND = 1")
            .toInt64() == kCards)
        return;
    const std::int64_t first = s.scalar("SELECT MAX(ID) FROM CARD").toInt64();
    s.execute(
        "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_HOLDER, OWNER, ID_SOSTOYANYA, CARDTYPE, "
        "DATE_ISSUE) SELECT :F + T.ID, 8100100000 + T.ID, 1, 1 + T.ID % 3, 'Тессарон', 1, "
        "2 + T.ID % 3, :D FROM TRN T WHERE T.ID <= :N",
        {{"F", first}, {"D", core::DateTime::fromDate(2023, 1, 10)}, {"N", kCards}});
    const std::int64_t handover =
        s.scalar("SELECT COALESCE(MAX(ID), 0) FROM CARD_HANDOVER").toInt64();
    s.execute(
        "INSERT INTO CARD_HANDOVER (ID, ID_KARTY, TRANSFER_MOMENT, ID_TO_EMPLOYE, ID_FROM_EMPLOYE) "
        "SELECT :H + T.ID, :F + 1 + (T.ID - 1) % :N, T.DATEOF, 1 + T.ID % 3, 1 + (T.ID + 1) % 3 "
        "FROM TRN T WHERE T.ID <= :ALL",
        {{"H", handover}, {"F", first}, {"N", kCards}, {"ALL", kCards * kHandovers}});
    s.commit();
}

// The window's subject table: the bench's staff cards.
void cardList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(GRAFNUM AS FLOAT) AS GRAFNUM, CAST(0 AS FLOAT) AS ID_GROUP, "
        "'' AS GROUP_NAME FROM V_CARD_EMPLOYE WHERE GRAFNUM > 8100100000 ORDER BY GRAFNUM");
    q.openInto(list);
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    cardList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<staffpass::TEXLTakeTurnActDM>(nullptr, &s, d.schema,
                                                                           &list, bin.string());
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Акт приема-сдачи");
    report->SetPeriod(core::DateTime::fromDate(2024, 1, 1), core::DateTime::fromDate(2024, 3, 31));
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    addStaffCards(d);
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "taketurnact";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return ourReport(d, folder / "TakeTurnAct.xlsx"); });
    std::printf("hand-over acts of 1,000 staff cards handed over five times each (5,000 acts):\n");
    benchsupport::printFigure("template engine", ours);
    return ours.ok ? 0 : 1;
}
