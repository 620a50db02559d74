// The service turnover ("Оборот по услугам" by card, with the clients' balance blocks and the
// report's totals by service) for the 2,000 clients of the large seed (the firms and the
// persons, two reports) over February 2024, from the start of a process to the saved
// workbooks, beside exceljs filling the same rows in the same run.
// Goal: under 5 s and 300 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_serviceturnover
//   build/release/bench/bench_serviceturnover [--no-peer]
#include "ServiceTurnover.h"

#include "ClientLists.h"
#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using summarybench::clientList;
using summarybench::personsBook;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report as the window makes it for the firms (saved to `out`) and the persons (beside it),
// its user logged in before the clock starts.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    bool saved = true;
    for (const int who : {1, 0}) {
        data::MemTable list;
        clientList(s, who, list);
        auto* dm = framework::TQMVBaseDM::Create<summarybook::TEXLComServiceReportDM>(
            nullptr, &s, d.schema, &list, bin.string());
        dm->SetCardDetail(true);
        dm->ShowClientIndicators = true;
        dm->CommonServiceTotal = true;
        dm->ForFirms = who == 1;
        dm->ClientKind = who;
        framework::IEXLReportDM* report = dm->reportInterface();
        report->SetShowProgress(false);
        report->SetTitle("Оборот по услугам");
        report->SetPeriod(kFrom, kTo);
        report->PrepareReport();
        saved = report->SaveToFile((who == 1 ? out : personsBook(out)).string()) && saved;
        report->release();
    }
    return saved;
}

// The rows the report reads (a client's card and service), as tab-separated lines for the
// peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::StoredProc proc(&s, nullptr, "GET_CLIENT_CARD_SRV_BALANSE");
    proc.setProcName(d.schema + ".BALANCEPACK.GET_CLIENT_CARD_SRV_BALANSE");
    proc.prepare();
    std::ofstream out(file);
    const char* fields[] = {
        "GRAF_NUM",           "OWNER",   "SERVICE",       "AMOUNT", "BEFORE_SUMPRICE_CL",
        "BEFORE_SUMPRICE_TO", "DISCONT", "AFTER_SUMPRICE"};
    std::size_t count = 0;
    for (const int who : {1, 0}) {
        data::MemTable list;
        clientList(s, who, list);
        for (list.first(); !list.eof(); list.next()) {
            proc.param("PID_CLIENT").value = list.fieldByName("ID").asFloat();
            proc.param("PWHO").value = double(who);
            proc.param("PDATEOFSTART").value = kFrom;
            proc.param("PDATEOFEND").value = kTo;
            for (const char* flag : {"P_SEPARATE_ZQK_TRN", "P_SEPARATE_FIX_PRICE", "P_DISCONT"})
                proc.param(flag).value = 0.0;
            proc.param("P_ALL_SERVICE").value = 1.0;
            proc.execute();
            const db::RowSet& rows = proc.cursor("RESULT");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                out << "[" << list.fieldByName("ID").asString() << "] "
                    << list.fieldByName("NAME").asString();
                for (const char* field : fields) {
                    const core::Variant& v = rows.value(r, field);
                    out << "\t" << (v.isNull() ? std::string() : v.toString());
                }
                out << '\n';
            }
            count += rows.size();
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "service turnover by card with balance blocks and totals, 2,000 clients, February 2024 "
        "of the large seed",
        "summarybook",
        "ComService.xlsx",
        "card and service rows",
        5,
        300,
        "serviceturnover.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
