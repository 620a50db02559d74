/*
 * Provides the list of services, used either to choose one or as a settings form, and the wizard
 * that creates or edits a service. For choosing, open binds the filter and runs the query, and
 * after OK the caller reads the current row through chosen and chosenCaption. For settings,
 * showSettings reveals the panel and the editing actions and loads the values kept in the
 * database, while the local print options are read in FormShow and stored in SaveFormSettings.
 * updateActions derives the enabled state from the current row and servicesRight_, so it runs
 * after each scroll, refresh or change of right. The wizard gets its data by fill and writes
 * through the package when closed with OK.
 */
#include "ServiceDialog.h"

#include "PrepaybillTexts.h"
#include "SaleLine.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"

#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>

namespace prepaybill {

namespace {

using textbank::qs;

// Shared by the grid rows and the legend below the grid, so the legend explains exactly the colour
// shown.
const QColor kDefaultServiceColour(255, 200, 200);
// Serves as the object name and as part of the key of the stored settings; with another value the
// settings saved so far would no longer be found.
constexpr const char* kForm = "fmService";

// The length limit also cuts text set from code, so a stored value longer than this is shown
// shortened.
QLineEdit* lineEdit(QWidget* parent, const char* name, int length) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// An edit that follows its "use" box: enabled and white when ticked, else disabled and grey.
void follow(QLineEdit* edit, bool on) {
    edit->setEnabled(on);
    QPalette p = edit->palette();
    // palette() gives a read-only reference, so a copy is changed and set back. The grey comes
    // from the edit's own Button colour, which this function leaves alone, so it can switch back
    // and forth.
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : edit->palette().color(QPalette::Button));
    edit->setPalette(p);
}

}  // namespace

// ---- the services dialog ------------------------------------------------------------------------

TfmService::TfmService(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      services_(CreateQuery("qryService")),
      legend_(new QLabel(this)),
      gbSettings_(new QGroupBox(this)),
      cbUsePrefix_(checkBox(gbSettings_, "cbUsePrefix")),
      edPrefix_(lineEdit(gbSettings_, "edPrefix", 8)),
      edPrefDivider_(lineEdit(gbSettings_, "edPrefDivider", 1)),
      cbUseSuffix_(checkBox(gbSettings_, "cbUseSuffix")),
      edSuffix_(lineEdit(gbSettings_, "edSuffix", 8)),
      edSuffDivider_(lineEdit(gbSettings_, "edSuffDivider", 1)),
      cbPriceWithVat_(checkBox(gbSettings_, "cbPriceWithVAT")),
      cbCostWithDiscount_(checkBox(gbSettings_, "cbCostWithDiscount")),
      cbOtherTypeBill_(checkBox(gbSettings_, "cbOtherTypeBill")),
      gbEditPayable_(new QGroupBox(gbSettings_)),
      cbShowExpired_(checkBox(gbSettings_, "cbShowExpiredDate")),
      expiredLabel_(new QLabel(gbSettings_)),
      seExpiredDays_(new QSpinBox(gbSettings_)) {
    // The boxes and edits above take gbSettings_ as their parent, and members are initialised in
    // the order of their declaration, so gbSettings_ has to stay declared before them in the
    // class.
    setObjectName(kForm);
    resize(640, 420);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    // With P_IS_CURR = 1 only the id bound and the activation test apply, and a default service
    // passes without being activated. With 0, a service already sold on the payable, or on a line
    // without a payable, is left out unless it is P_SERVICE_OLD, and P_SERVICE_NEW is left out in
    // any case. If payable 7 sells 300 and 301, the old service is 300 and the new one 255, then
    // 300 is listed and 301 is not. The title column joins title and unit, as in "Title (unit) ".
    services_->query().setSql(
        "SELECT srvc.service_id,\n"
        "       CASE WHEN srvc.service_title = ' ' THEN ''\n"
        "            ELSE srvc.service_title || ' (' || COALESCE(srvc.service_unit, '') || ') '\n"
        "       END AS clc_service_title,\n"
        "       srvc.service_name, srvc.service_unit, srvc.vat, srvc.service_title,\n"
        "       srvc.is_default_service, srvc.price_default, srvc.vat_off\n"
        "  FROM &shema.v_zolv_pbl_service srvc\n"
        " WHERE srvc.service_id < :p_service_id\n"
        "   AND ((srvc.activate_for_invoice = 1 AND srvc.activate_for_report = 1) OR\n"
        "        srvc.is_default_service = 1)\n"
        "   AND ((:P_IS_CURR = 1) OR (:P_IS_CURR = 0 AND\n"
        "        (NOT EXISTS (SELECT sel.service_id FROM &shema.v_zolv_pbl_selling sel\n"
        "                      WHERE sel.service_id = srvc.service_id\n"
        "                        AND (sel.payable_id = :P_PAYABLE_ID OR sel.payable_id IS NULL))\n"
        "         OR srvc.service_id = :P_SERVICE_OLD)\n"
        "        AND srvc.service_id <> :P_SERVICE_NEW))\n"
        "&ORDER &FIELD");
    framework::setOrder(*services_, "SERVICE_ID");
    // The SQL names its views through the &shema macro, so the schema has to be set before the
    // query opens. With no schema known yet the macro is left alone.
    if (!GetShemaQuietly().empty()) db::setShema(components(), GetShemaQuietly());
    // The handler installed earlier is captured and run first; plain assignment would drop it.
    services_->events().afterOpen = [this,
                                     previous = services_->events().afterOpen](data::DataSet& ds) {
        if (previous) previous(ds);
        // Hidden from the grid but still needed: editService and deleteService read the title,
        // editService the unit, and the row colour and updateActions depend on the default mark.
        for (const char* hidden : {"SERVICE_TITLE", "SERVICE_UNIT", "IS_DEFAULT_SERVICE"})
            ds.fieldByName(hidden).setVisible(false);
        const std::pair<const char*, const textbank::NamedText*> titles[] = {
            {"SERVICE_ID", &texts::rstrPblColNumber},
            {"CLC_SERVICE_TITLE", &texts::rstrPblSrvColTitle},
            {"SERVICE_NAME", &texts::rstrPblSrvColName},
            {"VAT", &texts::rstrPblSrvColVat},
            {"PRICE_DEFAULT", &texts::rstrPblSrvColPrice},
            {"VAT_OFF", &texts::rstrPblSrvColVatOff}};
        for (auto [field, title] : titles)
            ds.fieldByName(field).setDisplayLabel(textbank::text(*title));
        ds.fieldByName("PRICE_DEFAULT").setDisplayFormat("#,##0.00");
        updateActions();
    };
    // Which actions apply depends on the current row, so they are worked out again at each move.
    services_->events().afterScroll = [this](data::DataSet&) { updateActions(); };
    grid_ = AddGrid(*services_, "grdService", QString());
    // With a model of another type the list still works, just without the check column and the row
    // colour.
    if (auto* model = dynamic_cast<data::DataSetModel*>(grid_->model())) {
        model->setCheckColumn("VAT_OFF");
        model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
            data::DataSetModel::CellColours c;
            // A mark that is not null makes the default service, the same test as in
            // updateActions. The value is taken from the row being painted, not from the current
            // row of the data set.
            if (!ds.valueAt(row, ds.fieldByName("IS_DEFAULT_SERVICE").index()).isNull())
                c.background = kDefaultServiceColour;
            return c;
        });
    }
    // A double click stands for OK when choosing. In the settings use it does nothing, and on an
    // empty list OK is disabled, so nothing can be chosen there either.
    QObject::connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (!settingsUse_ && OkBtn()->isEnabled()) OkBtn()->click();
    });

    actAdd_ = framework::operationAction(*this, "actServiceIns", [this] { editService(true); });
    actEdit_ = framework::operationAction(*this, "actServiceUpd", [this] { editService(false); });
    actDelete_ = framework::operationAction(*this, "actServiceDel", [this] { deleteService(); });
    actDefault_ =
        framework::operationAction(*this, "actDefaultServiceExchange", [this] { makeDefault(); });
    actAdd_->setShortcut(Qt::Key_Insert);
    actEdit_->setShortcut(Qt::Key_F4);
    // The actions start hidden and showSettings reveals them, so the list used for choosing offers
    // no editing.
    for (QAction* a : {actAdd_, actEdit_, actDelete_, actDefault_}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    clientLayout()->addWidget(
        framework::actionBar(this, "tbServices", {actAdd_, actEdit_, actDelete_, actDefault_}));
    clientLayout()->addWidget(grid_, 1);
    grid_->setMinimumHeight(180);
    framework::stretchGrids(this);
    legend_->setObjectName("lblDefaultService");
    // A label leaves its background to the parent by default; without this the Window colour set
    // below would not be painted.
    legend_->setAutoFillBackground(true);
    QPalette legendColours = legend_->palette();
    legendColours.setColor(QPalette::Window, kDefaultServiceColour);
    legend_->setPalette(legendColours);
    clientLayout()->addWidget(legend_);

    // The settings panel, shown by the settings use only.
    gbSettings_->setObjectName("gbSettings");
    auto* affixes = new QGridLayout;
    // Order of the labels: prefix, its divider, suffix, its divider. affixTexts in SetTexts
    // follows it.
    for (int i = 0; i < 4; ++i) affixLabels_[i] = new QLabel(gbSettings_);
    affixes->addWidget(cbUsePrefix_, 0, 0);
    affixes->addWidget(affixLabels_[0], 0, 1);
    affixes->addWidget(edPrefix_, 0, 2);
    affixes->addWidget(affixLabels_[1], 0, 3);
    affixes->addWidget(edPrefDivider_, 0, 4);
    affixes->addWidget(cbUseSuffix_, 1, 0);
    affixes->addWidget(affixLabels_[2], 1, 1);
    affixes->addWidget(edSuffix_, 1, 2);
    affixes->addWidget(affixLabels_[3], 1, 3);
    affixes->addWidget(edSuffDivider_, 1, 4);
    for (QCheckBox* use : {cbUsePrefix_, cbUseSuffix_})
        QObject::connect(use, &QCheckBox::toggled, this, [this] { affixEnabling(); });
    gbEditPayable_->setObjectName("gbEditPayable");
    auto* modes = new QHBoxLayout(gbEditPayable_);
    // The index of a button is the mode number stored in the database: 0 recreate, 1 keep, 2 ask.
    // readSettings, writeSettings and the texts in SetTexts rely on this order.
    const char* modeNames[] = {"rbRecreate", "rbKeep", "rbAsk"};
    for (int i = 0; i < 3; ++i) {
        rbEditPayable_[i] = new QRadioButton(gbEditPayable_);
        rbEditPayable_[i]->setObjectName(modeNames[i]);
        modes->addWidget(rbEditPayable_[i]);
    }
    seExpiredDays_->setObjectName("seExpiredDateCount");
    // The spin box forces a value set from code into this range too, so a stored count of 0 shows
    // as 1.
    seExpiredDays_->setRange(1, 712);
    seExpiredDays_->setSingleStep(1);
    seExpiredDays_->setValue(3);
    // Runs only when the box changes its state, which is why readSettings toggles it on purpose.
    QObject::connect(cbShowExpired_, &QCheckBox::toggled, this, [this](bool on) {
        seExpiredDays_->setEnabled(on);
        QPalette p = seExpiredDays_->palette();
        p.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Button));
        seExpiredDays_->setPalette(p);
    });
    auto* days = new QHBoxLayout;
    days->addWidget(expiredLabel_);
    days->addWidget(seExpiredDays_);
    days->addStretch(1);
    auto* panel = new QVBoxLayout(gbSettings_);
    panel->addLayout(affixes);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbPriceWithVat_, cbCostWithDiscount_, cbOtherTypeBill_,
                                         gbEditPayable_, cbShowExpired_})
        panel->addWidget(w);
    panel->addLayout(days);
    // Stays hidden when a service is chosen; FormShow still fills its local options, so
    // SaveFormSettings writes back what was read.
    gbSettings_->setVisible(false);
    clientLayout()->addWidget(gbSettings_);
    for (QObject* typed :
         std::initializer_list<QObject*>{edPrefix_, edPrefDivider_, edSuffix_, edSuffDivider_})
        ExcludeFromTranslation(typed);
}

TfmService::~TfmService() = default;

// Binds the filter of the query and opens it. The result tells whether there is a row to choose,
// so the caller can show a message instead of an empty list. The bound is exclusive: 256 lists ids
// up to 255.
bool TfmService::open(const ServiceChoice& choice) {
    db::Query& q = services_->query();
    q.setParam("p_service_id", double(choice.below));
    q.setParam("P_IS_CURR", choice.currencies ? 1 : 0);
    q.setParam("P_PAYABLE_ID", double(choice.payableId));
    q.setParam("P_SERVICE_OLD", choice.oldService);
    q.setParam("P_SERVICE_NEW", choice.newService);
    framework::openQuietly(*services_);
    updateActions();
    return framework::hasRows(*services_);
}

void TfmService::locate(std::int64_t id) {
    services_->locate("SERVICE_ID", {id});
}

// Reads the current row, so the query must be open and have one. After OK that holds, since
// updateActions disables OK on an empty list.
core::Variant TfmService::chosen(const char* field) const {
    return services_->fieldByName(field).value();
}

std::string TfmService::chosenCaption() const {
    const std::string name = services_->fieldByName("SERVICE_NAME").asString();
    // The accounting name comes first; the title stands in when the name is empty.
    return name.empty() ? services_->fieldByName("SERVICE_TITLE").asString() : name;
}

void TfmService::SetServicesRight(bool value) {
    // Set this before showSettings: that method enables the database settings from the right as it
    // is then, and a later change here reaches the actions but not the panel.
    servicesRight_ = value;
    updateActions();
}

void TfmService::showSettings() {
    settingsUse_ = true;
    resize(720, 680);
    setWindowTitle(qs(texts::rstrPblSettings));
    ExcludeFromTranslation(this);
    gbSettings_->setVisible(true);
    for (QAction* a : {actAdd_, actEdit_, actDelete_, actDefault_}) a->setVisible(true);
    // Must run before the enabling below, because reading toggles cbShowExpired_ and its handler
    // enables or disables the day count.
    readSettings();
    // The database's settings are the services' right's to change.
    for (QWidget* w : std::initializer_list<QWidget*>{gbEditPayable_, cbShowExpired_})
        w->setEnabled(servicesRight_);
    // Comes last so that it overrides the handler of cbShowExpired_, which may just have enabled
    // the count for someone without the right.
    if (!servicesRight_) seExpiredDays_->setEnabled(false);
    updateActions();
}

// The database's settings into the panel: a mode outside 0 to 2 selects no button.
void TfmService::readSettings() {
    const std::int64_t mode = pblMain_->execFunc("GET_EDIT_PAYBLE").toInt64();
    // An exclusive radio button cannot be unchecked by code while it is the checked one, so
    // exclusiveness is lifted while the three states are set. With a stored mode of 5 none stays
    // checked.
    for (int i = 0; i < 3; ++i) rbEditPayable_[i]->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i) rbEditPayable_[i]->setChecked(mode == i);
    for (int i = 0; i < 3; ++i) rbEditPayable_[i]->setAutoExclusive(true);
    const bool show = pblMain_->execFunc("GET_SHOW_EXPIRED_DATE").toInt64() != 0;
    // Setting the opposite state first makes toggled fire for certain. If the stored value were
    // off and the box already unticked, a single setChecked would emit nothing and the day count
    // would stay enabled.
    cbShowExpired_->setChecked(!show);
    cbShowExpired_->setChecked(show);
    seExpiredDays_->setValue(int(pblMain_->execFunc("GET_EXPIRED_DATE_COUNT").toInt64()));
}

void TfmService::writeSettings() {
    // Outside the settings use the panel was never loaded from the database, so writing would
    // replace the stored values with the initial ones. Without the right they must not change.
    if (!settingsUse_ || !servicesRight_) return;
    // With no button checked the mode is written as 0, the same as for the first button.
    const int mode = rbEditPayable_[2]->isChecked() ? 2 : rbEditPayable_[1]->isChecked() ? 1 : 0;
    pblMain_->execProc("DEFAULT_EDIT_PAYBLE", {double(mode)});
    pblMain_->execProc("DEFAULT_EXPIRED_DATE_COUNT", {double(seExpiredDays_->value())});
    pblMain_->execProc("DEFAULT_SHOW_EXPIRED_DATE", {cbShowExpired_->isChecked() ? 1.0 : 0.0});
}

void TfmService::FormShow() {
    TDlgBaseForm::FormShow();
    settings::FormSettings& s = formSettings();
    const std::string schema = GetShemaQuietly();
    // Both readers take the schema and the form name as part of the key, so the options are kept
    // per schema. A missing text reads as empty and a missing flag as off.
    auto text = [&](const char* key) {
        return qs(s.GetSetting(schema, kForm, key, {}, settings::SettingKind::Text, "").toString());
    };
    auto flag = [&](const char* key) {
        return s.GetSetting(schema, kForm, key, {}, settings::SettingKind::Boolean, false).toBool();
    };
    cbUsePrefix_->setChecked(flag("RepUsePrefix"));
    edPrefix_->setText(text("RepPrefix"));
    edPrefDivider_->setText(text("PrefDivider"));
    cbUseSuffix_->setChecked(flag("RepUseSuffix"));
    edSuffix_->setText(text("RepSuffix"));
    edSuffDivider_->setText(text("SuffDivider"));
    cbPriceWithVat_->setChecked(flag("PriceWithVAT"));
    cbCostWithDiscount_->setChecked(flag("CostWithDiscount"));
    cbOtherTypeBill_->setChecked(flag("OtherTypeBill"));
    // Set after the last read. If reading breaks off earlier, SaveFormSettings leaves the stored
    // options alone.
    localRead_ = true;
    // Called directly because setChecked emits toggled only on a change: a box that was off and is
    // read as off would leave its edits enabled.
    affixEnabling();
}

// The local settings go back to the store however the dialog closes, once they were read.
void TfmService::SaveFormSettings() {
    TDlgBaseForm::SaveFormSettings();
    // If the form was never shown, the controls hold blanks and unticked boxes, and saving them
    // would wipe the stored options.
    if (!localRead_) return;
    settings::FormSettings& s = formSettings();
    const std::string schema = GetShemaQuietly();
    // The keys must match those read in FormShow, or an option would be saved under one name and
    // looked up under another.
    const std::pair<const char*, core::Variant> values[] = {
        {"OtherTypeBill", cbOtherTypeBill_->isChecked()},
        {"RepUseSuffix", cbUseSuffix_->isChecked()},
        {"RepSuffix", edSuffix_->text().toStdString()},
        {"SuffDivider", edSuffDivider_->text().toStdString()},
        {"RepUsePrefix", cbUsePrefix_->isChecked()},
        {"RepPrefix", edPrefix_->text().toStdString()},
        {"PrefDivider", edPrefDivider_->text().toStdString()},
        {"PriceWithVAT", cbPriceWithVat_->isChecked()},
        {"CostWithDiscount", cbCostWithDiscount_->isChecked()}};
    for (const auto& [key, value] : values) s.SetSetting(schema, kForm, key, {}, value);
}

void TfmService::affixEnabling() {
    follow(edPrefix_, cbUsePrefix_->isChecked());
    follow(edPrefDivider_, cbUsePrefix_->isChecked());
    follow(edSuffix_, cbUseSuffix_->isChecked());
    follow(edSuffDivider_, cbUseSuffix_->isChecked());
}

void TfmService::updateActions() {
    const bool rows = framework::hasRows(*services_);
    // The row test comes first, so no field is read on an empty list. Ids from 256 up are services
    // and those below are currencies: on id 200 only adding is possible, on 300 editing and
    // deleting too.
    const bool service = rows && services_->fieldByName("SERVICE_ID").asInteger() >= 256;
    OkBtn()->setEnabled(rows);
    actAdd_->setEnabled(servicesRight_);
    actEdit_->setEnabled(servicesRight_ && service);
    actDelete_->setEnabled(servicesRight_ && service);
    // A currency is never the service of new accounts.
    actDefault_->setEnabled(servicesRight_ && service &&
                            services_->fieldByName("IS_DEFAULT_SERVICE").isNull());
}

void TfmService::refreshOn(const core::Variant& id) {
    services_->refresh();
    // A null id skips the search, as after a deletion, when there is no row to go back to.
    if (!id.isNull()) services_->locate("SERVICE_ID", {id});
    updateActions();
}

void TfmService::editService(bool creating) {
    // Editing reads the current row below, so it needs a row that updateActions has accepted as an
    // editable service.
    if (!creating && !actEdit_->isEnabled()) return;
    std::unique_ptr<TfmServiceWizard> wizard(
        CreateDlg<TfmServiceWizard>(this, GetSession(), GetShema(), false, 0));
    ServiceFields fields;
    // An id of 0 tells the wizard to create a service; any other id makes it update that one.
    std::int64_t id = 0;
    if (!creating) {
        // The wizard parses its fields with the same display formats, so the numbers are turned
        // into text with them here.
        const core::FormatSettings& fs = textbank::displayFormats();
        id = services_->fieldByName("SERVICE_ID").asInteger();
        const data::Field& price = services_->fieldByName("PRICE_DEFAULT");
        // The values follow the member order of ServiceFields. A service without a default price
        // gets an empty field, which keeps it apart from a price of 0.00.
        fields = {services_->fieldByName("SERVICE_TITLE").asString(),
                  services_->fieldByName("SERVICE_UNIT").asString(),
                  services_->fieldByName("SERVICE_NAME").asString(),
                  core::FloatToStr(services_->fieldByName("VAT").asFloat(), fs),
                  price.isNull()
                      ? std::string()
                      : core::FloatToStrF(price.asFloat(), core::FloatFormat::Fixed, 15, 2, fs),
                  services_->fieldByName("VAT_OFF").asInteger() == 1};
    }
    // Has to come before ShowModal, since the id decides both the caption and what OK does.
    wizard->fill(id, fields);
    if (wizard->ShowModal() != kResultOk) return;
    // After a creation the wizard holds the id the database returned, so the list moves to the new
    // service.
    refreshOn(wizard->ServiceId());
}

void TfmService::deleteService() {
    if (!actDelete_->isEnabled()) return;
    // Id and title are taken before anything else, because the refresh on leaving may put another
    // row in their place.
    const core::Variant id = services_->fieldByName("SERVICE_ID").value();
    const std::string title = services_->fieldByName("SERVICE_TITLE").asString();
    // Its destructor refreshes the list on each way out from here on: service in use, answer no,
    // or deletion done. The early return above comes before it and refreshes nothing.
    struct Refresh {
        TfmService* dialog;
        ~Refresh() { dialog->refreshOn({}); }
    } refresh{this};
    // A result of 1 means the service is in use. This is asked before the confirmation, so nobody
    // confirms a deletion that is then refused.
    if (pblMain_->execFunc("SERVICE_BEFORE_DELETING", {id.toDouble()}).toInt64() == 1) {
        core::ShowTranslatedMessageBox(textbank::format(texts::rstrPblSrvInUse, {title}),
                                       textbank::text(texts::rstrPblSrvDeleting));
        return;
    }
    if (!core::AskYesNo(textbank::format(texts::rstr_frmDelete, {title}),
                        textbank::text(texts::rstrPblSrvDeleting)))
        return;
    pblMain_->execProc("SERVICE_DELETING", {id.toDouble()});
}

void TfmService::makeDefault() {
    if (!actDefault_->isEnabled()) return;
    const core::Variant id = services_->fieldByName("SERVICE_ID").value();
    pblMain_->execProc("DEFAULT_SERVICE_EXCHANGE", {id.toDouble()});
    // The default mark has moved to this row, so the row colours and the action itself need fresh
    // data; locating by id keeps the person on the same service.
    refreshOn(id);
}

void TfmService::SetTexts() {
    TDlgBaseForm::SetTexts();
    legend_->setText(qs(texts::rstrPblSrvDefaultLegend));
    framework::captionActions(*this, {{actAdd_, &texts::rstrPblAdd},
                                      {actEdit_, &texts::rstrPblEdit},
                                      {actDelete_, &texts::rstrPblDelete},
                                      {actDefault_, &texts::rstrPblSrvMakeDefault}});
    actAdd_->setToolTip(qs(texts::rstrPblSrvAddHint));
    actEdit_->setToolTip(qs(texts::rstrPblSrvEditHint));
    actDelete_->setToolTip(qs(texts::rstrPblSrvDeleteHint));
    gbSettings_->setTitle(qs(texts::rstrPblSettings));
    cbUsePrefix_->setText(qs(texts::rstrPblSrvUsePrefix));
    cbUseSuffix_->setText(qs(texts::rstrPblSrvUseSuffix));
    const textbank::NamedText* affixTexts[] = {&texts::rstrPblSrvPrefix, &texts::rstrPblSrvDivider,
                                               &texts::rstrPblSrvSuffix, &texts::rstrPblSrvDivider};
    for (int i = 0; i < 4; ++i) affixLabels_[i]->setText(qs(*affixTexts[i]));
    const std::pair<QCheckBox*, const textbank::NamedText*> longBoxes[] = {
        {cbPriceWithVat_, &texts::rstrPblSrvPriceWithVat},
        {cbCostWithDiscount_, &texts::rstrPblSrvCostWithDiscount},
        {cbOtherTypeBill_, &texts::rstrPblSrvOtherTypeBill}};
    // The minimum width is the text plus two wide letters as slack and the icon size, measured
    // from the current text, so it is worked out again whenever the texts are set.
    for (auto [box, text] : longBoxes) {
        box->setText(qs(*text));
        box->setMinimumWidth(QFontMetrics(box->font()).horizontalAdvance(box->text() + "WW") +
                             box->iconSize().width());
    }
    gbEditPayable_->setTitle(qs(texts::rstrPblSrvEditPayable));
    const std::pair<const textbank::NamedText*, const textbank::NamedText*> modes[] = {
        {&texts::rstrPblSrvRecreate, &texts::rstrPblSrvRecreateHint},
        {&texts::rstrPblSrvKeep, &texts::rstrPblSrvKeepHint},
        {&texts::rstrPblSrvAsk, &texts::rstrPblSrvAskHint}};
    for (int i = 0; i < 3; ++i) {
        rbEditPayable_[i]->setText(qs(*modes[i].first));
        rbEditPayable_[i]->setToolTip(qs(*modes[i].second));
    }
    cbShowExpired_->setText(qs(texts::rstrPblSrvShowExpired));
    expiredLabel_->setText(qs(texts::rstrPblSrvExpiredDays));
    ExcludeFromTranslation(gbSettings_);
    ExcludeFromTranslation(legend_);
}

// ---- the service wizard -------------------------------------------------------------------------

TfmServiceWizard::TfmServiceWizard(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      edTitle_(lineEdit(this, "edServiceTitle", 60)),
      edUnit_(lineEdit(this, "edServiceUnit", 11)),
      edName_(lineEdit(this, "edServiceName", 60)),
      edVat_(lineEdit(this, "edVat", 5)),
      cbVatOff_(checkBox(this, "cbVatOff")),
      edPrice_(lineEdit(this, "edPriceDefault", 14)) {
    // The five captions and their edits go by index: title, unit, accounting name, VAT, price.
    // CheckInput and SetTexts use the same numbers.
    setObjectName("fmServiceWizard");
    resize(460, 260);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    auto* form = new QFormLayout;
    // The reference to the pointer matters: the loop stores each new label in the member array,
    // not in a local copy.
    for (QLabel*& label : labels_) label = new QLabel(this);
    form->addRow(labels_[0], edTitle_);
    form->addRow(labels_[1], edUnit_);
    form->addRow(labels_[2], edName_);
    auto* vat = new QHBoxLayout;
    vat->addWidget(edVat_);
    vat->addWidget(cbVatOff_);
    vat->addStretch(1);
    form->addRow(labels_[3], vat);
    form->addRow(labels_[4], edPrice_);
    clientLayout()->addLayout(form);
    // A typed "." or "," becomes the decimal separator of the display formats.
    const QString separator = qs(textbank::displayFormats().decimalSeparator);
    // textEdited reports typing but not setText, so rewriting the text in the handler does not
    // call it again.
    for (QLineEdit* number : {edVat_, edPrice_})
        QObject::connect(number, &QLineEdit::textEdited, this, [number, separator] {
            QString text = number->text();
            if (!text.contains('.') && !text.contains(',')) return;
            // setText moves the cursor to the end, so its place is kept and restored. With a comma
            // as separator, "1.5" becomes "1,5" and typing goes on where it was.
            const int cursor = number->cursorPosition();
            text.replace('.', separator).replace(',', separator);
            number->setText(text);
            number->setCursorPosition(cursor);
        });
    QObject::connect(cbVatOff_, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box sets the rate to 0 and locks the field. Unticking unlocks it but does
        // not bring the earlier rate back.
        edVat_->setEnabled(!on);
        if (on) edVat_->setText("0");
    });
    for (QObject* typed :
         std::initializer_list<QObject*>{edTitle_, edUnit_, edName_, edVat_, edPrice_})
        ExcludeFromTranslation(typed);
}

void TfmServiceWizard::fill(std::int64_t serviceId, const ServiceFields& fields) {
    serviceId_ = serviceId;
    edTitle_->setText(qs(fields.title));
    edUnit_->setText(qs(fields.unit));
    edName_->setText(qs(fields.name));
    edVat_->setText(qs(fields.vat));
    edPrice_->setText(qs(fields.price));
    // Comes after the VAT text, so that a ticked box replaces the rate with 0. The other way
    // round, a stored rate would appear in the locked field.
    cbVatOff_->setChecked(fields.vatOff);
    // The caption depends on serviceId_, which is known only from here on.
    SetTexts();
}

void TfmServiceWizard::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(
        qs(serviceId_ == 0 ? texts::rstrPblSrvNewCaption : texts::rstr_EditingOfService));
    const textbank::NamedText* captions[] = {&texts::rstrPblSrvTitle, &texts::rstrPblSrvUnit,
                                             &texts::rstrPblSrvName, &texts::rstrPblSrvColVat,
                                             &texts::rstrPblSrvColPrice};
    for (int i = 0; i < 5; ++i) labels_[i]->setText(qs(*captions[i]));
    cbVatOff_->setText(qs(texts::rstrPblSrvColVatOff));
    for (QObject* o : std::initializer_list<QObject*>{labels_[0], labels_[1], labels_[2],
                                                      labels_[3], labels_[4], cbVatOff_})
        ExcludeFromTranslation(o);
}

// Title, unit and accounting name filled in, the title no other service's, the figures numbers
// (a text that is none names its field) and the price not below 0.
bool TfmServiceWizard::CheckInput(double& vat, double& price) {
    auto error = [](const textbank::NamedText& text) {
        core::ShowTranslatedMessageBox(textbank::text(text), textbank::text(texts::rstrPblError));
    };
    const std::pair<QLineEdit*, QLabel*> required[] = {
        {edTitle_, labels_[0]}, {edUnit_, labels_[1]}, {edName_, labels_[2]}};
    // The texts are trimmed before the test, so a field with nothing but spaces counts as empty.
    for (auto [edit, label] : required)
        if (core::trim(edit->text().toStdString()).empty()) {
            core::ShowNeedDataByField(label->text().toStdString());
            edit->setFocus();
            return false;
        }
    // Trimmed in the same way as on saving, so the comparison uses the title that would be stored.
    const std::string title = core::trim(edTitle_->text().toStdString());
    // Leaving out the own id lets a service keep its title when edited; for a new one the id is 0.
    // The schema is joined into the text because a bind parameter cannot stand for a name, while
    // title and id are bound.
    if (GetSession()
            ->scalar("SELECT COUNT(*) FROM " + GetShema() +
                         ".v_zolv_pbl_service WHERE service_title = :T AND service_id <> :S",
                     {{"T", title}, {"S", serviceId_}})
            .toInt64() > 0) {
        error(texts::rstrPblSrvSameTitle);
        return false;
    }
    const std::pair<QLineEdit*, double*> numbers[] = {{edVat_, &vat}, {edPrice_, &price}};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> v =
            fieldNumber(numbers[i].first->text().toStdString(), textbank::displayFormats());
        if (!v) {
            // Labels 3 and 4 belong to the VAT and the price, so i = 1 names the price field. An
            // empty field is not refused here: fieldNumber reads it as 0.
            core::ShowNeedDataByField(labels_[3 + i]->text().toStdString());
            numbers[i].first->setFocus();
            return false;
        }
        *numbers[i].second = *v;
    }
    if (price < 0) {
        error(texts::rstrPblSrvNegativePrice);
        return false;
    }
    return true;
}

bool TfmServiceWizard::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // Set only after the package call has returned, so a failed check leaves the wizard open with
    // its input.
    bool accepted = false;
    runAction("fmServiceWizard.Ok", [this, &accepted] {
        double vat = 0, price = 0;
        if (!CheckInput(vat, price)) return;
        // The order is that of the package's arguments: name, unit, VAT, title, price, VAT off.
        // Both calls share the list, so a change here affects creating and updating alike. The
        // price is rounded to kopecks before it is sent.
        const std::vector<core::Variant> values = {core::trim(edName_->text().toStdString()),
                                                   core::trim(edUnit_->text().toStdString()),
                                                   vat,
                                                   core::trim(edTitle_->text().toStdString()),
                                                   core::roundMoney(price),
                                                   std::int64_t(cbVatOff_->isChecked() ? 1 : 0)};
        if (serviceId_ == 0) {
            // The new id is kept for ServiceId, which editService reads afterwards. A result of 0
            // counts as a failure: the wizard stays open and a further OK tries to create again.
            serviceId_ = pblMain_->execFunc("SERVICE_CREATION", values).toInt64();
            accepted = serviceId_ != 0;
        } else {
            // SERVICE_UPDATING is passed the same values with the id in front.
            std::vector<core::Variant> withId = {double(serviceId_)};
            withId.insert(withId.end(), values.begin(), values.end());
            pblMain_->execProc("SERVICE_UPDATING", withId);
            accepted = true;
        }
    });
    return accepted;
}

}  // namespace prepaybill
