/*
 * Builds and runs the window of discount tariffs: a list with marks on one side and five pages of
 * details on the other. The detail queries follow the list's current row; a move in the list runs
 * showTariff, which redraws the texts and flags and ends in reopenValues, which reads the scale's
 * values for the current service. Commands write through dialogs or procedures of pack_ and then
 * read again the lists they touched. updateActions enables the commands from the access rights and
 * from which lists have rows, so it has to follow changes of either.
 */
#include "TfmDTarif.h"

#include "ClientPickers.h"
#include "CompensationFlow.h"
#include "FlagBoxes.h"
#include "MinPriceEditors.h"
#include "RebateplansTexts.h"
#include "ScaleActions.h"
#include "TariffEditors.h"
#include "TariffWords.h"
#include "TfmSection.h"

#include "framework/DialogkitInt.h"
#include "framework/FirmTypeBoxes.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Flag columns of a grid drawn as check boxes, checked at 1; the window's own commands change
// them, never the grid.
void drawFlags(QTableView* grid, std::initializer_list<const char*> fields) {
    // A grid with another kind of model, or with none, is left as it is.
    if (auto* model = dynamic_cast<data::DataSetModel*>(grid->model()))
        for (const char* f : fields) model->setFlagColumn(f);
}

// The page keeps this vertical layout with the bar at index 0 and the grid at index 1. The client
// and group pages rely on that when they insert their filters between the two.
QWidget* column(QWidget* page, QWidget* bar, QWidget* grid) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    return page;
}

}  // namespace

// The queries come first, because the pages attach grids to them. Their scroll handlers are
// therefore connected before the widgets and actions exist, which is why showTariff, reopenValues
// and updateActions each begin with a test for members not yet made.
TfmDTarif::TfmDTarif(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
    setObjectName("TfmDTarif");
    resize(1240, 660);
    framework::QueryDataSet& q = *OraQuery1();
    tariffs_ = std::make_unique<framework::MarkedList>(
        *this, q,
        framework::ListSpec{.from = "&SHEMA.V_REBATEPLANS V",
                            .columns = {{"CAPTION", &texts::rstrColTariffCaption}},
                            .hidden = tariffListHidden(),
                            .orderBy = "ID_DTARIF",
                            .marked = true,
                            .hint = &texts::rstrTariffsTitle,
                            .queryName = "OraQuery1",
                            .calculated = {"CAPTION"}});
    // CAPTION is calculated from the row, not selected from the view: tariff 12 is shown as "[12]"
    // followed directly by its name.
    q.addFieldDef({"CAPTION", data::FieldType::String, 100, false, data::FieldKind::Calculated});
    q.events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("CAPTION").setValue(tariffCaption(ds.fieldByName("ID_DTARIF").asFloat(),
                                                         ds.fieldByName("NAME").asString()));
    };
    // This handler makes the texts, flags, values and commands follow the tariff under the cursor.
    q.events().afterScroll = [this](data::DataSet&) { showTariff(); };
    tariffs_->grid()->setObjectName("dbgTarif");
    drawFlags(tariffs_->grid(), {framework::kRCheckField, "COMP_SEND_SELF", "COMP_SEND_FORIENG"});

    param_ = CreateQuery("oqREBATEPLANS_PARAM",
                         "SELECT * FROM &shema.V_REBATEPLANS_PARAM &ORDER &FIELD");
    framework::setOrder(*param_, "ID_DTARIF_PARAM");
    // The scale is linked by the ID_DTARIF_PARAM the tariff row carries, whereas clients, groups
    // and minimum prices are linked by ID_DTARIF. A new or deleted scale therefore shows up after
    // the tariff list itself has been read again.
    param_->setMasterSource(&q, "ID_DTARIF_PARAM", "ID_DTARIF_PARAM");
    services_ = CreateQuery("oqLinkParamSrv",
                            "SELECT * FROM &shema.V_ZOLV_DTARIF_LINK_PARAM_SRV &ORDER &FIELD");
    framework::setOrder(*services_, "NAME_SERVICE");
    services_->setMasterSource(&q, "ID_DTARIF_PARAM", "ID_DTARIF_PARAM");
    // When the scale is divided by service its values belong to one service, so moving among the
    // services means reading other values.
    services_->events().afterScroll = [this](data::DataSet&) { reopenValues(); };
    // The rows depend on both the scale and the service. reopenValues sets the two parameters
    // before each opening.
    values_ = scaleValuesQuery(*this, *param_,
                               {GetDigitsAfterPointAmount(), GetAmountFormat(), GetCostFormat()});
    values_->events().afterScroll = [this](data::DataSet&) { updateActions(); };
    clients_ = CreateQuery("oqREBATEPLANS_CLIENT",
                           "SELECT * FROM &shema.V_REBATEPLANS_CLIENT &ORDER &FIELD");
    framework::setOrder(*clients_, "ID_CLIENT");
    clients_->setMasterSource(&q, "ID_DTARIF", "ID_DTARIF");
    groups_ = CreateQuery("oqREBATEPLANS_GROUP_CLNT",
                          "SELECT * FROM &shema.V_REBATEPLANS_GROUP_CLNT &ORDER &FIELD");
    framework::setOrder(*groups_, "ID_GROUP");
    groups_->setMasterSource(&q, "ID_DTARIF", "ID_DTARIF");
    minPrices_ = CreateQuery("oqMinPrices",
                             "SELECT * FROM &shema.V_REBATEPLANS_SERVICE_LIMIT &ORDER &FIELD");
    framework::setOrder(*minPrices_, "ID_SERVICE");
    minPrices_->setMasterSource(&q, "ID_DTARIF", "ID_DTARIF");
    // Nothing else in the window hangs on the current row of these three lists, so a scroll needs
    // no more than a fresh state of the commands. The casts give the braced list a single element
    // type.
    for (data::DataSet* ds :
         {static_cast<data::DataSet*>(clients_), static_cast<data::DataSet*>(groups_),
          static_cast<data::DataSet*>(minPrices_)})
        ds->events().afterScroll = [this](data::DataSet&) { updateActions(); };

    acInsTarif_ = action("acInsTarif", &TfmDTarif::addTariff);
    actInsLikeRebateplans_ = action("actInsLikeRebateplans", &TfmDTarif::copyTariff);
    acUpdTarif_ = action("acUpdTarif", &TfmDTarif::changeTariff);
    actDelRebateplans_ = action("actDelRebateplans", &TfmDTarif::deleteTariff);
    // The sections window runs its own operations, each committed as it ends: opening it is no
    // operation of this window.
    acTarifDetail_ = new QAction(this);
    acTarifDetail_->setObjectName("acTarifDetail");
    QObject::connect(acTarifDetail_, &QAction::triggered, this, [this] {
        data::DataSet& t = *OraQuery1();
        ShowTarifSections(*this, t.fieldByName("CAPTION").asString(),
                          t.fieldByName("ID_DTARIF").value());
    });
    // The compensation runs its own operations, each committed as it ends.
    acPrepare_ = new QAction(this);
    acPrepare_->setObjectName("acPrepare");
    acPrepare_->setShortcut(QKeySequence("Ctrl+P"));
    QObject::connect(acPrepare_, &QAction::triggered, this, [this] {
        // The marked rows are owned here and live until StartCompensation returns.
        std::unique_ptr<data::DataSet> marked = tariffs_->markedRows();
        StartCompensation(*this, *marked,
                          {this, mode(), GetSession(), GetShema(), OwnServiceGUID(),
                           ModuleFileName(), module(), serviceGuid()});
    });
    // Double click goes through the action, so it is subject to the same right and row tests as
    // the button.
    QObject::connect(tariffs_->grid(), &QTableView::doubleClicked, this, [this] {
        if (acTarifDetail_->isEnabled()) acTarifDetail_->trigger();
    });
    clientLayout()->addWidget(
        framework::actionBar(this, "ToolBar1",
                             {pRefresh(), acInsTarif_, actInsLikeRebateplans_, acUpdTarif_,
                              actDelRebateplans_, acTarifDetail_, acPrepare_}));
    auto* split = new QSplitter(this);
    split->addWidget(tariffs_->grid());
    pages_ = new QTabWidget(split);
    pages_->setObjectName("PageControl1");
    // The order of the names fixes the page indexes: the builders below take pages 0 to 4 by
    // number, and SetTexts assigns the titles by the same positions.
    for (const char* name : {"tsData", "tsParams", "tsClients", "tsGroups", "tsMinPrices"}) {
        auto* page = new QWidget;
        page->setObjectName(name);
        pages_->addTab(page, QString());
    }
    buildDataPage(pages_->widget(0));
    buildParamPage(pages_->widget(1));
    buildClientsPage(pages_->widget(2));
    buildGroupsPage(pages_->widget(3));
    buildMinPricesPage(pages_->widget(4));
    split->setStretchFactor(1, 2);
    // 300 and 940 add up to the 1240 the window is resized to above.
    split->setSizes({300, 940});
    clientLayout()->addWidget(split, 1);
    clientLayout()->addWidget(tariffs_->countLabel());
}

// The settings are saved at this level because, once a base destructor runs, the members are gone
// and virtual calls no longer reach this class's SaveFormSettings.
TfmDTarif::~TfmDTarif() {
    SaveSettingsBeforeDestruction();
}

void TfmDTarif::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    SaveShowFiltered(showFiltered_);
    // The ticked firm types are kept per schema, so without a schema there is nothing to file them
    // under. AfterCreateForm restores them with the same schema and object name.
    if (!GetShemaQuietly().empty())
        clientTypes_->remember(formSettings(), GetShemaQuietly(), objectName().toStdString());
}

// Wraps a handler without arguments so that the commands are re-evaluated after it: deleting the
// last client, for example, disables the client commands. An exception from the handler skips that
// update.
QAction* TfmDTarif::action(const char* name, void (TfmDTarif::*handler)()) {
    return framework::operationAction(*this, name, [this, handler] {
        (this->*handler)();
        updateActions();
    });
}

void TfmDTarif::buildDataPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    // showTariff does nothing until this label and the scale's flag boxes exist.
    dataText_ = new QLabel(page);
    dataText_->setObjectName("lblTariffData");
    dataText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dataText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(dataText_);
    auto* send = new QGroupBox(QString::fromUtf8("  Отправлять в ПЦ  "), page);
    send->setObjectName("gbCompSend");
    // The names are columns of the tariff list, and showTariff fills these boxes from the tariff
    // row. The boxes of the scale page are filled from param_ instead.
    dataFlags_ = std::make_unique<FlagBoxes>(
        send, std::vector<FlagBoxes::Flag>{
                  {"COMP_SEND_FORIENG", "cbCompSendForieng", "компенсации на чужих ТО"},
                  {"COMP_SEND_SELF", "cbCompSendSelf", "компенсации на своих ТО"}});
    send->setLayout(dataFlags_->layout());
    layout->addWidget(send);
    layout->addStretch(1);
}

// Creates the commands for the scale, its values, its services and the linked time correction,
// then lays out the page. The services stand beside the values because, in a divided scale, the
// chosen service decides which values are read.
void TfmDTarif::buildParamPage(QWidget* page) {
    acInsParam_ = action("acInsParam", &TfmDTarif::addParam);
    acUpdParam_ = action("acUpdParam", &TfmDTarif::changeParam);
    acInsParamVal_ = action("acInsParamVal", &TfmDTarif::addParamValue);
    acUpdParamVal_ = action("acUpdParamVal", &TfmDTarif::changeParamValue);
    acDelParam_ = action("acDelParam", &TfmDTarif::deleteParam);
    acDelParamVal_ = action("acDelParamVal", &TfmDTarif::deleteParamValue);
    acClrParamVal_ = action("acClrParamVal", &TfmDTarif::clearParamValues);
    acVldParamVal_ = action("acVldParamVal", &TfmDTarif::checkIntervals);
    actAddService_ = action("actAddService", &TfmDTarif::addServices);
    acDeleteService_ = action("acDeleteService", &TfmDTarif::deleteService);
    actClearServices_ = action("actClearServices", &TfmDTarif::clearServices);
    acAddPeriodParam_ = action("acAddPeriodParam", &TfmDTarif::linkTimeCorrection);
    acDelPeriodParam_ = action("acDelPeriodParam", &TfmDTarif::unlinkTimeCorrection);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(framework::actionBar(
        page, "ToolBarParam",
        {acInsParam_, acUpdParam_, acDelParam_, acInsParamVal_, acUpdParamVal_, acDelParamVal_,
         acClrParamVal_, acVldParamVal_, actAddService_, acDeleteService_, actClearServices_}));
    paramText_ = new QLabel(page);
    paramText_->setObjectName("lblParam");
    // Name, note, the period's length and end, and the estimate: five lines.
    paramText_->setMinimumHeight(paramText_->fontMetrics().lineSpacing() * 5 + 4);
    layout->addWidget(paramText_);
    // showTariff later reaches single boxes of this set by column name to enable or disable them.
    scaleFlags_ = std::make_unique<FlagBoxes>(page, scaleFlags());
    layout->addLayout(scaleFlags_->layout());
    auto* grids = new QSplitter(page);
    // Kept as a member because reopenValues hides this grid when the scale is not divided by
    // service.
    servicesGrid_ = AddGrid(*services_, "dbgServices", QString());
    framework::dressSelectDataSet(*services_, servicesGrid_,
                                  {{"NAME_SERVICE", &texts::rstrColService}}, {});
    QTableView* valuesGrid = AddGrid(*values_, "dbgValues", QString());
    framework::dressSelectDataSet(*values_, valuesGrid,
                                  {{"MIN_VAL", &texts::rstrColFrom},
                                   {"MAX_VAL_STR", &texts::rstrColTo},
                                   {"CLIENT_VAL", &texts::rstrColCorrection}},
                                  {});
    // Opens the editor through its action, so a double click without the right to change, or
    // without a value, does nothing.
    QObject::connect(valuesGrid, &QTableView::doubleClicked, this, [this] {
        if (acUpdParamVal_->isEnabled()) acUpdParamVal_->trigger();
    });
    grids->addWidget(servicesGrid_);
    grids->addWidget(valuesGrid);
    layout->addWidget(grids, 1);
    auto* period = new QHBoxLayout;
    periodParam_ = new QLineEdit(page);
    periodParam_->setObjectName("edPeriodParam");
    periodParam_->setReadOnly(true);
    periodParam_->setMinimumWidth(320);
    period->addWidget(periodParam_);
    period->addWidget(
        framework::actionBar(page, "ToolBarPeriod", {acAddPeriodParam_, acDelPeriodParam_}));
    period->addStretch(1);
    layout->addLayout(period);
}

namespace {

// A radio group whose click runs `changed`.
std::unique_ptr<RadioChoice> filterChoice(QWidget* parent, const char* name, int chosen,
                                          std::function<void()> changed) {
    auto choice = std::make_unique<RadioChoice>(parent, name, 3);
    choice->setIndex(chosen);
    // idClicked is sent for clicks, not for a choice set by code, so setting the starting index
    // runs no filter. With the box as context object, the connection ends when the box is
    // destroyed.
    QObject::connect(choice->group(), &QButtonGroup::idClicked, choice->box(),
                     [changed](int) { changed(); });
    return choice;
}

// Space in the first data column of the grid runs `toggle`.
class SpaceToggles : public QObject {
public:
    // The grid is the parent and deletes this object, so toggleOnClick can create it without
    // keeping a pointer.
    SpaceToggles(QTableView* grid, std::function<void()> toggle)
        : QObject(grid), grid_(grid), toggle_(std::move(toggle)) {
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // The order of the tests matters: the event may be cast to a key event only after its type
        // is known. With no current cell the column is -1, so an empty grid toggles nothing.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space ||
            grid_->currentIndex().column() != 0)
            return false;
        toggle_();
        // Returning true consumes the key, so the grid does not act on the same press.
        return true;
    }

private:
    QTableView* grid_;
    std::function<void()> toggle_;
};

}  // namespace

void TfmDTarif::buildClientsPage(QWidget* page) {
    acInsClient_ = action("acInsClient", &TfmDTarif::attachClients);
    acDelClient_ = action("acDelClient", &TfmDTarif::deleteClient);
    acClrClient_ = action("acClrClient", &TfmDTarif::clearClients);
    // The three commands share one method and differ by the value passed: 1, 0 or null. They are
    // created directly because action() takes handlers without arguments.
    actClientActiveAll_ = framework::operationAction(*this, "actRebateplansClientActiveAll",
                                                     [this] { setClientsActive(std::int64_t(1)); });
    actClientActiveNobody_ = framework::operationAction(
        *this, "actRebateplansClientActiveNobody", [this] { setClientsActive(std::int64_t(0)); });
    actClientActiveInvert_ = framework::operationAction(
        *this, "actRebateplansClientActiveInvert", [this] { setClientsActive(core::Variant()); });
    // The field is declared before dressSelectDataSet is given the function that fills it.
    clients_->addFieldDef(
        {"CAPTION_CLIENT", data::FieldType::String, 60, false, data::FieldKind::Calculated});
    QTableView* grid = AddGrid(*clients_, "dbgClients", QString());
    framework::dressSelectDataSet(
        *clients_, grid,
        {{"ACTIVE", &texts::rstrColActive}, {"CAPTION_CLIENT", &texts::rstrColClientCaption}},
        [](data::DataSet& ds) {
            return idCaption(ds.fieldByName("ID_CLIENT").asFloat(),
                             ds.fieldByName("NAME").asString());
        },
        "CAPTION_CLIENT");
    clientsGrid_ = grid;
    drawFlags(grid, {"ACTIVE"});
    auto filter = [this] { filterClients(); };
    // The page starts with firms, in work, active or not. With indexes 0, 0 and 2, filterClients
    // builds "IN_WORK=1 AND WHO=2" followed by the clause of the ticked firm types.
    clientKind_ = filterChoice(page, "rgClientKind", 0, filter);
    clientState_ = filterChoice(page, "rgClientState", 0, filter);
    clientActive_ = filterChoice(page, "rgClientActive", 2, filter);
    clientTypes_ = std::make_unique<framework::FirmTypeBoxes>(page, filter);
    auto* filters = new QHBoxLayout;
    for (QGroupBox* box :
         {clientKind_->box(), clientState_->box(), clientActive_->box(), clientTypes_->box()})
        filters->addWidget(box);
    filters->addStretch(1);
    column(page,
           framework::actionBar(page, "ToolBarClients",
                                {acInsClient_, acDelClient_, acClrClient_, actClientActiveAll_,
                                 actClientActiveNobody_, actClientActiveInvert_}),
           grid);
    // Index 1 puts the filters between the command bar and the grid. The cast holds because
    // column() has just given the page a QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(1, filters);
    toggleOnClick(grid, *clients_, "ID_DTARIF_CLIENT", "UPD_REBATEPLANS_CLIENT_ACTIVE",
                  "TfmDTarif.dbgClientsClick");
}

// Gives a grid two ways to flip the flag of the current row: a click on the ACTIVE column, or
// Space in the first column. The key, procedure and operation are kept as plain pointers, so they
// must outlive the grid, as string literals do; the list is held by reference and must outlive it
// too.
void TfmDTarif::toggleOnClick(QTableView* grid, framework::QueryDataSet& list, const char* key,
                              const char* procedure, const char* operation) {
    auto toggle = [this, grid, &list, key, procedure, operation] {
        // The change runs as a named operation of the window, as the toolbar commands do, although
        // no action object stands behind it.
        runAction(operation, [=, this, &list] { toggleActive(list, grid, key, procedure); });
    };
    QObject::connect(grid, &QTableView::clicked, this, [grid, toggle](const QModelIndex& i) {
        auto* model = static_cast<data::DataSetModel*>(grid->model());
        // The clicked column is compared by field name, not by position, so reordering the columns
        // does not break it. A column without a field is ignored.
        if (data::Field* f = model->fieldOfColumn(i.column()); f && f->name() == "ACTIVE") toggle();
    });
    new SpaceToggles(grid, toggle);
}

// Has the shape of the client page with fewer filters: groups are chosen by kind and by flag, with
// no working state and no firm types.
void TfmDTarif::buildGroupsPage(QWidget* page) {
    acInsGroupClnt_ = action("acInsGroupClnt", &TfmDTarif::attachGroups);
    acDelGroupClnt_ = action("acDelGroupClnt", &TfmDTarif::deleteGroup);
    acClrGroupClnt_ = action("acClrGroupClnt", &TfmDTarif::clearGroups);
    actGroupActiveAll_ = framework::operationAction(*this, "actRebateplansGroupClntActiveAll",
                                                    [this] { setGroupsActive(std::int64_t(1)); });
    actGroupActiveNobody_ = framework::operationAction(
        *this, "actRebateplansGroupClntActiveNobody", [this] { setGroupsActive(std::int64_t(0)); });
    actGroupActiveInvert_ = framework::operationAction(
        *this, "actRebateplansGroupClntActiveInvert", [this] { setGroupsActive(core::Variant()); });
    QTableView* grid = AddGrid(*groups_, "dbgGroups", QString());
    framework::dressSelectDataSet(
        *groups_, grid,
        {{"ACTIVE", &texts::rstrColActiveGroup}, {"GROUP_NAME", &texts::rstrColGroupCaption}}, {});
    groupsGrid_ = grid;
    drawFlags(grid, {"ACTIVE"});
    auto filter = [this] { filterGroups(); };
    groupKind_ = filterChoice(page, "rgGroupKind", 0, filter);
    groupActive_ = filterChoice(page, "rgGroupActive", 2, filter);
    auto* filters = new QHBoxLayout;
    filters->addWidget(groupKind_->box());
    filters->addWidget(groupActive_->box());
    filters->addStretch(1);
    column(page,
           framework::actionBar(page, "ToolBarGroups",
                                {acInsGroupClnt_, acDelGroupClnt_, acClrGroupClnt_,
                                 actGroupActiveAll_, actGroupActiveNobody_, actGroupActiveInvert_}),
           grid);
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(1, filters);
    // The procedure name ends in ACTIV, here and in setGroupsActive. It is plain text to the
    // compiler, so a difference would show up only when the call runs.
    toggleOnClick(grid, *groups_, "ID_DTARIF_GROUP_CLNT", "UPD_REBATEPLANS_GROUP_CLNT_ACTIV",
                  "TfmDTarif.dbgGroupsClick");
}

void TfmDTarif::buildMinPricesPage(QWidget* page) {
    actAddMinPrice_ = action("actAddMinPrice", &TfmDTarif::addMinPrice);
    actEdMinPrice_ = action("actEdMinPrice", &TfmDTarif::editMinPrice);
    actMinPriceDelete_ = action("actMinPriceDelete", &TfmDTarif::deleteMinPrice);
    actMinPriceDeleteAll_ = action("actMinPriceDeleteAll", &TfmDTarif::deleteAllMinPrices);
    // The caption joins the service's number and name, as in "[7] Name", and is calculated for
    // each row. ID_SERVICE itself remains the key by which the commands find a row.
    minPrices_->addFieldDef(
        {"CLC_CAPTION", data::FieldType::String, 512, false, data::FieldKind::Calculated});
    QTableView* grid = AddGrid(*minPrices_, "dbgMinPrices", QString());
    framework::dressSelectDataSet(
        *minPrices_, grid,
        {{"CLC_CAPTION", &texts::rstrColServiceCaption}, {"PRICE_LIMIT", &texts::rstrColMinPrice}},
        [](data::DataSet& ds) {
            return "[" + std::to_string(ds.fieldByName("ID_SERVICE").asInteger()) + "] " +
                   ds.fieldByName("SERVICE_NAME").asString();
        },
        "CLC_CAPTION");
    column(page,
           framework::actionBar(
               page, "ToolBarMinPrices",
               {actAddMinPrice_, actEdMinPrice_, actMinPriceDelete_, actMinPriceDeleteAll_}),
           grid);
    // The action is disabled while the list is empty, so a double click on an empty grid opens
    // nothing.
    QObject::connect(grid, &QTableView::doubleClicked, this, [this] {
        if (actEdMinPrice_->isEnabled()) actEdMinPrice_->trigger();
    });
}

// Each of the four rights is stored and takes effect at once, because updateActions reads all of
// them together.
void TfmDTarif::SetCanAdd(bool on) {
    canAdd_ = on;
    updateActions();
}
void TfmDTarif::SetCanChange(bool on) {
    canChange_ = on;
    updateActions();
}
void TfmDTarif::SetCanCompensate(bool on) {
    canCompensate_ = on;
    updateActions();
}
void TfmDTarif::SetCanDelete(bool on) {
    canDelete_ = on;
    updateActions();
}

// The functions are registered without names, so their order alone tells them apart: add, change,
// compensate, delete.
void TfmDTarif::FillFuncAccessList() {
    AddAccessProc([this](bool on) { SetCanAdd(on); });
    AddAccessProc([this](bool on) { SetCanChange(on); });
    AddAccessProc([this](bool on) { SetCanCompensate(on); });
    AddAccessProc([this](bool on) { SetCanDelete(on); });
}

void TfmDTarif::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session nothing is opened, and the window stays empty.
    if (!GetSessionQuietly()) return;
    showFiltered_ = LoadShowFiltered();
    TranslateTarifWords();
    // The tariff list is opened before its details, because they take their keys from its current
    // row.
    tariffs_->open();
    for (data::DataSet* ds :
         {static_cast<data::DataSet*>(param_), static_cast<data::DataSet*>(services_),
          static_cast<data::DataSet*>(clients_), static_cast<data::DataSet*>(groups_),
          static_cast<data::DataSet*>(minPrices_)})
        framework::openQuietly(*ds);
    // The ticks must be restored before filterClients runs, since it builds the firm-type clause
    // from them.
    clientTypes_->restore(formSettings(), GetShemaQuietly(), objectName().toStdString());
    filterClients();
    filterGroups();
    pages_->setCurrentIndex(0);
    // A scroll during the opening of the tariff list found the scale still closed, so the texts,
    // flags and values are drawn again now that the details are open.
    showTariff();
}

void TfmDTarif::FormShow() {
    TMainBaseForm::FormShow();
    // The remembered choice was loaded in AfterCreateForm, which must therefore have run before
    // the window is shown.
    if (showFiltered_) FilterByGrid();
}

void TfmDTarif::SetTexts() {
    TMainBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrTariffsTitle));
    KeepOwnCaption();
    const textbank::NamedText* titles[] = {&texts::rstrPageData, &texts::rstrPageParams,
                                           &texts::rstrPageClients, &texts::rstrPageGroups,
                                           &texts::rstrPageMinPrices};
    // Titles go to pages by position, so a new page needs its entry at the same place in this
    // array.
    for (int i = 0; i < pages_->count(); ++i) pages_->setTabText(i, qs(*titles[i]));
    const QStringList kinds = {qs(texts::rstrFirms), qs(texts::rstrPersons),
                               qs(texts::rstrAllKinds)};
    // The positions of these texts carry the meaning: filterClients and filterGroups treat index 0
    // as active, 1 as inactive and 2 as no condition.
    const QStringList active = {qs(texts::rstrActiveOnes), qs(texts::rstrInactiveOnes),
                                qs(texts::rstrAllKinds)};
    clientKind_->setTexts(qs(texts::rstrKindClients), kinds);
    clientState_->setTexts(
        qs(texts::rstrClientState),
        {qs(texts::rstrInWork), qs(texts::rstrNotInWork), qs(texts::rstrAllKinds)});
    clientActive_->setTexts({}, active);
    clientTypes_->applyTexts();
    groupKind_->setTexts(qs(texts::rstrKindGroups), kinds);
    groupActive_->setTexts({}, active);
    framework::captionActions(*this, {{acInsClient_, &texts::rstrInsClient},
                                      {acInsGroupClnt_, &texts::rstrInsGroupClnt},
                                      {acInsTarif_, &texts::rstrInsTarif},
                                      {actInsLikeRebateplans_, &texts::rstrInsLikeTarif},
                                      {acUpdTarif_, &texts::rstrUpdTarif},
                                      {acTarifDetail_, &texts::rstrTarifDetail},
                                      {acPrepare_, &texts::rstrCompensate},
                                      {acInsParam_, &texts::rstrInsParam},
                                      {acUpdParam_, &texts::rstrUpdParam},
                                      {acInsParamVal_, &texts::rstrInsParamVal},
                                      {acUpdParamVal_, &texts::rstrUpdParamVal},
                                      {actDelRebateplans_, &texts::rstrDelTarif},
                                      {acDelParam_, &texts::rstrDelParam},
                                      {acDelParamVal_, &texts::rstrDelParamVal},
                                      {acClrParamVal_, &texts::rstrClrParamVal},
                                      {acVldParamVal_, &texts::rstrVldParamVal},
                                      {actAddService_, &texts::rstrAddService},
                                      {acDeleteService_, &texts::rstrDeleteService},
                                      {actClearServices_, &texts::rstrClearServicesAct},
                                      {acAddPeriodParam_, &texts::rstrLinkPeriod},
                                      {acDelPeriodParam_, &texts::rstrUnlinkPeriod},
                                      {acDelClient_, &texts::rstrDelClient},
                                      {acClrClient_, &texts::rstrClrClient},
                                      {actClientActiveAll_, &texts::rstrActiveAll},
                                      {actClientActiveNobody_, &texts::rstrActiveNobody},
                                      {actClientActiveInvert_, &texts::rstrActiveInvert},
                                      {acDelGroupClnt_, &texts::rstrDelGroupClnt},
                                      {acClrGroupClnt_, &texts::rstrClrGroupClnt},
                                      {actGroupActiveAll_, &texts::rstrActiveAll},
                                      {actGroupActiveNobody_, &texts::rstrActiveNobody},
                                      {actGroupActiveInvert_, &texts::rstrActiveInvert},
                                      {actAddMinPrice_, &texts::rstrAddMinPrice},
                                      {actEdMinPrice_, &texts::rstrEdMinPrice},
                                      {actMinPriceDelete_, &texts::rstrMinPriceDelete},
                                      {actMinPriceDeleteAll_, &texts::rstrMinPriceDeleteAll}});
    framework::stretchGrids(this);
    // These three show data of the current tariff, not fixed wording, so translation must leave
    // them alone.
    ExcludeFromTranslation(dataText_);
    ExcludeFromTranslation(paramText_);
    ExcludeFromTranslation(periodParam_);
}

// Tests for a row before reading the flag; a tariff without a scale counts as not divided.
bool TfmDTarif::dividedByService() const {
    return hasRowsIn(param_) && param_->fieldByName("DIVIDE_BY_SERVICE").asInteger() == 1;
}

// Names the service whose values are on show: null for an undivided scale, 0 for a divided one
// with no services, otherwise the service under the cursor. Adding, changing and clearing values
// use the same answer, so they act on the values the user sees.
core::Variant TfmDTarif::serviceArgument() const {
    if (!dividedByService()) return {};
    // A divided parameter without services asks for the values of service 0, which has none.
    if (!hasRowsIn(services_)) return std::int64_t(0);
    return services_->fieldByName("ID_SERVICE").value();
}

// Reads the scale's values again for the current tariff and service. It is the last step of
// showTariff and also runs when the service changes. As it ends in updateActions, callers need not
// update the commands themselves.
void TfmDTarif::reopenValues() {
    if (!values_ || !GetSessionQuietly()) return;
    data::DataSet& t = *OraQuery1();
    // Closed before its parameters change, then opened again with the new ones.
    values_->close();
    values_->query().setParam("P_ID_DTARIF_PARAM", hasRowsIn(&t)
                                                       ? t.fieldByName("ID_DTARIF_PARAM").value()
                                                       : core::Variant());
    const core::Variant service = serviceArgument();
    // The query expects -1, not null, for "no service". Scale 5 is read with 5 and -1 when
    // undivided, with 5 and 12 for service 12, and with 5 and 0 when divided but without services.
    values_->query().setParam("P_SERVICE_ID",
                              service.isNull() ? core::Variant(std::int64_t(-1)) : service);
    framework::openQuietly(*values_);
    servicesGrid_->setVisible(dividedByService());
    updateActions();
}

// Redraws what depends on the current tariff: its text, its flags, and the text and flags of its
// scale. Without a tariff, the texts are cleared. The values come last, because reopenValues reads
// the scale row to learn whether it is divided by service.
void TfmDTarif::showTariff() {
    if (!dataText_ || !scaleFlags_) return;
    data::DataSet& t = *OraQuery1();
    if (!hasRowsIn(&t)) {
        dataText_->clear();
        paramText_->clear();
        periodParam_->clear();
    } else {
        // Reads from the tariff row, not from the scale: the name of the linked time correction
        // also comes with the list.
        auto f = [&](const char* name) { return t.fieldByName(name).asString(); };
        dataText_->setText(textbank::qs(
            f("ID_DTARIF") + "\n" + f("NAME") + "\n" + f("DESCRIPTION") + "\n" +
            compRoundCaption(f("COMP_ROUND")) + "\n" + compTypeCaption(f("COMP_TYPE"))));
        periodParam_->setText(textbank::qs(f("PERIOD_PARAM_NAME")));
    }
    dataFlags_->show(&t);
    scaleFlags_->show(param_);
    if (hasRowsIn(param_)) {
        paramText_->setText(textbank::qs(scaleText(*param_)));
        // These two boxes are enabled only when the scale is estimated by sum. Without a scale row
        // they keep the state they had.
        const bool bySum = param_->fieldByName("ESTIMATE_SUMPRICE").asInteger() == 1;
        for (const char* f : {"WITH_DBASE", "WITH_DPOS"}) scaleFlags_->box(f)->setEnabled(bySum);
    } else if (paramText_) {
        paramText_->clear();
    }
    reopenValues();
}

// Sets the state of every command from scratch, so it can be called at any time and in any order
// with the rights. It changes no data.
void TfmDTarif::updateActions() {
    // This action is the last one created, on the last page built, so once it exists all the
    // others do too.
    if (!actMinPriceDeleteAll_) return;
    const bool list = hasRowsIn(OraQuery1());
    // Whether a scale exists is read from the tariff row. The row test comes first, so the field
    // is not read from an empty list.
    const bool hasParam = list && !OraQuery1()->fieldByName("ID_DTARIF_PARAM").isNull();
    const bool change = list && canChange_;
    acInsTarif_->setEnabled(canAdd_);
    actInsLikeRebateplans_->setEnabled(canAdd_ && list);
    acUpdTarif_->setEnabled(change);
    acTarifDetail_->setEnabled(change);
    // Compensation needs an open list and its right, but not a current tariff.
    acPrepare_->setEnabled(OraQuery1()->active() && canCompensate_);
    actDelRebateplans_->setEnabled(list && canDelete_);
    // A tariff carries a single scale identifier, so adding is possible while it is null, and
    // changing or deleting once it is set.
    acInsParam_->setEnabled(change && !hasParam);
    acUpdParam_->setEnabled(change && hasParam);
    acDelParam_->setEnabled(change && hasParam);
    // A value of a divided scale must belong to a service, so one has to be linked first. This
    // also keeps the stand-alone 0 of serviceArgument from reaching the dialog for a new value.
    acInsParamVal_->setEnabled(change && hasParam && (!dividedByService() || hasRowsIn(services_)));
    const bool values = change && hasRowsIn(values_);
    for (QAction* a : {acUpdParamVal_, acDelParamVal_, acClrParamVal_, acVldParamVal_})
        a->setEnabled(values);
    actAddService_->setEnabled(change && hasParam);
    acDeleteService_->setEnabled(change && hasParam && hasRowsIn(services_));
    actClearServices_->setEnabled(change && hasParam && hasRowsIn(services_));
    acAddPeriodParam_->setEnabled(list);
    acDelPeriodParam_->setEnabled(true);
    acInsClient_->setEnabled(change);
    acInsGroupClnt_->setEnabled(change);
    // hasRowsIn sees the list as filtered, so a filter that leaves no clients also disables these
    // commands.
    const bool clients = change && hasRowsIn(clients_);
    for (QAction* a : {acDelClient_, acClrClient_, actClientActiveAll_, actClientActiveNobody_,
                       actClientActiveInvert_})
        a->setEnabled(clients);
    const bool groups = change && hasRowsIn(groups_);
    for (QAction* a : {acDelGroupClnt_, acClrGroupClnt_, actGroupActiveAll_, actGroupActiveNobody_,
                       actGroupActiveInvert_})
        a->setEnabled(groups);
    actAddMinPrice_->setEnabled(list);
    actEdMinPrice_->setEnabled(hasRowsIn(minPrices_));
    actMinPriceDelete_->setEnabled(hasRowsIn(minPrices_));
    actMinPriceDeleteAll_->setEnabled(hasRowsIn(minPrices_));
}

// Reads the list again after a change to a tariff or its scale and returns to the tariff given. A
// null id, as after deleting the last remaining tariff, leaves the cursor where the refresh puts
// it. Details are redrawn explicitly rather than left to the scroll event.
void TfmDTarif::refreshTariffs(const core::Variant& id) {
    data::DataSet& t = *OraQuery1();
    // The scales and their services are read whole and follow the tariff: a scale the action
    // made (a tariff's new one, a copy's) is read again with them.
    param_->refresh();
    services_->refresh();
    t.refresh();
    if (!id.isNull()) t.locate("ID_DTARIF", {id});
    showTariff();
}

void TfmDTarif::addTariff() {
    core::Variant id;
    // The dialog reports the new tariff through id, so the list can be placed on it. If it returns
    // false, nothing is read again.
    if (AddDTarif(*this, *pack_, id)) refreshTariffs(id);
}

void TfmDTarif::copyTariff() {
    core::Variant id;
    // The last argument is the source of the copy; id receives the new tariff, which becomes the
    // current one.
    if (CopyDTarif(*this, *pack_, id, OraQuery1()->fieldByName("ID_DTARIF").value()))
        refreshTariffs(id);
}

void TfmDTarif::changeTariff() {
    if (EditDTarif(*this, *pack_, *OraQuery1()))
        refreshTariffs(OraQuery1()->fieldByName("ID_DTARIF").value());
}

void TfmDTarif::addParam() {
    core::Variant id;
    // The list is read again although the tariff stays the same, because its row has to pick up
    // the identifier of the new scale. The id returned by the dialog is not needed for that.
    if (AddTarifParam(*this, *pack_, *OraQuery1(), id))
        refreshTariffs(OraQuery1()->fieldByName("ID_DTARIF").value());
}

// The tariff row keeps its scale identifier here, so reading the scale and its services again is
// enough and the list is left alone.
void TfmDTarif::changeParam() {
    if (!EditDTarifParam(*this, *pack_, *param_)) return;
    param_->refresh();
    services_->refresh();
    showTariff();
}

// Reopening loses the cursor, so the value just added or changed is looked up by its key. A null
// id skips the search.
void TfmDTarif::refreshValues(const core::Variant& id) {
    reopenValues();
    if (!id.isNull()) values_->locate("ID_DTARIF_PARAM_VAL", {id});
}

void TfmDTarif::addParamValue() {
    core::Variant id;
    // The service shown is passed along, so the new value appears among those on the screen.
    if (AddDTarifParamVal(*this, *pack_, serviceArgument(), id,
                          OraQuery1()->fieldByName("ID_DTARIF_PARAM").value()))
        refreshValues(id);
}

void TfmDTarif::changeParamValue() {
    core::Variant id;
    if (EditDTarifParamVal(*this, *pack_, *values_, id, serviceArgument())) refreshValues(id);
}

// Deletes the current tariff after a question and moves to a neighbour. The neighbour has to be
// found before the deletion, while the list still holds the order of the rows.
void TfmDTarif::deleteTariff() {
    data::DataSet& t = *OraQuery1();
    if (!hasRowsIn(&t)) return;
    if (!AskYesNo(textbank::text(texts::rstr_cnf_DelDiscountTariff),
                  textbank::text(texts::rstr_ConfirmDelete)))
        return;
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    // Afterwards the next tariff when the list stands at its start, else the previous one.
    core::Variant neighbour;
    // With tariffs 10, 20 and 30, deleting 10 leads to 20 and deleting 30 also leads to 20. For a
    // single tariff next() reaches the end and the neighbour stays null. The record number is
    // tested as well, since standing on the first row does not by itself set bof.
    if (t.bof() || t.recNo() <= 1) {
        t.next();
        if (!t.eof()) neighbour = t.fieldByName("ID_DTARIF").value();
    } else {
        t.prior();
        neighbour = t.fieldByName("ID_DTARIF").value();
    }
    // Looking for the neighbour moved the cursor. It goes back, so that if the deletion fails the
    // window still stands on the tariff the user chose.
    t.locate("ID_DTARIF", {id});
    pack_->execProc("DEL_REBATEPLANS", {id});
    refreshTariffs(neighbour);
}

void TfmDTarif::deleteParam() {
    data::DataSet& t = *OraQuery1();
    if (!Confirm(textbank::text(texts::rstr_DelParam))) return;
    pack_->execProc("DEL_REBATEPLANS_PARAM", {t.fieldByName("ID_DTARIF_PARAM").value()});
    // The whole list is read again, because the tariff's row still holds the identifier of the
    // deleted scale and would keep the scale commands enabled.
    refreshTariffs(t.fieldByName("ID_DTARIF").value());
}

void TfmDTarif::deleteParamValue() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelValueParamOfTariff))) return;
    pack_->execProc("DEL_REBATEPLANS_PARAM_VAL",
                    {values_->fieldByName("ID_DTARIF_PARAM_VAL").value()});
    reopenValues();
}

void TfmDTarif::clearParamValues() {
    if (!Confirm(textbank::text(texts::rstr_cnf_ClearValueParamOfTariff))) return;
    // Passes the service on show along with the scale, so the call names the same set of values
    // the grid was filled with.
    pack_->execProc("CLEAR_REBATEPLANS_PARAM_VAL",
                    {values_->fieldByName("ID_DTARIF_PARAM").value(), serviceArgument()});
    reopenValues();
}

// Hands the check the service under the cursor, or null when the scale has none linked.
void TfmDTarif::checkIntervals() {
    const core::Variant service =
        hasRowsIn(services_) ? services_->fieldByName("ID_SERVICE").value() : core::Variant();
    showIntervalCheck(*this, values_->fieldByName("ID_DTARIF_PARAM").value(), service);
}

void TfmDTarif::addServices() {
    linkServices(*this, *pack_, OraQuery1()->fieldByName("ID_DTARIF_PARAM").value(), *services_);
    // Linking the first service to a divided scale changes the service argument from 0 to that
    // service, so the values have to be read again.
    reopenValues();
}

void TfmDTarif::deleteService() {
    if (!Confirm(textbank::text(texts::rstr_cfnDelRecord))) return;
    // Takes the key of the link row, not the service number, as the link is what gets removed.
    pack_->execProc("DEL_REBATEPLANS_SERVICE", {services_->fieldByName("ID_PARAM_LINK").value()});
    services_->refresh();
    reopenValues();
}

void TfmDTarif::clearServices() {
    if (!Confirm(std::string(texts::rstr_ClearServices.russian))) return;
    pack_->execProc("CLEAR_REBATEPLANS_SERVICES",
                    {OraQuery1()->fieldByName("ID_DTARIF_PARAM").value()});
    // The services are read before the values, because reopenValues takes its service from that
    // list.
    services_->refresh();
    reopenValues();
}

// Lets the user pick a time correction and links it to the tariff. The tariff's id is taken before
// the picker opens and serves both the call and the return to the row.
void TfmDTarif::linkTimeCorrection() {
    data::DataSet& t = *OraQuery1();
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    core::TDBItemList chosen;
    if (framework::callPickerlib<framework::TPlGetList>("GetRebateplansPerPar", GetSession(),
                                                        GetShema().c_str(), &chosen) &&
        chosen.Count() > 0) {
        // Only the first chosen item is used, as a tariff has one such link. A cancelled or empty
        // choice skips the call, though the list is read again either way.
        pack_->execProc("SET_REBATEPLANS_PER_PAR", {id, std::int64_t(chosen.GetItem(0).GetID())});
    }
    refreshTariffs(id);
}

void TfmDTarif::unlinkTimeCorrection() {
    data::DataSet& t = *OraQuery1();
    periodParam_->clear();
    // The command is enabled even with an empty list, so the test for a tariff is made here.
    if (!hasRowsIn(&t)) return;
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    pack_->execProc("UNSET_REBATEPLANS_PER_PAR", {id});
    refreshTariffs(id);
}

// Turns the choices of the client page into a filter on the rows already tied to the tariff. Kind
// "all", any state, inactive, with only type 2 ticked, gives "active = 0 AND ( (CLIENTTYPE = 2) OR
// (CLIENTTYPE = 3))".
void TfmDTarif::filterClients() {
    // The callback is handed to the choices while they are still being created, so the first of
    // them is tested.
    if (!clientKind_) return;
    const int kind = clientKind_->index(), state = clientState_->index(),
              active = clientActive_->index();
    // Firm types matter for firms and for all kinds, so the boxes are hidden for persons alone.
    const bool firms = kind != 1;
    clientTypes_->box()->setVisible(firms);
    const std::string filter = clientFilter({state == 0   ? "IN_WORK=1"
                                             : state == 1 ? "IN_WORK=0"
                                                          : "",
                                             kind == 0   ? "WHO=2"
                                             : kind == 1 ? "WHO=3"
                                                         : "",
                                             active == 0   ? "active = 1"
                                             : active == 1 ? "active = 0"
                                                           : ""},
                                            firms, clientTypes_->ticked(), kind == 2);
    // An unchanged text is not set again, but filtering is switched on each time, because having a
    // filter text and applying it are separate settings.
    if (clients_->filter() != filter) clients_->setFilter(filter);
    clients_->setFiltered(true);
    updateActions();
}

// Built like the client filter but without the firm-type clause: the false passed for firmTypes
// leaves the last two arguments unused.
void TfmDTarif::filterGroups() {
    if (!groupKind_) return;
    const int kind = groupKind_->index(), active = groupActive_->index();
    const std::string filter = clientFilter({kind == 0   ? "WHO=2"
                                             : kind == 1 ? "WHO=3"
                                                         : "",
                                             active == 0   ? "ACTIVE = 1"
                                             : active == 1 ? "ACTIVE = 0"
                                                           : ""},
                                            false, {}, false);
    if (groups_->filter() != filter) groups_->setFilter(filter);
    groups_->setFiltered(true);
    updateActions();
}

void TfmDTarif::attachClients() {
    const int kind = clientKind_->index();
    // Read before the dialog opens, so all the chosen clients go to the tariff it was opened for.
    const core::Variant tariff = OraQuery1()->fieldByName("ID_DTARIF").value();
    core::TDBItemList chosen;
    // The third position of the choice means all kinds and is translated to kAnyKind; 0 and 1 are
    // passed as they are. A refused dialog returns before anything is written.
    if (!SelectTariffClients(*this, kind == 2 ? kAnyKind : kind, tariff, chosen)) return;
    for (const auto& item : chosen.items())
        pack_->execProc("INS_REBATEPLANS_CLIENT",
                        {std::int64_t(0), item->key().at(0), item->key().at(1), tariff});
    clients_->refresh();
}

void TfmDTarif::attachGroups() {
    const int kind = groupKind_->index();
    const core::Variant tariff = OraQuery1()->fieldByName("ID_DTARIF").value();
    core::TDBItemList chosen;
    // Follows attachClients: the same translation of the kind, then one call for each chosen group
    // and a single refresh after the loop.
    if (!SelectTariffClientGroups(*this, kind == 2 ? kAnyKind : kind, tariff, chosen)) return;
    for (const auto& item : chosen.items())
        pack_->execProc("INS_REBATEPLANS_GROUP_CLNT",
                        {std::int64_t(0), item->key().at(0), item->key().at(1), tariff});
    groups_->refresh();
}

// Flips the ACTIVE flag of the current row in the client or group list. The key column serves both
// as the procedure's argument and for finding the row again after the refresh.
void TfmDTarif::toggleActive(framework::QueryDataSet& list, QTableView* grid, const char* key,
                             const char* procedure) {
    SetCurrentDataSet(&list);
    // Clicks and Space do not pass through an action that updateActions could disable, so the
    // right to change is tested here.
    if (!hasRowsIn(OraQuery1()) || !canChange_ || !hasRowsIn(&list)) return;
    const core::Variant id = list.fieldByName(key).value();
    // 0 becomes 1, and any other value becomes 0.
    pack_->execProc(procedure,
                    {id, std::int64_t(list.fieldByName("ACTIVE").asInteger() == 0 ? 1 : 0)});
    // The row keeps its line on the screen.
    const int scrolled = grid->verticalScrollBar()->value();
    list.refresh();
    list.locate(key, {id});
    // Put back last, because both the refresh and the search can move the view. If the filter no
    // longer admits the changed row, the search has nothing to find.
    grid->verticalScrollBar()->setValue(scrolled);
    updateActions();
}

void TfmDTarif::deleteClient() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeClientOffTariff))) return;
    pack_->execProc("DEL_REBATEPLANS_CLIENT", {clients_->fieldByName("ID_DTARIF_CLIENT").value()});
    clients_->refresh();
}

// Sends only the tariff, so the filters on the page do not limit what is cleared. The commands
// that set the flags, by contrast, walk through the filtered rows.
void TfmDTarif::clearClients() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeAllClientOffTariff))) return;
    pack_->execProc("CLEAR_REBATEPLANS_CLIENT", {clients_->fieldByName("ID_DTARIF").value()});
    clients_->refresh();
}

// Every row the list shows, from the first: 1, 0, or null (the server inverts each flag).
void TfmDTarif::setClientsActive(const core::Variant& active) {
    // Remembered because the loop leaves the cursor at the end of the list.
    const core::Variant current = clients_->fieldByName("ID_DTARIF_CLIENT").value();
    for (clients_->first(); !clients_->eof(); clients_->next())
        pack_->execProc("UPD_REBATEPLANS_CLIENT_ACTIVE",
                        {clients_->fieldByName("ID_DTARIF_CLIENT").value(), active});
    // Read again only after the loop: refreshing inside it would drop rows that no longer match
    // the filter and disturb the walk.
    clients_->refresh();
    clients_->locate("ID_DTARIF_CLIENT", {current});
}

void TfmDTarif::deleteGroup() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeGroupClnOffTariff))) return;
    pack_->execProc("DEL_REBATEPLANS_GROUP_CLNT",
                    {groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value()});
    groups_->refresh();
}

// As with clients, the tariff is the only argument, whichever groups the filter shows.
void TfmDTarif::clearGroups() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeAllGroupClnOffTariff))) return;
    pack_->execProc("CLEAR_REBATEPLANS_GROUP_CLNT", {groups_->fieldByName("ID_DTARIF").value()});
    groups_->refresh();
}

// Goes over the listed groups as setClientsActive does over clients, with the same meaning of 1, 0
// and null. Groups hidden by the filter are not visited and keep their flags.
void TfmDTarif::setGroupsActive(const core::Variant& active) {
    const core::Variant current = groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value();
    for (groups_->first(); !groups_->eof(); groups_->next())
        pack_->execProc("UPD_REBATEPLANS_GROUP_CLNT_ACTIV",
                        {groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value(), active});
    groups_->refresh();
    groups_->locate("ID_DTARIF_GROUP_CLNT", {current});
}

void TfmDTarif::addMinPrice() {
    core::Variant service;
    if (!AddMinPriceOfService(*this, *pack_, service,
                              OraQuery1()->fieldByName("ID_DTARIF").value()))
        return;
    minPrices_->refresh();
    // The list holds the limits of one tariff, so the service is used to find the new row.
    minPrices_->locate("ID_SERVICE", {service});
}

void TfmDTarif::editMinPrice() {
    // Taken before the dialog opens; it names the limit to change and afterwards finds its row
    // again.
    const core::Variant service = minPrices_->fieldByName("ID_SERVICE").value();
    if (!EditMinPriceOfService(*this, *pack_, minPrices_->fieldByName("ID_DTARIF").value(), service,
                               minPrices_->fieldByName("PRICE_LIMIT").asFloat()))
        return;
    minPrices_->refresh();
    minPrices_->locate("ID_SERVICE", {service});
}

void TfmDTarif::deleteMinPrice() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelPriceOfTariff))) return;
    // A limit is addressed by tariff and service together, not by a key of its own.
    pack_->execProc("DEL_DTARIF_SRV_LIMIT", {minPrices_->fieldByName("ID_DTARIF").value(),
                                             minPrices_->fieldByName("ID_SERVICE").value()});
    minPrices_->refresh();
}

// Deletes the limits one service at a time with the procedure deleteMinPrice uses. The rows stay
// loaded until the refresh after the loop, so the walk is not disturbed by the deletions.
void TfmDTarif::deleteAllMinPrices() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelAllPriceOfTariff))) return;
    const core::Variant tariff = OraQuery1()->fieldByName("ID_DTARIF").value();
    for (minPrices_->first(); !minPrices_->eof(); minPrices_->next())
        pack_->execProc("DEL_DTARIF_SRV_LIMIT",
                        {tariff, minPrices_->fieldByName("ID_SERVICE").value()});
    minPrices_->refresh();
}

}  // namespace rebateplans
