// The client turnover ("Оборот по клиентам" with transactions, sorted by service, with the totals
// by service and price) for every point of sale of the large seed over February 2024, own and
// other issuers' clients, from the start of a process (its user logged in) to its saved
// workbook, beside exceljs filling the same rows in the same run.
// Goal: under 5 s and 400 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_outletbook
//   build/release/bench/bench_outletbook [--no-peer]
#include "ClientTurnover.h"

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
    auto* dm = framework::TQMVBaseDM::Create<outletbook::TEXLClientTurnover>(
        nullptr, &s, d.schema, &list, bin.string(), "TEXLClntTRN");
    dm->IntClients = dm->ExtClients = true;
    dm->ShowSRVTotal = dm->ShowVAT = dm->TermPrice = dm->ShowCardHolder = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по клиентам");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

// The transactions the report reads, as tab-separated lines for the peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    posList(s, list);
    std::ofstream out(file);
    const char* fields[] = {
        "SERVICE",           "CLIENT_NAME",     "DATEOF",  "ID_TERMINAL",    "OPERATION",
        "GRAF_NUM",          "CARD_HOLDER",     "AMOUNT",  "PRICE",          "TERMINAL_PRICE",
        "TERMINAL_SUMPRICE", "BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE", "AFTER_SUMNDS"};
    std::size_t count = 0;
    for (const char* routine : {"GET_POS_CLIENT_BALANCE", "GET_POS_EXTCLIENT_BALANCE"}) {
        db::StoredProc proc(&s, nullptr, routine);
        proc.setProcName(d.schema + ".POS_BALANCE_PACK." + routine);
        proc.prepare();
        for (list.first(); !list.eof(); list.next()) {
            proc.setValues({list.fieldByName("ID_EMITENT").asFloat(),
                            list.fieldByName("ID_FILIAL").asFloat(),
                            list.fieldByName("ID_POS").asFloat(), 0.0, kFrom, kTo,
                            std::string("SERVICE"), core::Variant()});
            db::Param& cursor = proc.param("RESULT");
            cursor.openWanted = true;
            proc.execute();
            std::shared_ptr<db::RowCursor> rows = std::move(cursor.open);
            std::vector<int> at;
            for (const char* f : fields) at.push_back(rows->columnIndex(f));
            while (rows->next()) {
                out << list.fieldByName("NAME").asString();
                for (int c : at) {
                    const core::Variant v = rows->value(c);
                    out << "\t" << (v.isNull() ? std::string() : v.toString());
                }
                out << '\n';
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "client turnover with transactions, every point of sale, February 2024 of the large seed",
        "outletbook",
        "ClntTrn.xlsx",
        "transactions",
        5,
        400,
        "clientturnover.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
