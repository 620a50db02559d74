/*
 * Builds the four turnover reports of vehicle tags from one template workbook, VehicleReport.xls.
 * The shared base gets its sheet, stored routine, fields and cell format rules from each report's
 * constructor. ProcessItem runs the routine for one tag and appends its rows to DS(), the layout
 * handler fits the template's bands to the chosen options, and the step after the build inserts
 * the services' totals and empties the flag column. Options and sort order are plain state read
 * along the way, so they must be set before PrepareReport.
 */
#include "VehicleReports.h"

#include "FleetbookTexts.h"

#include "textbank/ComLanguages.h"

#include "reportengine/TEXLReportBands.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <map>

namespace fleetbook {

namespace {

using data::FieldType;
using Band = reportengine::TEXLReportBandType;
using reportengine::TLegendFlag;

// Caption groups of every vehicle-tag report, and of the reports by service and by point of
// sale (with the services' totals one more).
constexpr std::uint32_t kBaseCaptions = 0xF18;
constexpr std::uint32_t kTurnoverCaptions = 0xE00;
// This bit is not in kBaseCaptions, so the captions of the services' totals are added only when
// OnLayout keeps that block.
constexpr std::uint32_t kServicesTotalCaptions = 0x80;

// The format kinds of the rules. The constructors below write them as bare 1, 2 and 3, so the
// values are fixed.
constexpr int kAmount = 1, kCurrency = 2, kCost = 3;

const std::initializer_list<TLegendFlag> kSigns = {TLegendFlag::lfSignsOfValues,
                                                   TLegendFlag::lfDiscountAsOperationPart};

std::string sortError(const char* where, int index) {
    return std::string(where) + ".SetSortOrder:\r" + textbank::text(texts::rstr_err_of_sorting) +
           "= " + std::to_string(index);
}

}  // namespace

// Stores the report's description and sets two handlers on the engine. They run during the build,
// when the derived object is complete, so layout reaches the report's own version and services_,
// set in derived constructors, is already known.
TEXLBaseVehicleReportDM::TEXLBaseVehicleReportDM(
    QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
    std::string moduleFolder, const char* sheet, const char* routineName,
    std::uint32_t captionGroups, std::vector<TLegendFlag> legend, const char* flagColumn,
    std::initializer_list<cardholders::DsField> fields, std::vector<CellFormatRule> formats)
    : TEXLCardReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "VehicleReport.xls", sheet, fields),
      proc_(routine(routineName)),
      captionGroups_(captionGroups),
      legend_(std::move(legend)),
      flagColumn_(flagColumn),
      formats_(std::move(formats)) {
    ds2_.setName("DS_2");
    RegisterDataSet("DS_2", &ds2_);
    // The order matters: layout changes the bands first, the services block is then filled or
    // removed, and the summary's bottom is measured last, on the template in its final shape.
    EXLRptMain().OnLayout = [this](reportengine::TEXLReport& sender) {
        EXLReportBeforeBuild(sender);
        layout(sender);
        if (services_ && ServicesTotal) {
            AddResGroups(kServicesTotalCaptions, true);
            sumServices(services_->discount);
        } else if (services_) {
            // Each deletion moves the rows below up, so the same row number is deleted again: with
            // firstRow 18 and rows 3 this removes the template's rows 18, 19 and 20.
            for (int i = 0; i < services_->rows; ++i) DeleteRow(services_->firstRow);
        }
        // The bands are the build's own: where the summary ends is kept for after it.
        const reportengine::TEXLReportBand* summary = GetBandByType(Band::Summary, 1);
        summaryBottom_ = summary ? summary->GetRangeBottom() : 0;
    };
    // A rule acts only when its trigger column comes up, so a row is not formatted again for every
    // cell in it. A templateRow of 0 fits any row of the band; 16 fits only lines made from
    // template row 16.
    EXLRptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            for (const CellFormatRule& rule : formats_) {
                if (rule.band != band.BandType() ||
                    (rule.templateRow && rule.templateRow != rowInTemplate) ||
                    column != sheet::columnNumber(rule.trigger))
                    continue;
                auto format = [&](const char* cell, int kind) {
                    const std::string address = cell + std::to_string(rowInReport);
                    report.setNumberFormat(sheet::Range::parse(address),
                                           kind == kAmount     ? GetAmountFormat()
                                           : kind == kCurrency ? GetCurrencyFormat()
                                                               : GetCostFormat());
                };
                if (rule.flagCell)
                    format(rule.flagCell, core::trim(value) == "1" ? kCost : kAmount);
                for (auto [cell, kind] : rule.cells) format(cell, kind);
            }
        };
}

// The key's positions are a contract with the rest of the file: 0 is the tag's number, 1 its name,
// 2 the group's id, 3 the group's name. rowsOf and the ProcessItem methods read them by position,
// so a new part belongs at the end.
std::unique_ptr<core::TDBItem> TEXLBaseVehicleReportDM::CreateDBItem(data::DataSet*,
                                                                     data::DataSet* list) {
    const std::string number = list->fieldByName("RFID_NUM").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(number), list->fieldByName("RFID_NAME").value(),
                           core::Variant(list->fieldByName("ID_GROUP").asFloat()),
                           list->fieldByName("GROUP_NAME").value()},
        number);
}

// The report by transaction passes 0 for its own groups and so gets the base captions alone.
void TEXLBaseVehicleReportDM::InitResFields() {
    TEXLCardReportDM::InitResFields();
    AddResGroups(kBaseCaptions | captionGroups_, true);
}

// In English, Turnover by price becomes Turnover by price (RFID tag).
void TEXLBaseVehicleReportDM::SetTitle(const std::string& value) {
    TEXLCardReportDM::SetTitle(value + " (" + textbank::text(texts::rrstrRFIDTag) + ")");
}

void TEXLBaseVehicleReportDM::PrepareReport() {
    for (TLegendFlag flag : legend_) LegendFlags.include(flag);
    TEXLCardReportDM::PrepareReport();
}

// Runs the report's routine for one tag. Parameters other than the tag's number, such as P_SORT,
// must be set on proc() before the call.
const db::RowSet& TEXLBaseVehicleReportDM::rowsOf(const core::TDBItem& item) {
    // A number that is no number is refused here, before the routine runs.
    return rowsFor("P_RFID_NUM", core::Variant(std::stod(item.key().at(0).toString())));
}

// Checks first and changes afterwards, so a refused index leaves the former order whole. The
// index, the routine's sort word and the template sheet must agree, so they are set together:
// index 1 by point of sale gives SERVICE and VehiclePos_Service.
void TEXLBaseVehicleReportDM::setSortOrder(const char* where, int index,
                                           std::span<const SortOrder> orders) {
    if (index < 0 || index >= int(orders.size()))
        throw core::Error(core::ErrorCategory::Input, sortError(where, index));
    sort_ = index;
    pSort_ = orders[std::size_t(index)].sort;
    EXLRptMain().TemplSheet = orders[std::size_t(index)].sheet;
}

// Adds up the report's rows by service over all tags: amounts 10 and 5 for service 7 under two
// tags become one row of 15. The argument is only the name of the discount field in ds2_; the rows
// themselves are read from DISCONT.
void TEXLBaseVehicleReportDM::sumServices(const char* discount) {
    struct Sums {
        std::string service;
        double amount = 0, before = 0, discount = 0, after = 0;
    };
    std::map<std::int64_t, Sums> byService;
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        Sums& s = byService[std::int64_t(ds.fieldByName("ID_SERVICE").asFloat())];
        s.service = ds.fieldByName("SERVICE").asString();
        s.amount += ds.fieldByName("AMOUNT").asFloat();
        s.before += ds.fieldByName("BEFORE_SUMPRICE").asFloat();
        s.discount += ds.fieldByName("DISCONT").asFloat();
        s.after += ds.fieldByName("AFTER_SUMPRICE").asFloat();
    }
    // A second build starts from nothing; without the clearing the same fields would be defined
    // twice.
    ds2_.close();
    ds2_.clearFieldDefs();
    for (const data::FieldDef& def :
         std::initializer_list<data::FieldDef>{{"ID_SERVICE", FieldType::Integer},
                                               {"SERVICE", FieldType::String, 53},
                                               {"AMOUNT", FieldType::Float},
                                               {"BEFORE_SUMPRICE", FieldType::Float},
                                               {discount, FieldType::Float},
                                               {"AFTER_SUMPRICE", FieldType::Float}})
        ds2_.addFieldDef(def);
    ds2_.open();
    // Values go in by position, in the order of the field list above. The map is sorted by key, so
    // the services come out by rising id.
    for (const auto& [id, s] : byService)
        ds2_.appendRecord({core::Variant(id), core::Variant(s.service), core::Variant(s.amount),
                           core::Variant(s.before), core::Variant(s.discount),
                           core::Variant(s.after)});
    ds2_.first();
}

// The line's place is counted from the report's end, so the number of data rows does not matter.
// If the summary ends at template row 21 and the report has 60 rows, template row 20 is found at
// 60 + 20 - 21 = 59, and the range is D59:H59.
void TEXLBaseVehicleReportDM::insertServices(int templateRow, int rowCount) {
    if (!ds2_.active() || ds2_.isEmpty() || !summaryBottom_) return;
    // The summary is the report's last band: its rows end the report.
    const int row = rowCount + templateRow - summaryBottom_;
    InsertDataSet(ds2_, "D" + std::to_string(row) + ":H" + std::to_string(row), false);
}

void TEXLBaseVehicleReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The totals go in first, while rowCount still describes the sheet as it was built.
    if (services_ && ServicesTotal) insertServices(services_->insertRow, rowCount);
    TEXLCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The services of the flag column have chosen the formats; they do not show.
    const int flag = sheet::columnNumber(flagColumn_);
    report.clearContents(sheet::Range::columns(flag, flag));
}

// The fields stand in the order ProcessItem appends them. The summary has two rules: template row
// 16, and row 20, where the services' totals are inserted and column E also needs the amount
// format.
TEXLVehicleServiceReportDM::TEXLVehicleServiceReportDM(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLBaseVehicleReportDM(
          owner, session, std::move(schema), list, std::move(moduleFolder), "VehicleService",
          "ZOLV_RFID_REP.GET_RFID_SERVICE_BALANCE", kTurnoverCaptions, kSigns, "I",
          {{"RFID_NUM"},
           {"RFID_NAME", FieldType::String, 400},
           {"ID_SERVICE", FieldType::Integer},
           {"SERVICE", FieldType::String, 53},
           {"AMOUNT"},
           {"BEFORE_SUMPRICE"},
           {"DISCONT"},
           {"AFTER_SUMPRICE"}},
          {{Band::MasterData, 0, "I", "E", {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::GroupFooter, 0, "I", nullptr, {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::Summary, 16, "I", nullptr, {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::Summary, 20, "I", nullptr, {{"E", 1}, {"F", 3}, {"G", 3}, {"H", 3}}}}) {
    services_ = ServicesBlock{18, 3, 20, "DISCONT"};
}

// Appends one record for each row of the routine, repeating the tag's number and name on it. A tag
// without rows adds nothing to the report.
void TEXLVehicleServiceReportDM::ProcessItem(core::TDBItem* item) {
    const db::RowSet& rows = rowsOf(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({item->key().at(0).toDouble(), item->key().at(1), v("ID_SERVICE"),
                           v("SERVICE"), v("AMOUNT"), v("BEFORE_SUMPRICE"), v("DISCONT"),
                           v("AFTER_SUMPRICE")});
    }
}

TEXLVehiclePriceReportDM::TEXLVehiclePriceReportDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLBaseVehicleReportDM(
          owner, session, std::move(schema), list, std::move(moduleFolder), "VehiclePrice",
          "ZOLV_RFID_REP.GET_RFID_PRICE_BALANCE", kTurnoverCaptions, kSigns, "K",
          {{"RFID_NUM"},
           {"RFID_NAME", FieldType::String, 400},
           {"SERVICE", FieldType::String, 53},
           {"AMOUNT"},
           {"BEFORE_PRICE"},
           {"BEFORE_SUMPRICE"},
           {"PRICE"},
           {"DISCONT"},
           {"AFTER_SUMPRICE"},
           {"ID_USLUGI", FieldType::Integer}},
          {{Band::MasterData, 0, "K", "E", {{"F", 2}, {"G", 3}, {"H", 2}, {"I", 3}, {"J", 3}}},
           {Band::GroupFooter, 0, "J", nullptr, {{"G", 3}, {"I", 3}, {"J", 3}}},
           {Band::Summary, 16, "J", nullptr, {{"G", 3}, {"I", 3}, {"J", 3}}}}) {}

void TEXLVehiclePriceReportDM::ProcessItem(core::TDBItem* item) {
    const db::RowSet& rows = rowsOf(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({item->key().at(0).toDouble(), item->key().at(1), v("SERVICE"),
                           v("AMOUNT"), v("BEFORE_PRICE"), v("BEFORE_SUMPRICE"), v("PRICE"),
                           v("DISCONT"), v("AFTER_SUMPRICE"), v("ID_USLUGI")});
    }
}

TEXLVehiclePosReportDM::TEXLVehiclePosReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseVehicleReportDM(
          owner, session, std::move(schema), list, std::move(moduleFolder), "VehiclePos_Pos",
          "ZOLV_RFID_REP.GET_RFID_POS_BALANCE", kTurnoverCaptions,
          {TLegendFlag::lfSignsOfValues, TLegendFlag::lfDiscountAsOperationPart,
           TLegendFlag::lfPOSOfEmitent},
          "I",
          {{"RFID_NUM"},
           {"RFID_NAME", FieldType::String, 400},
           {"POS_NAME", FieldType::String, 100},
           {"ID_SERVICE"},
           {"SERVICE", FieldType::String, 53},
           {"AMOUNT"},
           {"BEFORE_SUMPRICE"},
           {"DISCONT"},
           {"AFTER_SUMPRICE"}},
          {{Band::MasterData, 0, "I", "E", {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::GroupFooter, 0, "H", nullptr, {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::Summary, 20, "H", nullptr, {{"F", 3}, {"G", 3}, {"H", 3}}},
           {Band::Summary, 24, "H", nullptr, {{"E", 1}, {"F", 3}, {"G", 3}, {"H", 3}}}}) {
    // The discount field of ds2_ is called DISCOUNT here and DISCONT in the report by service; the
    // routine's own field is DISCONT in both.
    services_ = ServicesBlock{22, 4, 24, "DISCOUNT"};
    SetSortOrder(0);
}

void TEXLVehiclePosReportDM::SetSortOrder(int index) {
    static const SortOrder kOrders[] = {{"POS", "VehiclePos_Pos"},
                                        {"SERVICE", "VehiclePos_Service"}};
    setSortOrder("TEXLVehiclePosReportDM", index, kOrders);
}

void TEXLVehiclePosReportDM::ProcessItem(core::TDBItem* item) {
    proc().param("P_SORT").value = core::Variant(pSort_);
    const db::RowSet& rows = rowsOf(*item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({item->key().at(0).toDouble(), item->key().at(1), v("POS_NAME"),
                           v("ID_SERVICE"), v("SERVICE"), v("AMOUNT"), v("BEFORE_SUMPRICE"),
                           v("DISCONT"), v("AFTER_SUMPRICE")});
    }
}

// The header groups by the field the rows are sorted by; grouping by the other one would repeat
// headers at each change of its value. If the band is missing, the cast gives null and nothing
// happens.
void TEXLVehiclePosReportDM::layout(reportengine::TEXLReport&) {
    if (auto* header =
            dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand("GroupHeader2")))
        header->FieldName = sort_ == 0 ? "POS_NAME" : "SERVICE";
}

TEXLVehicleTrnReportDM::TEXLVehicleTrnReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseVehicleReportDM(
          owner, session, std::move(schema), list, std::move(moduleFolder), "VehicleTrn_Pos",
          "ZOLV_RFID_REP.GET_RFID_TRN", 0,
          {TLegendFlag::lfSignsOfValues, TLegendFlag::lfDiscountAsOperationPart,
           TLegendFlag::lfPOSOfTerminal},
          "O",
          {{"RFID_NUM"},
           {"RFID_NAME", FieldType::String, 400},
           {"DATEOF", FieldType::DateTime, 0, false, "dd.mm.yyyy hh:nn"},
           {"POS_FULL_NAME", FieldType::String, 130},
           {"SERVICE_NAME", FieldType::String, 40, true},
           {"OPERATION", FieldType::String, 40},
           {"AMOUNT"},
           {"BEFORE_PRICE"},
           {"BEFORE_SUMPRICE"},
           {"AFTER_PRICE"},
           {"AFTER_DISCOUNT"},
           {"AFTER_SUMPRICE"},
           {"GROUP_ID"},
           {"GROUP_NAME", FieldType::String, 500},
           {"POS_address", FieldType::String, 100},
           {"ID_SERVICE", FieldType::Integer}},
          {{Band::MasterData, 0, "O", "I", {{"J", 2}, {"K", 3}, {"L", 2}, {"M", 3}, {"N", 3}}},
           {Band::GroupFooter, 0, "N", nullptr, {{"K", 3}, {"M", 3}, {"N", 3}}},
           {Band::Summary, 20, "N", nullptr, {{"K", 3}, {"M", 3}, {"N", 3}}}}) {
    AutoFitColumn = true;
    AutoFitColumnName = "H";
    SetSortOrder(0);
}

void TEXLVehicleTrnReportDM::SetSortOrder(int index) {
    static const SortOrder kOrders[] = {
        {"POS", "VehicleTrn_Pos"}, {"SERVICE", "VehicleTrn_Service"}, {"DATE", "VehicleTrn_DT"}};
    setSortOrder("TEXLVehicleTrnReportDM", index, kOrders);
}

void TEXLVehicleTrnReportDM::ProcessItem(core::TDBItem* item) {
    proc().param("P_SORT").value = core::Variant(pSort_);
    // The routine takes this switch as a number, 1 or 0.
    proc().param("P_SEPARATE_FIX_PRICE").value = core::Variant(SeparateFixPrice ? 1.0 : 0.0);
    const db::RowSet& rows = rowsOf(*item);
    const core::TDBItem::Key& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Values go in by position, so the address is still filled when ShowAddress is off, with
        // an empty string.
        DS().appendRecord(
            {key.at(0).toDouble(), key.at(1), v("DATEOF"), v("POS_FULL_NAME"), v("SERVICE_NAME"),
             v("OPERATION"), v("AMOUNT"), v("BEFORE_PRICE"), v("BEFORE_SUMPRICE"), v("AFTER_PRICE"),
             v("AFTER_DISCOUNT"), v("AFTER_SUMPRICE"), key.at(2), key.at(3),
             ShowAddress ? v("POS_ADDRESS") : core::Variant(std::string()), v("ID_SERVICE")});
    }
}

// Sorted by date, the report loses GroupHeader3, as there is no point of sale or service to group
// by; in the other two orders that header follows the sort.
void TEXLVehicleTrnReportDM::layout(reportengine::TEXLReport& report) {
    const bool byDate = sort_ == 2;
    if (byDate) {
        if (FindBand("GroupHeader3")) DeleteGroup("GroupHeader3");
    } else if (auto* header = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(
                   FindBand("GroupHeader3"))) {
        header->FieldName = sort_ == 0 ? "POS_FULL_NAME" : "SERVICE_NAME";
    }
    // Without the split the tag group's header goes, and after it the cell that names the group in
    // the tag's line. By date that cell is one column further left, F9 for G9.
    if (!SplitByGroups) {
        if (FindBand("GroupHeader1")) DeleteGroup("GroupHeader1");
        // The tag's line names no group.
        report.TemplateSheet()->clearContents(sheet::Range::parse(byDate ? "F9" : "G9"));
    }
    // Width 0 hides the address column, which is empty then. It too stands one column further left
    // by date, 5 for 6.
    if (!ShowAddress) report.ReportSheet()->setColumnWidth(byDate ? 5 : 6, 0);
}

}  // namespace fleetbook
