/*
 * Runs the tariff window: a marked tariff list on top and, for the current tariff, a clients tab
 * and a services tab read by two queries bound to P_TARIFF_ID. Moving in the tariff list restarts
 * a timer, and its timeout calls reloadDetails, which rebinds and reopens both queries, filters
 * the clients and updates the actions. Dialogs and package calls change the data on the server;
 * the handlers then read it again and use the relocation helpers to put the cursor and scroll
 * position back. Client marks also live on the server and come back through the clients query as
 * EDIT_CHECK. Report pages 0 and 1 print tariffs, while pages 2 and 3 belong to CompPages, with
 * page 2 as the write-off run.
 */
#include "TfmTariff.h"

#include "CompPages.h"
#include "ServtariffReports.h"
#include "ServtariffRules.h"
#include "ServtariffTexts.h"
#include "ServtariffWindows.h"
#include "SmcDialogs.h"

#include "framework/FirmTypeBoxes.h"
#include "framework/FormCommands.h"
#include "framework/IDBGrid.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TQMVBaseDM.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "settings/FormSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace servtariff {

using textbank::qs;

namespace {

// Names the data set and is also the NAME_QUERY key of the server-side marks. The clients query
// and the mark calls must use the same value, or a mark just inserted would not join back to its
// row.
constexpr const char* kClientsQuery = "oqClientOfTariff";
const QColor kActiveColour(0x2E, 0x9D, 0x32), kInactiveColour(0xB0, 0xB0, 0xB0);

// Reads the key values from the current row in the order of `keys`, the order in which joined()
// lists the names, so the two results fit together in locate(). Needs a current row.
std::vector<core::Variant> keysOf(data::DataSet& ds, const std::vector<std::string>& keys) {
    std::vector<core::Variant> values;
    for (const std::string& k : keys) values.push_back(ds.fieldByName(k).value());
    return values;
}

// {"CLIENT_ID", "CLIENT_STATUS"} gives "CLIENT_ID;CLIENT_STATUS", and a single key stays without a
// separator.
std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : ";") + k;
    return text;
}

// The row's line on the screen (0 the top line shown).
int screenLine(QTableView* grid, data::DataSet& ds) {
    return std::max(0, int(ds.recNo()) - 1 - grid->rowAt(0));
}

// Shows the current row on screen line `line`.
void showOnLine(QTableView* grid, data::DataSet& ds, int line) {
    if (auto* bar = grid->verticalScrollBar())
        bar->setValue(std::max(0, int(ds.recNo()) - 1 - line));
}

// Stacks the bar above the grid, which takes all the spare height. The layout makes both widgets
// children of `page`, so they are destroyed with it.
QWidget* column(QWidget* page, QWidget* bar, QWidget* grid) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    return page;
}

}  // namespace

void removeAndRelocate(QTableView* grid, data::DataSet& ds, const std::vector<std::string>& keys,
                       const std::function<void()>& removal) {
    std::vector<core::Variant> neighbour;
    int line = 0;
    if (ds.recNo() <= 1) {
        ds.next();
        if (!ds.eof()) neighbour = keysOf(ds, keys);
        ds.prior();
    } else {
        ds.prior();
        neighbour = keysOf(ds, keys);
        line = screenLine(grid, ds);
        // The cursor returns to the row being removed before `removal` runs, so a callback that
        // reads the current row does not meet the neighbour.
        ds.next();
    }
    removal();
    ds.refresh();
    if (!neighbour.empty()) ds.locate(joined(keys), neighbour);
    showOnLine(grid, ds, line);
}

// The pictures of a client's activity: a green disc for an active assignment, a grey one for an
// inactive one.
QPixmap activityPicture(bool active) {
    // The disc is 10 pixels wide inside a 12 pixel picture, leaving a one pixel margin for the
    // smoothed edge. SettDBGrid centres the picture with the same 12, so both numbers change
    // together.
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? kActiveColour : kInactiveColour);
    p.drawEllipse(1, 1, 10, 10);
    return picture;
}

// For changes that leave the current row in place: the same record is found again by its key and
// put back on its screen line, even if its record number has changed.
void refreshAndRelocate(QTableView* grid, data::DataSet& ds, const std::vector<std::string>& keys) {
    // Without rows there is no key to read, so the data is only read again; rows that appear now
    // keep the position the refresh gives them.
    if (!framework::hasRows(ds)) {
        ds.refresh();
        return;
    }
    const std::vector<core::Variant> own = keysOf(ds, keys);
    const int line = screenLine(grid, ds);
    {
        // The grid is cut off from the data while the cursor jumps, so the position between
        // refresh and locate is not shown. The block ends before showOnLine because the scroll bar
        // can only be set once the grid follows the data again.
        data::ControlsDisabled frozen(ds);
        ds.refresh();
        ds.locate(joined(keys), own);
    }
    showOnLine(grid, ds, line);
}

// The hidden columns are fetched for the code: TARIFF_ID binds the detail queries and finds the
// row again after a refresh, TARIFF_NAME fills the edit dialog, and ADDITIONAL_INFO goes both
// there and into the label above the tabs. The button callbacks capture `this` while the base is
// being built, so they must not run before the constructor has finished.
TfmTariff::TfmTariff(const framework::FormArgs& args)
    : ReportWindow(
          args, {1100, 620},
          {.from = "&SHEMA.V_ZOLV_SMC_TARIFF V",
           .columns = {{"TARIFF_CAPTION", &texts::rstrColCaption}, {"PRICE", &texts::rstrColPrice}},
           .hidden = {"TARIFF_ID", "TARIFF_NAME", "ADDITIONAL_INFO"},
           .orderBy = "TARIFF_ID",
           .marked = true,
           .hint = &texts::rstrTariffs,
           .buttons = {{"btnCreateTariff", &texts::rstrCreate, [this] { createTariff(); }},
                       {"btnUpdateTariff", &texts::rstrEdit, [this] { updateTariff(); }},
                       {"btnService", &texts::rstrServices, [this] { showServices(); }}},
           .markingButtons = true}),
      pack_(framework::schemaPackage(*this, "PCK_ZOLV_SMC_TARIFF")),
      marks_(framework::schemaPackage(*this, "TEMP_SELECT_PACK")) {
    setObjectName("TfmTariff");
    // EDIT_CHECK is 1 when a mark row exists for this service, this list and the row's ROW_KEY;
    // otherwise the view's own value shows through. A client is identified by CLIENT_ID together
    // with CLIENT_STATUS, so the join to the client names needs both, as do the lookups after a
    // refresh.
    clients_ = CreateQuery(
        kClientsQuery,
        "SELECT CT.TARIFF_ID, CT.CLIENT_ID, CT.CLIENT_STATUS, CT.ACTIVITY_DATE, "
        "CT.INACTIVITY_DATE, CT.IS_ACTIVE,\n"
        "       CASE WHEN X.ROWID_QUERY IS NOT NULL THEN 1 ELSE CT.EDIT_CHECK END AS EDIT_CHECK,\n"
        "       CT.ROW_KEY, C.NAME AS CLIENT_NAME, C.CLIENTTYPE,\n"
        "       '[' || C.ID || '] ' || C.NAME AS CLIENT_CAPTION\n"
        "  FROM &shema.V_ZOLV_SMC_CLIENT_TARIFF CT\n"
        "  JOIN &shema.V_BGLCLIENT C ON C.ID = CT.CLIENT_ID AND C.WHO = CT.CLIENT_STATUS\n"
        "  LEFT JOIN &shema.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = :P_GUID\n"
        "   AND X.NAME_QUERY = :P_NAME_QUERY AND X.ROWID_QUERY = CT.ROW_KEY\n"
        " WHERE CT.TARIFF_ID = :P_TARIFF_ID\n&ORDER &FIELD");
    // The two mark parameters stay fixed for the life of the window; reloadDetails changes only
    // P_TARIFF_ID. That one starts at 0, the value tariffId() gives when there is no current
    // tariff.
    clients_->query().setParam("P_GUID", std::string(kTariffsService));
    clients_->query().setParam("P_NAME_QUERY", std::string(kClientsQuery));
    clients_->query().setParam("P_TARIFF_ID", std::int64_t(0));
    framework::setOrder(*clients_, "CLIENT_ID, CLIENT_STATUS");
    // ACTIVITY_PERIOD is not in the SELECT: it is put together on the client side from the two
    // dates in the data set's own short date format, so the grid can show them in one column.
    clients_->addFieldDef(
        {"ACTIVITY_PERIOD", data::FieldType::String, 40, false, data::FieldKind::Calculated});
    clients_->events().onCalcFields = [](data::DataSet& ds) {
        const auto& fs = ds.formatSettings();
        auto date = [&](const char* field) {
            return core::FormatDateTime(fs.shortDateFormat, ds.fieldByName(field).asDateTime(), fs);
        };
        ds.fieldByName("ACTIVITY_PERIOD")
            .setValue(date("ACTIVITY_DATE") + " - " + date("INACTIVITY_DATE"));
    };
    clients_->events().afterScroll = [this](data::DataSet&) { updateActions(); };
    services_ = CreateQuery(
        "oqServiceOfTariff",
        "SELECT ST.TARIFF_ID AS TARIFF_ID, S.SERVICE_ID AS SERVICE_ID, S.SERVICE_CAPTION, S.PRICE\n"
        "  FROM &shema.V_ZOLV_SMC_SERVICE_TARIFF ST\n"
        "  JOIN &shema.V_ZOLV_SMC_SERVICE S ON S.SERVICE_ID = ST.SERVICE_ID\n"
        " WHERE ST.TARIFF_ID = :P_TARIFF_ID\n&ORDER &FIELD");
    services_->query().setParam("P_TARIFF_ID", std::int64_t(0));
    framework::setOrder(*services_, "SERVICE_ID");
    services_->events().afterScroll = [this](data::DataSet&) { updateActions(); };

    acAssignClientsTariff_ = action("acAssignClientsTariff", &TfmTariff::assignClients);
    actUpdateDateClient_ = action("actUpdateDateClient", &TfmTariff::updateClientDates);
    acDisassignClientsTariff_ = action("acDisassignClientsTariff", &TfmTariff::disassignClients);
    acServiceOfClient_ = action("acServiceOfClient", &TfmTariff::serviceOfClient);
    // These three pass a mode number to setEditMarks, so they are made directly: action() accepts
    // only methods without parameters.
    actClientTariffAllCheck_ =
        framework::operationAction(*this, "actClientTariffAllCheck", [this] { setEditMarks(0); });
    actClientTariffUnCheckAll_ =
        framework::operationAction(*this, "actClientTariffUnCheckAll", [this] { setEditMarks(1); });
    actClientTariffInvert_ =
        framework::operationAction(*this, "actClientTariffInvert", [this] { setEditMarks(2); });
    acAssignServiceTariff_ = action("acAssignServiceTariff", &TfmTariff::assignServices);
    acDisassignServiceTariff_ = action("acDisassignServiceTariff", &TfmTariff::disassignService);

    auto* right = new QWidget(this);
    right->setObjectName("pnlDetails");
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    infoLabel_ = new QLabel(right);
    info_ = new QLabel(right);
    info_->setObjectName("mmTariffInfo");
    info_->setWordWrap(true);
    info_->setFrameShape(QFrame::StyledPanel);
    // Room for three lines of text is kept even when a tariff has no information, so the tabs
    // below do not jump for texts of up to three lines.
    info_->setMinimumHeight(info_->fontMetrics().lineSpacing() * 3);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rightLayout->addWidget(infoLabel_);
    rightLayout->addWidget(info_);
    details_ = new QTabWidget(right);
    details_->setObjectName("pcDetails");
    rightLayout->addWidget(details_, 1);

    auto* clientsPage = new QWidget;
    clientsPage->setObjectName("tsClients");
    clientsGrid_ = AddGrid(*clients_, "dbgClientOfTariff", qs(texts::rstrClients));
    framework::dressSelectDataSet(*clients_, clientsGrid_,
                                  {{"EDIT_CHECK", &texts::rstrColEdit},
                                   {"IS_ACTIVE", &texts::rstrColActive},
                                   {"CLIENT_CAPTION", &texts::rstrColCaption},
                                   {"ACTIVITY_PERIOD", &texts::rstrColActivityPeriod}},
                                  {});
    if (auto* model = dynamic_cast<data::DataSetModel*>(clientsGrid_->model()))
        model->setCheckColumn("EDIT_CHECK");
    // The mouse and the Space key (see GridKeyPress) end in the same method, so both toggle a mark
    // in the same way.
    QObject::connect(clientsGrid_, &QTableView::clicked, this,
                     [this](const QModelIndex& index) { clientCellClicked(index.column()); });
    auto* clientsRow = new QHBoxLayout;
    auto* clientsColumn = new QWidget;
    column(clientsColumn,
           framework::wrappingActionBar(
               clientsColumn, "tbClients",
               {pFirst(), pPrev(), pNext(), pLast(), acAssignClientsTariff_, actUpdateDateClient_,
                acDisassignClientsTariff_, acServiceOfClient_, actClientTariffAllCheck_,
                actClientTariffUnCheckAll_, actClientTariffInvert_}),
           clientsGrid_);
    clientsRow->addWidget(clientsColumn, 1);
    auto* filters = new QVBoxLayout;
    status_ = framework::radioGroup(*this, clientsPage, "rgClients", texts::rstrClientsBox,
                                    {&texts::rstrFirms, &texts::rstrPersons, &texts::rstrAll}, 2,
                                    [this] { applyClientFilter(); });
    firmTypes_ = std::make_unique<framework::FirmTypeBoxes>(
        clientsPage, [this] { runAction("TfmTariff.FirmType", [this] { applyClientFilter(); }); });
    filters->addWidget(status_);
    filters->addWidget(firmTypes_->box());
    activity_ = new QGroupBox(clientsPage);
    activity_->setObjectName("gbActivity");
    auto* activityLayout = new QGridLayout(activity_);
    // Index 0 is the active line and 1 the inactive one, for the picture, the object names and the
    // grid row alike; SetTexts fills activityTexts_ in the same order.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(activity_);
        picture->setObjectName(i == 0 ? "imgActive" : "imgInactive");
        picture->setPixmap(activityPicture(i == 0));
        activityTexts_[i] = new QLabel(activity_);
        activityTexts_[i]->setObjectName(i == 0 ? "lblActive" : "lblInactive");
        activityLayout->addWidget(picture, i, 0);
        activityLayout->addWidget(activityTexts_[i], i, 1);
    }
    filters->addWidget(activity_);
    filters->addStretch(1);
    clientsRow->addLayout(filters);
    clientsPage->setLayout(clientsRow);
    details_->addTab(clientsPage, QString());

    auto* servicesPage = new QWidget;
    servicesPage->setObjectName("tsServices");
    servicesGrid_ = AddGrid(*services_, "dbgServiceOfTariff", qs(texts::rstrServicesHint));
    framework::dressSelectDataSet(
        *services_, servicesGrid_,
        {{"SERVICE_CAPTION", &texts::rstrColCaption}, {"PRICE", &texts::rstrColPrice}}, {});
    column(servicesPage,
           framework::actionBar(servicesPage, "tbServices",
                                {acAssignServiceTariff_, acDisassignServiceTariff_}),
           servicesGrid_);
    details_->addTab(servicesPage, QString());
    listLayout()->addWidget(right, 2);

    // The pages handed over are report pages 2 and 3, the same numbers that FormReport and
    // ProceedReport test in PageIndex.
    compPages_ = std::make_unique<CompPages>(*this, reportPage(2), reportPage(3));

    follow_ = new QTimer(this);
    follow_->setObjectName("tmrFollowTariff");
    follow_->setSingleShot(true);
    follow_->setInterval(400);
    QObject::connect(follow_, &QTimer::timeout, this,
                     [this] { runAction("TfmTariff.FollowTariff", [this] { reloadDetails(); }); });
    // Buttons follow each move at once, but the detail queries wait: start() on a running timer
    // begins the interval anew. Moves at 0, 100 and 250 ms lead to one reload at 650 ms, so
    // scrolling through the list does not query every tariff passed.
    OraQuery1()->events().afterScroll = [this](data::DataSet&) {
        updateActions();
        follow_->start();
    };
}

// The settings are saved here, while firmTypes_ and compPages_ still exist. Once the base
// destructor runs, virtual calls no longer reach this class's SaveFormSettings.
TfmTariff::~TfmTariff() {
    SaveSettingsBeforeDestruction();
}

// The ticks are stored under the schema and the window's object name. AfterCreateForm restores
// them with the same two keys, so changing the object name loses the stored ticks.
void TfmTariff::SaveFormSettings() {
    firmTypes_->remember(formSettings(), GetShemaQuietly(), objectName().toStdString());
    ReportWindow::SaveFormSettings();
    compPages_->keepNaming(formSettings());
}

// Wraps a handler so that the enabled states are worked out again after it, since it may have
// emptied or filled a list. If the handler throws, that step is skipped.
QAction* TfmTariff::action(const char* name, void (TfmTariff::*handler)()) {
    return framework::operationAction(*this, name, [this, handler] {
        (this->*handler)();
        updateActions();
    });
}

void TfmTariff::FillFuncAccessList() {
    // The position in rights_ gives each right its meaning, so the order of registration matters:
    // 0 creates and 1 edits tariffs, 2 to 4 go to the services dialog, 5 covers service
    // assignments, 6 client assignments, and 7 goes to CompPages. The index is captured by value
    // because the callbacks outlive the loop.
    for (std::size_t i = 0; i < rights_.size(); ++i)
        AddAccessProc([this, i](bool on) {
            rights_[i] = on;
            updateActions();
            compPages_->setRights(true, rights_[7]);
        });
}

void TfmTariff::SettDBGrid(QTableView* grid) {
    ReportWindow::SettDBGrid(grid);
    // The activity is drawn as its picture, 10 pixels right of the cell's left edge, its value
    // not written.
    framework::IDBGrid* intf = grid == clientsGrid_ ? FindGridIntf(grid) : nullptr;
    if (intf)
        intf->SetOnDrawCell(
            [this](QWidget* g, QPainter& painter, const QRect& rect, data::Field* field, int row) {
                if (field && field->name() == "IS_ACTIVE" && framework::hasRows(*clients_)) {
                    // The value is read by row number, not from the current record, because
                    // painting covers all visible rows and must not move the cursor.
                    const bool active = clients_->valueAt(row, field->index()).toInt64() == 1;
                    // Centres the 12 pixel picture in the height of the cell: a cell 20 pixels
                    // high gets an offset of (20 - 12) / 2 = 4.
                    painter.drawPixmap(rect.left() + 10, rect.top() + (rect.height() - 12) / 2,
                                       activityPicture(active));
                    return true;
                }
                return DoDrawGridCell(static_cast<QTableView*>(g), painter, rect, field, row);
            });
}

void TfmTariff::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    // The ticks must be back before reloadDetails, which filters the clients by them. The details
    // are loaded directly here, so the first view does not depend on the timer.
    firmTypes_->restore(formSettings(), GetShemaQuietly(), objectName().toStdString());
    reloadDetails();
    compPages_->shown(formSettings());
    // Write-offs run over whole months: the period is chosen as months.
    ScrollDateTime()->setFormat("MMMM yyyy");
}

void TfmTariff::SetTexts() {
    ReportWindow::SetTexts();
    infoLabel_->setText(qs(texts::rstrAdditionalInfoTariff));
    // Tab 0 is the clients page and tab 1 the services page, in the order the constructor added
    // them.
    details_->setTabText(0, qs(texts::rstrClients));
    details_->setTabText(1, qs(texts::rstrServicesHint));
    status_->setTexts();
    firmTypes_->applyTexts();
    activity_->setTitle(qs(texts::rstrActivity));
    activityTexts_[0]->setText(qs(texts::rstrActive));
    activityTexts_[1]->setText(qs(texts::rstrInactive));
    compPages_->setTexts();
    framework::captionActions(*this, {{acAssignClientsTariff_, &texts::rstrAssignClients},
                                      {actUpdateDateClient_, &texts::rstrUpdateDateClients},
                                      {acDisassignClientsTariff_, &texts::rstrDisassignClients},
                                      {acServiceOfClient_, &texts::rstrServiceOfClient},
                                      {actClientTariffAllCheck_, &texts::rstrSelectAll},
                                      {actClientTariffUnCheckAll_, &texts::rstrUnselectAll},
                                      {actClientTariffInvert_, &texts::rstrInvertSelection},
                                      {acAssignServiceTariff_, &texts::rstrAssignServices},
                                      {acDisassignServiceTariff_, &texts::rstrDisassignServices}});
    // This label shows the tariff's own text from the database, not a caption from the text bank.
    ExcludeFromTranslation(info_);
}

// 0 stands for "no current tariff"; reloadDetails binds it as it is and leaves the information
// label empty for it.
std::int64_t TfmTariff::tariffId() const {
    return framework::hasRows(*OraQuery1()) ? OraQuery1()->fieldByName("TARIFF_ID").asInteger() : 0;
}

// Reads the current row without a check, so there must be a current tariff. Its callers are the
// removal handlers, whose questions name the tariff.
std::string TfmTariff::tariffCaption() const {
    return OraQuery1()->fieldByName("TARIFF_CAPTION").asString();
}

void TfmTariff::updateActions() {
    // The method is also reached from scroll events and rights callbacks, which may come before
    // both detail queries exist.
    if (!clients_ || !services_) return;
    const bool tariffs = framework::hasRows(*OraQuery1());
    const bool clients = framework::hasRows(*clients_);
    const bool services = framework::hasRows(*services_);
    // The base window makes these buttons from the list given to its constructor, so they are
    // found by name and may be absent.
    if (QPushButton* b = page().button("btnCreateTariff")) b->setEnabled(rights_[0]);
    if (QPushButton* b = page().button("btnUpdateTariff")) b->setEnabled(rights_[1] && tariffs);
    acAssignServiceTariff_->setEnabled(rights_[5] && tariffs);
    acDisassignServiceTariff_->setEnabled(rights_[5] && services);
    acAssignClientsTariff_->setEnabled(rights_[6] && tariffs);
    acDisassignClientsTariff_->setEnabled(rights_[6] && clients);
    actUpdateDateClient_->setEnabled(rights_[6] && clients);
    // This needs both a client and at least one service on the tariff, and depends on none of the
    // rights.
    acServiceOfClient_->setEnabled(clients && services);
    for (QAction* a :
         {actClientTariffAllCheck_, actClientTariffUnCheckAll_, actClientTariffInvert_})
        a->setEnabled(clients);
}

// The current tariff's clients and services read again, and its information shown.
void TfmTariff::reloadDetails() {
    // The tariff is read once, so clients and services are bound to the same one even though
    // reopening them raises scroll events. Each query is closed before its parameter changes, and
    // the client filter is applied again once the rows are new.
    const std::int64_t tariff = tariffId();
    for (framework::QueryDataSet* ds : {clients_, services_}) {
        ds->close();
        ds->query().setParam("P_TARIFF_ID", tariff);
        framework::openQuietly(*ds);
    }
    applyClientFilter();
    info_->setText(tariff ? qs(OraQuery1()->fieldByName("ADDITIONAL_INFO").asString()) : QString());
    updateActions();
}

void TfmTariff::applyClientFilter() {
    const int status = status_->chosen();
    // The choices are 0 firms, 1 persons and 2 all. Firm types mean nothing for persons alone, so
    // their box is hidden for 1.
    firmTypes_->box()->setVisible(status != 1);
    framework::applySelectFilter(*clients_, clientListFilter(status, {}, firmTypes_->ticked()));
    updateActions();
}

void TfmTariff::createTariff() {
    const std::int64_t id = AddTariff(*this, *pack_);
    // An id of 0 means no tariff was added, and the list stays as it is. Otherwise the new tariff
    // becomes the current one and its details load without waiting for the timer.
    if (id == 0) return;
    OraQuery1()->refresh();
    OraQuery1()->locate("TARIFF_ID", {id});
    reloadDetails();
}

void TfmTariff::updateTariff() {
    data::DataSet& t = *OraQuery1();
    if (!framework::hasRows(t)) return;
    // The id is kept from before the dialog because the refresh may leave the cursor on another
    // row. The list is read again whatever the dialog did.
    const std::int64_t id = tariffId();
    EditTariff(*this, *pack_, id, t.fieldByName("TARIFF_NAME").asString(),
               t.fieldByName("PRICE").asFloat(), t.fieldByName("ADDITIONAL_INFO").asString());
    t.refresh();
    t.locate("TARIFF_ID", {id});
    reloadDetails();
}

void TfmTariff::assignClients() {
    AssignClientsToTariff(*this, *pack_, tariffId());
    refreshAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"});
}

void TfmTariff::updateClientDates() {
    // The dialog gets the status choice and the ticked firm types along with the list. When it
    // answers false, the user is told that no clients are selected and nothing is read again.
    if (!ChangeClientAssignmentDates(*this, *pack_, tariffId(), *clients_, status_->chosen(),
                                     firmTypes_->ticked())) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectClients), core::MessageKind::Notification);
        return;
    }
    refreshAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"});
}

void TfmTariff::disassignClients() {
    const std::int64_t tariff = tariffId();
    std::vector<std::pair<core::Variant, core::Variant>> marked;
    {
        // The walk moves the cursor, and the keeper puts it back at the end of the block. Without
        // it, the single removal below would ask about and remove the wrong client.
        data::CursorKeeper keep(*clients_);
        for (clients_->first(); !clients_->eof(); clients_->next())
            if (clients_->fieldByName("EDIT_CHECK").asInteger() > 0)
                marked.emplace_back(clients_->fieldByName("CLIENT_ID").value(),
                                    clients_->fieldByName("CLIENT_STATUS").value());
    }
    // Clients marked for editing are the ones removed, however many; without marks the current.
    if (!marked.empty()) {
        if (!AskYesNo(textbank::text(texts::rstr_cnf_StrikeAllSelectClientOffTariff),
                      textbank::text(texts::rstr_act_Del)))
            return;
        // The pairs were gathered before the question and the calls, so the loop does not depend
        // on the cursor. Many rows may go at once, so no neighbour is looked for and the list is
        // simply refreshed.
        for (const auto& [client, status] : marked)
            pack_->execProc("DISASSIGN_CLIENT_TARIFF", {tariff, client, status});
        clients_->refresh();
        return;
    }
    if (!AskYesNo(
            textbank::format(texts::rstr_fmt_cnf_StrikeClientOffTariff,
                             {clients_->fieldByName("CLIENT_CAPTION").asString(), tariffCaption()}),
            textbank::text(texts::rstr_act_Del)))
        return;
    // The keys are copied before removeAndRelocate starts moving the cursor, so the call removes
    // the client named in the question.
    const core::Variant client = clients_->fieldByName("CLIENT_ID").value();
    const core::Variant status = clients_->fieldByName("CLIENT_STATUS").value();
    removeAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"}, [&] {
        pack_->execProc("DISASSIGN_CLIENT_TARIFF", {tariff, client, status});
    });
}

// Reads the current client row unchecked and relies on updateActions, which enables the action
// only when there are clients and services.
void TfmTariff::serviceOfClient() {
    EditClientServices(*this, *pack_, tariffId(), clients_->fieldByName("CLIENT_ID").asInteger(),
                       clients_->fieldByName("CLIENT_STATUS").asInteger());
}

void TfmTariff::assignServices() {
    AssignServicesToTariff(*this, *pack_, tariffId());
    refreshAndRelocate(servicesGrid_, *services_, {"SERVICE_ID"});
}

void TfmTariff::disassignService() {
    if (!AskYesNo(textbank::format(
                      texts::rstr_fmt_cnf_StrikeServiceOffTariff,
                      {services_->fieldByName("SERVICE_CAPTION").asString(), tariffCaption()}),
                  textbank::text(texts::rstr_act_Del)))
        return;
    // Same order as for a single client: ask, copy the keys, then remove. SERVICE_ID alone is
    // enough as a key because the list holds one tariff's services.
    const std::int64_t tariff = tariffId();
    const core::Variant service = services_->fieldByName("SERVICE_ID").value();
    removeAndRelocate(servicesGrid_, *services_, {"SERVICE_ID"}, [&] {
        pack_->execProc("DISASSIGN_SERVICE_TARIFF", {tariff, service});
    });
}

void TfmTariff::showServices() {
    // The dialog may change captions and prices shown in this tab, so the list is read again after
    // it. Null means the list was empty and there is no row to return to.
    const core::Variant current = framework::hasRows(*services_)
                                      ? services_->fieldByName("SERVICE_ID").value()
                                      : core::Variant();
    ShowServices(*this, {rights_[2], rights_[3], rights_[4]});
    services_->refresh();
    if (!current.isNull()) services_->locate("SERVICE_ID", {current});
}

// The edit mark of a row kept on the server (the marks of this window's service and list).
void TfmTariff::setEditMarks(int how) {
    {
        // The loop visits every row of the list: the keeper brings the user's row back, and the
        // frozen controls spare the grid from following each step.
        data::CursorKeeper keep(*clients_);
        data::ControlsDisabled frozen(*clients_);
        for (clients_->first(); !clients_->eof(); clients_->next()) {
            const bool marked = clients_->fieldByName("EDIT_CHECK").asInteger() == 1;
            // Rows already in the wanted state are skipped, so mode 0 only inserts and mode 1 only
            // deletes. Mode 2 skips nothing: with marks 1, 0, 1 it deletes, inserts and deletes,
            // leaving 0, 1, 0.
            if ((how == 0 && marked) || (how == 1 && !marked)) continue;
            marks_->execProc(marked ? "DEL_ORDER_LINES_REPORT" : "INS_ORDER_LINES_REPORT",
                             {std::string(kTariffsService), std::string(kClientsQuery),
                              clients_->fieldByName("ROW_KEY").value()});
        }
    }
    // The loop changes only the server's mark rows; EDIT_CHECK in the grid changes when the query
    // is read again.
    refreshAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"});
}

bool TfmTariff::GridKeyPress(QTableView* grid, QKeyEvent* event) {
    auto* model = dynamic_cast<data::DataSetModel*>(clientsGrid_->model());
    // Only a plain Space on the edit column is taken, and true reports it as handled. Space with a
    // modifier, on another column or in another grid goes to the base window.
    if (grid == clientsGrid_ && model && event->key() == Qt::Key_Space &&
        event->modifiers() == Qt::NoModifier &&
        grid->currentIndex().column() == model->columnOfField("EDIT_CHECK")) {
        clientCellClicked(grid->currentIndex().column());
        return true;
    }
    return ReportWindow::GridKeyPress(grid, event);
}

// Only the column is passed in; the row acted on is the data set's current one. Columns are
// matched by field name, so their order on the screen does not matter, and a click on any other
// field does nothing.
void TfmTariff::clientCellClicked(int column) {
    auto* model = dynamic_cast<data::DataSetModel*>(clientsGrid_->model());
    if (!model || !framework::hasRows(*clients_)) return;
    const data::Field* field = model->fieldOfColumn(column);
    if (!field) return;
    const std::string name = field->name();
    if (name == "IS_ACTIVE") {
        runAction("TfmTariff.ActiveClick", [this] {
            // The last argument is the opposite of the state shown: IS_ACTIVE 0 sends 1, and any
            // other value sends 0.
            pack_->execProc("CLIENT_ACTIVATE_DISACTIVATE",
                            {tariffId(), clients_->fieldByName("CLIENT_ID").value(),
                             clients_->fieldByName("CLIENT_STATUS").value(),
                             std::int64_t(clients_->fieldByName("IS_ACTIVE").asInteger() == 0)});
            refreshAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"});
        });
    } else if (name == "EDIT_CHECK") {
        runAction("TfmTariff.EditClick", [this] {
            // The direction comes from the value on the screen: 1 deletes the mark row, anything
            // else inserts one. The refresh then fetches the new EDIT_CHECK and keeps the row in
            // its place.
            const bool marked = clients_->fieldByName("EDIT_CHECK").asInteger() == 1;
            marks_->execProc(marked ? "DEL_ORDER_LINES_REPORT" : "INS_ORDER_LINES_REPORT",
                             {std::string(kTariffsService), std::string(kClientsQuery),
                              clients_->fieldByName("ROW_KEY").value()});
            refreshAndRelocate(clientsGrid_, *clients_, {"CLIENT_ID", "CLIENT_STATUS"});
        });
    }
}

// The window owns the source and hands out a bare pointer, which is valid until the next call
// replaces it or the window is destroyed.
data::DataSet* TfmTariff::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    reportSource_ = reportSourceOf(dataSet, allRecords);
    return reportSource_.get();
}

bool TfmTariff::ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report,
                              int index, int count) {
    // The base does its work first, so afterWriteOff sees the state after the run. A write-off
    // that yields no report is covered in FormReport instead.
    const bool done = ReportWindow::ProceedReport(item, report, index, count);
    if (item.PageIndex == 2) compPages_->afterWriteOff();
    return done;
}

framework::ReportRef TfmTariff::FormReport(const framework::TRepCaptionItem& item) {
    // Without a module the folder is left empty.
    const std::string folder = module() ? module()->folder() : std::string();
    framework::ReportRef report =
        makeSmcReport(*this, item, GetDateBegin(), GetDateEnd(), [&]() -> TdmexlBaseSmc* {
            // The flag given to each report module tells the two pages of a pair apart: true for
            // page 1 of the tariff reports and for page 3 of the other pair. configure() gets the
            // opposite test, true for page 2, the write-off run. An unknown page gives no module.
            switch (item.PageIndex) {
                case 0:
                case 1:
                    return framework::TQMVBaseDM::Create<TdmexlTariff>(nullptr, GetSession(),
                                                                       GetShema(), FReportSource,
                                                                       folder, item.PageIndex == 1);
                case 2:
                case 3: {
                    auto* dm = framework::TQMVBaseDM::Create<TdmexlComp>(
                        nullptr, GetSession(), GetShema(), FReportSource, folder, ItemKind::Tariff,
                        item.PageIndex == 3);
                    compPages_->configure(*dm, item.PageIndex == 2);
                    return dm;
                }
                default:
                    return nullptr;
            }
        });
    // A failed write-off run still shows the number and the invoices of its months made.
    if (!report && item.PageIndex == 2) compPages_->afterWriteOff();
    return report;
}

}  // namespace servtariff
