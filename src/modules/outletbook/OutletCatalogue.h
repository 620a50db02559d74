#pragma once

// The point-of-sale reports' catalogue: 34 rows, numbered 1 to 34 as the menus list them and
// indexed 0 to 33 in the service's report table. A row's index is the report's identity inside
// the module: its parameter page, its dispatch and the window's rules go by it, never by the
// report's place in the list after the rights hid some. The GUIDs are the module's identity in
// the launcher's menus and report rights; never change them.

#include "framework/ModuleContext.h"

#include <array>
#include <string>
#include <vector>

namespace outletbook {

inline constexpr const char* kServiceGuid = "70EC556C-1905-4291-ADC1-A6BFFE9D232E";

// The rights of the service, in the order of its access-mode string (1 and up).
enum Right {
    kRightAddGroup = 1,
    kRightEditGroup,
    kRightDeleteGroup,
    kRightAddPos,
    kRightRemovePos,
    kRightCancelVat,
    kRightMailReports,
    kRightEditEmail,
    kRightChangeAlternMes,
    kRights = kRightChangeAlternMes
};

// In which mode of the window a report can be ticked.
enum class Mode { Both, GroupsOnly, PosOnly };

struct CatalogueRow {
    const char* guid;
    framework::Caption name;
    framework::Caption description;
    int page;          // its parameter page
    bool highlighted;  // drawn on light green in the report list
    Mode mode;
    bool period;  // the period shows while it is chosen
};

inline constexpr int kReportRows = 34;
extern const std::array<CatalogueRow, kReportRows> kCatalogue;
// The number of parameter pages (a page may serve several rows; page 22 serves none).
inline constexpr int kParamPages = 31;

// The service's report table: the catalogue in row order.
std::vector<framework::ServiceReport> catalogueReports();

// Rows named by the window's rules, by their index (the row number less one).
enum ReportRow {
    kServiceTurnover = 0,
    kPriceTurnover = 1,
    kClientTurnover = 2,
    kServiceShifts = 3,
    kPriceShifts = 4,
    kServiceTrn = 5,
    kClientKinds = 8,
    kTariffs = 11,
    kDailyShifts = 19,
    kLockedIssuers = 20,
    kAgentReport = 22,
    kAgentForm2 = 29,
    kAgentForm4 = 30,
    kAgentForm5 = 31,
    kActOfServices = 32,
    kAgentForm6 = 33,
};

}  // namespace outletbook
