// The card turnover ("Оборот по картам") with its transactions and every total (purse
// operations by service, the clients' own balances, the totals by service) for the 2,000 firms
// of the large seed over February 2024, from the start of a process to its saved workbook,
// beside exceljs filling the same transaction rows under the same groups, with each card's purse
// sums, in the same run. Goal: under 10 s and 500 MB. The machine's load is printed beside each
// figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_clientbook_turnover
//   build/release/bench/bench_clientbook_turnover [--no-peer]
#include "CardTurnover.h"
#include "ClientbookBench.h"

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

using clientbookbench::firms;
using clientbookbench::kFrom;
using clientbookbench::kTo;

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    return clientbookbench::runReport<clientbook::TEXLAmountCardBalance>(
        d, out, "Оборот по картам", [](clientbook::TEXLAmountCardBalance& dm) {
            dm.ShowTrn = true;
            dm.ClientTotals = true;
            dm.PurseServiceTotals = true;
            dm.ServiceSummary = true;
            dm.ZeroDiscount = true;
        });
}

// The transactions the report reads (client, card, purse, date, point of sale, operation,
// service, quantity, price, sums), tab-separated for the peer.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    firms(s, list);
    db::StoredProc proc(&s, nullptr, "GET_CARD_TRN");
    proc.setProcName(d.schema + ".CARD_BALANCE_PACK.GET_CARD_TRN");
    proc.prepare();
    std::ofstream out(file);
    std::size_t count = 0;
    const char* fields[] = {"GRAF_NUM",        "CURRENCY", "DATEOF",        "POS_FULL_NAME",
                            "OPERATION",       "SERVICE",  "AMOUNT",        "PRICE",
                            "BEFORE_SUMPRICE", "DISCONT",  "AFTER_SUMPRICE"};
    for (list.first(); !list.eof(); list.next()) {
        const std::int64_t id = list.fieldByName("ID").asInteger();
        proc.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
        proc.param("PID_CLIENT").value = core::Variant(id);
        proc.param("PWHO").value = core::Variant(std::int64_t(1));
        proc.param("PDATESTART").value = core::Variant(kFrom);
        proc.param("PDATEEND").value = core::Variant(kTo);
        proc.param("P_TYPE_POS").value = core::Variant(std::int64_t(2));
        proc.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(-1));
        proc.execute();
        count += clientbookbench::writePeerLines(out, id, list.fieldByName("NAME").asString(),
                                                 proc.cursor("DATASET"), fields);
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "card turnover with every total, every firm, February 2024 of the large seed",
        "clientbook-turnover",
        "AmountCardBalance.xlsx",
        "transactions",
        10,
        500,
        "turnover.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
