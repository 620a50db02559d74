// The act of selling ("Акт о реализации") for the 2,000 firms of the large seed over February
// 2024: an act per firm with its sales by card, service and point of sale, its balances and its
// totals by service, from the start of a process to its saved workbook, beside exceljs filling
// the same sale rows under the same acts, with each act's totals by service, in the same run.
// Goal: under 6 s and 400 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_clientbook_act
//   build/release/bench/bench_clientbook_act [--no-peer]
#include "ActOfSelling.h"
#include "ClientbookBench.h"

#include "support/PeerComparison.h"

#include "data/MemTable.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using clientbookbench::firms;
using clientbookbench::kFrom;
using clientbookbench::kTo;

// The window's defaults: money rounded to whole units, the current cards, acts without sales too.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    return clientbookbench::runReport<clientbook::TdmCertificateActOfSelling>(
        d, out, "Акт о реализации", [](clientbook::TdmCertificateActOfSelling& dm) {
            dm.FShowClientsWithoutTrn = true;
            dm.FIsRound = 1;
            dm.FOnlyCurrentClientCards = 1;
        });
}

// The sales the report reads (client, card, service, point of sale, date, quantity, price, VAT,
// sum, discount), tab-separated for the peer.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    firms(s, list);
    db::StoredProc proc(&s, nullptr, "CERTIFICATE_ACT_OF_SELLING");
    proc.setProcName(d.schema + ".BALANCEPACK.CERTIFICATE_ACT_OF_SELLING");
    proc.prepare();
    std::ofstream out(file);
    std::size_t count = 0;
    const char* fields[] = {"CARD_GR_NUMBER",    "SERVICE_NAME",   "POS_FULL_NAME",
                            "DATE_OF",           "AMOUNT",         "AFTER_PRICE",
                            "AMOUNT_VALT_SAVED", "AFTER_SUMPRICE", "DISCOUNT"};
    for (list.first(); !list.eof(); list.next()) {
        const std::int64_t id = list.fieldByName("ID").asInteger();
        proc.setValues({id, std::int64_t(1), kFrom, kTo, 1.0, 1.0, 0.0});
        proc.execute();
        count += clientbookbench::writePeerLines(out, id, list.fieldByName("NAME").asString(),
                                                 proc.cursor(), fields);
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison comparison{
        "act of selling, every firm, February 2024 of the large seed",
        "clientbook-act",
        "CertificateActOfSelling.xlsx",
        "sales",
        6,
        400,
        "act.js",
        ourReport,
        exportRows};
    comparison.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, comparison);
}
