/*
 * Feeds three reports about balances from stored procedures, each described to the base class in
 * its constructor. The first two compose their records in AppendRow, because one field of each is
 * put together from other columns. The third defines no AppendRow here and works on the sheet
 * instead: FormatCell reads a marker from column A while the cells are written, and
 * EXLReportAfterBuild clears that column at the end.
 */
#include "StatProblemReports.h"

#include "MetricsbookTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/TextUtils.h"
#include "sheet/Worksheet.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

}  // namespace

// Accessories is composed in AppendRow. Row 14 and column F occur in both of the last two groups,
// so moving that cell in the template means changing both.
TEXLProblemScores::TEXLProblemScores(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLProblemScores",
                                "ProblemScores",
                                "STAT_PACK.GET_PROBLEM_BALANCE",
                                "DATASET",
                                0x3004,
                                {{"ID", FT::Integer},
                                 {"WHO", FT::Integer},
                                 {"SERVICE_NAME", FT::String, 40},
                                 {"Name", FT::String, 100, "NAME"},
                                 {"Accessories", FT::String, 400},
                                 {"BALANCE", FT::Float},
                                 {"TYPELIMIT", FT::String, 32}},
                                {{"F14", 1}},
                                {5, {14}, {"F"}}}) {}

// The record is built by hand, and its values must follow the order of the fields in the
// constructor. INN, ADRESS and PASPORT are read from the result but are not fields themselves.
void TEXLProblemScores::AppendRow(const db::RowSet& rows, std::size_t row) {
    // The client's details, each only when it has one; every row starts afresh.
    auto part = [&](const char* column) { return core::trim(textOf(Value(rows, row, column))); };
    // Each later part brings its own two leading spaces. With INN 123, no address and passport AB,
    // the text is the VAT label, ": 123", two spaces, the passport label in lower case and ": AB".
    std::string details;
    if (const std::string inn = part("INN"); !inn.empty())
        details = textbank::text(texts::rrstrVATNumber) + ": " + inn;
    // The value is already trimmed, so a column of blanks counts as absent and leaves no label
    // behind.
    if (const std::string address = part("ADRESS"); !address.empty())
        details += "  " + core::lowerCase(textbank::text(texts::rrstrAddress)) + ": " + address;
    if (const std::string passport = part("PASPORT"); !passport.empty())
        details += "  " + core::lowerCase(textbank::text(texts::rrstrPassport)) + ": " + passport;
    DS().appendRecord({Value(rows, row, "ID"), Value(rows, row, "WHO"),
                       Value(rows, row, "SERVICE_NAME"), Value(rows, row, "NAME"),
                       core::Variant(details), Value(rows, row, "BALANCE"),
                       Value(rows, row, "TYPELIMIT")});
}

// TYPE_OVERDRW_STR is marked as having no source column and must stay last, since AppendRow writes
// it through values.back().
TEXLProblemScores_2::TEXLProblemScores_2(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLProblemScores_2",
                                "ProblemScores2",
                                "STAT_PACK.GET_PROBLEM_BALANCE_2",
                                "DATASET",
                                0x41006,
                                {{"ID", FT::Integer},
                                 {"NAME", FT::String, 100},
                                 {"ID_SERVICE", FT::Integer},
                                 {"SERVICE_NAME", FT::String, 40},
                                 {"BALANCE", FT::Float},
                                 {"TYPE_OVERDRW", FT::Integer},
                                 {"ALARM_BARRIER_D", FT::Float},
                                 {"ALARM_BARRIER_M", FT::Float},
                                 {"TYPE_LIMIT_D", FT::Integer},
                                 {"TYPE_LIMIT_M", FT::Integer},
                                 {"MANAGER", FT::String, 100},
                                 {"PHONE", FT::String, 40},
                                 {"TYPE_OVERDRW_STR", FT::String, 60, {}, true}},
                                {{"D10:E10;H10", 1}},
                                {3, {10}, {"D", "E", "H"}},
                                {},
                                {"Today"}}) {}

void TEXLProblemScores_2::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    const core::Variant& kind = Value(rows, row, "TYPE_OVERDRW");
    // Only a TYPE_OVERDRW of 0 gives the first text; any other number gives the second, and so
    // does null, which is tested before the conversion.
    values.back() = core::Variant(textbank::text(!kind.isNull() && kind.toInt64() == 0
                                                     ? texts::rrstrIThresholdExceeded
                                                     : texts::rrstrSThresholdExceeded));
    DS().appendRecord(values);
}

void TEXLProblemScores_2::BeforeBuild() {
    // The date is the program's own clock at the time of building, not a value from the routine.
    // The month is written mm in this format, unlike the MM of the Qt selectors.
    SetDictValue("Today",
                 core::FormatDateTime("dd.mm.yyyy", core::DateTime::now(), Report().Locale()));
}

// IS_MONEY comes first because FormatCell looks for it in column A. The cells J13, K13 and L13 lie
// in template row 13, the row number FormatCell also tests, so both change together.
TfrmEXLStatTtrnBlncMinus::TfrmEXLStatTtrnBlncMinus(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TfrmEXLStatTtrnBlncMinus",
                                "TrnBlncMinus",
                                "STAT_PACK.GET_TRN_BLNC_MINUS",
                                "P_DATASET",
                                0x1C0E,
                                {{"IS_MONEY", FT::Integer},
                                 {"GRAF_NUM", FT::LargeInt},
                                 {"OWNER", FT::String, 100},
                                 {"ID_CURRENCY", FT::Integer},
                                 {"CURRENCY_NAME", FT::String, 40},
                                 {"DATEOF", FT::DateTime},
                                 {"POS_NAME", FT::String, 40},
                                 {"SERVICE_NAME", FT::String, 40},
                                 {"OPERATION", FT::String, 20},
                                 {"PRICE", FT::Float},
                                 {"AMOUNT", FT::Float},
                                 {"SUMPRICE", FT::Float},
                                 {"BALANCE", FT::Float}},
                                {{"J13", 2}, {"K13", 1}, {"L13", 3}},
                                {},
                                {"P_DATE_START", "P_DATE_END"}}) {
    LegendFlags = {reportengine::TLegendFlag::lfPOSOfTerminal};
}

// Template and report rows differ once rows repeat: if template row 13 is written as report row
// 20, the test uses 13 and the format goes to K20. The format is 3, where the constructor gives
// K13 a 1.
void TfrmEXLStatTtrnBlncMinus::FormatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                          int rowInReport, int columnInReport,
                                          const std::string& value) {
    // Column A marks the money service's rows: their amount is a sum of money.
    if (rowInTemplate == 13 && columnInReport == 1 && core::trim(value) == "1")
        SetNumberFormat("K" + std::to_string(rowInReport), {}, 3);
}

void TfrmEXLStatTtrnBlncMinus::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    // The markers can go only now, as FormatCell needs them during the build. The whole column is
    // emptied down to the last row, so the template can keep nothing else in it. With no rows the
    // lower bound of 1 gives A1:A1, since A0 is not a cell.
    report.clearContents(sheet::Range::parse("A1:A" + std::to_string(std::max(rowCount, 1))));
    // The base step runs last and so sees the sheet with column A already empty.
    TEXLBaseStatInfoReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace metricsbook
