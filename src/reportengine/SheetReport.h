#pragma once

#include "reportengine/reportengine_export.h"

#include "framework/ModuleContext.h"

#include <functional>
#include <string>
#include <vector>

namespace reportengine {

class TEXLReport;

// A report a module declares once: its template workbook (found beside the module), the sheet,
// and the fields its groups are formed by. Its bands are the template's band lines; its title
// (#Title) is the report's caption. The button, the report command, runDeclaredReport and the
// report window's page all build it from the rows the person marked, the report window in its
// own output (shown, saved, printed, prepared for e-mail). Nothing marked refuses it
// (framework::refuseNothingMarked).
//
//   .reports = {{kByIssuer, {"Точки по эмитентам", "Points of sale by issuer"}, {},
//                reportengine::sheetReport({.workbook = "Outletreports.xls",
//                                           .groupBy = {"EMITENT_NAME"}})}}
//
// A report of rows computed for the marked rows and the period gives the statement that
// computes them (`.sql`) and the field of the marked rows it reads (`.key`):
//
//   reportengine::sheetReport({.workbook = "Cardturnover.xls", .groupBy = {"CLIENT"},
//                              .sql = "SELECT ... FROM &SHEMA.V_CARD C ... WHERE C.ID_CLIENT IN"
//                                     " (:KEYS) AND T.DATEOF BETWEEN :BEGIN AND :END ...",
//                              .key = "ID"})
struct SheetReport {
    std::string workbook;
    std::string sheet = {};  // empty: the workbook's first sheet
    // The rows are sorted by these fields, so that each group is one run of rows; within a
    // group they keep the list's order.
    std::vector<std::string> groupBy = {};
    // When given, the rows are this statement's instead of the marked rows: ":KEYS" stands for
    // the marked rows' values of the field `key` (db::Session::bindKeys), ":BEGIN" and ":END"
    // for the window's period (null for a window without one), "&SHEMA." for the schema.
    std::string sql = {};
    std::string key = {};
    // Anything more before the build: values of the dictionary, events of the engine.
    std::function<void(TEXLReport&, framework::ReportRequest&)> prepare = {};
};

// The code that builds the report, for ServiceReport::build.
REPORTENGINE_EXPORT framework::ReportBuilder sheetReport(SheetReport report);

}  // namespace reportengine
