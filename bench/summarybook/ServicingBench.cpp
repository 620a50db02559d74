// The servicing report ("Оборот по обслуживанию" by card and service, with the clients' and the
// report's turnover by service: every transaction of every marked client) for the firms of the
// large seed over February 2024, from the start of a process to its saved workbook, beside
// exceljs filling the same rows in the same run.
// Goal: under 5 s and 400 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_summarybook
//   build/release/bench/bench_summarybook [--no-peer]
#include "ServicingTurnover.h"

#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report window's list: every firm marked.
void firmList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, NAME, NAME_FOR_REPORT, NAME AS CAPTION, "
        "DOGOVOR FROM CLIENT WHERE WHO = 1 ORDER BY ID");
    q.openInto(list);
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    data::MemTable list;
    firmList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<summarybook::TEXLComTrnReportDM>(nullptr, &s, d.schema,
                                                                              &list, bin.string());
    dm->SetCardDetail(true);
    dm->TotalByServices = true;
    dm->ClientTotalServices = true;
    dm->ClientKind = 1;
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
    data::MemTable list;
    firmList(s, list);
    db::StoredProc proc(&s, nullptr, "GET_CLIENT_CARD_TRN");
    proc.setProcName(d.schema + ".COMMON_REPORTS_PACK.GET_CLIENT_CARD_TRN");
    proc.prepare();
    std::ofstream out(file);
    const char* fields[] = {"DATEOF",      "CARDGRAFNUM",    "CARD_OWNER",    "POS_FULL_NAME",
                            "TERMINAL",    "POS_ADDRESS",    "ID_SERVICE",    "SERVICE_NAME",
                            "OPERATION",   "AMOUNT",         "BEFORE_PRICE",  "BEFORE_SUMPRICE",
                            "AFTER_PRICE", "AFTER_DISCOUNT", "AFTER_SUMPRICE"};
    std::size_t count = 0;
    for (list.first(); !list.eof(); list.next()) {
        const std::string client = list.fieldByName("ID").asString();
        const std::string name = list.fieldByName("NAME").asString();
        proc.setValues({list.fieldByName("ID").asFloat(), std::int64_t(1), kFrom, kTo,
                        std::int64_t(0), std::int64_t(0), std::int64_t(0), std::int64_t(0),
                        std::int64_t(0), std::int64_t(0)});
        proc.execute();
        const db::RowSet& rows = proc.cursor("DATASET");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            out << "[" << client << "] " << name;
            for (const char* field : fields) {
                const core::Variant& v = rows.value(r, field);
                out << "\t" << (v.isNull() ? std::string() : v.toString());
            }
            out << '\n';
        }
        count += rows.size();
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "servicing by card and service, every firm, February 2024 of the large seed",
        "summarybook",
        "ComTrnCardDetail.xlsx",
        "transactions",
        5,
        400,
        "servicing.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
