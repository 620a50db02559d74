/*
 * Common ground of the general reports: it sets up the workbook and its in-memory table, turns
 * list entries into query items, binds the period and client to the stored procedure, and offers
 * helpers for filling and formatting. InitDataModule chooses the name field that CreateDBItem
 * reads, so it has to come first. PrepareReport reopens the table, PrepareQuery sets the
 * parameters for an item, and derived classes append the results to the table. Derived overrides
 * call the base versions and add their own fields, sheets and bands.
 */
#include "ComReportBase.h"

#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "reportengine/TEXLReportBand.h"

#include "db/Query.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "data/Field.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/FormulaLocal.h"

#include <initializer_list>

namespace summarybook {

TEXLBaseComReportDM::TEXLBaseComReportDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The general reports are Russian workbooks whatever the workstation's locale.
    exlrptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    exlrptMain.DataSet = &ds_;
    SetEXLReport(&exlrptMain);
}

void TEXLBaseComReportDM::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    exlrptMain.DataSet = &ds_;
    // The lambda calls the virtual method, so a derived class's override runs without registering
    // a handler of its own.
    exlrptMain.OnBeforeBuild = [this](reportengine::TEXLReport& r) { EXLReportBeforeBuild(r); };
    RegisterDataSet("DS", &ds_);
    SetTemplateName("ComReport.xls");
    const core::Variant useName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    // A null parameter counts as false and leaves the plain Name field.
    nameField_ = (!useName.isNull() && useName.toBool()) ? "Name_For_Report" : "Name";
}

std::string TEXLBaseComReportDM::listText(data::DataSet& list, const char* field) {
    return list.fieldByName(field).asString();
}

// A null field reads as 0.
double TEXLBaseComReportDM::listNumber(data::DataSet& list, const char* field) {
    const data::Field& f = list.fieldByName(field);
    return f.isNull() ? 0.0 : f.asFloat();
}

data::FieldDef TEXLBaseComReportDM::number(const char* name) {
    return {name, data::FieldType::Float};
}
data::FieldDef TEXLBaseComReportDM::integer(const char* name) {
    return {name, data::FieldType::Integer};
}
data::FieldDef TEXLBaseComReportDM::text(const char* name, int size) {
    return {name, data::FieldType::String, size};
}
data::FieldDef TEXLBaseComReportDM::dateTime(const char* name) {
    return {name, data::FieldType::DateTime};
}
// Float here, matching the double that listNumber returns for an id.
data::FieldDef TEXLBaseComReportDM::id() {
    return {"ID", data::FieldType::Float, 0, false, data::FieldKind::Data, "№ в БД"};
}
data::FieldDef TEXLBaseComReportDM::name(int nameSize) {
    return {"Name", data::FieldType::String, nameSize};
}

// The order of the definitions fixes the positions that appendRecord fills, so values must be
// listed in the same order.
void TEXLBaseComReportDM::addFields(data::MemTable& table,
                                    std::initializer_list<data::FieldDef> defs) {
    for (const data::FieldDef& d : defs) table.addFieldDef(d);
}

// Each record is the leading values followed by the named columns, and must match the table's
// field order. With leading {7} and columns A and B, where B is not in the result, a row becomes
// 7, A's value, null.
void TEXLBaseComReportDM::appendRows(data::MemTable& table, const db::RowSet& rows,
                                     const std::vector<core::Variant>& leading,
                                     const std::vector<const char*>& columns) {
    std::vector<int> at;
    // Column positions are looked up once for all rows; a negative one marks an absent column.
    for (const char* column : columns) at.push_back(rows.columnIndex(column));
    std::vector<core::Variant> values;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        values = leading;
        for (int i : at) values.push_back(i < 0 ? core::Variant() : rows.row(r)[std::size_t(i)]);
        table.appendRecord(values);
    }
}

// Needs GetspProc() to return a procedure, and one with a cursor named DATASET; a report with
// another cursor name reads it directly.
const db::RowSet& TEXLBaseComReportDM::cursor() {
    return GetspProc()->cursor("DATASET");
}

void TEXLBaseComReportDM::setActiveServicesSql(db::Query& query) {
    query.setSql(
        "SELECT t.ID,\n       t.NAME\nFROM   &shema.v_service t\nWHERE  t.RACTIVE = 1\n&ORDER "
        "&FIELD");
    // The two macros order the services by ID, which gives reports that make a column per service
    // a steady column order. The &shema macro is not set here.
    query.setMacroKeyword("ORDER", "ORDER BY");
    query.setMacroIdentifier("FIELD", "ID");
}

// Widens a one-column template block to count columns. With column 5 and count 3, two columns are
// inserted at 6, and 6 and 7 become copies of 5. Both sheets must exist.
void TEXLBaseComReportDM::repeatColumn(reportengine::TEXLReport& report, int column, int firstRow,
                                       int lastRow, int count) {
    if (count <= 1) return;
    sheet::Worksheet* t = report.TemplateSheet();
    sheet::Worksheet* r = report.ReportSheet();
    for (sheet::Worksheet* s : {t, r}) s->insertColumns(column + 1, count - 1);
    for (int i = 1; i < count; ++i) {
        // Cells are copied only within the template; the report sheet gets the room and the
        // widths, so column numbers agree in both.
        t->copyRange(sheet::Range{firstRow, column, lastRow, column}, *t, firstRow, column + i);
        for (sheet::Worksheet* s : {t, r}) s->setColumnWidth(column + i, t->columnWidth(column));
    }
}

void TEXLBaseComReportDM::nameServicesWithoutColumn(sheet::Worksheet& report,
                                                    const std::vector<std::string>& leftOut) {
    if (leftOut.empty()) return;
    std::string list;
    for (const std::string& s : leftOut) list += (list.empty() ? "" : "; ") + s;
    // One blank row is left below the used area: if it ends at row 20, the text goes to row 22. An
    // empty sheet takes it in row 1.
    const auto used = report.usedRange();
    report.setText(used ? used->lastRow + 2 : 1, 1,
                   textbank::format(texts::rstrServicesWithoutColumn, {list}));
}

// A null output parameter reads as 0.
double TEXLBaseComReportDM::outNumber(db::StoredProc& proc, const char* name) {
    const core::Variant& v = proc.param(name).value;
    return v.isNull() ? 0.0 : v.toDouble();
}

// Chooses the number format of a row from its flag cell. Other columns and bands not listed return
// early, so the work is done just for the flag column.
void TEXLBaseComReportDM::formatRowByFlag(reportengine::TEXLReportBand& band, int rowInReport,
                                          int columnInReport, const std::string& value,
                                          const std::string& flagColumn,
                                          const std::vector<std::string>& bands,
                                          const std::vector<std::string>& columns) {
    if (columnInReport != ColumnToIndex(flagColumn)) return;
    const std::string bandName = band.GetDisplayName();
    bool listed = false;
    for (const std::string& b : bands) listed = listed || b == bandName;
    if (!listed) return;
    // A flag of 1, spaces ignored, means money (kind 3); any other value, an empty one included,
    // means a quantity (kind 1).
    const int kind = core::trim(value) == "1" ? 3 : 1;
    const std::string r = std::to_string(rowInReport);
    for (const std::string& c : columns) {
        // Columns come without row numbers, singly or as a range: for row 12, G becomes G12 and
        // G:J becomes G12:J12.
        const std::size_t colon = c.find(':');
        SetNumberFormat(colon == std::string::npos
                            ? c + r
                            : c.substr(0, colon) + r + ":" + c.substr(colon + 1) + r,
                        {}, kind);
    }
}

// Clears the column without deleting it, so the columns to its right keep their letters.
void TEXLBaseComReportDM::clearColumn(sheet::Worksheet& report, const std::string& column) {
    const int c = ColumnToIndex(column);
    report.clear(sheet::Range::columns(c, c));
}

// Sets the width on both sheets, skipping one that is absent.
void TEXLBaseComReportDM::setColumnWidth(reportengine::TEXLReport& report,
                                         const std::string& column, double width) {
    for (sheet::Worksheet* sheet : {report.TemplateSheet(), report.ReportSheet()})
        if (sheet) sheet->setColumnWidth(ColumnToIndex(column), width);
}

std::unique_ptr<core::TDBItem> TEXLBaseComReportDM::CreateDBItem(data::DataSet*,
                                                                 data::DataSet* list) {
    // The key order is a contract: PrepareQuery takes the client id from position 0, and reports
    // read the name from position 1.
    core::TDBItem::Key key{core::Variant(listNumber(*list, "id")),
                           core::Variant(listText(*list, nameField_.c_str())),
                           core::Variant(listText(*list, "dogovor"))};
    const std::string caption = listText(*list, "caption");
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

// Derived classes must define the table's fields before calling this, because the table is opened
// here.
void TEXLBaseComReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    CountData();
}

void TEXLBaseComReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseJXComReport_OCDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    // Without a stored procedure nothing is bound here, so a report with another kind of query has
    // to set its own parameters.
    if (!proc) return;
    // The first parameter of each group that the procedure declares; a group it lacks is left.
    auto setFirst = [proc](std::initializer_list<const char*> names, const core::Variant& value) {
        // Procedures spell the same parameter differently, so the names are tried in order and the
        // search ends at the first hit: one declaring both PWHO and P_WHO gets only PWHO.
        for (const char* name : names)
            if (proc->hasParam(name)) {
                proc->param(name).value = value;
                return;
            }
    };
    setFirst({"P_DATE_OF_START", "PDATE_OF_START", "PDATEOFSTART", "PDATESTART", "P_DATE_START",
              "P_BEGIN_DATE"},
             core::Variant(DT1()));
    setFirst(
        {"P_DATE_OF_END", "PDATE_OF_END", "PDATEOFEND", "PDATEEND", "P_DATE_END", "P_END_DATE"},
        core::Variant(DT2()));
    setFirst({"PWHO", "P_WHO"}, core::Variant(std::int64_t(ClientKind)));
    // Without an item the client parameter keeps whatever value it had.
    if (item)
        setFirst({"PID_CLIENT", "P_ID_CLIENT", "P_CLIENT_ID"},
                 core::Variant(item->key().at(0).toDouble()));
}

// The suffix is built from ClientKind at the time of the call, so ClientKind must be set before
// the title; a later change does not alter it. Kinds other than the two tested leave the title as
// given.
void TEXLBaseComReportDM::SetTitle(const std::string& value) {
    if (ClientKind == PrivatePersons)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" +
                                           textbank::text(textbank::rrstrPrivatePersons) + ")");
    else if (ClientKind == Firms)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" + textbank::text(textbank::rrstrFirms) +
                                           ")");
    else
        TEXLBaseJXComReport_OCDM::SetTitle(value);
}

void TEXLBaseComReportDM::DoFillDictionary() {
    TEXLBaseJXComReport_OCDM::DoFillDictionary();
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
}

// A folder given to the constructor wins; an empty one falls back to the base class's choice.
std::string TEXLBaseComReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// Copies folders, template and locale from exlrptMain, so those must be set by then. The report
// keeps a pointer to dataSet, which has to outlive its use there.
void TEXLBaseComReportDM::prepareSecondReport(reportengine::TEXLReport& report,
                                              const std::string& sheet, data::DataSet& dataSet) {
    report.TemplateFolder = exlrptMain.TemplateFolder;
    report.ProgramFolder = exlrptMain.ProgramFolder;
    report.SetTemplate(exlrptMain.Template());
    report.TemplSheet = sheet;
    report.SetLocale(exlrptMain.Locale(), exlrptMain.FunctionNames());
    report.DataSet = &dataSet;
    // The second report starts with no dictionary entries, so its values must be entered after
    // this call; mainDictValue can fetch those of the main report.
    report.Dictionary().Clear();
}

std::string TEXLBaseComReportDM::mainDictValue(const char* name) {
    const reportengine::TEXLReportField* f = exlrptMain.Dictionary().FindField(name);
    // An entry that does not exist gives an empty string, the same as an entry with empty text.
    return f ? f->ValueAsString : std::string();
}

}  // namespace summarybook
