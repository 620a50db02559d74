#pragma once

// The general reports' catalogue: 41 rows, numbered 0 to 40. A row's number is the report's
// identity inside the module: the parameter page, the dispatch and the per-record rules go by
// it, never by the report's place in the list after the rights have hidden some.

#include "framework/ModuleContext.h"

#include <vector>

namespace summarybook {

inline constexpr const char* kServiceGuid = "0F572AB2-72DA-11D6-B3C3-008048B74763";

struct CatalogueRow {
    int row;
    const char* guid;
    framework::Caption name;
    framework::Caption description;  // empty: the name
    int page;                        // the parameter page the row shows
    bool period;                     // the window's period panel shows for it
};

// The 41 rows in row order.
const std::vector<CatalogueRow>& catalogue();
// The row of that number; throws core::InternalError outside 0 to 40.
const CatalogueRow& catalogueRow(int row);
// The service's report table: the catalogue in row order.
std::vector<framework::ServiceReport> catalogueReports();

// Rows named by the window's rules.
inline constexpr int kClientTotalsRow = 0;
inline constexpr int kPriceTurnoverRow = 4;
inline constexpr int kReconciliationActRow = 9;
inline constexpr int kClientTotalsByPeriodsRow = 14;
inline constexpr int kReceivablesRow = 17;
inline constexpr int kOilActRow = 27;
inline constexpr int kCardTurnover2Row = 28;
inline constexpr int kAccountsAndCardsRow = 33;
inline constexpr int kReceivables3Row = 36;
inline constexpr int kPayables2Row = 37;
inline constexpr int kShiftServicing2Row = 39;

}  // namespace summarybook
