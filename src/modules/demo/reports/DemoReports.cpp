/*
 * Builds six spreadsheet reports by filling in-memory tables from queries and stored procedures
 * and handing them to the report engine's base classes. Each constructor picks a template sheet,
 * divides it into bands, binds the main table and finishes with SetEXLReport. Two modules read
 * their main list with one query before calling the base PrepareReport; the other four gather rows
 * client by client, appending each client's result to one table. Such a table has to be open, and
 * emptied of the previous run, before the first client's rows arrive. The client's key, ID first
 * and WHO second, is what ties the list, the queries and the rows together.
 */
#include "DemoReports.h"

#include "reportengine/EXLOperation.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "data/Field.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include "core/FormatSettings.h"

namespace demoreports {

namespace {

using reportengine::TEXLReportBandType;

// The demonstration reports are Russian reports, whatever the workstation's locale; their totals
// are numbers, so that rows inserted after the build cannot put a formula out of step.
void prepareComponent(TEXLReport& report, const char* workbook, const char* sheet) {
    report.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    report.Options.set(reportengine::TEXLReportOption::TotalsAsFormula, false);
    report.SetTemplate(workbook);
    report.TemplSheet = sheet;
}

// Declares the columns of a table that code fills row by row; tables loaded with openInto are not
// passed here. The order of the fields matters, because appendRows and the appendRecord calls
// supply values by position and not by name. The list is taken by value so that each definition
// can be moved into the table.
void defineFields(data::MemTable& table, const char* name, std::vector<data::FieldDef> fields) {
    table.setName(name);
    table.setFormatSettings(core::FormatSettings::ruRU());
    for (auto& field : fields) table.addFieldDef(std::move(field));
}

// Appends the rows of a procedure's cursor, each after the leading values.
void appendRows(data::MemTable& table, const db::RowSet& rows,
                const std::vector<core::Variant>& leading,
                const std::vector<const char*>& columns) {
    // Column positions are looked up once, before the loop. A negative position marks a column the
    // cursor does not have, and the loop turns it into an empty value instead of failing.
    std::vector<int> at;
    for (const char* column : columns) at.push_back(rows.columnIndex(column));
    table.beginLoad(rows.size());
    std::vector<core::Variant> values;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Every record starts again from the leading values, so nothing of the previous row
        // remains. Leading values plus columns must match the table's fields in number and order:
        // the transactions report passes one caption and four columns for its five fields.
        values = leading;
        for (int i : at) values.push_back(i < 0 ? core::Variant() : rows.row(r)[std::size_t(i)]);
        table.loadRecord(values);
    }
    table.endLoad();
}

// Binds the four parameters shared by the per-client procedures. The callers take who from the
// second part of the item's key, while the client number comes from the item itself. The parameter
// names must agree with those bound by hand in TDemoClientTotalsDM::outTotal, which has no item to
// pass.
void setClientParams(db::StoredProc& proc, core::DateTime begin, core::DateTime end, int who,
                     core::TDBItem* item) {
    proc.param("PDATE_OF_START").value = core::Variant(begin);
    proc.param("PDATE_OF_END").value = core::Variant(end);
    proc.param("PWHO").value = core::Variant(std::int64_t(who));
    proc.param("PID_CLIENT").value = core::Variant(item->GetID());
}

// Client items keyed by ID and WHO: the same number may name a firm and a private person.
std::unique_ptr<core::TDBItem> clientItem(data::DataSet* list) {
    const std::int64_t id = list->fieldByName("ID").asInteger();
    const std::string name = list->fieldByName("NAME").asString();
    // The order of the key is a contract: the hooks read at(0) as the ID and at(1) as WHO. The
    // plain name and the caption differ on purpose of use: for ID 15 and the name North the
    // caption is "[15] North", which keeps clients of the same name apart in the rows.
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(id), core::Variant(list->fieldByName("WHO").asInteger())},
        name, "[" + std::to_string(id) + "] " + name);
}

}  // namespace

// ---- TDemoServicesDM -------------------------------------------------------------------------

TDemoServicesDM::TDemoServicesDM(QObject* owner, db::Session* session)
    : TEXLBaseReportDM(owner), session_(session) {
    setObjectName("DemoServicesDM");
    prepareComponent(report_, "DemoReports.xls", "Services");
    // Template row 5 belongs to no band. Rows 7 and 8, inside the summary band, are addressed by
    // number in EXLReportAfterBuild, so moving this band means changing those numbers as well.
    report_.Bands().Define({{TEXLReportBandType::Title, "A1:F3"},
                            {TEXLReportBandType::MasterData, "A4:F4"},
                            {TEXLReportBandType::Summary, "A6:F8"}});
    report_.DataSet = &services_;
    services_.setName("Services");
    currencies_.setName("Currencies");
    RegisterDataSet("Currencies", &currencies_);
    SetEXLReport(&report_);
}

// Fills both tables first and only then calls the base, so the list and the currency block are
// complete when the base method starts. The currency table is not used until EXLReportAfterBuild.
void TDemoServicesDM::PrepareReport() {
    db::Query services(session_);
    // The text carries the &shema placeholder, so it needs the setSchema call that follows. The
    // currency query below names its tables without the placeholder and sets no schema.
    services.setSql(
        "SELECT ID, NAME, MEASUREMENT, SNAME, NDS, INCLUDE FROM &shema.V_SERVICE ORDER BY ID");
    services.setSchema(session_->schema());
    services.openInto(services_);
    // Money (currency 1) is the base currency of the table.
    db::Query currencies(session_);
    // The sum is a subquery per currency, so a currency without transactions keeps its row, with
    // COALESCE turning the missing sum into 0. BETWEEN includes both DT1 and DT2.
    currencies.setSql(
        "SELECT C.ID AS ID_CURRENCY, C.NAME AS CURRENCY, "
        "(SELECT COALESCE(SUM(T.AFTER_SUMPRICE), 0) FROM TRN T WHERE T.ID_CURRENCY = C.ID "
        "AND T.DATEOF BETWEEN :DT1 AND :DT2) AS AMOUNT FROM CURRENCY C ORDER BY C.ID");
    currencies.setParam("DT1", core::Variant(DT1()));
    currencies.setParam("DT2", core::Variant(DT2()));
    currencies.openInto(currencies_);
    TEXLBaseReportDM::PrepareReport();
}

// Reworks the finished sheet after the base has done its own step. Template row numbers no longer
// apply once the list has grown, so GetRowInReport translates them through the summary band.
void TDemoServicesDM::EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report,
                                          int rowCount, int colCount) {
    TEXLBaseReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    const reportengine::TEXLReportBand* summary = GetBandByType(TEXLReportBandType::Summary, 1);
    // Both positions are worked out before anything is removed or inserted, while the sheet still
    // matches the band. The note row lies below the block row, so deleting it leaves blockRow
    // valid; inserting the currencies first could shift the note row away from noteRow.
    const int blockRow = GetRowInReport(7, summary);
    const int noteRow = GetRowInReport(8, summary);
    DeleteRow(noteRow);
    InsertDataSet(currencies_, "A" + std::to_string(blockRow) + ":D" + std::to_string(blockRow),
                  false);
    // The column goes last. It lies to the right of the A:D block just filled, so that block keeps
    // its letters.
    DeleteColumn("F");
}

// ---- TDemoClientTotalsDM ---------------------------------------------------------------------

TDemoClientTotalsDM::TDemoClientTotalsDM(QObject* owner, db::Session* session)
    : TEXLBaseReportDM(owner), session_(session) {
    setObjectName("DemoClientTotalsDM");
    prepareComponent(report_, "DemoReports.xls", "ClientTotals");
    // The data band is two rows high: row 3 is the client's line and row 4 the pattern for the
    // client's services, which PrepareReport names again as A4:D4. The two ranges must be changed
    // together.
    report_.Bands().Define({{TEXLReportBandType::Title, "A1:D2"},
                            {TEXLReportBandType::MasterData, "A3:D4"},
                            {TEXLReportBandType::Summary, "A6:D6"}});
    report_.DataSet = &clients_;
    clients_.setName("Clients");
    // The fields are declared by hand because this table is refilled for each client from a
    // procedure's cursor, whereas clients_ is loaded by openInto.
    defineFields(services_, "Services",
                 {{"SERVICE", data::FieldType::String, 40},
                  {"AMOUNT", data::FieldType::Float},
                  {"SUMMA", data::FieldType::Float},
                  {"TRN_COUNT", data::FieldType::Integer}});
    RegisterDataSet("Services", &services_);
    SetEXLReport(&report_);
}

// Members are destroyed in reverse order of declaration. totals_ is declared last, so it goes
// before the services_ table it points to and before the other members its handler can reach
// through this.
TDemoClientTotalsDM::~TDemoClientTotalsDM() = default;

// Loads the clients, runs the base preparation and then sets up the list that outputs each
// client's services. A repeated call builds a new list and the assignment destroys the earlier
// one, so insertions do not pile up.
void TDemoClientTotalsDM::PrepareReport() {
    db::Query clients(session_);
    clients.setSql("SELECT ID, WHO, NAME FROM &shema.V_CLIENTS ORDER BY WHO, ID");
    clients.setSchema(session_->schema());
    clients.openInto(clients_);
    TEXLBaseReportDM::PrepareReport();
    totals_ = std::make_unique<reportengine::TEXLTotalOrderList>(this);
    totals_->AddInserting("A4:D4", &services_);
    // The handler captures this, so the list must not outlive the module. SetActive comes last,
    // when both the inserted range and the handler are in place.
    totals_->OutTotalEvent = [this](reportengine::TEXLTotalOrderList& sender,
                                    const std::string& templRange, const std::string& range,
                                    int& count) { outTotal(sender, templRange, range, count); };
    totals_->SetActive(true);
}

// Refills services_ for the client of the current main row and then lets the engine output the
// range in its default way. The table is closed and reopened for each client, before the key is
// checked, so the reset does not depend on the procedure being run.
void TDemoClientTotalsDM::outTotal(reportengine::TEXLTotalOrderList& sender,
                                   const std::string& templRange, const std::string& range,
                                   int& count) {
    // The values come back in the order of the names asked for: client[0] is ID and client[1] is
    // WHO. With any other number of values the procedure is skipped, but the default output still
    // takes place.
    const std::vector<core::Variant> client = sender.GetMainDSFieldsValues("ID;WHO");
    services_.close();
    services_.open();
    if (client.size() == 2) {
        db::StoredProc proc(session_);
        proc.setProcName(session_->schema() + ".REPORT_PACK.CLIENT_SERVICES");
        proc.prepare();
        proc.param("PDATE_OF_START").value = core::Variant(DT1());
        proc.param("PDATE_OF_END").value = core::Variant(DT2());
        proc.param("PWHO").value = client[1];
        proc.param("PID_CLIENT").value = client[0];
        proc.execute();
        // No leading values are needed here, since the client stands on its own line above; the
        // four columns fill the four fields of services_ in order.
        appendRows(services_, proc.cursor("RESULT"), {},
                   {"SERVICE", "AMOUNT", "SUMMA", "TRN_COUNT"});
    }
    sender.DefaultOutTotal(templRange, range, count, false);
}

// ---- TDemoCardsDM ----------------------------------------------------------------------------

TDemoCardsDM::TDemoCardsDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* clients)
    : TEXLBaseJXComReportDM(owner, session, std::move(schema), clients),
      query_(session, &Components(), "QCards") {
    setObjectName("DemoCardsDM");
    prepareComponent(report_, "DemoReports.xls", "Cards");
    report_.Bands().Define({{TEXLReportBandType::Title, "A1:C5"},
                            {TEXLReportBandType::MasterData, "A6:C6"},
                            {TEXLReportBandType::Summary, "A8:C8"}});
    defineFields(cards_, "Cards",
                 {{"CLIENT", data::FieldType::String, 60},
                  {"GRAFNUM", data::FieldType::String, 20},
                  {"STATE", data::FieldType::String, 40}});
    report_.DataSet = &cards_;
    // The result has no client name; the hook after the query adds it. That hook reads columns 0
    // and 1 by position, so the order in this SELECT must stay in step with it.
    query_.setSql(
        "SELECT GRAFNUM, SOSTOYANYA FROM &shema.V_CARD WHERE ID_CLIENT = :ID AND WHO = :WHO "
        "ORDER BY GRAFNUM");
    // The cast is unchecked and holds only while the component given to the hook is a db::Query,
    // as query_ is. The ID and WHO of the key are both bound, because the ID alone does not
    // identify a client.
    OnPrepareItemQuery = [](core::TDBItem* item, db::Component* query) {
        auto* q = static_cast<db::Query*>(query);
        q->setParam("ID", item->key().at(0));
        q->setParam("WHO", item->key().at(1));
    };
    // Adds one record per card, repeating the client's caption in each. A client without cards
    // adds nothing.
    OnAfterItemQuery = [this](core::TDBItem* item, db::Component*) {
        for (std::size_t r = 0; r < query_.rows().size(); ++r)
            cards_.appendRecord({core::Variant(item->GetCaption()), query_.rows().row(r)[0],
                                 query_.rows().row(r)[1]});
    };
    SetEXLReport(&report_);
}

std::unique_ptr<core::TDBItem> TDemoCardsDM::CreateDBItem(data::DataSet*, data::DataSet* list) {
    return clientItem(list);
}

// The table is reopened before the base calls because the item hook appends to it; a second run
// would otherwise need the first run's rows cleared elsewhere. CountData follows the base
// preparation.
void TDemoCardsDM::PrepareReport() {
    cards_.close();
    cards_.open();
    TEXLBaseJXComReportDM::PrepareReport();
    CountData();
}

// ---- TDemoCaptionsDM -------------------------------------------------------------------------

TDemoCaptionsDM::TDemoCaptionsDM(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* clients)
    : TEXLBaseVintraReport(owner, session, std::move(schema), clients),
      proc_(session, &Components(), "spServices") {
    setObjectName("DemoCaptionsDM");
    prepareComponent(report_, "DemoReports.xls", "Captions");
    // This report has only a title and a data band; unlike the other five it defines no summary
    // band.
    report_.Bands().Define(
        {{TEXLReportBandType::Title, "A1:C2"}, {TEXLReportBandType::MasterData, "A3:C3"}});
    defineFields(rows_, "Rows",
                 {{"Client_Name", data::FieldType::String, 60}, {"SUMMA", data::FieldType::Float}});
    report_.DataSet = &rows_;
    proc_.setProcName("xxx.REPORT_PACK.CLIENT_SERVICES");
    // The hook ignores the component it is given and binds proc_ directly, the same object whose
    // cursor the next hook reads. WHO is narrowed from 64 bits to int on the way.
    OnPrepareItemQuery = [this](core::TDBItem* item, db::Component*) {
        setClientParams(proc_, DT1(), DT2(), int(item->key().at(1).toInt64()), item);
    };
    // Collapses a client's services into one record with their sum: lines of 100.50 and 49.50 give
    // a single row of 150.00. The row carries the plain name, not the caption with the number.
    OnAfterItemQuery = [this](core::TDBItem* item, db::Component*) {
        double total = 0;
        const db::RowSet& rows = proc_.cursor("RESULT");
        // A client without transactions in the period has no line: a report of such clients
        // alone is empty, and an empty report is neither shown nor mailed.
        if (rows.size() == 0) return;
        const int summa = rows.columnIndex("SUMMA");
        for (std::size_t r = 0; r < rows.size(); ++r)
            total += rows.row(r)[std::size_t(summa)].toDouble();
        rows_.appendRecord({core::Variant(item->name()), core::Variant(total)});
    };
    SetEXLReport(&report_);
}

std::unique_ptr<core::TDBItem> TDemoCaptionsDM::CreateDBItem(data::DataSet*, data::DataSet* list) {
    return clientItem(list);
}

void TDemoCaptionsDM::InitResFields() {
    // The default groups and the totals (bit 10), so the formatted total captions are set too.
    TEXLBaseVintraReport::InitResFields();
    // The base call comes first so that this choice of groups is the one that stands. Shifting 1
    // by 10 gives 1024, which is combined with the default groups and does not replace them.
    SetResGroups(kDefaultGroups | (1u << 10), 0);
}

// Reopens rows_ before the base preparation, since OnAfterItemQuery appends the client sums to it.
void TDemoCaptionsDM::PrepareReport() {
    rows_.close();
    rows_.open();
    TEXLBaseVintraReport::PrepareReport();
    CountData();
}

// ---- TDemoTransactionsDM ---------------------------------------------------------------------

TDemoTransactionsDM::TDemoTransactionsDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* clients)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), clients),
      proc_(session, &Components(), "spTransactions") {
    setObjectName("DemoTransactionsDM");
    prepareComponent(report_, "DemoReports.xls", "Transactions");
    report_.Bands().Define({{TEXLReportBandType::Title, "A1:E3"},
                            {TEXLReportBandType::MasterData, "A4:E4"},
                            {TEXLReportBandType::Summary, "A5:E9"}});
    // CLIENT stands first because AfterQuery passes the caption as the leading value; the other
    // four fields follow the order of the columns it names.
    defineFields(rows_, "Rows",
                 {{"CLIENT", data::FieldType::String, 60},
                  {"DATEOF", data::FieldType::DateTime},
                  {"SERVICE", data::FieldType::String, 40},
                  {"AMOUNT", data::FieldType::Float},
                  {"SUMMA", data::FieldType::Float}});
    report_.DataSet = &rows_;
    proc_.setProcName("xxx.REPORT_PACK.CLIENT_TRANSACTIONS");
    // This assignment replaces whatever flags the base had set, while TDemoTurnoverDM adds its
    // flags to the existing ones.
    LegendFlags = {reportengine::TLegendFlag::lfClient, reportengine::TLegendFlag::lfPOS};
    AutoFitColumn = true;
    AutoFitColumnName = "A";
    SetEXLReport(&report_);
}

std::unique_ptr<core::TDBItem> TDemoTransactionsDM::CreateDBItem(data::DataSet*,
                                                                 data::DataSet* list) {
    return clientItem(list);
}

void TDemoTransactionsDM::PrepareReport() {
    rows_.close();
    rows_.open();
    TEXLBaseJXComReport_OCDM::PrepareReport();
    CountData();
}

// Binding here and reading in AfterQuery both go through GetspProc(), so the parameters and the
// cursor belong to the same procedure object.
void TDemoTransactionsDM::PrepareQuery(core::TDBItem* item) {
    setClientParams(*GetspProc(), DT1(), DT2(), int(item->key().at(1).toInt64()), item);
}

// Copies each transaction of the client as its own row with the caption in front; three
// transactions give three rows with the same caption, and none gives no row.
void TDemoTransactionsDM::AfterQuery(core::TDBItem* item) {
    appendRows(rows_, GetspProc()->cursor("RESULT"), {core::Variant(item->GetCaption())},
               {"DATEOF", "SERVICE", "AMOUNT", "SUMMA"});
}

// ---- TDemoTurnoverDM -------------------------------------------------------------------------

TDemoTurnoverDM::TDemoTurnoverDM(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* clients)
    : TEXLBaseAmountRep(owner, session, std::move(schema), clients),
      proc_(session, &Components(), "spServices") {
    setObjectName("DemoTurnoverDM");
    prepareComponent(report_, "AmountReport_OC.xls", "Turnover");
    report_.Bands().Define({{TEXLReportBandType::Title, "A1:D4"},
                            {TEXLReportBandType::MasterData, "A5:D5"},
                            {TEXLReportBandType::Summary, "A6:D9"}});
    // The table belongs to the base and is reached through DS(); this class only declares its
    // fields. It also leaves PrepareReport and CreateDBItem to the base.
    defineFields(DS(), "DS",
                 {{"CLIENT", data::FieldType::String, 60},
                  {"SERVICE", data::FieldType::String, 40},
                  {"AMOUNT", data::FieldType::Float},
                  {"SUMMA", data::FieldType::Float}});
    report_.DataSet = &DS();
    proc_.setProcName("xxx.REPORT_PACK.CLIENT_SERVICES");
    SetEXLReport(&report_);
}

// The flags are included before the base call so that they are already set while the base does its
// part. Including them keeps any flags set earlier.
void TDemoTurnoverDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    TEXLBaseAmountRep::BeforeFillDictionary();
}

// Takes three of the cursor's columns after the caption, matching the four fields declared on DS()
// in the constructor.
void TDemoTurnoverDM::AfterQuery(core::TDBItem* item) {
    appendRows(DS(), proc_.cursor("RESULT"), {core::Variant(item->GetCaption())},
               {"SERVICE", "AMOUNT", "SUMMA"});
}

}  // namespace demoreports
