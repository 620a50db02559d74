/*
 * Builds two parameter reports on the marked cards. ProcessItem turns each card into records of
 * the report's table; during the build layout shapes the sheets, the cell handler formats or hides
 * rows as values arrive, and EXLReportAfterBuild blanks the service column that steered the
 * formats. The show flags are read at several of these steps, so ApplyOptions has to run before
 * the cards are read. Records are filled by position, which ties the order of the field
 * definitions to the order of the values.
 */
#include "CardParamReports.h"

#include "CardCaptionGroups.h"

#include "reportengine/CardParamLines.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

// A last transaction's text: none on the empty date 01.01.1900, compared as a date.
std::string lastTransaction(const core::Variant& when) {
    // A null and the empty date both end as an empty text, and the cell handlers hide the
    // transaction's line on exactly that. Only the day is compared, so 01.01.1900 12:00 counts as
    // empty too.
    if (when.isNull()) return {};
    const core::DateTime date = when.toDateTime();
    if (date.date() == core::DateTime::fromDate(1900, 1, 1).date()) return {};
    return core::FormatDateTime("dd.mm.yyyy hh:nn", date, core::FormatSettings::ruRU());
}

// The fields both parameter reports fill: the card's type, state and questions, the week-day
// marks and hours, the use and limits, the purse's balance, overdraft and scheme, the last
// transaction.
void addParamFields(data::MemTable& ds) {
    // The order is a contract with the code that fills the records: values carry no names, so a
    // field moved or inserted here shifts every later value into the wrong column unless the value
    // lists change with it.
    addFields(ds, {{"CARD_TYPE", data::FieldType::String, 50},
                   {"ACTIVE", data::FieldType::String, 100},
                   {"LIMIT_NAME", data::FieldType::String, 255},
                   {"ASK_PIN", data::FieldType::String, 1},
                   {"ASK_PLATENUM", data::FieldType::String, 1},
                   {"ASK_ODOMETER", data::FieldType::String, 1},
                   {"MON", data::FieldType::String, 1},
                   {"TUE", data::FieldType::String, 1},
                   {"WED", data::FieldType::String, 1},
                   {"THU", data::FieldType::String, 1},
                   {"FRI", data::FieldType::String, 1},
                   {"SAT", data::FieldType::String, 1},
                   {"SUN", data::FieldType::String, 1},
                   {"TIME", data::FieldType::String, 20},
                   {"DAILY_CURRENT", data::FieldType::Float},
                   {"WEEKLY_CURRENT", data::FieldType::Float},
                   {"MONTHLY_CURRENT", data::FieldType::Float},
                   {"DAILY_LIMIT", data::FieldType::Float},
                   {"WEEKLY_LIMIT", data::FieldType::Float},
                   {"MONTHLY_LIMIT", data::FieldType::Float},
                   {"LIMIT_AIR", data::FieldType::String, 10},
                   {"PURSE_OVERDRAFT", data::FieldType::Float},
                   {"PURSE_BALANCE", data::FieldType::Float},
                   {"PURSE_SCHEM_NAME", data::FieldType::String, 10},
                   {"LAST_TRANSACTION", data::FieldType::String, 50}});
}

}  // namespace

std::array<std::string, 7> weekDayMarks(const std::string& days) {
    std::array<std::string, 7> marks;
    // The text may be shorter or longer than a week: "101" marks the first and third day and
    // leaves the other five empty, and characters after the seventh are ignored.
    for (std::size_t d = 0; d < marks.size(); ++d)
        if (d < days.size() && days[d] == '1') marks[d] = "+";
    return marks;
}

TEXLCardOnlineParams::TEXLCardOnlineParams(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "OnlineParams"),
      ospOnlineCard_(args.session, &Components(), "ospOnlineCard") {
    setObjectName("TEXLCardOnlineParams");
    ospOnlineCard_.setProcName("XXX.CARDS_PACK.GET_ONLINE_CARD_PARAM");
    // The shared fields come first and SERVICES_ID last, as ProcessItem lists its values. The
    // service has to reach the sheet as a cell of its own, because the cell handler sees only the
    // cell being written.
    addParamFields(DS());
    addFields(DS(), {{"SERVICES_ID", data::FieldType::Float}});
    for (const char* name : {"Day", "Week", "Month"}) exlrptMain().Dictionary().SetValue(name, "");
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    // Runs for the cells as they are written, so the format of a row's figures is set when its
    // service cell turns up. Rows are hidden by a height of 0, not deleted, so the report rows
    // counted so far keep their numbers.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            // The purse's service (W) chooses the format of its figures: cost for money.
            if (column == 23 && band.GetDisplayName() == "MasterData")
                FormatCells(report, rowInReport,
                            GetFloatFormat(core::trim(value) == "1" ? kFormatCost : kFormatAmount),
                            {"M", "N", "P:U"});
            if (!ShowCardLimits) return;
            // A card without a last transaction shows no line for it; a purse without a kind of
            // limit no line at all.
            if (rowInTemplate == 15 && column == 9 && value.empty())
                for (int row = rowInReport - 1; row <= rowInReport + 1; ++row)
                    report.setRowHeight(row, 0);
            if (rowInTemplate == 17 && column == 10 && value.empty())
                report.setRowHeight(rowInReport, 0);
        };
}

// The first two service flags and the card limit flag go to the procedure as parameters;
// ShowCardLimits also decides the layout, the row hiding and where the service column ends up.
void TEXLCardOnlineParams::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowOnlyServiceLimits = options.flag("ShowOnlyServiceLimits");
    ShowCardLimits = options.flag("ShowCardLimits");
    ShowInactiveServiceLimits = options.flag("ShowInactiveServiceLimits");
}

// The base runs first, since the parameter groups are added by OR to the groups ResGroups() then
// returns; nothing the base chose is lost.
void TEXLCardOnlineParams::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kParamResGroups, 0);
}

void TEXLCardOnlineParams::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    // The procedure is prepared once, at the first card, and stays so for the rest. The three
    // switches must be in place before openForCard fetches the card's rows.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_SHOW_LIMIT").value = core::Variant(ShowCardLimits ? 1.0 : 0.0);
    proc.param("P_SHOW_INACTIVE_SRV").value = core::Variant(ShowInactiveServiceLimits ? 1.0 : 0.0);
    proc.param("P_SHOW_LIMIT_ONLY_SRV").value = core::Variant(ShowOnlyServiceLimits ? 1.0 : 0.0);
    const db::RowSet& rows = openForCard(item, "PGRAF_NUM", "P_DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A null day mask is read as an empty one, which gives seven blank marks.
        const core::Variant& days = rows.value(r, "DAYS");
        const auto marks = weekDayMarks(days.isNull() ? std::string() : days.toString());
        // The values follow the fields of addParamFields one by one, though some source columns
        // have other names: ONLINE_CARDTYPE fills CARD_TYPE. The seven marks go in between, Monday
        // to Sunday, then the hours as one text such as "08:00 - 20:00".
        std::vector<core::Variant> values = {
            rows.value(r, "ONLINE_CARDTYPE"), rows.value(r, "ACTIVE"),
            rows.value(r, "LIMIT_NAME"),      rows.value(r, "ASK_PIN"),
            rows.value(r, "ASK_PLATENUM"),    rows.value(r, "ASK_ODOMETER")};
        for (const std::string& mark : marks) values.emplace_back(mark);
        values.insert(values.end(),
                      {core::Variant(rows.value(r, "TIME_FROM").toString() + " - " +
                                     rows.value(r, "TIME_TO").toString()),
                       rows.value(r, "DAILY_CURRENT"), rows.value(r, "WEEKLY_CURRENT"),
                       rows.value(r, "MONTHLY_CURRENT"), rows.value(r, "DAILY_LIMIT"),
                       rows.value(r, "WEEKLY_LIMIT"), rows.value(r, "MONTHLY_LIMIT"),
                       rows.value(r, "LIMIT_AIR"), rows.value(r, "PURSE_OVERDRAFT"),
                       rows.value(r, "PURSE_BALANCE"), rows.value(r, "PURSE_SCHEM_NAME"),
                       core::Variant(lastTransaction(rows.value(r, "LAST_TRANSACTION"))),
                       core::Variant(rows.value(r, "SERVICES_ID").toDouble())});
        appendCardRow(item, std::move(values));
    }
}

// The caption carries the day on which the report is built, not a date from the options.
void TEXLCardOnlineParams::layout(reportengine::TEXLReport& report) {
    report.Dictionary().SetValue("DateCaption",
                                 textbank::text(textbank::rrstrOnDate) + " " +
                                     core::FormatDateTime("dd.mm.yyyy", core::DateTime::today(),
                                                          core::FormatSettings::ruRU()));
    if (ShowCardLimits) return;
    // Without the card limits: no card header, a seven-row block per line, no limit columns.
    DeleteBand("GroupHeader1");
    // The range names columns as they stand before the deletions below.
    SetBandRange("MasterData", "A7:V13");
    // Each deletion moves the next column into N, so deleting N eight times removes the original N
    // to U. The service column moves from 23 to 15 by this, the number EXLReportAfterBuild uses.
    for (int i = 0; i < 8; ++i) DeleteColumn("N");
}

TEXLCardParams::TEXLCardParams(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardParams"),
      ospOnlineCard_(args.session, &Components(), "ospOnlineCard") {
    setObjectName("TEXLCardParams");
    ospOnlineCard_.setProcName("XXX.CARDS_PACK.GET_CARD_PARAM");
    // OVERDRAFT is added before the shared fields because ProcessItem puts the purse's overdraft
    // ahead of the shared values. The fields after addParamFields, up to DERJATEL, are filled by
    // the end of cardParamValues, and SERVICES_ID closes the record.
    addFields(DS(), {{"OVERDRAFT", data::FieldType::Float}});
    addParamFields(DS());
    addFields(DS(), {{"CARD_ONLINE", data::FieldType::Integer},
                     {"PURSE_BALANCE_OFF", data::FieldType::Float},
                     {"LIMIT_OFF", data::FieldType::Float},
                     {"LIMIT_AIR_OFF", data::FieldType::String, 20},
                     {"Days", data::FieldType::String, 20},
                     {"LIMIT_SERV", data::FieldType::String, 20},
                     {"LIMIT_SERV_FIRST", data::FieldType::String, 20},
                     {"DERJATEL", data::FieldType::String, 20},
                     {"SERVICES_ID", data::FieldType::Float}});
    for (const char* name : {"Day", "Week", "Month"}) exlrptMain().Dictionary().SetValue(name, "");
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    // The formats skip P and S, which lie between the figures; S holds the kind of limit. Row
    // hiding is left to formatCell, which runs for cells of whatever band is being written.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            // The purse's service (Z) chooses the format of its figures: cost for money.
            if (column == 26 && band.GetDisplayName() == "MasterData")
                FormatCells(report, rowInReport,
                            GetFloatFormat(core::trim(value) == "1" ? kFormatCost : kFormatAmount),
                            {"N", "O", "Q:R", "T:Y"});
            formatCell(rowInTemplate, rowInReport, column, report, value);
        };
}

void TEXLCardParams::formatCell(int rowInTemplate, int rowInReport, int column,
                                sheet::Worksheet& report, const std::string& value) {
    // Both ends are included. Heights are only ever set to 0 here and never restored, so a row
    // hidden for one cell stays hidden whatever the later cells of that row say.
    auto hide = [&](int from, int to) {
        for (int row = from; row <= to; ++row) report.setRowHeight(row, 0);
    };
    // No last transaction: its line and the blank rows around it (the card's first purse line
    // below them stays).
    if (rowInTemplate == 12 && column == 10 && value.empty())
        hide(rowInReport - 1, rowInReport + 1);
    // The week days, hours and questions: gone without the card's days or with neither shown.
    if (rowInTemplate == 16 && column == 3 &&
        (value.empty() || (!ShowServiceTime && !ShowServiceRequests)))
        hide(rowInReport, rowInReport + 2);
    // What follows concerns the purse line alone, template row 14.
    if (rowInTemplate != 14) return;
    // A limit in money (0) or in debits (1) only while that kind of limit is shown.
    if (column == 10 && ((value == "0" && !ShowSumLimit) || (value == "1" && !ShowDebitCountLimit)))
        hide(rowInReport, rowInReport);
    // Without the purses: the money purse's line goes while a kind of limit is shown, any
    // other line without a service with the five rows above it.
    if (column == 26 && !ShowPurses) {
        // With a kind of limit shown, a line with a service stays unless it is the money purse
        // (service 1). With neither kind shown, or with no service, the whole block goes: for
        // report row 40 that is rows 35 to 40.
        if (!value.empty() && (ShowSumLimit || ShowDebitCountLimit)) {
            if (value == "1") hide(rowInReport, rowInReport);
        } else {
            hide(rowInReport - 5, rowInReport);
        }
    }
}

// The flags fall into two uses: purses, hours, questions and the two kinds of limit decide which
// rows formatCell hides, while balance, overdraft, limit type and limit size decide which columns
// layout narrows to nothing. Hours and questions are also read by layout.
void TEXLCardParams::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowPurses = options.flag("ShowPurses");
    ShowServiceTime = options.flag("ShowServiceTime");
    ShowServiceRequests = options.flag("ShowServiceRequests");
    ShowSumLimit = options.flag("ShowSumLimit");
    ShowDebitCountLimit = options.flag("ShowDebitCountLimit");
    ShowBalance = options.flag("ShowBalance");
    ShowOverdraft = options.flag("ShowOverdraft");
    ShowLimitType = options.flag("ShowLimitType");
    ShowLimitSize = options.flag("ShowLimitSize");
}

void TEXLCardParams::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kParamResGroups, 0);
}

void TEXLCardParams::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    // cardParamLines decides which of the fetched rows become report lines, so there may be fewer
    // records than rows; line.row points back to the row the purse's own values are taken from.
    const db::RowSet& rows = openForCard(item, "PGRAF_NUM", "P_DATASET");
    for (const reportengine::CardParamLine& line : reportengine::cardParamLines(rows)) {
        const std::size_t r = line.row;
        // This record is built whole, starting with the card number and caption, and goes straight
        // to appendRecord.
        std::vector<core::Variant> values = {core::Variant(item->key().at(0).toDouble()),
                                             core::Variant(item->GetCaption()),
                                             rows.value(r, "PURSE_OVERDRAFT")};
        const std::vector<core::Variant> shared = reportengine::cardParamValues(
            rows, line, lastTransaction(rows.value(r, "LAST_TRANSACTION")));
        // The shared values must match the fields between OVERDRAFT and SERVICES_ID in number and
        // order, otherwise the service added next lands in another field and the formats go wrong.
        values.insert(values.end(), shared.begin(), shared.end());
        values.emplace_back(rows.value(r, "SERVICES_ID").toDouble());
        DS().appendRecord(values);
    }
}

void TEXLCardParams::layout(reportengine::TEXLReport& report) {
    report.Dictionary().SetValue("DateCaption",
                                 textbank::text(textbank::rrstrOnDate) + " " +
                                     core::FormatDateTime("dd.mm.yyyy", core::DateTime::today(),
                                                          core::FormatSettings::ruRU()));
    sheet::Worksheet& templ = *report.TemplateSheet();
    // Each option blanks its own part of template rows 16 to 18. Column C stays outside both
    // ranges, so formatCell still gets the value it tests there and hides the three rows when both
    // parts are off.
    if (!ShowServiceTime) templ.clear(sheet::Range::parse("D16:K18"));
    if (!ShowServiceRequests) templ.clear(sheet::Range::parse("L16:N18"));
    sheet::Worksheet& sheet = *report.ReportSheet();
    // Q the balance, R the overdraft, S the kind of limit, T-Y the limits and their use.
    if (!ShowBalance) sheet.setColumnWidth(17, 0);
    // A width of 0 hides a column without moving its neighbours. The column numbers used in
    // formatCell and the service column at Z therefore hold for every choice of options.
    if (!ShowOverdraft) sheet.setColumnWidth(18, 0);
    if (!ShowLimitType) sheet.setColumnWidth(19, 0);
    // Columns 20 to 25 are T to Y.
    if (!ShowLimitSize)
        for (int column = 20; column <= 25; ++column) sheet.setColumnWidth(column, 0);
}

// By now the cells are written and the formats chosen, so the service ids have done their work and
// can be blanked before the base finishes the sheet.
void TEXLCardParams::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                         int rowCount, int colCount) {
    // The service column Z is the report's own.
    report.clearContents(sheet::Range::columns(26, 26));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

void TEXLCardOnlineParams::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    // The service column, W (O once the limit columns are gone), is the report's own.
    const int service = ShowCardLimits ? 23 : 15;
    report.clearContents(sheet::Range::columns(service, service));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace plasticstats
