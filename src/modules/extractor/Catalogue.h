#pragma once

// The export window's service and its nineteen export kinds as data: a kind's row is its number
// everywhere (parameter page, period format, lists, file names, dispatch), whether or not report
// rights hide earlier rows. The GUIDs are the module's identity in the launcher's menus and
// report rights, and the structures' keys in V_EXPORT_DATA; never change them. Rows 12 and 17
// share one GUID: they are told apart by their row.

#include "framework/ModuleContext.h"

#include <array>
#include <vector>

namespace extractor {

inline constexpr const char* kServiceGuid = "B13C2795-D0D1-4C3B-B5CC-165DD68208C9";

enum ExportRow {
    kTurnoverByClient = 0,
    kTurnoverByClient2 = 1,
    kTurnoverByCard = 2,
    kServiceCardByPos = 3,
    kTurnoverByCategory = 4,
    kCardsExport = 5,
    kServiceCardByPos2 = 6,
    kServiceBetweenFilials = 7,
    kServiceCardByPos3 = 8,
    kTurnoverRemainder = 9,
    kServiceCardByPos4 = 10,
    kPursesCards = 11,
    kSaleBook = 12,
    kServiceOtherIssuers = 13,
    kRechargeCards = 14,
    kPriceBalanceByClient = 15,
    kServiceCardByPos5 = 16,
    kSaleBookService = 17,
    kServiceDecode = 18,
    kExportRows = 19,
};

// How the period control shows the period while the row is chosen.
enum class PeriodShown { Hidden, Dates, DatesAndTimes };

struct CatalogueRow {
    const char* guid;
    framework::Caption name;
    framework::Caption description;  // empty: the name
    PeriodShown period;
    bool structured;  // its fields come from V_EXPORT_DATA: the structure command is offered
};

extern const std::array<CatalogueRow, kExportRows> kCatalogue;

// The report table of the service's declaration, from the catalogue.
std::vector<framework::ServiceReport> catalogueReports();

}  // namespace extractor
