/*
 * Builds a sheet with one row per client and a column per service, the columns being made at run
 * time. PrepareReport loads the services and gives them fields in DS, AfterQuery turns a client's
 * rows into one record, and EXLReportBeforeBuild repeats a template column for the services before
 * layout sets the bands to the new width. The order of services_ ties these steps together: a
 * service's index there fixes its place in the record and its column on the sheet. The services
 * must therefore be loaded before the first client's rows arrive.
 */
#include "ServiceMerge.h"

#include "AccountingTexts.h"
#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <cmath>

namespace summarybook {

namespace {

// The designed sheet: the first service column F (its name on row 8, the client's quantity and
// sum on rows 11 and 12, their totals on rows 15 and 16, row 17 the closing row of the
// quantity-only layout), six columns of the template after it; D the client's total.
constexpr int kMergedServiceColumn = 6;
constexpr int kMergedColumnsAfter = 6;

// The DS field definitions and the template's references both take their names from here, so the
// two stay equal; service 7 gives AMT_7.
std::string amountFieldName(const std::string& id) {
    return "AMT_" + id;
}
std::string sumField(const std::string& id) {
    return "SUM_" + id;
}

}  // namespace

TEXLComMerge::TEXLComMerge(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospService_(session, &Components(), "ospService"),
      ospMerge_(session, &Components(), "ospMerge") {
    setObjectName("TEXLComMerge");
    ospService_.setProcName("XXX.BALANCEPACK.GET_ACT_SRV_LIST");
    ospMerge_.setProcName("XXX.BALANCEPACK.GET_MERGE");
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLComMerge::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComMerge";
    // The service columns read the row's fields as DS.<field>.
    exlrptMain.RegisterDataSet("DS", &DS());
    SetDictValue("DateOf", "");
    // layout reads lastColumn_, which EXLReportBeforeBuild sets, so the event has to come after
    // that step.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComMerge::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added to the groups the base class has set, which stay on.
    SetResGroups(ResGroups() | 0x3E06, 0);
}

db::Component* TEXLComMerge::GetWorkQuery() {
    return &ospMerge_;
}

// The active services make two fields each; the sheet must hold a column per service besides
// the template's own.
void TEXLComMerge::PrepareReport() {
    ospService_.execute();
    const db::RowSet& rows = ospService_.cursor("P_DATESET");
    const int count = int(rows.size());
    // With 10 services the last column used is 10 + 6 - 1 + 6 = 21. The test comes before the
    // clearing below, so a refusal leaves the earlier service list as it was.
    if (count + kMergedServiceColumn - 1 + kMergedColumnsAfter > sheet::kMaxColumns)
        throw core::Error(
            core::ErrorCategory::Input,
            textbank::format(texts::rstrTooManyServiceColumns, {std::to_string(count)}));
    // The lists and field definitions are rebuilt from nothing, otherwise a second run would add
    // its services to those of the first.
    services_.clear();
    columns_.clear();
    leftOut_.clear();
    DS().close();
    DS().clearFieldDefs();
    // These five fields take positions 0 to 4 of the record. AfterQuery writes by position and
    // relies on this order.
    addFields(DS(), {number("ID"), text("NAME", 100), number("WHO"), number("CLIENT_ID_IMP"),
                     number("CLIENT_TOTAL")});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Service s{std::to_string(rows.value(r, "SERVICE_ID").toInt64()),
                  rows.value(r, "SERVICE_NAME").toString()};
        // Quantity first, then sum: service i takes positions 5 + 2i and 6 + 2i.
        DS().addFieldDef(number(amountFieldName(s.id).c_str()));
        DS().addFieldDef(number(sumField(s.id).c_str()));
        // The id is copied into the set before s is moved from on the next line.
        columns_.insert(s.id);
        services_.push_back(std::move(s));
    }
    // The base preparation runs last, when the field list of DS is complete.
    TEXLBaseComReportDM::PrepareReport();
}

// A row per client, every service's quantity and sum 0 unless the client was served; a row of a
// service without a column (not active) is left out and named under the report.
void TEXLComMerge::AfterQuery(core::TDBItem* item) {
    // Without services no client gets a row.
    if (services_.empty()) return;
    const db::RowSet& rows = ospMerge_.cursor("P_DATASET");
    std::vector<core::Variant> values = {
        item->key().at(0), core::Variant(item->key().at(1).toString()),
        core::Variant(double(ClientKind)), ospMerge_.param("P_CLIENT_ID_IMP").value,
        core::Variant(0.0)};
    // Three services make 5 + 6 = 11 values; a service the client has no row for keeps its 0.
    values.resize(5 + 2 * services_.size(), core::Variant(0.0));
    double total = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string id = std::to_string(rows.value(r, "SERVICE_ID").toInt64());
        // The skip comes before the sums are added, so a service without a column does not count
        // in the client's total either.
        if (!columns_.count(id)) {
            leftOut_.push_back("[" + std::to_string(std::llround(item->key().at(0).toDouble())) +
                               "] " + item->key().at(1).toString() + " - " + id);
            continue;
        }
        // The search needs no end test, because columns_ holds exactly the ids found in services_.
        std::size_t i = 0;
        while (services_[i].id != id) ++i;
        const core::Variant amount = rows.value(r, "AMOUNT"), sum = rows.value(r, "SUMMA");
        values[5 + 2 * i] = amount.isNull() ? core::Variant(0.0) : amount;
        values[6 + 2 * i] = sum.isNull() ? core::Variant(0.0) : sum;
        total += sum.isNull() ? 0.0 : sum.toDouble();
    }
    values[4] = core::Variant(total);
    // The test looks at the total of the sums, not at the quantities or the number of rows.
    if (!ShowClientsWithoutService && total == 0) return;
    DS().appendRecord(values);
}

void TEXLComMerge::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    SetDictValue("SummaryDataInfo3", textbank::text(textbank::rrstrSymbols) + ":");
    SetDictValue("SummaryDataInfo4", textbank::text(texts::rrstr_smb_FieldNumEXTOfClients));
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// For service 7 in column G, G11 becomes "#DS.AMT_7" and G15 "#SUM(DS.AMT_7)".
void TEXLComMerge::columnLayout(sheet::Worksheet& t, int column, const Service& s) {
    t.setText(8, column, s.name);
    t.setText(11, column, "#DS." + amountFieldName(s.id));
    t.setText(15, column, "#SUM(DS." + amountFieldName(s.id) + ")");
    if (!AmountOnly) {
        t.setText(12, column, "#DS." + sumField(s.id));
        t.setText(16, column, "#SUM(DS." + sumField(s.id) + ")");
    } else {
        // Blanked explicitly, so that nothing carried over from the repeated column shows in the
        // quantity-only layout.
        t.setText(12, column, "");
        t.setText(16, column, "");
    }
    const std::string c = ColumnName(column);
    // Money's quantity in the cost format, other services' in the amount format; sums in cost.
    SetNumberFormat(c + "11", c + "15", s.id == "1" ? 3 : 1);
    SetNumberFormat(c + "12", c + "16:" + c + "17", 3);
}

void TEXLComMerge::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    sender.CloseTemplateUnsaved = true;
    SetNumberFormat("D12", "D16", 2);
    const int count = int(services_.size());
    // The columns must exist before columnLayout writes into them, and both use the designed row
    // numbers, so the row deletions come last.
    repeatColumn(sender, kMergedServiceColumn, 8, 17, count);
    for (int i = 0; i < count; ++i)
        columnLayout(*sender.TemplateSheet(), kMergedServiceColumn + i, services_[std::size_t(i)]);
    // Three services end at column 14 (N). With none, the designed column F still stands and
    // counts as one, giving L.
    lastColumn_ = ColumnName(std::max(count, 1) + kMergedServiceColumn - 1 + kMergedColumnsAfter);
    // Either layout loses exactly one row, 16 or 17, which is why the Summary band ends at the
    // same row in both.
    if (AmountOnly) {
        DeleteRow(16);
    } else {
        DeleteRow(17);
        if (!ShowClientTotal)
            for (int row : {12, 16}) sender.TemplateSheet()->setText(row, 4, "");
    }
}

// Three services give "A11:N12" for a client, or "A11:N11" with quantities only, where the sum row
// stays outside the band.
void TEXLComMerge::layout() {
    SetBandRange("Title", "A1:" + lastColumn_ + "8");
    SetBandRange("MasterData", "A11:" + lastColumn_ + (AmountOnly ? "11" : "12"));
    SetBandRange("Summary", "A15:" + lastColumn_ + (AmountOnly ? "25" : "25"));
}

void TEXLComMerge::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                       int rowCount, int colCount) {
    nameServicesWithoutColumn(report, leftOut_);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
