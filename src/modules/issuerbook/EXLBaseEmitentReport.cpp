/*
 * Common ground for the issuer reports: it fills an in-memory dataset from procedures of one
 * database package and hands it to a report engine that works from a sheet template. The
 * constructor fixes the dataset's fields, and PrepareReport reopens the dataset and sets the
 * parameters that are the same for the whole run. Rows for one list item then come in through
 * loadFor, or through openFor and appendRow. Both ways of adding rows take the first three values
 * from the item's key, so CreateDBItem, the constructor's field order and the callers' value order
 * must agree.
 */
#include "EXLBaseEmitentReport.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowCursor.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include "core/TextUtils.h"

namespace issuerbook {

// Uses the Russian number format, as the report engine and the datasets here do, so that text
// built by hand matches the cells whatever the workstation's locale.
std::string reportNumber(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

TEXLBaseEmitentReportDM::TEXLBaseEmitentReportDM(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder, const char* sheet,
                                                 std::initializer_list<DsField> fields,
                                                 const char* firmField)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The issuer reports are Russian reports whatever the workstation's locale.
    exlrptMain_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrptMain_.SetTemplate("EmitentReport.xls");
    exlrptMain_.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // The first three fields take key values 0, 1 and 2 of the item, by position. Moving one of
    // them shifts values into the wrong column without an error about names.
    ds_.addFieldDef({"ID", data::FieldType::Float, 0, true});
    ds_.addFieldDef({"NAME", data::FieldType::String, 120});
    ds_.addFieldDef({firmField, data::FieldType::String, 120});
    // The report's own fields start at index 3, in the order given. The columns passed to loadFor
    // and the values passed to appendRow must follow the same order.
    for (const DsField& f : fields) ds_.addFieldDef({f.name, f.type, f.size});
    exlrptMain_.DataSet = &ds_;
    // "#DS.<field>" names a field where a dictionary variable has the same name.
    exlrptMain_.RegisterDataSet("DS", &ds_);
    exlrptMain_.Dictionary().SetValue("EmitentItogName", "");
    exlrptMain_.Dictionary().SetValue("DateCaption", "");
    // The items are the list's rows; no work query is opened for them.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrptMain_);
    exlrptMain_.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain_.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                      int rowInTemplate, int rowInReport, int column,
                                      sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, column, report, value);
    };
}

void TEXLBaseEmitentReportDM::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    // The package variable can be read only with a session; without one nameForReportField_ keeps
    // its earlier value. Only the text "1" selects NAME_FOR_REPORT; null or another value gives
    // FIRM_NAME. CreateDBItem uses the result, so this must come before the items are made.
    if (!Session()) return;
    const core::Variant byReportName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    nameForReportField_ =
        !byReportName.isNull() && byReportName.toString() == "1" ? "NAME_FOR_REPORT" : "FIRM_NAME";
}

void TEXLBaseEmitentReportDM::InitResFields() {
    TEXLBaseJXComReport_OCDM::InitResFields();
    SetResGroups(ResGroups() | OwnResGroups, 0);
}

void TEXLBaseEmitentReportDM::SetIsGroup(bool value) {
    isGroup_ = value;
    LegendFlags.include(value ? reportengine::TLegendFlag::lfEmitentGroup
                              : reportengine::TLegendFlag::lfEmitent);
}

// The suffix is chosen from isGroup_ at the moment of the call, so SetIsGroup has to come first;
// changing the mode later does not rewrite a title already set.
void TEXLBaseEmitentReportDM::SetTitle(const std::string& value) {
    const textbank::NamedText& kind =
        isGroup_ ? textbank::rstrEmitentGroups : textbank::rstrEmitents;
    TEXLBaseJXComReport_OCDM::SetTitle(value + " (" + textbank::text(kind) + ")");
}

void TEXLBaseEmitentReportDM::DoFillDictionary() {
    TEXLBaseJXComReport_OCDM::DoFillDictionary();
    SetDictValue(
        "EmitentItogName",
        textbank::text(isGroup_ ? texts::rrstrTotalGroup : texts::rrstrTotalEmitent) + ":");
}

std::string TEXLBaseEmitentReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// Key positions: 0 is the ID, 1 the caption, 2 the name chosen in InitDataModule, 3 the NAME
// field. Positions 0 to 2 are copied into every row of ds_, where the caption lands in the field
// called NAME; position 3 is not copied.
std::unique_ptr<core::TDBItem> TEXLBaseEmitentReportDM::CreateDBItem(data::DataSet*,
                                                                     data::DataSet* list) {
    const std::string caption = list->fieldByName("CAPTION").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{list->fieldByName("ID").value(), core::Variant(caption),
                           list->fieldByName(nameForReportField_).value(),
                           list->fieldByName("NAME").value()},
        caption, caption);
}

std::unique_ptr<db::StoredProc> TEXLBaseEmitentReportDM::packageProc(const char* name) {
    auto proc = std::make_unique<db::StoredProc>(Session(), &Components(), name);
    proc->setProcName(std::string("XXX.EMITENT_BALANCE_PACK.") + name);
    return proc;
}

// Each procedure is created on first request and then reused, so it keeps its parameter values
// between items. PrepareReport sets the common parameters only on the procedure from
// GetReportProc; for others the caller has to set them.
db::StoredProc& TEXLBaseEmitentReportDM::procNamed(const char* name) {
    std::unique_ptr<db::StoredProc>& proc = procs_[name];
    if (!proc) proc = packageProc(name);
    return *proc;
}

// With amountColumn 'F' and row 12 the cell is F12. A flag of "1", blanks around it ignored, gives
// the cost format. Any other flag gives the amount format, unless costOnly is true: then the cell
// keeps the format it has.
void TEXLBaseEmitentReportDM::formatByFlag(sheet::Worksheet& report, int rowInReport,
                                           const std::string& flag, char amountColumn,
                                           bool costOnly) {
    const sheet::Range amount =
        sheet::Range::parse(std::string(1, amountColumn) + std::to_string(rowInReport));
    if (core::trim(flag) == "1")
        report.setNumberFormat(amount, GetCostFormat());
    else if (!costOnly)
        report.setNumberFormat(amount, GetAmountFormat());
}

void TEXLBaseEmitentReportDM::clearColumn(sheet::Worksheet& report, char column) {
    const int n = sheet::columnNumber(std::string(1, column));
    report.clearContents(sheet::Range::columns(n, n));
}

// Takes ranges separated by semicolons and clears them in the template, not in the finished
// report. For "A1;B2:C3" the first pass takes A1 and goes on at 3, the second takes B2:C3 and sets
// start to 9, past the length of 8, which ends the loop. Empty pieces, as in "A1;;B2", are
// skipped.
void TEXLBaseEmitentReportDM::clearTemplateCells(const std::string& cells) {
    std::size_t start = 0;
    while (start <= cells.size()) {
        std::size_t end = cells.find(';', start);
        if (end == std::string::npos) end = cells.size();
        if (end > start)
            exlrptMain_.TemplateSheet()->clearContents(
                sheet::Range::parse(cells.substr(start, end - start)));
        start = end + 1;
    }
}

void TEXLBaseEmitentReportDM::writePosLegend() {
    SetDictValue("SummaryDataInfo1", textbank::text(textbank::rrstrSymbols));
    SetDictValue("SummaryDataInfo2", textbank::text(textbank::rrstr_smb_POS));
    SetDictValue("SummaryDataInfo3", textbank::text(isGroup_ ? textbank::rrstr_smb_EmitentGroup
                                                             : textbank::rrstr_smb_Emitent));
}

std::string TEXLBaseEmitentReportDM::itemKind() const {
    return textbank::text(isGroup_ ? texts::rrstrEmitentGroup : textbank::rrstrEmitent);
}

// Works for one capital letter, columns 1 to 26: 'C' matches column 3.
bool TEXLBaseEmitentReportDM::isColumn(int column, char letter) {
    // Asked for every cell the engine writes: the letter's number without parsing a text.
    return column == letter - 'A' + 1;
}

// The fields and the index are set before the table is opened; the index has to name fields from
// the same list.
void defineTotals(data::MemTable& table, const char* name,
                  std::initializer_list<data::FieldDef> fields, const char* index) {
    table.setName(name);
    table.setFormatSettings(core::FormatSettings::ruRU());
    for (const data::FieldDef& def : fields) table.addFieldDef(def);
    table.setIndexFieldNames(index);
    table.open();
}

// Keeps one record per key value. The row is positional, in the table's field order. A new key
// stores the whole row; for a known key only the summed fields grow, and the others keep what the
// first row brought.
void addToTotals(data::MemTable& totals, const char* keyField,
                 const std::vector<core::Variant>& row, std::initializer_list<const char*> summed) {
    const data::Field& key = totals.fieldByName(keyField);
    if (!totals.locate(keyField, {row.at(std::size_t(key.index()))})) {
        totals.appendRecord(row);
        return;
    }
    totals.edit();
    for (const char* name : summed) {
        data::Field& field = totals.fieldByName(name);
        const core::Variant& add = row.at(std::size_t(field.index()));
        // Null is not zero here: a total stays null until a value arrives. Null, then 5, then
        // null, then 10 gives 15, while nulls alone leave the total null.
        if (add.isNull()) continue;
        field.setValue(core::Variant(
            field.value().isNull() ? add.toDouble() : field.value().toDouble() + add.toDouble()));
    }
    totals.post();
}

void TEXLBaseEmitentReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    db::StoredProc& proc = GetReportProc();
    // Prepared before the hasParam tests below. The procedures name the same parameter in two
    // ways, so both names are tried and the one a procedure lacks is passed over.
    if (!proc.isPrepared()) proc.prepare();
    const core::Variant group(double(isGroup_ ? 1 : 0));
    for (const char* name : {"IS_GROUP", "P_IS_GROUP"})
        if (proc.hasParam(name)) proc.param(name).value = group;
    for (const char* name : {"PDATEOFSTART", "P_DATE_OF_START"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT1());
    for (const char* name : {"PDATEOFEND", "P_DATE_OF_END"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT2());
    if (!NoItemCount) CountData();
}

// The result is a reference to rows held by proc, so read them before the same procedure is run
// for the next item.
const db::RowSet& TEXLBaseEmitentReportDM::openFor(db::StoredProc& proc, const core::TDBItem& item,
                                                   const char* issuerParam, const char* cursor) {
    proc.param(issuerParam).value = core::Variant(item.key().at(0).toDouble());
    proc.execute();
    return proc.cursor(cursor);
}

// Runs the procedure for one item and loads its rows into ds_, calling each, if given, after every
// row. An empty name in columns leaves that field null; a name the cursor lacks raises an error
// before the first row is loaded.
void TEXLBaseEmitentReportDM::loadFor(db::StoredProc& proc, const core::TDBItem& item,
                                      const std::vector<const char*>& columns,
                                      const LoadedRow& each) {
    db::Param& cursor = proc.param("DATASET");
    // Has to be set before execute. It asks for a cursor to be read row by row, but the procedure
    // may still return its rows whole, and both cases are handled below.
    cursor.openWanted = true;
    proc.param("PID_EMITENT").value = core::Variant(item.key().at(0).toDouble());
    proc.execute();
    // One buffer serves all rows: the three key values stay, and the rest is overwritten on each
    // pass. A callback that needs a row later must copy it.
    std::vector<core::Variant> row = {item.key().at(0), item.key().at(1), item.key().at(2)};
    row.resize(3 + columns.size());
    auto load = [&](const std::vector<db::Column>& names, auto&& next, auto&& value) {
        // Names are turned into column positions once per cursor, with -1 for an empty name, so
        // the row loop does no search by name.
        std::vector<int> at;
        for (const char* name : columns) {
            at.push_back(*name ? db::columnIndexOf(names, name) : -1);
            if (*name && at.back() < 0)
                throw core::InternalError("TEXLBaseEmitentReportDM.loadFor",
                                          "Field '" + std::string(name) + "' not found");
        }
        ds_.beginLoad();
        while (next()) {
            for (std::size_t i = 0; i < at.size(); ++i)
                row[3 + i] = at[i] < 0 ? core::Variant() : value(at[i]);
            ds_.loadRecord(row);
            if (each) each(row);
        }
        ds_.endLoad();
    };
    // A routine that hands its rows out whole gives them as a fetched cursor.
    if (!cursor.open) {
        const db::RowSet& rows = proc.cursor("DATASET");
        std::size_t r = 0;
        // The test also advances r, so the current row is r - 1: with two rows the first call
        // makes r 1 and row 0 is read, the second makes it 2 and row 1 is read, and the third
        // returns false.
        load(
            rows.columns(), [&] { return r++ < rows.size(); },
            [&](int c) { return rows.row(r - 1)[std::size_t(c)]; });
        return;
    }
    // The statement is closed when the rows are read, whatever happens on the way.
    const std::shared_ptr<db::RowCursor> open = std::move(cursor.open);
    // The move above left cursor.open null, so the parameter no longer holds this cursor when the
    // local pointer goes out of scope.
    load(
        open->columns(), [&] { return open->next(); }, [&](int c) { return open->value(c); });
}

// For rows a report works out itself. The values follow the order of the constructor's field list,
// since the three key values are put in front here.
void TEXLBaseEmitentReportDM::appendRow(const core::TDBItem& item,
                                        std::initializer_list<core::Variant> values) {
    std::vector<core::Variant> row = {item.key().at(0), item.key().at(1), item.key().at(2)};
    row.insert(row.end(), values.begin(), values.end());
    ds_.appendRecord(row);
}

}  // namespace issuerbook
