/*
 * Produces the agent's reports and the act of services for groups of points of sale, from stored
 * procedure rows to finished sheets. For each group the shared base reads the group and issuer
 * records, fills the template dictionary and runs the procedure; the derived documents gather its
 * rows in AppendRow and write them to DS in their own layouts. Work that needs the built sheet,
 * such as service blocks and deferred cells, waits for EXLReportAfterBuild, which can also start a
 * separate statement workbook. The group record, percent and running fees describe the item opened
 * last, so their order of use matters.
 */
#include "AgentReports.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include "core/AmountWords.h"
#include "core/Decimal.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;
using Edge = sheet::Worksheet::Edge;

// The one set of formats for numbers and dates here. Keys such as "group_currency" are compared as
// text, so both sides must be formatted through it.
const core::FormatSettings& ruFormats() {
    return core::FormatSettings::ruRU();
}

// Halves go to the even kopeck: 0.125 gives 0.12 and 0.375 gives 0.38. Fees are rounded with it at
// each step, so moving a call changes totals.
double round2(double value) {
    return core::roundDecimal(value, 2, core::RoundingMode::HalfEven);
}

// Replaces every occurrence of `key` in `text`, ignoring case.
std::string replaceIgnoringCase(const std::string& text, const std::string& key,
                                const std::string& value) {
    // An empty key would be found at every position without moving the search forward, and the
    // loop would not end.
    if (key.empty()) return text;
    const std::string upper = core::upperCase(text), upperKey = core::upperCase(key);
    // Case mapping keeps the byte length of the letters it maps, so positions agree.
    if (upper.size() != text.size()) return text;
    // Matches are looked for in the upper-case copy, but the pieces are cut from the original, so
    // untouched text keeps its case. The search goes on behind the replaced key, so a value that
    // itself contains the key is not replaced again.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = upper.find(upperKey); at != std::string::npos;
         at = upper.find(upperKey, from)) {
        out += text.substr(from, at - from) + value;
        from = at + key.size();
    }
    return out + text.substr(from);
}

// Only the text is converted, so the mark must be given in upper case.
bool containsIgnoringCase(const std::string& text, const char* mark) {
    return core::upperCase(text).find(mark) != std::string::npos;
}

// The fields every agent document's DS begins with (after ID), up to the currency's name.
std::vector<DsField> agentHead(std::vector<DsField> more) {
    // Records are appended by position, not by field name. A field added or moved here has to be
    // matched in agentValues and lineValues, and it also shifts the numeric indexes that
    // TdmAgent6::linesRead uses.
    std::vector<DsField> fields{{"NAME", FieldType::String, 200},
                                {"FIRM_NAME", FieldType::String, 200},
                                {"Dogovor", FieldType::String, 200},
                                {"AgentPers"},
                                {"ID_USLUGI", FieldType::String, 20},
                                {"USLNAME", FieldType::String, 200},
                                {"AMOUNT"},
                                {"BEFORE_PRICE"},
                                {"Price"},
                                {"BEFORE_SUMPRICE"},
                                {"SUMPRICE"},
                                {"POS_NAME", FieldType::String, 100},
                                {"FIRM_INN", FieldType::String, 30},
                                {"FIRM_ADDR", FieldType::String, 255},
                                {"CURRENCY_CODE"},
                                {"CURRENCY_NAME", FieldType::String, 200}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The same, then the firm's KPP and the row's VAT rate.
std::vector<DsField> agentFields(std::vector<DsField> more) {
    std::vector<DsField> fields{{"KPP", FieldType::String, 60}, {"NDSPercent"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return agentHead(fields);
}

// The base constructor enters these names with empty values, so the dictionary knows them before
// the first group is read.
const char* const kItemVariables[] = {
    "SellerName",     "SellerAddress", "SellerINN",     "SellerKPP",
    "Dogovor",        "NDS",           "DESC",          "City",
    "Firm_principal", "mng_principal", "job_principal", "job_principal_rp",
    "dgv_principal",  "PrincipalName", "FIRM_NAME",     "MNG_JOB_RP",
    "MANAGER_RP",     "MNG_JOB",       "AgentName"};

// The head of a group acting on the charter and a document.
constexpr const char* kStatuteAnd = "%s %s, действующего на основании Устава и %s,";

// The template's function keys and the English functions they stand for.
const std::pair<const char*, const char*> kFunctionKeys[] = {
    {"SUMM", "SUM"}, {"ROUND", "ROUND"}, {"DOLLAR", "DOLLAR"}};

}  // namespace

// ---- cell addresses and deferred values ----------------------------------------------------

std::string CellName(int row, int col) {
    // The address has a single column letter: row 5, column 3 gives "C5". Other columns throw,
    // because adding to 'A' would give a character that is no column.
    if (col < 1 || col > 26)
        throw core::Error(core::ErrorCategory::Input,
                          "The column " + std::to_string(col) + " is past Z");
    return std::string(1, char('A' + col - 1)) + std::to_string(row);
}

// Skips exactly one column letter, the form CellName makes: "C12" gives 12. An address shorter
// than two characters gives 0.
int CellRow(const std::string& address) {
    return address.size() > 1 ? sheet::rowNumber(address.substr(1)) : 0;
}

// Writes either the stored text or, for a copy, the text another cell shows at this moment.
// Reading it this late is the point of a deferred value: the source already holds its result as
// formatted.
void TCellValue::WriteTo(sheet::Worksheet& sheet) const {
    if (Row < 2 || Col < 2)
        throw core::Error(core::ErrorCategory::Input, textbank::text(texts::rstr_BagCellCoor) +
                                                          " " + std::to_string(Row) + ":" +
                                                          std::to_string(Col));
    if (IsCopy) {
        const std::string source = sheet.displayText(SourceRow, SourceCol);
        sheet.setText(Row, Col, transform ? transform(source) : source);
    } else {
        sheet.setText(Row, Col, Text);
    }
}

void TCellValues::AddText(int row, int col, std::string text) {
    // The first entry for a cell wins; a later one for the same row and column is dropped without
    // notice. AddCopy follows the same rule, so a list never holds two values for one cell.
    if (IndexOf(row, col) >= 0) return;
    TCellValue v;
    v.Row = row;
    v.Col = col;
    v.Text = std::move(text);
    items_.push_back(std::move(v));
}

// The source may be the target cell itself, as in markCell: the cell is then rewritten from its
// own displayed text, passed through the transform.
void TCellValues::AddCopy(int row, int col, TCellValue::Transform transform, int sourceRow,
                          int sourceCol) {
    if (IndexOf(row, col) >= 0) return;
    TCellValue v;
    v.Row = row;
    v.Col = col;
    v.IsCopy = true;
    v.transform = std::move(transform);
    v.SourceRow = sourceRow;
    v.SourceCol = sourceCol;
    items_.push_back(std::move(v));
}

int TCellValues::IndexOf(int row, int col) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Row == row && items_[i].Col == col) return int(i);
    return -1;
}

// Moves the target rows only. The source rows of copies stay as they are, so this suits lists of
// plain texts such as SummaryCells.
void TCellValues::ShiftRows(int delta) {
    for (TCellValue& v : items_) v.Row += delta;
}

void TCellValues::WriteTo(sheet::Worksheet& sheet) const {
    for (const TCellValue& v : items_) v.WriteTo(sheet);
}

// ---- the base ------------------------------------------------------------------------------

TBaseAgent_EXL_Rep::TBaseAgent_EXL_Rep(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder,
                                       const char* sheet, const std::vector<DsField>& fields)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder), sheet,
                         fields) {
    OwnResGroups = 0x7E8A;  // caption groups 1, 3, 7 and 9 to 14
    EXLRptMain().SetTemplate("AgentRep_OC.xls");
    EXLRptMain().TemplSheet = sheet;
    spServiceBalance_ =
        std::make_unique<db::StoredProc>(Session(), &Components(), "spServiceBalance");
    spServiceBalance_->setProcName("XXX.OC_AGENT_PACK.GET_GRPOS_SERVICE_BALANCE");
    for (const char* name : kItemVariables) SetDictValue(name, "");
    // fillStatement appends its records by position, so this order of fields and the values there
    // have to change together.
    cldsStat_.setName("cldsStat");
    cldsStat_.setFormatSettings(ruFormats());
    cldsStat_.addFieldDef({"group_id", FieldType::Integer});
    cldsStat_.addFieldDef({"currency_code", FieldType::Float});
    cldsStat_.addFieldDef({"currency_name", FieldType::String, 200});
    cldsStat_.addFieldDef({"amount_of_sale", FieldType::Float});
    cldsStat_.addFieldDef({"amount_vat", FieldType::Float});
    for (const char* name :
         {"JOB_PRINCIPAL", "PrincipalName", "job_principal_rp", "mng_principal", "dgv_principal"})
        cldsStat_.addFieldDef({name, FieldType::String, 255});
    for (const char* name :
         {"customer_name", "contract", "customer_address", "customer_inn", "customer_kpp",
          "cbank_name", "csettlement_account", "ccorrespondent_account", "customer_bik",
          "customer_okpo", "customer_phone", "customer_fax", "ctown_of_bank"})
        cldsStat_.addFieldDef({name, FieldType::String, 512});
    cldsStat_.addFieldDef({"id_currency_code", FieldType::String, 100});
    exlrptStatement_.SetLocale(ruFormats(), sheet::FunctionNames::russian());
    exlrptStatement_.DataSet = &cldsStat_;
    exlrptStatement_.RegisterDataSet("cldsStat", &cldsStat_);
}

void TBaseAgent_EXL_Rep::SetFirmParams(const sFirmParams& firm, const sFactParams& fact) {
    FirmParams = firm;
    FactParams = fact;
}

// Packs what the later steps need into the item's key: group id, firm name, contract, percent,
// INN, address and firm id, at positions 0 to 6. AgentPercent is copied at this moment, so a
// change made afterwards does not reach items that already exist. A field absent from the list
// reads as null, and a missing firm becomes id 0.
std::unique_ptr<core::TDBItem> TBaseAgent_EXL_Rep::CreateDBItem(data::DataSet*,
                                                                data::DataSet* list) {
    auto value = [list](const char* field) {
        const data::Field* f = list->findField(field);
        return f ? f->value() : V();
    };
    const std::int64_t firm = value("ID_FIRM").isNull() ? 0 : value("ID_FIRM").toInt64();
    const std::string name = textOf(value("NAME"));
    core::TDBItem::Key key{V(value("ID").toInt64()),
                           V(textOf(value("FIRM_NAME"))),
                           V(GetClientContract(firm)),
                           V(AgentPercent),
                           V(textOf(value("INN"))),
                           V(textOf(value("ADDRESS"))),
                           V(firm)};
    return std::make_unique<core::TDBItem>(std::move(key), name, name);
}

std::string TBaseAgent_EXL_Rep::number(double value) {
    return core::FloatToStr(value, ruFormats());
}

// Joins the two sources of a line: the group's own data come from the item's key, the service,
// sums and currency from the procedure's row. The firm's KPP is asked from the server on each
// call.
TBaseAgent_EXL_Rep::AgentRow TBaseAgent_EXL_Rep::agentRow(const db::RowSet& rows, std::size_t r,
                                                          const core::TDBItem& item) {
    auto v = [&](const char* name) { return rows.value(r, name); };
    const auto& key = item.key();
    return {key.at(0).toDouble(),
            item.name(),
            textOf(key.at(1)),
            textOf(key.at(2)),
            key.at(3).toDouble(),
            textOf(v("ID_USLUGI")),
            textOf(v("USLNAME")),
            v("AMOUNT").toDouble(),
            v("BEFORE_SUMPRICE").toDouble(),
            v("SUMPRICE").toDouble(),
            textOf(v("POS_NAME")),
            textOf(key.at(4)),
            textOf(key.at(5)),
            v("CURRENCY_CODE").toDouble(),
            textOf(v("CURRENCY_NAME")),
            GetFirmKPP(key.at(6).toInt64()),
            v("NDS").toDouble(),
            v("DISCONT").toDouble(),
            textOf(v("SERVICE_NAME")),
            textOf(v("EMITENT_NAME"))};
}

// The values stand in the order of agentFields, with ID in front. The two zeros are the unit
// prices before and after discount, which these documents do not fill.
std::vector<core::Variant> TBaseAgent_EXL_Rep::agentValues(const AgentRow& r) {
    return {V(r.id),        V(r.name),         V(r.firmName), V(r.contract), V(r.percent),
            V(r.serviceId), V(r.serviceName),  V(r.amount),   V(0.0),        V(0.0),
            V(r.beforeSum), V(r.sum),          V(r.posName),  V(r.firmInn),  V(r.firmAddress),
            V(r.currency),  V(r.currencyName), V(r.kpp),      V(r.vatRate)};
}

// Gives the first column of the first row, or null when the query finds nothing, so callers test
// for null instead of for a row. The schema is put into the text after setSql and before the query
// is opened.
core::Variant TBaseAgent_EXL_Rep::queryValue(const std::string& sql, const db::Binds& binds) {
    db::Query q(Session());
    q.setSql(sql);
    db::setShemaComponent(q, Schema());
    for (const auto& [name, value] : binds) q.setParam(name, value);
    q.open();
    return q.rows().empty() ? V() : q.rows().row(0)[0];
}

// Returns the first row as texts keyed by upper-case column name, which lets group and issuer look
// fields up in any case. No row gives an empty map.
std::map<std::string, std::string> TBaseAgent_EXL_Rep::readRecord(const std::string& sql,
                                                                  const db::Binds& binds) {
    db::Query q(Session());
    q.setSql(sql);
    db::setShemaComponent(q, Schema());
    for (const auto& [name, value] : binds) q.setParam(name, value);
    q.open();
    std::map<std::string, std::string> record;
    if (q.rows().empty()) return record;
    for (std::size_t i = 0; i < q.rows().columns().size(); ++i)
        record[core::upperCase(q.rows().columns()[i].name)] = textOf(q.rows().row(0)[i]);
    return record;
}

// An unknown or missing field gives an empty text rather than an error, so a misspelt name shows
// up as a blank in the document.
std::string TBaseAgent_EXL_Rep::group(const char* field) const {
    const auto it = group_.find(core::upperCase(field));
    return it == group_.end() ? std::string() : it->second;
}

std::string TBaseAgent_EXL_Rep::issuer(const char* field) const {
    const auto it = issuer_.find(core::upperCase(field));
    return it == issuer_.end() ? std::string() : it->second;
}

std::string TBaseAgent_EXL_Rep::GetClientContract(std::int64_t firmId) {
    return textOf(queryValue(
        "SELECT CLNT.DOGOVOR FROM &SHEMA.V_CLIENTS CLNT WHERE CLNT.ID = :P_CLIENT_ID AND "
        "CLNT.WHO = :PWHO",
        {{"P_CLIENT_ID", V(firmId)}, {"PWHO", V(std::int64_t(1))}}));
}

std::string TBaseAgent_EXL_Rep::GetFirmKPP(std::int64_t id) {
    db::Package bgl(Session(), nullptr, "Pack_PC_BGLPACK", "XXX.BGLPACK");
    db::setShemaComponent(bgl, Schema());
    return textOf(bgl.execFunc("GET_FIRM_ATRIBUT", {V(id), V(std::int64_t(1)), V("KPP")}));
}

// An unknown service or a null rate counts as 0 percent, which makes the VAT worked out from it 0.
double TBaseAgent_EXL_Rep::GetServiceVat(std::int64_t serviceId) {
    const V rate =
        queryValue("SELECT SRV.NDS FROM &SHEMA.V_SERVICE SRV WHERE SRV.ID = :P_ID_SERVICE",
                   {{"P_ID_SERVICE", V(serviceId)}});
    return rate.isNull() ? 0.0 : rate.toDouble();
}

// The rate of the main service is read before the base call, because the items processed inside it
// put VatRate into the dictionary and work out fees with it. Clearing issuerRead_ makes the first
// item of each run read the issuer record again.
void TBaseAgent_EXL_Rep::PrepareReport() {
    VatRate = 0;
    const db::RowSet main = PARAM_PACK().execCursor("GET_MAIN_SERVICE", {}, "P_RESULT");
    if (!main.empty() && !main.value(0, "ID_USLUGI").isNull())
        VatRate = GetServiceVat(main.value(0, "ID_USLUGI").toInt64());
    issuerRead_ = false;
    DeferredCells.Clear();
    TEXLBasePOSOCRepDM::PrepareReport();
}

// The common path of a document: OpenItem prepares the group and runs the procedure, then
// AppendRow takes the rows one by one. Derived classes change those two steps and close their
// totals after this call. The row set is a reference to the procedure's cursor, so the procedure
// must not be run again within the loop.
void TBaseAgent_EXL_Rep::ProcessItem(core::TDBItem* item) {
    db::StoredProc& proc = GetspProc();
    const db::RowSet& rows = OpenItem(proc, *item);
    for (std::size_t r = 0; r < rows.size(); ++r) AppendRow(rows, r, *item);
}

const db::RowSet& TBaseAgent_EXL_Rep::OpenItem(db::StoredProc& proc, const core::TDBItem& item) {
    const V id = item.key().at(0);
    group_ = readRecord("SELECT V.* FROM &SHEMA.V_POSGROUP V WHERE V.ID = :ID ORDER BY V.ID",
                        {{"ID", id}});
    // The issuer is the same for the whole run, so its record is read with the first item only;
    // the group record above is read for each item.
    if (!issuerRead_) {
        issuer_.clear();
        const db::RowSet rows = PARAM_PACK().execCursor("INF_EMITENT");
        if (!rows.empty())
            for (std::size_t i = 0; i < rows.columns().size(); ++i)
                issuer_[core::upperCase(rows.columns()[i].name)] = textOf(rows.row(0)[i]);
        issuerRead_ = true;
    }
    // Needs both group_ and issuer_, hence its place after the two reads.
    FillItemDictionary();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("PID_GROUP").value = V(id.toInt64());
    proc.param("PID_GROUP_EMIT").value = V(EmitentGroupID);
    proc.param("STARTDATE").value = V(DT1());
    proc.param("FINISHDATE").value = V(DT2());
    // Not each of the procedures takes this parameter, so it is set only where it exists.
    if (proc.hasParam("P_INCLUDE_OTHER"))
        proc.param("P_INCLUDE_OTHER").value = V(std::int64_t(IncludeOtherClients ? 1 : 0));
    proc.execute();
    // SaveToFile builds its path from these two: a folder named after the firm, or a standard text
    // when the firm has no name, and a prefix made from the group's name.
    if (PerGroupFiles) {
        const std::string firm = item.key().at(1).toString();
        FolderName = core::KeepNameChars(firm.empty() ? textbank::text(textbank::rstrNoFrm)
                                                      : core::ValidateFileName(firm));
        FilePrefix = core::KeepNameChars(core::ValidateFileName(item.name()));
    }
    // The procedures name their result cursor in one of two ways, and the parameter list tells
    // which.
    return proc.cursor(proc.hasParam("DATASET") ? "DATASET" : "RESULT");
}

// Overwrites the dictionary for the group just opened, so the values hold until the next item.
// Names that a derived document changes, such as "NDS" in the price forms, must be set after this
// call.
void TBaseAgent_EXL_Rep::FillItemDictionary() {
    SetDictValue("SellerName", FirmParams.SellerName);
    SetDictValue("SellerAddress", FirmParams.SellerAddress);
    SetDictValue("SellerINN", FirmParams.SellerINN);
    SetDictValue("SellerKPP", FirmParams.SellerKPP);
    const std::string firm = group("ID_FIRM");
    // A group without a firm gets an empty contract; converting the empty text to a number would
    // throw.
    SetDictValue("Dogovor", firm.empty() ? std::string() : GetClientContract(std::stoll(firm)));
    SetDictValue("DESC", group("DESCRIPTION"));
    SetDictValue("Firm_principal", group("FIRM_NAME"));
    SetDictValue("FIRM_NAME", issuer("FIRM_NAME"));
    SetDictValue("MANAGER_RP", issuer("MANAGER_RP"));
    SetDictValue("MNG_JOB", issuer("MGR_JOBTITLE"));
    SetDictValue("City", issuer("CITY"));
    SetDictValue("AgentName", issuer("MANAGER"));
    SetDictValue("NDS", number(VatRate));
}

void TBaseAgent_EXL_Rep::layout() {
    LoadFunctionNames();
}

void TBaseAgent_EXL_Rep::LoadFunctionNames() {
    // The keys of the template's formulas, by the names of the report's formula language; the
    // local ExlFunc_names.ini may add keys of its own (its section of the Russian language),
    // never replacing these. The file is only read.
    functionKeys_.clear();
    const sheet::FunctionNames& names = EXLRptMain().FunctionNames();
    // A function without a local name keeps its English one, so the key is still replaced by a
    // name that can be used in a formula.
    for (const auto& [key, english] : kFunctionKeys)
        functionKeys_.emplace_back(key, names.toLocal(english).value_or(english));
    const ini::IniFile file(ini::LocalFolders::current().local / "ExlFunc_names.ini");
    if (file.exists())
        for (const std::string& key : file.keys("1049")) {
            const std::string k = core::trim(key);
            const bool known =
                std::any_of(functionKeys_.begin(), functionKeys_.end(),
                            [&](const auto& p) { return core::sameText(p.first, k); });
            if (!known && !k.empty())
                functionKeys_.emplace_back(k, core::trim(file.value("1049", key).value_or("")));
        }
}

// Applies the keys one after another to the result so far, in any case. With Russian function
// names "=ROUND(SUMM(A1),2)" becomes "=ОКРУГЛ(СУММ(A1),2)".
std::string TBaseAgent_EXL_Rep::LocalizeFunctionNames(const std::string& text) const {
    std::string out = text;
    for (const auto& [key, local] : functionKeys_) out = replaceIgnoringCase(out, key, local);
    return out;
}

// Accepts either the name of a dictionary variable or the text itself: when the dictionary has no
// such name, the argument is taken as the text. A filled text ends with exactly the slash it had
// or gets one, and an empty one becomes 30 spaces and a slash, a line to sign on.
std::string TBaseAgent_EXL_Rep::SignatureText(const std::string& name) {
    const reportengine::TEXLReportField* field = EXLRptMain().Dictionary().FindField(name);
    std::string text = core::trim(field ? field->ValueAsString : name);
    if (text.empty() || text == "/") return std::string(30, ' ') + "/";
    if (text.back() != '/') text += "/";
    return text;
}

// Draws thin borders around and inside the rectangle after removing any diagonal lines. The two
// corners must be given as top left and bottom right, in the single-letter form that CellRow
// reads.
void TBaseAgent_EXL_Rep::DrawGrid(sheet::Worksheet& sheet, const std::string& cell1,
                                  const std::string& cell2) {
    const sheet::Range range = sheet::Range::parse(cell1 + ":" + cell2);
    sheet.updateFormat(range, [](sheet::CellFormat& f) {
        f.border.diagonal = {};
        f.border.diagonalUp = f.border.diagonalDown = false;
    });
    const sheet::BorderEdge thin =
        sheet::BorderEdge::from(sheet::LineStyle::Continuous, sheet::BorderWeight::Thin);
    for (Edge e : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right, Edge::InsideVertical})
        sheet.setBorder(range, e, thin);
    // One row has no inner horizontal edge, so that edge is set only when the corners lie in
    // different rows.
    if (CellRow(cell1) != CellRow(cell2)) sheet.setBorder(range, Edge::InsideHorizontal, thin);
}

bool TBaseAgent_EXL_Rep::SaveToFile(const std::string& fileName) {
    // The name is held only while the save runs; the destructor clears it on each way out, an
    // exception included. makeStatement asks SavingTo() to decide whether the statement also gets
    // a file name.
    struct Saving {
        std::string& name;
        ~Saving() { name.clear(); }
    } saving{savingTo_ = fileName};
    // One workbook over several groups is not one group's: it keeps the name it was given.
    if (!PerGroupFiles || CountedItems() != 1) return TEXLBasePOSOCRepDM::SaveToFile(fileName);
    namespace fs = std::filesystem;
    const fs::path given(fileName);
    // With the given name "out/report.xlsx", folder "F" and prefix "G", the workbook goes to
    // "out/F/G_report.xlsx".
    const fs::path folder = given.parent_path() / FolderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string name = (folder / (FilePrefix + "_" + given.filename().string())).string();
    // The workbook is written as .xlsx whatever the name's extension: a free name is looked for
    // under that one.
    if (NewFileName)
        name = core::UniqueFileName(fs::path(name).replace_extension(".xlsx").string());
    return TEXLBasePOSOCRepDM::SaveToFile(name);
}

// Sums DS by group, currency and service and writes one record per combination to the given table.
// DS must be complete by now, which is why TAgentPriceLines::PrepareReport calls this last.
void TBaseAgent_EXL_Rep::fillServiceTable(data::MemTable& table) {
    struct Line {
        std::int64_t id;
        double currency;
        std::string currencyName, name, serviceId, serviceName;
        double amount = 0, before = 0, after = 0;
    };
    std::vector<Line> lines;
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        auto f = [&](const char* name) -> data::Field& { return ds.fieldByName(name); };
        lines.push_back({std::int64_t(f("ID").asFloat()), f("CURRENCY_CODE").asFloat(),
                         f("CURRENCY_NAME").asString(), f("NAME").asString(),
                         f("ID_USLUGI").asString(), f("USLNAME").asString(), f("AMOUNT").asFloat(),
                         f("BEFORE_SUMPRICE").asFloat(), f("SUMPRICE").asFloat()});
    }
    // Sorting brings equal keys together, so the merge below needs to look only at the last merged
    // line. Service ids compare as text, which places "10" before "9"; equal lines keep their
    // order, so the names come from the first of them.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.id, a.currency, a.serviceId) < std::tie(b.id, b.currency, b.serviceId);
    });
    std::vector<Line> merged;
    for (const Line& l : lines) {
        Line* last = merged.empty() ? nullptr : &merged.back();
        if (last && last->id == l.id && last->currency == l.currency &&
            last->serviceId == l.serviceId) {
            last->amount += l.amount;
            last->before += l.before;
            last->after += l.after;
        } else {
            merged.push_back(l);
        }
    }
    table.close();
    table.open();
    // A unit price of no quantity, or a discount of no sum, is left empty.
    auto ratio = [](double a, double b, double scale) {
        // Quantity 4 with 200 before and 150 after the discount gives unit prices 50 and 37.5 and
        // a discount of 50 / 200 * 100 = 25 percent.
        return b == 0 ? V() : V(round2(a / b * scale));
    };
    // Names absent from the table are skipped. That lets one routine serve both layouts, of which
    // one has ID_CURRENCY and Discont and the other CURRENCY_CODE and CURRENCY_NAME.
    auto set = [&](const char* name, const V& value) {
        if (data::Field* f = table.findField(name)) f->setValue(value);
    };
    for (const Line& l : merged) {
        table.append();
        set("ID", V(l.id));
        set("CURRENCY_CODE", V(l.currency));
        set("ID_CURRENCY", V(l.currency));
        set("CURRENCY_NAME", V(l.currencyName));
        set("NAME", V(l.name));
        set("ID_Uslugi", V(l.serviceId));
        set("UslName", V(l.serviceName));
        set("Amount", V(l.amount));
        set("Before_SumPrice", V(l.before));
        set("After_Sumprice", V(l.after));
        set("before_price", ratio(l.before, l.amount, 1));
        set("after_price", ratio(l.after, l.amount, 1));
        set("Discont", ratio(l.before - l.after, l.before, 100));
        table.post();
    }
}

// ---- forms 2 and 4 -------------------------------------------------------------------------

TAgentServiceForm::TAgentServiceForm(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder, bool form4)
    : TBaseAgent_EXL_Rep(owner, session, std::move(schema), list, std::move(moduleFolder),
                         form4 ? "Agent4" : "Form2",
                         form4 ? agentFields({{"basic_sumprice"},
                                              {"AgentSUM"},
                                              {"AgentSumNDS"},
                                              {"JOB_PRINCIPAL", FieldType::String, 255},
                                              {"PrincipalName", FieldType::String, 255},
                                              {"mng_principal", FieldType::String, 255},
                                              {"dgv_principal", FieldType::String, 255},
                                              {"SUMNDS"},
                                              {"ID_CURRENCY_CODE", FieldType::String, 100},
                                              {"DISCONT"},
                                              {"SERVICE_NAME", FieldType::String, 200},
                                              {"EMITENT_NAME", FieldType::String, 200},
                                              {"clc_agent_pay_sumnds"}})
                               : agentFields({{"AgentSum"},
                                              {"AgentSumNDS"},
                                              {"JOB_PRINCIPAL", FieldType::String, 255},
                                              {"PRINCIPALNAME", FieldType::String, 255},
                                              {"SUMNDS"},
                                              {"ID_CURRENCY_CODE", FieldType::String, 100},
                                              {"DISCONT"},
                                              {"SERVICE_NAME", FieldType::String, 200},
                                              {"EMITENT_NAME", FieldType::String, 200}})),
      form4_(form4) {
    setObjectName(form4 ? "TdmAgent4" : "TAgentEXL_Rep_2");
    // markCell sees the value of each cell on its way into the sheet and may change it, which is
    // how the marks of the template's formulas are removed and remembered.
    EXLRptMain().OnSetCellValue = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                         int, int row, int col,
                                         V& value) { markCell(row, col, value); };
}

// In form 4 the amount passed in is already the agent's margin, the sale less the basic sum, so it
// is the fee itself. In form 2 the fee is a percentage: 1000 at 5 percent gives 50.
double TAgentServiceForm::fee(double amount) const {
    return form4_ ? amount : round2(amount * Percent / 100);
}

// Takes the VAT contained in a sum that includes it, not VAT added on top: a fee of 120 at 20
// percent holds 120 * 20 / 120 = 20.
double TAgentServiceForm::vatOf(double fee, double rate) {
    return round2(fee * rate / (rate + 100));
}

// The base call fills rows_ group by group; then the rows are sorted, completed and written to DS.
// rows_, services_ and SummaryCells are cleared first, so that a second run does not add to the
// first.
void TAgentServiceForm::PrepareReport() {
    SetTitle(formTitle());
    rows_.clear();
    services_.clear();
    SummaryCells.Clear();
    TBaseAgent_EXL_Rep::PrepareReport();
    // DS in the order of its index: group, then currency (the rows of one keep their order).
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        return a.id != b.id ? a.id < b.id : a.currency < b.currency;
    });
    for (const Row& r : rows_) {
        // The VAT of a line as its cell rounds it, so that the totals add the kopecks shown.
        const double sumVat = core::roundMoney(r.sum * r.vatRate / (r.vatRate + 100));
        // Joins a group with a currency: group 7 in currency 2 gives "7_2". The same form goes
        // into the statement's id_currency_code.
        const std::string key = number(r.id) + "_" + number(r.currency);
        // The values follow the field list given in the constructor. Form 4 has additional fields
        // at three places, after the common part, after the principal's name and at the very end,
        // hence the three separate tests.
        std::vector<V> values = agentValues(r);
        if (form4_) values.push_back(V(r.basic));
        for (const V& v : {V(r.agentSum), V(r.agentSumVat), V(r.jobPrincipal), V(r.principalName)})
            values.push_back(v);
        if (form4_)
            for (const V& v : {V(r.mngPrincipal), V(r.dgvPrincipal)}) values.push_back(v);
        for (const V& v : {V(sumVat), V(key), V(r.discount), V(r.serviceName2), V(r.issuerName)})
            values.push_back(v);
        // VAT within the agent's margin on this line: a sum of 1000 with a basic sum of 880 at 20
        // percent gives 120 * 20 / 120 = 20.
        if (form4_) values.push_back(V(round2((r.sum - r.basic) * r.vatRate / (r.vatRate + 100))));
        DS().appendRecord(values);
    }
    // Has to come before the sheet is built, as InsertServiceBlock reads services_ afterwards.
    buildServiceTotals();
    if (form4_ && MakeStatement) statementBlocks();
}

// Sets up the running totals from the first row. With the last point of sale and currency already
// equal to that row's, AppendRow starts in its accumulating branch with PosAmount at 0. itemFirst_
// marks where this group's rows begin.
const db::RowSet& TAgentServiceForm::OpenItem(db::StoredProc& proc, const core::TDBItem& item) {
    const db::RowSet& rows = TBaseAgent_EXL_Rep::OpenItem(proc, item);
    LastPosName = rows.empty() ? std::string() : textOf(rows.value(0, "POS_NAME"));
    LastGroupID = item.key().at(0).toDouble();
    LastCurrency = rows.empty() ? 0.0 : rows.value(0, "CURRENCY_CODE").toDouble();
    GroupFee = GroupFeeVat = PosAmount = 0;
    Percent = item.key().at(3).toDouble();
    itemFirst_ = rows_.size();
    return rows;
}

// Writes the totals of a finished group and currency into its last row: the fees of the earlier
// points of sale plus that of the point still open in PosAmount. rows_ must not be empty.
void TAgentServiceForm::closeBlock() {
    Row& last = rows_.back();
    last.agentSum = fee(PosAmount) + GroupFee;
    last.agentSumVat = vatOf(fee(PosAmount), VatRate) + GroupFeeVat;
}

void TAgentServiceForm::AppendRow(const db::RowSet& rows, std::size_t r,
                                  const core::TDBItem& item) {
    auto v = [&](const char* name) { return rows.value(r, name); };
    const double before = v("BEFORE_SUMPRICE").toDouble(), sum = v("SUMPRICE").toDouble();
    // What the principal keeps: 1000 before discount at 12 percent leaves a basic sum of 880. A
    // sale at 1000 then gives the agent 120, the amount accumulated below.
    const double basic = form4_ ? round2(before * (1 - Percent / 100)) : 0.0;
    const double sale = form4_ ? sum - basic : sum;
    const double currency = v("CURRENCY_CODE").toDouble();
    const std::string pos = textOf(v("POS_NAME"));
    const double id = item.key().at(0).toDouble();
    // Fees are rounded per point of sale, so its sales are first added up and turned into a fee
    // when the next point begins. In form 2 at 10 percent, sales of 100 and 50 at one point and
    // 200 at the next move 15 into GroupFee, and closeBlock ends with 20 + 15 = 35.
    if (currency != LastCurrency || id != LastGroupID) {
        // When this item has no row yet, rows_.back() would belong to the group before, whose
        // totals are already written.
        if (rows_.size() > itemFirst_) closeBlock();
        GroupFee = GroupFeeVat = 0;
        LastPosName = pos;
        PosAmount = sale;
        LastCurrency = currency;
        LastGroupID = id;
    } else if (pos != LastPosName) {
        GroupFee += fee(PosAmount);
        GroupFeeVat += vatOf(fee(PosAmount), VatRate);
        LastPosName = pos;
        PosAmount = sale;
    } else {
        PosAmount += sale;
    }
    const std::string headFio = group("HEAD_MANAGER_FIO"), headPos = group("HEAD_MANAGER_POSITION"),
                      headDoc = group("HEAD_MANAGER_DOC");
    Row row;
    static_cast<AgentRow&>(row) = agentRow(rows, r, item);
    row.basic = basic;
    // Holds the fees of the points finished so far, without the current one; closeBlock replaces
    // it in the last row of the block with the full total.
    row.agentSum = GroupFee;
    row.agentSumVat = GroupFeeVat;
    row.jobPrincipal = headPos;
    row.principalName = headFio;
    row.mngPrincipal = PrincipalTerms(kStatuteAnd);
    row.dgvPrincipal = headDoc;
    rows_.push_back(std::move(row));
}

void TAgentServiceForm::ProcessItem(core::TDBItem* item) {
    TBaseAgent_EXL_Rep::ProcessItem(item);
    // No further row comes to trigger the change of block, so the last one is closed here. A group
    // without rows has nothing to close.
    if (rows_.size() > itemFirst_) closeBlock();
    GroupFee = GroupFeeVat = PosAmount = LastCurrency = 0;
    LastPosName.clear();
}

void TAgentServiceForm::buildServiceTotals() {
    // Sorts pointers instead of the rows, so rows_ keeps the order that DS and statementBlocks
    // rely on. The pointers hold only while rows_ is not changed.
    std::vector<const Row*> order;
    for (const Row& r : rows_) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
        return std::tie(a->id, a->currency, a->serviceName, a->serviceId) <
               std::tie(b->id, b->currency, b->serviceName, b->serviceId);
    });
    for (const Row* r : order) {
        ServiceLine* last = services_.empty() ? nullptr : &services_.back();
        // The service's name and id must both agree, so one id under two names gives two lines.
        if (last && double(last->id) == r->id && last->currency == r->currency &&
            last->name == r->serviceName && last->serviceId == r->serviceId) {
            last->amount += r->amount;
            last->before += r->beforeSum;
            last->discount += r->discount;
            last->after += r->sum;
            last->basic += r->basic;
        } else {
            services_.push_back({std::int64_t(r->id), r->currency, r->serviceName, r->serviceId,
                                 r->amount, r->beforeSum, r->discount, r->sum, r->basic});
        }
    }
}

// Handles the marks that the template puts before its formulas. "VAL1:" is simply removed and
// function names are translated; "VAL2:" also queues the cell for a later rewrite; "VAL_SUMMARY:"
// also remembers where a block of services goes. Each case starts from the original text, not from
// what the case before made of it.
void TAgentServiceForm::markCell(int row, int col, V& value) {
    if (value.isNull()) return;
    const std::string text = value.toString(ruFormats());
    auto without = [&](const char* mark) {
        return LocalizeFunctionNames(replaceIgnoringCase(text, mark, ""));
    };
    if (containsIgnoringCase(text, "VAL1:")) value = V(without("VAL1:"));
    if (containsIgnoringCase(text, "VAL2:")) {
        // The formula has no displayed result yet, so the cell is queued as a copy of itself and
        // gets its parenthesized text once the sheet is built.
        DeferredCells.AddCopy(row, col, &TBaseAgent_EXL_Rep::Parenthesize, row, col);
        value = V(without("VAL2:"));
    }
    if (containsIgnoringCase(text, "VAL_SUMMARY:")) {
        value = V(without("VAL_SUMMARY:"));
        // Stores the current record's group and currency as "7;2". InsertServiceBlock splits the
        // text again and compares it with the lines of services_.
        SummaryCells.AddText(row, col,
                             number(DS().fieldByName("ID").asFloat()) + ";" +
                                 number(DS().fieldByName("CURRENCY_CODE").asFloat()));
    }
}

// Inserts one row per service of the entry's group and currency above the marked cell, with a row
// of totals under them. Returns the number of inserted rows, by which the caller must shift the
// entries still to come.
int TAgentServiceForm::InsertServiceBlock(sheet::Worksheet& sheet, const TCellValue& entry) {
    // L is the last column of the block: the name stands in C, followed by five figures in form 4
    // and four in form 2, which has no basic sum. The quantity is not totalled, so there are L - C
    // - 1 totals.
    const int R = entry.Row, C = entry.Col, L = C + (form4_ ? 5 : 4);
    const std::size_t split = entry.Text.find(';');
    const std::string id = entry.Text.substr(0, split), currency = entry.Text.substr(split + 1);
    std::vector<double> totals(std::size_t(L - C - 1), 0.0);
    std::vector<const ServiceLine*> lines;
    for (const ServiceLine& s : services_)
        if (number(double(s.id)) == id && number(s.currency) == currency) lines.push_back(&s);
    // The block's rows at once: each insertion moves every formula of the workbook.
    if (!lines.empty()) sheet.insertRows(R, int(lines.size()));
    // P runs down the inserted rows and ends on the marked row, which the insertion pushed down
    // and which now takes the totals: with R = 20 and three services, the lines fill rows 20 to 22
    // and the totals row 23.
    int P = R, N = 0;
    for (const ServiceLine* line : lines) {
        const ServiceLine& s = *line;
        sheet.setText(P, C, s.name);
        // In the order of the columns after the name. The loop ends at L, so form 2 never reaches
        // the basic sum at the end.
        const double values[] = {s.amount, s.before, s.discount, s.after, s.basic};
        for (int c = C + 1; c <= L; ++c) sheet.setNumber(P, c, values[c - C - 1]);
        for (int c = C + 2; c <= L; ++c) totals[std::size_t(c - C - 2)] += values[c - C - 1];
        ++P;
        ++N;
    }
    const std::string money = "#,##0.00";
    for (int c = C + 2; c <= L; ++c) sheet.setNumber(P, c, totals[std::size_t(c - C - 2)]);
    const sheet::Range totalRow = sheet::Range::parse(CellName(P, C + 2) + ":" + CellName(P, L));
    sheet.setNumberFormat(totalRow, money);
    sheet.updateFormat(totalRow, [](sheet::CellFormat& f) {
        f.font.bold = true;
        f.alignment.horizontal = sheet::HAlign::Right;
    });
    DrawGrid(sheet, CellName(P, C + 2), CellName(P, L));
    // Without services the totals row shows zeros and nothing was inserted, so there is no block
    // to format and no row to shift.
    if (N == 0) return 0;
    // Back from the totals row to the last service row, so that the formats below leave the bold
    // totals alone.
    --P;
    sheet.updateFormat(sheet::Range::parse(CellName(R, C + 1) + ":" + CellName(P, L)),
                       [](sheet::CellFormat& f) { f.alignment.horizontal = sheet::HAlign::Right; });
    sheet.setNumberFormat(sheet::Range::parse(CellName(R, C + 1) + ":" + CellName(P, C + 1)),
                          money);
    sheet.setNumberFormat(sheet::Range::parse(CellName(R, C + 2) + ":" + CellName(P, L)), money);
    const sheet::Range block = sheet::Range::parse(CellName(R, C) + ":" + CellName(P, L));
    // Old borders and bold type are removed first; doing this after DrawGrid would wipe out the
    // new grid.
    sheet.updateFormat(block, [](sheet::CellFormat& f) {
        f.border = {};
        f.font.bold = false;
    });
    DrawGrid(sheet, CellName(R, C), CellName(P, L));
    return N;
}

void TAgentServiceForm::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                            sheet::Worksheet& report, int rowCount, int colCount) {
    TBaseAgent_EXL_Rep::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Written before any rows are inserted, because these entries are never shifted and their row
    // numbers fit the sheet only as it was built.
    DeferredCells.WriteTo(report);
    // Each inserted block pushes the entries below it down: after three inserted rows, an entry at
    // row 40 has to be looked for at row 43. This relies on the entries being recorded from top to
    // bottom.
    for (std::size_t i = 0; i < SummaryCells.Count(); ++i)
        SummaryCells.ShiftRows(InsertServiceBlock(report, SummaryCells[i]));
    if (form4_ && MakeStatement) makeStatement("StatementOfContract", kStatuteAnd, true);
}

void TAgentServiceForm::statementBlocks() {
    std::vector<StatementBlock> blocks;
    // Walks rows_ in stretches of equal group and currency, which the sort in PrepareReport has
    // made adjacent.
    for (std::size_t begin = 0, end = 0; begin < rows_.size(); begin = end) {
        while (end < rows_.size() && rows_[end].id == rows_[begin].id &&
               rows_[end].currency == rows_[begin].currency)
            ++end;
        // The stretch's last row carries the totals from closeBlock; the stable sort has kept it
        // last.
        const Row& last = rows_[end - 1];
        double sale = round2(last.agentSum), vat = round2(last.agentSumVat);
        // The last block's amounts are written without their sign.
        if (end == rows_.size()) sale = std::abs(sale), vat = std::abs(vat);
        blocks.push_back({last.id, last.currency, last.currencyName, V(sale), V(vat),
                          last.jobPrincipal, last.principalName, last.mngPrincipal,
                          last.dgvPrincipal});
    }
    fillStatement(blocks);
}

// Rebuilds the table that the statement is printed from, one record per block, with the customer's
// details and bank looked up for each.
void TBaseAgent_EXL_Rep::fillStatement(const std::vector<StatementBlock>& blocks) {
    cldsStat_.close();
    cldsStat_.open();
    for (const StatementBlock& block : blocks) {
        // Asked by the block's own group id, since group_ describes only the item opened last and
        // the blocks cover the whole run.
        const V firm = queryValue(
            "SELECT GRP.ID_FIRM AS CLIENT_ID FROM &SHEMA.V_POSGROUP GRP WHERE GRP.ID = :P_GROUP_ID",
            {{"P_GROUP_ID", V(std::int64_t(block.id))}});
        // Stays empty for a group without a firm. Reading a missing name below then yields an
        // empty text, so the record is still added, with blank customer data.
        std::map<std::string, std::string> customer;
        if (!firm.isNull()) {
            const std::int64_t client = firm.toInt64();
            const db::RowSet c =
                PARAM_PACK().execCursor("GET_CLIENT_BANK_INFO", {V(client), V(std::int64_t(1))});
            auto bank = [&](const char* name) {
                return c.empty() ? std::string() : textOf(c.value(0, name));
            };
            for (const char* name : {"NAME", "DOGOVOR", "ADRESS", "INN", "KPP", "OKPO"})
                customer[name] = textOf(
                    queryValue(std::string("SELECT CLNT.") + name +
                                   " FROM &SHEMA.V_CLIENTS CLNT WHERE CLNT.ID = :P_CLIENT_ID AND "
                                   "CLNT.WHO = :PWHO",
                               {{"P_CLIENT_ID", V(client)}, {"PWHO", V(std::int64_t(1))}}));
            // The settlement account is the client's own, the correspondent one the bank's.
            for (const char* name :
                 {"ACCOUNT", "BANK_CORRESP", "BANK_NAME", "BANK_BIK", "BANK_CITY"})
                customer[name] = bank(name);
        }
        // The order is that of the cldsStat_ fields in the base constructor. The two empty texts
        // near the end are the customer's phone and fax.
        cldsStat_.appendRecord({V(std::int64_t(block.id)),
                                V(block.currency),
                                V(block.currencyName),
                                block.sale,
                                block.vat,
                                V(block.job),
                                V(block.principal),
                                V("!!!Работа в р.п.!!!"),
                                V(block.mng),
                                V(block.dgv),
                                V(customer["NAME"]),
                                V(customer["DOGOVOR"]),
                                V(customer["ADRESS"]),
                                V(customer["INN"]),
                                V(customer["KPP"]),
                                V(customer["BANK_NAME"]),
                                V(customer["ACCOUNT"]),
                                V(customer["BANK_CORRESP"]),
                                V(customer["BANK_BIK"]),
                                V(customer["OKPO"]),
                                V(std::string()),
                                V(std::string()),
                                V(customer["BANK_CITY"]),
                                V(number(block.id) + "_" + number(block.currency))});
    }
}

// Builds a second workbook from another sheet of the same template, with a dictionary of its own.
// It runs after the main sheet is built, when issuer_ is loaded and cldsStat_ has been filled by
// fillStatement.
void TBaseAgent_EXL_Rep::makeStatement(const char* sheet, const char* principalFormat,
                                       bool withPrincipal) {
    reportengine::TEXLReport& st = exlrptStatement_;
    st.SetTemplate(EXLRptMain().Template());
    st.TemplSheet = sheet;
    st.TemplateFolder = EXLRptMain().TemplateFolder;
    st.ProgramFolder = EXLRptMain().ProgramFolder;
    st.Title =
        "Отчет агента №__ от " + core::FormatDateTime("dd mmmm yyyy г.", AgentDate, ruFormats());
    auto set = [&](const char* name, const std::string& value) {
        AddFieldToDict(&st, name, value);
    };
    const std::string shortDate = ruFormats().shortDateFormat;
    set("Title", st.Title);
    set("SellerName", issuer("FIRM_NAME"));
    set("STown", issuer("CITY"));
    set("SDirectorName", issuer("MANAGER"));
    set("SDirectorJobTitle", issuer("MGR_JOBTITLE"));
    set("SAddress", issuer("COUNTRY") + ", г. " + issuer("CITY") + ", " + issuer("ADRESS"));
    set("SINN", issuer("INN"));
    set("SKPP", issuer("KPP"));
    set("SOKPO", issuer("OKPO"));
    std::string phone = textOf(PARAM_PACK().variable("EMT_FIRM_PHONE"));
    if (phone.empty()) phone = issuer("PHONE");  // no phone set: the issuer firm's own
    set("SPhone", phone);
    set("SFax", "");
    set("BeginDate", core::FormatDateTime(shortDate, DT1(), ruFormats()));
    set("EndDate", core::FormatDateTime(shortDate, DT2(), ruFormats()));
    set("StatementDate", core::FormatDateTime(shortDate, StatementDateTime, ruFormats()));
    set("mng_job_rp", issuer("MGR_JOBTITLE_RP"));
    set("MANAGER_RP", AgentTerms());
    set("MNG_JOB", issuer("MGR_JOBTITLE"));
    set("mng_principal", PrincipalTerms(principalFormat));
    // These come from the group record read last; the values of each separate block are in
    // cldsStat_.
    if (withPrincipal) {
        set("job_principal_rp", "!!!Работа в р.п.!!!");
        set("dgv_principal", group("HEAD_MANAGER_DOC"));
        set("PrincipalName", group("HEAD_MANAGER_FIO"));
        set("job_principal", group("HEAD_MANAGER_POSITION"));
    }
    // The agent's bank is its own firm's.
    const std::string firm = issuer("ID_FIRMY");
    // An issuer without a firm id gives an empty result, which also keeps the conversion to a
    // number away from an empty text.
    const db::RowSet bank =
        firm.empty()
            ? db::RowSet()
            : PARAM_PACK().execCursor("GET_CLIENT_BANK_INFO",
                                      {V(std::int64_t(std::stoll(firm))), V(std::int64_t(1))});
    // The bank row counts only when its first column holds 1; otherwise the bank fields are left
    // empty. bankLines applies the same test for the act.
    const bool kept = !bank.empty() && !bank.row(0)[0].isNull() && bank.row(0)[0].toInt64() == 1;
    auto b = [&](const char* name) { return kept ? textOf(bank.value(0, name)) : std::string(); };
    set("SBankName", b("BANK_NAME"));
    set("SBankTown", b("BANK_CITY"));
    set("SBIK", b("BANK_BIK"));
    set("SCorrespondentAccount", b("BANK_CORRESP"));
    set("SSettlementAccount", b("ACCOUNT"));
    std::string name;
    // Outside a save the name stays empty. During one, the statement is placed beside the report,
    // with kStatementSuffix between the file's stem and its extension.
    if (!SavingTo().empty()) {
        const std::filesystem::path saved(FileName());
        name = (saved.parent_path() /
                (saved.stem().string() + kStatementSuffix + saved.extension().string()))
                   .string();
    }
    st.Show(name);
}

TAgentEXL_Rep_2::TAgentEXL_Rep_2(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TAgentServiceForm(owner, session, std::move(schema), list, std::move(moduleFolder), false) {}

std::string TAgentEXL_Rep_2::formTitle() const {
    return textbank::text(texts::rstr_AgentReport) + " №__ " +
           core::lowerCase(
               textbank::format(texts::rrstr_fmt_DateFrom,
                                {core::FormatDateTime("dd mmmm yyyy", AgentDate, ruFormats())}));
}

TdmAgent4::TdmAgent4(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder)
    : TAgentServiceForm(owner, session, std::move(schema), list, std::move(moduleFolder), true) {}

std::string TdmAgent4::formTitle() const {
    return "Отчет агента №__ от " + core::FormatDateTime("dd mmmm yyyy г.", AgentDate, ruFormats());
}

// ---- forms 5 and 6 --------------------------------------------------------------------------

TAgentPriceLines::TAgentPriceLines(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder,
                                   const Layout& layout, std::vector<DsField> tail)
    : TBaseAgent_EXL_Rep(
          owner, session, std::move(schema), list, std::move(moduleFolder), layout.sheet,
          [&] {
              std::vector<DsField> fields{{"MEASUR", FieldType::String, 40},
                                          {"ID_POS", FieldType::Integer},
                                          {"ID_EMITENT", FieldType::Integer},
                                          {"NDS_SUMPRICE"},
                                          {"KPP", FieldType::String, 20},
                                          {"NDS_SUM"},
                                          {"job_Principal", FieldType::String, 200},
                                          {"PrincipalName", FieldType::String, 200},
                                          {"mng_Principal", FieldType::String, 200},
                                          {"dgv_principal", FieldType::String, 200},
                                          {"buh_job_principal", FieldType::String, 200},
                                          {"buh_principal", FieldType::String, 200},
                                          {"id_record", FieldType::Integer},
                                          {"AgentSum"},
                                          {"AgentSumNDS"},
                                          {"DISCONT"}};
              // lineValues fills the positions up to DISCONT, and the AppendRow of each form adds
              // the values of its own tail in the order given here.
              fields.insert(fields.end(), tail.begin(), tail.end());
              return agentHead(fields);
          }()),
      layout_(layout) {
    proc_ = std::make_unique<db::StoredProc>(Session(), &Components(), "spPriceBalance");
    proc_->setProcName(std::string("XXX.OC_AGENT_PACK.") + layout.procedure);
    for (const char* name : {"buh_job", "buh_name", "INN", "KPP", "BeginDate", "EndDate"})
        SetDictValue(name, "");
    services_.setName(layout.table);
    services_.setFormatSettings(ruFormats());
    services_.addFieldDef({"ID", FieldType::Integer});
    // The currency column has a different name in the two layouts; fillServiceTable offers its
    // value under both names and the table takes the one it has.
    services_.addFieldDef(
        {layout.withDiscount ? "ID_CURRENCY" : "CURRENCY_CODE", FieldType::Float});
    if (!layout.withDiscount) services_.addFieldDef({"CURRENCY_NAME", FieldType::String, 200});
    services_.addFieldDef({"NAME", FieldType::String, 100});
    services_.addFieldDef({"ID_Uslugi", FieldType::String, 20});
    services_.addFieldDef({"UslName", FieldType::String, 200});
    for (const char* name :
         {"Amount", "Before_SumPrice", "After_Sumprice", "before_price", "after_price"})
        services_.addFieldDef({name, FieldType::Float});
    if (layout.withDiscount) services_.addFieldDef({"Discont", FieldType::Float});
    RegisterDataSet(layout.table, &services_);
}

void TAgentPriceLines::PrepareReport() {
    TBaseAgent_EXL_Rep::PrepareReport();
    // TdmAgent6 writes its sorted rows to DS only in this step, so it has to come before
    // fillServiceTable reads DS.
    linesRead();
    SetDictValue("buh_job", issuer("MB_JOBTITLE"));
    SetDictValue("buh_name", issuer("MAINBUH"));
    SetDictValue("INN", issuer("INN"));
    SetDictValue("KPP", issuer("KPP"));
    SetDictValue("BeginDate",
                 core::FormatDateTime(ruFormats().shortDateFormat, DT1(), ruFormats()));
    SetDictValue("EndDate", core::FormatDateTime(ruFormats().shortDateFormat, DT2(), ruFormats()));
    fillServiceTable(services_);
}

// Replaces the run's rate with the one of the group's first service and corrects "NDS", which the
// base call has just filled with the earlier value. A group without rows leaves both alone.
const db::RowSet& TAgentPriceLines::OpenItem(db::StoredProc& proc, const core::TDBItem& item) {
    const db::RowSet& rows = TBaseAgent_EXL_Rep::OpenItem(proc, item);
    // The rate of the item's own first service, shown for this item.
    if (!rows.empty()) {
        VatRate = GetServiceVat(rows.value(0, "ID_SERVICE").toInt64());
        SetDictValue("NDS", number(VatRate));
    }
    return rows;
}

// Makes the part of a record that forms 5 and 6 share, from ID to DISCONT. The principal must
// bring six values, job, name, terms, document and the accountant's job and name, or whatever
// follows moves to the wrong field.
std::vector<core::Variant> TAgentPriceLines::lineValues(const db::RowSet& rows, std::size_t r,
                                                        const core::TDBItem& item, const V& percent,
                                                        const V& posName, const V& currencyName,
                                                        const std::vector<V>& principal,
                                                        std::int64_t recordNo, const V& discount) {
    auto v = [&](const char* name) { return rows.value(r, name); };
    const auto& key = item.key();
    // The currency and the service name come under different column names, so the row set is asked
    // which one it has.
    const V currency = v(rows.hasColumn("ID_CURRENCY") ? "ID_CURRENCY" : "CURRENCY_CODE");
    std::vector<V> values{key.at(0),
                          V(item.name()),
                          key.at(1),
                          key.at(2),
                          percent,
                          V(std::to_string(v("ID_SERVICE").toInt64())),
                          v(rows.hasColumn("SERVICE") ? "SERVICE" : "SERVICE_NAME"),
                          v("AMOUNT"),
                          v("BEFORE_PRICE"),
                          v("PRICE"),
                          v("BEFORE_SUMPRICE"),
                          v("SUMPRICE"),
                          posName,
                          key.at(4),
                          key.at(5),
                          V(currency.toDouble()),
                          currencyName,
                          v("MEASUREMENT"),
                          v("ID_POS"),
                          v("ID_EMITENT"),
                          V(v("PRICE").toDouble() * v("AMOUNT").toDouble()),
                          V(GetFirmKPP(key.at(6).toInt64())),
                          v("SUM_NDS")};
    values.insert(values.end(), principal.begin(), principal.end());
    // The record number, the two agent sums, which stay 0 here, and the discount end the shared
    // part.
    for (const V& x : {V(recordNo), V(0.0), V(0.0), discount}) values.push_back(x);
    return values;
}

void TdmAgent5::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                    int rowCount, int colCount) {
    TAgentPriceLines::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (MakeStatement)
        makeStatement("StatementOfContractF5", "%s %s, действующего на основании доверенности %s,",
                      false);
}

void TAgentPriceLines::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    TBaseAgent_EXL_Rep::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The summary ends the sheet; one of its rows holds the services' block.
    sheet::Range block = sheet::Range::parse(layout_.block);
    // Counts back from the end of the built sheet by the distance in the template. In form 5 the
    // block stands at row 16 and the summary ends at 30, so with 80 built rows the block is at 80
    // - (30 - 16) = 66, that is F66:K66.
    const int row = rowCount - (layout_.summaryEnd - block.firstRow);
    block.firstRow = block.lastRow = row;
    if (services_.isEmpty())
        report.clearContents(block);
    else
        InsertDataSetRows(services_, block.toString(), false);
}

TdmAgent5::TdmAgent5(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder)
    : TAgentPriceLines(
          owner, session, std::move(schema), list, std::move(moduleFolder),
          {"Agent5", "GET_GRPOS_PRICE_BALANCE_FORM_5", "ServiceDS", false, 30, "F16:K16"},
          {{"ID_CURRENCY_CODE", FieldType::String, 100},
           {"EMITENT_NAME", FieldType::String, 200},
           {"SERVICE_NAME", FieldType::String, 200}}) {
    setObjectName("TdmAgent5");
}

void TdmAgent5::PrepareReport() {
    SetTitle("Отчет агента №__ от " +
             core::FormatDateTime("dd mmmm yyyy г.", AgentDate, ruFormats()));
    // Reset before the base call, in which AppendRow numbers the rows; the numbering runs on
    // across groups.
    RowNo = 0;
    TAgentPriceLines::PrepareReport();
    if (!MakeStatement) return;
    // A statement block per group and currency: the percent of the block's kopeck-rounded sums.
    std::vector<StatementBlock> blocks;
    double sum = 0;
    data::MemTable& ds = DS();
    // The step to the next record is inside the body, because the end of a block is found by
    // looking at the record that follows.
    for (ds.first(); !ds.eof();) {
        auto f = [&](const char* name) -> data::Field& { return ds.fieldByName(name); };
        const double id = f("ID").asFloat(), currency = f("CURRENCY_CODE").asFloat();
        // Each line is rounded before it is added, and the percentage is taken from the total.
        // Lines of 1000 and 500 at 10 percent give a fee of 150, with 150 * 20 / 120 = 25 of VAT
        // at a rate of 20.
        sum += round2(f("SUMPRICE").asFloat());
        StatementBlock block{id,
                             currency,
                             f("CURRENCY_NAME").asString(),
                             V(),
                             V(),
                             f("job_Principal").asString(),
                             f("PrincipalName").asString(),
                             f("mng_Principal").asString(),
                             f("dgv_principal").asString()};
        // The block's fields were copied above, since f() reads the new record from here on. While
        // group and currency stay the same, the loop only adds to the sum.
        ds.next();
        if (!ds.eof() && f("ID").asFloat() == id && f("CURRENCY_CODE").asFloat() == currency)
            continue;
        double sale = round2(sum * Percent / 100);
        double vat = round2(sale * VatRate / (VatRate + 100));
        // The last block's amounts are written without their sign.
        if (ds.eof()) sale = std::abs(sale), vat = std::abs(vat);
        block.sale = V(sale);
        block.vat = V(vat);
        blocks.push_back(block);
        sum = 0;
    }
    fillStatement(blocks);
}

const db::RowSet& TdmAgent5::OpenItem(db::StoredProc& proc, const core::TDBItem& item) {
    const db::RowSet& rows = TAgentPriceLines::OpenItem(proc, item);
    // The percent travels in the item's key; AppendRow puts it on each row and PrepareReport uses
    // it for the statement.
    Percent = item.key().at(3).toDouble();
    return rows;
}

void TdmAgent5::AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
    ++RowNo;
    auto v = [&](const char* name) { return rows.value(r, name); };
    const std::int64_t pos = v("ID_POS").toInt64(), issuerId = v("ID_EMITENT").toInt64();
    // A row without a point of sale shows just the issuer, as "[4] "; otherwise the text reads
    // "[4, 1, 27] " and the name.
    const std::string posName = pos == 0 ? "[" + std::to_string(issuerId) + "] "
                                         : "[" + std::to_string(issuerId) + ", " +
                                               std::to_string(v("ID_FILIAL").toInt64()) + ", " +
                                               std::to_string(pos) + "] " + textOf(v("POS_NAME"));
    std::vector<V> values =
        lineValues(rows, r, item, V(Percent), V(posName), v("CURRENCY_NAME"),
                   {V(group("HEAD_MANAGER_POSITION")), V(group("HEAD_MANAGER_FIO")),
                    V(group("HEAD_MANAGER_FIO_RP")), V(group("HEAD_MANAGER_DOC")),
                    V(group("GENERAL_CONTROLLER_POSITION")), V(group("GENERAL_CONTROLLER_FIO"))},
                   RowNo, V(0.0));
    // The tail of form 5: the group and currency key, then the issuer and service names, which are
    // left null.
    for (const V& x :
         {V(number(item.key().at(0).toDouble()) + "_" + number(v("CURRENCY_CODE").toDouble())), V(),
          V()})
        values.push_back(x);
    DS().appendRecord(values);
}

TdmAgent6::TdmAgent6(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder)
    : TAgentPriceLines(
          owner, session, std::move(schema), list, std::move(moduleFolder),
          {"Agent6", "GET_GRPOS_PRICE_BALANCE_FORM_6", "cdsServiceDS", true, 35, "H19:N19"},
          {{"Client_name", FieldType::String, 255},
           {"EMITENT_NAME", FieldType::String, 200},
           {"SERVICE_NAME", FieldType::String, 200},
           {"ID_CURRENCY_CODE", FieldType::String, 100}}) {
    setObjectName("TdmAgent6");
}

void TdmAgent6::PrepareReport() {
    SetTitle("Отчет Агента");
    rows_.clear();
    TAgentPriceLines::PrepareReport();
    // SignatureText finds the plain name in the dictionary by its key and appends the slash, so it
    // has to run after the base call has stored "buh_name" and "AgentName".
    SetDictValue("buh_name", SignatureText("buh_name"));
    SetDictValue("dgv_principal", issuer("HEAD_MANAGER_DOC"));
    SetDictValue("AgentName", SignatureText("AgentName"));
    SetDictValue("Title", "Отчет Агента");
    // A job title that is empty or only spaces is replaced by a standard one, so that the
    // signature line is not left without a title.
    if (core::trim(issuer("MB_JOBTITLE")).empty()) SetDictValue("buh_job", "Главный бухгалтер");
    if (core::trim(issuer("MGR_JOBTITLE")).empty()) SetDictValue("MNG_JOB", "Руководитель");
}

void TdmAgent6::linesRead() {
    // DS in the order of its index: group, client, point of sale, service; numbered so.
    const auto key = [](const std::vector<V>& r) {
        // The indexes are positions in the record made by AppendRow: 0 to 32 come from lineValues,
        // and 33 is the first value of form 6's own tail. Services compare as text.
        return std::make_tuple(r[0].toDouble(), r[33].toString(), r[18].toInt64(),
                               r[5].toString());  // ID, Client_name, ID_POS, ID_USLUGI
    };
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    std::int64_t no = 0;
    for (std::vector<V>& r : rows_) {
        // Fills id_record, which AppendRow left at 0, because the number is known only once the
        // rows of the whole run are sorted.
        r[29] = V(++no);
        DS().appendRecord(r);
    }
}

const db::RowSet& TdmAgent6::OpenItem(db::StoredProc& proc, const core::TDBItem& item) {
    // P_INCLUDE_SELF has to be set before the base call executes the procedure, so it is prepared
    // here; the base sees that and does not prepare it again.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_INCLUDE_SELF").value = V(std::int64_t(IncludeOwnClients ? 1 : 0));
    const db::RowSet& rows = TAgentPriceLines::OpenItem(proc, item);
    auto orElse = [](const std::string& text, const char* fallback) {
        return core::trim(text).empty() ? std::string(fallback) : text;
    };
    // Worked out after the base call, which reads the group record, and kept for AppendRow, which
    // puts the same four texts on each row of the group.
    BuhPrincipal = SignatureText(group("GENERAL_CONTROLLER_FIO"));
    BuhPrincipalJob = orElse(group("GENERAL_CONTROLLER_POSITION"), "Главный бухгалтер");
    PrincipalSignature = SignatureText(group("HEAD_MANAGER_FIO"));
    PrincipalJob = orElse(group("HEAD_MANAGER_POSITION"), "Руководитель");
    return rows;
}

void TdmAgent6::AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) {
    auto v = [&](const char* name) { return rows.value(r, name); };
    // Form 6 passes 0 as the agent's percent and an empty currency name, and takes the discount
    // from the row instead.
    std::vector<V> values =
        lineValues(rows, r, item, V(0.0), v("POS_NAME"), V(std::string()),
                   {V(PrincipalJob), V(PrincipalSignature), V(group("HEAD_MANAGER_FIO_RP")),
                    V(group("HEAD_MANAGER_DOC")), V(BuhPrincipalJob), V(BuhPrincipal)},
                   0, v("DISCONT"));
    for (const V& x :
         {V(textOf(v("CLIENT_NAME"))), V(std::string()), V(std::string()),
          V(number(item.key().at(0).toDouble()) + "_" + number(v("ID_CURRENCY").toDouble()))})
        values.push_back(x);
    // Held back from DS until linesRead has sorted and numbered the rows.
    rows_.push_back(std::move(values));
}

// ---- the act of services -------------------------------------------------------------------

std::string AmountText(double value) {
    // The wording is Russian, so the text is made only when the system's formats are the very same
    // object as the Russian ones; otherwise the result is empty.
    if (&core::FormatSettings::system() != &core::FormatSettings::ruRU()) return {};
    // Formatted with a point, whatever the local separator, because the next lines split the text
    // there: 1234.5 becomes "1234.50", and so 1234 and 50.
    const std::string text = core::FormatFloat(
        "0.00", core::roundDecimal(value, 4, core::RoundingMode::HalfAwayFromZero),
        core::FormatSettings::enUS());
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point), kopecks = text.substr(point + 1);
    // The noun's form follows the number: 1234 takes "рубля" and 50 takes "копеек".
    return whole + " (" + core::NumberStrToWords(whole, 0) + ") " +
           core::PickWordForm("рубл|ь|я|ей", core::PluralIndex(whole)) + " " + kopecks + " " +
           core::PickWordForm("копе|йка|йки|ек", core::PluralIndex(kopecks));
}

TfrmAgent_EXL_ACT_Service::TfrmAgent_EXL_ACT_Service(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TBaseAgent_EXL_Rep(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ACT_Service",
                         agentFields({{"basic_sumprice"},
                                      {"AgentSum"},
                                      {"AgentSUMNDS"},
                                      {"JOB_PRINCIPAL", FieldType::String, 255},
                                      {"DISCONT"},
                                      {"ID_CURRENCY_CODE", FieldType::String, 100},
                                      {"SERVICE_NAME", FieldType::String, 200},
                                      {"EMITENT_NAME", FieldType::String, 200}})) {
    setObjectName("TfrmAgent_EXL_ACT_Service");
    OwnResGroups = 0x6A02;
    ActTitleText = "Акт сдачи-приемки Услуг по Договору %0:s";
    // Five places are filled by OpenItem in this order: the agent's firm, the person acting for
    // it, the principal's firm, its person, and the contract. The numbers in the marks refer to
    // that order, so a translation may rearrange them.
    PartiesText =
        "%0:s, именуемое в дальнейшем «АГЕНТ», в лице %1:s с одной стороны, и  %2:s, именуемое "
        "в дальнейшем «ПРИНЦИПАЛ», в лице %3:s с другой стороны, вместе именуемые «СТОРОНЫ», а по "
        "отдельности «СТОРОНА», действуя на основании Договора %4:s, далее именуемый «ДОГОВОР», "
        "подписали настоящий Акт сдачи-приемки Услуг, далее именуемый «АКТ», о нижеследующем:";
    PeriodText =
        "АГЕНТ, действуя на основании ДОГОВОРА, в период с %0:s по %1:s оказал ПРИНЦИПАЛУ Услуги "
        "в объеме, порядке и с качеством, определенными в ДОГОВОРЕ.";
    // Takes the sum, the VAT rate and the VAT. The doubled percent sign is what Format needs to
    // print a single one after the rate.
    SumsText =
        "СТОРОНЫ признают, что Услуги на сумму %0:s, в том числе НДС %1:s %%– %2:s , выполнены в "
        "срок и с надлежащим качеством. ПРИНЦИПАЛ к объему и качеству выполненных услуг "
        "претензий не имеет.";
    SubjectText = "1. Предмет акта";
    DetailsText = "2. Реквизиты сторон";
    // Translated as whole patterns before any value is filled in, since a text with names and
    // dates in it would no longer match an entry.
    for (std::string* t :
         {&ActTitleText, &PartiesText, &PeriodText, &SumsText, &SubjectText, &DetailsText})
        textbank::TranslateAplText(*t);
    for (const char* name : {"PropsAgents", "PropsPrincipal", "Dt1", "Dt2", "sumVAT", "SumPrice",
                             "Dates", "AgPrTreaty", "Party", "SubjectAct", "CompanyDetails"})
        SetDictValue(name, "");
    SetDictValue("ActServiceTreaty", ActTitleText);
    SetDictValue("AgentPrincipal", PartiesText);
}

std::string TBaseAgent_EXL_Rep::AgentTerms() const {
    // A ready phrase in the issuer's record wins; only when it is blank is one put together from
    // the job title and the manager's name.
    if (!core::trim(issuer("HEAD_MANAGER_FIO_RP")).empty()) return issuer("HEAD_MANAGER_FIO_RP");
    return core::Format("%s %s, действующего на основании Устава,",
                        {V(issuer("MGR_JOBTITLE_RP")), V(issuer("MANAGER_RP"))}, ruFormats());
}

std::string TBaseAgent_EXL_Rep::PrincipalTerms(const char* format) const {
    // The same preference for the group's record. The format receives position, name and document
    // in this order, and each caller supplies its own wording around them.
    if (!core::trim(group("HEAD_MANAGER_FIO_RP")).empty()) return group("HEAD_MANAGER_FIO_RP");
    return core::Format(format,
                        {V(group("HEAD_MANAGER_POSITION")), V(group("HEAD_MANAGER_FIO")),
                         V(group("HEAD_MANAGER_DOC"))},
                        ruFormats());
}

std::string TfrmAgent_EXL_ACT_Service::bankLines(std::int64_t client) {
    const db::RowSet bank =
        PARAM_PACK().execCursor("GET_CLIENT_BANK_INFO", {V(client), V(std::int64_t(1))});
    // An empty text tells the caller that there is no usable bank: no row, or a first column that
    // is null or not 1.
    if (bank.empty() || bank.row(0)[0].isNull() || bank.row(0)[0].toInt64() != 1) return {};
    auto v = [&](const char* name) { return textOf(bank.value(0, name)); };
    using namespace textbank;
    return text(rrstrSettlementAccountShort) + " " + v("ACCOUNT") + "\n" + v("BANK_NAME") + "\n" +
           text(rrstrLoroAccount) + " " + v("BANK_CORRESP") + "\n" + text(rrstrBIC) + " " +
           v("BANK_BIK") + "\n";
}

// Prepares the texts of the act for one group: both parties' details, the period and the
// introductory paragraph. The base call must come first, because group(), issuer() and the
// contract in the dictionary are read after it.
const db::RowSet& TfrmAgent_EXL_ACT_Service::OpenItem(db::StoredProc& proc,
                                                      const core::TDBItem& item) {
    const db::RowSet& rows = TBaseAgent_EXL_Rep::OpenItem(proc, item);
    LastGroupID = item.key().at(0).toDouble();
    AgentFee = AgentFeeVat = 0;
    Percent = item.key().at(3).toDouble();
    const core::FormatSettings& fs = ruFormats();
    SetDictValue("Dates", core::FormatDateTime(fs.shortDateFormat, ActDate, fs));
    using namespace textbank;
    // The agent's bank is its own firm's, the principal's the group firm's.
    const std::string issuerFirm = issuer("ID_FIRMY");
    const std::string agentBank =
        issuerFirm.empty() ? std::string() : bankLines(std::stoll(issuerFirm));
    std::string agent = issuer("FIRM_NAME") + "\n" + text(rrstrVATNumber) + " " + issuer("INN") +
                        " " + text(rrstrTaxRegCode) + " " + issuer("KPP") + "\n" +
                        issuer("COUNTRY") + "," + issuer("CITY") + "," + issuer("ADRESS") + "\n";
    // Without a bank the agent's details end with the address, and the OKPO line is left out as
    // well.
    if (!agentBank.empty()) agent += agentBank + text(rrstrOKPO) + " " + issuer("OKPO") + "\n";
    const std::int64_t firm = item.key().at(6).toInt64();
    const V okpo = queryValue(
        "SELECT CLNT.OKPO FROM &SHEMA.V_CLIENTS CLNT WHERE CLNT.ID = :P_CLIENT_ID AND "
        "CLNT.WHO = :PWHO",
        {{"P_CLIENT_ID", V(firm)}, {"PWHO", V(std::int64_t(1))}});
    // Unlike the agent, a principal without a bank keeps the labels with nothing after them.
    std::string principalBank = bankLines(firm);
    if (principalBank.empty())
        principalBank = text(rrstrSettlementAccountShort) + " \n\n" + text(rrstrLoroAccount) +
                        " \n" + text(rrstrBIC) + " \n";
    const std::string principal = group("FIRM_NAME") + "\n" + text(rrstrVATNumber) +
                                  group("FIRM_INN") + " " + text(rrstrTaxRegCode) + " " +
                                  GetFirmKPP(firm) + "\n" + group("FIRM_ADDRESS") + "\n" +
                                  principalBank + text(rrstrOKPO) + " " + textOf(okpo);
    SetDictValue("PropsAgents", agent);
    SetDictValue("PropsPrincipal", principal);
    const std::string dt1 = core::FormatDateTime(fs.shortDateFormat, DT1(), fs);
    const std::string dt2 = core::FormatDateTime(fs.shortDateFormat, DT2(), fs);
    SetDictValue("Dt1", dt1);
    SetDictValue("Dt2", dt2);
    // Starting values; for a group without rows ProcessItem leaves them as they are.
    SetDictValue("SumPrice", "0");
    SetDictValue("sumVAT", "0");
    SetDictValue("SubjectAct", SubjectText);
    SetDictValue("AgPrTreaty", core::Format(PeriodText, {V(dt1), V(dt2)}, ruFormats()));
    SetDictValue("CompanyDetails", DetailsText);
    // The base call has just stored the group's contract under this name, and the title and the
    // introductory paragraph both quote it.
    const std::string contract = EXLRptMain().Dictionary().FindField("DOGOVOR")->ValueAsString;
    SetDictValue("ActServiceTreaty", core::Format(ActTitleText, {V(contract)}, ruFormats()));
    SetDictValue(
        "AgentPrincipal",
        core::Format(PartiesText,
                     {V(issuer("FIRM_NAME")), V(AgentTerms()), V(group("FIRM_NAME")),
                      V(PrincipalTerms("%s %s, действующего на основании %s,")), V(contract)},
                     ruFormats()));
    return rows;
}

void TfrmAgent_EXL_ACT_Service::AppendRow(const db::RowSet& rows, std::size_t r,
                                          const core::TDBItem& item) {
    auto v = [&](const char* name) { return rows.value(r, name); };
    const double currency = v("CURRENCY_CODE").toDouble();
    const std::string pos = textOf(v("POS_NAME"));
    const double id = item.key().at(0).toDouble();
    // Rounded for each source row before it is added, so the total can differ by kopecks from the
    // percentage of the total.
    const double basic = round2(v("BEFORE_SUMPRICE").toDouble() * (1 - Percent / 100));
    // Neighbouring rows of one group, currency and point of sale become one row. Only the sum and
    // the basic sum grow; the service, quantity and other columns remain those of the first row.
    // The test for an empty rows_ protects the access to its last element.
    if (currency == LastCurrency && id == LastGroupID && pos == LastPosName && !rows_.empty()) {
        rows_.back().sum += v("SUMPRICE").toDouble();
        rows_.back().basic += basic;
        return;
    }
    LastPosName = pos;
    LastCurrency = currency;
    LastGroupID = id;
    Row row = agentRow(rows, r, item);
    row.basic = basic;
    row.agentSum = AgentFee;
    row.agentSumVat = AgentFeeVat;
    rows_.push_back(std::move(row));
}

void TfrmAgent_EXL_ACT_Service::ProcessItem(core::TDBItem* item) {
    TBaseAgent_EXL_Rep::ProcessItem(item);
    // Nothing to total: the amounts that OpenItem set stay in the dictionary.
    if (rows_.empty()) return;
    AgentFee = AgentFeeVat = 0;
    double sb = 0, ss = 0, sv = 0;
    for (const Row& r : rows_) {
        sb += r.basic;
        ss += r.sum;
        // VAT within the difference between the sale and the basic sum: 1000 less 900 at a rate of
        // 20 gives 100 * 20 / 120 = 16.67. The percentage fee below is treated alike: 10 percent
        // of 1000 is 100, again with 16.67 of VAT.
        sv += round2((r.sum - r.basic) * VatRate / (VatRate + 100));
        const double fee = round2(r.sum * Percent / 100);
        AgentFee += fee;
        AgentFeeVat += round2(fee * VatRate / (VatRate + 100));
    }
    // Signs are dropped only after adding up, so negative rows still reduce the totals.
    sb = std::abs(sb), ss = std::abs(ss), sv = std::abs(sv);
    AgentFee = std::abs(AgentFee), AgentFeeVat = std::abs(AgentFeeVat);
    LastCurrency = 0;
    const Row& last = rows_.back();
    // UseBasePrice chooses what the act states: the difference between sales and basic sums with
    // its VAT, or the percentage fee with its own.
    sums_.push_back({std::int64_t(last.id), std::int64_t(last.currency),
                     UseBasePrice ? std::abs(sb - ss) : AgentFee, UseBasePrice ? sv : AgentFeeVat,
                     number(last.id) + "_" + number(last.currency), last.percent, "", ""});
    for (ActSums& s : sums_) {
        s.sumText = AmountText(s.sum);
        s.vatText = AmountText(s.vat);
        SetDictValue(
            "Party",
            core::Format(SumsText, {V(s.sumText), V(number(VatRate)), V(s.vatText)}, ruFormats()));
    }
}

void TfrmAgent_EXL_ACT_Service::PrepareReport() {
    rows_.clear();
    sums_.clear();
    // AppendRow and ProcessItem fill rows_ and sums_ during this call, and the rows go to DS after
    // it in the order of the constructor's fields.
    TBaseAgent_EXL_Rep::PrepareReport();
    for (const Row& r : rows_) {
        std::vector<V> values = agentValues(r);
        for (const V& v :
             {V(r.basic), V(r.agentSum), V(r.agentSumVat), V(std::string()), V(r.discount),
              V(number(r.id) + "_" + number(r.currency)), V(r.serviceName2), V(r.issuerName)})
            values.push_back(v);
        DS().appendRecord(values);
    }
}

// ---- the seller record ---------------------------------------------------------------------

void FillFirmParams(db::Session& session, const std::string& schema, sFirmParams& firm,
                    const std::function<void(const std::string&)>& warn) {
    db::Package pack(&session, nullptr, "spInfEmitent", "XXX.PARAM_PACK");
    db::setShemaComponent(pack, schema);
    const db::RowSet rows = pack.execCursor("INF_EMITENT");
    // Without an issuer record the caller's structure is left untouched, and the message goes out
    // only if a handler was given.
    if (rows.empty()) {
        if (warn)
            warn("InfEmitentProc: " + core::lowerCase(textbank::text(textbank::rstrNoRecords)));
        return;
    }
    auto v = [&](const char* name) { return textOf(rows.value(0, name)); };
    // Empty parts are skipped, so no double comma appears: a country and a street without a city
    // give "country,street". The comma after the last part is then removed.
    std::string address;
    for (const char* part : {"COUNTRY", "CITY", "ADRESS"})
        if (!v(part).empty()) address += v(part) + ",";
    if (!address.empty()) address.pop_back();
    firm.SellerName = v("FIRM_NAME");
    firm.SellerAddress = address;
    firm.SellerINN = v("INN");
    firm.SellerKPP = v("KPP");
    firm.SellerOKPO = v("OKPO");
    firm.Manager = v("MANAGER");
    firm.MainBuh = v("MAINBUH");
    firm.Country = v("COUNTRY");
    firm.MGR_JOBTITLE = v("MGR_JOBTITLE");
    // The sender is filled with the same name, address and numbers as the seller.
    firm.SenderName = v("FIRM_NAME");
    firm.SenderAddress = address;
    firm.SenderINN = v("INN");
    firm.SenderOKPO = v("OKPO");
}

}  // namespace outletbook
