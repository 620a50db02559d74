/*
 * Builds the terminal reports by calling a stored procedure for each terminal and collecting rows
 * in an in-memory table that feeds a sheet template. The base constructor ties table, template and
 * procedure together, and PrepareReport reopens the table before items arrive. ProcessItem runs
 * SetProcParams and then FillDS; the order matters because FillDS reads what the call left behind,
 * either the procedure's cursor or, in the weekly report, the stored day codes. Derived classes
 * make the call themselves at the end of SetProcParams, as the weekly report needs seven calls per
 * terminal and the others one. Callbacks adjust bands and cells during the build, and
 * EXLReportAfterBuild deletes unneeded columns from the finished sheet.
 */
#include "TerminalReports.h"
#include "CashpickupTexts.h"
#include "ReportLayout.h"

#include "reportengine/EXLOperation.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

namespace cashpickup {

// Only a backslash counts as a separator: "C:\out\a.txt" gives "a.txt", "out/a.txt" comes back
// whole, and a path ending in a backslash gives empty text.
std::string fileNameOnly(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// Null becomes empty text, so callers can join the result to other text or test it with empty()
// without a null check of their own.
std::string textOf(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

// A resource group's bit (groups 0 to 27).
constexpr std::uint32_t group(int n) {
    // The shift works on an unsigned 32-bit value, so n must stay from 0 to 31. group(12) gives
    // 0x1000 and group(16) gives 0x10000, and masks are joined with a bitwise or.
    return std::uint32_t(1) << n;
}

}  // namespace

// ---- the base --------------------------------------------------------------------------------

TEXLBaseRep_Terminals::TEXLBaseRep_Terminals(QObject* owner, const ReportArgs& a, const char* sheet,
                                             const char* routine,
                                             std::initializer_list<DsField> fields)
    : TEXLBaseJXComReport_OCDM(owner, a.session, a.schema, a.list),
      moduleFolder_(a.moduleFolder),
      proc_(a.session, &Components(), "spProc") {
    // The terminal reports are Russian reports whatever the workstation's locale.
    exlRep_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlRep_.SetTemplate(kWorkbook);
    exlRep_.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // Fields are created in the order of the list, and the FillDS methods append their values by
    // position. A field added, removed or moved in a constructor's list therefore needs the same
    // change in that class's FillDS.
    for (const DsField& f : fields) ds_.addFieldDef({f.name, f.type, f.size});
    // exlRep_ holds a pointer to ds_. The class declares ds_ before exlRep_, so the table is
    // destroyed after the report that points to it; keep that order of members.
    exlRep_.DataSet = &ds_;
    exlRep_.Dictionary().SetValue("DateCaption", "");
    // The package is fixed here, so derived classes pass only the routine's own name. The schema
    // in the arguments goes to the base class and plays no part in this name.
    proc_.setProcName(std::string("XXX.JRW_PACK.") + routine);
    // The items are the list's rows; each report calls its routine itself.
    WorkQueryOptions = 0;
    SetCountByList(true);
    SetEXLReport(&exlRep_);
}

// An empty module folder falls back to the folder the framework would use by itself.
std::string TEXLBaseRep_Terminals::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// The key values stand in the order of the TerminalKey constants, through which SetProcParams and
// FillDS read them back, so both must change together. The phone passes through the virtual
// phoneText here, once per item, and is already in its printed form when the rows are written. The
// master data set is not used.
std::unique_ptr<core::TDBItem> TEXLBaseRep_Terminals::CreateDBItem(data::DataSet*,
                                                                   data::DataSet* list) {
    auto v = [list](const char* name) { return list->fieldByName(name).value(); };
    const std::string name = list->fieldByName("FULLNAME").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{v("NUM_TERMINAL"), v("ID_EMITENT"), v("ID_FILIAL"), v("ID_POS"),
                           v("NAME"), core::Variant(phoneText(textOf(v("PHONE")))),
                           v("DATEOFINKAS"), v("DATEOF"), v("POS_NAME"), v("POS_ADDRESS")},
        name, name);
}

void TEXLBaseRep_Terminals::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    // Once more after the framework's dictionary, so that a report's own values stand.
    BeforePrepareReport();
    // Closing first lets the same report object be prepared a second time, when its table is still
    // open from the previous run. The table must be open before the first item, because FillDS
    // appends to it.
    ds_.close();
    ds_.open();
    // The counter starts again with each preparation, so Calls() tells the calls of the current
    // run and not those of the object's whole life.
    calls_ = 0;
    CountData();
}

// A null item is skipped and adds neither a call nor a row. The base SetProcParams only sets
// parameters, so an override has to finish with call(); otherwise FillDS would read results that
// do not belong to this item.
void TEXLBaseRep_Terminals::ProcessItem(core::TDBItem* item) {
    if (!item) return;
    SetProcParams(*item);
    FillDS(*item);
}

void TEXLBaseRep_Terminals::SetProcParams(const core::TDBItem& item) {
    // Prepared at first use and then kept, since this method runs for each terminal and, in the
    // weekly report, for each day.
    if (!proc_.isPrepared()) proc_.prepare();
    const std::pair<const char*, core::Variant> values[] = {
        {"PDATEOFSTART", core::Variant(DT1())},
        {"PDATEOFEND", core::Variant(DT2())},
        {"PID_TERMINAL", item.key().at(kNumTerminal)},
        {"PID_EMITENT", item.key().at(kEmitent)}};
    // The hasParam test lets one list of values serve routines with different signatures. A name
    // the routine lacks is passed over without an error, so a misspelt name here would show only
    // in the results.
    for (const auto& [name, value] : values)
        if (proc_.hasParam(name)) proc_.param(name).value = value;
}

// The count rises before execute(), so a call that throws is still counted. Overrides should run
// the routine through this method, or Calls() falls behind.
void TEXLBaseRep_Terminals::call() {
    ++calls_;
    proc_.execute();
}

// ---- collection sessions ---------------------------------------------------------------------

TEXLRepTerminals_InkasList::TEXLRepTerminals_InkasList(QObject* owner, const ReportArgs& a)
    : TEXLBaseRep_Terminals(owner, a, kSessionsLayout.sheet, "GET_TERMINAL_INKAS_TRN",
                            {{"Terminal_ID"},
                             {"Emitent_ID"},
                             {"Filial_ID"},
                             {"POS_ID"},
                             {"TERMINAL_FULLNAME", data::FieldType::String, 500},
                             {"POS_NAME", data::FieldType::String, 500},
                             {"TERMINAL_PHONE", data::FieldType::String, 50},
                             {"DateLastInkas", data::FieldType::DateTime},
                             {"TerminalDateOf", data::FieldType::DateTime},
                             {"SESSIONID"},
                             {"DATESESSION", data::FieldType::DateTime},
                             {"MESSAGEID"},
                             {"SUCCESS", data::FieldType::String, 10},
                             {"DATESTART", data::FieldType::DateTime},
                             {"DATESTOP", data::FieldType::DateTime},
                             {"COMPORT", data::FieldType::String, 8},
                             {"INBLACKLIST"},
                             {"INWHITELIST"},
                             {"INOP"},
                             {"INBWLIST"},
                             {"OUTFILE", data::FieldType::String, 255},
                             {"OUTTRANZCOUNTER"},
                             {"DWSLFRECORDS"},
                             {"DWNUMBEROFISSUERSSLF"},
                             {"DWNUMBEROFFIRMSSLF"},
                             {"DWNUMBEROFISSUERSSL"},
                             {"DWNUMBEROFCARDSSL"},
                             {"DWSIZEOFBINSLF"},
                             {"RemoteCreditPPLostRecord", data::FieldType::Integer},
                             {"status_desc", data::FieldType::String, 300},
                             {"previous_sl_status_str", data::FieldType::String, 255},
                             {"terminal_serial_number", data::FieldType::String, 50},
                             {"EmitentName", data::FieldType::String, 150}}) {
    setObjectName("TEXLRepTerminals_InkasList");
    // Without POS grouping the sessions are grouped by terminal only.
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) {
        // The flag is read when the layout is made and not in the constructor, so GroupByPOS can
        // still be set on the finished object.
        if (!GroupByPOS) DeleteBand("GroupHeader1");
    };
    // A session that brought transactions (key column not 0) stands out.
    ExlRep().OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                   int rowInTemplate, int rowInReport, int column,
                                   sheet::Worksheet& sheet, const std::string& value) {
        const SessionsLayout& l = kSessionsLayout;
        // rowInTemplate tells which kind of line the cell belongs to, while rowInReport is where
        // that line has landed. The test needs the first and the fill below needs the second.
        // Reacting to the key column alone means a line is coloured once and not again for each of
        // its cells.
        if (column != sheet::columnNumber(l.keyColumn) || rowInTemplate != l.masterRow) return;
        const std::string v = core::trim(value);
        // The test is on the cell's text: empty text and "0" leave the line plain, and any other
        // text, "12" for example, colours it.
        if (v.empty() || v == "0") return;
        auto fill = [&](const char* from, const char* to) {
            sheet.updateFormat(sheet::Range::parse(std::string(from) + std::to_string(rowInReport) +
                                                   ":" + to + std::to_string(rowInReport)),
                               [](sheet::CellFormat& f) {
                                   f.fill = sheet::Fill::solid(kSessionsLayout.highlightRgb);
                               });
        };
        // The first range is coloured in both forms of the report. The further ones follow only
        // with Detail, the form in which EXLReportAfterBuild keeps the detail columns.
        fill(l.highlight[0].first, l.highlight[0].second);
        if (Detail)
            for (std::size_t i = 1; i < l.highlight.size(); ++i)
                fill(l.highlight[i].first, l.highlight[i].second);
    };
}

void TEXLRepTerminals_InkasList::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& sheet, int rowCount,
                                                     int colCount) {
    // Right to left, so that the letters stay valid; the auto-fit follows.
    if (Detail)
        sheet.pageSetup().orientation = sheet::Orientation::Landscape;
    else
        reportengine::DeleteEntireColumn(sheet, kSessionsLayout.detailColumns);
    // Deleting a column moves those to its right. With C and F to go, taking C first would turn F
    // into E, while taking F first leaves C where it was. A further optional column has to be
    // fitted into this order by its position.
    if (!ShowStatusDesc) reportengine::DeleteEntireColumn(sheet, kSessionsLayout.reasonColumn);
    if (!ShowDuration) reportengine::DeleteEntireColumn(sheet, kSessionsLayout.durationColumn);
    TEXLBaseRep_Terminals::EXLReportAfterBuild(sender, sheet, rowCount, colCount);
}

void TEXLRepTerminals_InkasList::InitResFields() {
    TEXLBaseRep_Terminals::InitResFields();
    AddResGroups(group(12) | group(16), true);
}

void TEXLRepTerminals_InkasList::PrepareReport() {
    AutoFitColumn = true;
    // The letter is settled here, while EXLReportAfterBuild reads the same flag later to delete
    // the reason column. ShowStatusDesc must therefore have its final value before PrepareReport
    // and keep it until the build is over.
    AutoFitColumnName = ShowStatusDesc ? "W" : "V";
    TEXLBaseRep_Terminals::PrepareReport();
}

// A blank number gives empty text, so that the label is not printed with nothing after it.
// Otherwise the number follows the label untrimmed.
std::string TEXLRepTerminals_InkasList::phoneText(const std::string& phone) const {
    if (core::trim(phone).empty()) return {};
    return textbank::text(texts::rstr_ShortTelephone) + ": " + phone;
}

void TEXLRepTerminals_InkasList::SetProcParams(const core::TDBItem& item) {
    // The base goes first because it prepares the procedure. P_INCASS is then set without asking
    // hasParam, so the routine must have it. IncassKind has to stay within 0 to 2: a 3 would be
    // sent as 1, the value for successful sessions.
    TEXLBaseRep_Terminals::SetProcParams(item);
    // All 2, successful 1, unsuccessful 0.
    proc().param("P_INCASS").value = core::Variant(std::int64_t(std::abs(IncassKind - 2)));
    call();
}

// Appends one row per session in the cursor that call() has just produced. A terminal without
// sessions in the cursor adds no row and so does not appear in the report.
void TEXLRepTerminals_InkasList::FillDS(const core::TDBItem& item) {
    const db::RowSet& rows = proc().cursor("RESULT");
    const core::TDBItem::Key& k = item.key();
    // The ids are read as doubles, and rounding to an integer prints 15 without a decimal part. A
    // null id gives empty text and not 0.
    auto whole = [](const core::Variant& v) {
        return v.isNull() ? std::string() : std::to_string(std::llround(v.toDouble()));
    };
    // Made once per terminal, since nothing in it depends on the session. Ids 1, 2 and 15 with the
    // name Kiosk and the address Main 5 give "[1, 2, 15]  Kiosk - Main 5". The text goes into the
    // field EmitentName, the last one of the row.
    const std::string heading = "[" + whole(k.at(kEmitent)) + ", " + whole(k.at(kFilial)) + ", " +
                                whole(k.at(kPos)) + "]  " + textOf(k.at(kPosName)) + " - " +
                                textOf(k.at(kPosAddress));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* column) { return rows.value(r, column); };
        const std::string serial = textOf(v("TERMINAL_SERIAL_NUMBER"));
        // Null has already become empty text through textOf, so null and empty share the first
        // message. Only the exact text "0" gets the second one, and anything else is printed as it
        // is.
        const std::string serialText =
            serial.empty()  ? textbank::text(texts::rrstr_TerminalSNNotSupport)
            : serial == "0" ? textbank::text(texts::rrstr_TerminalSNNotCorrect)
                            : serial;
        // The 33 values match the constructor's 33 fields one for one. The first nine come from
        // the item and repeat in each of the terminal's rows; the others come from the session,
        // apart from the heading at the end.
        DS().appendRecord({k.at(kNumTerminal),
                           k.at(kEmitent),
                           k.at(kFilial),
                           k.at(kPos),
                           core::Variant(item.name()),
                           k.at(kPosName),
                           k.at(kPhone),
                           k.at(kLastCollection),
                           k.at(kInstalled),
                           v("SESSIONID"),
                           v("DATESESSION"),
                           v("MESSAGEID"),
                           v("SUCCESS"),
                           v("DATESTART"),
                           v("DATESTOP"),
                           v("COMPORT"),
                           v("INBLACKLIST"),
                           v("INWHITELIST"),
                           v("INOP"),
                           v("INBWLIST"),
                           core::Variant(fileNameOnly(textOf(v("OUTFILE")))),
                           v("OUTTRANZCOUNTER"),
                           v("DWSLFRECORDS"),
                           v("DWNUMBEROFISSUERSSLF"),
                           v("DWNUMBEROFFIRMSSLF"),
                           v("DWNUMBEROFISSUERSSL"),
                           v("DWNUMBEROFCARDSSL"),
                           v("DWSIZEOFBINSLF"),
                           v("REMOTE_CREDIT_PP_LOST_RECORD"),
                           v("STATUS_DESC"),
                           v("PREVIOUS_SL_STATUS_STR"),
                           core::Variant(serialText),
                           core::Variant(heading)});
    }
}

}  // namespace cashpickup

namespace cashpickup {

namespace {

std::string text(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

// A number key as a whole decimal number.
std::string whole(const core::Variant& v) {
    // Rounds to the nearest whole number instead of cutting off, so an id held as 14.9999999
    // prints as 15. Null gives empty text.
    return v.isNull() ? std::string() : std::to_string(std::llround(v.toDouble()));
}

// A text's position is its code, and the code also picks the legend row, so the order must stay.
// The spellings, shortened endings included, are compared as they stand with what the routine
// returns.
const char* const kResults[5] = {"EMPTY", "SUCCESS", "NOT_SUCCESS", "NOTSUCCESS_SUCCES",
                                 "SUCCESS_NOTSUCCES"};

// The days' names with Sunday first, as dayOfWeek counts them.
constexpr const textbank::NamedText* kDayNames[7] = {
    &texts::rstrSunday,   &texts::rstrMonday, &texts::rstrTuesday, &texts::rstrWednesday,
    &texts::rstrThursday, &texts::rstrFriday, &texts::rstrSaturday};

// The ISO week of the year of a date.
int isoWeek(core::DateTime date) {
    // dayOfWeek counts Sunday as 1, while ISO counts Monday as 1 and Sunday as 7. Sunday's 1
    // therefore becomes 7, and Monday's 2 becomes 1.
    const int isoDay = date.dayOfWeek() == 1 ? 7 : date.dayOfWeek() - 1;
    // An ISO week belongs to the year that holds its Thursday, so the week is counted from that
    // day. Take a Friday, 1 January, after a leap year: isoDay is 5, the Thursday is one day back
    // at day 366 of the old year, and 365 / 7 + 1 gives week 53.
    const core::DateTime thursday = date.datePart().addDays(4 - isoDay);
    return (thursday.dayOfYear() - 1) / 7 + 1;
}

}  // namespace

// ---- a week ------------------------------------------------------------------------------------

TEXLTerminalsInkasOfWeek::TEXLTerminalsInkasOfWeek(QObject* owner, const ReportArgs& a)
    : TEXLBaseRep_Terminals(owner, a, kWeekLayout.sheet, "GET_TERMINAL_INKAS_OF_WEEK",
                            {{"Terminal_ID"},
                             {"Emitent_ID"},
                             {"Filial_ID"},
                             {"POS_ID"},
                             {"TERMINAL_FULLNAME", data::FieldType::String, 500},
                             {"POS_FULLNAME", data::FieldType::String, 500},
                             {"POS_ADDRESS", data::FieldType::String, 500},
                             {"TERMINAL_PHONE", data::FieldType::String, 50},
                             {"DateLastInkas", data::FieldType::DateTime},
                             {"Inkas1", data::FieldType::Integer},
                             {"Inkas2", data::FieldType::Integer},
                             {"Inkas3", data::FieldType::Integer},
                             {"Inkas4", data::FieldType::Integer},
                             {"Inkas5", data::FieldType::Integer},
                             {"Inkas6", data::FieldType::Integer},
                             {"Inkas7", data::FieldType::Integer},
                             {"EmitentName", data::FieldType::String, 150}}) {
    setObjectName("TEXLTerminalsInkasOfWeek");
    // Puts the terminals of one POS next to each other, whatever order the list has them in, and
    // sorts by terminal within the POS.
    DS().setIndexFieldNames("POS_ID;Terminal_ID");
    // Day1 to Day7 and Descr exist with empty values from the start; BeforePrepareReport gives
    // them their real texts.
    for (int i = 1; i <= 7; ++i) ExlRep().Dictionary().SetValue("Day" + std::to_string(i), "");
    ExlRep().Dictionary().SetValue("Descr", "");
    // Today is only the default. Another start date has to be set before PrepareReport, which
    // writes the day headings from days_ and comes before the calls that use the same dates.
    SetStartDate(core::DateTime::today());
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) { beforeBuild(); };
    // Each day cell takes the content and the format of its result's legend cell.
    ExlRep().OnFormatCell = [this](reportengine::TEXLReport& report, reportengine::TEXLReportBand&,
                                   int rowInTemplate, int rowInReport, int column,
                                   sheet::Worksheet& sheet, const std::string& value) {
        const WeekLayout& l = kWeekLayout;
        // Only the seven day columns of a terminal's line go further. The upper bound is
        // exclusive, so the last day column is firstDayColumn + 6. Without a template sheet there
        // is no legend to copy from, and the number stays.
        if (rowInTemplate != l.masterRow || column < l.firstDayColumn ||
            column >= l.firstDayColumn + 7 || !report.TemplateSheet())
            return;
        const std::string v = core::trim(value);
        if (v.size() != 1 || v[0] < '0' || v[0] > '4') return;  // 255 stays as the number
        // The five legend cells stand below each other in the order of the codes, so code 3 takes
        // the cell three rows under legendRow.
        const int legendRow = l.legendRow + (v[0] - '0');
        report.TemplateSheet()->copyRange(sheet::Range::cell(legendRow, l.firstDayColumn), sheet,
                                          rowInReport, column);
    };
}

// The text must match in full, letter case included: "SUCCESS" gives 1 and "success" gives 255. A
// null result arrives here as empty text and gives 255 too.
int TEXLTerminalsInkasOfWeek::StatusCode(const std::string& text) {
    for (int code = 0; code < 5; ++code)
        if (text == kResults[code]) return code;
    return 255;
}

// The time of day is dropped, so the routine and the headings get whole days. Each day is reached
// from the one before with addDays, which carries the week over the end of a month or year;
// days_[6] is the last day.
void TEXLTerminalsInkasOfWeek::SetStartDate(core::DateTime date) {
    days_[0] = date.datePart();
    for (std::size_t i = 1; i < days_.size(); ++i) days_[i] = days_[i - 1].addDays(1);
}

void TEXLTerminalsInkasOfWeek::InitResFields() {
    TEXLBaseRep_Terminals::InitResFields();
    AddResGroups(group(1) | group(16), true);
}

// The base PrepareReport calls this method again after the framework's own preparation, so it may
// run more than once per report and must give the same values each time.
void TEXLTerminalsInkasOfWeek::BeforePrepareReport() {
    TEXLBaseRep_Terminals::BeforePrepareReport();
    // The week replaces the report's period.
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    SetDictValue("Dt1", core::FormatDateTime("dd.mm.yyyy", days_[0], ru));
    SetDictValue("Dt2", core::FormatDateTime("dd.mm.yyyy", days_[6], ru));
    // Day1 is the start date whatever weekday it falls on, so the names are looked up for each
    // date. dayOfWeek starts at 1 and kDayNames at index 0, hence the minus one: Sunday, 1, takes
    // entry 0.
    for (std::size_t i = 0; i < days_.size(); ++i)
        SetDictValue("Day" + std::to_string(i + 1),
                     textbank::text(*kDayNames[days_[i].dayOfWeek() - 1]) + "\n" +
                         core::FormatDateTime("(dd.mm)", days_[i], ru));
    // Day 2 is Monday. Only seven days starting on a Monday coincide with an ISO week, so only
    // then is a week number given. For other starts the empty text also replaces a number left
    // from an earlier run.
    SetDictValue("Descr",
                 days_[0].dayOfWeek() == 2
                     ? textbank::format(texts::rstrWeekOfYear, {std::to_string(isoWeek(days_[0]))})
                     : std::string());
}

void TEXLTerminalsInkasOfWeek::PrepareReport() {
    TEXLBaseRep_Terminals::PrepareReport();
    // Written after the base has prepared the report, so that this text replaces anything set for
    // the entry during that step.
    SetDictValue("SummaryDataInfo1", textbank::text(texts::rrstrForEditSetCellsFormat));
}

void TEXLTerminalsInkasOfWeek::SetProcParams(const core::TDBItem& item) {
    // Seven calls per terminal, one per day.
    for (std::size_t i = 0; i < days_.size(); ++i) {
        TEXLBaseRep_Terminals::SetProcParams(item);
        proc().param("PDATE").value = core::Variant(days_[i]);
        call();
        // RESULT is read right after its call, before the next day's call replaces it. dayStatus_
        // keeps the seven codes until FillDS runs for the same terminal and is then overwritten
        // for the next one. Ten terminals make 70 calls.
        dayStatus_[i] = StatusCode(text(proc().param("RESULT").value));
    }
}

// Adds exactly one row per terminal whatever the seven results were, so a terminal without
// collections keeps its line. It reads dayStatus_ and not the procedure, which by now holds only
// the last day's result.
void TEXLTerminalsInkasOfWeek::FillDS(const core::TDBItem& item) {
    const core::TDBItem::Key& k = item.key();
    const std::string pos = whole(k.at(kPos));
    std::vector<core::Variant> row = {k.at(kNumTerminal),
                                      k.at(kEmitent),
                                      k.at(kFilial),
                                      k.at(kPos),
                                      core::Variant(item.name()),
                                      core::Variant("[" + pos + "] " + text(k.at(kPosName))),
                                      k.at(kPosAddress),
                                      k.at(kPhone),
                                      k.at(kLastCollection)};
    // The codes stand between the nine terminal values and the heading, where the field list has
    // Inkas1 to Inkas7: 9 + 7 + 1 makes its 17 fields.
    for (int status : dayStatus_) row.emplace_back(std::int64_t(status));
    // Goes into EmitentName as the text for the POS heading, for example "[15] Kiosk, Main 5".
    row.emplace_back("[" + pos + "] " + text(k.at(kPosName)) + ", " + text(k.at(kPosAddress)));
    DS().appendRecord(row);
}

// At most one group header survives. Grouping by POS keeps GroupHeader1, and an ungrouped list
// with POSView 0 keeps GroupHeader2. With any other POSView both go, and titleChanges is left out
// because the POS then has to stay in the line itself.
void TEXLTerminalsInkasOfWeek::beforeBuild() {
    if (GroupByPOS) {
        DeleteBand("GroupHeader2");
        titleChanges();
        return;
    }
    DeleteBand("GroupHeader1");
    if (POSView != 0)
        DeleteBand("GroupHeader2");
    else
        titleChanges();
}

// The POS stands in a heading: its cell in the line is emptied, its column titled by the POS
// abbreviation.
void TEXLTerminalsInkasOfWeek::titleChanges() {
    // Both parse results are used without a test, so posCell and posHeading in the layout must be
    // valid cell references.
    const sheet::CellRef cell = *sheet::CellRef::parse(kWeekLayout.posCell);
    const sheet::CellRef heading = *sheet::CellRef::parse(kWeekLayout.posHeading);
    // Template and report sheet get the same changes so that they stay in step; either may be
    // absent, hence the null test.
    for (sheet::Worksheet* s : {ExlRep().TemplateSheet(), ExlRep().ReportSheet()}) {
        if (!s) continue;
        const sheet::Range r = sheet::Range::cell(cell.row, cell.column);
        s->clearContents(r);
        // Clears the border on all edges first and then draws the right one. In the opposite order
        // the right edge would be wiped out as well.
        s->setBorder(r, sheet::Worksheet::Edge::All, {});
        s->setBorder(r, sheet::Worksheet::Edge::Right,
                     sheet::BorderEdge::from(sheet::LineStyle::Continuous));
        s->setText(heading.row, heading.column, "#ResabrPOS");
    }
}

void TEXLTerminalsInkasOfWeek::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& sheet, int rowCount,
                                                   int colCount) {
    // One of the columns D and E goes in each case: D when the list is ungrouped and POSView is 1,
    // and E otherwise, which covers grouped lists and POSView 0 and 2. The deletion comes before
    // the base's closing step, which thus works on the final columns.
    reportengine::DeleteEntireColumn(sheet, !GroupByPOS && POSView == 1 ? "D1" : "E1");
    TEXLBaseRep_Terminals::EXLReportAfterBuild(sender, sheet, rowCount, colCount);
}

// ---- replacement history and inventory -------------------------------------------------------

TEXLRepTerminals_ReplacementHistory::TEXLRepTerminals_ReplacementHistory(QObject* owner,
                                                                         const ReportArgs& a,
                                                                         bool inventory)
    : TEXLBaseRep_Terminals(owner, a, kHistoryLayout.sheet, "GET_TRM_REPLACEMENT_HISTORY",
                            {{"Emitent", data::FieldType::String, 30},
                             {"POS_NAME", data::FieldType::String, 200},
                             {"Terminal", data::FieldType::String, 200},
                             {"SerialNumber", data::FieldType::String, 200},
                             {"DateOF", data::FieldType::String, 20},
                             {"Status", data::FieldType::String, 200},
                             {"lastterminal", data::FieldType::String, 200},
                             {"TerminalType", data::FieldType::String, 255},
                             {"TerminalSoft", data::FieldType::String, 255},
                             {"Version", data::FieldType::String, 255}}),
      inventory_(inventory) {
    setObjectName("TEXLRepTerminals_ReplacementHistory");
    ExlRep().Dictionary().SetValue("ChekTerminal", "1");
    // An inventory prints each device as one line in the terminal row's layout.
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) {
        if (!inventory_) return;
        DeleteBand("GroupHeader2");
        SetBandRange("MasterData", kHistoryLayout.inventoryRow);
    };
    ExlRep().OnBeforeBuild = [this](reportengine::TEXLReport& report) {
        if (!inventory_) return;
        // The flags stand in the order of optionColumns: type, software, version. Unwanted columns
        // are set to width 0 and not deleted, so the letters of the other columns, those of the
        // highlight range among them, stay valid.
        const bool shown[3] = {ShowTerminalType, ShowSoftType, ShowVersion};
        for (int i = 0; i < 3; ++i) {
            if (shown[i]) continue;
            const int column = sheet::columnNumber(kHistoryLayout.optionColumns[std::size_t(i)]);
            for (sheet::Worksheet* s : {report.TemplateSheet(), report.ReportSheet()})
                if (s) s->setColumnWidth(column, 0);
        }
    };
    ExlRep().OnFormatCell = [](reportengine::TEXLReport&, reportengine::TEXLReportBand&, int,
                               int rowInReport, int, sheet::Worksheet& sheet,
                               const std::string& value) {
        // The last device is recognised by the text that FillDS writes into lastterminal, so both
        // places must use the same text entry. Neither row nor column is checked: a cell with
        // exactly this text colours its line.
        if (value != textbank::text(texts::rrstr_LastTerminal)) return;
        const std::string row = std::to_string(rowInReport);
        sheet.updateFormat(
            sheet::Range::parse(std::string(kHistoryLayout.highlightFrom) + row + ":" +
                                kHistoryLayout.highlightTo + row),
            [](sheet::CellFormat& f) { f.fill = sheet::Fill::solid(kHistoryLayout.highlightRgb); });
    };
}

void TEXLRepTerminals_ReplacementHistory::InitResFields() {
    TEXLBaseRep_Terminals::InitResFields();
    AddResGroups(group(1) | group(16), true);
}

void TEXLRepTerminals_ReplacementHistory::SetProcParams(const core::TDBItem& item) {
    TEXLBaseRep_Terminals::SetProcParams(item);
    // The sheet is chosen once per report object, at its first terminal.
    if (bandsAdjusted_ <= 0) {
        // The constructor names the history sheet for both forms, so this is where an inventory
        // gets its own. The counter is not set back, and later terminals and later runs of the
        // same object leave the sheet as it is.
        ExlRep().TemplSheet = inventory_ ? kHistoryLayout.inventorySheet : kHistoryLayout.sheet;
        ++bandsAdjusted_;
    }
    proc().param("P_ISINVENTARIZATION").value = core::Variant(std::int64_t(inventory_ ? 1 : 0));
    call();
}

// Appends one row per device. A row is marked as the last device when no row follows or the next
// one has a different terminal text, so the cursor must keep a terminal's devices together with
// the latest at the end. Rows A, A, B mark the second A and the B. In an inventory each row is
// marked.
void TEXLRepTerminals_ReplacementHistory::FillDS(const core::TDBItem& item) {
    const db::RowSet& rows = proc().cursor("RESULT");
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* column) { return rows.value(r, column); };
        const std::string terminal = core::trim(text(v("TERMINAL")));
        // The next row's text is compared as it stands: only the current row's is trimmed.
        const bool sameNext =
            !inventory_ && r + 1 < rows.size() && text(rows.value(r + 1, "TERMINAL")) == terminal;
        const std::string serial = text(v("SERIALNUMBER"));
        std::string installed;
        // A null date leaves the text empty. A value whose serial equals that of its date part has
        // no time of day and prints as a date only, which holds for exact midnight too. In the
        // longer pattern nn stands for minutes, because mm is the month.
        if (const core::Variant d = v("DATEOF"); !d.isNull()) {
            const core::DateTime when = d.toDateTime();
            installed = core::FormatDateTime(
                when.serial() == when.datePart().serial() ? "dd.mm.yyyy" : "dd.mm.yyyy h:nn:ss",
                when, ru);
        }
        // The ten values follow the field list. Only an IN_WORK of 1 counts as in work, and null
        // is tested before the conversion to a number. TERMINAL_TYPE, SOFT and VERSION are asked
        // of the cursor only for an inventory; in a history those fields stay null.
        DS().appendRecord(
            {core::Variant(whole(item.key().at(kEmitent))), v("POS_NAME"), core::Variant(terminal),
             core::Variant(serial.empty() ? textbank::text(texts::rrstr_WithoutSerial) : serial),
             core::Variant(installed),
             core::Variant(textbank::text(v("IN_WORK").isNull() || v("IN_WORK").toInt64() != 1
                                              ? texts::rrstr_NotInWork
                                              : texts::rstr_flt_InWord)),
             core::Variant(sameNext ? std::string() : textbank::text(texts::rrstr_LastTerminal)),
             inventory_ ? v("TERMINAL_TYPE") : core::Variant(),
             inventory_ ? v("SOFT") : core::Variant(),
             inventory_ ? v("VERSION") : core::Variant()});
    }
}

}  // namespace cashpickup
