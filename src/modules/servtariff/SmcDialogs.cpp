/*
 * Provides the dialogs for editing tariffs and services and for attaching services and clients to
 * a tariff. The free functions are the entry points: each opens a dialog on the caller's session
 * and schema, and after OK sends the result to the caller's db::Package. The choosers share
 * SmcChooser, which opens the query after construction and walks the rows, so a derived
 * constructor must have set the SQL and its parameters by then. TfmService is different: it stays
 * open and carries out each change at once, then reloads its list and finds the row again.
 */
#include "SmcDialogs.h"

#include "ServtariffRules.h"
#include "ServtariffTexts.h"

#include "framework/FirmTypeBoxes.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"

#include "data/DataSetFunctions.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace servtariff {

using textbank::qs;

namespace {

// Both limits count characters of the Qt text, not the bytes of the UTF-8 string handed to the
// package.
constexpr int kNameLength = 255;
constexpr int kInfoLength = 4000;

// QPlainTextEdit has no length limit of its own, so the text is cut after each change. Setting the
// text fires textChanged again, but the second pass ends at once: 4010 characters are cut to 4000,
// and 4000 is not more than 4000.
void limitText(QPlainTextEdit* edit, int length) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, length] {
        const QString text = edit->toPlainText();
        if (text.size() > length) edit->setPlainText(text.left(length));
    });
}

QLabel* infoBox(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines is kept even when the text is empty, so short and empty texts leave the
    // box the same minimum height.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * 3);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// The caller owns the dialog, so its fields can still be read after ShowModal or Execute returns;
// it is destroyed when the calling function ends. Further arguments go on to the dialog's
// constructor.
template <class Dialog, class... Args>
std::unique_ptr<Dialog> dialog(framework::TBaseForm& window, Args&&... args) {
    return std::unique_ptr<Dialog>(framework::TDlgBaseForm::CreateDlg<Dialog>(
        &window, window.GetSession(), window.GetShema(), false, 0, std::forward<Args>(args)...));
}

}  // namespace

// ---- the tariff and service editors ---------------------------------------------------------

TfmTariffWizard::TfmTariffWizard(const framework::FormArgs& args, bool service)
    : TDlgBaseForm(args),
      name_(new QLineEdit(this)),
      price_(new QDoubleSpinBox(this)),
      info_(new QPlainTextEdit(this)),
      nameLabel_(new QLabel(this)),
      priceLabel_(new QLabel(this)),
      infoLabel_(new QLabel(this)) {
    setObjectName(service ? "TfmServiceWizard" : "TfmTariffWizard");
    resize(460, 300);
    name_->setObjectName("edName");
    name_->setMaxLength(kNameLength);
    price_->setObjectName("edPrice");
    price_->setDecimals(2);
    // Nine characters: up to 999999.99; a service's price is never negative.
    price_->setRange(service ? 0.0 : -999999.99, 999999.99);
    price_->setGroupSeparatorShown(true);
    info_->setObjectName("mmAdditionalInfo");
    // Tab moves on to the next control instead of putting a tab character into the text.
    info_->setTabChangesFocus(true);
    limitText(info_, kInfoLength);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    form->addRow(priceLabel_, price_);
    form->addRow(infoLabel_);
    form->addRow(info_);
    clientLayout()->addLayout(form);
    // These fields hold the user's own data, which must not be taken for interface texts and
    // translated.
    ExcludeFromTranslation(name_);
    ExcludeFromTranslation(info_);
}

void TfmTariffWizard::fill(const std::string& name, double price, const std::string& info) {
    name_->setText(qs(name));
    price_->setValue(price);
    info_->setPlainText(qs(info));
}

std::string TfmTariffWizard::name() const {
    return name_->text().toStdString();
}

double TfmTariffWizard::price() const {
    return price_->value();
}

std::string TfmTariffWizard::info() const {
    return info_->toPlainText().toStdString();
}

// The title is stored because SetTexts writes it to the window each time it runs; a title set on
// the window alone would be overwritten by the stored one.
void TfmTariffWizard::setTitle(std::string title) {
    title_ = std::move(title);
    SetTexts();
}

void TfmTariffWizard::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(title_));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrName));
    priceLabel_->setText(qs(texts::rstrPrice));
    infoLabel_->setText(qs(texts::rstrAdditionalInfo));
    for (QObject* o : std::initializer_list<QObject*>{nameLabel_, priceLabel_, infoLabel_})
        ExcludeFromTranslation(o);
}

// Only OK demands a name, so the dialog can be cancelled with an empty one. A name of blanks
// counts as empty because it is trimmed for the check. Returning false keeps the dialog open, with
// the focus in the name field.
bool TfmTariffWizard::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk || !core::trim(name()).empty()) return true;
    ShowMsgKind(
        textbank::format(texts::rstr_fmt_MustFillFieldName, {nameLabel_->text().toStdString()}),
        core::MessageKind::Confirmation);
    name_->setFocus();
    return false;
}

// Returns the new tariff's number from CREATE_TARIFF, or 0 when the dialog was cancelled and
// nothing was created.
std::int64_t AddTariff(framework::TBaseForm& window, db::Package& pack) {
    auto dlg = dialog<TfmTariffWizard>(window);
    dlg->setTitle(textbank::text(texts::rstrAddTarif));
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return 0;
    return pack.execFunc("CREATE_TARIFF", {dlg->name(), dlg->price(), dlg->info()}).toInt64();
}

// The present values come from the caller and are not read again from the database. All three are
// written back after OK, changed or not.
void EditTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff,
                const std::string& name, double price, const std::string& info) {
    auto dlg = dialog<TfmTariffWizard>(window);
    dlg->setTitle(textbank::text(texts::rstrChangeTarif));
    dlg->fill(name, price, info);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    pack.execProc("UPDATE_TARIFF", {tariff, dlg->name(), dlg->price(), dlg->info()});
}

// The same editor as for tariffs; the true makes it a service editor, which bars negative prices.
// As with AddTariff, 0 means cancelled.
std::int64_t AddFeeService(framework::TBaseForm& window, db::Package& pack) {
    auto dlg = dialog<TfmTariffWizard>(window, true);
    dlg->setTitle(textbank::text(texts::rstrNewService));
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return 0;
    return pack.execFunc("CREATE_SERVICE", {dlg->name(), dlg->price(), dlg->info()}).toInt64();
}

// Unlike EditTariff it reads the present values itself, so the caller needs only the service's
// number.
void EditFeeService(framework::TBaseForm& window, db::Package& pack, std::int64_t service) {
    const db::RowSet rows = window.GetSession()->fetch(
        "SELECT SERVICE_NAME, PRICE, ADDITIONAL_INFO FROM " + window.GetShema() +
            ".V_ZOLV_SMC_SERVICE WHERE SERVICE_ID = :S",
        {{"S", service}});
    // The service may have been deleted since the list was loaded; then no dialog is shown.
    if (rows.size() == 0) return;
    auto dlg = dialog<TfmTariffWizard>(window, true);
    dlg->setTitle(textbank::text(texts::rstrNService) + std::to_string(service));
    dlg->fill(rows.value(0, "SERVICE_NAME").toString(), rows.value(0, "PRICE").toDouble(),
              rows.value(0, "ADDITIONAL_INFO").toString());
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    pack.execProc("UPDATE_SERVICE", {service, dlg->name(), dlg->price(), dlg->info()});
}

// ---- the services window --------------------------------------------------------------------

TfmService::TfmService(const framework::FormArgs& args, ServiceRights rights)
    : TDlgBaseForm(args),
      pack_(framework::schemaPackage(*this, "PCK_ZOLV_SMC_TARIFF")),
      rights_(rights) {
    setObjectName("TfmService");
    resize(560, 440);
    framework::QueryDataSet& q = *OraQuery1();
    // The order is left to the macros at the end of the statement, so that setOrder and the grid
    // can change it without rewriting the SQL.
    q.query().setSql("SELECT * FROM &shema.V_ZOLV_SMC_SERVICE &ORDER &FIELD");
    framework::setOrder(q, "SERVICE_ID");
    grid_ = AddGrid(q, "DBGrid1", QString());
    framework::dressSelectDataSet(
        q, grid_, {{"SERVICE_CAPTION", &texts::rstrColCaption}, {"PRICE", &texts::rstrColPrice}},
        {});
    // The actions and the information text depend on the current row, so they follow each move of
    // the cursor.
    q.events().afterScroll = [this](data::DataSet&) { updateActions(); };
    acAdd_ = framework::operationAction(*this, "acAdd", [this] { addService(); });
    acEdit_ = framework::operationAction(*this, "acEdit", [this] { editService(); });
    acDelete_ = framework::operationAction(*this, "acDelete", [this] { deleteService(); });
    // Positions 0 to 3 put the toolbar, grid, label and text box ahead of whatever the base dialog
    // has already placed in this layout.
    clientLayout()->insertWidget(0, framework::actionBar(this, "ToolBar1",
                                                         {pFirst(), pPrev(), pNext(), pLast(),
                                                          pRefresh(), acAdd_, acEdit_, acDelete_}));
    clientLayout()->insertWidget(1, grid_, 1);
    infoLabel_ = new QLabel(this);
    clientLayout()->insertWidget(2, infoLabel_);
    info_ = infoBox(this, "mmAdditionalInfo");
    clientLayout()->insertWidget(3, info_);
}

TfmService::~TfmService() = default;

void TfmService::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    // The actions are updated once more after opening, so that they are also right for an empty
    // list, where there is no row to move to.
    framework::openQuietly(*OraQuery1());
    updateActions();
}

void TfmService::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrServices));
    KeepOwnCaption();
    infoLabel_->setText(qs(texts::rstrAdditionalInfo));
    framework::captionActions(
        *this,
        {{acAdd_, &texts::rstrAdd}, {acEdit_, &texts::rstrEdit}, {acDelete_, &texts::rstrDelete}});
    ExcludeFromTranslation(info_);
}

// Editing and deleting need both the right and a row, adding only the right: with all rights and
// no services, only adding is enabled. The information field is read only when there is a row.
void TfmService::updateActions() {
    const bool rows = framework::hasRows(*OraQuery1());
    acAdd_->setEnabled(rights_.add);
    acEdit_->setEnabled(rows && rights_.edit);
    acDelete_->setEnabled(rows && rights_.remove);
    info_->setText(rows ? qs(OraQuery1()->fieldByName("ADDITIONAL_INFO").asString()) : QString());
}

void TfmService::addService() {
    const std::int64_t id = AddFeeService(*this, *pack_);
    // Zero means that the dialog was cancelled, so the list needs no reload.
    if (id == 0) return;
    OraQuery1()->refresh();
    OraQuery1()->locate("SERVICE_ID", {id});
}

void TfmService::editService() {
    // The number is taken before the refresh, which may move the cursor; locate then returns to
    // the same service. The reload also happens after a cancelled edit.
    const core::Variant id = OraQuery1()->fieldByName("SERVICE_ID").value();
    EditFeeService(*this, *pack_, id.toInt64());
    OraQuery1()->refresh();
    OraQuery1()->locate("SERVICE_ID", {id});
}

// Asks the user first, then the package whether deletion is allowed. The row to stand on
// afterwards has to be found before the deletion, while the old rows are still loaded.
void TfmService::deleteService() {
    data::DataSet& ds = *OraQuery1();
    const core::Variant id = ds.fieldByName("SERVICE_ID").value();
    const std::string caption = ds.fieldByName("SERVICE_CAPTION").asString();
    if (!AskYesNo(textbank::format(textbank::rstr_fmtcnf_DelRecord, {caption}),
                  textbank::text(texts::rstr_act_Del)))
        return;
    // Zero allows the deletion; any other value is the reason against it, and the function ends
    // after showing it.
    const std::int64_t reason = pack_->execFunc("CAN_DELETE_SERVICE", {id}).toInt64();
    if (reason != 0) {
        const textbank::NamedText& why = reason == 1   ? texts::rstrConductedDiscard
                                         : reason == 2 ? texts::rstrServiceAttachAtTariff
                                                       : texts::rstrUnknownReason;
        ShowMsg(
            textbank::format(texts::rstrServiceCantDelete, {caption}) + "\r" + textbank::text(why),
            textbank::text(texts::rstrError), core::MessageKind::Error);
        return;
    }
    // The neighbour below (or, for the last row, above) becomes current.
    ds.next();
    // Of services 1, 2 and 3, deleting 2 goes on to 3. Deleting 3 runs past the end and steps
    // back.
    if (ds.eof()) ds.prior();
    // If the step back only returned to the row being deleted, one more step reaches its
    // neighbour. With a single row there is none, the number stays that of the deleted service,
    // and locate has nothing to find.
    if (ds.fieldByName("SERVICE_ID").value() == id) ds.prior();
    const core::Variant neighbour = ds.fieldByName("SERVICE_ID").value();
    pack_->execProc("DELETE_SERVICE", {id});
    ds.refresh();
    ds.locate("SERVICE_ID", {neighbour});
    updateActions();
}

// Changes are carried out at once inside the window, so there is nothing to cancel: the button is
// hidden and the result of ShowModal is not used.
void ShowServices(framework::TBaseForm& window, ServiceRights rights) {
    auto dlg = dialog<TfmService>(window, rights);
    dlg->CancelBtn()->hide();
    dlg->ShowModal();
}

// ---- the choosers ---------------------------------------------------------------------------

SmcChooser::SmcChooser(const framework::FormArgs& args) : TSelectBaseFrm(args) {
    SetMultiSelect(true);
    setNoRecordsInfo(false);
}

// Opening waits until the object is fully built, because the derived constructors supply the SQL
// and its parameters.
void SmcChooser::AfterCreateForm() {
    TSelectBaseFrm::AfterCreateForm();
    OpenData();
}

// Calls the function for every row, or only for the marked ones when `all` is false. The walk uses
// the data set's own cursor and leaves it at the end, so the function must not move it.
void SmcChooser::forRows(bool all, const std::function<void(data::DataSet&)>& each) {
    data::DataSet& ds = *OraQuery1();
    for (ds.first(); !ds.eof(); ds.next())
        if (all || framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField))) each(ds);
}

// A client number other than 0 selects the second use of the dialog: the services one client takes
// within the tariff. With 0 it offers the services that the tariff does not have yet.
TfmServiceChooser::TfmServiceChooser(const framework::FormArgs& args, std::int64_t tariff,
                                     std::int64_t client, std::int64_t status)
    : SmcChooser(args), ofClient_(client != 0) {
    setObjectName(ofClient_ ? "TfmServiceOfClient" : "TfmServiceOfTariff");
    resize(520, 420);
    setKeyField("SERVICE_ID");
    db::Query& q = OraQuery1()->query();
    if (ofClient_) {
        // The database keeps the services a client does not take, so a missing row there means a
        // mark. For a tariff with services 1, 2 and 3 and a row for 2, the list opens with 1 and 3
        // marked and 2 unmarked.
        q.setSql(
            "SELECT CASE WHEN N.SERVICE_ID IS NULL THEN '+' ELSE '-' END AS " +
            std::string(framework::kRCheckField) +
            ", S.SERVICE_ID "
            "AS SERVICE_ID, "
            "S.SERVICE_NAME AS NAME, S.SERVICE_CAPTION, S.PRICE, S.ADDITIONAL_INFO\n"
            "  FROM &shema.V_ZOLV_SMC_SERVICE_TARIFF ST\n"
            "  JOIN &shema.V_ZOLV_SMC_SERVICE S ON S.SERVICE_ID = ST.SERVICE_ID\n"
            "  LEFT JOIN &shema.V_ZOLV_SMC_NOT_CLIENT_SERVICE N ON N.TARIFF_ID = ST.TARIFF_ID\n"
            "   AND N.SERVICE_ID = ST.SERVICE_ID AND N.CLIENT_ID = :P_CLIENT_ID\n"
            "   AND N.CLIENT_STATUS = :P_CLIENT_STATUS\n"
            " WHERE ST.TARIFF_ID = :P_TARIFF_ID\n&ORDER &FIELD");
        // Client and status are bound only here, since the other statement has no such parameters.
        q.setParam("P_CLIENT_ID", client);
        q.setParam("P_CLIENT_STATUS", status);
    } else {
        // Every row starts unmarked, and services already attached to the tariff are left out, so
        // they cannot be attached twice from here.
        q.setSql("SELECT '-' AS " + std::string(framework::kRCheckField) +
                 ", S.SERVICE_ID, S.SERVICE_NAME AS NAME, S.SERVICE_CAPTION, "
                 "S.PRICE, S.ADDITIONAL_INFO\n"
                 "  FROM &shema.V_ZOLV_SMC_SERVICE S\n"
                 " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_ZOLV_SMC_SERVICE_TARIFF ST\n"
                 "                    WHERE ST.TARIFF_ID = :P_TARIFF_ID AND ST.SERVICE_ID = "
                 "S.SERVICE_ID)\n&ORDER &FIELD");
    }
    // Both statements use the tariff, so it is bound once after the choice between them.
    q.setParam("P_TARIFF_ID", tariff);
    framework::setOrder(*OraQuery1(), "SERVICE_ID");
    QTableView* grid = AddGrid(*OraQuery1(), "DBGrid1", qs(texts::rstrServicesHint));
    framework::dressSelectDataSet(*OraQuery1(), grid,
                                  {{framework::kRCheckField, &texts::rstrColChoice},
                                   {"SERVICE_CAPTION", &texts::rstrColCaption},
                                   {"PRICE", &texts::rstrColPrice}},
                                  {});
    infoLabel_ = new QLabel(this);
    info_ = infoBox(this, "mmAdditionalInfo");
    clientLayout()->insertWidget(0, grid, 1);
    clientLayout()->insertWidget(1, infoLabel_);
    clientLayout()->insertWidget(2, info_);
    OraQuery1()->events().afterScroll = [this](data::DataSet& ds) {
        info_->setText(qs(ds.fieldByName("ADDITIONAL_INFO").asString()));
    };
}

void TfmServiceChooser::SetTexts() {
    SmcChooser::SetTexts();
    setWindowTitle(qs(ofClient_ ? texts::rstrServiceOfClient : texts::rstrAssignServicesTitle));
    KeepOwnCaption();
    infoLabel_->setText(qs(texts::rstrAdditionalInfo));
    ExcludeFromTranslation(info_);
}

// The two zeros stand for "no client" and make the chooser offer services for the tariff itself.
// Only the marked rows are sent, one call each.
void AssignServicesToTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff) {
    auto dlg = dialog<TfmServiceChooser>(window, tariff, std::int64_t(0), std::int64_t(0));
    if (!dlg->Execute()) return;
    dlg->forRows(false, [&](data::DataSet& ds) {
        pack.execProc("ASSIGN_SERVICE_TARIFF", {tariff, ds.fieldByName("SERVICE_ID").value()});
    });
}

// The marks already show the present state when the dialog opens, so a cleared mark means as much
// as a set one, and both have to be sent.
void EditClientServices(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff,
                        std::int64_t client, std::int64_t status) {
    auto dlg = dialog<TfmServiceChooser>(window, tariff, client, status);
    if (!dlg->Execute()) return;
    // One call per service of the tariff, marked or not.
    dlg->forRows(true, [&](data::DataSet& ds) {
        const bool takes = framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField));
        // A service marked '+' is assigned and one marked '-' is taken away, including services
        // whose mark the user did not change.
        pack.execProc(takes ? "ASSIGN_SERVICE_TO_CLIENT" : "DISASSIGN_SERVICE_FROM_CLIENT",
                      {tariff, client, status, ds.fieldByName("SERVICE_ID").value()});
    });
}

// ---- the firm types --------------------------------------------------------------------------

// ---- the clients chooser --------------------------------------------------------------------

core::DateTime previousMonthStart(core::DateTime date) {
    // Going to the first day before stepping back avoids days that the earlier month lacks:
    // 31.03.2024 becomes 01.03.2024 and then 01.02.2024. In January it leads to December of the
    // year before.
    const core::DateTime first = core::DateTime::fromDate(date.year(), date.month(), 1);
    return first.addMonths(-1);
}

std::pair<core::DateTime, core::DateTime> wholeMonths(core::DateTime begin, core::DateTime end) {
    return {core::DateTime::fromDate(begin.year(), begin.month(), 1),
            core::DateTime::fromDate(end.year(), end.month(), 1).addMonths(1).addDays(-1)};
}

TfmClientOfTariff::TfmClientOfTariff(const framework::FormArgs& args, std::int64_t tariff,
                                     bool updateDate, core::DateTime serverDate)
    : SmcChooser(args), updateDate_(updateDate) {
    setObjectName("TfmClientOfTariff");
    resize(760, 480);
    setKeyField("CLIENT_ID");
    db::Query& q = OraQuery1()->query();
    // One statement serves both uses. With P_UPDATE_DATE = 0 it lists the clients not yet attached
    // to the tariff; with 1 it lists attached clients that also stand in the temporary list, which
    // ChangeClientAssignmentDates fills beforehand. A client is matched by number and status
    // together, as the number alone does not identify it.
    q.setSql(
        "SELECT '-' AS " + std::string(framework::kRCheckField) +
        ", C.ID AS CLIENT_ID, C.WHO AS CLIENT_STATUS, C.NAME AS NAME, "
        "C.IN_WORK, C.CLIENTTYPE, '[' || C.ID || '] ' || C.NAME AS CLIENT_CAPTION\n"
        "  FROM &shema.V_BGLCLIENT C\n"
        " WHERE (:P_UPDATE_DATE = 0 AND NOT EXISTS (SELECT 1 FROM &shema.V_ZOLV_SMC_CLIENT_TARIFF "
        "A\n"
        "         WHERE A.TARIFF_ID = :P_TARIFF_ID AND A.CLIENT_ID = C.ID AND A.CLIENT_STATUS = "
        "C.WHO))\n"
        "    OR (:P_UPDATE_DATE = 1 AND EXISTS (SELECT 1 FROM &shema.V_ZOLV_SMC_CLIENT_TARIFF A\n"
        "         WHERE A.TARIFF_ID = :P_TARIFF_ID AND A.CLIENT_ID = C.ID AND A.CLIENT_STATUS = "
        "C.WHO)\n"
        "        AND EXISTS (SELECT 1 FROM &shema.V_X$TEMP_CLIENT X WHERE X.TYPE = "
        "'CLIENT_EDIT_DATE'\n"
        "         AND X.ID_CLIENT = C.ID AND X.WHO = C.WHO))\n&ORDER &FIELD");
    q.setParam("P_TARIFF_ID", tariff);
    q.setParam("P_UPDATE_DATE", std::int64_t(updateDate ? 1 : 0));
    framework::setOrder(*OraQuery1(), "CLIENT_ID, CLIENT_STATUS");
    QTableView* grid = AddGrid(*OraQuery1(), "DBGrid1", qs(texts::rstrClients));
    framework::dressSelectDataSet(*OraQuery1(), grid,
                                  {{framework::kRCheckField, &texts::rstrColChoice},
                                   {"CLIENT_CAPTION", &texts::rstrColClientCaption}},
                                  {});
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    // Index 0 is chosen at the start, here firms and below the clients in work; each change of a
    // choice filters the list anew.
    status_ = framework::radioGroup(*this, this, "rgClients", texts::rstrClientsBox,
                                    {&texts::rstrFirms, &texts::rstrPersons, &texts::rstrAll}, 0,
                                    [this] { applyFilter(); });
    work_ = framework::radioGroup(*this, this, "rgClientState", texts::rstrClientState,
                                  {&texts::rstrInWork, &texts::rstrNotInWork, &texts::rstrAll}, 0,
                                  [this] { applyFilter(); });
    auto* period = new QGroupBox(this);
    period->setObjectName("gbPeriod");
    auto* periodLayout = new QVBoxLayout(period);
    periodLabel_ = new QLabel(period);
    begin_ = new widgets::TDateTimeSelector(period);
    begin_->setObjectName("dtsBegin");
    end_ = new widgets::TDateTimeSelector(period);
    end_->setObjectName("dtsEnd");
    for (widgets::TDateTimeSelector* d : {begin_, end_}) {
        d->setFormat("dd.MM.yyyy HH:mm:ss");
        // Both ends start at the same day, which wholeMonths later widens: opened on 15.03.2024
        // and left untouched, the period becomes 01.02.2024 to 29.02.2024.
        d->setDateTime(previousMonthStart(serverDate));
    }
    periodLayout->addWidget(periodLabel_);
    periodLayout->addWidget(begin_);
    periodLayout->addWidget(end_);
    firmTypes_ = std::make_unique<framework::FirmTypeBoxes>(this, [this] { applyFilter(); });
    side->addWidget(status_);
    side->addWidget(work_);
    side->addWidget(period);
    side->addWidget(firmTypes_->box());
    side->addStretch(1);
    row->addLayout(side);
    clientLayout()->insertLayout(0, row, 1);
}

TfmClientOfTariff::~TfmClientOfTariff() = default;

// Takes the index of the choice: 0 firms, 1 private persons, 2 all.
void TfmClientOfTariff::setStatus(int index) {
    status_->check(index);
}

void TfmClientOfTariff::setWork(int index) {
    work_->check(index);
}

void TfmClientOfTariff::setFirmTypes(const std::array<bool, 3>& ticked) {
    firmTypes_->setTicked(ticked);
}

// Gives the moment just as picked, with its time; the callers pass it through wholeMonths before
// use.
core::DateTime TfmClientOfTariff::begin() const {
    return begin_->DateTime();
}

core::DateTime TfmClientOfTariff::end() const {
    return end_->DateTime();
}

// When dates are changed, the clients were chosen beforehand and marks have no effect, so the mark
// column, which is the first, is hidden along with the toolbar. The filter is applied at the end
// so that the first view already matches the choices.
void TfmClientOfTariff::FormShow() {
    SmcChooser::FormShow();
    if (updateDate_) {
        ToolBar3()->hide();
        MainGrid()->hideColumn(0);
    }
    applyFilter();
}

void TfmClientOfTariff::SetTexts() {
    SmcChooser::SetTexts();
    setWindowTitle(qs(updateDate_ ? texts::rstrUpdateDateTitle : texts::rstrAssignClientsTitle));
    KeepOwnCaption();
    status_->setTexts();
    work_->setTexts();
    periodLabel_->setText(qs(texts::rstrColActivityPeriod));
    firmTypes_->applyTexts();
}

// Private persons have no firm type to choose, so the box is hidden for them and clientListFilter
// leaves the type part out. With all clients, any work state and only type 1 ticked, the filter is
// "( (CLIENTTYPE = 1) OR  (CLIENTTYPE = 3))".
void TfmClientOfTariff::applyFilter() {
    const int status = status_->chosen();
    const int work = work_->chosen();
    firmTypes_->box()->setVisible(status != 1);
    const std::string inWork = work == 0 ? "in_work = 1" : work == 1 ? "in_work = 0" : "";
    framework::applySelectFilter(*OraQuery1(),
                                 clientListFilter(status, inWork, firmTypes_->ticked()));
}

void AssignClientsToTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff) {
    auto dlg = dialog<TfmClientOfTariff>(window, tariff, false,
                                         widgets::GetDBCurrDate(*window.GetSession()));
    if (!dlg->Execute()) return;
    // The period is worked out once, so every client marked in this run gets the same whole
    // months.
    const auto [begin, end] = wholeMonths(dlg->begin(), dlg->end());
    dlg->forRows(false, [&](data::DataSet& ds) {
        pack.execProc("ASSIGN_CLIENT_TARIFF",
                      {tariff, ds.fieldByName("CLIENT_ID").value(),
                       ds.fieldByName("CLIENT_STATUS").value(), begin, end});
    });
}

// Returns false only when no client is marked for editing, so that the caller can tell this case
// apart. A cancelled dialog also gives true, although no dates were changed.
bool ChangeClientAssignmentDates(framework::TBaseForm& window, db::Package& pack,
                                 std::int64_t tariff, data::DataSet& clients, int statusIndex,
                                 const std::array<bool, 3>& firmTypes) {
    std::unique_ptr<db::Package> lists = framework::schemaPackage(window, "TEMPORARY_TABLES_PACK");
    bool any = false;
    {
        // Walking the rows moves the caller's cursor; the keeper lives only in this block, so its
        // work is over before the dialog opens.
        data::CursorKeeper keep(clients);
        // Entries of an earlier run are cleared first; otherwise the dialog could list clients
        // that are no longer marked.
        lists->execProc("CLEAR_X$TEMP_CLIENT_NAME", {"client_edit_date"});
        for (clients.first(); !clients.eof(); clients.next()) {
            if (clients.fieldByName("EDIT_CHECK").asInteger() != 1) continue;
            any = true;
            lists->execProc("INS_X$TEMP_CLIENT_NAME",
                            {"client_edit_date", clients.fieldByName("CLIENT_ID").value(),
                             clients.fieldByName("CLIENT_STATUS").value(), std::to_string(tariff)});
        }
    }
    // Checked before the dialog is made, since its list would have no clients to show.
    if (!any) return false;
    auto dlg = dialog<TfmClientOfTariff>(window, tariff, true,
                                         widgets::GetDBCurrDate(*window.GetSession()));
    // Index 2 shows every work state, because the marked clients may be in work or not. Status and
    // firm types are taken over from the caller.
    dlg->setWork(2);
    dlg->setStatus(statusIndex);
    dlg->setFirmTypes(firmTypes);
    if (!dlg->Execute()) return true;
    const auto [begin, end] = wholeMonths(dlg->begin(), dlg->end());
    // Only the tariff and the period are passed, no clients: filtering the list in the dialog does
    // not change these arguments.
    pack.execProc("CLIENT_UPDATE_DATE", {tariff, begin, end});
    return true;
}

}  // namespace servtariff
