#pragma once

// The client reports' catalogue: 65 rows, numbered 0 to 64. A row's number is the report's
// identity inside the module: its parameter page, its dispatch and the window's rules go by it,
// never by the report's place in the list after the rights (or the window's rules) hid some.

#include "framework/ModuleContext.h"

#include <vector>

namespace clientbook {

inline constexpr const char* kServiceGuid = "4832D6CC-00BA-42EF-B1FB-B2EF30AC0BE0";

struct CatalogueRow {
    int row;
    const char* guid;
    framework::Caption name;
    framework::Caption description;  // empty: the name
    bool period;                     // the window's period panel shows for it
};

// The 65 rows in row order.
const std::vector<CatalogueRow>& catalogue();
// The row of that number; throws core::InternalError outside 0 to 64.
const CatalogueRow& catalogueRow(int row);
// The row of a report GUID (any letter case); -1 for none.
int rowOfGuid(const std::string& guid);
// The service's report table: the catalogue in row order.
std::vector<framework::ServiceReport> catalogueReports();

// Rows named by the window's rules.
inline constexpr int kCardTurnoverRow = 1;
inline constexpr int kClientDataRow = 6;
inline constexpr int kFirmsOnlyNameRow12 = 12;
inline constexpr int kFirmsOnlyNameRow13 = 13;
inline constexpr int kPaySheetRow = 30;
inline constexpr int kTurnoverByLimitRow = 49;
inline constexpr int kContractRow = 52;
inline constexpr int kOnlineParamsRow = 53;
inline constexpr int kOdometerRow = 54;
inline constexpr int kCardParamsRow = 57;
inline constexpr int kCardsNotServedRow = 58;
inline constexpr int kEnvelopeRow = 61;
inline constexpr int kAccountTurnover4Row = 64;

}  // namespace clientbook
