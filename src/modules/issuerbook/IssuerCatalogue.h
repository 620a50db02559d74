#pragma once

// The issuer reports window's service, rights and catalogue of reports, as data: the report
// table (a report's row is its number everywhere, whether or not rights hide earlier rows), the
// parameter page each row shows and whether it covers a period. The GUIDs are the module's
// identity in the launcher's menus, report rights and stored marks; never change them.

#include "framework/ModuleContext.h"

#include <array>
#include <vector>

namespace issuerbook {

inline constexpr const char* kServiceGuid = "1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9";

// The rights of the service, in the order of its access-mode string.
enum Right {
    kRightAddGroup = 1,
    kRightEditGroup,
    kRightDeleteGroup,
    kRightAddIssuers,
    kRightRemoveIssuers,
};

// The catalogue's rows by name.
enum ReportRow {
    kServiceTurnover = 0,
    kPriceTurnover = 1,
    kTransactions = 2,
    kPosGroupTurnover = 3,
    kPosGroupTransactions = 4,
    kSale = 5,
    kTransactions2 = 6,
    kClientTurnover = 7,
    kAllowedPos = 8,
    kClosingLetter = 9,
    kPosTurnover = 10,
    kClientGroupStatistics = 11,
    kIssuerStatistics = 12,
    kReportRows = 13,
};

struct CatalogueRow {
    const char* guid;
    framework::Caption name;
    framework::Caption description;  // empty: the name
    int page;                        // its parameter page
    bool highlighted;                // drawn on light green in the report list
    bool period;                     // the period panel shows while it is chosen
};

extern const std::array<CatalogueRow, kReportRows> kCatalogue;

// The report table of the service's declaration, from the catalogue.
std::vector<framework::ServiceReport> catalogueReports();

}  // namespace issuerbook
