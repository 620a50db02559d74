/*
 * Runs the window in which points of sale or their groups are marked, report parameters are set
 * and the chosen reports are built. The tab in front sets groupMode_, which decides the data set
 * that feeds the reports, the catalogue entries that can be ticked and several parameter boxes.
 * Picker panels keep their choices in selections_ or issuerGroups_, and paramChanged keeps
 * dependent controls consistent. For a report, FormReport asks the dispatch entry for a refusal, a
 * module class and options, has the matching make function create the data module, and prepares
 * it. Firm parameters are read in FormShow, before the agent reports use them.
 */
#include "TRepPosFrm.h"

#include "ActRevise.h"
#include "AgentReports.h"
#include "AgentTurnover.h"
#include "CardTurnover.h"
#include "ClientKinds.h"
#include "ClientTurnover.h"
#include "DailySales.h"
#include "ListingReports.h"
#include "OperationReports.h"
#include "OutletCatalogue.h"
#include "OutletDispatch.h"
#include "OutletListReports.h"
#include "OutletPages.h"
#include "OutletbookTexts.h"
#include "POSReports.h"
#include "SchemeTurnover.h"
#include "ShiftTurnover.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TQMVBaseDM.h"
#include "framework/TReportObject.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include "core/DateTime.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace outletbook {

namespace {

using textbank::qs;

using V = core::Variant;

// The light green of the highlighted catalogue rows.
const QColor kHighlight(0xBB, 0xFF, 0xBB);

// The hidden columns are not shown but still matter: GetReportSource reads ID_POS, ID_EMITENT,
// ID_FILIALA and NAME from this list, and the filters test MYEMITENT and MYFILIAL. The choices
// count from 0, so chosen = 2 starts both filters at "all", the choice without a condition.
// filtersChanged relies on these same numbers.
framework::ListSpec posList() {
    return {.from = "&SHEMA.V_POS_REP V",
            .columns = {{"CAPTION", &texts::rstrColPosCaption},
                        {"ADRES", &textbank::rstrColAddress},
                        {"E_MAIL", &texts::rstrColEmail},
                        {"USE_ALTERN_MEASUREMENT", &texts::rstrColAlternMes}},
            .hidden = {"ID_EMITENT", "ID_FILIALA", "ID_POS", "MYEMITENT", "MYFILIAL", "NAME"},
            .orderBy = "ID_POS, ID_EMITENT, ID_FILIALA",
            .marked = true,
            .hint = &texts::rstrTabPos,
            .queryName = "OraQuery1",
            .filters = {{.name = "rgEmitentPOS",
                         .caption = &texts::rstrByIssuer,
                         .choices = {{&texts::rstrOwn, "V.MYEMITENT = 1"},
                                     {&texts::rstrForeign, "V.MYEMITENT = 0"},
                                     {&textbank::rstrAll}},
                         .chosen = 2},
                        {.name = "rgFilialPOS",
                         .caption = &texts::rstrByBranch,
                         .choices = {{&texts::rstrOwn, "V.MYFILIAL = 1"},
                                     {&texts::rstrForeign, "V.MYFILIAL = 0"},
                                     {&textbank::rstrAll}},
                         .chosen = 2}}};
}

// The session lists of a report, through the window's packages and queries.
class PackageLists : public DispatchLists {
public:
    // Keeps references to the window's packages and a copy of the schema name. FormReport creates
    // it on the stack, so an object of this class must not be kept beyond that call.
    PackageLists(db::Session* session, std::string schema, db::Package& temp, db::Package& pos,
                 db::Package& select)
        : session_(session), schema_(std::move(schema)), temp_(temp), pos_(pos), select_(select) {}
    void call(const std::string& package, const std::string& routine,
              const std::vector<V>& values) override {
        of(package).execProc(routine, values);
    }
    std::string constant(const std::string& package, const std::string& name) override {
        return of(package).variable(name).toString();
    }
    // Chooses one of three queries by name. The last one is the only one that takes a group, so
    // the group argument has no effect for oquGroup and oqClients.
    std::vector<std::pair<V, V>> rows(const std::string& name, const V& group) override {
        db::Query q(session_);
        if (name == "oquGroup")
            q.setSql("SELECT P.ID AS ID, P.WHO AS SID FROM &SHEMA.V_GROUP P ORDER BY P.ID");
        else if (name == "oqClients")
            q.setSql(
                "SELECT CL.ID, GET_WHO(CL.WHO) AS SID FROM &SHEMA.V_BGLCLIENT CL "
                "ORDER BY CL.ID");
        else
            q.setSql(
                "SELECT T.ID, GET_WHO(T.WHO) AS SID FROM &SHEMA.V_GRPCLIENT T "
                "WHERE T.ID_GROUP = :pID_GROUP ORDER BY T.ID");
        // The texts contain the &SHEMA placeholder, so the schema is applied after the SQL is
        // chosen and before the query opens.
        db::setShemaComponent(q, schema_);
        if (name == "oqClientsGroupItems") q.setParam("pID_GROUP", group);
        q.open();
        // The values are copied out as pairs of ID and SID because the query, with its rows, ends
        // with this function.
        std::vector<std::pair<V, V>> out;
        for (std::size_t r = 0; r < q.rows().size(); ++r)
            out.emplace_back(q.rows().value(r, "ID"), q.rows().value(r, "SID"));
        return out;
    }

private:
    // A package name other than the two tested here ends up at the temporary tables package, with
    // no error for a misspelt name.
    db::Package& of(const std::string& package) {
        if (package == "POS_BALANCE_PACK") return pos_;
        if (package == "TEMP_SELECT_PACK") return select_;
        return temp_;
    }
    db::Session* session_;
    std::string schema_;
    db::Package& temp_;
    db::Package& pos_;
    db::Package& select_;
};

// The panels whose empty text is blank rather than "all".
bool blankWhenEmpty(const std::string& panel) {
    // rfind with position 0 is a prefix test: EditPanel_CRD and EditPanel_CLNTDaily match, while a
    // name with that text further on does not.
    return panel.rfind("EditPanel_", 0) == 0 || panel == "edpGroupFirm" ||
           panel == "edpGroupPerson" || panel == "edpanAgentEmit";
}

// The lists that start marked "all".
bool allAtStart(const std::string& panel) {
    // Asked in three places: when the lists are created, when a panel is cleared, and when a
    // client pick comes back empty. A panel named here therefore returns to "all" on clearing,
    // while another one returns to an empty list.
    for (const char* name :
         {"edpanClients", "edpanClientsGroups", "edtClientSelectA6", "edtClientGrA6", "edpEmitent",
          "edpGroupEmitent", "edpClientGroupFull", "edpanAgentRepServices", "edtServiceA6"})
        if (panel == name) return true;
    return false;
}

// A null option reads as false, so a dispatch entry need not supply the flags that are off.
bool flagOf(const ReportOptions& options, const char* name) {
    const V value = option(options, name);
    return !value.isNull() && value.toBool();
}

}  // namespace

// The data modules of the reports built so far, by the class the dispatch names, with their
// options.
TEXLBasePOSOCRepDM* TRepPosFrm::makeService(TRepPosFrm& w, const std::string& moduleClass,
                                            const ReportOptions& o) {
    // Both branches meet in a TEXLServiceDM pointer, so one set of assignments serves both
    // classes. The option names are plain strings that must match those the dispatch writes. The
    // compiler does not notice a misspelt one, and flagOf turns a null result into false.
    TEXLServiceDM* dm =
        moduleClass == "TEXLServiceGood"
            ? framework::TQMVBaseDM::Create<TEXLServiceGood>(nullptr, w.GetSession(), w.GetShema(),
                                                             w.FReportSource, w.moduleFolder())
            : framework::TQMVBaseDM::Create<TEXLServiceDM>(nullptr, w.GetSession(), w.GetShema(),
                                                           w.FReportSource, w.moduleFolder());
    dm->SortTypeClient = int(option(o, "SortTypeClient").toInt64());
    dm->PriceTerm = flagOf(o, "PriceTerm");
    dm->ShowPOSAddress = flagOf(o, "ShowPOSAddress");
    dm->IntEmitents = flagOf(o, "IntEmitents");
    dm->ExtEmitents = flagOf(o, "ExtEmitents");
    dm->SeparateFixPrice = flagOf(o, "SeparateFixPrice");
    dm->UseDiscontFP = flagOf(o, "UseDiscontFP");
    dm->EmitentGroupID = int(option(o, "EmitentGroupID").toInt64());
    dm->EmitentDetails = flagOf(o, "EmitentDetails");
    dm->ShowPOSCurrency = flagOf(o, "ShowPOSCurrency");
    dm->ShowServiceTotal = flagOf(o, "ShowServiceTotal");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makePrice(TRepPosFrm& w, const std::string&,
                                          const ReportOptions& o) {
    // Much the same options as in makeService, but without the client sorting and the currency
    // flag, and with PriceTotal and AmountSummary, which belong to the price report.
    auto* dm = framework::TQMVBaseDM::Create<TEXLPrice>(nullptr, w.GetSession(), w.GetShema(),
                                                        w.FReportSource, w.moduleFolder());
    dm->PriceTotal = flagOf(o, "PriceTotal");
    dm->PriceTerm = flagOf(o, "PriceTerm");
    dm->AmountSummary = flagOf(o, "AmountSummary");
    dm->ShowPOSAddress = flagOf(o, "ShowPOSAddress");
    dm->SeparateFixPrice = flagOf(o, "SeparateFixPrice");
    dm->UseDiscontFP = flagOf(o, "UseDiscontFP");
    dm->EmitentGroupID = int(option(o, "EmitentGroupID").toInt64());
    dm->EmitentDetails = flagOf(o, "EmitentDetails");
    dm->IntEmitents = flagOf(o, "IntEmitents");
    dm->ExtEmitents = flagOf(o, "ExtEmitents");
    dm->ShowServiceTotal = flagOf(o, "ShowServiceTotal");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeClient(TRepPosFrm& w, const std::string& moduleClass,
                                           const ReportOptions& o) {
    // One class serves several reports here: the class name goes on to the constructor, and
    // makerOf asks TEXLClientTurnover itself which names belong to it.
    auto* dm = framework::TQMVBaseDM::Create<TEXLClientTurnover>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder(), moduleClass);
    dm->PriceGroup = flagOf(o, "PriceGroup");
    dm->ExtClients = flagOf(o, "ExtClients");
    dm->IntClients = flagOf(o, "IntClients");
    dm->ShowVAT = flagOf(o, "ShowVAT");
    dm->ShowSRVTotal = flagOf(o, "ShowSRVTotal");
    dm->TermPrice = flagOf(o, "TermPrice");
    dm->ShowCardHolder = flagOf(o, "ShowCardHolder");
    dm->ShowDetailPOS = flagOf(o, "ShowDetailPOS");
    dm->ShowServiceTotal = flagOf(o, "ShowServiceTotal");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeLocked(TRepPosFrm& w, const std::string& moduleClass,
                                           const ReportOptions& o) {
    // Two class names share this module, and the last constructor argument is true for the
    // "OnTerm" one. Two options arrive under other names than the fields they fill:
    // OnlyWorkingTerminals goes to InWorkOnly and BlockedOnAll to InOneTerm. A search for the
    // field name alone will not find the place where the dispatch sets it.
    auto* dm = framework::TQMVBaseDM::Create<TdmEXLPOSLockedEmitents>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder(),
        moduleClass == "TdmEXLPOSLockedEmitentsOnTerm");
    dm->InWorkOnly = int(option(o, "OnlyWorkingTerminals").toInt64());
    dm->InOneTerm = flagOf(o, "BlockedOnAll");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeTariffHistory(TRepPosFrm& w, const std::string&,
                                                  const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TdmEXLPOSTariffHistory>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->ShowIncomingTariff = flagOf(o, "ShowIncomingTariff");
    dm->OnlyTermServices = flagOf(o, "OnlyTermServices");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeClientGroups(TRepPosFrm& w, const std::string&,
                                                 const ReportOptions&) {
    return framework::TQMVBaseDM::Create<TEXLGroupPosGroupClientDM>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeListing(TRepPosFrm& w, const std::string& moduleClass,
                                            const ReportOptions& o) {
    // TariffDate, SelectType and OrderIndex are assigned when the option holds a value. Otherwise
    // the module keeps its own initial setting, so these three must not be turned into plain
    // assignments like the flags around them.
    auto* dm = framework::TQMVBaseDM::Create<TEXLListingDM>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder(), moduleClass);
    const V day = option(o, "TariffDate");
    if (!day.isNull()) dm->TariffDate = day.toDateTime();
    dm->ShowDateBeginPrice = flagOf(o, "ShowDateBeginPrice");
    dm->IntClients = flagOf(o, "IntClients");
    dm->ExtClients = flagOf(o, "ExtClients");
    if (!option(o, "SelectType").isNull()) dm->SelectType = int(option(o, "SelectType").toInt64());
    dm->ShowPrice = flagOf(o, "ShowPrice");
    if (!option(o, "OrderIndex").isNull()) dm->OrderIndex = int(option(o, "OrderIndex").toInt64());
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeServiceOperations(TRepPosFrm& w, const std::string&,
                                                      const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPosServiceTrn>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->PriceTerm = flagOf(o, "PriceTerm");
    dm->ShowPOSAddress = flagOf(o, "ShowPOSAddress");
    dm->SeparateZQKTrn = flagOf(o, "SeparateZQKTrn");
    dm->ShowCardHolders = flagOf(o, "ShowCardHolders");
    dm->DetailOnPOS = flagOf(o, "DetailOnPOS");
    dm->EmitentDetails = flagOf(o, "EmitentDetails");
    dm->IntEmitents = flagOf(o, "IntEmitents");
    dm->ExtEmitents = flagOf(o, "ExtEmitents");
    dm->ServiceTotal = flagOf(o, "ServiceTotal");
    dm->ShowPOSCurrency = flagOf(o, "ShowPOSCurrency");
    // The issuer group and the two quantity limits are optional. A null leaves the module's own
    // starting value in place, so "no limit given" stays different from a limit of 0.
    if (!option(o, "EmitentGroupID").isNull())
        dm->EmitentGroupID = int(option(o, "EmitentGroupID").toInt64());
    if (!option(o, "QtyFrom").isNull()) dm->QtyFrom = option(o, "QtyFrom").toDouble();
    if (!option(o, "QtyTo").isNull()) dm->QtyTo = option(o, "QtyTo").toDouble();
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeIssuerOperations(TRepPosFrm& w, const std::string&,
                                                     const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPOSEmitService>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->SeparateZQKTrn = flagOf(o, "SeparateZQKTrn");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeClientKinds(TRepPosFrm& w, const std::string&,
                                                const ReportOptions& o) {
    // The group options hold ID lists as text, while the report takes a single firm group and a
    // single person group. The names of the groups come as separate options and default to an
    // empty text when null.
    auto* dm = framework::TQMVBaseDM::Create<TEXLClntKind>(nullptr, w.GetSession(), w.GetShema(),
                                                           w.FReportSource, w.moduleFolder());
    dm->ShowSumPrice = flagOf(o, "ShowSumPrice");
    dm->SplitBalance = flagOf(o, "SplitBalance");
    // The first group of each list.
    auto first = [&](const char* name) -> std::int64_t {
        const std::string ids =
            option(o, name).isNull() ? std::string() : option(o, name).toString();
        // Takes the number before the first comma: "12,15" gives 12. Without a comma find returns
        // npos and substr takes the whole text, so "12" also gives 12. A null or empty option
        // gives -1, and stoll throws on a text that does not start with a number.
        return ids.empty() ? -1 : std::stoll(ids.substr(0, ids.find(',')));
    };
    dm->FirmGroup = first("FirmGroups");
    dm->PersonGroup = first("PersonGroups");
    dm->FirmGroupName =
        option(o, "FirmGroupName").isNull() ? std::string() : option(o, "FirmGroupName").toString();
    dm->PersonGroupName = option(o, "PersonGroupName").isNull()
                              ? std::string()
                              : option(o, "PersonGroupName").toString();
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeSchemeTurnover(TRepPosFrm& w, const std::string&,
                                                   const ReportOptions& o) {
    // FPTotals has an effect together with SchemaDetail only. The window keeps the two in step, as
    // paramChanged unchecks chkFPTotals when chbSchemaTRNDetail is switched off.
    auto* dm = framework::TQMVBaseDM::Create<TdmPOSServiceTurnoverInSchemesCut>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->SchemaDetail = flagOf(o, "SchemaDetail");
    dm->DivideOnCurrency = flagOf(o, "DivideOnCurrency");
    dm->PriceSeparate = flagOf(o, "PriceSeparate");
    dm->TermPrice = flagOf(o, "TermPrice");
    dm->OnlyAmount = flagOf(o, "OnlyAmount");
    dm->FPTotals = flagOf(o, "FPTotals");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeCrediting(TRepPosFrm& w, const std::string&,
                                              const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLCrediting>(nullptr, w.GetSession(), w.GetShema(),
                                                            w.FReportSource, w.moduleFolder());
    // A null TypeTrn leaves the module's own value. The other options are assigned whatever they
    // hold.
    if (!option(o, "TypeTrn").isNull()) dm->TypeTrn = option(o, "TypeTrn").toString();
    dm->OrderIndex = int(option(o, "OrderIndex").toInt64());
    dm->ShowEmission = flagOf(o, "ShowEmission");
    dm->SelfCard = int(option(o, "SelfCard").toInt64());
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeOperations2(TRepPosFrm& w, const std::string&,
                                                const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPOSClntTrn>(nullptr, w.GetSession(), w.GetShema(),
                                                             w.FReportSource, w.moduleFolder());
    dm->ShowCardHolder = flagOf(o, "ShowCardHolder");
    dm->SeparateZQKTrn = flagOf(o, "SeparateZQKTrn");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeDailySales(TRepPosFrm& w, const std::string&,
                                               const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TdmQuantitySalesAtPos>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->ByQuantity = flagOf(o, "ByQuantity");
    dm->SelectType = int(option(o, "SelectType").toInt64());
    dm->DivideTerm = flagOf(o, "DivideTerm");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeClientVat(TRepPosFrm& w, const std::string&,
                                              const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLCln2Rep>(nullptr, w.GetSession(), w.GetShema(),
                                                          w.FReportSource, w.moduleFolder());
    dm->IntClients = flagOf(o, "IntClients");
    dm->ExtClients = flagOf(o, "ExtClients");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeCardTurnover(TRepPosFrm& w, const std::string&,
                                                 const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLCardTurnover>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->ShowTotalSum = flagOf(o, "ShowTotalSum");
    dm->DetailByPOS = flagOf(o, "DetailByPOS");
    // The option is a number rather than a flag: 1 sorts by service, and another value leaves this
    // sorting off.
    dm->SortByService = option(o, "SortByService").toInt64() == 1;
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeActRevise(TRepPosFrm& w, const std::string&,
                                              const ReportOptions& o) {
    // The firm name and the two signatories' names come as texts. The window keeps such texts
    // between sessions through readSettings and SaveFormSettings.
    auto* dm = framework::TQMVBaseDM::Create<TdmPOSActRevise>(nullptr, w.GetSession(), w.GetShema(),
                                                              w.FReportSource, w.moduleFolder());
    dm->OnlyTotal = flagOf(o, "OnlyTotal");
    dm->NeedAmountTotals = flagOf(o, "NeedAmountTotals");
    dm->DirectorName = option(o, "DirectorName").toString();
    dm->MainAccountantName = option(o, "MainAccountantName").toString();
    dm->ReviseFirmName = option(o, "ReviseFirmName").toString();
    dm->ShowTrnCount = int(option(o, "ShowTrnCount").toInt64());
    dm->PriceTerm = flagOf(o, "PriceTerm");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeShiftTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                  const ReportOptions& o) {
    // The class name selects the shape inside TEXLShiftTurnover, which throws for a name it does
    // not know. makerOf has already tested the name with isShiftClass, so that case does not arise
    // on this path.
    auto* dm = framework::TQMVBaseDM::Create<TEXLShiftTurnover>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder(), moduleClass);
    dm->SelectType = int(option(o, "SelectType").toInt64());
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeIssuerServices(TRepPosFrm& w, const std::string&,
                                                   const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLServiceEmitentPOSRep>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->AllowIntClients = flagOf(o, "AllowIntClients");
    dm->AllowExtClients = flagOf(o, "AllowExtClients");
    dm->ShowPosAddress = flagOf(o, "ShowPosAddress");
    dm->ShowSrvTotals = flagOf(o, "ShowSrvTotals");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeCardTransactions(TRepPosFrm& w, const std::string&,
                                                     const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPOSTrnCardDM>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->TrnCountMin = option(o, "TrnCountMin").toInt64();
    dm->MinAmount = option(o, "MinAmount").toDouble();
    dm->MinAfterSumPrice = option(o, "MinAfterSumPrice").toDouble();
    dm->OrderBy = option(o, "OrderBy").toString();
    // Handed over as the variant itself, unlike its neighbours, so a null stays a null for the
    // module to interpret.
    dm->IntervalType = option(o, "IntervalType");
    dm->IsGroupMode = flagOf(o, "IsGroupMode");
    dm->ShowOnlyDebet = flagOf(o, "ShowOnlyDebet");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeClientColumns(TRepPosFrm& w, const std::string&,
                                                  const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLClnt3>(nullptr, w.GetSession(), w.GetShema(),
                                                        w.FReportSource, w.moduleFolder());
    dm->UseOwnClients = flagOf(o, "UseOwnClients");
    dm->UseOtherClients = flagOf(o, "UseOtherClients");
    // Goes through a setter and not a plain field, unlike the two flags before it.
    dm->SetCalcType(int(option(o, "CalcType").toInt64()));
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeIssuerTurnover(TRepPosFrm& w, const std::string&,
                                                   const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPOSEmtBalance>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    dm->IssuerMode = int(option(o, "IssuerMode").toInt64());
    dm->PriceBreakdown = flagOf(o, "PriceBreakdown");
    dm->TerminalPrices = flagOf(o, "TerminalPrices");
    dm->ShowPOSAddress = flagOf(o, "ShowPOSAddress");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeAgentServices(TRepPosFrm& w, const std::string& moduleClass,
                                                  const ReportOptions& o) {
    // Four agent reports share the settings below through their common base class, so the branches
    // differ in the type they create. The final branch takes every class name that is not one of
    // the three tested, and in makerOf's table that is TAgentEXL_Rep_2.
    TBaseAgent_EXL_Rep* dm = nullptr;
    if (moduleClass == "TdmAgent4")
        dm = framework::TQMVBaseDM::Create<TdmAgent4>(nullptr, w.GetSession(), w.GetShema(),
                                                      w.FReportSource, w.moduleFolder());
    else if (moduleClass == "TdmAgent5")
        dm = framework::TQMVBaseDM::Create<TdmAgent5>(nullptr, w.GetSession(), w.GetShema(),
                                                      w.FReportSource, w.moduleFolder());
    else if (moduleClass == "TdmAgent6") {
        // IncludeOwnClients is set through the TdmAgent6 pointer before it is narrowed to the base
        // class pointer, which is what the shared code below works with.
        auto* form6 = framework::TQMVBaseDM::Create<TdmAgent6>(
            nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
        form6->IncludeOwnClients = flagOf(o, "IncludeOwnClients");
        dm = form6;
    } else
        dm = framework::TQMVBaseDM::Create<TAgentEXL_Rep_2>(nullptr, w.GetSession(), w.GetShema(),
                                                            w.FReportSource, w.moduleFolder());
    // The firm data was read when the window was shown. A report made before FormShow would get
    // these parameters unfilled.
    dm->SetFirmParams(w.firmParams_, w.factParams_);
    // The statement's date is read under the flag, so the dispatch need not supply it when no
    // statement is wanted.
    if (flagOf(o, "MakeStatement")) {
        dm->MakeStatement = true;
        dm->StatementDateTime = option(o, "StatementDateTime").toDateTime();
    }
    dm->AgentDate = option(o, "AgentDate").toDateTime();
    dm->EmitentGroupID = option(o, "EmitentGroupID").toDouble();
    dm->PerGroupFiles = flagOf(o, "PerGroupFiles");
    dm->AgentPercent = option(o, "AgentPercent").toDouble();
    dm->IncludeOtherClients = flagOf(o, "IncludeOtherClients");
    dm->NewFileName = flagOf(o, "NewFileName");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeAgentAct(TRepPosFrm& w, const std::string&,
                                             const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TfrmAgent_EXL_ACT_Service>(
        nullptr, w.GetSession(), w.GetShema(), w.FReportSource, w.moduleFolder());
    // Same firm data as for the agent services, with the same need for FormShow to have run. The
    // act carries a date of its own and the choice of the base price, and it has no statement.
    dm->SetFirmParams(w.firmParams_, w.factParams_);
    dm->EmitentGroupID = option(o, "EmitentGroupID").toDouble();
    dm->ActDate = option(o, "ActDate").toDateTime();
    dm->UseBasePrice = flagOf(o, "UseBasePrice");
    dm->AgentPercent = option(o, "AgentPercent").toDouble();
    dm->PerGroupFiles = flagOf(o, "PerGroupFiles");
    dm->IncludeOtherClients = flagOf(o, "IncludeOtherClients");
    dm->NewFileName = flagOf(o, "NewFileName");
    return dm;
}

TEXLBasePOSOCRepDM* TRepPosFrm::makeAgentTurnover(TRepPosFrm& w, const std::string&,
                                                  const ReportOptions& o) {
    auto* dm = framework::TQMVBaseDM::Create<TEXLPOSAgentRep>(nullptr, w.GetSession(), w.GetShema(),
                                                              w.FReportSource, w.moduleFolder());
    dm->AgentPercent = option(o, "AgentPercent").toDouble();
    dm->WithoutCompensation = flagOf(o, "WithoutCompensation");
    return dm;
}

// Translates the class name of a dispatch entry into the function that creates the module. Three
// families recognise their own names and are asked first; the remaining names are in the table,
// built on the first call. A null result makes FormReport announce the report as not created, so a
// new module class needs a row here, or a place in one of the families, before its catalogue entry
// can run.
TRepPosFrm::Maker TRepPosFrm::makerOf(const std::string& moduleClass) {
    static const std::map<std::string, Maker> makers = {
        {"TEXLServiceDM", &makeService},
        {"TEXLServiceGood", &makeService},
        {"TEXLPrice", &makePrice},
        {"TdmEXLPOSLockedEmitents", &makeLocked},
        {"TdmEXLPOSLockedEmitentsOnTerm", &makeLocked},
        {"TdmEXLPOSTariffHistory", &makeTariffHistory},
        {"TEXLGroupPosGroupClientDM", &makeClientGroups},
        {"TdmQuantitySalesAtPos", &makeDailySales},
        {"TEXLCln2Rep", &makeClientVat},
        {"TEXLCardTurnover", &makeCardTurnover},
        {"TdmPOSActRevise", &makeActRevise},
        {"TEXLServiceEmitentPOSRep", &makeIssuerServices},
        {"TEXLPOSTrnCardDM", &makeCardTransactions},
        {"TEXLClnt3", &makeClientColumns},
        {"TEXLPOSEmtBalance", &makeIssuerTurnover},
        {"TAgentEXL_Rep_2", &makeAgentServices},
        {"TdmAgent4", &makeAgentServices},
        {"TdmAgent5", &makeAgentServices},
        {"TdmAgent6", &makeAgentServices},
        {"TfrmAgent_EXL_ACT_Service", &makeAgentAct},
        {"TEXLPosServiceTrn", &makeServiceOperations},
        {"TEXLPOSEmitService", &makeIssuerOperations},
        {"TEXLClntKind", &makeClientKinds},
        {"TdmPOSServiceTurnoverInSchemesCut", &makeSchemeTurnover},
        {"TEXLCrediting", &makeCrediting},
        {"TEXLPOSClntTrn", &makeOperations2},
        {"TEXLPOSAgentRep", &makeAgentTurnover}};
    if (TEXLClientTurnover::isClientClass(moduleClass)) return &makeClient;
    if (TEXLListingDM::isListingClass(moduleClass)) return &makeListing;
    if (TEXLShiftTurnover::isShiftClass(moduleClass)) return &makeShiftTurnover;
    const auto found = makers.find(moduleClass);
    return found == makers.end() ? nullptr : found->second;
}

// Gives an empty folder when the window has no module, so the make functions can pass it on
// without a test of their own.
std::string TRepPosFrm::moduleFolder() const {
    return module() ? module()->folder() : std::string();
}

// The order of the steps matters. The pages must be built into params_ before controls can be
// disabled or pickers wired, and the groups tab must exist before a filter or a tab change can
// reach its lists. The data itself is opened later, in AfterCreateForm.
TRepPosFrm::TRepPosFrm(const framework::FormArgs& args)
    : ReportWindow(args, {1100, 700}, posList()),
      posPackage_(std::make_unique<db::Package>(args.session, &components(), "PosPackage",
                                                "XXX.POSGROUPPACK")),
      pack_(std::make_unique<db::Package>(args.session, &components(), "Pack",
                                          "XXX.POS_BALANCE_PACK")),
      paramPack_(std::make_unique<db::Package>(args.session, &components(), "opParamPack",
                                               "XXX.PARAM_PACK")),
      selectPack_(std::make_unique<db::Package>(args.session, &components(), "opTempSelect",
                                                "XXX.TEMP_SELECT_PACK")) {
    setObjectName("TRepPosFrm_2");
    // The packages are created with the placeholder prefix XXX and receive the real schema here.
    // Without a known schema they are left as they are, and FormCreate and the settings code test
    // for that case before they use it.
    for (db::Package* p : {posPackage_.get(), pack_.get(), paramPack_.get(), selectPack_.get()})
        if (!GetShemaQuietly().empty()) db::setShemaComponent(*p, GetShemaQuietly());
    pageControl2_ = listTabs();
    pageControl2_->setObjectName("PageControl2");
    grid()->setObjectName("DBGrid1");
    buildPosButtons();
    buildGroupsTab();
    // The page is looked up by number, bounded both by kParamPages and by the tabs that really
    // exist. A number outside gives a null instead of an access past the end.
    params_.build(paramPages(), [this](int n) {
        return n < kParamPages && n < ParamPageControl()->count() ? reportPage(n) : nullptr;
    });
    for (const std::string& name : disabledAtDesign()) params_.setEnabled(name, false);
    // Attached after the pages are built and the initial controls disabled, so neither step can
    // reach paramChanged while the window is half made.
    params_.onChange = [this](const std::string& name) {
        runAction("TRepPosFrm_2.ParamChange", [this, name] { paramChanged(name); });
    };
    buildPickers();
    FNameFld = "CAPTION";
    page().onFiltered = [this] { filtersChanged(); };
    QObject::connect(pageControl2_, &QTabWidget::currentChanged, this, [this] {
        runAction("TRepPosFrm_2.PageControl2Change", [this] { pageControl2Change(); });
    });
    // The buttons and the ticks in the report list depend on the mode, so both are refreshed on a
    // change of the main page too, and not just when the list tab changes.
    QObject::connect(MainPageControl(), &QTabWidget::currentChanged, this, [this] {
        UpdateGroupButtons();
        updateAvailability();
    });
}

TRepPosFrm::~TRepPosFrm() = default;

QPushButton* TRepPosFrm::button(QWidget* parent, const char* name,
                                const textbank::NamedText* caption, std::function<void()> action) {
    // The button is remembered together with its caption's text entry and gets no caption here.
    // SetTexts walks these pairs, so a button created through this function follows the language
    // without further code, and one created otherwise would not.
    QPushButton* b = framework::operationButton(*this, parent, name, std::move(action));
    captioned_.emplace_back(b, caption);
    return b;
}

void TRepPosFrm::buildPosButtons() {
    // The point-of-sale actions: each one operation of the window.
    page().addButton({"ToolButton27", &texts::rstrMarkByGroup, [this] { MarkByGroup(); }});
    // The names of these three buttons are used again in updateRecordActions, which finds the
    // buttons by name to enable them. A name changed in one place must be changed in both, since a
    // button that is not found is skipped silently.
    page().addButton({"acShowPosVat", &texts::rstrCancelVat, [this] { ShowPosVat(); }});
    page().addButton({"actEmailPOS", &texts::rstrChangeEmail, [this] { EmailPos(); }});
    page().addButton(
        {"actUseAlternMes", &texts::rstrChangeAlternMes, [this] { SwitchAlternMes(); }});
    page().addMarkingButtons();
}

// Builds the second list tab: groups on the left with their description, members of the current
// group on the right. Each side has its own query and MarkedList. Nothing is opened here, as the
// link between the queries and the bound text must be in place first.
void TRepPosFrm::buildGroupsTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabPosGroups");
    // The title stays empty until SetTexts fills it by the tab's index 1, so another tab inserted
    // before this one would take over its title.
    pageControl2_->addTab(tab, QString());
    groupsQuery_ = CreateQuery("V_POSGROUP");
    membersQuery_ = CreateQuery("V_POSGROUPITEM");
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *groupsQuery_,
        // A group without a firm shows the catalogue's "no firm" in its firm column.
        framework::ListSpec{.from = "(SELECT G.ID, G.NAME, G.DESCRIPTION, G.ID_FIRM, G.FIRM_NAME, "
                                    "G.FIRM_INN, G.E_MAIL, G.USE_IN_EXP_INVOICE, G.IS_PROTECTED, "
                                    "G.DOGOVOR, G.INN, G.ADDRESS, G.ROWID_QUERY, G.CAPTION,\n"
                                    "        COALESCE(G.GR_CALC, :NO_FIRM) AS GR_CALC\n"
                                    "   FROM &SHEMA.V_POSGROUP_REP G) V",
                            .columns = {{"CAPTION", &texts::rstrColGroupCaption},
                                        {"GR_CALC", &texts::rstrColFirmCaption},
                                        {"E_MAIL", &texts::rstrColEmail},
                                        {"DOGOVOR", &textbank::rstrColContract},
                                        {"INN", &textbank::rstrColInn},
                                        {"ADDRESS", &textbank::rstrColAddress}},
                            .hidden = {"ID", "NAME", "DESCRIPTION", "ID_FIRM", "FIRM_NAME",
                                       "FIRM_INN", "USE_IN_EXP_INVOICE", "IS_PROTECTED"},
                            .orderBy = "ID",
                            .marked = true,
                            .hint = &texts::rstrTabPosGroups,
                            .queryName = "V_POSGROUP"});
    members_ = std::make_unique<framework::MarkedList>(
        *this, *membersQuery_,
        framework::ListSpec{
            .from = "(SELECT M.*, '+' AS RCHECK FROM &SHEMA.V_POSGROUPITEM_REP M) V",
            .columns = {{"CAPTION", &texts::rstrColPosCaption},
                        {"ADRES", &textbank::rstrColAddress},
                        {"ID_FILIAL", &texts::rstrColBranch},
                        {"E_MAIL", &texts::rstrColEmail},
                        {"USE_ALTERN_MEASUREMENT", &texts::rstrColAlternMes}},
            // The members of a group are taken whole.
            .hidden = {"ID_GROUP", "ID_EMITENT", "ID_POS", "NAME", "MYEMITENT", "MYFILIAL",
                       "ID_FIRM", "GROUP_NAME", "RCHECK"},
            .orderBy = "ID_POS, ID_EMITENT, ID_FILIAL",
            .hint = &texts::rstrTabPos,
            .queryName = "V_POSGROUPITEM"});
    // Ties the members to the current group: ID_GROUP of the member rows must equal ID of the
    // group the cursor is on. For a group with ID 7 the right side holds the rows with ID_GROUP 7.
    membersQuery_->setMasterSource(groupsQuery_, "ID", "ID_GROUP");
    groups_->grid()->setObjectName("DBGrid2");
    members_->grid()->setObjectName("DBGrid3");
    // Binds the text that the COALESCE in the group query shows for a missing firm. It has to be
    // set before AfterCreateForm opens the list.
    groupsQuery_->query().setParam("NO_FIRM", textbank::text(textbank::rstrNoFrm));
    groups_->countLabel()->hide();
    members_->countLabel()->hide();

    auto* split = new QSplitter(tab);
    (new QVBoxLayout(tab))->addWidget(split);
    auto* left = new QWidget(split);
    auto* leftColumn = new QVBoxLayout(left);
    auto* groupBar = new QHBoxLayout;
    groupBar->addWidget(button(left, "ToolButton5", &texts::rstrAddGroup, [this] { AddGroup(); }));
    groupBar->addWidget(
        button(left, "ToolButton4", &texts::rstrEditGroup, [this] { EditGroup(); }));
    groupBar->addWidget(
        button(left, "ToolButton6", &texts::rstrDeleteGroup, [this] { DeleteGroup(); }));
    groupBar->addWidget(
        button(left, "ToolButton9", &texts::rstrDeleteAllGroups, [this] { DeleteAllGroups(); }));
    groupBar->addWidget(
        button(left, "actEmailGroup", &texts::rstrChangeEmail, [this] { EmailGroup(); }));
    groupBar->addStretch(1);
    leftColumn->addLayout(groupBar);
    auto* markBar = new QHBoxLayout;
    markBar->addWidget(button(left, "ToolButton8", &textbank::rstrMarkAll,
                              [this] { CheckAllInGrid(groups_->grid()); }));
    markBar->addWidget(button(left, "ToolButton20", &textbank::rstrUnmarkAll,
                              [this] { UnCheckAllInGrid(groups_->grid()); }));
    markBar->addWidget(button(left, "ToolButton21", &textbank::rstrInvertMarks,
                              [this] { InvertChecksInGrid(groups_->grid()); }));
    markBar->addStretch(1);
    leftColumn->addLayout(markBar);
    leftColumn->addWidget(groups_->grid(), 1);
    groupDescription_ = new QPlainTextEdit(left);
    groupDescription_->setObjectName("dbmeDesc");
    groupDescription_->setReadOnly(true);
    groupDescription_->setMaximumHeight(60);
    leftColumn->addWidget(groupDescription_);
    auto* right = new QWidget(split);
    auto* rightColumn = new QVBoxLayout(right);
    auto* memberBar = new QHBoxLayout;
    memberBar->addWidget(button(right, "InsTO", &texts::rstrAddPos, [this] { AddPos(); }));
    memberBar->addWidget(button(right, "AddAllTO", &texts::rstrAddAllPos, [this] { AddAllPos(); }));
    memberBar->addWidget(button(right, "RemoveTO", &texts::rstrRemovePos, [this] { RemovePos(); }));
    memberBar->addWidget(
        button(right, "DellAllTO", &texts::rstrRemoveAllPos, [this] { RemoveAllPos(); }));
    memberBar->addStretch(1);
    rightColumn->addLayout(memberBar);
    rightColumn->addWidget(members_->grid(), 1);

    // The handler already installed is kept and called first, because plain assignment would drop
    // whatever was attached before. The description is blanked when the field is absent or the
    // list is empty, so the text of a former group does not linger.
    auto afterScroll = groupsQuery_->events().afterScroll;
    groupsQuery_->events().afterScroll = [this, afterScroll](data::DataSet& ds) {
        if (afterScroll) afterScroll(ds);
        const data::Field* description = ds.findField("DESCRIPTION");
        groupDescription_->setPlainText(description && !ds.isEmpty() ? qs(description->asString())
                                                                     : QString());
        // The top panel follows the current group in group mode alone. With the points of sale in
        // front, a scroll in the hidden group list must not touch it.
        if (groupMode_) UpdateTopPanel();
        UpdateGroupButtons();
    };
    // Same chaining for the points of sale: the former handler runs, then the buttons are enabled
    // again for the record now current.
    auto posScroll = OraQuery1()->events().afterScroll;
    OraQuery1()->events().afterScroll = [this, posScroll](data::DataSet& ds) {
        if (posScroll) posScroll(ds);
        updateRecordActions();
    };
}

void TRepPosFrm::buildPickers() {
    // Sorts the panels into two kinds of state. A panel for a single issuer group gets a number in
    // issuerGroups_, starting at -1 for "no group", and every other picker gets a list in
    // selections_. showPanel, clearPanel and selection tell the two apart by whether the panel is
    // found in selections_, so a panel must never be in both maps.
    for (const framework::ParamPage& p : paramPages())
        for (const framework::ParamControl& c : p.controls) {
            if (c.kind != framework::ParamControl::Kind::Picker) continue;
            // A copy, because the handlers below capture the name and run long after this loop has
            // ended.
            const std::string name = c.name;
            widgets::TEditPanel* panel = params_.picker(name);
            panel->setLabelPosition(widgets::TLabelPosition::lpAbove);
            ExcludeFromTranslation(panel);
            if (c.picker == kPickIssuerGroup) {
                issuerGroups_[name] = -1;
            } else {
                auto list = std::make_unique<core::TDBItemList>();
                list->setIsAll(allAtStart(name));
                selections_[name] = std::move(list);
            }
            panel->OnClick = [this, name](QObject*) {
                runAction("TRepPosFrm_2." + name + "Click", [this, name] { pick(name); });
            };
            panel->OnDeleteClick = [this, name](QObject*, bool& allow) { clearPanel(name, allow); };
        }
}

// Hands out the live list of a panel, not a copy. For a name without a list it returns one shared
// empty list, so callers need no null test. The reference follows later picks, as pick changes the
// same list object.
const core::TDBItemList& TRepPosFrm::selection(const std::string& panel) const {
    static const core::TDBItemList none;
    const auto found = selections_.find(panel);
    return found == selections_.end() ? none : *found->second;
}

// Gives -1 both for a panel without a chosen group and for a name that is not an issuer group
// panel.
double TRepPosFrm::issuerGroup(const std::string& panel) const {
    const auto found = issuerGroups_.find(panel);
    return found == issuerGroups_.end() ? -1 : found->second;
}

// Redraws a panel's text from its stored list, with the "all" state tested before the kind. It
// does not change the list, so it can be called at any time after buildPickers.
void TRepPosFrm::showPanel(const std::string& name) {
    widgets::TEditPanel* panel = params_.picker(name);
    const QString all = qs(core::TDBItemList::GetAllText());
    // The empty text is set for both kinds of panel. A single issuer group has no list, so the
    // function ends after this and its text is written where its number changes.
    panel->EditBox()->setTextEmpty(blankWhenEmpty(name) ? QString() : all);
    const auto found = selections_.find(name);
    if (found == selections_.end()) return;
    const core::TDBItemList& list = *found->second;
    const int kind = params_.spec(name).picker;
    QString text;
    if (list.IsAll()) {
        text = blankWhenEmpty(name) ? QString() : all;
    } else if (kind == kPickCards) {
        // Card numbers sit in the second part of the key. Cards 4711 and 4712 appear as
        // "4711,4712", and an item with a shorter key is left out instead of failing in at().
        QStringList numbers;
        for (const auto& item : list.items())
            if (item->key().size() > 1) numbers << qs(item->key().at(1).toString());
        text = numbers.join(QLatin1Char(','));
    } else if (kind == kPickFirmGroup || kind == kPickPersonGroup) {
        // These panels hold a single group, so the name of the first item is shown and not its ID.
        // An empty list gives a blank text.
        text = list.Count() > 0 ? qs(list.items().front()->name()) : QString();
    } else if (kind == kPickClients && list.Count() == 1 &&
               list.items().front()->key().size() > 2) {
        // With exactly one client the third part of its key is shown. Two or more clients, or a
        // shorter key, fall through to the list of IDs.
        text = qs(list.items().front()->key().at(2).toString());
    } else {
        text = qs(list.GetIDList());
    }
    panel->EditBox()->SetText(text);
}

// Opens the selection dialog that fits the panel's kind and stores the answer. Issuer groups and
// cards are finished inside their own branches. The other kinds set ok and share the closing
// steps, which enable the delete button and redraw the text.
void TRepPosFrm::pick(const std::string& name) {
    db::Session* s = GetSession();
    const char* schema = GetShema().c_str();
    const int kind = params_.spec(name).picker;
    if (kind == kPickIssuerGroup) {
        // A local list is used, since the panel stores just the group's number. A cancelled dialog
        // or an empty answer returns before anything is changed, so the former group stays.
        core::TDBItemList chosen;
        if (!framework::callPickerlib<framework::TPlGetList>("GetSingleGroupEmit", s, schema,
                                                             &chosen) ||
            chosen.Count() == 0)
            return;
        const core::TDBItem& group = *chosen.items().front();
        const double id = group.key().at(0).toDouble();
        issuerGroups_[name] = id;
        // The text joins number and name: group 12 named North is shown as "[12]North". The format
        // 'g' with 15 digits prints a whole number stored as a double without a decimal point.
        params_.picker(name)->EditBox()->SetText(
            QStringLiteral("[%1]%2").arg(QString::number(id, 'g', 15), qs(group.name())));
        params_.picker(name)->setCanDelete(true);
        return;
    }
    // at() throws for a panel without a list. buildPickers gave one to each picker that is not an
    // issuer group, so this holds for the panels wired there.
    core::TDBItemList& list = *selections_.at(name);
    using framework::callPickerlib;
    bool ok = false;
    switch (kind) {
        case kPickCards: {
            // The picker gets the address of this pointer and may put another list in its place.
            // The items are then copied into the panel's own list and the returned one is deleted
            // here, so ownership passes to this function in that case. The comparison with &list
            // is essential, as deleting the panel's own list would leave selections_ with a
            // dangling pointer.
            core::TDBItemList* picked = &list;
            // Held in a named variable so that the pointer from c_str() stays valid for the whole
            // call.
            const std::string current = params_.text(name).toStdString();
            ok = callPickerlib<framework::TPlGetAllCardsList>(
                "GetAllCardsList", s, schema, std::int32_t(1), current.c_str(), &picked);
            if (ok && picked != &list) {
                list.Clear();
                for (const auto& item : picked->items()) list.Add(core::TDBItem::CreateCopy(*item));
                delete picked;
            }
            showPanel(name);  // the text is rebuilt whatever the picker answered
            return;
        }
        case kPickIssuers:
        case kPickIssuerGroups:
            ok = kind == kPickIssuers
                     ? callPickerlib<framework::TPlGetEmitList>("GetEmitList", s, schema, &list,
                                                                false)
                     : callPickerlib<framework::TPlGetList>("GetGrpEmt", s, schema, &list);
            // When everything was chosen, single items have no meaning and are dropped. The flag
            // is set after Clear, in the same order as in clearPanel.
            if (ok && list.IsAll()) list.Clear(), list.setIsAll(true);
            break;
        case kPickServices:
            ok = callPickerlib<framework::TPlGetList>("GetServiceList1", s, schema, &list);
            break;
        case kPickClientGroups:
            ok = callPickerlib<framework::TPlGetList>("GetClientGroupFull", s, schema, &list);
            break;
        case kPickAgentClientGroups:
            ok = callPickerlib<framework::TPlGetList>("GetGroupsClients", s, schema, &list);
            break;
        case kPickFirmGroup:
        case kPickPersonGroup:
            // One entry point serves both kinds of group: the number 1 asks for firms and 0 for
            // persons.
            ok = callPickerlib<framework::TPlGetByKind>(
                "GetSelClientByGroupOnce", s, schema, std::int32_t(kind == kPickFirmGroup ? 1 : 0),
                &list);
            break;
        default:
            ok = callPickerlib<framework::TPlGetList>("GetClientList", s, schema, &list);
            break;
    }
    // A cancelled dialog ends here, so the panel's text and its delete button stay as they were.
    if (!ok) return;
    // An empty answer for clients must not count as "all", unless the panel is one that starts
    // with "all". Otherwise the report would cover every client although none was picked.
    if (kind == kPickClients && list.Count() == 0 && !allAtStart(name)) list.setIsAll(false);
    params_.picker(name)->setCanDelete(!list.IsAll());
    showPanel(name);
}

// Answers the panel's delete button. The stored choice is reset and the text rewritten here, and
// allow is set to false in both branches because nothing is left for the panel itself to do.
void TRepPosFrm::clearPanel(const std::string& name, bool& allow) {
    const auto found = selections_.find(name);
    if (found == selections_.end()) {
        // A single issuer group: back to all.
        issuerGroups_[name] = -1;
        allow = false;
        params_.picker(name)->EditBox()->SetText(
            name == "edpanAgentEmit" ? QString() : qs(core::TDBItemList::GetAllText()));
        params_.picker(name)->setCanDelete(name == "edpanAgentEmit");
        return;
    }
    // A panel that starts with "all" gets that flag back after its items are removed, and another
    // one is left as an empty list. The text is then redrawn from that state.
    found->second->Clear();
    if (allAtStart(name)) found->second->setIsAll(true);
    allow = false;
    showPanel(name);
}

void TRepPosFrm::FillFuncAccessList() {
    // One procedure per right of the declaration, in its order; the list page's buttons are
    // enabled by the window by these rights and the lists' rows.
    for (std::size_t right = 0; right < rights_.size(); ++right)
        AddAccessProc([this, right](bool on) {
            // The array counts from 0 while the kRight constants count from 1, so the right
            // numbered n is stored at n - 1. The test below and the look-ups in
            // updateRecordActions both depend on this shift.
            rights_[right] = on;
            if (right + 1 == kRightMailReports) SetEmailModeAllowed(on);
        });
}

void TRepPosFrm::FormCreate() {
    ReportWindow::FormCreate();
    MainPageControl()->setCurrentIndex(0);
    // The package variable can be read with a session and a known schema only. Without them the
    // branch filter keeps the visibility it was created with.
    if (GetSessionQuietly() && !GetShemaQuietly().empty()) {
        // The branch filter shows only where branches are told apart.
        const bool branches = paramPack_->variable("FILIAL").toInt64() != 0;
        if (auto* box = findChild<QWidget*>("rgFilialPOS")) box->setVisible(branches);
    }
}

void TRepPosFrm::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    // Without a session nothing can be opened. Otherwise the groups are opened first, as the
    // members query takes its ID_GROUP from the group that is current.
    if (!GetSessionQuietly()) return;
    groups_->open();
    members_->open();
    UpdateGroupButtons();
}

// Puts the window into its starting state each time it is shown. The lists in selections_ are just
// redrawn and keep their items, while the single issuer groups go back to -1. The settings are
// read before the mode is applied.
void TRepPosFrm::FormShow() {
    ReportWindow::FormShow();
    confirmDelete_ = true;
    pageControl2_->setCurrentIndex(0);
    for (auto& [name, list] : selections_) showPanel(name);
    for (const IssuerGroupPanel& g : issuerGroupPanels()) {
        issuerGroups_[g.panel] = -1;
        params_.picker(g.panel)->EditBox()->SetText(std::string(g.panel) == "edpanAgentEmit"
                                                        ? QString()
                                                        : qs(core::TDBItemList::GetAllText()));
        params_.picker(g.panel)->setCanDelete(false);
    }
    params_.date("dtsTariffOfTerminal")->setDateTime(core::DateTime::now());
    params_.date("dtpAgentDate")->setDateTime(core::DateTime::today());
    // Reads the firm data once in the life of the window, however often it is shown. The flag is
    // set before the call, so messages from that call do not appear again at the next showing.
    if (!firmParamsRead_) {
        firmParamsRead_ = true;
        FillFirmParams(*GetSession(), GetShema(), firmParams_, [this](const std::string& text) {
            ShowMsgKind(text, core::MessageKind::Confirmation);
        });
    }
    readSettings();
    paintHighlightedRows();
    // Called directly, because QTabWidget emits no change signal when index 0 was already current,
    // and then the mode, the master query and the availability would not be set up.
    pageControl2Change();
    updateRecordActions();
}

void TRepPosFrm::SetTexts() {
    ReportWindow::SetTexts();
    pageControl2_->setTabText(0, qs(textbank::text(texts::rstrTabPos)));
    pageControl2_->setTabText(1, qs(textbank::text(texts::rstrTabPosGroups)));
    groups_->applyTitles();
    members_->applyTitles();
    params_.applyTexts();
    // The captions are set from the text bank here, so the buttons are excluded from the general
    // translation, which would otherwise treat the finished captions as source texts.
    for (auto [b, caption] : captioned_) {
        b->setText(qs(textbank::text(*caption)));
        ExcludeFromTranslation(b);
    }
    // The reconciliation firm's texts are the user's own.
    for (const char* name : {"edFirmReviseName", "edDirector", "edMainAcc"})
        ExcludeFromTranslation(params_.widget(name));
    // Covers the pages that exist, up to kParamPages, since params_.applyTexts has already given
    // their controls the right texts.
    for (int n = 0; n < kParamPages && n < ParamPageControl()->count(); ++n)
        ExcludeFromTranslation(reportPage(n));
}

namespace {
// Control names that also form the keys of the stored settings: edDirector is kept under
// "edDirector.Text". Renaming a control here would leave the user's saved text behind under the
// old key.
const char* const kKeptTexts[] = {"edFirmReviseName", "edDirector", "edMainAcc"};
}

// Loads the three kept texts under the same section and key that SaveFormSettings writes, with an
// empty text as the default. The schema is part of the address, so without one nothing is read.
void TRepPosFrm::readSettings() {
    if (GetShemaQuietly().empty()) return;
    settings::FormSettings& s = formSettings();
    for (const char* name : kKeptTexts)
        params_.setText(
            name, qs(s.GetSetting(GetShemaQuietly(), "uRepPosFrm_2", std::string(name) + ".Text",
                                  {}, settings::SettingKind::Text, V(std::string()))
                         .toString()));
}

void TRepPosFrm::SaveFormSettings() {
    ReportWindow::SaveFormSettings();
    // The base class has saved its part by now. The three texts need the schema as part of their
    // address and are skipped when it is empty.
    if (GetShemaQuietly().empty()) return;
    settings::FormSettings& s = formSettings();
    for (const char* name : kKeptTexts)
        s.SetSetting(GetShemaQuietly(), "uRepPosFrm_2", std::string(name) + ".Text", {},
                     V(params_.text(name).toStdString()));
}

// Translates a position in the report list into a row of kCatalogue. An entry without a report
// object gives -1, which callers must test before they index the catalogue.
int TRepPosFrm::rowOfEntry(int entry) const {
    return ReportObject(entry) ? GetReportPageIndex(entry) : -1;
}

// Goes through the list by position but asks the catalogue by row, as the two numbers need not
// agree. The range test protects the index into kCatalogue.
void TRepPosFrm::paintHighlightedRows() {
    for (int entry = 0; entry < ReportCount(); ++entry) {
        const int row = rowOfEntry(entry);
        if (row >= 0 && row < kReportRows && kCatalogue[std::size_t(row)].highlighted)
            RepItemBox()->item(entry)->setBackground(kHighlight);
    }
}

// Several catalogue rows can share one parameter page, so the row is first translated into its
// page. A row outside the catalogue shows page 0 and leaves the panels of the agent page alone.
void TRepPosFrm::ShowParamPage(int row) {
    if (row < 0 || row >= kReportRows) return ReportWindow::ShowParamPage(0);
    ReportWindow::ShowParamPage(kCatalogue[std::size_t(row)].page);
    // The agent pages' panels by the row.
    if (row >= kAgentForm2 && row <= kActOfServices) {
        // Shows or hides a control along with its label, found by the name "lbl" plus the
        // control's name, for example "lbldtpAgentDate". A control without such a label is handled
        // alone. The range test above works as long as the agent rows stay next to each other,
        // from kAgentForm2 to kActOfServices.
        auto show = [this](const char* name, bool on) {
            params_.widget(name)->setVisible(on);
            if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + name))
                label->setVisible(on);
        };
        show("dtpAgentDate", true);
        show("chkSingleGroup_1", row == kAgentForm2 || row == kAgentForm4);
        show("chkGenerateStatementOfContract", row == kAgentForm4 || row == kAgentForm5);
        show("chkAgentUseBasePrice", row == kActOfServices);
    }
}

// Switches between points of sale and groups. groupMode_ is set first because the calls at the end
// read it. In group mode the groups become the master query and their members the current data
// set; otherwise there is no master and the points of sale are current.
void TRepPosFrm::pageControl2Change() {
    groupMode_ = pageControl2_->currentIndex() == 1;
    FMasterDetail = groupMode_;
    if (groupMode_) {
        SetMasterQuery(groupsQuery_);
        SetCurrentDataSet(membersQuery_);
    } else {
        SetMasterQuery(nullptr);
        SetCurrentDataSet(OraQuery1());
    }
    updateAvailability();
    filtersChanged();
    UpdateTopPanel();
    UpdateGroupButtons();
}

// Runs after a filter change and on a tab change. Choice 0 is own, 1 foreign and 2 all. With
// foreign issuers and own branches chosen, it clicks "all" for the branches and returns. That
// click changes the filter in turn, and the next pass finds 2, no longer enters this branch and
// does the rest of the work.
void TRepPosFrm::filtersChanged() {
    // Another issuer's points of sale have no branch of the user's: the branch filter is "all".
    if (page().chosen("rgEmitentPOS") != 0 && page().chosen("rgFilialPOS") != 2)
        if (auto* all = findChild<QRadioButton*>("rgFilialPOSItem2")) return all->click();
    // The branch choice can be used with own issuers alone, in line with the rule that forces it
    // to "all" for the others.
    if (auto* branch = findChild<QWidget*>("rgFilialPOS"))
        branch->setEnabled(page().chosen("rgEmitentPOS") == 0);
    // The page's conditions are applied to the members of the groups too. This works because both
    // lists give their source the alias V and have the columns MYEMITENT and MYFILIAL, which the
    // conditions name. Neither may be changed in just one of the two lists.
    std::vector<std::pair<std::string, V>> binds;
    const std::vector<std::string> conditions = page().conditions(binds);
    if (members_) members_->filterBy(conditions, binds);
    updateRecordActions();
}

// Fits the report list and the mode-dependent parameters to groupMode_. It must run after each
// change of the mode, and paramChanged calls it as well when chkDetailOnPOS changes.
void TRepPosFrm::updateAvailability() {
    for (int entry = 0; entry < ReportCount(); ++entry) {
        const int row = rowOfEntry(entry);
        if (row < 0 || row >= kReportRows) continue;
        const Mode mode = kCatalogue[std::size_t(row)].mode;
        // The comparison is true when both sides agree: a groups-only report in group mode, or a
        // report for points of sale outside it. A report marked Both is available in either mode.
        const bool on = mode == Mode::Both || (mode == Mode::GroupsOnly) == groupMode_;
        SetReportEnabled(entry, on);
        // A disabled report also loses its tick; otherwise one ticked in the other mode would
        // still be marked although it cannot be chosen here.
        if (!on) SetReportChecked(entry, false);
    }
    // For parameters that are meaningless in the other mode: they are disabled and also unchecked,
    // so the options do not carry them along. The plain setEnabled calls below leave the mark as
    // it is, and it is there again when the user switches back.
    auto onlyIn = [this](const char* name, bool on) {
        params_.setEnabled(name, on);
        if (!on) params_.setChecked(name, false);
    };
    onlyIn("chkDetailByPOS", groupMode_);
    params_.setEnabled("chkShowDetailPOS", !groupMode_);
    onlyIn("chkEmitShowPosAddress", !groupMode_);
    params_.setEnabled("chbSRVShowPOSAddress", !groupMode_);
    params_.setEnabled("chbPriceShowPOSAddress", !groupMode_);
    params_.setEnabled("chkDetailOnPOS", groupMode_);
    // In group mode the address needs the detail by point of sale, so this box depends on the mode
    // and on chkDetailOnPOS together.
    params_.setEnabled("chbSERVShowPOSAddress", !groupMode_ || params_.checked("chkDetailOnPOS"));
}

// Receives the name of a changed control and brings the ones that depend on it into line. The
// blocks are independent tests, not a chain, and one name may match several. A new dependency
// belongs here, or in the tables clientPairs, listChoices and issuerGroupPanels.
void TRepPosFrm::paramChanged(const std::string& name) {
    auto& p = params_;
    for (const ClientPair& pair : clientPairs()) {
        if (name != pair.own && name != pair.other) continue;
        // One box of a pair always stays checked.
        if (!p.checked(pair.own) && !p.checked(pair.other))
            p.setChecked(name == pair.own ? pair.other : pair.own, true);
        // An empty panel name in the table means that the pair has no picker; the dereference
        // tests for the first character. Where there is one, it follows the box for own clients.
        if (*pair.panel) p.setEnabled(pair.panel, p.checked(pair.own));
    }
    for (const ListChoice& c : listChoices()) {
        if (name != c.choice) continue;
        const bool choose = p.chosen(c.choice) == 1;
        // Back from "choose" the list is emptied, so the items picked before cannot slip into the
        // report. The text "all" is written after showPanel, since that function would leave some
        // of these panels blank.
        if (!choose) {
            selections_.at(c.panel)->Clear();
            showPanel(c.panel);
            p.picker(c.panel)->EditBox()->SetText(qs(core::TDBItemList::GetAllText()));
        }
        p.setEnabled(c.panel, choose);
    }
    // Same rule for the single issuer groups, with -1 in place of an emptied list. The agent panel
    // is the exception in its text: it is blank without a group, while the others say "all".
    for (const IssuerGroupPanel& g : issuerGroupPanels()) {
        if (name != g.choice) continue;
        const bool choose = p.chosen(g.choice) == 1;
        if (!choose) {
            issuerGroups_[g.panel] = -1;
            p.picker(g.panel)->EditBox()->SetText(std::string(g.panel) == "edpanAgentEmit"
                                                      ? QString()
                                                      : qs(core::TDBItemList::GetAllText()));
            p.picker(g.panel)->setCanDelete(false);
        }
        p.setEnabled(g.panel, choose);
    }
    struct Shift {
        const char* choice;
        const char* cards;
        const char* clients;
    };
    // Each row names a choice and its two panels. With 1 the cards panel is enabled and the
    // clients panel emptied, with 2 the other way round, and with 0 both are emptied and disabled.
    // These are the same numbers that TEXLShiftTurnover takes as SelectType.
    for (const Shift& s :
         {Shift{"RG1_Param_Workline", "EditPanel_CRD", "EditPanel_CLNT"},
          Shift{"RG2_Param_Workline", "EditPanel_CRDPrice", "EditPanel_CLNTprice"},
          Shift{"RG3_Param_Workline", "EditPanel_CRDDaily", "EditPanel_CLNTDaily"}}) {
        if (name != s.choice) continue;
        const int chosen = p.chosen(s.choice);
        for (auto [panel, on] :
             {std::pair{s.clients, chosen == 2}, std::pair{s.cards, chosen == 1}}) {
            if (!on) {
                selections_.at(panel)->Clear();
                showPanel(panel);
            }
            p.setEnabled(panel, on);
        }
    }
    if (name == "CheckBoxGoodTrn") {
        p.setChecked("CheckBox1", false);
        p.setEnabled("CheckBox1", !p.checked("CheckBoxGoodTrn"));
    }
    if (name == "chkShowTrn" || name == "chkShowDetailPOS" || name == "CB_FE240") {
        // Confines the detail by point of sale to the points-of-sale mode: a checked box keeps its
        // mark outside group mode and loses it within.
        if (name != "CB_FE240" && p.checked("chkShowDetailPOS"))
            p.setChecked("chkShowDetailPOS", !groupMode_);
        // Price groups can be chosen when neither the transactions nor CB_FE240 is checked. As
        // soon as one of them is, the box is disabled and its mark removed.
        const bool split = !p.checked("chkShowTrn") && !p.checked("CB_FE240");
        p.setEnabled("chbPriceGroup", split);
        if (!split) p.setChecked("chbPriceGroup", false);
        // The card holder depends on chkShowTrn alone, so a change of CB_FE240 leaves it
        // untouched.
        if (name != "CB_FE240") {
            p.setEnabled("chkShowCardHolder", p.checked("chkShowTrn"));
            if (!p.checked("chkShowTrn")) p.setChecked("chkShowCardHolder", false);
        }
    }
    if (name == "chkUseZQKTrn") {
        p.setEnabled("chkServiceTotal", !p.checked("chkUseZQKTrn"));
        if (p.checked("chkUseZQKTrn")) p.setChecked("chkServiceTotal", false);
    }
    // Switching off removes the mark too, so a disabled box cannot go on counting as chosen.
    // Switching on does not bring the mark back.
    auto enableKeeping = [&](const char* box, bool on) {
        p.setEnabled(box, on);
        if (!on) p.setChecked(box, false);
    };
    if (name == "chkPriceSeparate") enableKeeping("chkOnlyAmount", !p.checked("chkPriceSeparate"));
    // The two boxes exclude each other: checking one disables and unchecks the other.
    // chkOnlyAmount shuts out the terminal prices as well, as a report without sums has no use for
    // them.
    if (name == "chkOnlyAmount") {
        enableKeeping("chkPriceSeparate", !p.checked("chkOnlyAmount"));
        enableKeeping("chkTermPrice", !p.checked("chkOnlyAmount"));
    }
    if (name == "chbSchemaTRNDetail") enableKeeping("chkFPTotals", p.checked("chbSchemaTRNDetail"));
    if (name == "chkShowGroup")
        for (const char* panel : {"edpGroupFirm", "edpGroupPerson"})
            p.setEnabled(panel, p.checked("chkShowGroup"));
    // Choice 0 opens the picker for single issuers and 1 the one for issuer groups. The disabled
    // picker keeps its list, unlike the panels handled through listChoices.
    if (name == "rgSelectEmt") {
        p.setEnabled("edpEmitent", p.chosen("rgSelectEmt") == 0);
        p.setEnabled("edpGroupEmitent", p.chosen("rgSelectEmt") == 1);
    }
    if (name == "rgAgentClients") {
        p.setEnabled("edpanClients", p.chosen("rgAgentClients") == 1);
        p.setEnabled("edpanClientsGroups", p.chosen("rgAgentClients") == 2);
    }
    // Both pickers need own clients to be included and the matching choice, 1 for clients or 2 for
    // client groups. With chkAgent6Self unchecked the choice itself is disabled along with them.
    if (name == "rgClientA6" || name == "chkAgent6Self" || name == "chkOtherClientA6") {
        const bool self = p.checked("chkAgent6Self");
        p.setEnabled("rgClientA6", self);
        p.setEnabled("edtClientSelectA6", self && p.chosen("rgClientA6") == 1);
        p.setEnabled("edtClientGrA6", self && p.chosen("rgClientA6") == 2);
    }
    // A limit can be edited while its box is both enabled and checked. Testing the mark alone
    // would open the field beside a disabled box that is still checked.
    for (auto [box, value] : {std::pair{"chkTrnCount6", "sedtTrnCount6"},
                              std::pair{"chkAfterSumprice6", "edtAfterSumPrice6"},
                              std::pair{"chkAmount6", "edtAmount6"}})
        if (name == box) p.setEnabled(value, p.isEnabled(box) && p.checked(box));
    if (name == "chkDetailOnPOS") updateAvailability();
}

// In group mode the marks are in the groups query and not in the current data set, which holds the
// members, so the base class would look in the wrong place. The rows are read by number, without
// stepping the cursor through the groups and setting off its scroll handler. An unopened query or
// a missing RCHECK field counts as nothing marked.
bool TRepPosFrm::HasMarkedRecords() {
    if (!groupMode_) return ReportWindow::HasMarkedRecords();
    if (!groupsQuery_->active()) return false;
    const data::Field* mark = groupsQuery_->findField("RCHECK");
    for (int row = 0; mark && row < groupsQuery_->recordCount(); ++row)
        if (groupsQuery_->valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// Copies the chosen records into one table of fixed shape, so the reports read points of sale and
// groups alike. The window owns the table and replaces it at the next call, which invalidates the
// pointer returned before. With allRecords the whole data set is copied, otherwise just the
// current record.
data::DataSet* TRepPosFrm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using FT = data::FieldType;
    for (data::FieldDef def : std::initializer_list<data::FieldDef>{{"RCHECK", FT::String, 1},
                                                                    {"Caption", FT::String, 120},
                                                                    {"ID_POS", FT::Float},
                                                                    {"NAME", FT::String, 120},
                                                                    {"ADRES", FT::String, 100},
                                                                    {"ID_EMITENT", FT::Float},
                                                                    {"ID_FILIAL", FT::Float},
                                                                    {"id", FT::Float},
                                                                    {"id_firm", FT::Float},
                                                                    {"FIRM_NAME", FT::String, 40},
                                                                    {"DOGOVOR", FT::String, 20},
                                                                    {"INN", FT::String, 20},
                                                                    {"ADDRESS", FT::String, 255}})
        DS_TempReport->addFieldDef(def);
    DS_TempReport->open();
    // A missing, closed or empty source gives the open table without rows, never a null pointer.
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    // The kind of row is recognised by the field ID_POS, which the groups query does not have.
    const bool posRows = dataSet->findField("ID_POS") != nullptr;
    auto text = [&](const char* field) {
        const data::Field* f = dataSet->findField(field);
        return f ? f->value() : V(std::string());
    };
    auto number = [&](const char* field) {
        const data::Field* f = dataSet->findField(field);
        return V(f ? f->asFloat() : 0.0);
    };
    // The values must follow the field definitions above by position. Each kind fills its own
    // fields and gives neutral values to the rest: a point of sale gets -1 as its group's id, and
    // a group gets 0 as ID_POS. Group 7 therefore has id 7 and ID_POS 0.
    auto append = [&] {
        if (posRows)
            DS_TempReport->appendRecord({V("+"), text("CAPTION"), number("ID_POS"), text("NAME"),
                                         text("ADRES"), number("ID_EMITENT"), number("ID_FILIALA"),
                                         V(-1.0), V(0.0), V(std::string()), V(std::string()),
                                         V(std::string()), V(std::string())});
        else
            DS_TempReport->appendRecord({V("+"), text("CAPTION"), V(0.0), text("NAME"),
                                         V(std::string()), V(0.0), V(0.0), number("ID"),
                                         number("ID_FIRM"), text("FIRM_NAME"), text("DOGOVOR"),
                                         text("INN"), text("ADDRESS")});
    };
    if (allRecords) {
        // Puts the cursor of the source back when the block ends, so the user's current record in
        // the grid survives the walk through all rows.
        data::CursorKeeper keep(*dataSet);
        for (dataSet->first(); !dataSet->eof(); dataSet->next()) append();
    } else {
        append();
    }
    DS_TempReport->first();
    return DS_TempReport.get();
}

// Decides whether a report is made once for each record or once for all. The agent report is
// always split, three others follow their own check box, and for groups three agent rows are split
// as well. The last step writes true or false, so the setting of the previous report does not
// carry over.
void TRepPosFrm::setReportPerRecord(int row, bool groups) {
    bool perRecord = row == kAgentReport;
    if (row == kServiceTurnover) perRecord = params_.checked("chkSepareteReport0");
    if (row == kServiceTrn) perRecord = params_.checked("chkSepareteReport5");
    if (row == kClientKinds) perRecord = params_.checked("chkSepareteReports");
    if (groups && (row == kAgentForm5 || row == kActOfServices || row == kAgentForm6))
        perRecord = true;
    SetReportPerRecord(perRecord);
}

bool TRepPosFrm::RunReport(framework::TRepCaptionItem& item, int index, int count) {
    // Must come before the base class runs the report, as the setting belongs to the window and
    // not to the item.
    setReportPerRecord(item.PageIndex, false);
    return ReportWindow::RunReport(item, index, count);
}

bool TRepPosFrm::RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                             bool perDetail) {
    // The same preparation with groups set to true, which adds kAgentForm5, kAgentForm6 and
    // kActOfServices to the reports made per record.
    setReportPerRecord(item.PageIndex, true);
    return ReportWindow::RunReportMD(item, index, count, perDetail);
}

// Creates and prepares the report behind a catalogue entry. An empty reference means that nothing
// is to be run and that the user has already been told why. The checks come first and the filling
// of session lists after them, so a refused report leaves the entry's own lists untouched.
framework::ReportRef TRepPosFrm::FormReport(const framework::TRepCaptionItem& item) {
    PackageLists lists(GetSession(), GetShema(), opTemp_Tbls(), *pack_, *selectPack_);
    DispatchContext c{params_, lists, groupMode_};
    // The return type is spelled out on purpose. Without it the lambda would return a copy of the
    // list, and the reference handed to the caller would refer to an object already gone.
    c.selection = [this](const std::string& panel) -> const core::TDBItemList& {
        return selection(panel);
    };
    c.issuerGroup = [this](const std::string& panel) { return issuerGroup(panel); };
    c.panelText = [this](const std::string& panel) { return params_.text(panel).toStdString(); };
    c.newFileName = ReportSettings1()->frame()->IsNewFileName();
    beforeEveryReport(c);
    const DispatchEntry* entry = dispatchEntry(item.PageIndex);
    if (entry && entry->refuse)
        if (const std::optional<std::string> warning = entry->refuse(c)) {
            ShowMsgKind(*warning, core::MessageKind::Confirmation);
            return {};
        }
    // A row without a dispatch entry and a class without a make function both end in a null here,
    // and so in the same message below.
    const Maker make = entry ? makerOf(entry->moduleClass(c)) : nullptr;
    if (!make) {
        // A report whose data module is not built yet is listed as not created, before any
        // of its session lists is filled.
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz,
                                     {"[" + std::to_string(item.Index) + "] " + item.Caption}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // Fills the session lists that this report's procedures read. It comes before the options and
    // the module are made, and after the last point at which the report can still be turned down.
    if (entry->before) entry->before(c);
    ReportOptions options = entry->options ? entry->options(c) : ReportOptions{};
    // The settings shared by the reports are added behind the entry's own, so the make function
    // finds both in one list.
    for (auto& common : commonOptions(c)) options.push_back(common);
    TEXLBasePOSOCRepDM* dm = make(*this, entry->moduleClass(c), options);
    // The reference frees the data module when anything below fails.
    framework::ReportRef report(dm->reportInterface());
    // Has to be set before PrepareReport, which already reads it: TEXLShiftTurnover, for one,
    // chooses its caption for a group or a point of sale there. Title and period are set
    // beforehand for the same reason, so that the preparation can use them.
    dm->SetIsGroup(groupMode_);
    report->SetTitle(item.Caption);
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    report->PrepareReport();
    return report;
}

// Enables the buttons of the points-of-sale list by right and by content. It is called after a
// scroll, a filter change and the showing of the window, as each may change whether there is a
// current record.
void TRepPosFrm::updateRecordActions() {
    const bool rows = OraQuery1()->active() && !OraQuery1()->isEmpty();
    // The VAT and e-mail actions need a row to work on, while switching the measurement needs just
    // an open list. Rights are looked up at the constant minus 1, and a button that does not exist
    // is passed over.
    auto set = [this](const char* name, bool on) {
        if (QPushButton* b = page().button(name)) b->setEnabled(on);
    };
    set("acShowPosVat", rights_[kRightCancelVat - 1] && rows);
    set("actEmailPOS", rights_[kRightEditEmail - 1] && rows);
    set("actUseAlternMes", rights_[kRightChangeAlternMes - 1] && OraQuery1()->active());
}

}  // namespace outletbook
