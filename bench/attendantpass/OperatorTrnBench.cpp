// The operator-card report with the most rows, "Операции по карте на ТО": every operation the
// seed's two operator cards served at their points of sale in February 2024 on the large seed
// (a quarter of the month's transactions), from the start of a process to its saved workbook.
// The machine's load is printed beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_operatortrn
//   build/release/bench/bench_operatortrn
#include "OperatorReports.h"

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

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The window's subject table: every operator card, as the card list marks them.
void cardList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(GRAFNUM AS FLOAT) AS GRAFNUM, OWNER, "
        "CAST(0 AS FLOAT) AS ID_GROUP, '' AS GROUP_NAME FROM V_CARD_OPERATOR ORDER BY GRAFNUM");
    q.openInto(list);
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    cardList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<attendantpass::TEXLTrn>(nullptr, &s, d.schema, &list,
                                                                     bin.string());
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Операции по карте на ТО");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

}  // namespace

int main() {
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    std::int64_t operations = 0;
    {
        db::Session s;
        s.connect({d.server, "ADMIN", d.password, d.schema});
        operations = s.scalar(
                          "SELECT COUNT(*) FROM TRN_OPERATOR_CARD X JOIN TRN T ON "
                          "T.ID = X.ID_TRN WHERE T.DATEOF BETWEEN :F AND :T",
                          {{"F", kFrom}, {"T", kTo}})
                         .toInt64();
    }
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "operatortrn";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return ourReport(d, folder / "OperatorTrn.xlsx"); });
    std::printf(
        "operations of the operator cards at the points of sale, February 2024 of the large seed "
        "(%lld operations):\n",
        static_cast<long long>(operations));
    benchsupport::printFigure("template engine", ours);
    return ours.ok ? 0 : 1;
}
