/*
 * Shows issuers and issuer groups on two tabs and runs the reports of a catalogue over the marked
 * ones. The parameter pages are built from one table of controls, whose object names are the link
 * to the code that later reads them. For a report, FormReport asks createReport for a data module,
 * Dispatch picks the maker by catalogue row, and the maker copies the page's options into the
 * module, some makers first loading chosen lists into temporary tables. The flag groupMode_
 * follows the current tab and decides which datasets, marks and reports apply.
 */
#include "TEmitentFrm.h"
#include "EmitentPosGroupReports.h"
#include "EmitentShortReports.h"
#include "EmitentTrnReports.h"
#include "EmitentTurnoverReports.h"
#include "IssuerCatalogue.h"
#include "IssuerbookTexts.h"

#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TReportObject.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include "widgets/TEditPanel.h"

#include <QAction>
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

#include <tuple>

namespace issuerbook {

namespace {

using textbank::qs;

using textbank::NamedText;

// A control of a parameter page: a check box, a radio group (its items named <name>Item<n>) or
// a panel of chosen groups of points of sale.
struct PageControl {
    // Zero-based index passed to reportPage. It is a page number, not a catalogue row;
    // ShowParamPage translates between the two.
    int page;
    // Becomes the widget's object name. Checked, Chosen, PosGroups, SetTexts and the link
    // functions find the control by this text, so a rename here has to be repeated in the string
    // literals there.
    const char* name;
    const NamedText* caption;
    std::vector<const NamedText*> items = {};  // a radio group's; empty for a check box
    // Index of the radio item that is checked at first; it has no effect on the other kinds of
    // control.
    int chosen = 0;
    // Such a panel keeps its choice as plain text in its edit box and uses no list, picker or text
    // function.
    bool posGroups = false;
    // A panel of a chosen list (everything until something is chosen): the window's list, its
    // picker and the text it shows for the chosen items.
    TEmitentFrm::ChosenList list = TEmitentFrm::ChosenList::None;
    // Returns true when the panel's text has to be refreshed from the list; on false the panel is
    // left as it is.
    TEmitentFrm::ListPick pick = nullptr;
    TEmitentFrm::ListText text = nullptr;
};

// The chosen points of sale as "[issuer, branch, number], ...".
std::string posText(const core::TDBItemList& list) {
    std::string text;
    for (const auto& item : list.items()) {
        const auto& key = item->key();
        text += (text.empty() ? "[" : ", [") + key.at(0).toString() + ", " + key.at(1).toString() +
                ", " + key.at(2).toString() + "]";
    }
    return text;
}

// Wraps the member function so that it fits the ListText pointer of the control table.
std::string idText(const core::TDBItemList& list) {
    return list.GetIDList();
}

// The pick functions share one signature so that the control table can hold any of them. This one
// also serves two lists, the report's points of sale and the excluded ones, and the caller decides
// which is filled.
bool pickPos(TEmitentFrm& w, core::TDBItemList& list) {
    return framework::callPickerlib<framework::TPlGetTOList>(
        "GetTOList", w.GetSession(), w.GetShema().c_str(), std::int32_t(0), &list);
}

bool pickClients(TEmitentFrm& w, core::TDBItemList& list) {
    return framework::callPickerlib<framework::TPlGetList>("GetClientList", w.GetSession(),
                                                           w.GetShema().c_str(), &list);
}

bool pickClientGroups(TEmitentFrm& w, core::TDBItemList& list) {
    return framework::callPickerlib<framework::TPlGetList>("GetClientGroupFull", w.GetSession(),
                                                           w.GetShema().c_str(), &list);
}

bool pickServices(TEmitentFrm& w, core::TDBItemList& list) {
    return framework::callPickerlib<framework::TPlGetList>("GetServiceList1", w.GetSession(),
                                                           w.GetShema().c_str(), &list);
}

// The parameter pages' controls, page by page in the order they stand. A page without
// controls says that its report has none.
const std::vector<PageControl> kPageControls = {
    {0, "CheckBoxDetailCards1", &texts::rstrDetailCards},
    {0, "CheckBoxAveragePrice", &texts::rstrAveragePrice},
    {0, "chkSepareteReport2", &texts::rstrSeparateReports},
    {1, "EditPanelGrPos", &texts::rstrPosGroups, {}, 0, true},
    {1, "CheckBoxDetailCards2", &texts::rstrDetailCards},
    {1, "chkDivideByPrice", &texts::rstrDivideByPrice},
    {2,
     "RadioGroupSort",
     &texts::rstrSort,
     {&texts::rstrSortByPosIssuerDate, &texts::rstrSortByPosIssuerService,
      &texts::rstrSortByPosIssuer}},
    {2, "chbShowClients", &texts::rstrShowClients},
    {2, "chkSepareteReport3", &texts::rstrSeparateReports},
    {2, "chkAmountTotals", &texts::rstrAmountTotals},
    {2, "chShowPriceWithoutDiscont_EmPrice", &texts::rstrPriceWithoutDiscount},
    {3, "EditPanelGrpPOS", &texts::rstrPosGroups, {}, 0, true},
    {4, "CheckBoxDetailCard", &texts::rstrDetailCards},
    {4, "CheckBoxDiffFilial", &texts::rstrDiffFilial},
    {4, "chbServiceSummary", &texts::rstrServiceSummary},
    {4, "chkSepareteReport1", &texts::rstrSeparateReports},
    {4, "chkTotalAmount", &texts::rstrAmountTotals},
    {4, "chShowPriceWithoutDiscont_EmService", &texts::rstrPriceWithoutDiscount},
    {5, "chbShowDeltaSum", &texts::rstrWithoutPosDiscount},
    {5, "chbTotalByService", &texts::rstrServiceSummary},
    {7,
     "RadioGroupCalc",
     &texts::rstrCalculation,
     {&textbank::rstrAll, &texts::rstrCalcDirect, &texts::rstrCalcRecount}},
    {7, "chbTotalsOnly", &texts::rstrTotalsOnly},
    {7, "chkOnTerminalPrice", &texts::rstrOnTerminalPrice},
    {7,
     "panSelClient",
     &texts::rstrClients,
     {},
     0,
     false,
     TEmitentFrm::ChosenList::Clients,
     &pickClients,
     &idText},
    {7,
     "edpaSrvList",
     &texts::rstrServices,
     {},
     0,
     false,
     TEmitentFrm::ChosenList::Services,
     &pickServices,
     &idText},
    {10, "chkDetailCard", &texts::rstrDetailCards},
    {10, "edpPOS", &texts::rstrPos, {}, 0, false, TEmitentFrm::ChosenList::Pos, &pickPos, &posText},
    {11,
     "edpClientGroupFull",
     &texts::rstrClientGroups,
     {},
     0,
     false,
     TEmitentFrm::ChosenList::ClientGroups,
     &pickClientGroups,
     &idText},
    {11, "chkDeletePOS", &texts::rstrExcludePos},
    {11,
     "edpDeletionTO",
     &texts::rstrPos,
     {},
     0,
     false,
     TEmitentFrm::ChosenList::ExcludedPos,
     &pickPos,
     &posText},
};

// The rows whose report is made once per marked issuer (or group) when their box is checked.
const std::pair<int, const char*> kSeparateReports[] = {{kServiceTurnover, "chkSepareteReport1"},
                                                        {kPriceTurnover, "chkSepareteReport2"},
                                                        {kTransactions, "chkSepareteReport3"}};

// The light green of the highlighted catalogue rows.
const QColor kHighlight(0xBB, 0xFF, 0xBB);

}  // namespace

// The report dispatcher: the data module of each catalogue row, made with the window's options;
// a row without one is reported as not implemented.
struct Dispatch {
    using Make = TEXLBaseEmitentReportDM* (*)(TEmitentFrm&);

    // For reports that take no options from the parameter pages. It also turns the concrete type
    // into the base pointer that the Make signature asks for.
    template <class T>
    static TEXLBaseEmitentReportDM* make(TEmitentFrm& w) {
        return create<T>(w);
    }
    // Returns the concrete type, so that a maker can set the options which the base class does not
    // know. The module gets no owner here; FormReport wraps it in a reference right after it is
    // made.
    template <class T>
    static T* create(TEmitentFrm& w) {
        return framework::TQMVBaseDM::Create<T>(nullptr, w.GetSession(), w.GetShema(),
                                                w.FReportSource, w.moduleFolder());
    }
    // Works for any T that has these three option members, which lets the three sort variants
    // share one page of controls.
    template <class T>
    static TEXLBaseEmitentReportDM* transactions(TEmitentFrm& w) {
        T* dm = create<T>(w);
        dm->ShowClients = w.Checked("chbShowClients");
        dm->AmountTotals = w.Checked("chkAmountTotals");
        dm->PriceWithoutDiscount = w.Checked("chShowPriceWithoutDiscont_EmPrice");
        return dm;
    }
    // Report 2 by its sort.
    static TEXLBaseEmitentReportDM* transactionsBySort(TEmitentFrm& w) {
        // The order follows the items of RadioGroupSort: item 0 makes TEXLEmitentTrnReportDM, item
        // 1 TEXLEmitTrnServicePOS, item 2 TEXLEmitTrnService. Moving an item in the control table
        // means moving its entry here.
        static constexpr Make bySort[] = {&transactions<TEXLEmitentTrnReportDM>,
                                          &transactions<TEXLEmitTrnServicePOS>,
                                          &transactions<TEXLEmitTrnService>};
        const int sort = w.Chosen("RadioGroupSort");
        // Chosen gives -1 when no item is checked. The null returned then travels through
        // createReport to FormReport, which shows its message instead of indexing outside the
        // array.
        return sort >= 0 && sort < 3 ? bySort[sort](w) : nullptr;
    }

    // The page's box for separate reports is not copied into the module; setReportPerRecord reads
    // it, since it changes how often the report runs and not what the module does.
    static TEXLBaseEmitentReportDM* serviceTurnover(TEmitentFrm& w) {
        auto* dm = create<TEXLEmitentServiceReportDM>(w);
        dm->DetailCards = w.Checked("CheckBoxDetailCard");
        dm->DiffFilial = w.Checked("CheckBoxDiffFilial");
        dm->ServiceSummary = w.Checked("chbServiceSummary");
        dm->AmountTotals = w.Checked("chkTotalAmount");
        dm->PriceWithoutDiscount = w.Checked("chShowPriceWithoutDiscont_EmService");
        return dm;
    }
    // The name ending in 1 belongs to this report's box. linkDetailCards keeps it equal to the box
    // ending in 2, while the box without a digit belongs to the service report.
    static TEXLBaseEmitentReportDM* priceTurnover(TEmitentFrm& w) {
        auto* dm = create<TEXLEmitentPriceReportDM>(w);
        dm->DetailCards = w.Checked("CheckBoxDetailCards1");
        dm->AveragePrice = w.Checked("CheckBoxAveragePrice");
        return dm;
    }

    // The groups are handed over as the panel's text, exactly as the picker returned it; an empty
    // text means that nothing was chosen.
    static TEXLBaseEmitentReportDM* posGroupTurnover(TEmitentFrm& w) {
        auto* dm = create<TEXLEmitentPosGrpReportDM>(w);
        dm->DetailCards = w.Checked("CheckBoxDetailCards2");
        dm->DivideByPrice = w.Checked("chkDivideByPrice");
        dm->PosGroupList = w.PosGroups("EditPanelGrPos");
        return dm;
    }
    static TEXLBaseEmitentReportDM* posGroupService(TEmitentFrm& w) {
        auto* dm = create<TEXLEmitGrpPOSServRep>(w);
        dm->PosGroupList = w.PosGroups("EditPanelGrpPOS");
        return dm;
    }

    static TEXLBaseEmitentReportDM* sale(TEmitentFrm& w) {
        auto* dm = create<TEXLEmitentSale>(w);
        dm->WithoutPosDiscount = w.Checked("chbShowDeltaSum");
        dm->TotalsByService = w.Checked("chbTotalByService");
        return dm;
    }

    // Loads the chosen clients and services into the temporary tables before the module is
    // created, so the rows are there by the time PrepareReport is called.
    static TEXLBaseEmitentReportDM* clientTurnover(TEmitentFrm& w) {
        w.fillClientLists();
        auto* dm = create<TEXLEmitentClientBalanceReport>(w);
        // With no item checked Chosen returns -1, which is raised to 0, the first item, so the
        // mode is never negative.
        dm->CalcMode = std::max(0, w.Chosen("RadioGroupCalc"));
        dm->TotalsOnly = w.Checked("chbTotalsOnly");
        dm->OnTerminalPrice = w.Checked("chkOnTerminalPrice");
        return dm;
    }
    // The excluded points of sale are loaded by fillClientGroupLists under the same box that sets
    // ExcludePos, so the table and the option agree.
    static TEXLBaseEmitentReportDM* clientGroupStatistics(TEmitentFrm& w) {
        w.fillClientGroupLists();
        auto* dm = create<TEXLEmitStatClntBlnsRepDM>(w);
        dm->ExcludePos = w.Checked("chkDeletePOS");
        return dm;
    }
    // The chosen points of sale reach the report through a temporary table, not through a member
    // of the module.
    static TEXLBaseEmitentReportDM* posTurnover(TEmitentFrm& w) {
        w.fillPosList();
        auto* dm = create<TEXLEmitentPosReportDM>(w);
        dm->DetailCard = w.Checked("chkDetailCard");
        return dm;
    }

    // Indexed by catalogue row, so the order has to follow the rows and not the parameter pages:
    // the first entry, for example, reads controls that stand on page 4. An entry left out at the
    // end would be a null pointer, which createReport answers with null.
    static constexpr std::array<Make, kReportRows> kRows = {&serviceTurnover,
                                                            &priceTurnover,
                                                            &transactionsBySort,
                                                            &posGroupTurnover,
                                                            &posGroupService,
                                                            &sale,
                                                            &make<TEXLEmitTrn>,
                                                            &clientTurnover,
                                                            &make<TdmEXLEmitAllowedPosRep>,
                                                            &make<TdmEmitentRevisesClosingLetter>,
                                                            &posTurnover,
                                                            &clientGroupStatistics,
                                                            &make<TEXLEmitStatBlnsRepDM>};
};

TEmitentFrm::TEmitentFrm(const framework::FormArgs& args)
    : ReportWindow(
          args, {1040, 660},
          {.from = "&SHEMA.V_EMITENT V",
           .columns = {{"CAPTION", &texts::rstrColIssuerCaption},
                       {"FIRM_NAME", &texts::rstrColFirm}},
           .hidden = {"ID", "NAME", "ID_FIRM", "ADRESS", "DOGOVOR", "OKPO", "INN", "IN_WORK",
                      "NAME_FOR_REPORT"},
           .orderBy = "ID",
           .marked = true,
           .hint = &textbank::rstrEmitents,
           .queryName = "QEmitent",
           .buttons = {{"ToolButton16", &texts::rstrMarkByGroup, [this] { MarkByIssuerGroup(); }}},
           .markingButtons = true,
           .filters = {{.name = "RadioGroupEmitState_InRep",
                        .caption = &texts::rstrIssuerState,
                        .choices = {{&textbank::rstrAll},
                                    {&texts::rstrIssuerInWork, "V.IN_WORK = 1"},
                                    {&texts::rstrIssuerNotInWork, "V.IN_WORK = 0"}},
                        .chosen = 1}}}) {
    setObjectName("TEmitentFrm");
    // The issuers' list page becomes the first page of the lists' own page control.
    QLayout* issuers = listLayout()->takeAt(0)->layout();
    // QWidget::setLayout refuses a layout that still belongs to another layout, so the parent is
    // cleared first. Installing it on tabEmitent also moves the widgets it manages there.
    issuers->setParent(nullptr);
    pageControl2_ = new QTabWidget(TabSheet1());
    pageControl2_->setObjectName("PageControl2");
    auto* tabEmitent = new QWidget;
    tabEmitent->setObjectName("TabEmitent");
    tabEmitent->setLayout(issuers);
    auto* tabGroup = new QWidget;
    tabGroup->setObjectName("TabGroupEmitent");
    // The order of the two tabs is fixed: PageControl2Change takes index 1 for group mode, and
    // SetTexts sets the titles by index. The titles stay empty until SetTexts runs.
    pageControl2_->addTab(tabEmitent, QString());
    pageControl2_->addTab(tabGroup, QString());
    listLayout()->addWidget(pageControl2_, 1);
    grid()->setObjectName("DBGrid1");
    // Has to come before the schema loop below, which dereferences the queries made in
    // buildGroupPage.
    buildGroupPage(tabGroup);
    buildGroupActions();
    // The window's schema reached its components before these were made.
    if (!GetShemaQuietly().empty())
        for (db::Component* c : std::initializer_list<db::Component*>{
                 &qGroup_->query(), &qEmitByGroup_->query(), &qryGroupsForEmitent_->query(),
                 pkgEmitent_.get()})
            db::setShemaComponent(*c, GetShemaQuietly());
    // The two link calls after this one look up check boxes and a panel by object name, so the
    // pages must exist first. Called earlier, they would find nothing and connect nothing.
    buildParamPages();
    linkExcludedPos();
    linkDetailCards();
    FNameFld = "CAPTION";
    QObject::connect(pageControl2_, &QTabWidget::currentChanged, this, [this] {
        runAction("TEmitentFrm.PageControl2Change", [this] { PageControl2Change(); });
    });
    // The group actions also depend on the main page, so they are refreshed when that changes, not
    // just when the inner tabs do.
    QObject::connect(MainPageControl(), &QTabWidget::currentChanged, this,
                     [this] { UpdateGroupButtons(); });
}

TEmitentFrm::~TEmitentFrm() = default;

QTableView* TEmitentFrm::DBGrid3() const {
    return groups_->grid();
}

// Dispatch::create passes this to each data module; a window without a module gives an empty
// folder.
std::string TEmitentFrm::moduleFolder() const {
    return module() ? module()->folder() : std::string();
}

// Lays out the groups with their buttons and description on the left and the issuers of the
// current group on the right. The queries are created here but not opened; AfterCreateForm opens
// the two that feed the grids and links them.
void TEmitentFrm::buildGroupPage(QWidget* page) {
    // Created before groups_, which takes the query by reference.
    qGroup_ = CreateQuery("QGroup");
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *qGroup_,
        framework::ListSpec{.from = "&SHEMA.V_EMITENTGROUP V",
                            .columns = {{"CAPTION", &texts::rstrColGroupCaption},
                                        {"FIRM_NAME", &texts::rstrColFirm}},
                            .hidden = {"ID", "NAME", "DESCRIPTION", "ID_FIRM", "ADRESS", "DOGOVOR",
                                       "OKPO", "INN", "NAME_FOR_REPORT"},
                            .orderBy = "ID",
                            .marked = true,
                            .hint = &textbank::rstrEmitentGroups,
                            .queryName = "QGroup"});
    groups_->grid()->setObjectName("DBGrid3");
    // The window counts the records of the current list under its filter panel.
    groups_->countLabel()->hide();
    // The constant '+' in RCHECK makes each issuer of a group come back as marked, so the marking
    // on this page is done on the groups. ID_GROUP is selected because AfterCreateForm links the
    // rows to the current group through it.
    qEmitByGroup_ = CreateQuery(
        "QEmit_By_Group",
        "SELECT GRIT.ID_GROUP, GRIT.ID, GRIT.CAPTION, GRIT.FIRM_NAME, GRIT.NAME, GRIT.ID_FIRM,\n"
        "       GRIT.ADRESS, GRIT.DOGOVOR, GRIT.OKPO, GRIT.INN, GRIT.IN_WORK, "
        "GRIT.NAME_FOR_REPORT,\n"
        "       GRIT.ROWID_QUERY, '+' AS RCHECK\n"
        "  FROM &SHEMA.V_EMITENTGROUPITEM GRIT\n ORDER BY GRIT.ID");
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    struct Button {
        const char* name;
        const NamedText* caption;
        std::function<void()> run;
    };
    // Makes one row of buttons. It captures by reference, which is fine because it is called only
    // while this function runs.
    auto buttons = [&](std::initializer_list<Button> list) {
        auto* row = new QHBoxLayout;
        for (const Button& b : list) {
            auto* button = new QPushButton(page);
            button->setObjectName(b.name);
            // The button has no text yet. SetTexts goes through captioned_ and sets the captions,
            // so a button left out of that list would stay blank.
            captioned_.emplace_back(button, b.caption);
            // The name and the function are copied into the handler, because the Button entries
            // live in an initializer list that is gone once the row is built.
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, name = b.name, run = b.run] {
                                 // The action name is made from the button's object name:
                                 // ToolButton5 runs as "TEmitentFrm.ToolButton5Click".
                                 runAction(std::string("TEmitentFrm.") + name + "Click", run);
                             });
            row->addWidget(button);
        }
        row->addStretch(1);
        return row;
    };
    left->addLayout(
        buttons({{"ToolButton5", &texts::rstrAddGroup, [this] { AddGroup(); }},
                 {"ToolButton4", &texts::rstrEditGroup, [this] { EditGroup(); }},
                 {"ToolButton6", &texts::rstrDeleteGroup, [this] { DeleteGroup(); }},
                 {"ToolButton9", &texts::rstrDeleteAllGroups, [this] { DeleteAllGroups(); }}}));
    // These name the groups' grid explicitly, so they mark groups even when the issuers' grid on
    // the right has the focus.
    left->addLayout(buttons(
        {{"ToolButton8", &textbank::rstrMarkAll, [this] { CheckAllInGrid(DBGrid3()); }},
         {"ToolButton20", &textbank::rstrUnmarkAll, [this] { UnCheckAllInGrid(DBGrid3()); }},
         {"ToolButton21", &textbank::rstrInvertMarks, [this] { InvertChecksInGrid(DBGrid3()); }}}));
    left->addWidget(groups_->grid(), 1);
    groupDescription_ = new QPlainTextEdit(page);
    groupDescription_->setObjectName("DBMemo1");
    groupDescription_->setReadOnly(true);
    groupDescription_->setMaximumHeight(60);
    left->addWidget(groupDescription_);
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(
        buttons({{"ToolButton11", &texts::rstrAddIssuer, [this] { AddIssuers(); }},
                 {"ToolButton14", &texts::rstrAddAllIssuers, [this] { AddAllIssuers(); }},
                 {"ToolButton12", &texts::rstrRemoveIssuer, [this] { RemoveIssuer(); }},
                 {"ToolButton15", &texts::rstrRemoveAllIssuers, [this] { RemoveAllIssuers(); }}}));
    dbGrid2_ = AddGrid(*qEmitByGroup_, "DBGrid2", QString());
    right->addWidget(dbGrid2_, 1);
    row->addLayout(right, 1);
    // Lists the groups that contain one issuer, given through P_EMITENT_ID. The inner select
    // renames EG.ID to GROUP_ID, and the outer one sorts by that name.
    qryGroupsForEmitent_ = CreateQuery(
        "qryGroupsForEmitent",
        "SELECT V.* FROM (SELECT EG.ID AS GROUP_ID, EG.NAME, EG.DESCRIPTION, EG.CAPTION\n"
        "  FROM &SHEMA.V_EMITENTGROUP EG, &SHEMA.V_EMITENTGROUPITEM EGI\n"
        " WHERE EGI.ID = :P_EMITENT_ID AND EG.ID = EGI.ID_GROUP) V\n ORDER BY GROUP_ID");
    // Visibility and titles are set after each opening, on the fields of the opened dataset. The
    // select returns GROUP_ID and NAME too, and these stay hidden.
    qryGroupsForEmitent_->events().afterOpen = [](data::DataSet& ds) {
        for (int f = 0; f < ds.fieldCount(); ++f) {
            data::Field& field = ds.field(f);
            field.setVisible(field.name() == "CAPTION" || field.name() == "DESCRIPTION");
        }
        ds.fieldByName("CAPTION").setDisplayLabel(textbank::text(texts::rstrColGroupCaption));
        ds.fieldByName("DESCRIPTION").setDisplayLabel(textbank::text(texts::rstrColDescription));
    };
    // The handler found here is saved and called first by the new one; assigning without it would
    // drop whatever was attached to the query before.
    auto afterScroll = qGroup_->events().afterScroll;
    qGroup_->events().afterScroll = [this, afterScroll](data::DataSet& ds) {
        if (afterScroll) afterScroll(ds);
        const data::Field* description = ds.findField("DESCRIPTION");
        // An empty list of groups clears the memo, as does a query without the field, so the text
        // of a group that is gone does not stay on screen.
        groupDescription_->setPlainText(description && !ds.isEmpty() ? qs(description->asString())
                                                                     : QString());
        // The groups can scroll while the issuers' tab is in front, for instance when the query is
        // first opened; the top panel then belongs to the issuers and is left alone.
        if (groupMode_) UpdateTopPanel();
        UpdateGroupButtons();
    };
    // The select returns more fields than the grid shows; the others, such as ID and ID_GROUP,
    // remain in the dataset for the code that needs them.
    qEmitByGroup_->events().afterOpen = [](data::DataSet& ds) {
        for (int f = 0; f < ds.fieldCount(); ++f) {
            data::Field& field = ds.field(f);
            field.setVisible(field.name() == "CAPTION" || field.name() == "FIRM_NAME");
        }
        ds.fieldByName("CAPTION").setDisplayLabel(textbank::text(texts::rstrColIssuerCaption));
        ds.fieldByName("FIRM_NAME").setDisplayLabel(textbank::text(texts::rstrColFirm));
    };
}

// Goes through the control table once for each page and adds the controls in table order, so their
// order on screen is changed by moving table entries. Captions are not set here but in SetTexts.
void TEmitentFrm::buildParamPages() {
    for (int page = 0; page < kReportRows; ++page) {
        QGroupBox* box = reportPage(page);
        QVBoxLayout* column = nullptr;
        for (const PageControl& control : kPageControls) {
            if (control.page != page) continue;
            // The layout is made with the first control, so a page without controls gets none and
            // its box is left untouched.
            if (!column) column = new QVBoxLayout(box);
            // A panel's caption stands above it, outside the panel: the layout leaves it a line
            // below the control before, or it covers that control.
            const bool panel = control.posGroups || control.list != ChosenList::None;
            if (panel && column->count() > 0) column->addSpacing(box->fontMetrics().height());
            // Both kinds of panel have to be handled before the test for empty items below: their
            // items are empty too, and they would otherwise become check boxes.
            if (control.posGroups) {
                column->addWidget(posGroupPanel(box, control.name));
                continue;
            }
            if (control.list != ChosenList::None) {
                column->addWidget(listPanel(box, control.name, chosenList(control.list),
                                            control.pick, control.text));
                continue;
            }
            if (control.items.empty()) {
                auto* check = new QCheckBox(box);
                check->setObjectName(control.name);
                column->addWidget(check);
                continue;
            }
            auto* group = new QGroupBox(box);
            group->setObjectName(control.name);
            auto* items = new QVBoxLayout(group);
            for (std::size_t i = 0; i < control.items.size(); ++i) {
                auto* item = new QRadioButton(group);
                // The items are numbered from 0, as in RadioGroupSortItem0. Chosen and SetTexts
                // build the same name, so the pattern must stay equal in all three places.
                item->setObjectName(QStringLiteral("%1Item%2").arg(control.name).arg(i));
                item->setChecked(int(i) == control.chosen);
                items->addWidget(item);
            }
            column->addWidget(group);
        }
        // The stretch takes up the spare height and keeps the controls together at the top.
        if (column) column->addStretch(1);
    }
}

// The edit box itself holds the choice; there is no list behind it. PosGroups reads the same text
// back when the report is made.
widgets::TEditPanel* TEmitentFrm::posGroupPanel(QWidget* parent, const char* name) {
    auto* panel = new widgets::TEditPanel(parent);
    panel->setObjectName(name);
    panel->setCanDelete(true);
    panel->setLabelPosition(widgets::TLabelPosition::lpAbove);
    // The chooser of groups of points of sale takes the chosen ids and gives them back.
    panel->OnClick = [this, panel](QObject*) {
        runAction(std::string("TEmitentFrm.") + panel->objectName().toStdString() + "Click", [&] {
            // The picker works on a copy of the text, so when it returns false the panel keeps its
            // former ids.
            std::string ids = panel->EditBox()->text().toStdString();
            if (framework::callPickerlib<framework::TPlGetTOList1>(
                    "GetTOList1", GetSession(), GetShema().c_str(), std::uint8_t(2), &ids))
                panel->EditBox()->SetText(qs(ids));
        });
    };
    panel->OnDeleteClick = [panel](QObject*, bool&) { panel->EditBox()->SetText(QString()); };
    return panel;
}

// The handlers keep a reference to the list, so the list has to outlive the panel's use. The lists
// given here are those returned by chosenList, which the window holds.
widgets::TEditPanel* TEmitentFrm::listPanel(QWidget* parent, const char* name,
                                            core::TDBItemList& list, ListPick pick, ListText text) {
    auto* panel = new widgets::TEditPanel(parent);
    panel->setObjectName(name);
    panel->setLabelPosition(widgets::TLabelPosition::lpAbove);
    list.setIsAll(true);
    // Everything until something is chosen; then the list can be cleared back to everything.
    auto show = [panel, &list, text] {
        // The delete button is offered only while there is a choice to undo.
        panel->setCanDelete(!list.IsAll());
        // The text for "all" is set as the edit box's text for the empty state, and the real text
        // is then left empty, so it cannot be mistaken for a chosen value.
        panel->EditBox()->setTextEmpty(qs(core::TDBItemList::GetAllText()));
        panel->EditBox()->SetText(list.IsAll() ? QString() : qs(text(list)));
    };
    show();
    panel->OnClick = [this, panel, &list, pick, show](QObject*) {
        runAction("TEmitentFrm." + panel->objectName().toStdString() + "Click", [&] {
            // A picker that returns false leaves the panel's text and delete button unchanged.
            if (pick(*this, list)) show();
        });
    };
    panel->OnDeleteClick = [&list, show](QObject*, bool&) {
        // The list is emptied and flagged as "all", and both matter: fillClientLists looks at
        // Count() for the clients, while the other lists are tested with IsAll().
        list.Clear();
        list.setIsAll(true);
        show();
    };
    return panel;
}

// The default branch covers Pos and also None. buildParamPages does not ask for None, since it
// makes a list panel only for other values; a new kind of list needs its own case, or it would
// share posList_.
core::TDBItemList& TEmitentFrm::chosenList(ChosenList list) {
    switch (list) {
        case ChosenList::Clients:
            return *clientList_;
        case ChosenList::Services:
            return *serviceList_;
        case ChosenList::ClientGroups:
            return *clientGroupList_;
        case ChosenList::ExcludedPos:
            return *excludedPosList_;
        default:
            return *posList_;
    }
}

// Writes the choice of the client report into two temporary tables, clients by name and services
// by id. Each is cleared under its key first, so rows from an earlier run do not mix with the new
// ones.
void TEmitentFrm::fillClientLists() {
    const std::string key = opTemp_Tbls().variable("C$_REP_EMT_CLN_BLNC").toString();
    opTemp_Tbls().execProc("CLEAR_X$TEMP_CLIENT_NAME", {core::Variant(key)});
    // With no client chosen a single call fills the table, and the loop after it has nothing to
    // do. Otherwise that call is skipped and just the chosen clients are inserted.
    if (clientList_->Count() == 0)
        opTemp_Tbls().execProc("FILL_X$TEMP_CLIENT_NAME",
                               {core::Variant(key), core::Variant(std::int64_t(1))});
    for (const auto& item : clientList_->items()) {
        // The third argument is 2 when the second key part is 1, and 3 in other cases, including a
        // key with one part. The name comes from the sixth key part if there is one: key (17, 1)
        // inserts 17, 2 and the item's own name.
        const auto& k = item->key();
        opTemp_Tbls().execProc(
            "INS_X$TEMP_CLIENT_NAME",
            {core::Variant(key), k.at(0),
             core::Variant(std::int64_t(k.size() > 1 && k.at(1).toInt64() == 1 ? 2 : 3)),
             k.size() > 5 ? k.at(5) : core::Variant(item->name())});
    }
    const std::string services = "REP_EMITENT_SRV_LIST";
    opTemp_Tbls().execProc("CLEAR_X$TEMP_ID", {core::Variant(services)});
    // Services differ from clients: "all" is not left to a procedure but written out id by id,
    // from the query further down. The return keeps a chosen list from being followed by the full
    // one.
    if (!serviceList_->IsAll()) {
        for (const auto& item : serviceList_->items())
            opTemp_Tbls().execProc("INS_X$TEMP_ID", {core::Variant(services), item->key().at(0)});
        return;
    }
    db::Query all(GetSession());
    all.setSql("SELECT ID FROM &SHEMA.V_SERVICE ORDER BY ID");
    // The statement names its view through &SHEMA, so the schema is set before the query is
    // opened.
    db::setShemaComponent(all, GetShema());
    all.open();
    for (std::size_t r = 0; r < all.rows().size(); ++r)
        opTemp_Tbls().execProc(
            "INS_X$TEMP_ID",
            {core::Variant(services), core::Variant(all.rows().value(r, "ID").toInt64())});
}

// Fills the same temporary table twice under two keys, once for the client groups and once for the
// excluded points of sale. The number in each tuple says which key part goes in as the second id.
void TEmitentFrm::fillClientGroupLists() {
    for (auto [key, list, second] :
         {std::tuple{"REP_GR_CLN_STAT", clientGroupList_.get(), 1},
          std::tuple{"REP_GR_CLN_STAT_TO_D", excludedPosList_.get(), 2}}) {
        // Cleared before the checks below, so that a list which is skipped leaves no rows from an
        // earlier run.
        opTemp_Tbls().execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(std::string(key))});
        // The exclusion list keeps its items while the box is off, so the box has to be asked here
        // as well; disabling the panel does not empty the list.
        if (list == excludedPosList_.get() && !Checked("chkDeletePOS")) continue;
        // Here "all" leaves the table empty under its key, unlike fillPosList, which writes out
        // each point of sale.
        if (list->IsAll()) continue;
        for (const auto& item : list->items()) {
            // For an excluded point the third key part is the second id: key (7, 1, 20) inserts 7
            // and 20. For a client group it is the second part, and a key with one part, such as
            // (8), inserts 8 and an empty value.
            const auto& k = item->key();
            opTemp_Tbls().execProc(
                "INS_X$TEMP_SECONDARY_ID",
                {core::Variant(std::string(key)), k.at(0),
                 k.size() > std::size_t(second) ? k.at(std::size_t(second)) : core::Variant()});
        }
    }
}

// Stores pairs of issuer and point of sale. From a chosen item it takes key parts 0 and 2 and
// skips the one between, so (7, 1, 20) becomes 7 and 20, the same shape as ID_EMITENT and ID_POS
// from the query.
void TEmitentFrm::fillPosList() {
    const std::string key = opTemp_Tbls().variable("C$_REP_EMT_POS").toString();
    opTemp_Tbls().execProc("CLEAR_X$TEMP_SECONDARY_ID", {core::Variant(key)});
    if (!posList_->IsAll()) {
        for (const auto& item : posList_->items())
            opTemp_Tbls().execProc("INS_X$TEMP_SECONDARY_ID",
                                   {core::Variant(key), item->key().at(0), item->key().at(2)});
        // Without this return the chosen points would be followed by the complete list.
        return;
    }
    // Nothing chosen means everything, so the pairs are read from V_POS and inserted one by one,
    // with a procedure call for each.
    db::Query all(GetSession());
    all.setSql(
        "SELECT ID_EMITENT AS ID, ID_POS AS SID FROM &SHEMA.V_POS ORDER BY ID_EMITENT, ID_POS");
    db::setShemaComponent(all, GetShema());
    all.open();
    const db::RowSet& rows = all.rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        opTemp_Tbls().execProc("INS_X$TEMP_SECONDARY_ID",
                               {core::Variant(key), core::Variant(rows.value(r, "ID").toInt64()),
                                core::Variant(rows.value(r, "SID").toInt64())});
}

// Returns an empty text when there is no panel of that name, the same result as for a panel with
// nothing chosen.
std::string TEmitentFrm::PosGroups(const char* panel) const {
    const auto* found = findChild<widgets::TEditPanel*>(panel);
    return found ? found->EditBox()->text().toStdString() : std::string();
}

void TEmitentFrm::linkDetailCards() {
    // A click on any of the three boxes sets the boxes of "Оборот по ценам" and "Оборот по
    // группам ТО" alike; "Оборот по услугам" keeps its own.
    QCheckBox* shared[] = {findChild<QCheckBox*>("CheckBoxDetailCards1"),
                           findChild<QCheckBox*>("CheckBoxDetailCards2")};
    // The signal is clicked and not toggled: setChecked does not emit clicked, so setting the
    // other boxes cannot start the handlers again. The array of pointers is copied into each
    // handler, as the local one ends with this function.
    for (const char* name : {"CheckBoxDetailCards1", "CheckBoxDetailCards2", "CheckBoxDetailCard"})
        if (auto* box = findChild<QCheckBox*>(name))
            QObject::connect(box, &QCheckBox::clicked, this, [shared](bool on) {
                for (QCheckBox* other : shared)
                    if (other) other->setChecked(on);
            });
}

void TEmitentFrm::linkExcludedPos() {
    auto* exclude = findChild<QCheckBox*>("chkDeletePOS");
    auto* panel = findChild<QWidget*>("edpDeletionTO");
    if (!exclude || !panel) return;
    // toggled reports changes only, so the starting state has to be set by hand.
    panel->setEnabled(exclude->isChecked());
    // toggled also fires when code changes the box, so the panel follows that as well as the
    // user's clicks.
    QObject::connect(exclude, &QCheckBox::toggled, panel, &QWidget::setEnabled);
}

// The picker gets the issuers' own dataset and works on it directly. Its result is not looked at;
// the top panel is refreshed in either case.
void TEmitentFrm::MarkByIssuerGroup() {
    framework::callPickerlib<framework::TPlMarkDataSet>("GetSelEmByGroup", GetSession(),
                                                        GetShema().c_str(), OraQuery1());
    UpdateTopPanel();
}

// With the groups' grid focused, that grid goes in as the first argument and the grid of its
// issuers as the second. In any other case, the issuers' grid beside it included, the base class
// prints.
void TEmitentFrm::ReportByGrid() {
    // The groups with their issuers, when the groups' grid has the focus.
    if (GetActiveGrid() == DBGrid3())
        return RunGridReport(FindGridIntf(DBGrid3()), FindGridIntf(dbGrid2_));
    ReportWindow::ReportByGrid();
}

void TEmitentFrm::FillFuncAccessList() {
    // One procedure per right of the declaration, in its order; the list page has no buttons
    // of its own that rights switch.
    for (std::size_t right = 0; right < rights_.size(); ++right)
        AddAccessProc([this, right](bool on) { rights_[right] = on; });
}

// Starts on the first main page and on the issuers' tab. setCurrentIndex emits no signal when the
// index is already 0, so the mode is set up later by the direct call in FormShow.
void TEmitentFrm::FormCreate() {
    ReportWindow::FormCreate();
    MainPageControl()->setCurrentIndex(0);
    pageControl2_->setCurrentIndex(0);
}

void TEmitentFrm::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    // Without a session the queries stay closed, and HasMarkedRecords and GetReportSource both
    // allow for a dataset that is not active.
    if (!GetSessionQuietly()) return;
    groups_->open();
    qEmitByGroup_->open();
    // Ties the issuers to the current group: ID of the groups' query against ID_GROUP of the
    // issuers' query, so the right grid follows the left one.
    qEmitByGroup_->setMasterSource(qGroup_, "ID", "ID_GROUP");
    UpdateGroupButtons();
}

void TEmitentFrm::FormShow() {
    ReportWindow::FormShow();
    grid()->setFocus();
    paintHighlightedRows();
    // Called directly because the tab has not necessarily changed yet, and without a change there
    // is no signal. This sets groupMode_, the current dataset and the state of the closing letter
    // for the first display.
    PageControl2Change();
}

void TEmitentFrm::SetTexts() {
    ReportWindow::SetTexts();
    pageControl2_->setTabText(0, qs(textbank::text(textbank::rstrEmitents)));
    pageControl2_->setTabText(1, qs(textbank::text(textbank::rstrEmitentGroups)));
    N5_->setText(qs(textbank::text(texts::rstr_ViewGroupForEmitent)));
    N3_->setText(qs(textbank::text(texts::rstr_DelEmitentsFromAllGrp)));
    // The texts of the window's own actions come from the text bank, so they are kept out of the
    // general translation; the same is done for the buttons and the page controls below.
    for (QAction* a : {N5_, N3_, N4_}) ExcludeFromTranslation(a);
    groups_->applyTitles();
    for (auto [button, caption] : captioned_) {
        button->setText(qs(textbank::text(*caption)));
        ExcludeFromTranslation(button);
    }
    // Finds each control by its object name and sets the caption according to its widget type, so
    // the table stays the one source of both.
    for (const PageControl& control : kPageControls) {
        QWidget* widget = findChild<QWidget*>(control.name);
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setText(qs(textbank::text(*control.caption)));
        if (auto* panel = dynamic_cast<widgets::TEditPanel*>(widget))
            panel->setCaption(qs(textbank::text(*control.caption)));
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(qs(textbank::text(*control.caption)));
            // The lookup is not tested for null: it relies on buildParamPages having made one
            // radio button for each entry of this same list, under the same numbered name.
            for (std::size_t i = 0; i < control.items.size(); ++i)
                group->findChild<QRadioButton*>(QStringLiteral("%1Item%2").arg(control.name).arg(i))
                    ->setText(qs(textbank::text(*control.items[i])));
        }
        ExcludeFromTranslation(widget);
    }
}

// A name that matches no check box reads as unchecked, without any message. A box renamed in the
// control table therefore switches its option off until the literal in Dispatch is changed too.
bool TEmitentFrm::Checked(const char* name) const {
    const auto* check = findChild<QCheckBox*>(name);
    return check && check->isChecked();
}

// Returns the index of the checked item, or -1 when there is no such group or nothing is checked.
// With the third item checked the result is 2.
int TEmitentFrm::Chosen(const char* name) const {
    const auto* group = findChild<QGroupBox*>(name);
    if (!group) return -1;
    // The list serves only to count the items. Each is then fetched by its numbered name, so the
    // result does not depend on the order in which Qt returns the children.
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
    for (int i = 0; i < items.size(); ++i)
        if (group->findChild<QRadioButton*>(QStringLiteral("%1Item%2").arg(name).arg(i))
                ->isChecked())
            return i;
    return -1;
}

// Entries are positions in the report list, rows are positions in the catalogue. An entry without
// a report object has no row and gives -1.
int TEmitentFrm::RowOfEntry(int entry) const {
    return ReportObject(entry) ? GetReportPageIndex(entry) : -1;
}

// The reverse of RowOfEntry, by a linear search; -1 means that the list does not contain the row,
// which callers have to test before using the result as an entry.
int TEmitentFrm::EntryOfRow(int row) const {
    for (int entry = 0; entry < ReportCount(); ++entry)
        if (RowOfEntry(entry) == row) return entry;
    return -1;
}

// Several tables go by row while the controls go by page, and kCatalogue joins the two. A value
// outside the rows is passed on unchanged for the base class to deal with.
void TEmitentFrm::ShowParamPage(int row) {
    if (row < 0 || row >= kReportRows) return ReportWindow::ShowParamPage(row);
    ReportWindow::ShowParamPage(kCatalogue[std::size_t(row)].page);
}

// The test for a negative row comes first, because entries without a report give -1 and must not
// index the catalogue.
void TEmitentFrm::paintHighlightedRows() {
    for (int entry = 0; entry < ReportCount(); ++entry) {
        const int row = RowOfEntry(entry);
        if (row >= 0 && kCatalogue[std::size_t(row)].highlighted)
            RepItemBox()->item(entry)->setBackground(kHighlight);
    }
}

void TEmitentFrm::PageControl2Change() {
    // Set before anything else here, since the calls below and the handlers they may trigger, such
    // as the groups' scroll handler, read it.
    groupMode_ = pageControl2_->currentIndex() == 1;
    FMasterDetail = groupMode_;
    // The closing letter is written to single issuers only.
    if (const int letter = EntryOfRow(kClosingLetter); letter >= 0) {
        // Disabling alone would leave an earlier tick in place, so in group mode the report is
        // unticked too. Going back to the issuers enables it again but does not restore the tick.
        SetReportEnabled(letter, !groupMode_);
        if (groupMode_) SetReportChecked(letter, false);
    }
    if (groupMode_) {
        // In group mode the groups drive the run and their issuers are the detail; in issuer mode
        // there is no master, and it has to be reset to null or the groups would remain set.
        SetMasterQuery(qGroup_);
        SetCurrentDataSet(qEmitByGroup_);
    } else {
        SetMasterQuery(nullptr);
        SetCurrentDataSet(OraQuery1());
    }
    // Comes after the datasets are switched, so that the panel describes the list now in use.
    UpdateTopPanel();
    UpdateGroupButtons();
}

// In group mode the marks that count are those of the groups, as their issuers come from the query
// already marked.
bool TEmitentFrm::HasMarkedRecords() {
    if (!groupMode_) return ReportWindow::HasMarkedRecords();
    if (!qGroup_->active()) return false;
    // The values are read by row number instead of by moving through the dataset, so the user's
    // current group stays where it is. Without an RCHECK field the loop does not start and the
    // answer is false.
    const data::Field* mark = qGroup_->findField("RCHECK");
    for (int row = 0; mark && row < qGroup_->recordCount(); ++row)
        if (qGroup_->valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// Copies the issuers for a report into a fresh memory table and puts their ids into X$TEMP_ID
// under the key EMITENT. With allRecords it takes the whole dataset, otherwise the current record.
// The window owns the table: the pointer returned is good until the next call, which replaces it.
data::DataSet* TEmitentFrm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    opTemp_Tbls().execProc("CLEAR_X$TEMP_ID", {std::string("EMITENT")});
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    for (data::FieldDef def :
         std::initializer_list<data::FieldDef>{{"RCHECK", data::FieldType::String, 1},
                                               {"ID", data::FieldType::Float},
                                               {"NAME", data::FieldType::String, 120},
                                               {"FIRM_NAME", data::FieldType::String, 512},
                                               {"NAME_FOR_REPORT", data::FieldType::String, 512},
                                               {"CAPTION", data::FieldType::String, 120},
                                               {"ID_GROUP", data::FieldType::Float}})
        DS_TempReport->addFieldDef(def);
    DS_TempReport->open();
    // Without usable data the caller still gets an open table with its fields and no rows, never
    // null; the ids were cleared above, so both are empty together.
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    // The values follow the order of the field definitions above, and the last, ID_GROUP, is left
    // empty. Each copied row is marked with "+", whatever mark it had in its source.
    auto append = [&] {
        const core::Variant id = dataSet->fieldByName("ID").value();
        DS_TempReport->appendRecord({core::Variant("+"), core::Variant(id.toDouble()),
                                     dataSet->fieldByName("NAME").value(),
                                     dataSet->fieldByName("FIRM_NAME").value(),
                                     dataSet->fieldByName("NAME_FOR_REPORT").value(),
                                     dataSet->fieldByName("CAPTION").value(), core::Variant()});
        opTemp_Tbls().execProc("INS_X$TEMP_ID", {std::string("EMITENT"), id.toInt64()});
    };
    if (allRecords) {
        // The walk moves the cursor of the dataset that the window itself shows, so keep is held
        // for the whole of it.
        data::CursorKeeper keep(*dataSet);
        for (dataSet->first(); !dataSet->eof(); dataSet->next()) append();
    } else {
        append();
    }
    // Appending leaves the table on its last record; a reader that starts from the current one
    // needs the first.
    DS_TempReport->first();
    return DS_TempReport.get();
}

// Reset to false on each call, so the choice made for one report does not carry over to the next
// in the same run. The box is looked at only for the rows listed in kSeparateReports.
void TEmitentFrm::setReportPerRecord(int row) {
    FReportPerRecord = false;
    for (auto [separateRow, box] : kSeparateReports)
        if (row == separateRow) FReportPerRecord = Checked(box);
}

bool TEmitentFrm::RunReport(framework::TRepCaptionItem& item, int index, int count) {
    // PageIndex holds the catalogue row, the same value that createReport takes. The flag has to
    // be set before the base class starts the report.
    setReportPerRecord(item.PageIndex);
    return ReportWindow::RunReport(item, index, count);
}

bool TEmitentFrm::RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                              bool perDetail) {
    // The run over groups needs the same flag, so a checked box applies there too.
    setReportPerRecord(item.PageIndex);
    return ReportWindow::RunReportMD(item, index, count, perDetail);
}

// Null means that there is no module for the row: the row is out of range, its entry is empty, or
// the maker itself returned null, as transactionsBySort does when no sort is checked.
TEXLBaseEmitentReportDM* TEmitentFrm::createReport(int row) {
    if (row < 0 || row >= kReportRows || !Dispatch::kRows[std::size_t(row)]) return nullptr;
    return Dispatch::kRows[std::size_t(row)](*this);
}

framework::ReportRef TEmitentFrm::FormReport(const framework::TRepCaptionItem& item) {
    TEXLBaseEmitentReportDM* dm = createReport(item.PageIndex);
    if (!dm) {
        // Tells the user which report is meant by its caption and returns an empty reference, so
        // the caller has to test the result before using it.
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.Caption}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // The reference frees the data module when anything below fails.
    framework::ReportRef report(dm->reportInterface());
    // Group mode, title and period are set before PrepareReport, which is the last step, so the
    // report is prepared with its settings complete.
    dm->SetIsGroup(groupMode_);
    report->SetTitle(item.Caption);
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

}  // namespace issuerbook
