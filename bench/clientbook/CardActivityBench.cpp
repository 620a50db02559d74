// The card activity report ("Активность карт, выданных за период") for the 2,000 firms of the
// large seed from August 2023 to February 2024 (a procedure call per firm), from the start of a
// process to its saved workbook, beside exceljs filling the same rows into the same layout in the
// same run. Goal: under 3 s and 200 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_clientbook
//   build/release/bench/bench_clientbook [--no-peer]
#include "AmountReports.h"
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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using clientbookbench::firms;

// The seed issues its 20,000 cards in August and September 2023 and serves them from January
// 2024: the period takes in both, so every card is listed with its transactions counted.
const core::DateTime kFrom = core::DateTime::fromDate(2023, 8, 1);
const core::DateTime kTo = clientbookbench::kTo;

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    return clientbookbench::runReport<clientbook::TEXLAmountCardActivity>(
        d, out, "Активность карт, выданных за период", {}, kFrom, kTo);
}

// The rows the report reads (client, printed number, count), tab-separated for the peer.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    firms(s, list);
    db::StoredProc proc(&s, nullptr, "GET_CARD_ACTIVITY");
    proc.setProcName(d.schema + ".CARD_BALANCE_PACK.GET_CARD_ACTIVITY");
    proc.prepare();
    std::ofstream out(file);
    std::size_t count = 0;
    for (list.first(); !list.eof(); list.next()) {
        const std::int64_t id = list.fieldByName("ID").asInteger();
        proc.setValues({id, std::int64_t(1), kFrom, kTo});
        proc.execute();
        const db::RowSet& rows = proc.cursor("P_RESULT_DATASET");
        for (std::size_t r = 0; r < rows.size(); ++r, ++count)
            out << "[" << id << "] " << list.fieldByName("NAME").asString() << '\t'
                << rows.value(r, "GR_NUMBER").toString() << '\t' << rows.value(r, "CNT").toString()
                << '\n';
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "card activity report, every firm, the cards issued from August 2023 to February 2024",
        "clientbook",
        "AmountCardActivity.xlsx",
        "cards issued",
        3,
        200,
        "activity.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
