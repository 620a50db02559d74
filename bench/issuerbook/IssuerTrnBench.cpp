// The issuer transaction report ("Оборот по обслуживанию", by the point of sale's issuer and
// date) for the issuer group Партнёры over February 2024 of the large seed, from the start of a
// process to its saved workbook, beside exceljs filling the same rows into the same layout in
// the same run. Goal: under 3 s and 300 MB. The user logs in before the clock starts, as in the
// other report benchmarks. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_issuertrn
//   build/release/bench/bench_issuertrn [--no-peer]
#include "EmitentTrnReports.h"

#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report window's list of one marked issuer group.
void groupList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, NAME, FIRM_NAME, NAME_FOR_REPORT, "
        "CAPTION FROM V_EMITENTGROUP WHERE ID = 1");
    q.openInto(list);
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    data::MemTable list;
    groupList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<issuerbook::TEXLEmitentTrnReportDM>(
        nullptr, &s, d.schema, &list, bin.string());
    dm->ShowClients = true;
    dm->AmountTotals = true;
    dm->PriceWithoutDiscount = true;
    dm->SetIsGroup(true);
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по обслуживанию");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

// The rows the report reads, as tab-separated lines for the peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::StoredProc proc(&s, nullptr, "GET_EMITENT_TRN");
    proc.setProcName(d.schema + ".EMITENT_BALANCE_PACK.GET_EMITENT_TRN");
    proc.prepare();
    proc.setValues({std::int64_t(1), std::int64_t(1), std::int64_t(1), kFrom, kTo});
    proc.execute();
    return benchsupport::writePeerRows(
        proc.cursor("DATASET"), file,
        {"POS_EMITENT", "DATEOF", "GRAF_NUM", "TERMINAL", "OPERATION", "ID_SERVICE", "CLIENT_NAME",
         "SERVICE", "AMOUNT", "POS_PRICE", "POS_SUMPRICE", "PRICE", "SUMPRICE", "DISCONT",
         "SUMPRICE_WD"});
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "issuer transaction report, group Партнёры, February 2024 of the large seed",
        "issuertrn",
        "EmitentTrn.xlsx",
        "transactions",
        3,
        300,
        "trn.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
