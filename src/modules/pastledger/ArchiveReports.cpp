/*
 * Builds client reports from archived transactions and balances, filling sheets of one workbook
 * through the report engine. The base class prepares an in-memory table, then for each client item
 * sets the routine's parameters, runs it and lets the derived report collect the result. The
 * turnover report copies a cursor row by row and adds up totals per service alongside; the balance
 * report instead calls its routine once per service and reads output parameters. Tables must be
 * open before the first item is processed, and values are appended by position, so field
 * definitions and appended rows have to stay in the same order.
 */
#include "ArchiveReports.h"
#include "PastledgerTexts.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace pastledger {

namespace {

constexpr const char* kWorkbook = "ArcReport.xls";
// The service turnover's summary (ComTrn.sheet): its last row and the row of its service lines.
constexpr int kArchiveSummaryLastRow = 36;
// Both rows are template positions. Their difference, 10, is what EXLReportAfterBuild uses to find
// the service lines in the finished sheet, so moving rows in the template's summary means changing
// these constants too.
constexpr int kArchiveServiceLinesRow = 26;

}  // namespace

// The order of the definitions matters: addServiceTotal appends its values by position, the
// service and its name first and then the four sums.
void defineServiceTotals(data::MemTable& totals) {
    totals.setName("DS_2");
    totals.setFormatSettings(core::FormatSettings::ruRU());
    for (data::FieldDef f :
         std::initializer_list<data::FieldDef>{{"ID_SERVICE", data::FieldType::Float},
                                               {"SERVICE", data::FieldType::String, 40},
                                               {"AMOUNT", data::FieldType::Float},
                                               {"BEFORE_SUMPRICE", data::FieldType::Float},
                                               {"DISCONT", data::FieldType::Float},
                                               {"SUMPRICE", data::FieldType::Float}})
        totals.addFieldDef(f);
    totals.setIndexFieldNames("ID_SERVICE");
}

// Keeps one line per service: the first transaction creates it and later ones add to it. For
// service 3, sums {10, 100, 5, 95} followed by {2, 20, 1, 19} leave one line with 12, 120, 6 and
// 114. The name comes from the first transaction and is not updated afterwards.
void addServiceTotal(data::MemTable& totals, double service, const core::Variant& name,
                     const std::array<double, 4>& sums) {
    // These names must follow the order of the sums array, because the same index picks both the
    // field and the number added to it.
    const char* fields[] = {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"};
    if (totals.locate("ID_SERVICE", {core::Variant(service)})) {
        totals.edit();
        for (std::size_t i = 0; i < 4; ++i)
            totals.fieldByName(fields[i]).setValue(
                core::Variant(totals.fieldByName(fields[i]).asFloat() + sums[i]));
        totals.post();
    } else {
        totals.appendRecord({core::Variant(service), name, core::Variant(sums[0]),
                             core::Variant(sums[1]), core::Variant(sums[2]),
                             core::Variant(sums[3])});
    }
}

// ---- the base --------------------------------------------------------------------------------

TBaseArchivesTrnDM::TBaseArchivesTrnDM(QObject* owner, const ArchiveArgs& a, const char* sheet,
                                       const char* routine, std::initializer_list<DsField> fields)
    : TEXLBaseJXComReport_OCDM(owner, a.session, a.schema, a.list),
      moduleFolder_(a.moduleFolder),
      who_(a.who),
      proc_(a.session, &Components(), "spProc") {
    // The archive reports are Russian reports whatever the workstation's locale.
    exlRep_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlRep_.SetTemplate(kWorkbook);
    exlRep_.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    for (const DsField& f : fields) ds_.addFieldDef({f.name, f.type, f.size});
    // The report keeps a pointer to ds_. Since ds_ is declared before exlRep_, it is constructed
    // first and destroyed after the report that points to it.
    exlRep_.DataSet = &ds_;
    exlRep_.Dictionary().SetValue("DateCaption", "");
    setRoutine(routine);
    // The items are the list's rows; each report calls its routine itself.
    WorkQueryOptions = 0;
    SetCountByList(true);
    SetEXLReport(&exlRep_);
}

void TBaseArchivesTrnDM::setRoutine(const char* routine) {
    bindRoutine(proc_, routine);
}

// Each new name starts again with the XXX prefix, so the schema has to be applied after
// setProcName and anew for every routine bound. With an empty schema the prefix stays as written.
void TBaseArchivesTrnDM::bindRoutine(db::StoredProc& proc, const char* routine) {
    proc.setProcName(std::string("XXX.D_OC_ARCHIVES_TRN_PACK.") + routine);
    if (!Schema().empty()) db::setShemaComponent(proc, Schema());
}

void TBaseArchivesTrnDM::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    // Without a session the setting can't be read, and nameField_ keeps its default, NAME.
    if (!Session()) return;
    const core::Variant byReportName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    nameField_ =
        !byReportName.isNull() && byReportName.toString() == "1" ? "NAME_FOR_REPORT" : "NAME";
}

std::string TBaseArchivesTrnDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// Turns the list's current row into a client item. The key's values are later read by ClientKey
// index, so their order here must match that enum. Position kName holds the name after the
// fallback, while kNameForReport holds the raw field, which may be null or blank.
std::unique_ptr<core::TDBItem> TBaseArchivesTrnDM::CreateDBItem(data::DataSet*,
                                                                data::DataSet* list) {
    auto v = [list](const char* name) { return list->fieldByName(name).value(); };
    // A client without a name for reports is named by its name.
    std::string name = list->fieldByName(nameField_).asString();
    if (core::trim(name).empty()) name = list->fieldByName("NAME").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{v("ID"), v("WHO"), core::Variant(name), v("NAME_FOR_REPORT"),
                           v("DOGOVOR")},
        name, list->fieldByName("Client_Full_Name").asString());
}

// The table is reopened before CountData and before any item appends its rows. Derived reports do
// their own preparation first and then call this.
void TBaseArchivesTrnDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    CountData();
}

// RunFor must come first, because AfterQuery reads what the executed routine left in proc_. A null
// item is skipped.
void TBaseArchivesTrnDM::ProcessItem(core::TDBItem* item) {
    if (!item) return;
    RunFor(*item);
    AfterQuery(*item);
}

void TBaseArchivesTrnDM::RunFor(const core::TDBItem& item) {
    setClientParams(proc_, item);
    proc_.execute();
}

void TBaseArchivesTrnDM::setClientParams(db::StoredProc& proc, const core::TDBItem& item) {
    // The parameters are looked up only after the routine is prepared. An already prepared one is
    // reused, so running many clients through it prepares it once.
    if (!proc.isPrepared()) proc.prepare();
    const std::pair<const char*, core::Variant> values[] = {
        {"PID_CLIENT", item.key().at(kId)},
        {"PWHO", item.key().at(kWho)},
        {"P_DATE_OF_START", core::Variant(DT1())},
        {"P_DATE_OF_END", core::Variant(DT2())}};
    // A parameter the routine doesn't declare is passed over, which lets routines with different
    // parameter lists share this method.
    for (const auto& [name, value] : values)
        if (proc.hasParam(name)) proc.param(name).value = value;
}

// ---- service turnover --------------------------------------------------------------------------

TdmTurnoverServiceClient::TdmTurnoverServiceClient(QObject* owner, const ArchiveArgs& a)
    : TBaseArchivesTrnDM(owner, a, "ComTrn", "GET_CLIENT_TRN",
                         {{"ID"},
                          {"Name", data::FieldType::String, 255},
                          {"DATEOF", data::FieldType::DateTime},
                          {"CARDGRAFNUM", data::FieldType::String, 20},
                          {"POS_FULL_NAME", data::FieldType::String, 120},
                          {"POS_ADDRESS", data::FieldType::String, 100},
                          {"SERVICE_NAME", data::FieldType::String, 40},
                          {"OPERATION", data::FieldType::String, 40},
                          {"SCHEME", data::FieldType::String, 40},
                          {"AMOUNT"},
                          {"BEFORE_PRICE"},
                          {"BEFORE_SUMPRICE"},
                          {"AFTER_PRICE"},
                          {"AFTER_DISCOUNT"},
                          {"AFTER_SUMPRICE"},
                          {"CARD_OWNER", data::FieldType::String, 100},
                          {"ID_SERVICE"}}) {
    setObjectName("TdmTurnoverServiceClient");
    // The fields are defined before the table is registered. The registered name is the same as
    // the one defineServiceTotals gives the table.
    defineServiceTotals(ds2_);
    RegisterDataSet("DS_2", &ds2_);
    // The cell addresses are those of the template, so the formats are set before the build copies
    // its rows. Changing the layout of the ComTrn sheet means changing them as well.
    ExlRep().OnBeforeBuild = [this](reportengine::TEXLReport&) {
        SetNumberFormat("N15", "P15", 3);
        SetNumberFormat("Q15", {}, 3);
        SetNumberFormat("N21", "Q21", 3);
        SetNumberFormat("N23", "Q23", 3);
        SetNumberFormat("O26", "Q26", 3);
        SetNumberFormat("M15", {}, 2);
        SetNumberFormat("O15", {}, 2);
    };
    // A line of money (service 1) counts its quantity in money too.
    ExlRep().OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                   int rowInTemplate, int rowInReport, int column,
                                   sheet::Worksheet&, const std::string& value) {
        // Only column 19 of template row 15 triggers this, and the row in the report tells which
        // line to format. If that template row lands on report row 40 and the value is "1", cell
        // L40 gets format 1; with any other value it gets 3.
        if (rowInTemplate != 15 || column != 19) return;
        SetNumberFormat("L" + std::to_string(rowInReport), {}, core::trim(value) == "1" ? 1 : 3);
    };
}

void TdmTurnoverServiceClient::InitResFields() {
    TBaseArchivesTrnDM::InitResFields();
    AddResGroups(0x1E1A, true);
}

void TdmTurnoverServiceClient::BeforeFillDictionary() {
    // The flags are included before the base call, so they are already set when the base does its
    // part.
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfTerminal);
    TBaseArchivesTrnDM::BeforeFillDictionary();
}

void TdmTurnoverServiceClient::PrepareReport() {
    // The totals gather over all clients of a run, so this table is reopened here, once per
    // preparation, and not for each item.
    ds2_.close();
    ds2_.open();
    TBaseArchivesTrnDM::PrepareReport();
}

void TdmTurnoverServiceClient::AfterQuery(const core::TDBItem& item) {
    // The cursor belongs to the run that RunFor has just made for this client, so its rows are
    // copied before the next item executes the routine again.
    const db::RowSet& rows = proc().cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* column) { return rows.value(r, column); };
        const core::Variant service = v("ID_SERVICE");
        // The 17 values follow the field list given in the constructor. The cursor may come
        // without CARDGRAFNUM; the column is then filled with a null so that the later values keep
        // their places.
        DS().appendRecord(
            {item.key().at(kId), item.key().at(kName), v("DATEOF"),
             rows.columnIndex("CARDGRAFNUM") >= 0 ? v("CARDGRAFNUM") : core::Variant(),
             v("POS_FULL_NAME"), v("POS_ADDRESS"), v("SERVICE_NAME"), v("OPERATION"), v("SCHEME"),
             v("AMOUNT"), v("BEFORE_PRICE"), v("BEFORE_SUMPRICE"), v("AFTER_PRICE"),
             v("AFTER_DISCOUNT"), v("AFTER_SUMPRICE"), v("CARD_OWNER"), service});
        // The totals per service of all clients.
        addServiceTotal(ds2_, numberOf(service), v("SERVICE_NAME"),
                        {numberOf(v("AMOUNT")), numberOf(v("BEFORE_SUMPRICE")),
                         numberOf(v("AFTER_DISCOUNT")), numberOf(v("AFTER_SUMPRICE"))});
    }
}

// The service lines are placed by counting back from the end of the output. With rowCount 50 the
// row is 50 + 26 - 36 = 40, and the totals go in at J40:Q40. This holds only while the summary
// stays the last thing on the sheet. With no totals nothing is inserted.
void TdmTurnoverServiceClient::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& sheet, int rowCount,
                                                   int colCount) {
    TBaseArchivesTrnDM::EXLReportAfterBuild(sender, sheet, rowCount, colCount);
    // A line per service of all clients where the summary's row 26 came to stand: the summary
    // (rows 23 to 36 of the template) closes the output.
    const int row = rowCount + kArchiveServiceLinesRow - kArchiveSummaryLastRow;
    if (!ds2_.isEmpty())
        InsertDataSet(ds2_, "J" + std::to_string(row) + ":Q" + std::to_string(row), false);
    TEXLBaseReportDM::AutoFitColumn("J");
}

// ---- client totals
// -------------------------------------------------------------------------------

TArcClientItogReportDM::TArcClientItogReportDM(QObject* owner, const ArchiveArgs& a)
    : TBaseArchivesTrnDM(owner, a, "ClientItog", "GET_CLIENTBALANCE_FULL",
                         {{"ID_Usl"},      {"Usl_Name", data::FieldType::String, 100},
                          {"ID"},          {"Name", data::FieldType::String, 255},
                          {"ID_GROUP"},    {"GROUP_NAME", data::FieldType::String, 100},
                          {"Saldo1"},      {"Saldo2"},
                          {"Incom"},       {"Obsl"},
                          {"Spis"},        {"OP"},
                          {"COMP"},        {"DOGOVOR", data::FieldType::String, 100},
                          {"Saldo12"},     {"AddOnCard"},
                          {"DelFromCard"}, {"Saldo22"},
                          {"op_card"},     {"acc_amount_selling"}}),
      groups_(a.session) {
    setObjectName("TArcClientItogReportDM");
    // Rows arrive client by client, with the services inside each client. This index regroups them
    // by service, then by group, then by name, so that the rows of one service and group stand
    // together. Groups are ordered by their ID, not by their name.
    DS().setIndexFieldNames("ID_Usl;ID_GROUP;Name");
    groups_.setSql(
        "SELECT GR.ID, GR.NAME, GRI.ID AS ID_CLIENT, GRI.WHO\n"
        "  FROM &SHEMA.V_GROUP GR, &SHEMA.V_GRPCLIENT GRI\n"
        " WHERE GR.ID = GRI.ID_GROUP AND GR.WHO = GRI.WHO\n"
        " ORDER BY GR.NAME");
    if (!a.schema.empty()) db::setShemaComponent(groups_, a.schema);
    // The options are read when the layout runs, not in the constructor, so callers can set
    // TotalOnly and WithGroups after creating the report.
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) {
        if (TotalOnly) DeleteBand("MasterData");
        if (!WithGroups) {
            DeleteBand("GroupHeader2");
            DeleteBand("GroupFooter2");
        }
    };
}

// The title passed in is ignored; it depends only on whether the clients are private persons or
// firms.
void TArcClientItogReportDM::SetTitle(const std::string&) {
    TBaseArchivesTrnDM::SetTitle(
        textbank::text(Who() == 0 ? texts::rrstrTotalPersonal : texts::rrstrTotalFirm));
}

// The conditions are joined with AND, so a row must meet each chosen one. With UseIncomes and
// UseInRemainder set the result is "INCOM <> 0 AND Saldo1<>0"; with no option set it is empty, and
// BeforeFillDictionary then sets no filter.
std::string TArcClientItogReportDM::RowFilter() const {
    std::string filter;
    if (UseIncomes) filter = "INCOM <> 0";
    if (UseRealization) filter += filter.empty() ? "OBSL<>0" : " AND Obsl<>0";
    if (UseInRemainder) filter += filter.empty() ? "Saldo1<>0" : " AND Saldo1<>0";
    return filter;
}

void TArcClientItogReportDM::BeforeFillDictionary() {
    TBaseArchivesTrnDM::BeforeFillDictionary();
    SetDictValue("ClientTitle", textbank::text(Who() == 0 ? texts::rrstrClient : texts::rrstrFirm));
    const std::string filter = RowFilter();
    if (!filter.empty()) {
        DS().setFilter(filter);
        DS().setFiltered(true);
    }
}

// The first line that starts with the name and "=" gives the value: "Incomes=1" yields 1 and turns
// UseIncomes on. The text after the sign must begin with an integer, or std::stoi throws.
void TArcClientItogReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TBaseArchivesTrnDM::ApplyOptions(options);
    auto value = [&](const char* name) {
        const std::string prefix = std::string(name) + "=";
        for (const std::string& line : options)
            if (core::startsWithText(line, prefix)) return std::stoi(line.substr(prefix.size()));
        throw core::Error(core::ErrorCategory::Input,
                          GetTitle() + ": " + core::lowerCase(name) + " not found");
    };
    TotalOnly = value("OnlyTotal") == 0;
    UseIncomes = value("Incomes") != 0;
    UseRealization = value("Realization") != 0;
    UseInRemainder = value("InRemainder") != 0;
}

void TArcClientItogReportDM::PrepareReport() {
    // PlusSelect must be set before this call. It changes the routine and the sheet here and the
    // output parameters read in RunFor, and these three have to agree.
    if (PlusSelect) {
        setRoutine("GET_CLIENTBALANCE_FULL_2");
        ExlRep().TemplSheet = "ClientItogPlusSelect";
    }
    if (Session()) {
        groups_.open();
        const db::RowSet names = Session()->fetch("SELECT ID, NAME, MEASUREMENT FROM " + Schema() +
                                                  ".SERVICE WHERE ID BETWEEN 1 AND "
                                                  "10 ORDER BY ID");
        // Cleared first so that a repeated preparation doesn't list services twice. A service
        // without a unit still gets its brackets, as in "name ()".
        services_.clear();
        for (std::size_t r = 0; r < names.size(); ++r)
            services_.emplace_back(names.value(r, "ID").toInt64(),
                                   names.value(r, "NAME").toString() + " (" +
                                       (names.value(r, "MEASUREMENT").isNull()
                                            ? std::string()
                                            : names.value(r, "MEASUREMENT").toString()) +
                                       ")");
    }
    TBaseArchivesTrnDM::PrepareReport();
}

// Runs the routine once per service and appends the row at once, because the next run overwrites
// the output parameters. That is why AfterQuery has nothing to do in this report.
void TArcClientItogReportDM::RunFor(const core::TDBItem& item) {
    // The client's group: the first of the groups by name that holds it.
    double group = 0;
    std::string groupName;
    // WHO is compared along with the ID, so a firm and a private person with the same ID are not
    // confused. A client in no group keeps group 0 and an empty name.
    const db::RowSet& groups = groups_.rows();
    for (std::size_t r = 0; r < groups.size(); ++r)
        if (numberOf(groups.value(r, "ID_CLIENT")) == numberOf(item.key().at(kId)) &&
            numberOf(groups.value(r, "WHO")) == numberOf(item.key().at(kWho))) {
            group = numberOf(groups.value(r, "ID"));
            groupName = groups.value(r, "NAME").toString();
            break;
        }
    for (const auto& [service, name] : services_) {
        // Prepared here already, since PSERVICE is set before the base RunFor gets to its own
        // check.
        if (!proc().isPrepared()) proc().prepare();
        proc().param("PSERVICE").value = core::Variant(double(service));
        if (proc().hasParam("PONLYACCOUNT"))
            proc().param("PONLYACCOUNT").value = core::Variant(0.0);
        TBaseArchivesTrnDM::RunFor(item);
        // A null output counts as 0, both in the row and in the test that skips empty services.
        auto out = [&](const char* p) { return numberOf(proc().param(p).value); };
        std::vector<core::Variant> row;
        row.reserve(20);
        row.emplace_back(double(service));
        row.emplace_back(name);
        row.push_back(item.key().at(kId));
        // The firm by its name for reports, else by its name.
        const core::Variant& forReport = item.key().at(kNameForReport);
        row.push_back(forReport.isNull() || core::trim(forReport.toString()).empty()
                          ? item.key().at(kName)
                          : forReport);
        row.emplace_back(group);
        row.emplace_back(groupName);
        if (!PlusSelect) {
            const double v[7] = {out("P1"), out("P6"), out("P2"), out("P3"),
                                 out("P4"), out("P5"), out("P7")};
            // A service with nothing but zeros gives no row, so a client may appear under some
            // services and not under others.
            if (std::all_of(std::begin(v), std::end(v), [](double x) { return x == 0; })) continue;
            for (double x : v) row.emplace_back(x);
            row.push_back(item.key().at(kContract));
            // The table has 20 fields: six are already filled, then come seven sums and the
            // contract, and these six empty values complete the row for the fields used with
            // PlusSelect.
            for (int i = 0; i < 6; ++i) row.emplace_back();
        } else {
            const char* outs[] = {"P11",
                                  "P12",
                                  "P2",
                                  "P22",
                                  "P3",
                                  "P4",
                                  "P42",
                                  "P5",
                                  "P61",
                                  "P62",
                                  "P7",
                                  "P_CRD_AMOUNT_POSPONED",
                                  "P_ACC_AMOUNT_SELLING"};
            if (std::all_of(std::begin(outs), std::end(outs),
                            [&](const char* p) { return out(p) == 0; }))
                continue;
            // The order is that of the table's fields, not of the parameter numbers: P11 goes to
            // Saldo1 and P61 to Saldo2, while their counterparts P12 and P62 go to Saldo12 and
            // Saldo22 after the contract.
            for (double x :
                 {out("P11"), out("P61"), out("P2"), out("P3"), out("P4"), out("P5"), out("P7")})
                row.emplace_back(x);
            row.push_back(item.key().at(kContract));
            for (double x : {out("P12"), out("P22"), out("P42"), out("P62"),
                             out("P_CRD_AMOUNT_POSPONED"), out("P_ACC_AMOUNT_SELLING")})
                row.emplace_back(x);
        }
        DS().appendRecord(row);
    }
}

}  // namespace pastledger
