/*
 * Runs the card reports window: it builds three tabs of lists (cards, clients with their cards,
 * groups with their cards), the filter boxes and the parameter pages, and turns the user's choices
 * into reports. The active tab decides the current data set, the filters and whether reports work
 * by card groups. FormReport takes a row of the report table, gathers its options through read,
 * makes the data module by class name and prepares it over the rows collected by GetReportSource.
 * The lists must exist before the filter and parameter controls, and the settings are read before
 * the lists are opened.
 */
#include "TCards.h"
#include "CardAcceptanceActs.h"
#include "CardOperationReports.h"
#include "CardParamPages.h"
#include "CardParamReports.h"
#include "CardPinReport.h"
#include "CardPurseReports.h"
#include "CardServiceReport.h"
#include "CardTransferActs.h"
#include "CardTrnReport.h"
#include "CardTurnoverReports.h"
#include "CardWalletReports.h"
#include "PlasticstatsTexts.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TReportObject.h"

#include "reportengine/EXLReportProc.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "core/CommonFunctions.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <filesystem>
#include <set>

namespace plasticstats {

namespace {

using textbank::qs;

// The panels with pickers, and the report whose services one of them chooses.
const std::string kServicesPanel = "edpaSrvListCard";
// The panel's name is also the key that pick and clearPick compare with, so it must match the
// control's name in kParamPages.
const std::string kEmployeePanel = "edpnlAct6EmployeeName";
// An index into kCardReports counted from zero. FormReport compares it with item.PageIndex, so
// moving that row in the table means changing this number too.
constexpr int kMonthsRow = 18;

// Turns a report class into a function of one signature, so that cardReportMakers can hold them
// all in one map.
template <class T>
CardReportMaker maker() {
    // The data module is made without an owner; FormReport takes a reference to its interface at
    // once.
    return [](const CardReportArgs& args) -> TEXLBaseCardReportDM* {
        return framework::TQMVBaseDM::Create<T>(nullptr, args);
    };
}

// The radio button checked in a group box; -1 for none.
int checkedItem(const QGroupBox* group) {
    // A missing group box counts as nothing checked. Callers thus need no test of their own, and
    // read can pass on the result of a failed cast.
    if (!group) return -1;
    // The buttons come back in the order they were created, so the index found here matches the
    // order of the items in the page's description.
    const auto items = group->findChildren<QRadioButton*>();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked()) return i;
    return -1;
}

// Shared by the three lists of cards, which therefore show the same columns. The E_MAIL column is
// also the one whose double click starts editing.
const std::vector<framework::ListColumn> kCardColumns = {{"GRAFNUM", &texts::rstrPsGrafnum},
                                                         {"OWNER", &textbank::rstrColHolder},
                                                         {"STATE", &texts::rstrPsState},
                                                         {"E_MAIL", &texts::rstrPsEMail},
                                                         {"PAN_COD", &texts::rstrPsPan}};
// Fields the card views deliver but the grids don't show. They stay in the query because other
// steps need them, for example ID_CLIENT and WHO to find the client's address.
const std::vector<std::string> kCardHidden = {"ID",
                                              "ELNUM",
                                              "ID_CLIENT",
                                              "WHO",
                                              "CARDTYPE",
                                              "DATA_VYDACHI",
                                              "DATA_IZYATIYA",
                                              "NEW_CARD",
                                              "CLIENTTYPE",
                                              "CLIENT_NAME",
                                              "ONLINE_CARDTYPE_A",
                                              "ONLINE_CARDTYPE_B",
                                              "ONLINE_CARDTYPE_C",
                                              "ONLINE_CARDTYPE_D",
                                              "ONLINE_CARDTYPE_F"};

// The choice of whose address a report prepared for e-mail goes to: its setting (kept without
// the module's prefix), the item of the client's address and its room on the mail page.
constexpr const char* kEMailChoice = "rdgrpEMail";
// Must equal the position of the client's button in buildEMailChoice: the card's item is 0 and the
// client's is 1.
constexpr int kClientEMail = 1;
// Extra height followReportMode gives the settings frame while the mail mode is on.
constexpr int kEMailChoiceRoom = 32;

// A list's text until its MarkedList writes it: the schema macro it is made with.
constexpr const char* kListSql = "SELECT * FROM &SHEMA.DUAL &ORDER &FIELD";

}  // namespace

// Ties the class name found in a report's call to the function that makes it. The keys are
// compared as plain strings with call.className, so a new report needs an entry spelled exactly as
// in the dispatch table. Without one FormReport records it as not created.
const std::map<std::string, CardReportMaker>& cardReportMakers() {
    static const std::map<std::string, CardReportMaker> makers = {
        {"TEXLCardWalletReportDM", maker<TEXLCardWalletReportDM>()},
        {"TEXLCardRollAroundReportDM", maker<TEXLCardRollAroundReportDM>()},
        {"TEXLCardHistoryReportDM", maker<TEXLCardHistoryReportDM>()},
        {"TEXLCardServiceReportDM", maker<TEXLCardServiceReportDM>()},
        {"TEXLCardTrnReportDM", maker<TEXLCardTrnReportDM>()},
        {"TEXLCardOperationReportDM", maker<TEXLCardOperationReportDM>()},
        {"TdmEXLCardOperation2Report", maker<TdmEXLCardOperation2Report>()},
        {"TEXLReturnTransactionsDM", maker<TEXLReturnTransactionsDM>()},
        {"TEXLCardPosReportDM", maker<TEXLCardPosReportDM>()},
        {"TEXLCardPriceReportDM", maker<TEXLCardPriceReportDM>()},
        {"TEXLCardServiceReport2DM", maker<TEXLCardServiceReport2DM>()},
        {"TdmBonusOfCard", maker<TdmBonusOfCard>()},
        {"TdmEXLCardCostReport", maker<TdmEXLCardCostReport>()},
        {"TEXLCardBalanceReportDM", maker<TEXLCardBalanceReportDM>()},
        {"TdmCardsPurses", maker<TdmCardsPurses>()},
        {"TdmEXLNoRealizeCardRest", maker<TdmEXLNoRealizeCardRest>()},
        {"TdmCardMonthTurnoverServices", maker<TdmCardMonthTurnoverServices>()},
        {"TdmEXLCardStatByClient", maker<TdmEXLCardStatByClient>()},
        {"TdmAcceptanceReport", maker<TdmAcceptanceReport>()},
        {"TdmAcceptanceReport2", maker<TdmAcceptanceReport2>()},
        {"TdmAcceptanceReport3", maker<TdmAcceptanceReport3>()},
        {"TdmAcceptanceReport4", maker<TdmAcceptanceReport4>()},
        {"TdmAcceptanceReport5", maker<TdmAcceptanceReport5>()},
        {"TdmAcceptanceReport6", maker<TdmAcceptanceReport6>()},
        {"TdmEXLPINCardReport", maker<TdmEXLPINCardReport>()},
        {"TdmAcceptanceCardReport", maker<TdmAcceptanceCardReport>()},
        {"TEXLDepositReceptionCardDM", maker<TEXLDepositReceptionCardDM>()},
        {"TdmAcceptanceCardReport2", maker<TdmAcceptanceCardReport2>()},
        {"TEXLCardOnlineParams", maker<TEXLCardOnlineParams>()},
        {"TEXLCardParams", maker<TEXLCardParams>()},
        {"TdmAcceptanceReportRFID", maker<TdmAcceptanceReportRFID>()},
    };
    return makers;
}

// The order matters. clearPick comes first so that both chosen lists exist before anything reads
// them. The lists come before the filter boxes, whose handlers filter them. The tab signal is
// connected last, because adding the first tab already changes the current index and tabChanged
// needs the filter boxes.
TCards::TCards(const framework::FormArgs& args) : TOC_DecorBaseForm(args) {
    setObjectName("Cards");
    resize(1000, 640);
    clearPick(kServicesPanel);
    clearPick(kEmployeePanel);
    // The card's number names a record for the base window.
    FNameFld = "GRAFNUM";
    buildLists();
    buildFilterPanel();
    buildParamPages();
    buildEMailChoice();
    // runAction wraps the handler under a name, as it does for the other user actions of this
    // window.
    QObject::connect(pageControl1_, &QTabWidget::currentChanged, this, [this](int tab) {
        runAction("PageControl1Change", [&] { tabChanged(tab); });
    });
    QObject::connect(MainPageControl(), &QTabWidget::currentChanged, this,
                     [this](int) { mainPageChanged(); });
}

// The lists outlive this part of the window: their grids' models stop telling it first.
TCards::~TCards() {
    // The members are destroyed after this body, while the connections of the QObject base still
    // stand. A model reset in between would call updateActions on lists and buttons already gone.
    for (framework::MarkedList* list :
         {cards_.get(), clients_.get(), clientCards_.get(), groups_.get(), groupCards_.get()})
        if (list && list->grid()->model())
            QObject::disconnect(list->grid()->model(), nullptr, this, nullptr);
    // The map holds plain pointers; the buttons themselves belong to the widget tree.
    actions_.clear();
}

// Builds the three tabs in the order the rest of the window counts on: 0 is cards, 1 is clients, 2
// is card groups. tabChanged, ApplyFilter and enableAct6 compare with these numbers.
void TCards::buildLists() {
    pageControl1_ = new QTabWidget(TabSheet1());
    pageControl1_->setObjectName("PageControl1");
    pageControl1_->setDocumentMode(true);
    listLayout()->addWidget(pageControl1_, 1);

    // Tab 0: every client card.
    auto* tab0 = new QWidget;
    tab0->setObjectName("TabSheet5");
    auto* cardsLayout = new QVBoxLayout(tab0);
    auto* cardsBar = new QHBoxLayout;
    cardsLayout->addLayout(cardsBar);
    // The first tab works on the base window's own query, OraQuery1, while the other lists get
    // queries of their own from CreateQuery.
    cards_ = std::make_unique<framework::MarkedList>(
        *this, *OraQuery1(),
        framework::ListSpec{.from = "&SHEMA.V_CARD_REPORT_LIST V",
                            .columns = kCardColumns,
                            .hidden = kCardHidden,
                            .orderBy = "GRAFNUM",
                            .marked = true,
                            .hint = &textbank::rstrCards});
    cards_->grid()->setObjectName("DBGrid1");
    cardsLayout->addWidget(cards_->grid(), 1);
    // Makes a button, gives it its text and puts it at the end of a bar. The button starts without
    // a parent and gets one from the layout.
    auto addButton = [this](QHBoxLayout* bar, const char* name, const textbank::NamedText& text,
                            std::function<void()> handler) {
        QPushButton* button = framework::operationButton(*this, nullptr, name, std::move(handler));
        button->setText(qs(text));
        bar->addWidget(button);
        return button;
    };
    addButton(cardsBar, "btnCheckAll", texts::rstrPsMarkAll,
              [this] { CheckAllInGrid(cards_->grid()); });
    addButton(cardsBar, "btnUnCheckAll", texts::rstrPsUnmarkAll,
              [this] { UnCheckAllInGrid(cards_->grid()); });
    addButton(cardsBar, "btnInvertAll", texts::rstrPsInvert,
              [this] { InvertChecksInGrid(cards_->grid()); });
    addButton(cardsBar, "btnSelectByClient", textbank::rstrSelectByClient,
              [this] { markByClient(); });
    addButton(cardsBar, "btnSelectByGroup", texts::rstrPsMarkByGroup, [this] { markByGroup(); });
    // Keeps the buttons to the left. Later additions to this bar go in at count() - 1, just before
    // the stretch.
    cardsBar->addStretch(1);
    pageControl1_->addTab(tab0, qs(textbank::rstrCards));

    // Tab 1: the clients and the cards of the current client.
    auto* tab1 = new QWidget;
    tab1->setObjectName("TabSheet6");
    auto* clientsLayout = new QHBoxLayout(tab1);
    // kListSql is a placeholder text; MarkedList writes the real one from the ListSpec below.
    vClient_ = CreateQuery("V_CLIENT", kListSql);
    // The clients carry no marks, so this spec leaves .marked out, and ApplyFilter puts no mark
    // condition on them.
    clients_ = std::make_unique<framework::MarkedList>(
        *this, *vClient_,
        framework::ListSpec{
            .from = "&SHEMA.V_CARD_REPORT_CLIENT V",
            .columns = {{"CAPTION", &texts::rstrPsClient}, {"E_MAIL", &texts::rstrPsEMail}},
            .hidden = {"NAME", "ID", "WHO", "CLIENTTYPE", "IN_WORK", "INN", "DOGOVOR",
                       "CONTACT_FACE", "ONLINE_CARDTYPE_A", "ONLINE_CARDTYPE_B",
                       "ONLINE_CARDTYPE_C", "ONLINE_CARDTYPE_D", "ONLINE_CARDTYPE_F"},
            .orderBy = "ID",
            .hint = &textbank::rstrClients});
    clients_->grid()->setObjectName("DBGridClients");
    clientsLayout->addWidget(clients_->grid(), 1);
    auto* clientCardsSide = new QVBoxLayout;
    clientsLayout->addLayout(clientCardsSide, 1);
    vCard_ = CreateQuery("V_CARD", kListSql);
    clientCards_ = std::make_unique<framework::MarkedList>(
        *this, *vCard_,
        framework::ListSpec{.from = "&SHEMA.V_CARD_REPORT_LIST V",
                            .columns = kCardColumns,
                            .hidden = kCardHidden,
                            .orderBy = "GRAFNUM",
                            .marked = true,
                            .hint = &textbank::rstrCards});
    clientCards_->grid()->setObjectName("DBGridCrdClients");
    // The cards follow the current client by two fields, since a client is told apart by ID
    // together with WHO. GetEMailFromFields looks clients up by the same pair.
    vCard_->setMasterSource(vClient_, "ID;WHO", "ID_CLIENT;WHO");
    // The client's contact person signs act 6 for the client, when the client names one.
    vClient_->events().afterScroll = [this, scrolled =
                                                vClient_->events().afterScroll](data::DataSet& ds) {
        // The handler that was there before is kept in the capture and runs first; replacing it
        // outright would cut off whoever set it.
        if (scrolled) scrolled(ds);
        const data::Field* contact = ds.findField("CONTACT_FACE");
        if (contact && !ds.isEmpty() && !contact->isNull())
            if (auto* signer = findChild<QLineEdit*>("edAct6ClientName"))
                signer->setText(qs(contact->asString()));
    };
    clientCardsSide->addWidget(clientCards_->grid(), 1);
    auto* clientCardsBar = new QHBoxLayout;
    clientCardsSide->addLayout(clientCardsBar);
    // The mark buttons of the client's cards and of the groups work only on a list with rows.
    auto markButton = [this, addButton](QHBoxLayout* bar, const char* name,
                                        const textbank::NamedText& text,
                                        std::function<void()> handler) {
        // Like addButton, but also enters the button in actions_ under its name, where the
        // enabling code and the double clicks find it.
        actions_[name] = addButton(bar, name, text, std::move(handler));
    };
    markButton(clientCardsBar, "acCheckAll", texts::rstrPsMarkAll,
               [this] { CheckAllInGrid(clientCards_->grid()); });
    markButton(clientCardsBar, "acUnCheckAll", texts::rstrPsUnmarkAll,
               [this] { UnCheckAllInGrid(clientCards_->grid()); });
    markButton(clientCardsBar, "acInvertAll", texts::rstrPsInvert,
               [this] { InvertChecksInGrid(clientCards_->grid()); });
    clientCardsBar->addStretch(1);
    pageControl1_->addTab(tab1, qs(textbank::rstrClients));

    // Tab 2: the card groups and the cards of the current group.
    auto* tab2 = new QWidget;
    tab2->setObjectName("TabSheet7");
    auto* groupsLayout = new QHBoxLayout(tab2);
    auto* groupsSide = new QVBoxLayout;
    groupsLayout->addLayout(groupsSide, 1);
    qCardGroup_ = CreateQuery("qCARD_GROUP", kListSql);
    // Marks on groups are what a report by card groups goes by: HasMarkedRecords looks for "+" in
    // this list when the third tab is active.
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *qCardGroup_,
        framework::ListSpec{.from = "&SHEMA.V_CARD_REPORT_GROUP V",
                            .columns = {{"ID", &texts::rstrPsGroupId},
                                        {"CAPTION", &texts::rstrPsGroup},
                                        {"DESCRIPTION", &texts::rstrPsDescription}},
                            .hidden = {"NAME"},
                            .orderBy = "ID",
                            .marked = true,
                            .hint = &textbank::rstrCardGroups});
    groups_->grid()->setObjectName("DBGridCARD_GROUP");
    groupsSide->addWidget(groups_->grid(), 1);
    auto* groupsBar = new QHBoxLayout;
    groupsSide->addLayout(groupsBar);
    markButton(groupsBar, "btnGroupCheckAll", texts::rstrPsMarkAll,
               [this] { CheckAllInGrid(groups_->grid()); });
    markButton(groupsBar, "btnGroupUnCheckAll", texts::rstrPsUnmarkAll,
               [this] { UnCheckAllInGrid(groups_->grid()); });
    markButton(groupsBar, "btnGroupInvertAll", texts::rstrPsInvert,
               [this] { InvertChecksInGrid(groups_->grid()); });
    qCardGroupItem_ = CreateQuery("qCARD_GROUP_ITEM", kListSql);
    // Every card of a marked group counts: the view's mark column is "+" on every row.
    std::vector<std::string> itemHidden = kCardHidden;
    // Both extra fields are hidden on top of kCardHidden, in a copy, so that the other card lists
    // keep their own set.
    itemHidden.push_back("ID_GROUP");
    itemHidden.push_back("RCHECK");
    groupCards_ = std::make_unique<framework::MarkedList>(
        *this, *qCardGroupItem_,
        framework::ListSpec{.from = "&SHEMA.V_CARD_REPORT_GROUP_ITEM V",
                            .columns = kCardColumns,
                            .hidden = itemHidden,
                            .orderBy = "GRAFNUM",
                            .hint = &textbank::rstrCards});
    groupCards_->grid()->setObjectName("DBGridCARD_GROUP_ITEM");
    // Moving to another group re-reads the cards through ID and ID_GROUP. GetReportSource relies
    // on this when it walks the groups.
    qCardGroupItem_->setMasterSource(qCardGroup_, "ID", "ID_GROUP");
    auto* groupCardsSide = new QVBoxLayout;
    groupsLayout->addLayout(groupCardsSide, 1);
    groupCardsSide->addWidget(groupCards_->grid(), 1);
    auto* groupCardsBar = new QHBoxLayout;
    groupCardsSide->addLayout(groupCardsBar);
    // Runs before the stretches are added, so that what it puts on the two bars stands to the left
    // of them.
    buildGroupActions(groupsBar, groupCardsBar);
    groupsBar->addStretch(1);
    groupCardsBar->addStretch(1);
    pageControl1_->addTab(tab2, qs(textbank::rstrCardGroups));
    auto* mailOfCards = new QPushButton(qs(texts::rstrEditEMail));
    mailOfCards->setObjectName("actEditEMail");
    // The bar already ends in a stretch, and count() - 1 is its place. With five buttons and the
    // stretch, count() is 6 and the new button goes in at 5, after the fifth.
    cardsBar->insertWidget(cardsBar->count() - 1, mailOfCards);
    auto* mailOfClientCards = new QPushButton(qs(texts::rstrEditEMail));
    mailOfClientCards->setObjectName("actEditEMail1");
    clientCardsBar->insertWidget(clientCardsBar->count() - 1, mailOfClientCards);
    // Both buttons share one handler, and editEMail is told nothing of which one was pressed.
    for (QPushButton* b : {mailOfCards, mailOfClientCards}) {
        actions_[b->objectName().toStdString()] = b;
        QObject::connect(b, &QPushButton::clicked, this, [this] { editEMail(); });
    }
    // The state of the buttons depends on whether the lists have rows, so it is worked out anew
    // whenever a grid's model is reset, reordered, or gains or loses rows.
    for (QTableView* view :
         {cards_->grid(), clientCards_->grid(), groups_->grid(), groupCards_->grid()}) {
        QAbstractItemModel* model = view->model();
        QObject::connect(model, &QAbstractItemModel::modelReset, this, [this] { updateActions(); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, this,
                         [this] { updateActions(); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, this,
                         [this] { updateActions(); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, this,
                         [this] { updateActions(); });
    }
    // A double click on a card's addresses edits them, on a group's caption the group; each
    // only while its button may be pressed.
    const std::pair<QTableView*, std::pair<const char*, const char*>> doubleClicks[] = {
        {cards_->grid(), {"E_MAIL", "actEditEMail"}},
        {clientCards_->grid(), {"E_MAIL", "actEditEMail1"}},
        {groupCards_->grid(), {"E_MAIL", "actEditEMail2"}},
        {groups_->grid(), {"CAPTION", "UPD_GROUP"}}};
    // The view and its target are captured by value, as the table of pairs is local to this
    // method. The button names must be keys of actions_ by the time of a double click, since the
    // handler uses the pointer found there without a test.
    for (const auto& [view, target] : doubleClicks)
        QObject::connect(
            view, &QTableView::doubleClicked, this, [this, view, target](const QModelIndex& index) {
                auto* model = dynamic_cast<data::DataSetModel*>(view->model());
                // Goes from the clicked column to its field, so the check holds whatever order the
                // columns stand in.
                const data::Field* field = model ? model->fieldOfColumn(index.column()) : nullptr;
                QPushButton* button = actions_[target.second];
                // Clicking the button instead of calling its handler gives the double click the
                // same path and the same conditions as the button.
                if (field && core::sameText(field->name(), target.first) && button->isEnabled())
                    button->click();
            });
}

// Puts three boxes under the selection box of the base window: online card types, client type and
// firm type. A change in one of them ends in ApplyFilter.
void TCards::buildFilterPanel() {
    auto* panel = SelectionBox()->parentWidget();
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    // The position just below the selection box; it grows with each box inserted, which keeps the
    // three in the order they are built.
    int at = layout->indexOf(SelectionBox()) + 1;
    // Shows a ticked condition in blue, so an active filter stands out, and then filters the lists
    // again.
    auto colourAndFilter = [this](QCheckBox* box) {
        QObject::connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            box->setStyleSheet(on ? "color: blue" : QString());
            runAction("FilterClick", [this] { ApplyFilter(); });
        });
    };
    gbOnlineCardType_ = new QGroupBox(qs(texts::rstrPsOnlineTypes), panel);
    gbOnlineCardType_->setObjectName("gbOnlineCardType");
    auto* types = new QHBoxLayout(gbOnlineCardType_);
    // There is no E among the types, as in the ONLINE_CARDTYPE_ fields of the views. filterParts
    // passes the boxes on by index, so index 4 means F.
    const char* letters[] = {"A", "B", "C", "D", "F"};
    for (std::size_t i = 0; i < onlineTypes_.size(); ++i) {
        onlineTypes_[i] = new QCheckBox(letters[i], gbOnlineCardType_);
        onlineTypes_[i]->setObjectName(QStringLiteral("chkOnlineType%1").arg(letters[i]));
        types->addWidget(onlineTypes_[i]);
        colourAndFilter(onlineTypes_[i]);
    }
    layout->insertWidget(at++, gbOnlineCardType_);

    boxWho_ = new QGroupBox(qs(texts::rstrPsClientType), panel);
    boxWho_->setObjectName("boxWho");
    auto* whoLayout = new QVBoxLayout(boxWho_);
    // filterParts reads these by position: 0 for firms, 1 for private persons, and otherwise no
    // restriction.
    const textbank::NamedText* whoTexts[] = {&texts::rstrPsFirms, &texts::rstrPsPersons,
                                             &textbank::rstrAll};
    for (std::size_t i = 0; i < who_.size(); ++i) {
        who_[i] = new QRadioButton(qs(*whoTexts[i]), boxWho_);
        who_[i]->setObjectName(QStringLiteral("boxWhoItem%1").arg(i));
        whoLayout->addWidget(who_[i]);
    }
    // Checked before the handlers are connected. The handler uses gbFirmType_, which is created
    // further down.
    who_[2]->setChecked(true);
    for (QRadioButton* item : who_)
        QObject::connect(item, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles two buttons, the old one off and the new one on; reacting
            // to the second alone filters once.
            if (!on) return;
            // The firm types mean nothing for private persons. isHidden is asked instead of
            // isVisible because it tells whether the box itself was hidden, even while the window
            // isn't on the screen yet.
            gbFirmType_->setVisible(!boxWho_->isHidden() && !who_[1]->isChecked());
            runAction("boxWhoClick", [this] { ApplyFilter(); });
        });
    layout->insertWidget(at++, boxWho_);

    gbFirmType_ = new QGroupBox(qs(texts::rstrPsFirmType), panel);
    gbFirmType_->setObjectName("gbFirmType");
    auto* firmLayout = new QVBoxLayout(gbFirmType_);
    const std::pair<const char*, const textbank::NamedText*> firms[] = {
        {"chkCTClient", &texts::rstrPsFirmClient},
        {"chkCTCONSIGNEE", &texts::rstrPsConsignee},
        {"chkCTBuyer", &texts::rstrPsBuyer}};
    for (std::size_t i = 0; i < firmTypes_.size(); ++i) {
        firmTypes_[i] = new QCheckBox(qs(*firms[i].second), gbFirmType_);
        firmTypes_[i]->setObjectName(firms[i].first);
        firmLayout->addWidget(firmTypes_[i]);
    }
    // Set before colourAndFilter is connected, so no filtering runs during building; for the same
    // reason the blue colour has to be set by hand on the next line.
    firmTypes_[0]->setChecked(true);
    firmTypes_[0]->setStyleSheet("color: blue");
    for (QCheckBox* box : firmTypes_) colourAndFilter(box);
    layout->insertWidget(at++, gbFirmType_);
}

// Creates the parameter pages from the kParamPages table. Other code finds the controls by object
// name, so a name in the table is what ties a control to the settings, to the enabling rules and
// to the options of a report.
void TCards::buildParamPages() {
    // Page 0 of the table is passed over. A page whose box still has no layout in FormCreate gets
    // the label for reports without parameters.
    for (int page = 1; page < kParamPageCount; ++page) {
        const ParamPage& spec = kParamPages[std::size_t(page)];
        QGroupBox* root = AddParamPage(spec.sheet);
        auto* rootLayout = new QVBoxLayout(root);
        QGroupBox* parent = root;
        QFormLayout* form = nullptr;
        // Adds a control to the current form, as a labelled row if there is a caption and
        // otherwise across the full width. It captures parent and form by reference, so a Box or
        // EndBox entry redirects the controls after it.
        auto place = [&](QWidget* w, const char* caption) {
            // The form is made with the first control that needs it and goes to the end of the
            // parent's layout. Controls before, inside and after a box therefore keep the order of
            // the table.
            if (!form) {
                form = new QFormLayout;
                qobject_cast<QBoxLayout*>(parent->layout())->addLayout(form);
            }
            if (caption && *caption)
                form->addRow(qs(caption), w);
            else
                form->addRow(w);
        };
        // Ends the current form; the next control starts a new one in whatever parent is then.
        auto closeForm = [&] { form = nullptr; };
        for (const ParamControl& c : spec.controls) {
            switch (c.kind) {
                case Ctl::Check: {
                    auto* w = new QCheckBox(qs(c.caption), parent);
                    w->setObjectName(c.name);
                    // The initial value must be a string, not null; anything but "1" leaves the
                    // box unticked.
                    w->setChecked(std::string(c.initial) == "1");
                    place(w, nullptr);
                    break;
                }
                case Ctl::Radio: {
                    auto* w = new QGroupBox(qs(c.caption), parent);
                    w->setObjectName(c.name);
                    auto* items = new QVBoxLayout(w);
                    // An empty initial value selects item 0. A number beyond the items selects
                    // none, which checkedItem later reports as -1.
                    const int chosen = *c.initial ? std::stoi(c.initial) : 0;
                    for (std::size_t i = 0; i < c.items.size(); ++i) {
                        auto* item = new QRadioButton(qs(c.items[i]), w);
                        // Items are named after their group, for example rdgrpX gives rdgrpXItem0
                        // and rdgrpXItem1.
                        item->setObjectName(QString::fromUtf8(c.name) + "Item" +
                                            QString::number(i));
                        item->setChecked(int(i) == chosen);
                        items->addWidget(item);
                    }
                    place(w, nullptr);
                    break;
                }
                case Ctl::Edit: {
                    auto* w = new QLineEdit(qs(c.initial), parent);
                    w->setObjectName(c.name);
                    // A limit of 0 leaves the edit's default length.
                    if (c.limit) w->setMaxLength(c.limit);
                    // The signer's post comes with the employee chosen.
                    if (c.name == std::string_view("edAct6EmitentPosition")) w->setReadOnly(true);
                    place(w, c.caption);
                    break;
                }
                case Ctl::Panel: {
                    auto* w = new widgets::TEditPanel(parent);
                    w->setObjectName(c.name);
                    w->setLabelPosition(widgets::TLabelPosition::lpLeft);
                    w->setCanDelete(true);
                    // No service chosen stands for all of them.
                    if (c.name == kServicesPanel) w->EditBox()->setTextEmpty(qs(textbank::rstrAll));
                    // A copy owned by the handlers below, which outlive this loop.
                    const std::string name = c.name;
                    w->OnClick = [this, name](QObject*) {
                        runAction(name + "Click", [this, name] { pick(name); });
                    };
                    // Clearing the panel also resets the list behind it, so the next report
                    // doesn't work with a choice no longer shown.
                    w->OnDeleteClick = [this, name](QObject*, bool&) { clearPick(name); };
                    place(w, c.caption);
                    break;
                }
                case Ctl::Number: {
                    auto* w = new QDoubleSpinBox(parent);
                    w->setObjectName(c.name);
                    w->setDecimals(2);
                    w->setRange(0, 999999999);
                    place(w, c.caption);
                    break;
                }
                case Ctl::Spin: {
                    auto* w = new QSpinBox(parent);
                    w->setObjectName(c.name);
                    // The limit is the upper bound here, whereas for an edit it is the length of
                    // the text.
                    w->setRange(0, c.limit);
                    w->setValue(*c.initial ? std::stoi(c.initial) : 0);
                    place(w, c.caption);
                    break;
                }
                case Ctl::Date: {
                    auto* w = new widgets::TDateTimeSelector(parent);
                    w->setObjectName(c.name);
                    w->setFormat({});
                    // The local clock serves as a start; FormCreate replaces it with the server's
                    // date for the acts once there is a session.
                    w->setDateTime(core::DateTime::now());
                    place(w, c.caption);
                    break;
                }
                case Ctl::Memo: {
                    auto* w = new QPlainTextEdit(parent);
                    w->setObjectName(c.name);
                    w->setMaximumHeight(60);
                    place(w, c.caption);
                    break;
                }
                case Ctl::Label: {
                    auto* w = new QLabel(qs(c.caption), parent);
                    w->setObjectName(c.name);
                    place(w, nullptr);
                    break;
                }
                case Ctl::Button: {
                    auto* w = new QPushButton(qs(c.caption), parent);
                    w->setObjectName(c.name);
                    // The button of the journal is wired here by its name; another button from the
                    // table would need its own branch.
                    if (std::string_view(c.name) == "btnShowJournal")
                        QObject::connect(w, &QPushButton::clicked, this, [this] {
                            runAction("btnShowJournalClick", [this] { showJournal(); });
                        });
                    place(w, nullptr);
                    break;
                }
                case Ctl::Box: {
                    auto* w = new QGroupBox(qs(c.caption), parent);
                    w->setObjectName(c.name);
                    // place adds the next form to the parent's layout, so a box must have one
                    // before it becomes the parent.
                    new QVBoxLayout(w);
                    place(w, nullptr);
                    parent = w;
                    closeForm();
                    break;
                }
                // Goes back to the page itself and not to an outer box, so boxes in the table
                // can't be nested.
                case Ctl::EndBox:
                    parent = root;
                    closeForm();
                    break;
                case Ctl::Signatories: {
                    // Here the limit picks the set of names. The names are used by position: 0 the
                    // check box, 1 the frame, 2 and 3 the two sides, 4 to 7 the edits.
                    const std::vector<std::string> names = signatoryNames(c.limit);
                    auto* on = new QCheckBox(qs(c.caption), parent);
                    on->setObjectName(qs(names[0]));
                    on->setChecked(true);
                    place(on, nullptr);
                    auto* outer = new QGroupBox(parent);
                    outer->setObjectName(qs(names[1]));
                    auto* sides = new QHBoxLayout(outer);
                    const char* sideCaptions[] = {"Представителя клиента",
                                                  "Представитель эмитента"};
                    for (int side = 0; side < 2; ++side) {
                        auto* inner = new QGroupBox(qs(sideCaptions[side]), outer);
                        inner->setObjectName(qs(names[std::size_t(2 + side)]));
                        auto* fields = new QFormLayout(inner);
                        for (int k = 0; k < 2; ++k) {
                            auto* e = new QLineEdit(inner);
                            // Two edits a side: the client's are 4 and 5, the issuer's 6 and 7, so
                            // side 1 with k 1 gives 4 + 2 + 1 = 7, the issuer's name.
                            e->setObjectName(qs(names[std::size_t(4 + side * 2 + k)]));
                            e->setMaxLength(200);
                            fields->addRow(k == 0 ? "Должность" : "Ф.И.О", e);
                        }
                        sides->addWidget(inner);
                    }
                    place(outer, nullptr);
                    // The box starts ticked and the frame starts enabled, so the two agree without
                    // a first call.
                    QObject::connect(on, &QCheckBox::toggled, outer, &QWidget::setEnabled);
                    break;
                }
            }
        }
        rootLayout->addStretch(1);
    }
    // Waits until all pages stand, since a rule may tie controls of different pages.
    wireEnablingRules();
}

// Sets up which controls follow which: first the plain rules of kEnableRules, then three groups
// that also change ticks. Every rule is applied once right away, so the state is right before the
// first click.
void TCards::wireEnablingRules() {
    for (const EnableRule& rule : kEnableRules) {
        auto* trigger = findChild<QCheckBox*>(rule.trigger);
        // A rule whose trigger isn't on the pages is skipped, and so is a target that isn't found.
        if (!trigger) continue;
        // The rule is captured by value, because the handler lives as long as the window.
        auto apply = [this, rule](bool on) {
            for (const char* target : rule.targets)
                if (auto* w = findChild<QWidget*>(target)) w->setEnabled(on);
        };
        QObject::connect(trigger, &QCheckBox::toggled, this, apply);
        apply(trigger->isChecked());
    }
    // Unlike the rules above, the code below uses the boxes found by name without a test. Renaming
    // one of them in kParamPages means renaming it here.
    auto box = [this](const char* name) { return findChild<QCheckBox*>(name); };
    // The card limits: the inactive services' limits go with them, the services' limits alone
    // only while they are shown.
    QCheckBox* limitCard = box("chkShowLimitCard");
    auto followLimitCard = [limitCard, inactive = box("chkShowInactiveSrv"),
                            onlyServices = box("chkShowLimitOnlySrv")] {
        const bool on = limitCard->isChecked();
        // Follows the limits both ways, so it is ticked as soon as they are switched on, while the
        // next box keeps its own tick and loses it when they go off.
        inactive->setChecked(on);
        inactive->setEnabled(on);
        onlyServices->setChecked(onlyServices->isChecked() && on);
        onlyServices->setEnabled(on);
    };
    QObject::connect(limitCard, &QCheckBox::toggled, this, followLimitCard);
    followLimitCard();
    // The purses' parameters go with the purses; the limit's size is printed whenever a card
    // limit is, and may be chosen only with the purses and no card limit.
    QCheckBox* sumLimit = box("chkLimitForSumm");
    QCheckBox* debitLimit = box("chkLimitForDebet");
    QCheckBox* purses = box("chkEK");
    auto followPurses = [this, sumLimit, debitLimit, purses, box] {
        const bool ek = purses->isChecked();
        // These three take both their tick and their availability from the purses box: switching
        // purses off clears them, switching them on ticks them again.
        for (const char* name : {"chkBalance", "chkOverdraft", "chkLimitType"}) {
            box(name)->setEnabled(ek);
            box(name)->setChecked(ek);
        }
        // Either limit is enough. With purses on and a limit ticked, the size is ticked and
        // locked; when the limit goes, it stays ticked but may be changed.
        const bool limits = sumLimit->isChecked() || debitLimit->isChecked();
        QCheckBox* size = box("chkLimitSize");
        size->setEnabled(!limits && ek);
        if (!size->isChecked() && limits)
            size->setChecked(true);
        else if (size->isChecked() && !limits && !ek)
            size->setChecked(false);
    };
    for (QCheckBox* trigger : {sumLimit, debitLimit, purses})
        QObject::connect(trigger, &QCheckBox::toggled, this, followPurses);
    followPurses();
    // The client's total of remainders needs the remainders.
    QCheckBox* totalRemainder = box("chkShowTotalRemainder");
    auto followTotalRemainder = [totalRemainder, remainder = box("chkShowRemainder")] {
        // Ticks and locks the remainders while the total is wanted. Taking the total off unlocks
        // them and leaves the tick for the user to decide.
        if (totalRemainder->isChecked()) remainder->setChecked(true);
        remainder->setEnabled(!totalRemainder->isChecked());
    };
    QObject::connect(totalRemainder, &QCheckBox::toggled, this, followTotalRemainder);
    followTotalRemainder();
}

void TCards::FillFuncAccessList() {
    // Registers one callback per right, in the order of the rights. The captured index i stands
    // for right i + 1, as CheckRight counts them.
    for (std::size_t i = 0; i < rights_.size(); ++i)
        AddAccessProc([this, i](bool allowed) {
            rights_[i] = allowed;
            // The right to mail reports also adds or removes the mail mode of the report settings,
            // so without it the mode isn't offered.
            if (int(i) + 1 == kRightMailReports) {
                widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
                widgets::TModeList modes = frame.ModeList();
                if (allowed)
                    modes.insert(widgets::TRepMode::rmdByEmail);
                else
                    modes.erase(widgets::TRepMode::rmdByEmail);
                // Set only on a real change, which spares the frame a needless rebuild of its
                // modes.
                if (!(modes == frame.ModeList())) frame.setModeList(modes);
            }
        });
}

// Rights are counted from one, so right 3 is rights_[2], and a number outside the list is refused.
// A refusal is shown to the user here, so callers need only stop.
bool TCards::CheckRight(int right) {
    if (right >= 1 && right <= int(rights_.size()) && rights_[std::size_t(right - 1)]) return true;
    ShowMsg(std::to_string(right) + ": " + textbank::text(texts::rstrPsNoRights),
            textbank::text(texts::rstrPsForbidden), core::MessageKind::Confirmation);
    return false;
}

// Finds where a row of kCardReports stands in the window's list. The two numberings may differ, so
// they are matched by GUID. The result is -1 when the report isn't listed, and callers must test
// for it.
int TCards::entryOfRow(int row) const {
    for (int entry = 0; entry < ReportCount(); ++entry)
        if (const framework::TReportObject* report = ReportObject(entry))
            if (rowOfGuid(report->Guid) == row) return entry;
    return -1;
}

void TCards::FormCreate() {
    TOC_DecorBaseForm::FormCreate();
    // Pages left without a layout have no parameters and get a label saying so.
    for (int page = 0; page < ParamPageControl()->count(); ++page) {
        QGroupBox* box = GetItemBox(page);
        if (!box->layout()) (new QVBoxLayout(box))->addWidget(NoParamsLabel(box));
    }
    // The list must be filled before entryOfRow is used below, since that searches it.
    FillReportList(ownReports(), GetSessionQuietly() != nullptr);
    SetReportKinds({"Excel"});
    // Without a session the pickers keep the local time and pinView_ its initial value.
    if (GetSessionQuietly()) {
        // The acts' dates start at the server's date.
        const core::DateTime today = widgets::GetDBCurrDate(*GetSession());
        for (const char* name :
             {"dtpDateOfReport", "dtpLetterDate", "dtpDateAct", "dtpDateWarrant",
              "dtpDateOfReport2", "dtpPactDate", "dtpSentryWarrantDate", "dtpLetterDate2"})
            if (auto* picker = findChild<widgets::TDateTimeSelector*>(name))
                picker->setDateTime(today);
        db::Package param(GetSession(), nullptr, "PARAM_PACK", "XXX.PARAM_PACK");
        db::setShemaComponent(param, GetShema());
        const core::Variant pin = param.variable("PIN_VIEW");
        // Viewing PIN codes is off only for the value "0"; null or another value leaves it on.
        pinView_ = pin.isNull() || pin.toString() != "0";
    }
    const int pinEntry = entryOfRow(kRowPinEnvelopes);
    // The PIN envelopes are unticked as well as disabled, so a tick set earlier can't bring them
    // into a run.
    if (!pinView_ && pinEntry >= 0) {
        SetReportChecked(pinEntry, false);
        SetReportEnabled(pinEntry, false);
    }
}

// Needs a session for everything past the base's part. Settings come first, because the firm types
// they restore belong to the filter of the lists opened next.
void TCards::AfterCreateForm() {
    TOC_DecorBaseForm::AfterCreateForm();
    if (!GetSessionQuietly()) return;
    readSettings();
    // Masters are opened before their details, groups before group cards and clients before client
    // cards, so each detail has a current master row.
    for (framework::MarkedList* list :
         {groups_.get(), groupCards_.get(), clients_.get(), clientCards_.get(), cards_.get()})
        list->open();
    // No tab change has been signalled yet, so the current data set and filters are set by a
    // direct call.
    tabChanged(pageControl1_->currentIndex());
    updateActions();
}

// The firm-type boxes, as the settings keep them: the form's name, then the group box's.
constexpr const char* kFirmTypeForm = "Cards";
constexpr const char* kFirmTypeBox = "gbFirmType";

// Gives a control's value as the text stored in the settings; setKeptText is the way back. The
// kind of control is found by casts, and an unknown or absent one gives an empty text.
QString TCards::keptText(const char* control) const {
    QWidget* w = findChild<QWidget*>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return qs(linesToSetting(memo->toPlainText().toStdString()));
    if (auto* number = qobject_cast<QDoubleSpinBox*>(w)) return QString::number(number->value());
    if (auto* picker = dynamic_cast<widgets::TDateTimeSelector*>(w)) {
        // Dates are written in the user's short format and read back with the same settings.
        const core::FormatSettings& fs = textbank::displayFormats();
        return qs(core::FormatDateTime(fs.shortDateFormat, picker->DateTime(), fs));
    }
    return {};
}

// Puts a stored text into whatever kind of control bears the name. At most one of the casts
// succeeds, so the order of the tests doesn't matter.
void TCards::setKeptText(const char* control, const QString& text) {
    QWidget* w = findChild<QWidget*>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    // A memo's line breaks are stored in another form, which settingToLines turns back into lines.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(qs(settingToLines(text.toStdString())));
    // A text that is no number gives 0.
    if (auto* number = qobject_cast<QDoubleSpinBox*>(w)) number->setValue(text.toDouble());
    if (auto* picker = dynamic_cast<widgets::TDateTimeSelector*>(w)) {
        // An empty or unreadable date leaves the picker's own.
        if (text.trimmed().isEmpty()) return;
        // The text may have been stored under another date format, so a failed conversion must not
        // stop the rest of the settings from being read.
        try {
            picker->setDate(core::TextToDateTime(text.toStdString(), textbank::displayFormats()));
        } catch (const core::Error&) {
        }
    }
}

// Restores the parameters named in kKeptSettings, the firm types and the choice of address. Where
// nothing is stored, the value already in the control serves, unless the setting names another
// default.
void TCards::readSettings() {
    settings::FormSettings& s = formSettings();
    const std::string schema = GetShemaQuietly();
    db::Package param(GetSession(), nullptr, "PARAM_PACK", "XXX.PARAM_PACK");
    db::setShemaComponent(param, GetShema());
    const core::Variant user = param.variable("USER_NAME");
    for (const KeptSetting& k : kKeptSettings) {
        QString fallback = keptText(k.control);
        // The signed-in user's name replaces the control's own text as the default; without a name
        // the default is empty.
        if (k.fallback == KeptSetting::Default::UserName)
            fallback = user.isNull() ? QString() : qs(user.toString());
        // The default preamble is put into stored form first, since setKeptText will convert it
        // back like a stored value.
        if (k.fallback == KeptSetting::Default::ActComment)
            fallback = qs(linesToSetting(textbank::text(texts::rrstrPsActComment)));
        QString value =
            qs(s.GetSetting(schema, kSettingsPrefix, k.key, {}, settings::SettingKind::Text,
                            core::Variant(fallback.toStdString()))
                   .toString());
        // Here a stored but blank value counts as none too, because a default passed to GetSetting
        // stands in just for a value that isn't there.
        if (k.fallback == KeptSetting::Default::SystemName && value.trimmed().isEmpty())
            value = QStringLiteral("Vintra Plus");
        setKeptText(k.control, value);
    }
    // The present ticks go in as the starting states, so the client box ticked in buildFilterPanel
    // is the default.
    settings::FormSettings::CheckStates boxes;
    for (QCheckBox* box : firmTypes_)
        boxes.emplace_back(box->objectName().toStdString(), box->isChecked());
    const auto stored = s.LoadGroupBoxState(schema, kFirmTypeForm, kFirmTypeBox, boxes);
    // States are matched by position; the double bound keeps a shorter or longer answer within the
    // boxes there are.
    for (std::size_t i = 0; i < stored.size() && i < firmTypes_.size(); ++i)
        firmTypes_[i]->setChecked(stored[i].second);
    // An unreadable or unknown item gives the card's own address.
    std::int64_t item = 0;
    try {
        item = s.GetSetting(schema, {}, kEMailChoice, {}, settings::SettingKind::Integer,
                            core::Variant(std::int64_t(0)))
                   .toInt64();
    } catch (const core::Error&) {
    }
    const auto items = rdgrpEMail_->findChildren<QRadioButton*>();
    // A number outside the two items, such as 5 or -1, falls back to item 0.
    items[item >= 0 && item < items.size() ? int(item) : 0]->setChecked(true);
}

// Writes what readSettings reads, with the same keys, prefix and form names; a change on one side
// has to be made on the other.
void TCards::SaveFormSettings() {
    TOC_DecorBaseForm::SaveFormSettings();
    const std::string schema = GetShemaQuietly();
    // Settings are kept per schema, so with no schema there is nowhere to write them.
    if (schema.empty()) return;
    settings::FormSettings& s = formSettings();
    for (const KeptSetting& k : kKeptSettings)
        s.SetSetting(schema, kSettingsPrefix, k.key, {},
                     core::Variant(keptText(k.control).toStdString()));
    settings::FormSettings::CheckStates boxes;
    for (QCheckBox* box : firmTypes_)
        boxes.emplace_back(box->objectName().toStdString(), box->isChecked());
    s.SaveGroupBoxState(schema, kFirmTypeForm, kFirmTypeBox, boxes);
    // With no item checked, checkedItem gives -1; it is stored as 0, the card's own address.
    s.SetSetting(schema, {}, kEMailChoice, {},
                 core::Variant(std::int64_t(std::max(0, checkedItem(rdgrpEMail_)))));
}

// Adds the choice between the card's and the client's address to the report settings and hooks it
// to the frame's events.
void TCards::buildEMailChoice() {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    rdgrpEMail_ = new QGroupBox(&frame);
    // The setting's key doubles as the object name.
    rdgrpEMail_->setObjectName(kEMailChoice);
    rdgrpEMail_->setToolTip(qs(texts::rstrPsEMailChoiceHint));
    auto* items = new QHBoxLayout(rdgrpEMail_);
    items->setContentsMargins(4, 0, 4, 0);
    int i = 0;
    // The order fixes the item numbers: the card is 0, the client 1, which is kClientEMail.
    for (const textbank::NamedText* text : {&texts::rstrPsCardEMail, &texts::rstrPsClientEMail}) {
        auto* item = new QRadioButton(qs(*text), rdgrpEMail_);
        item->setObjectName(QString::fromUtf8(kEMailChoice) + "Item" + QString::number(i++));
        items->addWidget(item);
    }
    items->addStretch(1);
    rdgrpEMail_->findChildren<QRadioButton*>().front()->setChecked(true);
    // Tied to the mail mode, since the choice has no meaning in the others.
    frame.AddControl(widgets::TRepMode::rmdByEmail, rdgrpEMail_);
    // The window's own handling of a mode change runs first.
    frame.OnChangeMode = [this, before = frame.OnChangeMode](QObject* sender) {
        if (before) before(sender);
        followReportMode();
    };
    // Chained like the handler above: the earlier one is kept in the capture and called first,
    // then the choice is brought in line.
    frame.OnSettingsChange = [this, before = frame.OnSettingsChange](QObject* sender) {
        if (before) before(sender);
        followReportMode();
    };
    // Brings the box and the height in line with the mode already set, as no event has come yet.
    followReportMode();
}

void TCards::followReportMode() {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    // With one current address for everything there is nothing to choose per record.
    rdgrpEMail_->setEnabled(!frame.UseCurrentAddress());
    frame.setDeltaHeight(frame.Mode() == widgets::TRepMode::rmdByEmail ? kEMailChoiceRoom : 0);
}

// Gives the address for one record. The card's own comes from the base; the client's is looked up
// by ID and WHO in the clients' list. An empty result means that no address was found.
std::string TCards::GetEMailFromFields(data::DataSet* fields) {
    if (checkedItem(rdgrpEMail_) != kClientEMail)
        return TOC_DecorBaseForm::GetEMailFromFields(fields);
    if (!fields || !fields->active() || fields->isEmpty()) return {};
    const data::Field* client = fields->findField("ID_CLIENT");
    const data::Field* who = fields->findField("WHO");
    if (!client || !who || client->isNull()) return {};
    // The clients may not have been opened yet, and a lookup needs an open data set.
    if (!vClient_->active()) vClient_->open();
    const core::Variant address =
        vClient_->lookup("ID;WHO", {client->value(), who->value()}, "E_MAIL");
    return address.isNull() ? std::string() : core::trim(address.toString());
}

// Asks the database whether online cards are in use. No session or a null answer counts as no, and
// so does a value other than 1.
bool TCards::checkOnline() {
    if (!GetSessionQuietly()) return false;
    db::Package param(GetSession(), nullptr, "PARAM_PACK", "XXX.PARAM_PACK");
    db::setShemaComponent(param, GetShema());
    const core::Variant answer = param.execFunc("CHECK_ONLINE");
    return !answer.isNull() && answer.toInt64() == 1;
}

void TCards::FormShow() {
    TOC_DecorBaseForm::FormShow();
    const bool online = checkOnline();
    // Both reports about online parameters are offered only when the database has online cards;
    // otherwise they are unticked and disabled, and the type boxes are hidden.
    for (int row : {kRowOnlineParams, kRowCardParams}) {
        const int entry = entryOfRow(row);
        // A report that isn't in the list is passed over.
        if (entry < 0) continue;
        if (!online) SetReportChecked(entry, false);
        SetReportEnabled(entry, online);
        if (!online) {
            if (auto* box = findChild<QWidget*>("TabSheet24Box")) box->setEnabled(false);
            gbOnlineCardType_->hide();
        }
    }
    for (const char* group : kOnlineChoiceGroups)
        if (auto* w = findChild<QWidget*>(group)) w->setVisible(online);
    // The signed-in user signs act 6 until another employee is chosen.
    if (std::unique_ptr<core::TDBItem> me = framework::currentEmployee(*this)) {
        auto signer = std::make_unique<core::TDBItemList>();
        signer->Add(std::move(me));
        setAct6Employee(std::move(signer));
    }
    // The base has shown the window by now, so the first report's page can be put up.
    ShowParamPage(0);
}

void TCards::SetTexts() {
    TOC_DecorBaseForm::SetTexts();
    // Comes after the base's texts, which would otherwise overwrite this caption.
    MainPageControl()->setTabText(0, qs(texts::rstrPsCardsOfClients));
}

// The index is a row of kCardReports, not a page: the row names its page, so several reports can
// share one. The period panel is shown just for reports that work over a period.
void TCards::ShowParamPage(int index) {
    if (index < 0 || index >= kReportRows) return;
    const CardReportRow& row = kCardReports[std::size_t(index)];
    TOC_DecorBaseForm::ShowParamPage(row.page);
    Panel5()->setVisible(row.period);
}

// Switches the window to another tab: group mode, current and master data sets, the boxes that
// make sense there, the filter, and the state of act 6. AfterCreateForm calls it too, for the
// starting tab.
void TCards::tabChanged(int tab) {
    cardGroupMode_ = tab == 2;
    FMasterDetail = cardGroupMode_;
    // Tab 0 keeps this query and no master; the clients' tab works on the cards of the client, and
    // the groups' tab on the cards of the group with the groups as master.
    data::DataSet* current = OraQuery1();
    framework::QueryDataSet* master = nullptr;
    if (tab == 1) current = vCard_;
    if (tab == 2) {
        current = qCardGroupItem_;
        master = qCardGroup_;
    }
    // Grouping by card group needs group mode. A disabled box may stay ticked, which is why read
    // has CheckedEnabled.
    for (const char* name : {"chkGroupingGroupCard4", "chkDivideGroupCard"})
        if (auto* w = findChild<QWidget*>(name)) w->setEnabled(cardGroupMode_);
    boxWho_->setVisible(!cardGroupMode_);
    // Hidden for groups and for private persons, the same rule as in the handler of the client
    // type.
    gbFirmType_->setVisible(!cardGroupMode_ && !who_[1]->isChecked());
    SetMasterQuery(master);
    SetCurrentDataSet(current);
    // The filter goes by the tab, so it has to be set again after each change.
    ApplyFilter();
    UpdateTopPanel();
    enableAct6();
    updateActions();
}

void TCards::mainPageChanged() {
    enableAct6();
}

// Act 6 covers the cards of one client, so it is available on the clients' tab alone. Elsewhere it
// is unticked first, so that it doesn't stay chosen while it can't be changed.
void TCards::enableAct6() {
    const int entry = entryOfRow(kRowAct6);
    if (entry < 0) return;
    const bool on = pageControl1_->currentIndex() == 1;
    if (!on) SetReportChecked(entry, false);
    SetReportEnabled(entry, on);
}

// Takes the state of the filter controls as plain values, so that the conditions can be built by
// functions that know nothing of widgets.
CardListFilterParts TCards::filterParts() const {
    CardListFilterParts parts;
    parts.who = who_[0]->isChecked()   ? ClientKind::Firms
                : who_[1]->isChecked() ? ClientKind::Persons
                                       : ClientKind::All;
    for (std::size_t i = 0; i < firmTypes_.size(); ++i)
        parts.firmTypes[i] = firmTypes_[i]->isChecked();
    for (std::size_t i = 0; i < onlineTypes_.size(); ++i)
        parts.onlineTypes[i] = onlineTypes_[i]->isChecked();
    return parts;
}

// Builds the conditions from the controls and the marks and sets them on the lists of the current
// tab. Lists of other tabs are left as they are until tabChanged comes to them.
void TCards::ApplyFilter() {
    const CardListFilterParts parts = filterParts();
    const std::string types = onlineTypeFilter(parts);
    const std::string marks = GetSelectionFilter();
    auto setFilter = [](data::DataSet& ds, const std::string& filter) {
        // Setting the same filter again would reread the rows for nothing.
        if (filter == ds.filter()) return;
        ds.setFilter(filter);
        // An empty condition switches filtering off.
        ds.setFiltered(!filter.empty());
    };
    switch (pageControl1_->currentIndex()) {
        case 0:
            setFilter(*OraQuery1(), joinFilters({clientTypeFilter(parts), marks, types}));
            break;
        case 1:
            // The client type restricts the clients themselves; their cards follow through the
            // master link and need just the marks and the card types.
            setFilter(*vClient_, joinFilters({clientTypeFilter(parts), types}));
            setFilter(*vCard_, joinFilters({marks, types}));
            break;
        default:
            // The cards of the marked groups all count: only the groups follow the marks.
            setFilter(*qCardGroup_, marks);
            setFilter(*qCardGroupItem_, types);
            break;
    }
}

// Hands the current data set to the library, which marks the cards in it. The button stands on the
// first tab, where that set is OraQuery1.
void TCards::markByClient() {
    framework::callPickerlib<framework::TPlMarkDataSet>("GetSelCientCard", GetSession(),
                                                        GetShema().c_str(), CurrentDataSet());
}

void TCards::markByGroup() {
    framework::callPickerlib<framework::TPlMarkDataSet>("GetSelCardByGroup", GetSession(),
                                                        GetShema().c_str(), OraQuery1());
}

// In group mode the marks are on the groups and not on the cards, so the groups are searched. Rows
// are read by number, which leaves the current group and its cards where they are.
bool TCards::HasMarkedRecords() {
    if (!cardGroupMode_) return TOC_DecorBaseForm::HasMarkedRecords();
    const data::Field* mark = qCardGroup_->findField("RCHECK");
    if (!qCardGroup_->active() || !mark) return false;
    for (int row = 0; row < qCardGroup_->recordCount(); ++row)
        if (qCardGroup_->valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

std::string TCards::GetEmptyCaption() {
    return "< " + textbank::text(texts::rstrPsNoCards) + " >";
}

bool TCards::RunReportMD(framework::TRepCaptionItem& item, int index, int count, bool) {
    // Reports of the card groups are made over the cards of the marked groups.
    return TOC_DecorBaseForm::RunReportMD(item, index, count, true);
}

// Copies the cards for a report into a table in memory, with their client, holder and group. The
// table belongs to the window and is replaced at the next call, so the returned pointer is good
// until then.
data::DataSet* TCards::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    dsTempReport_ = std::make_unique<data::MemTable>();
    data::MemTable& ds = *dsTempReport_;
    ds.setName("DS_TempReport");
    // The order of these definitions is the order of the values in appendRecord below; a field
    // added here needs its value at the same place there.
    ds.addFieldDef({"RCHECK", data::FieldType::String, 1});
    ds.addFieldDef(
        {"GRAFNUM", data::FieldType::String, 40, false, data::FieldKind::Data, "Гр. номер карты"});
    ds.addFieldDef({"ID_CLIENT", data::FieldType::Float});
    ds.addFieldDef(
        {"OWNER", data::FieldType::String, 40, false, data::FieldKind::Data, "Держатель"});
    ds.addFieldDef({"ID_GROUP", data::FieldType::Float});
    ds.addFieldDef({"GROUP_NAME", data::FieldType::String, 255});
    ds.open();
    std::set<std::string> listed;
    auto add = [&](data::DataSet& from, core::Variant groupId, std::string groupName) {
        // The card's number is the key for finding repeats.
        const std::string grafnum = from.fieldByName("GRAFNUM").asString();
        // A card of several groups is listed once, with its first group.
        if (!listed.insert(grafnum).second) return;
        ds.appendRecord({core::Variant("+"), core::Variant(grafnum),
                         from.fieldByName("ID_CLIENT").value(),
                         core::Variant(from.fieldByName("OWNER").asString()), std::move(groupId),
                         core::Variant(std::move(groupName))});
    };
    // One report over many cards, as opposed to a report per record or for the current record.
    const bool oneReport = !IsReportPerRecord() && !ReportSettings1()->frame()->UseCurrentRecord();
    // In group mode a report for single cards still goes through the data set passed in; the walk
    // over the groups is for one common report.
    if (!cardGroupMode_ || !oneReport) {
        if (dataSet && dataSet->active() && !dataSet->isEmpty()) {
            const bool group = cardGroupMode_;
            auto addRow = [&] {
                // Outside group mode the group is 0 with an empty name; in group mode it is the
                // current group, to which the rows of the detail belong.
                add(*dataSet, group ? qCardGroup_->fieldByName("ID").value() : core::Variant(0.0),
                    group ? qCardGroup_->fieldByName("NAME").asString() : std::string());
            };
            if (allRecords) {
                // Puts the grid back on the user's row after the walk.
                data::CursorKeeper keep(*dataSet);
                for (dataSet->first(); !dataSet->eof(); dataSet->next()) addRow();
            } else {
                addRow();
            }
        }
    } else if (qCardGroup_->active()) {
        // The walk moves the cursors of both lists, so the position of each is kept.
        data::CursorKeeper keepGroup(*qCardGroup_);
        data::CursorKeeper keepItem(*qCardGroupItem_);
        // Each step moves the master, so the inner loop runs over the cards of that group. The
        // groups come in the order of ID: a card in groups 3 and 5 is listed under 3.
        for (qCardGroup_->first(); !qCardGroup_->eof(); qCardGroup_->next()) {
            const core::Variant id = qCardGroup_->fieldByName("ID").value();
            const std::string name = qCardGroup_->fieldByName("NAME").asString();
            for (qCardGroupItem_->first(); !qCardGroupItem_->eof(); qCardGroupItem_->next())
                add(*qCardGroupItem_, id, name);
        }
    }
    // Appending leaves the cursor at the end, and the report reads from the first row.
    ds.first();
    return dsTempReport_.get();
}

// Reads one option of a report from a control, in the form asked for. A control that isn't found
// gives the neutral value of its kind: false, -1, an empty text or zero.
core::Variant TCards::read(const char* control, From from) {
    if (from == From::CheckOnline) return core::Variant(checkOnline());
    QWidget* w = control ? findChild<QWidget*>(control) : nullptr;
    switch (from) {
        case From::Checked:
        case From::CheckedEnabled: {
            auto* box = qobject_cast<QCheckBox*>(w);
            // CheckedEnabled treats a ticked but disabled box as off, for options that don't apply
            // at the moment.
            const bool on = box && box->isChecked() && (from == From::Checked || box->isEnabled());
            return core::Variant(on);
        }
        case From::Item:
            return core::Variant(std::int64_t(checkedItem(qobject_cast<QGroupBox*>(w))));
        case From::ItemFromOne:
            // Counts from one, so no choice gives 0 and the first item 1.
            return core::Variant(std::int64_t(checkedItem(qobject_cast<QGroupBox*>(w)) + 1));
        case From::OnlineItem: {
            auto* group = qobject_cast<QGroupBox*>(w);
            // A hidden group gives -1 whatever is checked in it. isHidden holds for the group's
            // own state, so a group on a page not on display still counts.
            return core::Variant(
                std::int64_t(group && !group->isHidden() ? checkedItem(group) : -1));
        }
        case From::Text:
        case From::TrimmedText: {
            std::string text;
            if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text().toStdString();
            // A panel showing its text for "empty" has no value: the services panel with "all" in
            // it gives an empty string.
            if (auto* panel = dynamic_cast<widgets::TEditPanel*>(w);
                panel && !panel->EditBox()->isEmptyText())
                text = panel->EditBox()->text().toStdString();
            if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
                text = memo->toPlainText().toStdString();
            return core::Variant(from == From::TrimmedText ? core::trim(text) : text);
        }
        case From::Value: {
            // A spin box gives an integer and a decimal field a floating number, so the type of
            // the value follows the control.
            if (auto* spin = qobject_cast<QSpinBox*>(w))
                return core::Variant(std::int64_t(spin->value()));
            auto* number = qobject_cast<QDoubleSpinBox*>(w);
            return core::Variant(number ? number->value() : 0.0);
        }
        case From::CostText: {
            auto* number = qobject_cast<QDoubleSpinBox*>(w);
            // The sum goes out as text in the user's number format.
            return core::Variant(core::Format("%f", {core::Variant(number ? number->value() : 0.0)},
                                              textbank::displayFormats()));
        }
        case From::Date:
        case From::DateText: {
            auto* picker = dynamic_cast<widgets::TDateTimeSelector*>(w);
            // Without a picker the date is the default one.
            const core::DateTime when = picker ? picker->DateTime() : core::DateTime();
            if (from == From::Date) return core::Variant(when);
            const core::FormatSettings& fs = textbank::displayFormats();
            return core::Variant(core::FormatDateTime(fs.shortDateFormat, when, fs));
        }
        // Neither takes its value from a control here: CheckOnline was answered at the top, and
        // Fixed gives an empty value.
        case From::CheckOnline:
        case From::Fixed:
            break;
    }
    return {};
}

// The dispatch table gives the class and its options, and this window supplies the values. Group
// mode is added for every report, as it depends on the tab and not on a parameter page.
CardReportCall TCards::reportCall(int row) {
    CardReportCall call = dispatchCall(row, *this);
    call.options.set("ByCardGroups", core::Variant(cardGroupMode_));
    return call;
}

// Gives the first name not yet taken in the temporary folder. For a caption "Act" that is
// Act.xlsx, then "Act (2).xlsx", then "Act (3).xlsx". The file itself isn't created here.
std::string TCards::actFileName(const std::string& caption) const {
    const std::filesystem::path folder = reportengine::EXLReportGetTempDir();
    for (int n = 1;; ++n) {
        const std::string name = caption + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".xlsx";
        if (!std::filesystem::exists(folder / name)) return (folder / name).string();
    }
}

void TCards::showJournal() {
    // The last argument is right 8, at index 7, handed over for the journal to act on.
    framework::callPickerlib<framework::TPlGetJournalAct>("GetJournalAct", GetSession(),
                                                          GetShema().c_str(), rights_[7]);
}

// Opens the list for a panel and keeps the choice. A new list is filled and takes the place of the
// old one only after the user confirms, so cancelling changes nothing.
void TCards::pick(const std::string& panel) {
    auto* w = findChild<widgets::TEditPanel*>(QString::fromStdString(panel));
    if (!w) return;
    // Kept in a variable so that the pointer from c_str stays valid through the call.
    const std::string schema = GetShema();
    if (panel == kServicesPanel) {
        auto chosen = std::make_unique<core::TDBItemList>();
        if (!framework::callPickerlib<framework::TPlGetList>("GetServiceList1", GetSession(),
                                                             schema.c_str(), chosen.get()))
            return;
        selectedServices_ = std::move(chosen);
        // The panel shows the ids of the chosen services, or nothing for all of them.
        QStringList ids;
        // The ids are printed with 15 significant digits: 1234567 appears as such, where the
        // default of six would give 1.23457e+06.
        if (!selectedServices_->IsAll())
            for (const auto& service : selectedServices_->items())
                ids << QString::number(service->key().at(0).toDouble(), 'g', 15);
        w->EditBox()->SetText(ids.join(","));
    } else if (panel == kEmployeePanel) {
        // An empty choice is refused along with a cancelled one, because setAct6Employee reads the
        // first item.
        auto chosen = std::make_unique<core::TDBItemList>();
        if (!framework::callPickerlib<framework::TPlGetList>("GetEmployee", GetSession(),
                                                             schema.c_str(), chosen.get()) ||
            chosen->items().empty())
            return;
        setAct6Employee(std::move(chosen));
    }
}

// The signer of act 6: the panel shows the employee's full name, the position beside it the
// employee's post.
void TCards::setAct6Employee(std::unique_ptr<core::TDBItemList> chosen) {
    // Takes over the list, which must hold at least one employee, and keeps it as the signer.
    act6Employee_ = std::move(chosen);
    const core::TDBItem& employee = *act6Employee_->items().front();
    // The key's second part is the full name and its third the post. A shorter key falls back to
    // the item's text and an empty post.
    const core::TDBItem::Key& key = employee.key();
    if (auto* w = findChild<widgets::TEditPanel*>(QString::fromStdString(kEmployeePanel)))
        w->EditBox()->SetText(qs(key.size() > 1 ? key.at(1).toString() : employee.GetText()));
    if (auto* post = findChild<QLineEdit*>("edAct6EmitentPosition"))
        post->setText(key.size() > 2 ? qs(key.at(2).toString()) : QString());
}

// Puts a choice back to its start: all services, or no employee. The constructor calls it before
// the pages exist, and then the post isn't found and just the list is made.
void TCards::clearPick(const std::string& panel) {
    if (panel == kServicesPanel) {
        selectedServices_ = std::make_unique<core::TDBItemList>();
        selectedServices_->setIsAll(true);
    } else if (panel == kEmployeePanel) {
        act6Employee_ = std::make_unique<core::TDBItemList>();
        if (auto* post = findChild<QLineEdit*>("edAct6EmitentPosition")) post->clear();
    }
}

void TCards::fillMonthServices() {
    // The services of the monthly turnover go to the session's list the report's routine reads:
    // every service while the choice stands for all of them.
    db::Package& temp = temporaryTables();
    const core::Variant type = temp.variable("C$_REP_MONTH_TURNOVER_SRV_LIST");
    // The list lives as long as the session, so ids from an earlier report must go before the new
    // ones are entered.
    temp.execProc("CLEAR_X$TEMP_ID", {type});
    std::vector<core::Variant> ids;
    if (selectedServices_->IsAll()) {
        // The routine expects the ids spelled out, so "all" is turned into the ids of the services
        // in the view.
        const db::RowSet rows =
            GetSession()->fetch("SELECT SRV.ID FROM " + GetShema() + ".V_SERVICE SRV");
        for (std::size_t r = 0; r < rows.size(); ++r) ids.push_back(rows.value(r, "ID"));
    } else {
        for (const auto& service : selectedServices_->items()) ids.push_back(service->key().at(0));
    }
    // One call per id. The keys may arrive as floating numbers and are passed on as integers.
    for (const core::Variant& id : ids)
        temp.execProc("INS_X$TEMP_ID", {type, core::Variant(std::int64_t(id.toDouble()))});
}

// Made on first use and then kept, so windows that don't ask for the monthly turnover never create
// it.
db::Package& TCards::temporaryTables() {
    if (!temporaryTables_) {
        temporaryTables_ = std::make_unique<db::Package>(GetSession(), &components(), "opTemp_Tbls",
                                                         "XXX.TEMPORARY_TABLES_PACK");
        db::setShemaComponent(*temporaryTables_, GetShema());
    }
    return *temporaryTables_;
}

// Makes one report, from the chosen row to a prepared data module. Options, file name, period,
// title and record mode are all set before PrepareReport, which works with them. An empty
// reference means that nothing was made.
framework::ReportRef TCards::FormReport(const framework::TRepCaptionItem& item) {
    // The services have to be in the session's list before the report's routine runs.
    if (item.PageIndex == kMonthsRow && read("chbDetailServices", From::Checked).toBool())
        fillMonthServices();
    const CardReportCall call = reportCall(item.PageIndex);
    const auto& makers = cardReportMakers();
    // The class name comes from the dispatch table and has to match a key of cardReportMakers.
    const auto made = makers.find(call.className);
    // A report whose data module is not built yet is listed as not created.
    if (made == makers.end()) {
        recordMade(item, nullptr);
        return {};
    }
    // The report reads its cards from FReportSource; the module's folder is empty when the window
    // has no module.
    const CardReportArgs args{GetSession(), GetShema(), FReportSource,
                              module() ? module()->folder() : std::string()};
    TEXLBaseCardReportDM* dm = made->second(args);
    // Taken at once, so that the reference stands for the report on every way out below.
    framework::ReportRef report(dm->reportInterface());
    // When recordMade answers true, the work ends here and no report is handed back.
    if (recordMade(item, report.get())) return {};
    dm->ApplyOptions(call.options);
    // Act 6 alone needs the mode and a file name of its own, so it is picked out by its type and
    // the others pass by.
    if (auto* act = dynamic_cast<TdmAcceptanceReport6*>(dm)) {
        // The act keeps its own file in the temporary folder; the window's folder stays.
        act->SetReportMode(int(ReportSettings1()->frame()->Mode()));
        act->SetReportFileName(actFileName(item.Caption));
    }
    dm->SetPeriod(GetDateBegin(), GetDateEnd());
    dm->SetTitle(item.Caption);
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    dm->PrepareReport();
    // Asked after PrepareReport, when the report knows what it left out; the note then goes to the
    // general lines of the results.
    if (const std::string note = dm->RunNote(); !note.empty())
        AddResultLine(FGeneralLines, item, note);
    return report;
}

}  // namespace plasticstats
