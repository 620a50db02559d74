/*
 * Gathers point-of-sale turnover from stored procedures into an in-memory table and fills a
 * spreadsheet template from it, by service or by price. PrepareReport puts the run's period and
 * group mode on the procedure GetspProc picks; ProcessItem adds the item's key and the report's
 * options, runs it and appends rows to DS in the order in which the constructor declared the
 * fields. The hooks layout and formatCell, tied to the report engine by the base constructor, trim
 * the template and adjust single cells, and EXLReportAfterBuild finishes the built sheet. Options
 * therefore have to be set before PrepareReport, and the service totals and BaseServiceName,
 * gathered item by item, have to be ready when the hooks read them.
 */
#include "POSReports.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <algorithm>
#include <map>

namespace outletbook {

namespace {

using data::FieldType;
using Type = reportengine::TEXLReportBandType;

// Rows 27 to 41 of the service sheet are exactly this many, so a change here has to go together
// with the template and the row ranges in TEXLServiceDM's layout and formatCell.
constexpr int kServiceTotals = 15;  // the sets of per-service variables of the summary

// A routine's figures as the turnover's fields hold them: money (sums, prices) in kopecks and
// quantities in thousandths, rounded by the one rule of money, so that no sum or difference of
// the server's carries a binary tail into a cell. Null stays null.
core::Variant money(const core::Variant& v) {
    // A double that arrives as 0.30000000000000004 leaves as 0.3. The null test comes first so
    // that an absent figure stays an empty cell and does not turn into a 0.
    return v.isNull() ? v : core::Variant(core::roundMoney(v.toDouble()));
}
// The same treatment as money, to three decimals, with a half rounded away from zero on both sides
// of it.
core::Variant quantity(const core::Variant& v) {
    return v.isNull() ? v : core::Variant(core::roundHalfAwayFromZero(v.toDouble(), 3));
}

}  // namespace

// ---- the base ------------------------------------------------------------------------------

TEXLBasePOSOCRepDM::TEXLBasePOSOCRepDM(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder,
                                       const char* sheet, const std::vector<DsField>& fields)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The point-of-sale reports are Russian reports whatever the workstation's locale.
    exlrptMain_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrptMain_.SetTemplate("POSOCRep.xls");
    exlrptMain_.TemplSheet = sheet;
    // The name DS given here is also the one under which the table is registered with the report
    // engine below.
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // ID is the first column in front of the report's own, so the first value of each appendRecord
    // is the item's running number.
    ds_.addFieldDef({"ID", FieldType::Float, 0, true});
    // Columns are added in the order given, which fixes the position of each value in
    // appendRecord. A text column without a size gets 20 characters, other types keep 0:
    // {"POS_NAME", String, 120} stays at 120.
    for (const DsField& f : fields)
        ds_.addFieldDef(
            {f.name, f.type, f.size ? f.size : (f.type == FieldType::String ? 20 : 0), f.required});
    // The engine keeps a plain pointer to ds_. The class declares ds_ before exlrptMain_, so the
    // table is destroyed after the report that points to it; keep that order.
    exlrptMain_.DataSet = &ds_;
    exlrptMain_.RegisterDataSet("DS", &ds_);
    // The items are the list's rows; no work query is opened for them.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrptMain_);
    // The hooks capture this and call virtual methods, so a derived report's overrides run. They
    // are only stored here; calls have to wait until the derived constructor is done, or the base
    // versions would run.
    exlrptMain_.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain_.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                      int rowInTemplate, int rowInReport, int column,
                                      sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, column, report, value);
    };
    exlrptMain_.OnFormatCellWanted =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int column) { return formatCellWanted(band, rowInTemplate, column); };
}

// Adds OwnResGroups to the groups already set instead of replacing them. The derived constructors
// fill OwnResGroups, so this has an effect only once they have run.
void TEXLBasePOSOCRepDM::InitResFields() {
    TEXLBaseJXComReport_OCDM::InitResFields();
    SetResGroups(ResGroups() | OwnResGroups, 0);
}

// Call this before SetTitle, CreateDBItem and PrepareReport: each reads the flag at its own call,
// and a title or key already made is not redone when the mode changes.
void TEXLBasePOSOCRepDM::SetIsGroup(bool value) {
    isGroup_ = value;
    // Once set, the legend keeps the line on the groups' totals.
    if (value) LegendFlags.include(reportengine::TLegendFlag::lfTotalsOfPOSInGroup);
}

// The suffix in brackets is chosen from the group mode at the moment of the call, so SetIsGroup
// has to come first.
void TEXLBasePOSOCRepDM::SetTitle(const std::string& value) {
    TEXLBaseJXComReport_OCDM::SetTitle(
        value + " (" +
        textbank::text(isGroup_ ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS) + ")");
}

// A folder given to the constructor wins; an empty one falls back to the base class's choice.
std::string TEXLBasePOSOCRepDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// Builds the five-part key that the rest of the code reads by position: 0 issuer, 1 branch, 2
// number, 3 name, 4 address. In group mode issuer and branch are 0, the group's id takes the place
// of the number, and element 3 holds the firm's id, so the name of an item has to be taken from
// item.name() and not from the key.
std::unique_ptr<core::TDBItem> TEXLBasePOSOCRepDM::CreateDBItem(data::DataSet*,
                                                                data::DataSet* list) {
    // A column the list does not have yields an empty value here, while Caption below is fetched
    // with fieldByName, without such a fallback.
    auto value = [list](const char* field) {
        const data::Field* f = list->findField(field);
        return f ? f->value() : core::Variant();
    };
    auto whole = [&](const char* field) { return core::Variant(value(field).toInt64()); };
    const std::string caption = list->fieldByName("Caption").asString();
    core::TDBItem::Key key =
        isGroup_
            ? core::TDBItem::Key{core::Variant(std::int64_t(0)), core::Variant(std::int64_t(0)),
                                 whole("id"), whole("id_firm"), core::Variant(std::string())}
            : core::TDBItem::Key{whole("ID_EMITENT"), whole("ID_FILIAL"), whole("ID_POS"),
                                 value("NAME"), value("ADRES")};
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

// Looks the procedure up by its short name and creates it on first use. The vector holds owning
// pointers, so references handed out earlier stay valid when it grows; storing the procedures by
// value would break that.
db::StoredProc& TEXLBasePOSOCRepDM::procNamed(const char* name) {
    for (auto& [n, proc] : procs_)
        if (n == name) return *proc;
    auto proc = std::make_unique<db::StoredProc>(Session(), &Components(), name);
    proc->setProcName(std::string("XXX.POS_BALANCE_PACK.") + name);
    procs_.emplace_back(name, std::move(proc));
    return *procs_.back().second;
}

// Converts the letter to the sheet's column number before comparing. It takes one character, so
// columns past Z cannot be asked for.
bool TEXLBasePOSOCRepDM::isColumn(int column, char letter) {
    return column == sheet::columnNumber(std::string(1, letter));
}

void TEXLBasePOSOCRepDM::requireValue(const core::Variant& value, const char* field,
                                      const core::TDBItem& item, std::size_t row) {
    // Null and an empty text both count as missing; a numeric 0 passes.
    if (!value.isNull() && !(value.type() == core::VariantType::Text && value.toString().empty()))
        return;
    throw core::Error(core::ErrorCategory::Input,
                      textbank::format(texts::rstrMissingValue,
                                       {std::string(field), item.name(), std::to_string(row + 1)}));
}

// Writes as many numbered variables as the folded list has entries, at most 15. Numbers above that
// are not touched: with 3 services SERVICE_4 to SERVICE_15 keep what they held, which is why
// TEXLServiceDM's constructor presets them to empty.
void TEXLBasePOSOCRepDM::showServiceTotals(const std::vector<ServiceTotal>& totals,
                                           bool terminalSums) {
    SetDictValue("CAPTIONITOG", textbank::text(texts::rrstrSumOfService) + ":");
    const std::vector<ServiceTotal> shown =
        foldServiceTotals(totals, textbank::text(textbank::rrstrOthers));
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const std::string i = std::to_string(n + 1);
        SetDictValue("SERVICE_" + i, shown[n].service);
        SetDictValue("AMOUNT_" + i, signedTotal(shown[n].amount));
        SetDictValue("BEFORE_SUMPRICE_" + i, signedTotal(shown[n].beforeSum));
        SetDictValue("DISCONT_" + i, signedTotal(shown[n].discount));
        SetDictValue("SUMPRICE_" + i, signedTotal(shown[n].sum));
        if (terminalSums) SetDictValue("TERMINAL_SUMPRICE_" + i, signedTotal(shown[n].terminalSum));
    }
}

// The first line goes to SummaryDataInfo1, the second to SummaryDataInfo2 and so on. Variables
// past the last given line keep their text.
void TEXLBasePOSOCRepDM::setLegend(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        SetDictValue("SummaryDataInfo" + std::to_string(i + 1), lines[i]);
}

// Sets up one run. The common legend flags go in first so that adjustLegend can take some away,
// and both steps precede the base class's preparation.
void TEXLBasePOSOCRepDM::PrepareReport() {
    using reportengine::TLegendFlag;
    for (TLegendFlag f :
         {TLegendFlag::lfSignsOfValues, TLegendFlag::lfPOSGroup, TLegendFlag::lfPOS})
        LegendFlags.include(f);
    adjustLegend();
    TEXLBaseJXComReport_OCDM::PrepareReport();
    // The table is closed and opened again before the first item is processed, since ProcessItem
    // only ever appends to it.
    ds_.close();
    ds_.open();
    // The values set below stay on this one procedure, and ProcessItem does not set them again. A
    // report's choice in GetspProc must therefore not change between here and the last item, or
    // the other routine would run without the period.
    db::StoredProc& proc = GetspProc();
    if (!proc.isPrepared()) proc.prepare();
    // Each parameter is set only if the routine has it, so routines with different parameter lists
    // can share this preparation.
    if (proc.hasParam("PTYPE")) proc.param("PTYPE").value = core::Variant(std::string());
    if (proc.hasParam("IS_GROUP"))
        proc.param("IS_GROUP").value = core::Variant(isGroup_ ? 1.0 : 0.0);
    if (proc.hasParam("PDATEOFSTART")) proc.param("PDATEOFSTART").value = core::Variant(DT1());
    if (proc.hasParam("PDATEOFEND")) proc.param("PDATEOFEND").value = core::Variant(DT2());
    ItemNo = 0;
    CountData();
}

// The three key elements are sent as numbers under the names the caller gives. For a group this
// means 0, 0 and the group's id; IS_GROUP, set in PrepareReport, tells the routine how to read the
// third.
void TEXLBasePOSOCRepDM::setItemKey(db::StoredProc& proc, const core::TDBItem& item,
                                    const char* issuer, const char* branch, const char* pos) {
    const char* names[] = {issuer, branch, pos};
    for (std::size_t k = 0; k < 3; ++k)
        proc.param(names[k]).value = core::Variant(item.key().at(k).toDouble());
}

// Parameters other than the key have to be set by the caller beforehand, as the procedure runs
// here. The rows are returned by reference and not copied, so read them before running the same
// procedure for the next item.
const db::RowSet& TEXLBasePOSOCRepDM::openFor(db::StoredProc& proc, const core::TDBItem& item) {
    setItemKey(proc, item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.execute();
    return proc.cursor("RESULT");
}

// The columns in `more` come last, so their values also have to come last in appendRecord. ID is
// left out because the base constructor adds it.
std::vector<DsField> serviceTurnoverFields(std::vector<DsField> more) {
    std::vector<DsField> fields{{"ID_EMITENT"}, {"ID_FILIAL"},
                                {"ID_POS"},     {"POS_NAME", FieldType::String, 120},
                                {"ID_SERVICE"}, {"SERVICE_NAME", FieldType::String, 100},
                                {"AMOUNT"},     {"BEFORE_SUMPRICE"},
                                {"DISCONT"},    {"SUMPRICE"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// ---- the totals by service -----------------------------------------------------------------

ServiceTotal& serviceTotalOf(std::vector<ServiceTotal>& totals, std::int64_t id,
                             const std::string& name) {
    // The search goes by id alone: a later row with the same id and another spelling of the name
    // adds to the existing entry, which keeps its first name.
    auto found = std::find_if(totals.begin(), totals.end(),
                              [id](const ServiceTotal& t) { return t.id == id; });
    if (found != totals.end()) return *found;
    // Adding an entry can move the whole vector, so a reference or pointer from an earlier call
    // must not be used after the next one.
    totals.push_back({id, name, 0, 0, 0, 0});
    return totals.back();
}

// Works on its own copy, so the caller's totals stay complete. With 17 services the 14 of lowest
// id are kept and the remaining 3 are added up into one entry, which gives 15 in all; with 14 or
// fewer only the sorting takes effect.
std::vector<ServiceTotal> foldServiceTotals(std::vector<ServiceTotal> totals,
                                            const std::string& othersName) {
    std::sort(totals.begin(), totals.end(),
              [](const ServiceTotal& a, const ServiceTotal& b) { return a.id < b.id; });
    // Exactly 15 services are folded too: the fifteenth alone then goes into the entry for the
    // others and loses its own name.
    if (totals.size() < std::size_t(kServiceTotals)) return totals;
    ServiceTotal others{99, othersName, 0, 0, 0, 0};
    // Index 14 is the fifteenth service. Its figures have to be added up before the resize below
    // drops it.
    for (std::size_t i = kServiceTotals - 1; i < totals.size(); ++i) {
        others.amount += totals[i].amount;
        others.beforeSum += totals[i].beforeSum;
        others.discount += totals[i].discount;
        others.sum += totals[i].sum;
        others.terminalSum += totals[i].terminalSum;
    }
    totals.resize(kServiceTotals - 1);
    // All five sums are tested because one may cancel out to 0 while another does not.
    if (others.amount != 0 || others.beforeSum != 0 || others.discount != 0 || others.sum != 0 ||
        others.terminalSum != 0) {
        totals.push_back(others);
        // The list is sorted again because 99 need not be the highest id: with 1 to 13 and 120
        // kept, the others come before 120.
        std::sort(totals.begin(), totals.end(),
                  [](const ServiceTotal& a, const ServiceTotal& b) { return a.id < b.id; });
    }
    return totals;
}

// 12 gives "+12", 0 gives "0" and -3 keeps the minus sign of its own text.
std::string signedTotal(double value) {
    const std::string text = core::FloatToStr(value, core::FormatSettings::ruRU());
    return value > 0 ? "+" + text : text;
}

// ---- Оборот по услугам ---------------------------------------------------------------------

TEXLServiceDM::TEXLServiceDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLServiceDM(owner, session, std::move(schema), list, std::move(moduleFolder), false) {}

// Serves both the plain and the goods report; `goods` picks the sheet, the routines and the object
// name. ProcessItem fills these columns by position, so a column added, removed or moved here
// needs the same change there.
TEXLServiceDM::TEXLServiceDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder, bool goods)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         goods ? "ServiceGood" : "Service",
                         {{"ID_EMITENT"},
                          {"ID_FILIAL"},
                          {"ID_POS"},
                          {"POS_NAME", FieldType::String, 120},
                          {"ID_SERVICE"},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"AFTER_PRICE", FieldType::String, 50},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"EMITENT_NAME", FieldType::String, 100},
                          {"TYPE_CLIENT"},
                          {"NAME_TYPE_CLIENT", FieldType::String, 100},
                          {"address", FieldType::String, 200},
                          {"emitent", FieldType::String, 500},
                          {"POS_CURRENCY", FieldType::String, 60},
                          {"POS_PRICE_IN_CURRENCY"},
                          {"POS_COST_IN_CURRENCY", FieldType::String, 60}}),
      goods_(goods) {
    setObjectName(goods ? "TEXLServiceGood" : "TEXLServiceDM");
    OwnResGroups = 0xE12;
    procNamed(goods ? "GET_POS_BALANCE_ZQK" : "GET_POS_BALANCE");
    procNamed(goods ? "GET_POS_BALANCE_ZQK_EMT_DET" : "GET_POS_BALANCE_EMT_DET");
    // Every summary variable starts out empty. layout fills those that have a total, and the lines
    // left blank are recognised by formatCell and given no height.
    for (int i = 1; i <= kServiceTotals; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_", "SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
    EXLRptMain().Dictionary().SetValue("CAPTIONITOG", "");
    EXLRptMain().Dictionary().SetValue("PosKind", "");
}

// PrepareReport and ProcessItem both ask for the routine here, so goods_ and EmitentDetails
// together have to give the same answer during the whole run.
db::StoredProc& TEXLServiceDM::GetspProc() {
    if (goods_)
        return procNamed(EmitentDetails ? "GET_POS_BALANCE_ZQK_EMT_DET" : "GET_POS_BALANCE_ZQK");
    return procNamed(EmitentDetails ? "GET_POS_BALANCE_EMT_DET" : "GET_POS_BALANCE");
}

// Runs the routine for one item, appends one DS record per row and adds the same figures to the
// totals by service, which run on over the items.
void TEXLServiceDM::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_SORT_TYPE_CLIENT").value = core::Variant(double(SortTypeClient));
    proc.param("P_PRICE_TERM").value = routineFlag(PriceTerm);
    proc.param("P_INT_EMITENTS").value = routineFlag(IntEmitents);
    proc.param("P_EXT_EMITENTS").value = routineFlag(ExtEmitents);
    proc.param("P_SEPARATE_FIX_PRICE").value = routineFlag(SeparateFixPrice);
    proc.param("P_DISCONT").value = routineFlag(UseDiscontFP);
    proc.param("P_EMITENT_GROUP_ID").value = core::Variant(double(EmitentGroupID));
    const db::RowSet& rows = openFor(proc, *item);
    // An item without rows returns before the number is raised, so the numbering has no gaps: if
    // the second of three items is empty, the others get 1 and 2.
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    // The goods routines name the service's name and the sum after the discount their own way.
    const char* const serviceColumn = goods_ ? "NAME_SERVICE" : "SERVICE";
    const char* const sumColumn = goods_ ? "SUMPRICE" : "AFTER_SUMPRICE";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Only 3 and 4 have captions of their own; any other kind is shown as a firm.
        const std::int64_t kind = v("TYPE_CLIENT").toInt64();
        const textbank::NamedText& kindText = kind == 3   ? textbank::rrstrPrivatePersons
                                              : kind == 4 ? texts::rrstrOthersClients
                                                          : textbank::rrstrFirms;
        // A missing price and a price of 0 both end up as an empty text in the price column, which
        // is why that column is declared as text.
        const double price = v("AFTER_PRICE").isNull() ? 0 : v("AFTER_PRICE").toDouble();
        // Twenty values in the order of the constructor's fields, ID first. The empty value after
        // the sum belongs to EMITENT_NAME; the issuer's text goes to the column emitent and is
        // filled only with EmitentDetails on.
        DS().appendRecord(
            {core::Variant(double(ItemNo)),
             key.at(0),
             key.at(1),
             key.at(2),
             core::Variant(item->name()),
             v("ID_SERVICE"),
             v(serviceColumn),
             quantity(v("AMOUNT")),
             core::Variant(price == 0 ? std::string()
                                      : core::FloatToStr(price, core::FormatSettings::ruRU())),
             money(v("BEFORE_SUMPRICE")),
             money(v("DISCONT")),
             money(v(sumColumn)),
             core::Variant(),
             core::Variant(kind),
             core::Variant(textbank::text(kindText)),
             key.at(4),
             EmitentDetails ? v("EMITENT") : core::Variant(std::string()),
             v("POS_CURRENCY"),
             v("POS_PRICE_IN_CURRENCY"),
             v("POS_SUM_IN_CURRENCY").isNull()
                 ? core::Variant(std::string())
                 : core::Variant(core::FloatToStr(v("POS_SUM_IN_CURRENCY").toDouble(),
                                                  core::FormatSettings::ruRU()))});
        // The name is shortened through QString, which counts UTF-16 units. Cutting the
        // std::string would count bytes and could split a Cyrillic letter, which takes two in
        // UTF-8.
        const std::int64_t id = v("ID_SERVICE").toInt64();
        // The totals keep 20 characters of a service's name.
        ServiceTotal* found = &serviceTotalOf(
            totals_, id,
            QString::fromStdString(v(serviceColumn).toString()).left(20).toStdString());
        // The running totals are rounded after each addition, not once at the end, so binary tails
        // cannot build up over many rows.
        found->amount = core::roundHalfAwayFromZero(found->amount + v("AMOUNT").toDouble(), 3);
        found->beforeSum = core::roundMoney(found->beforeSum + v("BEFORE_SUMPRICE").toDouble());
        found->discount = core::roundMoney(found->discount + v("DISCONT").toDouble());
        found->sum = core::roundMoney(found->sum + v(sumColumn).toDouble());
        // The first name seen for service 1 is kept in full. formatCell has only a cell's text to
        // go by and finds the service's lines by comparing with it.
        if (id == 1 && BaseServiceName.empty()) BaseServiceName = v(serviceColumn).toString();
    }
}

// Adapts the template to the options before anything is built. totals_ is read here, so the items
// have to be processed by then.
void TEXLServiceDM::layout() {
    if (!EmitentDetails) DeleteGroup("GroupHeader2");
    if (SortTypeClient != 1) DeleteGroup("GroupHeader3");
    SetNumberFormat("J14", "J27:J41", 1);
    SetNumberFormat("K14:N22", "K27:N41", 3);
    // L14 lies inside K14:N22, so its own format has to be set after the range's, or the range
    // would overwrite it.
    SetNumberFormat("L14", {}, 2);
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    if (ShowServiceTotal) showServiceTotals(totals_, false);
    if (PriceTerm) SetDictValue("SummaryDataInfo6", textbank::text(texts::rrstrCostPostPrice));
    if (!ShowPOSAddress) templ.clearContents(sheet::Range::parse("N9"));
    SetDictValue("PosKind",
                 textbank::text(IsGroup() ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS));
}

// The base class's step runs first, then the columns the options do not call for are hidden.
void TEXLServiceDM::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Columns are hidden on the built sheet: the build copies the template's widths, not a 0.
    auto hide = [&report](std::initializer_list<const char*> columns) {
        for (const char* c : columns) report.setColumnWidth(sheet::columnNumber(c), 0);
    };
    if (!SeparateFixPrice) hide({"L"});
    // The goods sheet has the point of sale's currency in G to I, its service's name in F.
    if (goods_ && !ShowPOSCurrency) hide({"G", "H", "I"});
    // On the plain sheet F to H are hidden only when both options are off; either one keeps them
    // visible.
    if (!goods_ && !ShowPOSCurrency && !SeparateFixPrice) hide({"F", "G", "H"});
}

void TEXLServiceDM::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                               int column, sheet::Worksheet& report, const std::string& value) {
    if ((rowInTemplate == 14 || (rowInTemplate >= 27 && rowInTemplate <= 41)) &&
        isColumn(column, 'I') && !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("J" + std::to_string(rowInReport)),
                               GetCostFormat());
    // The summary's lines without a service (and the caption without totals) take no room.
    if (rowInTemplate >= 24 && rowInTemplate <= 41 && isColumn(column, 'I') && value.empty())
        report.setRowHeight(rowInReport, 0);
}

// ---- Оборот по услугам с товарными транзакциями ---------------------------------------------

TEXLServiceGood::TEXLServiceGood(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLServiceDM(owner, session, std::move(schema), list, std::move(moduleFolder), true) {}

// Replaces the parent's layout without calling it, so ShowServiceTotal is not consulted and the
// variables of the service summary stay empty. The kind of point is written straight into C7
// instead of going through PosKind.
void TEXLServiceGood::layout() {
    if (!EmitentDetails) DeleteGroup("GroupHeader2");
    if (SortTypeClient != 1) DeleteGroup("GroupHeader3");
    SetNumberFormat("J14", {}, 1);
    SetNumberFormat("K14:N19", {}, 3);
    // As in the parent, L14 comes after the range that contains it.
    SetNumberFormat("L14", {}, 2);
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    if (PriceTerm) SetDictValue("SummaryDataInfo6", textbank::text(texts::rrstrCostPostPrice));
    if (!ShowPOSAddress) templ.clearContents(sheet::Range::parse("N9"));
    templ.setText(7, sheet::columnNumber("C"),
                  textbank::text(IsGroup() ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS));
}

// Only template row 14 matters, as this sheet shows no totals by service, and the name is looked
// for in column F instead of I.
void TEXLServiceGood::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                 int column, sheet::Worksheet& report, const std::string& value) {
    if (rowInTemplate == 14 && isColumn(column, 'F') && !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("J" + std::to_string(rowInReport)),
                               GetCostFormat());
}

// ---- Оборот по ценам -----------------------------------------------------------------------

TEXLPrice::TEXLPrice(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "PriceGroup",
                         serviceTurnoverFields({{"PRICE"},
                                                {"BEFORE_PRICE"},
                                                {"EMITENT_NAME", FieldType::String, 100},
                                                {"address", FieldType::String, 200},
                                                {"emitent", FieldType::String, 200}})) {
    setObjectName("TEXLPrice");
    OwnResGroups = 0xE02;
    for (const char* name : {"GET_POS_PRICE_BALANCE", "GET_POS_PRICE_BALANCE_EMT_DET"})
        procNamed(name);
}

// As with the service report, EmitentDetails has to keep its value from PrepareReport to the last
// item.
db::StoredProc& TEXLPrice::GetspProc() {
    return procNamed(EmitentDetails ? "GET_POS_PRICE_BALANCE_EMT_DET" : "GET_POS_PRICE_BALANCE");
}

// Runs the routine for one item, merges rows that print as the same price and only then appends
// them. The merge list is local, so equal prices of different points of sale stay separate.
void TEXLPrice::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_PRICE_TERM").value = routineFlag(PriceTerm);
    proc.param("P_SEPARATE_FIX_PRICE").value = routineFlag(SeparateFixPrice);
    proc.param("P_DISCONT").value = routineFlag(UseDiscontFP);
    proc.param("P_INT_EMITENTS").value = routineFlag(IntEmitents);
    proc.param("P_EXT_EMITENTS").value = routineFlag(ExtEmitents);
    proc.param("P_EMITENT_GROUP_ID").value = core::Variant(double(EmitentGroupID));
    const db::RowSet& rows = openFor(proc, *item);
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    // A price is a line at its price in kopecks, as it is printed: the server's prices a fraction
    // of a kopeck apart (51.604, 51.6043) are one line, their figures added.
    struct Line {
        core::Variant service, name, issuer;
        double price = 0, beforePrice = 0;
        // The flags keep a missing price apart from a price of 0: the two are not merged, and the
        // missing one is written as an empty value.
        bool hasPrice = false, hasBeforePrice = false;
        double amount = 0, beforeSum = 0, discount = 0, sum = 0;
    };
    std::vector<Line> lines;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        auto figure = [&](const char* name) { return v(name).isNull() ? 0.0 : v(name).toDouble(); };
        Line l{v("ID_SERVICE"), v("SERVICE"),
               EmitentDetails ? v("EMITENT") : core::Variant(std::string())};
        l.hasPrice = !v("PRICE").isNull();
        l.hasBeforePrice = !v("BEFORE_PRICE").isNull();
        // Rounding comes before the comparison below. Both sides have then passed through the same
        // rounding, which is what makes comparing doubles with == workable here.
        if (l.hasPrice) l.price = core::roundMoney(v("PRICE").toDouble());
        if (l.hasBeforePrice) l.beforePrice = core::roundMoney(v("BEFORE_PRICE").toDouble());
        auto same = [&l](const Line& o) {
            return o.service.toString() == l.service.toString() &&
                   o.issuer.toString() == l.issuer.toString() && o.hasPrice == l.hasPrice &&
                   o.price == l.price && o.hasBeforePrice == l.hasBeforePrice &&
                   o.beforePrice == l.beforePrice;
        };
        // A new line is inserted with zero sums and then takes the same additions as an existing
        // one. insert returns a fresh iterator, needed because the vector may have moved. Lines
        // keep the order in which the routine first returned them, and the service's name comes
        // from the first row.
        auto found = std::find_if(lines.begin(), lines.end(), same);
        if (found == lines.end()) found = lines.insert(lines.end(), l);
        found->amount = core::roundHalfAwayFromZero(found->amount + figure("AMOUNT"), 3);
        found->beforeSum = core::roundMoney(found->beforeSum + figure("BEFORE_SUMPRICE"));
        found->discount = core::roundMoney(found->discount + figure("DISCONT"));
        found->sum = core::roundMoney(found->sum + figure("AFTER_SUMPRICE"));
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
    // Sixteen values: ID, the ten columns of serviceTurnoverFields, then the five passed to it.
    // The empty one before the address is EMITENT_NAME.
    for (const Line& l : lines)
        DS().appendRecord({core::Variant(double(ItemNo)), key.at(0), key.at(1), key.at(2),
                           core::Variant(item->name()), l.service, l.name, core::Variant(l.amount),
                           core::Variant(l.beforeSum), core::Variant(l.discount),
                           core::Variant(l.sum),
                           l.hasPrice ? core::Variant(l.price) : core::Variant(),
                           l.hasBeforePrice ? core::Variant(l.beforePrice) : core::Variant(),
                           core::Variant(), key.at(4), l.issuer});
}

// Fits the price sheet to the options before the build; as on the service sheets, the single cell
// I13 is formatted after the range H13:K33 around it.
void TEXLPrice::layout() {
    if (!PriceTotal) DeleteGroup("GroupHeader3");
    SetNumberFormat("F13:F21", {}, 1);
    SetNumberFormat("G13:G15", {}, 2);
    SetNumberFormat("H13:K33", {}, 3);
    SetNumberFormat("I13", {}, 2);
    if (PriceTerm) SetDictValue("SummaryDataInfo6", textbank::text(texts::rrstrPriceFromTO));
    if (!ShowPOSAddress) EXLRptMain().TemplateSheet()->clearContents(sheet::Range::parse("K9"));
    // The summary is taken from one of two areas of the sheet. With AmountSummary on it is
    // A21:L31, and the footer of group 1 is bound to A19:K19 as well; otherwise it is A33:L45.
    if (AmountSummary) {
        SetBandRange(GetGroupFooterName(1), "A19:K19");
        SetBandRange("Summary", "A21:L31");
    } else {
        SetBandRange("Summary", "A33:L45");
    }
    if (!EmitentDetails) DeleteGroup("GroupHeader2");
}

// A "1" in column A marks the lines whose F cell gets the special format. The test uses that
// column's text, so A has to be filled while the sheet is being built.
void TEXLPrice::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                           int column, sheet::Worksheet& report, const std::string& value) {
    if (rowInTemplate >= 13 && rowInTemplate <= 15 && isColumn(column, 'A') && value == "1")
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
}

void TEXLPrice::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                    int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Column A has served formatCell as a marker and is emptied on the finished sheet. Clearing it
    // in the template instead would leave formatCell nothing to recognise.
    report.clearContents(sheet::Range::columns(1, 1));
}

}  // namespace outletbook
