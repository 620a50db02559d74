#pragma once

// The period's invoices for an outside accounting system: the summary table "itogi" + MMYY and
// the detail table "add_itogi" + MMYY (MM and YY of the period's begin) in a folder, as the
// database prepares them (PCPN_REPORTS_PACK.GET_SALEBOOK_EXP_DATA and _DETAIL_DATA).
//
//   const ExportResult r = exportInvoicesFor400(reports, folder, begin, end);
//   if (r.lines.empty()) ... no invoices: r.noData says so

#include "core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace db {
class Package;
}

namespace vatinvoice {

struct ExportResult {
    std::vector<std::string> lines;  // where the two tables were saved
    std::string noData;              // the period's line when it has no invoices
};

// "0109" for any day of January 2009.
std::string monthYearSuffix(core::DateTime begin);

// Writes both tables anew (replacing files of those names; the folder made when missing);
// `lastUpdate` is the tables' header date, today when not given.
ExportResult exportInvoicesFor400(db::Package& reports, const std::string& folder,
                                  core::DateTime begin, core::DateTime end,
                                  std::optional<core::CalendarDate> lastUpdate = std::nullopt);

}  // namespace vatinvoice
