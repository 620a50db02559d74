/*
 * Defines three transaction lists on top of TEXLBaseStatInfoReportDM. Each constructor hands the
 * base a spec with the sheet, routine, cursor, fields, number formats, money rule and period. The
 * base then runs the routine and calls back into these classes: SetParams before the execution,
 * AppendRow for each cursor row and BeforeBuild before the sheet is written. FieldValues returns
 * the values in the order of the spec's fields, so the numeric indexes in the AppendRow overrides
 * must be changed together with the field lists.
 */
#include "StatTrnReports.h"

#include "core/Format.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

// The fields `first`, the quantity, the prices and sums before and after the discount and the
// discount, as both reports show a transaction, then the fields `last`.
std::vector<StatField> withSums(std::vector<StatField> first, std::vector<StatField> last = {}) {
    // These entries give no source, so each name is both a DS field and the cursor column it is
    // read from; a cursor without one of them ends the run with the field-not-found error.
    for (const char* name : {"AMOUNT", "BEFORE_PRICE", "BEFORE_SUMPRICE", "AFTER_PRICE",
                             "AFTER_DISCOUNT", "AFTER_SUMPRICE"})
        first.push_back({name, FT::Float});
    first.insert(first.end(), last.begin(), last.end());
    return first;
}

}  // namespace

// The money rule works on the sheet's own geometry: column 9 is I, and only rows written from
// template row 9 count. If report row 42 is such a row and I42 holds the first-service name, K42
// changes from the amount format of the K9:K11 entry to the cost format.
TEXLGETLOSTTrn::TEXLGETLOSTTrn(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLGETLOSTTrn",
                                "GETLOSTTRN",
                                "STAT_PACK.GET_LOST_TRN",
                                "P_DATASET",
                                0xA1C,
                                withSums({{"CLIENT_ID", FT::Integer},
                                          {"CLIENT_NAME", FT::String, 120},
                                          {"DATEOF", FT::String, 20},
                                          {"DATE_REC", FT::String, 20},
                                          {"CARDGRAFNUM", FT::LargeInt},
                                          {"CARD_OWNER", FT::String, 100},
                                          {"POS_FULL_NAME", FT::String, 100},
                                          {"POS_ADDRESS", FT::String, 100},
                                          {"ID_SERVICE", FT::Integer},
                                          {"SERVICE_NAME", FT::String, 40},
                                          {"OPERATION", FT::String, 40}}),
                                {{"K9:K11", 1}, {"L9;N9", 2}, {"M9:P11", 3}},
                                {9, {9}, {"K"}},
                                {"P_SERV_DATE_START", "P_SERV_DATE_END"},
                                {"DT3", "DT4"}}) {
    LegendFlags = {reportengine::TLegendFlag::lfSignsOfValues, reportengine::TLegendFlag::lfClient,
                   reportengine::TLegendFlag::lfPOSOfTerminal};
    AutoFitColumn = true;
    AutoFitColumnName = "J";
}

void TEXLGETLOSTTrn::SetParams(db::StoredProc& proc) {
    // The base passes the service period under the names in the spec. The processing period is
    // added here exactly as it was set, with its time of day.
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_DATE_START").value = core::Variant(ProcessedFrom);
    proc.param("P_DATE_END").value = core::Variant(ProcessedTo);
}

void TEXLGETLOSTTrn::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    // Client 17 named Orion becomes "[17] Orion". A null id or name turns into empty text, so the
    // brackets are there in either case.
    values[1] = core::Variant("[" + textOf(values[0]) + "] " + textOf(values[1]));
    // Positions 2 and 3 are DATEOF and DATE_REC, which DS declares as strings, so the date-times
    // are turned into text before the record is appended.
    for (std::size_t date : {2u, 3u}) values[date] = DateTimeText(values[date]);
    DS().appendRecord(values);
}

void TEXLGETLOSTTrn::BeforeBuild() {
    // The spec registers DT3 and DT4 with empty texts. They can be filled only now, because
    // ProcessedFrom and ProcessedTo are set after the constructor has run.
    SetDictValue("DT3", core::FormatDateTime(DateTimeFormat(), ProcessedFrom, Report().Locale()));
    SetDictValue("DT4", core::FormatDateTime(DateTimeFormat(), ProcessedTo, Report().Locale()));
}

// The second argument of withSums puts NAME_CLIENT after the sums as the very last field, and
// AppendRow relies on that position. In the money rule, column 5 is E: a first-service name there
// gives column H of the same row the cost format.
TEXLCardTrnDay::TEXLCardTrnDay(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(
          owner, a,
          {"TEXLCardTrnDay",
           "CardTrnDay",
           "STAT_PACK.GET_CARD_TRN_DAY",
           "RESULT",
           0xE0A,
           withSums({{"GRAFNUM", FT::LargeInt},
                     {"OWNER", FT::String, 100},
                     {"DATEOF", FT::String, 20},
                     {"POS_FULL_NAME", FT::String, 100},
                     {"SERVICE_NAME", FT::String, 40},
                     {"OPERATION", FT::String, 40}},
                    {{"DATE_JOIN", FT::String, 10}, {"NAME_CLIENT", FT::String, 100}}),
           {{"H15", 1}, {"J15:J23;L15:M23", 3}, {"I15;K15", 2}},
           {5, {15}, {"H"}},
           {"PDATEOFSTART", "PDATEOFEND"}}) {
    LegendFlags = {reportengine::TLegendFlag::lfSignsOfValues, reportengine::TLegendFlag::lfPOS};
    AutoFitColumn = true;
    AutoFitColumnName = "G";
}

void TEXLCardTrnDay::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("PNUM_TRN").value = core::Variant(std::int64_t(NumTrn));
    proc.param("PRETURN").value = flag(WithReturns);
    proc.param("P_ALLTRN").value = flag(AllPos);
}

void TEXLCardTrnDay::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    values[2] = DateTimeText(values[2]);
    // ShowClient is not a parameter of the routine, so the option takes effect here: the last
    // value, NAME_CLIENT, is replaced by an empty string while the row itself stays in the report.
    if (!ShowClient) values.back() = core::Variant(std::string());
    DS().appendRecord(values);
}

// Two fields are read from columns with other names: SCHEMA from NAME_SCHEMA and CARDGRAFNUM from
// GR_NOMER. The period is passed in whole days, so 3 March 10:00 to 5 March 12:00 reaches the
// routine as 3 March 00:00:00 to 5 March 23:59:59.
TEXLTrnCorrect::TEXLTrnCorrect(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLTrnCorrect",
                                "TrnCorrect",
                                "STAT_PACK.get_trn_correct",
                                "P_DATASET",
                                0x1C0E,
                                {{"DATEOF", FT::String, 20},
                                 {"NOMER_SCHEMY", FT::Integer},
                                 {"SCHEMA", FT::String, 60, "NAME_SCHEMA"},
                                 {"CARDGRAFNUM", FT::LargeInt, 0, "GR_NOMER"},
                                 {"OPERATION", FT::String, 40},
                                 {"SERVICE_NAME", FT::String, 40},
                                 {"POS_FULL_NAME", FT::String, 100},
                                 {"OLD_PRICE", FT::Float},
                                 {"OLD_SUM", FT::Float},
                                 {"OLD_AMOUNT", FT::Float},
                                 {"NEW_PRICE", FT::Float},
                                 {"NEW_SUM", FT::Float},
                                 {"NEW_AMOUNT", FT::Float},
                                 {"SERVICE_ID", FT::Integer}},
                                {{"H10;K10", 2}, {"I10;L10", 1}, {"J10;M10", 3}},
                                {6, {10}, {"I", "L"}},
                                {"P_DATE_OF_START", "P_DATE_OF_END", true}}) {
    LegendFlags = {reportengine::TLegendFlag::lfPOSOfTerminal};
}

void TEXLTrnCorrect::AppendRow(const db::RowSet& rows, std::size_t row) {
    // The base notes services only from a column called ID_SERVICE, while the id used here is
    // SERVICE_ID. Noting it by hand supplies the first-service name that the money rule compares
    // with column F.
    NoteService(Value(rows, row, "SERVICE_ID"), Value(rows, row, "SERVICE_NAME"));
    std::vector<core::Variant> values = FieldValues(rows, row);
    values[0] = DateTimeText(values[0]);
    DS().appendRecord(values);
}

}  // namespace metricsbook
