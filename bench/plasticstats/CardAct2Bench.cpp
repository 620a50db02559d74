// Act 2 of handing cards over ("Акт приема-передачи Топливных карт") with the cards each client
// received, its remainders by service and the requisites of both sides, for the 20,000 cards of
// the large seed's 2,000 clients (a block and a page each), from the start of a process to its
// saved workbook, beside exceljs filling the same rows into the same layout in the same run.
// Goal: under 5 s and 300 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_cardact2
//   build/release/bench/bench_cardact2 [--no-peer]
#include "CardAcceptanceActs.h"
#include "CardBenchSupport.h"

#include "support/PeerComparison.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The act as the window makes it over every client card, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    return cardbench::saveCardReport<plasticstats::TdmAcceptanceReport2>(
        d, out,
        "SELECT '+' AS RCHECK, CAST(K.GRAFNUM AS VARCHAR(40)) AS GRAFNUM, "
        "CAST(K.ID_CLIENT AS FLOAT) AS ID_CLIENT, K.OWNER, CAST(0 AS FLOAT) AS ID_GROUP, "
        "'' AS GROUP_NAME FROM CARD K WHERE K.HOLDER_KIND = 0 ORDER BY K.ID_CLIENT, K.WHO, "
        "K.GRAFNUM",
        "Акт приема-передачи Топливных карт", [](plasticstats::TdmAcceptanceReport2& act) {
            act.IsAct = true;
            act.ShowCardsCount = true;
            act.ShowRemainder = true;
            act.ShowTotalRemainder = true;
            act.ShowDetails = true;
            act.OnlineSystem = true;
        });
}

// The rows the act reads (client, its requisites, card, holder, state, purse, its limit and
// balance), as tab-separated lines for the peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    const db::RowSet rows = s.fetch(
        "SELECT K.ID_CLIENT, K.WHO, C.NAME AS CLIENT_NAME, C.ADRESS, C.INN, C.KPP, K.GRAFNUM, "
        "K.OWNER, P.ID_PURSE, SV.NAME AS SERVICE_NAME, P.DAY_LIMIT, P.BALANCE "
        "FROM CARD K JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
        "JOIN CARD_PURSE P ON P.ID_KARTY = K.ID JOIN SERVICE SV ON SV.ID = P.ID_PURSE "
        "WHERE K.HOLDER_KIND = 0 ORDER BY C.NAME, K.ID_CLIENT, K.WHO, K.GRAFNUM, P.ID_PURSE");
    return benchsupport::writePeerRows(rows, file);
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runComparison(
        argc, argv,
        {"act 2 with counts, remainders and requisites, 20,000 cards of 2,000 clients of the large "
         "seed",
         "cardact2", "CardAct2.xlsx", "act lines", 5, 300, "act2.js", ourReport, exportRows});
}
