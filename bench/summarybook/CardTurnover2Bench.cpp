// "Оборот по картам-2" with every option on for the fleet firm of the large seed (5,000 cards,
// about 8,000 purses, each asked for its figures, and 150,000 sales) over February 2024, from the
// start of a process to the saved workbook, beside exceljs filling the same transaction rows in
// the same run. The seed with the fleet is made in its own folder (bench/db-fleet).
// Goal: under 6 s and 300 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_cardturnover2
//   build/release/bench/bench_cardturnover2 [--no-peer]
#include "CardTurnover2.h"

#include "ClientLists.h"
#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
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

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);
const schema::SeedOptions kSeed = schema::SeedOptions::largeWithFleet();
const int kFleet = kSeed.firms + 1;  // the fleet firm's number

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    data::MemTable list;
    clientList(s, 1, list, kFleet);
    auto* dm = framework::TQMVBaseDM::Create<summarybook::TEXLComCardBalanceReport2DM>(
        nullptr, &s, d.schema, &list, bin.string());
    dm->ClientKind = 1;
    dm->CardsWithoutTrn = dm->ClientTotals = dm->ShowPosAddress = dm->PurseServiceTotals = true;
    dm->FirstServiceIndicators = dm->ShowZeroDiscounts = dm->CardPurseIndicators = true;
    dm->TotalByServices = dm->ClientTotalServices = dm->ShowPosPrice = dm->CardTotals = true;
    dm->ClientNewPage = dm->GroupByContract = true;
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по картам-2");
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
    db::StoredProc proc(&s, nullptr, "GET_CARD_TRN");
    proc.setProcName(d.schema + ".CARD_BALANCE_PACK.GET_CARD_TRN");
    proc.prepare();
    std::ofstream out(file);
    const char* fields[] = {"GRAF_NUM",        "CURRENCY", "DATEOF",        "OPERATION",
                            "POS_FULL_NAME",   "SERVICE",  "AMOUNT",        "PRICE",
                            "BEFORE_SUMPRICE", "DISCONT",  "AFTER_SUMPRICE"};
    std::size_t count = 0;
    data::MemTable list;
    clientList(s, 1, list, kFleet);
    for (list.first(); !list.eof(); list.next()) {
        proc.param("IS_PROCESSING").value = 0.0;
        proc.param("PID_CLIENT").value = list.fieldByName("ID").asFloat();
        proc.param("PWHO").value = 1.0;
        proc.param("PDATESTART").value = kFrom;
        proc.param("PDATEEND").value = kTo;
        proc.execute();
        const db::RowSet& rows = proc.cursor("DATASET");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            out << list.fieldByName("NAME").asString();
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
        "card turnover 2 with every option, the fleet firm of 5,000 cards of the large seed, "
        "February 2024",
        "summarybook",
        "ComCardBalance2.xlsx",
        "transaction rows",
        6,
        300,
        "cardturnover2.js",
        ourReport,
        exportRows,
        "db-fleet",
        kSeed};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
