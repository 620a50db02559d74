// The card turnover by service ("Оборот по услугам") for the 20,000 cards of the large seed over
// February 2024, each client's ten cards as one card group with the group's services in its
// footer and the report's services after the build, from the start of a process to its saved
// workbook, beside exceljs filling the same rows into the same layout in the same run. Goal:
// under 6 s and 400 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_cardservice
//   build/release/bench/bench_cardservice [--no-peer]
#include "CardBenchSupport.h"
#include "CardServiceReport.h"

#include "support/PeerComparison.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report as the window makes it over every client card, its client as its group, saved to
// `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    return cardbench::saveCardReport<plasticstats::TEXLCardServiceReportDM>(
        d, out,
        "SELECT '+' AS RCHECK, CAST(K.GRAFNUM AS VARCHAR(40)) AS GRAFNUM, "
        "CAST(K.ID_CLIENT AS FLOAT) AS ID_CLIENT, K.OWNER, "
        "CAST(K.ID_CLIENT * 2 + K.WHO AS FLOAT) AS ID_GROUP, C.NAME AS GROUP_NAME "
        "FROM CARD K JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
        "WHERE K.HOLDER_KIND = 0 ORDER BY K.ID_CLIENT, K.WHO, K.GRAFNUM",
        "Оборот по услугам",
        [](plasticstats::TEXLCardServiceReportDM& report) {
            report.ShowServiceTotal = true;
            report.DivideByCardGroups = true;
            report.ShowCardOwner = true;
        },
        [](framework::IEXLReportDM& report) { report.SetPeriod(kFrom, kTo); });
}

// The rows the report reads (group, card, service and its sums), as tab-separated lines for the
// peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    const db::RowSet rows = s.fetch(
        "SELECT C.NAME AS GROUP_NAME, K.GRAFNUM, K.OWNER, S.NAME AS SERVICE, T.ID_SERVICE, "
        "SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE + T.DISCONT) AS BEFORE_SUMPRICE, "
        "SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE "
        "FROM CARD K JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
        "JOIN TRN T ON T.ID_KARTY = K.ID JOIN SERVICE S ON S.ID = T.ID_SERVICE "
        "WHERE K.HOLDER_KIND = 0 AND T.DATEOF >= :D1 AND T.DATEOF <= :D2 "
        "GROUP BY K.ID_CLIENT, K.WHO, C.NAME, K.GRAFNUM, K.OWNER, T.ID_SERVICE, S.NAME "
        "ORDER BY K.ID_CLIENT, K.WHO, K.GRAFNUM, T.ID_SERVICE",
        {{"D1", kFrom}, {"D2", kTo}});
    return benchsupport::writePeerRows(rows, file);
}

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runComparison(
        argc, argv,
        {"card turnover by service, 20,000 cards in 2,000 groups, February 2024 of the large seed",
         "cardservice", "CardService.xlsx", "card-service lines", 6, 400, "service.js", ourReport,
         exportRows});
}
