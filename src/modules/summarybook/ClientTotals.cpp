/*
 * Collects client balances per active service and lays them out in one of two variants.
 * ProcessItem repeats the base's step for each active service, with currentServiceId_ telling
 * PrepareQuery and AfterQuery which service the call is for. GetWorkQuery picks the procedure,
 * data set and template sheet by the card-remainder option, and later steps make the same choice
 * again, so the option must not change during a run. The service column at the right edge steers
 * number formats while the sheet is built and is emptied afterwards.
 */
#include "ClientTotals.h"

#include "reportengine/TEXLBaseAmountRep.h"
#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "data/Field.h"
#include "db/Package.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

namespace summarybook {

namespace {

// The caption groups of the client totals: general captions, totals, grand totals, quantities
// and balances.
constexpr std::uint32_t kClientTotalsResGroups = 0x1F02;

}  // namespace

TEXLComClientItogReportDM::TEXLComClientItogReportDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLClientTotalsBaseDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientBalanceFull_(session, &Components(), "ospGetClientBalanceFull"),
      ospGetClientBalanceFull2_(session, &Components(), "ospGetClientBalanceFull2"),
      oqSelectedServices_(session, &Components(), "oqSelectedServices") {
    setObjectName("TEXLComClientItogReportDM");
    ospGetClientBalanceFull_.setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL");
    ospGetClientBalanceFull2_.setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL_2");
    oqSelectedServices_.setSql(
        "SELECT v.ID FROM &shema.V_SERVICE v\nWHERE v.RACTIVE = 1\n&ORDER &FIELD");
    // The two macros close the statement as ORDER BY ID, so the services are called in id order.
    oqSelectedServices_.setMacroKeyword("ORDER", "ORDER BY");
    oqSelectedServices_.setMacroIdentifier("FIELD", "ID");
    // AfterQuery appends its values by position, so this order is also the order of its
    // appendRecord call: Saldo1 takes P1, Saldo2 takes P6, OS takes P8 and COMP takes P7.
    addFields(DS(),
              {number("ID_Usl"), text("Usl_Name", 50), id(), text("Name", 120), number("ID_GROUP"),
               text("GROUP_NAME", 120), text("OKPO", 20), number("Saldo1"), number("Saldo2"),
               number("Incom"), number("Obsl"), number("Spis"), number("OP"), number("OS"),
               number("COMP"), text("DOGOVOR", 40), text("INN", 30)});
    addPlusSelectHead(true);
    // These follow the shared head and bring the row to 24 fields; INN comes last both here and in
    // the appended record.
    addFields(dsPlusSelect_, {number("op_card"), number("acc_amount_selling"),
                              number("acc_amount_OS"), number("crd_amount_OS"), text("INN", 20)});
    exlrptMain.TemplSheet = "ComClientItogPlusSelect";
    exlrptMain.Title = " ";
    // The procedures give their figures as output parameters; no cursor is read.
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

TEXLComClientItogReportDM::~TEXLComClientItogReportDM() = default;

void TEXLComClientItogReportDM::InitDataModule() {
    TEXLClientTotalsBaseDM::InitDataModule();
    SetDictValue("ClientTitle", {});
    SetDictValue("mainmes", {});
    exlrptMain.OnLayout = [this](reportengine::TEXLReport& r) { layout(r); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        formatCell(band, rowInReport, columnInReport, value);
    };
}

void TEXLComClientItogReportDM::InitResFields() {
    TEXLClientTotalsBaseDM::InitResFields();
    SetResGroups(ResGroups() | kClientTotalsResGroups, 0);
}

// The option and the column change together, since the wider sheet has its service column at V.
// InitDataModule clears the option, so this has to be called after it.
void TEXLComClientItogReportDM::SetPlusSelectRemainder(bool value) {
    options_.plusSelectRemainder = value;
    flagColumn_ = value ? "V" : "P";
}

// Besides returning the procedure, this points the report at the matching data set and sheet,
// replacing the template named in the constructor.
db::Component* TEXLComClientItogReportDM::GetWorkQuery() {
    if (options_.plusSelectRemainder) {
        exlrptMain.DataSet = &dsPlusSelect_;
        exlrptMain.TemplSheet = "ComClientItogPlusSelect";
        return &ospGetClientBalanceFull2_;
    }
    exlrptMain.DataSet = &DS();
    exlrptMain.TemplSheet = "ComClientItog";
    return &ospGetClientBalanceFull_;
}

std::unique_ptr<core::TDBItem> TEXLComClientItogReportDM::CreateDBItem(data::DataSet*,
                                                                       data::DataSet* list) {
    // The key is read by position later: 0 id, 1 name, 2 and 3 the group, 4 contract, 5 OKPO, 6
    // INN. AfterQuery takes 5 before 4, because OKPO stands earlier in the rows than the contract.
    core::TDBItem::Key key{core::Variant(listNumber(*list, "ID")),
                           core::Variant(listText(*list, NameField().c_str())),
                           core::Variant(listNumber(*list, "ID_GROUP")),
                           core::Variant(listText(*list, "GROUP_NAME")),
                           core::Variant(listText(*list, "DOGOVOR")),
                           core::Variant(listText(*list, "OKPO")),
                           core::Variant(listText(*list, "INN"))};
    const std::string caption = listText(*list, "Caption");
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

// With 40 clients and 6 active services the base step runs 240 times; without active services a
// client adds no rows.
void TEXLComClientItogReportDM::ProcessItem(core::TDBItem* item) {
    currentServiceId_ = 0;
    oqSelectedServices_.close();
    oqSelectedServices_.open();
    // The loop holds its own copy of the rows, so it does not depend on the query while the base
    // step runs.
    const db::RowSet services = oqSelectedServices_.rows();
    for (std::size_t i = 0; i < services.size(); ++i) {
        currentServiceId_ = int(services.value(i, "ID").toInt64());
        TEXLClientTotalsBaseDM::ProcessItem(item);
    }
}

void TEXLComClientItogReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLClientTotalsBaseDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    proc->param("PSERVICE").value = core::Variant(std::int64_t(currentServiceId_));
    // Both procedures take the service, but PONLYACCOUNT is set for the standard one alone.
    if (proc == &ospGetClientBalanceFull_)
        ospGetClientBalanceFull_.param("PONLYACCOUNT").value = core::Variant(std::int64_t(0));
}

std::string TEXLComClientItogReportDM::GetServiceCaption(int serviceId) {
    std::string name, measurement;
    // serviceInfo_ is created in the base's InitDataModule, which therefore has to run before the
    // first caption is asked for.
    serviceInfo_->GetServiceInfo(serviceId, name, measurement);
    return name + " (" + measurement + ")";
}

void TEXLComClientItogReportDM::AfterQuery(core::TDBItem* item) {
    const core::TDBItem::Key& k = item->key();
    const core::Variant service{double(currentServiceId_)};
    if (GetspProc() == &ospGetClientBalanceFull_) {
        double p[8];
        bool any = false;
        for (int i = 0; i < 8; ++i) {
            // Index i reads the parameter numbered i + 1, so p[0] is P1 and p[7] is P8.
            p[i] = outNumber(ospGetClientBalanceFull_, ("P" + std::to_string(i + 1)).c_str());
            any = any || p[i] != 0;
        }
        // The figures are tested one by one and not as a sum: an opening balance of 100 used up to
        // a closing 0 keeps its row, and so would 50 beside -50.
        if (any)
            DS().appendRecord({service, core::Variant(GetServiceCaption(currentServiceId_)),
                               k.at(0), k.at(1), k.at(2), k.at(3), k.at(5), p[0], p[5], p[1], p[2],
                               p[3], p[4], p[7], p[6], k.at(4), k.at(6)});
        return;
    }
    db::StoredProc& proc = ospGetClientBalanceFull2_;
    auto v = [&](const char* name) { return outNumber(proc, name); };
    bool any = false;
    for (const char* name : {"P11", "P12", "P2", "P3", "P4", "P5", "P61", "P62", "P7", "P22", "P42",
                             "P_CRD_AMOUNT_POSPONED", "P_ACC_AMOUNT_SELLING"})
        any = any || v(name) != 0;
    if (!any) return;
    // The values follow the field order set in the constructor: P11 and P61 are the account's
    // Saldo1 and Saldo2, P12 and P62 the cards' Saldo12 and Saldo22.
    dsPlusSelect_.appendRecord({service,
                                core::Variant(GetServiceCaption(currentServiceId_)),
                                k.at(0),
                                k.at(1),
                                k.at(2),
                                k.at(3),
                                k.at(5),
                                v("P11"),
                                v("P61"),
                                v("P2"),
                                v("P3"),
                                v("P4"),
                                v("P5"),
                                v("P7"),
                                k.at(4),
                                v("P12"),
                                v("P22"),
                                v("P42"),
                                v("P62"),
                                v("P_CRD_AMOUNT_POSPONED"),
                                v("P_ACC_AMOUNT_SELLING"),
                                v("P_ACC_AMOUNT_OS"),
                                v("P_CRD_AMOUNT_OS"),
                                k.at(6)});
}

void TEXLComClientItogReportDM::BeforeFillDictionary() {
    TEXLClientTotalsBaseDM::BeforeFillDictionary();
    SetDictValue("ClientTitle", textbank::text(ClientKind == PrivatePersons ? textbank::rrstrClient
                                                                            : textbank::rrstrFirm));
    const core::Variant currency = PARAM_PACK().execFunc("GET_MAIN_MES");
    MainCurrency = currency.isNull() ? std::string() : currency.toString();
    SetDictValue("mainmes", MainCurrency);
    // The client options keep the rows they ask for in both variants.
    const std::string filter = options_.filterText();
    // Both data sets have Incom, Obsl and Saldo1, so one filter text fits either.
    data::MemTable& rows = options_.plusSelectRemainder ? dsPlusSelect_ : DS();
    rows.setFilter(filter);
    // With no option set the text is empty and filtering is switched off, which also ends a filter
    // left from an earlier run.
    rows.setFiltered(!filter.empty());
}

void TEXLComClientItogReportDM::AfterCountData() {
    TEXLClientTotalsBaseDM::AfterCountData();
    // Ordered once every call is in (ordering after each added row sorted them again each time).
    data::MemTable& rows = options_.plusSelectRemainder ? dsPlusSelect_ : DS();
    // The service leads the index because the rows are grouped by it; with the split, the client
    // group comes next so that its rows stand together.
    rows.setIndexFieldNames(SplitByGroups ? "ID_Usl;ID_GROUP;ID" : "ID_Usl;ID");
}

void TEXLComClientItogReportDM::PrepareReport() {
    // Closing and opening empties the card-remainder rows before the base prepares the run;
    // otherwise a second run would add to the first.
    dsPlusSelect_.close();
    dsPlusSelect_.open();
    TEXLClientTotalsBaseDM::PrepareReport();
    LegendFlags = {};
}

// The layout of this build: the bands end at the service column, the rows go for totals only,
// the client groups go without the split.
void TEXLComClientItogReportDM::layout(reportengine::TEXLReport& report) {
    // Ranges are set by band position, so this comes before the deletions, which can shift
    // positions. In the standard variant position 3 gets A11:P11, with card remainders A11:V11.
    reportengine::TEXLReportBands& bands = report.Bands();
    const std::string& f = flagColumn_;
    const std::pair<int, std::string> ranges[] = {{3, "A11:" + f + "11"},
                                                  {4, "A12:" + f + "12"},
                                                  {5, "A13:" + f + "13"},
                                                  {6, "A14:" + f + "25"}};
    for (const auto& [position, range] : ranges)
        if (position < bands.GetCount()) bands.GetItem(position)->SetRange(range);
    // A band is looked up before it is deleted, so a template without it is left as it is.
    if (options_.onlyTotal && FindBand("MasterData")) DeleteBand("MasterData");
    if (!SplitByGroups) {
        if (FindBand("GroupHeader2")) DeleteBand("GroupHeader2");
        if (FindBand("GroupFooter2")) DeleteBand("GroupFooter2");
    }
}

void TEXLComClientItogReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLClientTotalsBaseDM::EXLReportBeforeBuild(sender);
    if (!options_.plusSelectRemainder) SetNumberFormat("J11:J13", {}, 3);
    if (options_.onlyTotal) SetNumberFormat("A13:T13", {}, 1);
    // A width of 0 hides column F without moving the columns after it, so the flag column keeps
    // its letter.
    if (!ForFirms) setColumnWidth(sender, "F", 0);
}

void TEXLComClientItogReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInReport,
                                           int columnInReport, const std::string& value) {
    formatRowByFlag(band, rowInReport, columnInReport, value, flagColumn_,
                    {"MasterData", "GroupFooter1 - GH1", "GroupFooter2 - GH2"},
                    options_.plusSelectRemainder ? std::vector<std::string>{"H:T"}
                                                 : std::vector<std::string>{"H:I", "K:N"});
}

void TEXLComClientItogReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    // The flags are needed until the last cell is formatted, so they are emptied here and not
    // during the build.
    clearColumn(report, flagColumn_);
    TEXLClientTotalsBaseDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
