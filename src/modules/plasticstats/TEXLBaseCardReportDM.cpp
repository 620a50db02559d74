/*
 * Fills a sheet of an Excel template with rows collected card by card, and holds the set-up that
 * the card reports share. The options are applied first, because PrepareReport then turns them
 * into signatures, sets the period on the stored procedure and calls CountData. For each card,
 * CreateDBItem packs number and owner into an item's key, openForCard runs the procedure for that
 * number, and appendCardRows copies the cursor's rows into the dataset behind the same two values.
 * The order of the key parts, the dataset fields and the appended values must therefore agree. The
 * free functions at the end turn service amounts into text.
 */
#include "TEXLBaseCardReportDM.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

TEXLBaseCardReportDM::TEXLBaseCardReportDM(QObject* owner, const CardReportArgs& args,
                                           const char* sheet)
    : TEXLBaseJXComReport_OCDM(owner, args.session, args.schema, args.list),
      moduleFolder_(args.moduleFolder) {
    // The card reports are Russian reports whatever the workstation's locale.
    exlrptMain_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrptMain_.SetTemplate("CardReport.xls");
    exlrptMain_.TemplSheet = sheet;
    ds_.setName("DS");
    // The dataset has format settings of its own, so the Russian ones are set here as well as on
    // the report.
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // These two fields must stay first and in this order, because appendCardRow puts number and
    // owner in front of each row. A report's own fields are added after them.
    ds_.addFieldDef({"GRAFNUM", data::FieldType::Float});
    ds_.addFieldDef({"OWNER", data::FieldType::String, 100});
    exlrptMain_.DataSet = &ds_;
    // Gives the four signature names an empty value from the start; PrepareReport replaces it with
    // the real ones.
    for (const char* name :
         {"EmitentSignPerson", "EmitentSignPosition", "ClientSignPerson", "ClientSignPosition"})
        exlrptMain_.Dictionary().SetValue(name, "");
    // Every card report opens its own routine per card; the framework opens no work query.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrptMain_);
}

// The key order is fixed: number, owner, group ID, group name. cardNumber and appendCardRow read
// parts 0 and 1 by position.
std::unique_ptr<core::TDBItem> TEXLBaseCardReportDM::CreateDBItem(data::DataSet*,
                                                                  data::DataSet* list) {
    const std::string grafnum = list->fieldByName("GRAFNUM").asString();
    std::string owner = list->fieldByName("OWNER").asString();
    // A blank owner gets no prefix, so the report does not show the label with nobody after it.
    if (HolderPrefix && !core::trim(owner).empty())
        owner = textbank::text(textbank::rrstrHolder) + ":  " + owner;
    const std::string name = textbank::text(textbank::rrstrCard) + ": " + grafnum;
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(grafnum), core::Variant(owner),
                           list->fieldByName("ID_GROUP").value(),
                           core::Variant(list->fieldByName("GROUP_NAME").asString())},
        name, name);
}

// IsAct is read at the moment of the call, so it has to be set before the title is. An act keeps
// its title as given; other reports get the cards text added in brackets.
void TEXLBaseCardReportDM::SetTitle(const std::string& value) {
    TEXLBaseJXComReport_OCDM::SetTitle(
        IsAct ? value : value + " (" + textbank::text(textbank::rrstrCards1) + ")");
}

// A module folder passed to the constructor takes precedence; an empty one falls back to the base
// class's folder.
std::string TEXLBaseCardReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

void TEXLBaseCardReportDM::ApplyOptions(const CardReportOptions& options) {
    IsAct = options.flag("IsAct");
    ByCardGroups = options.flag("ByCardGroups");
    // Changed only when the options name it, so a report's own default survives. The other options
    // are overwritten on each call.
    if (options.all().count("HolderPrefix")) HolderPrefix = options.flag("HolderPrefix");
    ClientSignOn = options.flag("ClientSignOn");
    EmitentSignOn = options.flag("EmitentSignOn");
    ClientSignPerson = options.text("ClientSignPerson");
    ClientSignPosition = options.text("ClientSignPosition");
    EmitentSignPerson = options.text("EmitentSignPerson");
    EmitentSignPosition = options.text("EmitentSignPosition");
}

// As in the three getters below, the switch decides: when it is off the result is empty even if a
// name is stored, and when it is on the text is trimmed.
std::string TEXLBaseCardReportDM::GetClientSignPerson() const {
    return ClientSignOn ? core::trim(ClientSignPerson) : std::string();
}
std::string TEXLBaseCardReportDM::GetClientSignPosition() const {
    return ClientSignOn ? core::trim(ClientSignPosition) : std::string();
}
std::string TEXLBaseCardReportDM::GetEmitentSignPerson() const {
    return EmitentSignOn ? core::trim(EmitentSignPerson) : std::string();
}
std::string TEXLBaseCardReportDM::GetEmitentSignPosition() const {
    return EmitentSignOn ? core::trim(EmitentSignPosition) : std::string();
}

// Compared as text: null and "0" mean no, while another value such as "1" means yes.
bool TEXLBaseCardReportDM::IsPinView() {
    const core::Variant v = PARAM_PACK().variable("PIN_VIEW");
    return !v.isNull() && v.toString() != "0";
}

void TEXLBaseCardReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    // Reopened for each run, before rows are appended to it.
    ds_.close();
    ds_.open();
    auto& dictionary = exlrptMain_.Dictionary();
    // Goes through the getters rather than the fields, so a signature switched off since the last
    // run overwrites the old name with an empty one.
    dictionary.SetValue("EmitentSignPerson", GetEmitentSignPerson());
    dictionary.SetValue("EmitentSignPosition", GetEmitentSignPosition());
    dictionary.SetValue("ClientSignPerson", GetClientSignPerson());
    dictionary.SetValue("ClientSignPosition", GetClientSignPosition());
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    // Procedures spell the period parameters in two ways. Each spelling is set only where the
    // procedure has it, so one without a period passes through untouched.
    for (const char* name : {"PDATEOFSTART", "P_DATE_OF_START"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT1());
    for (const char* name : {"PDATEOFEND", "P_DATE_OF_END"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT2());
    // Comes last, when the procedure is prepared and its period is set.
    CountData();
}

// Only the card parameter changes from card to card; the period set in PrepareReport stays. The
// result is a reference to the procedure's own cursor, so its rows should be used before the next
// card is opened.
const db::RowSet& TEXLBaseCardReportDM::openForCard(core::TDBItem* item, const char* cardParam,
                                                    const char* cursor) {
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param(cardParam).value = cardNumber(*item);
    proc.execute();
    return proc.cursor(cursor);
}

// The columns must be listed in the order of the dataset fields that follow GRAFNUM and OWNER:
// columns A and B give a row of number, owner, A, B. An empty cursor adds no row.
void TEXLBaseCardReportDM::appendCardRows(core::TDBItem* item, const db::RowSet& rows,
                                          std::initializer_list<const char*> columns) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<core::Variant> values;
        values.reserve(columns.size());
        for (const char* column : columns) values.push_back(rows.value(r, column));
        appendCardRow(item, std::move(values));
    }
}

// The key holds the number as text, and it passes through a double on its way to a whole number:
// "1234" becomes 1234. A double is exact for whole numbers up to 2^53, about 9 * 10^15.
core::Variant TEXLBaseCardReportDM::cardNumber(const core::TDBItem& item) {
    return core::Variant(std::int64_t(item.key().at(0).toDouble()));
}

// The caller passes only the report's own values; number and owner are put in front here to match
// the first two fields.
void TEXLBaseCardReportDM::appendCardRow(core::TDBItem* item, std::vector<core::Variant> values) {
    values.insert(values.begin(), {core::Variant(item->key().at(0).toDouble()), item->key().at(1)});
    ds_.appendRecord(values);
}

// A marker of "1", with or without blanks around it, selects the cost format; anything else, an
// empty marker included, gets the amount format.
void TEXLBaseCardReportDM::FormatByService(sheet::Worksheet& report, int row,
                                           const std::string& marker,
                                           std::initializer_list<const char*> columns) const {
    FormatCells(report, row, core::trim(marker) == "1" ? GetCostFormat() : GetAmountFormat(),
                columns);
}

// Each entry is a column or a column span, and the row number is added to both ends: for row 12,
// "C" becomes C12 and "C:E" becomes C12:E12.
void TEXLBaseCardReportDM::FormatCells(sheet::Worksheet& report, int row, const std::string& code,
                                       std::initializer_list<const char*> columns) {
    for (std::string column : columns) {
        const std::size_t colon = column.find(':');
        const std::string range = colon == std::string::npos
                                      ? column + std::to_string(row)
                                      : column.substr(0, colon) + std::to_string(row) + ":" +
                                            column.substr(colon + 1) + std::to_string(row);
        report.setNumberFormat(sheet::Range::parse(range), code);
    }
}

// Fields are added in the order listed, which is also the order in which a row's values must
// arrive.
void addFields(data::MemTable& ds, std::initializer_list<data::FieldDef> defs) {
    for (const data::FieldDef& def : defs) ds.addFieldDef(def);
}

// Null is tested before the conversion and counts as no; of the other values only 2 counts as yes.
bool HasLimitScheme(const db::RowSet& rows, std::size_t row) {
    const core::Variant type = rows.value(row, "SCHEME_TYPE");
    return !type.isNull() && type.toInt64() == 2;
}

namespace {

// The same split as in FormatByService: service 1 takes the cost digits, the others the amount
// digits.
int serviceDigits(const TEXLBaseCardReportDM& dm, int serviceId) {
    return serviceId == 1 ? dm.CostDigits : dm.AmountDigits;
}

}  // namespace

std::string FormatServiceAmount(const TEXLBaseCardReportDM& dm, int serviceId,
                                const std::string& unit, double value) {
    // Zero is handled here because FormatServiceNumber returns an empty string for it, which would
    // leave the unit standing alone. With unit "L", zero gives "0L", without the space that other
    // values have.
    if (value == 0) return "0" + unit;
    return FormatServiceNumber(dm, serviceId, value) + " " + unit;
}

// Only an exact zero gives an empty string; with two digits 0.001 still prints as "0,00". The
// width of 8 is a minimum, so 12.5 becomes "12,50" with three blanks in front, and longer numbers
// are not cut.
std::string FormatServiceNumber(const TEXLBaseCardReportDM& dm, int serviceId, double value) {
    if (value == 0) return {};
    return core::Format("%8." + std::to_string(serviceDigits(dm, serviceId)) + "f",
                        {core::Variant(value)}, core::FormatSettings::ruRU());
}

}  // namespace plasticstats
