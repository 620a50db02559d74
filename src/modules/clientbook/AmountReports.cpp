/*
 * Turns the rows a stored procedure returns for a client into records of one dataset, which the
 * report engine lays out on a named template sheet. The base class ties procedure, dataset, sheet
 * and Russian formats together. A report declares its fields in its constructor, binds extra
 * parameters in PrepareQuery, appends records in AfterQuery and sets number formats in the build
 * hooks. Records are appended by position, so the value order in AfterQuery must follow the field
 * order of the constructor. The free functions after the base share balance lookup, marker column
 * clearing and unit formats with other reports.
 */
#include "AmountReports.h"

#include "ClientbookTexts.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportDictionary.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;

std::string dateTimeText(const core::DateTime& d) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", d, core::FormatSettings::ruRU());
}

}  // namespace

// ---- the base ------------------------------------------------------------------------------

TEXLAmountReport::TEXLAmountReport(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder, const char* sheet,
                                   const char* procedure)
    : TEXLBaseAmountRep(owner, session, std::move(schema), list),
      proc_(session, &Components(), "spWork"),
      moduleFolder_(std::move(moduleFolder)),
      sheet_(sheet) {
    // The client reports are Russian workbooks whatever the workstation's locale.
    exlrptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    // The dataset needs the Russian forms as well as the workbook: it has format settings of its
    // own, and the two must agree on decimals and dates.
    DS().setFormatSettings(core::FormatSettings::ruRU());
    exlrptMain.DataSet = &DS();
    exlrptMain.Title = " ";
    // The prefix is joined on here, so a report passes package and routine only:
    // "BALANCEPACK.GET_COUNT_CARD" becomes "XXX.BALANCEPACK.GET_COUNT_CARD".
    proc_.setProcName(std::string("XXX.") + procedure);
    SetEXLReport(&exlrptMain);
}

// Overrides call this first and add their OnFormatCell hook or dictionary fields afterwards. The
// dataset is assigned again after the base's step, so the build reads DS() whatever that step left
// in place.
void TEXLAmountReport::InitDataModule() {
    TEXLBaseAmountRep::InitDataModule();
    exlrptMain.DataSet = &DS();
    exlrptMain.TemplSheet = sheet_;
    // Every report's own step before the build runs (the base hooks it only with localised
    // formulas).
    exlrptMain.OnBeforeBuild = [this](reportengine::TEXLReport& r) { EXLReportBeforeBuild(r); };
}

// The folder given to the constructor wins; an empty one falls back to the base's own choice.
std::string TEXLAmountReport::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseAmountRep::GetTemplateFolder() : moduleFolder_;
}

void TEXLAmountReport::addFields(std::initializer_list<data::FieldDef> defs) {
    for (const data::FieldDef& d : defs) DS().addFieldDef(d);
}

void TEXLAmountReport::addFields(const std::vector<data::FieldDef>& defs) {
    for (const data::FieldDef& d : defs) DS().addFieldDef(d);
}

core::Variant TEXLAmountReport::captionOf(core::TDBItem* item) {
    return core::Variant(item->GetCaption());
}

// The id is the first part of the item's key. Other parts serve elsewhere: temporary credits print
// part 1 as the client's name, and the balance calls take the part at kKeyWho.
core::Variant TEXLAmountReport::idOf(core::TDBItem* item) {
    return item->key().at(0);
}

// An instant is asked for as a period that begins and ends at `moment`, of which the closing
// figure is taken. The service is left to the default of clientMoneyOver, 1.
core::Variant clientMoneyAt(db::StoredProc& balance, const core::Variant& client,
                            const core::Variant& who, core::DateTime moment) {
    return clientMoneyOver(balance, client, who, moment, moment, "P_AMOUNT_ON_END");
}

// The caller must have set the procedure name on `balance`. The statement is prepared on the first
// call and reused for later clients, so every input is assigned on each call; one left out would
// keep the previous client's value. `figure` names an output parameter, which has its value only
// after execute.
core::Variant clientMoneyOver(db::StoredProc& balance, const core::Variant& client,
                              const core::Variant& who, core::DateTime begin, core::DateTime end,
                              const char* figure, const core::Variant& service) {
    if (!balance.isPrepared()) balance.prepare();
    balance.param("P_CLIENT_ID").value = client;
    balance.param("P_WHO").value = who;
    balance.param("P_BEGIN_DATE").value = core::Variant(begin);
    balance.param("P_END_DATE").value = core::Variant(end);
    balance.param("P_SERVICE_ID").value = service;
    balance.param("P_BALANCE_TYPE").value = core::Variant(1.0);
    // Zero keeps the cards' money in the figure together with the account's.
    balance.param("P_ONLY_ACCOUNT").value = core::Variant(0.0);
    balance.param("P_IS_PROCESSING").value = core::Variant(0.0);
    balance.execute();
    return balance.param(figure).value;
}

// The range starts and ends at the same column, so just that one is wiped. Call it after the
// build, since the format hooks read the markers while the cells are being written.
void clearColumn(sheet::Worksheet& report, const char* column) {
    const int c = sheet::columnNumber(column);
    report.clear(sheet::Range::columns(c, c));
}

// Works through the report's single OnFormatCell hook, so a report uses either this or a hook of
// its own; a later assignment replaces the earlier one. The hook keeps the bare pointers and a
// reference to `dm`, so the texts must outlive the build, as string literals do.
void unitSwitch(TEXLAmountReport& dm, reportengine::TEXLReport& report, const char* unit,
                const char* from, const char* to, bool footers) {
    report.OnFormatCell = [&dm, unit, from, to, footers](
                              reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int,
                              int rowInReport, int column, sheet::Worksheet&,
                              const std::string& value) {
        const reportengine::TEXLReportBandType type = band.BandType();
        if (column != sheet::columnNumber(unit) ||
            !(type == reportengine::TEXLReportBandType::MasterData ||
              (footers && type == reportengine::TEXLReportBandType::GroupFooter)))
            return;
        // With `from` "D" and `to` "G", report row 15 gives "D15:G15". A marker of "1" sets format
        // 3 there; any other text, the empty one included, sets format 1.
        const std::string row = std::to_string(rowInReport);
        dm.SetNumberFormat(from + row + ":" + to + row, {}, value == "1" ? 3 : 1);
    };
}

// ---- 50: card activity ---------------------------------------------------------------------

TEXLAmountCardActivity::TEXLAmountCardActivity(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountCardActivity", "CARD_BALANCE_PACK.GET_CARD_ACTIVITY") {
    setObjectName("TEXLAmountCardActivity");
    // Active and Inactive hold 1 or 0, one of each per card, so adding a column up counts the
    // cards.
    addFields({{"CLIENT_NAME", F::String, 255},
               {"ACTIVITY", F::String, 255},
               {"GR_NUMBER", F::String, 255},
               {"Active", F::Float},
               {"Inactive", F::Float}});
}

void TEXLAmountCardActivity::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The new groups are added to those already set, not put in their place. These six numbers
    // make the mask 0x3E80: bit 7 is 0x80, and bits 9 to 13 are 0x3E00.
    SetResGroups(ResGroups() | captionGroups({7, 9, 10, 11, 12, 13}), 0);
}

void TEXLAmountCardActivity::BeforeFillDictionary() {
    // Set ahead of the base's step, so that the flag is already there when that step runs.
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLAmountReport::BeforeFillDictionary();
}

// One record per card row. A CNT of 3 gives the active text with 1 and 0; a CNT of 0 or null gives
// the inactive text with 0 and 1. A client without rows adds nothing.
void TEXLAmountCardActivity::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_RESULT_DATASET");
    const std::string active = textbank::text(texts::rrstrActiveCards);
    const std::string inactive = textbank::text(texts::rrstrNotActiveCards);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant cnt = rows.value(r, "CNT");
        const bool used = !cnt.isNull() && cnt.toDouble() > 0;
        DS().appendRecord({captionOf(item), core::Variant(used ? active : inactive),
                           core::Variant(rows.value(r, "GR_NUMBER").toString()),
                           core::Variant(used ? 1.0 : 0.0), core::Variant(used ? 0.0 : 1.0)});
    }
}

// ---- 51: balances and the last notice ------------------------------------------------------

TEXLAmountBalLastNotice::TEXLAmountBalLastNotice(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "BalanceAndLastNotice", "BALANCEPACK.GET_BALANCE_LAST_NOTICE_MOMENT") {
    setObjectName("TEXLAmountBalLastNotice");
    // DATE_CREATE is a text field: AfterQuery formats the moment itself and can leave it blank
    // when there is none.
    addFields({{"CLIENT_NAME", F::String, 255},
               {"ACC_BLN", F::Float},
               {"CRD_BLN", F::Float},
               {"SUM_BLN", F::Float},
               {"DATE_CREATE", F::String, 255},
               {"NOTICE_STATE", F::String, 20},
               {"CONTACT_PERSON", F::String, 255},
               {"COMMENTARY", F::String, 8000},
               {"PRIMECHANIE", F::String, 8000},
               {"REASON", F::String, 255}});
}

void TEXLAmountBalLastNotice::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 3, 7, 9, 10, 11, 12, 13}), 0);
}

void TEXLAmountBalLastNotice::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLAmountReport::BeforeFillDictionary();
}

void TEXLAmountBalLastNotice::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // NoticeDate has to be set before the report runs. The same value is printed in the heading by
    // EXLReportBeforeBuild, so the figures and the caption speak of one moment.
    proc_.param("P_DATE_OF").value = core::Variant(NoticeDate);
}

void TEXLAmountBalLastNotice::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    // Exactly one line per client: the first row, or zeros and empty texts.
    auto number = [&](const char* name) {
        // The || binds before the ?:, so an empty cursor and a null figure both give 0. The test
        // for emptiness comes first because row 0 may not be read without it.
        return core::Variant(
            rows.empty() || rows.value(0, name).isNull() ? 0.0 : rows.value(0, name).toDouble());
    };
    auto text = [&](const char* name) {
        return core::Variant(rows.empty() ? std::string() : rows.value(0, name).toString());
    };
    std::string created;
    if (!rows.empty() && !rows.value(0, "DATE_CREATE").isNull())
        created = dateTimeText(rows.value(0, "DATE_CREATE").toDateTime());
    // Two cursor columns change names on the way: SOSTOYANIE fills NOTICE_STATE and ADDRESSAT
    // fills CONTACT_PERSON.
    DS().appendRecord({captionOf(item), number("ACC_BLN"), number("CRD_BLN"), number("SUM_BLN"),
                       core::Variant(created), text("SOSTOYANIE"), text("ADDRESSAT"),
                       text("COMMENTARY"), text("PRIMECHANIE"), text("REASON")});
}

// These formats go onto cells of the template, so they must be in place before the build; reports
// whose format depends on the line use an OnFormatCell hook instead.
void TEXLAmountBalLastNotice::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("C9:E9", {}, 3);
    SetNumberFormat("C11:E11", {}, 3);
    exlrptMain.Dictionary().SetValue(
        "DateCaption", textbank::text(textbank::rrstrOnDate) + " " + dateTimeText(NoticeDate));
}

// ---- 55: card counts -----------------------------------------------------------------------

TEXLAmountCardClient::TEXLAmountCardClient(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CountCard", "BALANCEPACK.GET_COUNT_CARD") {
    setObjectName("TEXLAmountCardClient");
    // ALL_TKBL stands before ALL_TK, and AfterQuery gives the two sums in that order. Both are
    // integers, so swapping them would go unnoticed.
    addFields({{"NUM_ORDER", F::Integer},
               {"ID", F::Integer},
               {"NAME", F::String, 255},
               {"TKO", F::Integer},
               {"TKOBL", F::Integer},
               {"TKD", F::Integer},
               {"TKDBL", F::Integer},
               {"ALL_TKBL", F::Integer},
               {"ALL_TK", F::Integer},
               {"TKO_WORK", F::Integer},
               {"TKD_WORK", F::Integer},
               {"ALL_TK_WORK", F::Integer}});
}

void TEXLAmountCardClient::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Numbering starts over with each initialisation; AfterQuery then carries it on from client to
    // client.
    number_ = 1;
    // The template row tells which line is being written, the report row where it landed. Testing
    // for column 4, which is D, makes the fit run once per line and not for each of its cells.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string&) {
        // The row grows with the merged name cell.
        if (columnInReport == 4 && rowInTemplate == 9)
            reportengine::AutoFitMergedRowHeight(report, "D", std::to_string(rowInReport));
    };
}

void TEXLAmountCardClient::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 2, 4, 9, 21}), 0);
}

// Only the first row is read, and a null count is taken as 0. With TKO 5, TKD 3, TKOBL 1, TKDBL 2,
// TKO_WORK 4 and TKD_WORK 2, the sums are ALL_TKBL 3, ALL_TK 11 and ALL_TK_WORK 6.
void TEXLAmountCardClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    if (rows.empty()) return;
    auto count = [&](const char* name) {
        const core::Variant v = rows.value(0, name);
        return v.isNull() ? std::int64_t(0) : v.toInt64();
    };
    const std::int64_t tko = count("TKO"), tkd = count("TKD"), tkobl = count("TKOBL"),
                       tkdbl = count("TKDBL"), tkoWork = count("TKO_WORK"),
                       tkdWork = count("TKD_WORK");
    // A client whose counts are all 0 takes no line and no number.
    if (tko == 0 && tkd == 0 && tkobl == 0 && tkdbl == 0 && tkoWork == 0 && tkdWork == 0) return;
    using V = core::Variant;
    // The number is advanced here, after both early returns, so skipped clients leave no gap in
    // the numbering.
    DS().appendRecord({V(std::int64_t(number_++)), V(idOf(item).toInt64()), captionOf(item), V(tko),
                       V(tkobl), V(tkd), V(tkdbl), V(tkobl + tkdbl), V(tko + tkd + tkobl + tkdbl),
                       V(tkoWork), V(tkdWork), V(tkoWork + tkdWork)});
}

void TEXLAmountCardClient::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    // Declared for the template's comment line, left empty.
    SetDictValue("LimitComment", "");
}

// ---- 56: temporary credits -----------------------------------------------------------------

TEXLTemporaryCredits::TEXLTemporaryCredits(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TemporaryCredits", "CARD_BALANCE_PACK.GET_TEMP_CRDITS") {
    setObjectName("TEXLTemporaryCredits");
    // SERVICE_ID is a marker for the format hook, not something to be read on the sheet: its
    // column is wiped after the build.
    addFields({{"CLIENT_ID", F::Integer},
               {"CLIENT_NAME", F::String, 8000},
               {"SERVICE", F::String, 60},
               {"TEMP_CREDIT", F::Float},
               {"DATE_BEGIN", F::DateTime},
               {"DATE_END", F::DateTime},
               {"SERVICE_ID", F::Float}});
}

void TEXLTemporaryCredits::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The service in column G: money takes the cost format, any other service the amount's.
        if (columnInReport != ColumnToIndex("G") || band.GetDisplayName() != "MasterData" ||
            value.empty())
            return;
        // In report row 12, "1" gives D12 format 3 and "2" gives it format 1. An empty marker has
        // already returned above and leaves the cell as the template has it.
        SetNumberFormat("D" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TEXLTemporaryCredits::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 2, 7, 12}), 0);
}

void TEXLTemporaryCredits::PrepareReport() {
    SetSummaryDataInfo(textbank::text(textbank::rrstrSymbols), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
    TEXLAmountReport::PrepareReport();
}

// The name is taken from the key's second part, so it comes without the "[id]" of the caption.
// Cursor values pass through unchanged, nulls included, and a client without rows gets no line.
void TEXLTemporaryCredits::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({core::Variant(idOf(item).toInt64()), item->key().at(1),
                           rows.value(r, "SERVICE"), rows.value(r, "TEMP_CREDIT"),
                           rows.value(r, "DATE_BEGIN"), rows.value(r, "DATE_END"),
                           rows.value(r, "SERVICE_ID")});
}

void TEXLTemporaryCredits::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    // The column can go only now, as the hook needed its values during the build.
    const int g = ColumnToIndex("G");
    report.clear(sheet::Range::columns(g, g));
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 58: cards not served ------------------------------------------------------------------

TEXLAmountCardService::TEXLAmountCardService(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountCardService", "BALANCEPACK.GET_CARD_WITHOUT_TRN") {
    setObjectName("TEXLAmountCardService");
    addFields({{"ID", F::Integer},
               {"NAME", F::String, 255},
               {"GRAFNUM", F::String, 40},
               {"STATE", F::String, 4000},
               {"NAME_GROUP", F::String, 4000},
               {"OWNER", F::String, 40}});
}

void TEXLAmountCardService::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 3, 8, 9, 10}), 0);
}

void TEXLAmountCardService::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The two limits are separate dates: PDATEOF takes the one since which a card was not served,
    // P_DISTRIBUTE_DATE the one before which it was issued. Mind the spelling, the first has no
    // underscore after the P.
    proc_.param("PDATEOF").value = core::Variant(NotServedSince);
    proc_.param("P_DISTRIBUTE_DATE").value = core::Variant(DistributedBefore);
}

// The sort order is set again after each client and covers the whole dataset. Because the card
// group comes first, one client's cards may end up in several places, between those of other
// clients.
void TEXLAmountCardService::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({core::Variant(idOf(item).toInt64()), captionOf(item),
                           core::Variant(rows.value(r, "GRAFNUM").toString()),
                           rows.value(r, "STATE"), rows.value(r, "NAME_GROUP"),
                           rows.value(r, "OWNER")});
    // Card group, client, card state, card number, whatever order the procedure gives.
    DS().setIndexFieldNames("NAME_GROUP;ID;STATE;GRAFNUM");
}

void TEXLAmountCardService::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    SetDictValue("report_date", dateTimeText(NotServedSince));
    // Declared for the template, left empty.
    for (const char* declared : {"Day", "Week", "Month"}) SetDictValue(declared, "");
}

}  // namespace clientbook
