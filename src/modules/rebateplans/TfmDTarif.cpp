#include "TfmDTarif.h"

#include "RebateplansTexts.h"
#include "TariffWords.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

bool rows(const data::DataSet* ds) {
    return ds && framework::hasRows(*ds);
}

QWidget* column(QWidget* page, QWidget* bar, QWidget* grid) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    return page;
}

}  // namespace

TfmDTarif::TfmDTarif(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
    setObjectName("TfmDTarif");
    resize(1240, 660);
    framework::QueryDataSet& q = *OraQuery1();
    tariffs_ = std::make_unique<framework::MarkedList>(
        *this, q,
        framework::ListSpec{
            .from = "&SHEMA.V_REBATEPLANS V",
            .columns = {{"CAPTION", &texts::rstrColTariffCaption}},
            .hidden = {"ID_DTARIF", "NAME", "DESCRIPTION", "COMP_ROUND", "COMP_TYPE",
                       "COMP_SEND_SELF", "COMP_SEND_FORIENG", "ID_DTARIF_PARAM",
                       "ID_DTARIF_PERIOD_PARAM", "PERIOD_PARAM_NAME"},
            .orderBy = "ID_DTARIF",
            .marked = true,
            .hint = &texts::rstrTariffsTitle,
            .queryName = "OraQuery1",
            .calculated = {"CAPTION"}});
    q.addFieldDef({"CAPTION", data::FieldType::String, 100, false, data::FieldKind::Calculated});
    q.events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("CAPTION").setValue(tariffCaption(ds.fieldByName("ID_DTARIF").asFloat(),
                                                         ds.fieldByName("NAME").asString()));
    };
    q.events().afterScroll = [this](data::DataSet&) { showTariff(); };
    tariffs_->grid()->setObjectName("dbgTarif");

    param_ = CreateQuery("oqREBATEPLANS_PARAM",
                         "SELECT * FROM &shema.V_REBATEPLANS_PARAM &ORDER &FIELD");
    framework::setOrder(*param_, "ID_DTARIF_PARAM");
    param_->setMasterSource(&q, "ID_DTARIF_PARAM", "ID_DTARIF_PARAM");
    services_ = CreateQuery("oqLinkParamSrv",
                            "SELECT * FROM &shema.V_ZOLV_DTARIF_LINK_PARAM_SRV &ORDER &FIELD");
    framework::setOrder(*services_, "NAME_SERVICE");
    services_->setMasterSource(&q, "ID_DTARIF_PARAM", "ID_DTARIF_PARAM");
    services_->events().afterScroll = [this](data::DataSet&) { reopenValues(); };
    values_ = CreateQuery("oqREBATEPLANS_PARAM_VAL",
                          "SELECT * FROM &shema.V_REBATEPLANS_PARAM_VAL DPL\n"
                          "WHERE\n"
                          "DPL.ID_DTARIF_PARAM     = :P_ID_DTARIF_PARAM\n"
                          "AND COALESCE(DPL.SERVICE_ID, -1)  = COALESCE(:P_SERVICE_ID, -1)\n"
                          "&ORDER &FIELD");
    framework::setOrder(*values_, "MIN_VAL, MAX_VAL");
    values_->addFieldDef(
        {"MAX_VAL_STR", data::FieldType::String, 50, false, data::FieldKind::Calculated});
    values_->events().onCalcFields = [this](data::DataSet& ds) {
        ds.fieldByName("MAX_VAL_STR")
            .setValue(maxValText(ds.fieldByName("MAX_VAL").value(), GetDigitsAfterPointAmount()));
    };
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
    for (data::DataSet* ds :
         {static_cast<data::DataSet*>(clients_), static_cast<data::DataSet*>(groups_),
          static_cast<data::DataSet*>(minPrices_)})
        ds->events().afterScroll = [this](data::DataSet&) { updateActions(); };

    actDelRebateplans_ = action("actDelRebateplans", &TfmDTarif::deleteTariff);
    clientLayout()->addWidget(
        framework::actionBar(this, "ToolBar1", {pRefresh(), actDelRebateplans_}));
    auto* split = new QSplitter(this);
    split->addWidget(tariffs_->grid());
    pages_ = new QTabWidget(split);
    pages_->setObjectName("PageControl1");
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
    split->setSizes({300, 940});
    clientLayout()->addWidget(split, 1);
    clientLayout()->addWidget(tariffs_->countLabel());
}

TfmDTarif::~TfmDTarif() = default;

QAction* TfmDTarif::action(const char* name, void (TfmDTarif::*handler)()) {
    return framework::operationAction(*this, name, [this, handler] {
        (this->*handler)();
        updateActions();
    });
}

void TfmDTarif::buildDataPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    dataText_ = new QLabel(page);
    dataText_->setObjectName("lblTariffData");
    dataText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dataText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(dataText_);
    layout->addStretch(1);
}

void TfmDTarif::buildParamPage(QWidget* page) {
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
    layout->addWidget(
        framework::actionBar(page, "ToolBarParam",
                             {acDelParam_, acDelParamVal_, acClrParamVal_, acVldParamVal_,
                              actAddService_, acDeleteService_, actClearServices_}));
    paramText_ = new QLabel(page);
    paramText_->setObjectName("lblParam");
    // Name, note, the period's length and end, and the estimate: five lines.
    paramText_->setMinimumHeight(paramText_->fontMetrics().lineSpacing() * 5 + 4);
    layout->addWidget(paramText_);
    auto* boxes = new QHBoxLayout;
    withDBase_ = new QCheckBox(page);
    withDBase_->setObjectName("cbWithDBase");
    withDPos_ = new QCheckBox(page);
    withDPos_->setObjectName("cbWithDPos");
    for (QCheckBox* box : {withDBase_, withDPos_}) {
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);
    auto* grids = new QSplitter(page);
    servicesGrid_ = AddGrid(*services_, "dbgServices", QString());
    framework::dressSelectDataSet(*services_, servicesGrid_,
                                  {{"NAME_SERVICE", &texts::rstrColService}}, {});
    QTableView* valuesGrid = AddGrid(*values_, "dbgValues", QString());
    framework::dressSelectDataSet(*values_, valuesGrid,
                                  {{"MIN_VAL", &texts::rstrColFrom},
                                   {"MAX_VAL_STR", &texts::rstrColTo},
                                   {"CLIENT_VAL", &texts::rstrColCorrection}},
                                  {});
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

void TfmDTarif::buildClientsPage(QWidget* page) {
    acDelClient_ = action("acDelClient", &TfmDTarif::deleteClient);
    acClrClient_ = action("acClrClient", &TfmDTarif::clearClients);
    actClientActiveAll_ = framework::operationAction(*this, "actRebateplansClientActiveAll",
                                                     [this] { setClientsActive(std::int64_t(1)); });
    actClientActiveNobody_ = framework::operationAction(
        *this, "actRebateplansClientActiveNobody", [this] { setClientsActive(std::int64_t(0)); });
    actClientActiveInvert_ = framework::operationAction(
        *this, "actRebateplansClientActiveInvert", [this] { setClientsActive(core::Variant()); });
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
    column(page,
           framework::actionBar(page, "ToolBarClients",
                                {acDelClient_, acClrClient_, actClientActiveAll_,
                                 actClientActiveNobody_, actClientActiveInvert_}),
           grid);
}

void TfmDTarif::buildGroupsPage(QWidget* page) {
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
    column(page,
           framework::actionBar(page, "ToolBarGroups",
                                {acDelGroupClnt_, acClrGroupClnt_, actGroupActiveAll_,
                                 actGroupActiveNobody_, actGroupActiveInvert_}),
           grid);
}

void TfmDTarif::buildMinPricesPage(QWidget* page) {
    actMinPriceDelete_ = action("actMinPriceDelete", &TfmDTarif::deleteMinPrice);
    actMinPriceDeleteAll_ = action("actMinPriceDeleteAll", &TfmDTarif::deleteAllMinPrices);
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
    column(
        page,
        framework::actionBar(page, "ToolBarMinPrices", {actMinPriceDelete_, actMinPriceDeleteAll_}),
        grid);
}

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

void TfmDTarif::FillFuncAccessList() {
    AddAccessProc([this](bool on) { SetCanAdd(on); });
    AddAccessProc([this](bool on) { SetCanChange(on); });
    AddAccessProc([this](bool on) { SetCanCompensate(on); });
    AddAccessProc([this](bool on) { SetCanDelete(on); });
}

void TfmDTarif::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    if (!GetSessionQuietly()) return;
    TranslateTarifWords();
    tariffs_->open();
    for (data::DataSet* ds :
         {static_cast<data::DataSet*>(param_), static_cast<data::DataSet*>(services_),
          static_cast<data::DataSet*>(clients_), static_cast<data::DataSet*>(groups_),
          static_cast<data::DataSet*>(minPrices_)})
        framework::openQuietly(*ds);
    pages_->setCurrentIndex(0);
    showTariff();
}

void TfmDTarif::SetTexts() {
    TMainBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrTariffsTitle));
    KeepOwnCaption();
    const textbank::NamedText* titles[] = {&texts::rstrPageData, &texts::rstrPageParams,
                                           &texts::rstrPageClients, &texts::rstrPageGroups,
                                           &texts::rstrPageMinPrices};
    for (int i = 0; i < pages_->count(); ++i) pages_->setTabText(i, qs(*titles[i]));
    framework::captionActions(*this, {{actDelRebateplans_, &texts::rstrDelTarif},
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
                                      {actMinPriceDelete_, &texts::rstrMinPriceDelete},
                                      {actMinPriceDeleteAll_, &texts::rstrMinPriceDeleteAll}});
    framework::stretchGrids(this);
    ExcludeFromTranslation(dataText_);
    ExcludeFromTranslation(paramText_);
    ExcludeFromTranslation(periodParam_);
    withDBase_->setText(QString::fromUtf8("С учетом компенсации по БД"));
    withDPos_->setText(QString::fromUtf8("С учетом компенсации на ТО"));
}

bool TfmDTarif::dividedByService() const {
    return rows(param_) && param_->fieldByName("DIVIDE_BY_SERVICE").asInteger() == 1;
}

core::Variant TfmDTarif::serviceArgument() const {
    if (!dividedByService()) return {};
    // A divided parameter without services asks for the values of service 0, which has none.
    if (!rows(services_)) return std::int64_t(0);
    return services_->fieldByName("ID_SERVICE").value();
}

void TfmDTarif::reopenValues() {
    if (!values_ || !GetSessionQuietly()) return;
    data::DataSet& t = *OraQuery1();
    values_->close();
    values_->query().setParam(
        "P_ID_DTARIF_PARAM", rows(&t) ? t.fieldByName("ID_DTARIF_PARAM").value() : core::Variant());
    const core::Variant service = serviceArgument();
    values_->query().setParam("P_SERVICE_ID",
                              service.isNull() ? core::Variant(std::int64_t(-1)) : service);
    framework::openQuietly(*values_);
    servicesGrid_->setVisible(dividedByService());
    updateActions();
}

void TfmDTarif::showTariff() {
    if (!dataText_) return;
    data::DataSet& t = *OraQuery1();
    if (!rows(&t)) {
        dataText_->clear();
        paramText_->clear();
        periodParam_->clear();
    } else {
        auto f = [&](const char* name) { return t.fieldByName(name).asString(); };
        dataText_->setText(QString::fromStdString(
            f("ID_DTARIF") + "\n" + f("NAME") + "\n" + f("DESCRIPTION") + "\n" +
            compRoundCaption(f("COMP_ROUND")) + "\n" + compTypeCaption(f("COMP_TYPE"))));
        periodParam_->setText(QString::fromStdString(f("PERIOD_PARAM_NAME")));
    }
    if (rows(param_)) {
        TranslateTarifWords();
        auto f = [&](const char* name) { return param_->fieldByName(name).asString(); };
        const int bySum = param_->fieldByName("ESTIMATE_SUMPRICE").asInteger();
        paramText_->setText(QString::fromStdString(
            f("NAME") + "\n" + f("DESCRIPTION") + "\n" + textbank::text(texts::rstrPeriodLength) +
            " " +
            periodLengthText(f("PERIOD_MEASUREMENT"),
                             param_->fieldByName("PERIOD_LENGTH").value()) +
            "\n" + textbank::text(texts::rstrPeriodFinish) + " " +
            periodFinishCaption(f("PERIOD_FINISH")) + "\n" +
            textbank::text(bySum == 1 ? texts::rrstrByCost : texts::rrstrByCount) + " :"));
        withDBase_->setChecked(param_->fieldByName("WITH_DBASE").asInteger() == 1);
        withDPos_->setChecked(param_->fieldByName("WITH_DPOS").asInteger() == 1);
        withDBase_->setEnabled(bySum == 1);
        withDPos_->setEnabled(bySum == 1);
    } else if (paramText_) {
        paramText_->clear();
    }
    reopenValues();
}

void TfmDTarif::updateActions() {
    if (!actMinPriceDeleteAll_) return;
    const bool list = rows(OraQuery1());
    const bool hasParam = list && !OraQuery1()->fieldByName("ID_DTARIF_PARAM").isNull();
    const bool change = list && canChange_;
    actDelRebateplans_->setEnabled(list && canDelete_);
    acDelParam_->setEnabled(change && hasParam);
    const bool values = change && rows(values_);
    for (QAction* a : {acDelParamVal_, acClrParamVal_, acVldParamVal_}) a->setEnabled(values);
    actAddService_->setEnabled(change && hasParam);
    acDeleteService_->setEnabled(change && hasParam && rows(services_));
    actClearServices_->setEnabled(change && hasParam && rows(services_));
    acAddPeriodParam_->setEnabled(list);
    acDelPeriodParam_->setEnabled(true);
    const bool clients = change && rows(clients_);
    for (QAction* a : {acDelClient_, acClrClient_, actClientActiveAll_, actClientActiveNobody_,
                       actClientActiveInvert_})
        a->setEnabled(clients);
    const bool groups = change && rows(groups_);
    for (QAction* a : {acDelGroupClnt_, acClrGroupClnt_, actGroupActiveAll_, actGroupActiveNobody_,
                       actGroupActiveInvert_})
        a->setEnabled(groups);
    actMinPriceDelete_->setEnabled(rows(minPrices_));
    actMinPriceDeleteAll_->setEnabled(rows(minPrices_));
}

void TfmDTarif::refreshTariffs(const core::Variant& id) {
    data::DataSet& t = *OraQuery1();
    t.refresh();
    if (!id.isNull()) t.locate("ID_DTARIF", {id});
    showTariff();
}

void TfmDTarif::deleteTariff() {
    data::DataSet& t = *OraQuery1();
    if (!rows(&t)) return;
    if (!AskYesNo(textbank::text(texts::rstr_cnf_DelDiscountTariff),
                  textbank::text(texts::rstr_ConfirmDelete)))
        return;
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    // Afterwards the next tariff when the list stands at its start, else the previous one.
    core::Variant neighbour;
    if (t.bof() || t.recNo() <= 1) {
        t.next();
        if (!t.eof()) neighbour = t.fieldByName("ID_DTARIF").value();
    } else {
        t.prior();
        neighbour = t.fieldByName("ID_DTARIF").value();
    }
    t.locate("ID_DTARIF", {id});
    pack_->execProc("DEL_REBATEPLANS", {id});
    refreshTariffs(neighbour);
}

void TfmDTarif::deleteParam() {
    data::DataSet& t = *OraQuery1();
    if (!Confirm(textbank::text(texts::rstr_DelParam))) return;
    pack_->execProc("DEL_REBATEPLANS_PARAM", {t.fieldByName("ID_DTARIF_PARAM").value()});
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
    pack_->execProc("CLEAR_REBATEPLANS_PARAM_VAL",
                    {values_->fieldByName("ID_DTARIF_PARAM").value(), serviceArgument()});
    reopenValues();
}

void TfmDTarif::checkIntervals() {
    db::StoredProc check(GetSession(), nullptr, "spValidate");
    check.setProcName("XXX.REBATEPLANS_PACK.VALIDATE_REBATEPLANS_PARAM_VAL");
    db::setShemaComponent(check, GetShema());
    check.prepare();
    check.param("P_ID_DTARIF_PARAM").value = values_->fieldByName("ID_DTARIF_PARAM").value();
    const core::Variant service =
        rows(services_) ? services_->fieldByName("ID_SERVICE").value() : core::Variant();
    check.param("P_SERVICE_ID").value =
        service.isNull() ? core::Variant(std::int64_t(-1)) : service;
    check.execute();
    const db::RowSet& gaps = check.cursor("DATASET");
    if (gaps.size() == 0) {
        ShowMsg(textbank::text(texts::rstr_IntervalCorrect) + ".",
                textbank::text(texts::rstr_CheckingInterval), framework::MessageKind::Information);
        return;
    }
    ShowDataSet(gaps, textbank::text(texts::rstr_IdleInterval),
                {{"MIN_VAL", textbank::text(texts::rstrColFrom)},
                 {"MAX_VAL", textbank::text(texts::rstrColTo)}});
}

void TfmDTarif::addServices() {
    data::DataSet& t = *OraQuery1();
    core::TDBItemList chosen;
    if (!framework::callPickerlib<framework::TPlGetList>("GetServiceList1", GetSession(),
                                                         GetShema().c_str(), &chosen) ||
        chosen.Count() == 0)
        return;
    const core::Variant param = t.fieldByName("ID_DTARIF_PARAM").value();
    for (const auto& item : chosen.items()) {
        const core::Variant service = std::int64_t(item->GetID());
        // A service linked already is passed over silently.
        if (services_->lookup("ID_SERVICE", {service}, "ID_SERVICE").isNull() == false) continue;
        // Each service is a step of its own: a refused one is undone alone and shown.
        std::string refusal;
        {
            db::Transaction step(*GetSession());
            try {
                pack_->execProc("INS_REBATEPLANS_SERVICE", {param, service});
                step.commit();
            } catch (const db::DatabaseError& e) {
                refusal = e.what();
            }
        }
        if (!refusal.empty())
            ShowMsgKind(textbank::format(texts::rstrServiceNotAdded, {item->GetCaption(), refusal}),
                        framework::MessageKind::Error);
        services_->refresh();
    }
    reopenValues();
}

void TfmDTarif::deleteService() {
    if (!Confirm(textbank::text(texts::rstr_cfnDelRecord))) return;
    pack_->execProc("DEL_REBATEPLANS_SERVICE", {services_->fieldByName("ID_PARAM_LINK").value()});
    services_->refresh();
    reopenValues();
}

void TfmDTarif::clearServices() {
    if (!Confirm(std::string(texts::rstr_ClearServices.russian))) return;
    pack_->execProc("CLEAR_REBATEPLANS_SERVICES",
                    {OraQuery1()->fieldByName("ID_DTARIF_PARAM").value()});
    services_->refresh();
    reopenValues();
}

void TfmDTarif::linkTimeCorrection() {
    data::DataSet& t = *OraQuery1();
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    core::TDBItemList chosen;
    if (framework::callPickerlib<framework::TPlGetList>("GetRebateplansPerPar", GetSession(),
                                                        GetShema().c_str(), &chosen) &&
        chosen.Count() > 0) {
        pack_->execProc("SET_REBATEPLANS_PER_PAR", {id, std::int64_t(chosen.GetItem(0).GetID())});
    }
    refreshTariffs(id);
}

void TfmDTarif::unlinkTimeCorrection() {
    data::DataSet& t = *OraQuery1();
    periodParam_->clear();
    if (!rows(&t)) return;
    const core::Variant id = t.fieldByName("ID_DTARIF").value();
    pack_->execProc("UNSET_REBATEPLANS_PER_PAR", {id});
    refreshTariffs(id);
}

void TfmDTarif::deleteClient() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeClientOffTariff))) return;
    pack_->execProc("DEL_REBATEPLANS_CLIENT", {clients_->fieldByName("ID_DTARIF_CLIENT").value()});
    clients_->refresh();
}

void TfmDTarif::clearClients() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeAllClientOffTariff))) return;
    pack_->execProc("CLEAR_REBATEPLANS_CLIENT", {clients_->fieldByName("ID_DTARIF").value()});
    clients_->refresh();
}

// Every row the list shows, from the first: 1, 0, or null (the server inverts each flag).
void TfmDTarif::setClientsActive(const core::Variant& active) {
    const core::Variant current = clients_->fieldByName("ID_DTARIF_CLIENT").value();
    for (clients_->first(); !clients_->eof(); clients_->next())
        pack_->execProc("UPD_REBATEPLANS_CLIENT_ACTIVE",
                        {clients_->fieldByName("ID_DTARIF_CLIENT").value(), active});
    clients_->refresh();
    clients_->locate("ID_DTARIF_CLIENT", {current});
}

void TfmDTarif::deleteGroup() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeGroupClnOffTariff))) return;
    pack_->execProc("DEL_REBATEPLANS_GROUP_CLNT",
                    {groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value()});
    groups_->refresh();
}

void TfmDTarif::clearGroups() {
    if (!Confirm(textbank::text(texts::rstr_cnf_StrikeAllGroupClnOffTariff))) return;
    pack_->execProc("CLEAR_REBATEPLANS_GROUP_CLNT", {groups_->fieldByName("ID_DTARIF").value()});
    groups_->refresh();
}

void TfmDTarif::setGroupsActive(const core::Variant& active) {
    const core::Variant current = groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value();
    for (groups_->first(); !groups_->eof(); groups_->next())
        pack_->execProc("UPD_REBATEPLANS_GROUP_CLNT_ACTIV",
                        {groups_->fieldByName("ID_DTARIF_GROUP_CLNT").value(), active});
    groups_->refresh();
    groups_->locate("ID_DTARIF_GROUP_CLNT", {current});
}

void TfmDTarif::deleteMinPrice() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelPriceOfTariff))) return;
    pack_->execProc("DEL_DTARIF_SRV_LIMIT", {minPrices_->fieldByName("ID_DTARIF").value(),
                                             minPrices_->fieldByName("ID_SERVICE").value()});
    minPrices_->refresh();
}

void TfmDTarif::deleteAllMinPrices() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelAllPriceOfTariff))) return;
    const core::Variant tariff = OraQuery1()->fieldByName("ID_DTARIF").value();
    for (minPrices_->first(); !minPrices_->eof(); minPrices_->next())
        pack_->execProc("DEL_DTARIF_SRV_LIMIT",
                        {tariff, minPrices_->fieldByName("ID_SERVICE").value()});
    minPrices_->refresh();
}

}  // namespace rebateplans
