// The turnover by service operation ("Оборот по обслуживанию" with the issuer detail, the goods
// operations taken apart and the totals by service) for every point of sale of the large seed
// over February 2024, from the start of a process (its user logged in) to its saved workbook,
// beside exceljs filling the same rows in the same run.
// Goal: under 5 s and 450 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target
//   bench_outletbook_operations build/release/bench/bench_outletbook_operations [--no-peer]
#include "OperationReports.h"

#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowCursor.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The window's list of points of sale: every one marked.
void posList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS AS ADRES, "
        "NAME AS CAPTION FROM POS ORDER BY ID_EMITENT, ID_FILIAL, ID_POS");
    q.openInto(list);
}

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    data::MemTable list;
    posList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<outletbook::TEXLPosServiceTrn>(nullptr, &s, d.schema,
                                                                            &list, bin.string());
    dm->EmitentDetails = dm->SeparateZQKTrn = dm->ServiceTotal = true;
    dm->PriceTerm = dm->ShowCardHolders = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по обслуживанию");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

// The operations the report reads, as tab-separated lines for the peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    posList(s, list);
    std::ofstream out(file);
    const char* fields[] = {"EMITENT",        "NUM_TERMINAL_TEXT", "SERVICE",         "DATEOF",
                            "CARDGRAFNUM",    "OWNER_NAME",        "OPERATION",       "AMOUNT",
                            "TERMINAL_PRICE", "TERMINAL_SUMPRICE", "BEFORE_SUMPRICE", "PRICE",
                            "DISCONT",        "AFTER_SUMPRICE"};
    std::size_t count = 0;
    db::StoredProc proc(&s, nullptr, "GET_POS_TRN_EMT_DET");
    proc.setProcName(d.schema + ".POS_BALANCE_PACK.GET_POS_TRN_EMT_DET");
    proc.prepare();
    for (list.first(); !list.eof(); list.next()) {
        proc.setValues({list.fieldByName("ID_EMITENT").asFloat(),
                        list.fieldByName("ID_FILIAL").asFloat(),
                        list.fieldByName("ID_POS").asFloat(), 0.0, 1.0, kFrom, kTo, 1.0, 0.0,
                        100000.0, -1.0, 1.0, 1.0, core::Variant()});
        proc.execute();
        const db::RowSet& rows = proc.cursor("DATASET");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            out << list.fieldByName("NAME").asString();
            for (const char* f : fields) {
                const core::Variant v = std::string(f) == "NUM_TERMINAL_TEXT"
                                            ? rows.value(r, "TERMINAL")
                                            : rows.value(r, f);
                out << "\t" << (v.isNull() ? std::string() : v.toString());
            }
            out << '\n';
            ++count;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "operations by service with issuers, goods apart and totals by service, every point of "
        "sale, February 2024 of the large seed",
        "outletbook",
        "POSServiceTrn.xlsx",
        "operations",
        5,
        450,
        "serviceoperations.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
