/*
 * Fills the sheets of one Excel template with the transactions of a list of tariffs, through five
 * report classes that differ mainly in sheet, procedure and field list. The shared base builds the
 * table's columns from the field list, and ProcessItem reads the cursor by the same list, so the
 * two stay in step. The constructors must complete the columns before PrepareReport opens the
 * table; ProcessItem then appends the rows of one tariff, and EXLReportAfterBuild strips helper
 * columns from the built sheet. Kind, sort order and quantity option are read in these later
 * steps, so they are set before PrepareReport.
 */
#include "CompensationReports.h"

#include "RebateplansTexts.h"
#include "TariffWords.h"

#include "textbank/ComLanguages.h"

#include "core/TextUtils.h"

#include <algorithm>

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

namespace rebateplans {

namespace {

// The order here is the column order of the reports that use fieldsWith. AMOUNT must stay first,
// because the column numbers and letters given for the quantity count on it following the text
// columns directly.
const std::vector<std::string> kSums = {"AMOUNT",         "BEFORE_SUMPRICE",  "AFTER_DISCOUNT",
                                        "AFTER_SUMPRICE", "CURRENT_DISCOUNT", "CURRENT_SUMPRICE"};

// A field of the list: "NAME" (a number), "NAME$" (text), "NAME@" (a moment),
// "DS_NAME=CURSOR_NAME$" (copied from another name of the cursor).
struct FieldSpec {
    // The first names the column of the report's table, the second the column read from the
    // cursor; they are equal unless the spec has an equals sign.
    std::string ds, cursor;
    char kind;  // '$' text, '@' moment, 0 number
};
FieldSpec specOf(const std::string& f) {
    // The mark is cut off first and the rest split at the equals sign: "POS_NAME=POS_FULL_NAME$"
    // gives POS_NAME, POS_FULL_NAME and '$', while "AMOUNT" gives AMOUNT twice and 0. A spec must
    // not be empty, since its last character is read.
    const char kind = f.back() == '$' || f.back() == '@' ? f.back() : 0;
    const std::string bare = kind ? f.substr(0, f.size() - 1) : f;
    const std::size_t eq = bare.find('=');
    if (eq == std::string::npos) return {bare, bare, kind};
    return {bare.substr(0, eq), bare.substr(eq + 1), kind};
}

std::vector<std::string> fieldsWith(std::vector<std::string> first) {
    first.insert(first.end(), kSums.begin(), kSums.end());
    return first;
}

}  // namespace

// The base class is initialised first and gets the schema while it is still whole; only then is it
// moved into schema_. For the same reason the body reads fields_ and not the parameter, which has
// been moved from.
TEXLBaseCompensationRep::TEXLBaseCompensationRep(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder, const char* sheet,
                                                 const char* procedure,
                                                 std::vector<std::string> fields,
                                                 int quantityColumn)
    : TEXLBaseJXComReport_OCDM(owner, session, schema, list),
      moduleFolder_(std::move(moduleFolder)),
      session_(session),
      schema_(std::move(schema)),
      procedure_(procedure),
      fields_(std::move(fields)),
      quantityColumn_(quantityColumn) {
    EXLRptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    EXLRptMain.SetTemplate("Rebateplans_Report.xls");
    EXLRptMain.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // ProcessItem appends its values by position, so this order is binding: tariff ID, tariff
    // name, the columns of fields_, then UNITS where a report uses it.
    ds_.addFieldDef({"ID_TARIF", data::FieldType::Integer});
    ds_.addFieldDef({"TARIF_NAME", data::FieldType::String, 100});
    for (const std::string& f : fields_) {
        // The marks choose text or moment, and an unmarked column is a Float. There is no mark for
        // whole numbers, so SERVICE_ID is picked out by its name.
        const FieldSpec spec = specOf(f);
        if (spec.kind == '$')
            ds_.addFieldDef({spec.ds, data::FieldType::String, 150});
        else if (spec.kind == '@')
            ds_.addFieldDef({spec.ds, data::FieldType::DateTime});
        else if (spec.ds == "SERVICE_ID")
            ds_.addFieldDef({spec.ds, data::FieldType::Integer});
        else
            ds_.addFieldDef({spec.ds, data::FieldType::Float});
    }
    // The report points to the member table, so a column that a derived constructor adds
    // afterwards, such as UNITS, belongs to it as well.
    EXLRptMain.DataSet = &ds_;
    // The legend: the signs of values and the discount tariff's symbol.
    LegendFlags = reportengine::TLegendFlags{reportengine::TLegendFlag::lfSignsOfValues,
                                             reportengine::TLegendFlag::lfDiscountTariff};
    // The module opens its procedure itself.
    WorkQueryOptions = 0;
    SetEXLReport(&EXLRptMain);
}

std::unique_ptr<core::TDBItem> TEXLBaseCompensationRep::CreateDBItem(data::DataSet*,
                                                                     data::DataSet* list) {
    // Reads the current row of the list. The ID becomes the key that ProcessItem sends as
    // P_ID_DTARIF, and the name fills TARIF_NAME.
    const std::string name = list->fieldByName("NAME").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{list->fieldByName("ID_DTARIF").value()}, name, name);
}

std::string TEXLBaseCompensationRep::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

void TEXLBaseCompensationRep::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    // Which transactions were taken, in the summary.
    const textbank::NamedText* kinds[] = {
        &texts::rstr_TransWithCompOnTariff, &texts::rstr_AllTransOnClientTariff,
        &texts::rstr_TransWithOutDiscount, &texts::rstr_TransWithDiscount};
    // The clamp keeps the index inside the four captions. Their order is that of the radio box in
    // the reports window: current, all, first, not first.
    EXLRptMain.Dictionary().SetValue(
        "SummaryDataInfo6", textbank::text(texts::rstrTakenIntoAccount) + " " +
                                core::lowerCase(textbank::text(*kinds[std::clamp(kind_, 0, 3)])));
    // Opened only now, when the constructors have added all their columns; CountData comes last,
    // with the table ready for rows.
    ds_.close();
    ds_.open();
    CountData();
}

void TEXLBaseCompensationRep::ProcessItem(core::TDBItem* item) {
    TEXLBaseJXComReport_OCDM::ProcessItem(item);
    db::StoredProc proc(session_, nullptr, "spComp");
    proc.setProcName(schema_ + ".REBATEPLANS_PACK." + procedure_);
    proc.prepare();
    proc.param("P_ID_DTARIF").value = item->key().at(0);
    proc.param("P_TYPE_TRN").value = std::int64_t(kind_);
    proc.param("P_DATE_OF_START").value = DT1();
    proc.param("P_DATE_OF_FINISH").value = DT2();
    // The reports share this code but not all of their procedures need have a sort parameter, so
    // it is set only where the prepared procedure has one.
    if (proc.hasParam("P_SORT"))
        proc.param("P_SORT").value = std::string(sortByPos_ ? "POS" : "CLN");
    proc.execute();
    const db::RowSet& rows = proc.cursor("P_DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<core::Variant> values{item->key().at(0), core::Variant(item->name())};
        // The spec is passed with its mark still on. The call is virtual, and the transactions
        // report uses it to exchange two sources.
        for (const std::string& f : fields_) values.push_back(rows.value(r, cursorField(f)));
        if (units_) {
            // Makes the sign that the number format goes by: service 1 gives "0", any other
            // service or a null gives "1". It is added last because UNITS is the last column.
            const core::Variant service = rows.value(r, "SERVICE_ID");
            values.push_back(core::Variant(
                std::string(!service.isNull() && service.toInt64() == 1 ? "0" : "1")));
        }
        ds_.appendRecord(values);
    }
}

void TEXLBaseCompensationRep::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    TEXLBaseJXComReport_OCDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Dropped only when quantity totals are not wanted and the report named the column. This comes
    // before the clearing below, so the indicator letters apply to the sheet as it stands after
    // the deletion.
    if (!quantityTotals_ && quantityColumn_ > 0) report.deleteColumns(quantityColumn_);
    for (const RowFormat& f : rowFormats_) {
        // Indicator V with 40 rows gives "V1:V40". A row count of 0 is raised to 1, so the range
        // never ends above its start. The indicators serve only the formatting, which is done by
        // now.
        const sheet::Range indicators =
            sheet::Range::parse(f.column + "1:" + f.column + std::to_string(std::max(rowCount, 1)));
        report.clearContents(indicators);
        report.clearFormats(indicators);
    }
}

void TEXLBaseCompensationRep::addRowFormat(RowFormat format) {
    // The handler is installed with the first format and reads the vectors when it is called, so
    // further formats need only be added to them.
    if (rowFormats_.empty()) {
        EXLRptMain.OnFormatCell = [this](reportengine::TEXLReport&,
                                         reportengine::TEXLReportBand& band, int, int rowInReport,
                                         int columnInReport, sheet::Worksheet& report,
                                         const std::string& value) {
            // A cell sets formats only if it is in an indicator column of a MasterData row. With
            // indicator W, match "P" and cells N and P, a W value of "P " is trimmed and matches,
            // so N and P of that row get the onMatch format; any other value gives them the
            // otherwise format.
            for (const ColumnFormat& f : columnFormats_) {
                if (columnInReport != f.indicator || band.GetDisplayName() != "MasterData")
                    continue;
                const RowFormat& format = rowFormats_[f.format];
                const FormatKind kind =
                    core::trim(value) == format.match ? format.onMatch : format.otherwise;
                const std::string code = kind == kAmount     ? GetAmountFormat()
                                         : kind == kCurrency ? GetCurrencyFormat()
                                         : kind == kCost     ? GetCostFormat()
                                                             : std::string("General");
                for (const int column : f.cells)
                    report.setNumberFormat(sheet::Range::cell(rowInReport, column), code);
            }
        };
        // The handler writes number formats on the report sheet only.
        EXLRptMain.FormatCellWhileWriting = true;
    }
    rowFormats_.push_back(std::move(format));
    // The columns are found once, not on every row.
    const RowFormat& added = rowFormats_.back();
    // The format is kept by its index, because a later push_back can move the elements of
    // rowFormats_ and would leave a pointer dangling.
    ColumnFormat c{ColumnToIndex(added.column), {}, rowFormats_.size() - 1};
    for (const std::string& cell : added.cells) c.cells.push_back(ColumnToIndex(cell));
    columnFormats_.push_back(std::move(c));
}

// Called from the constructors, while the table is still closed and can take a column. The flag
// makes ProcessItem append the matching value; without it rows and columns would differ in number.
// A "1" formats the quantity as an amount, a "0" as a cost.
void TEXLBaseCompensationRep::setUnitsIndicator(const char* indicator, const char* quantity) {
    units_ = true;
    ds_.addFieldDef({"UNITS", data::FieldType::String, 1});
    addRowFormat({indicator, "1", {quantity}, kAmount, kCost});
}

std::string TEXLBaseCompensationRep::cursorField(const std::string& field) const {
    return specOf(field).cursor;
}

// The quantity is column 4: ID_TARIF, TARIF_NAME and CLIENT_NAME stand before AMOUNT.
TEXLCmpsTotalReportDM::TEXLCmpsTotalReportDM(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseCompensationRep(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "CompTotal", "GET_TOTAL_DTRN", fieldsWith({"CLIENT_NAME$"}), 4) {
    setObjectName("TEXLCmpsTotalReportDM");
}

TEXLCmpsSrvReportDM::TEXLCmpsSrvReportDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseCompensationRep(
          owner, session, std::move(schema), list, std::move(moduleFolder), "CompSrv",
          "GET_SRV_DTRN", [] {
              std::vector<std::string> f = fieldsWith({"CLIENT_NAME$", "SERVICE_NAME$"});
              f.push_back("SERVICE_ID");
              return f;
          }()) {
    setObjectName("TEXLCmpsSrvReportDM");
    // In table order AMOUNT is the fifth column, E, and UNITS the twelfth, L, after the six sums
    // and SERVICE_ID.
    setUnitsIndicator("L", "E");
}

// The point of sale adds a second text column, so the quantity is column 5 here.
TEXLCmpsEmPOSReportDM::TEXLCmpsEmPOSReportDM(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseCompensationRep(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "CompEmPOS", "GET_EMPOS_DTRN",
                              fieldsWith({"CLIENT_NAME$", "POS_FULL_NAME$"}), 5) {
    setObjectName("TEXLCmpsEmPOSReportDM");
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfEmitent);
}

TEXLCmpsEmPOSSrvReportDM::TEXLCmpsEmPOSSrvReportDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLBaseCompensationRep(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "CompEmPOSSrv", "GET_EMPOSSRV_DTRN", [] {
                                  std::vector<std::string> f = fieldsWith(
                                      {"CLIENT_NAME$", "POS_NAME=POS_FULL_NAME$", "SERVICE_NAME$"});
                                  f.push_back("SERVICE_ID");
                                  return f;
                              }()) {
    setObjectName("TEXLCmpsEmPOSSrvReportDM");
    // One text column more than in the report by service moves both letters on by one: AMOUNT is F
    // and UNITS is M.
    setUnitsIndicator("M", "F");
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfEmitent);
}

// The fields are listed in full because unit prices stand between the sums, which fieldsWith could
// not give. CTV is kept beside CLIENT_TYPE_VAL so that ProcessItem can tell which rows still hold
// the code.
TEXLCmpsTrnReportDM::TEXLCmpsTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseCompensationRep(
          owner, session, std::move(schema), list, std::move(moduleFolder), "CompTrn",
          "GET_FULL_DTRN",
          {"CLIENT_NAME$",     "DATEOF@",          "CARDGRAFNUM",      "POS_FULL_NAME$",
           "SERVICE_NAME$",    "OPERATION$",       "AMOUNT",           "BEFORE_PRICE",
           "BEFORE_SUMPRICE",  "AFTER_DISCOUNT",   "AFTER_PRICE",      "AFTER_SUMPRICE",
           "CURRENT_DISCOUNT", "CURRENT_PRICE",    "CURRENT_SUMPRICE", "CLIENT_VAL",
           "CLIENT_TYPE_VAL$", "CLIENT_PARAM_VAL", "SERVICE_ID",       "CTV$"}) {
    setObjectName("TEXLCmpsTrnReportDM");
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfTerminal);
    // V: the quantity of a service counted in units of its own in the amount format, of money in
    // the cost format; W: the rule's kind, a percent's value and scale share in the cost format,
    // any other's as they stand.
    setUnitsIndicator("V", "F");
    addRowFormat({"W", "P", {"N", "P"}, kCost, kGeneral});
}

// By point of sale the second level is the point of sale and the detail the client.
std::string TEXLCmpsTrnReportDM::cursorField(const std::string& field) const {
    // Only the sources are exchanged; the table's column names stay, so one template serves both
    // orders. The comparison includes the '$' because ProcessItem passes the raw spec, while the
    // returned name is a bare cursor column.
    if (sortByPos() && field == "CLIENT_NAME$") return "POS_FULL_NAME";
    if (sortByPos() && field == "POS_FULL_NAME$") return "CLIENT_NAME";
    return TEXLBaseCompensationRep::cursorField(field);
}

void TEXLCmpsTrnReportDM::ProcessItem(core::TDBItem* item) {
    // The base goes first, since it appends the rows of this tariff. The loop below then walks the
    // whole table, rows of earlier tariffs included.
    TEXLBaseCompensationRep::ProcessItem(item);
    // The rule's kind as its caption.
    data::DataSet& rows = cdsMain();
    for (rows.first(); !rows.eof(); rows.next()) {
        data::Field& kind = rows.fieldByName("CLIENT_TYPE_VAL");
        const std::string code = kind.asString();
        // A fresh row holds the same code in both fields. Once captioned, it differs from CTV and
        // is skipped when the next tariff is processed, so a caption is not taken for a code. An
        // empty code stays empty.
        if (code.empty() || code != rows.fieldByName("CTV").asString()) continue;
        rows.edit();
        kind.setValue(itemKindCaption(code));
        rows.post();
    }
}

}  // namespace rebateplans
