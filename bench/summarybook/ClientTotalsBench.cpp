// The client totals ("Итог по клиентам": every marked client's balance in every active service)
// for the 2,000 clients of the large seed over February 2024, firms and private persons, from the
// start of a process to the saved workbooks, beside exceljs filling the same rows in the same run.
// Goal: under 5 s and 300 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_clienttotals
//   build/release/bench/bench_clienttotals [--no-peer]
#include "ClientTotals.h"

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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using summarybench::clientList;
using summarybench::personsBook;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report as the window makes it for the firms (saved to `out`) and the persons (beside it).
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    bool saved = true;
    for (const int who : {1, 0}) {
        data::MemTable list;
        clientList(s, who, list);
        auto* dm = framework::TQMVBaseDM::Create<summarybook::TEXLComClientItogReportDM>(
            nullptr, &s, d.schema, &list, bin.string());
        dm->ClientKind = who;
        dm->ForFirms = who == 1;
        framework::IEXLReportDM* report = dm->reportInterface();
        report->SetShowProgress(false);
        report->SetTitle("Итог по клиентам");
        report->SetPeriod(kFrom, kTo);
        report->PrepareReport();
        saved = report->SaveToFile((who == 1 ? out : personsBook(out)).string()) && saved;
        report->release();
    }
    return saved;
}

// The rows the report reads (a client's service with a figure), as tab-separated lines for the
// peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::StoredProc proc(&s, nullptr, "GET_CLIENTBALANCE_FULL");
    proc.setProcName(d.schema + ".BALANCEPACK.GET_CLIENTBALANCE_FULL");
    proc.prepare();
    const db::RowSet services =
        s.fetch("SELECT ID, NAME FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID");
    std::ofstream out(file);
    std::size_t count = 0;
    for (const int who : {1, 0}) {
        data::MemTable list;
        clientList(s, who, list);
        for (std::size_t sv = 0; sv < services.size(); ++sv) {
            for (list.first(); !list.eof(); list.next()) {
                proc.param("PID_CLIENT").value = list.fieldByName("ID").asFloat();
                proc.param("PWHO").value = std::int64_t(who);
                proc.param("PDATEOFSTART").value = kFrom;
                proc.param("PDATEOFEND").value = kTo;
                proc.param("PSERVICE").value = services.value(sv, "ID").toInt64();
                proc.param("PONLYACCOUNT").value = std::int64_t(0);
                proc.execute();
                std::string line = services.value(sv, "NAME").toString() + "\t" +
                                   list.fieldByName("ID").asString() + "\t" +
                                   list.fieldByName("NAME").asString();
                bool any = false;
                for (const char* p : {"P1", "P6", "P2", "P3", "P4", "P5", "P8", "P7"}) {
                    const core::Variant& v = proc.param(p).value;
                    const double x = v.isNull() ? 0 : v.toDouble();
                    any = any || x != 0;
                    line += "\t" + std::to_string(x);
                }
                if (!any) continue;
                out << line << '\n';
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "client totals, 2,000 clients x every active service, February 2024 of the large seed",
        "summarybook",
        "ComClientItog.xlsx",
        "client and service rows",
        5,
        300,
        "clienttotals.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
