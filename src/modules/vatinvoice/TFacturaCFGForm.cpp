/*
 * Builds and drives the window where buyers, a period, numbers and document options are chosen for
 * creating or reviewing invoices. The constructor lays out widgets and connects clicks; the first
 * FormShow with a session then loads numbers, issuer data and saved choices, and SaveFormSettings
 * writes part of them back. source_ selects one of four marked lists, while the number fields and
 * rights_ decide which buttons are enabled. Click handlers change little themselves and pass on to
 * shared refresh methods: applyBuyerFilter, updateSourceDependents, showNumbers and
 * updateCreateButton.
 */
#include "TFacturaCFGForm.h"
#include "StoredRun.h"

#include "BuyerFilters.h"
#include "InvoiceDataModule.h"
#include "NumberEntry.h"
#include "RunState.h"
#include "SaleBookPage.h"
#include "VatinvoiceTexts.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/ListPage.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportPeriod.h"
#include "framework/UiAction.h"

#include "widgets/FlowLayout.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "settings/ZivSettings.h"

#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace vatinvoice {

namespace {

using V = core::Variant;
using textbank::qs;

// The pages of the buyer lists; persons and firms share the clients page.
enum Page { kClientsPage, kIssuersPage, kIssuerGroupsPage, kClientGroupsPage };

// Persons and Firms both arrive at the default branch, and so would a newly added source until it
// gets its own case.
Page pageOf(Source source) {
    switch (source) {
        case Source::Issuers:
            return kIssuersPage;
        case Source::IssuerGroups:
            return kIssuerGroupsPage;
        case Source::ClientGroups:
            return kClientGroupsPage;
        default:
            return kClientsPage;
    }
}

// "[id] name" beside every column of a view, for the lists' caption column.
std::string withCaption(const char* view) {
    // A row with ID 12 and NAME Alpha gets the caption "[12] Alpha". The subquery is given the
    // alias V because the conditions passed to filterBy, such as "V.WHO = :PWHO", refer to it.
    return std::string(
               "(SELECT L.*, '[' || CAST(L.ID AS VARCHAR(20)) || '] ' || L.NAME AS "
               "CAPTION FROM &SHEMA.") +
           view + " L) V";
}

// The order must follow the values of Source: buildSourcePanel turns the position of a caption
// straight into a Source when its button is clicked.
const textbank::NamedText* const kSourceCaptions[] = {
    &texts::rrstrPrivatePersons, &texts::rstrFirms, &texts::rstrEmitents, &texts::rstrEmitentGroups,
    &texts::rstrClientGroups};

// The balance schemes of BALANCEPACK.SET_USE_SCHEM by the services option.
const char* const kUseSchemes[] = {"ALL", "LINE", "OVERLINE"};

QString shownDivider(const std::string& divider) {
    // "&" would mark a shortcut in a label.
    return divider == "&" ? QStringLiteral("&&") : textbank::qs(divider);
}

}  // namespace

// Owns the four marked lists behind the five buyer sources. The client list works on the form's
// own OraQuery1, which acGetSelClientByGroupExecute passes on again for marking by group; the
// other three get queries created here under their own names.
struct TFacturaCFGForm::Lists {
    Lists(TFacturaCFGForm& form)
        : clients(form, *form.OraQuery1(),
                  {.from = withCaption("V_BGLCLIENT"),
                   .columns = {{"CAPTION", &texts::rstrColCaption},
                               {"INN", &texts::rstrColInn},
                               {"DOGOVOR", &texts::rstrColContract},
                               {"ADRESS", &texts::rstrColAddress}},
                   .hidden = {"ID", "NAME", "WHO", "IN_WORK", "CLIENTTYPE", "OKPO", "PASPORT",
                              "NAME_FOR_REPORT"},
                   .orderBy = "ID, NAME",
                   .marked = true,
                   .hint = &texts::rstrFirms,
                   .queryName = "OraQuery1"}),
          issuers(form, *form.CreateQuery("V_EMITENT"),
                  {.from = "&SHEMA.V_EMITENT V",
                   .columns = {{"CAPTION", &texts::rstrColCaption},
                               {"INN", &texts::rstrColInn},
                               {"DOGOVOR", &texts::rstrColContract},
                               {"ADRESS", &texts::rstrColAddress}},
                   .hidden = {"ID", "NAME", "IN_WORK", "ID_FIRM", "FIRM_NAME", "OKPO",
                              "NAME_FOR_REPORT"},
                   .orderBy = "ID, NAME",
                   .marked = true,
                   .hint = &texts::rstrEmitents,
                   .queryName = "V_EMITENT"}),
          issuerGroups(form, *form.CreateQuery("V_EMITENTGROUP"),
                       {.from = "&SHEMA.V_EMITENTGROUP V",
                        .columns = {{"CAPTION", &texts::rstrColCaption}},
                        .hidden = {"ID", "NAME", "ID_FIRM", "FIRM_NAME"},
                        .orderBy = "ID, NAME",
                        .marked = true,
                        .hint = &texts::rstrEmitentGroups,
                        .queryName = "V_EMITENTGROUP"}),
          clientGroups(form, *form.CreateQuery("qryClientGroup"),
                       {.from = withCaption("V_GROUP"),
                        .columns = {{"CAPTION", &texts::rstrColCaption}},
                        .hidden = {"ID", "NAME", "WHO"},
                        .orderBy = "ID, NAME",
                        .marked = true,
                        .hint = &texts::rstrClientGroups,
                        .queryName = "qryClientGroup"}) {}

    framework::MarkedList clients;
    framework::MarkedList issuers;
    framework::MarkedList issuerGroups;
    framework::MarkedList clientGroups;

    // The array order must match the Page enumeration, and page must be one of its four values, as
    // it is used as an index directly.
    framework::MarkedList& ofPage(int page) {
        framework::MarkedList* all[] = {&clients, &issuers, &issuerGroups, &clientGroups};
        return *all[page];
    }
};

// The lists are created before the body runs because buildFirstTab places their grids and count
// labels on the pages. The package objects are only set up here; their first calls come with
// FormShow or a user's click.
TFacturaCFGForm::TFacturaCFGForm(const framework::FormArgs& args)
    : TMainBaseForm(args),
      lists_(std::make_unique<Lists>(*this)),
      run_(std::make_unique<RunState>()),
      bglPack_(framework::schemaPackage(*this, "BGLPACK")),
      paramPack_(framework::schemaPackage(*this, "PARAM_PACK")),
      balancePack_(framework::schemaPackage(*this, "BALANCEPACK")),
      paramTempPack_(framework::schemaPackage(*this, "TEMPORARY_TABLES_PACK")) {
    setObjectName("FacturaCFGForm");
    resize(1040, 700);
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName("PageControl1");
    auto* invoiceTab = new QWidget;
    invoiceTab->setObjectName("tsFactura");
    auto* saleBookTab = new QWidget;
    saleBookTab->setObjectName("tsSaleBook");
    // Both tabs start without a title; SetTexts supplies them together with the other captions.
    pageControl1_->addTab(invoiceTab, QString());
    pageControl1_->addTab(saleBookTab, QString());
    clientLayout()->addWidget(pageControl1_, 1);
    buildFirstTab(invoiceTab);

    buildSaleBookTab(saleBookTab);
    // Connected after both tabs are added, since QTabWidget already reports a change of the
    // current tab when the first one is inserted.
    QObject::connect(pageControl1_, &QTabWidget::currentChanged, this, [this] {
        runAction("TFacturaCFGForm.PageControl1Change", [this] { PageControl1Change(); });
    });
}

TFacturaCFGForm::~TFacturaCFGForm() {
    // This has to happen here and not in the base destructor: by then the members of this class
    // are gone and virtual calls no longer reach its overrides.
    SaveSettingsBeforeDestruction();
}

// ---- layout ---------------------------------------------------------------------------------

void TFacturaCFGForm::buildFirstTab(QWidget* tab) {
    auto* row = new QHBoxLayout(tab);
    auto* left = new QWidget(tab);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(buildSourcePanel(left));

    // The marking buttons wrap where the window is narrow.
    auto* marking = new widgets::FlowLayout;
    // Names and captions run in parallel, and the loop index is also the code markAll expects: 0
    // marks, 1 unmarks, 2 inverts.
    const char* markNames[] = {"acChkAllBtn", "acUnchkAllBtn", "acInvchkBtn"};
    const textbank::NamedText* markCaptions[] = {&texts::rstrMarkAll, &texts::rstrUnmarkAll,
                                                 &texts::rstrInvertMarks};
    for (int how = 0; how < 3; ++how) {
        QPushButton* b =
            framework::operationButton(*this, left, markNames[how], [this, how] { markAll(how); });
        // The button gets no text now. It is registered with its caption so that SetTexts can
        // label it, and label it again later.
        captioned_.emplace_back(b, markCaptions[how]);
        marking->addWidget(b);
    }
    QPushButton* byGroup = framework::operationButton(*this, left, "acGetSelClientByGroup",
                                                      [this] { acGetSelClientByGroupExecute(); });
    captioned_.emplace_back(byGroup, &texts::rstrMarkByGroup);
    marking->addWidget(byGroup);
    leftColumn->addLayout(marking);

    pageControl2_ = new QStackedWidget(left);
    pageControl2_->setObjectName("PageControl2");
    // Pages are added in the order of the enumeration, so the index in the stack equals the Page
    // value that PersonBoxClick passes to setCurrentIndex.
    for (int page = kClientsPage; page <= kClientGroupsPage; ++page) {
        auto* w = new QWidget;
        auto* column = new QVBoxLayout(w);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(lists_->ofPage(page).grid(), 1);
        column->addWidget(lists_->ofPage(page).countLabel());
        pageControl2_->addWidget(w);
    }
    leftColumn->addWidget(pageControl2_, 1);
    row->addWidget(left, 3);

    auto* right = new QWidget(tab);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    // The number buttons are made before factBtn_, which updateCreateButton relies on: it tests
    // factBtn_ alone before using all three.
    rightColumn->addWidget(buildNumberPanels(right));
    auto* scroll = new QScrollArea(right);
    scroll->setObjectName("ScrollBox1");
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildOptions(scroll));
    rightColumn->addWidget(scroll, 1);
    // The run commits invoice by invoice, so it runs outside the window's operation scope.
    factBtn_ = new QPushButton(right);
    factBtn_->setObjectName("FactBtn");
    QObject::connect(factBtn_, &QPushButton::clicked, this, [this] {
        framework::runAction("TFacturaCFGForm.FactBtnClick", nullptr, [this] { FactBtnClick(); });
    });
    rightColumn->addWidget(factBtn_);
    row->addWidget(right, 2);
}

QWidget* TFacturaCFGForm::buildSourcePanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sources = new QGroupBox(panel);
    sources->setObjectName("PersonBox");
    auto* sourceColumn = new QVBoxLayout(sources);
    // The position of a button is its Source value. Handlers and later code index sourceButtons_
    // by Source, so adding or moving a source means changing the enumeration and the captions
    // together.
    for (std::size_t i = 0; i < std::size(kSourceCaptions); ++i) {
        auto* b = new QRadioButton(sources);
        b->setObjectName(QStringLiteral("PersonBoxItem%1").arg(i));
        captioned_.emplace_back(b, kSourceCaptions[i]);
        sourceColumn->addWidget(b);
        sourceButtons_.push_back(b);
        // Qt sends clicked for user clicks but not for setChecked. PersonBoxClick can therefore
        // check the button itself without calling itself again.
        QObject::connect(b, &QRadioButton::clicked, this, [this, i] {
            runAction("TFacturaCFGForm.PersonBoxClick",
                      [this, i] { PersonBoxClick(Source(int(i))); });
        });
    }
    // This only sets the mark; the list behind it is filtered and shown when FormShow calls
    // PersonBoxClick.
    sourceButtons_[int(Source::Firms)]->setChecked(true);
    row->addWidget(sources);

    auto* filters = new QVBoxLayout;
    chkInWork_ = new QCheckBox(panel);
    chkInWork_->setObjectName("chkInWork");
    chkInWork_->setChecked(true);
    chkOutWork_ = new QCheckBox(panel);
    chkOutWork_->setObjectName("chkOutWork");
    captioned_.emplace_back(chkInWork_, &texts::rstrInWork);
    captioned_.emplace_back(chkOutWork_, &texts::rstrNotInWork);
    for (QCheckBox* box : {chkInWork_, chkOutWork_}) {
        QObject::connect(box, &QCheckBox::clicked, this, [this] {
            runAction("TFacturaCFGForm.OutWorkBoxClick", [this] { OutWorkBoxClick(); });
        });
        filters->addWidget(box);
    }
    gbFirmType_ = new QGroupBox(panel);
    gbFirmType_->setObjectName("gbFirmType");
    auto* types = new QVBoxLayout(gbFirmType_);
    const char* typeNames[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};
    const textbank::NamedText* typeCaptions[] = {&texts::rstrCTClient, &texts::rstrCTConsignee,
                                                 &texts::rstrCTBuyer};
    // The position in firmTypes_ counts beyond this loop: applyBuyerFilter hands the ticks to
    // clientTypeClause in this order, and loading and saving the states pair the same three names
    // with positions 0, 1 and 2.
    for (std::size_t tag = 0; tag < firmTypes_.size(); ++tag) {
        firmTypes_[tag] = new QCheckBox(gbFirmType_);
        firmTypes_[tag]->setObjectName(typeNames[tag]);
        firmTypes_[tag]->setChecked(true);
        captioned_.emplace_back(firmTypes_[tag], typeCaptions[tag]);
        types->addWidget(firmTypes_[tag]);
        QObject::connect(firmTypes_[tag], &QCheckBox::clicked, this, [this] {
            runAction("TFacturaCFGForm.chkCTClientClick", [this] { chkCTClientClick(); });
        });
    }
    filters->addWidget(gbFirmType_);
    pnlStatus_ = new QGroupBox(panel);
    pnlStatus_->setObjectName("pnlStatus");
    auto* status = new QVBoxLayout(pnlStatus_);
    // Radio buttons exclude each other among siblings of one parent, so this pair needs its own
    // group box to stay independent of the source and mode buttons.
    rbtLegalEntity_ = new QRadioButton(pnlStatus_);
    rbtLegalEntity_->setObjectName("rbtLegalEntity");
    rbtLegalEntity_->setChecked(true);
    rbtPrivate_ = new QRadioButton(pnlStatus_);
    rbtPrivate_->setObjectName("rbtPrivate");
    captioned_.emplace_back(rbtLegalEntity_, &texts::rstrFirms);
    captioned_.emplace_back(rbtPrivate_, &texts::rrstrPrivatePersons);
    for (QRadioButton* b : {rbtLegalEntity_, rbtPrivate_}) {
        status->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, this, [this] {
            runAction("TFacturaCFGForm.rbtLegalEntityClick", [this] { rbtLegalEntityClick(); });
        });
    }
    // Concerns client groups only, so it stays hidden until updateSourceDependents sees that
    // source.
    pnlStatus_->hide();
    filters->addWidget(pnlStatus_);
    filters->addStretch(1);
    row->addLayout(filters);
    row->addStretch(1);
    return panel;
}

QWidget* TFacturaCFGForm::buildNumberPanels(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    scrdtPeriod_ = new widgets::TScrollDateTime(panel);
    scrdtPeriod_->setObjectName("scrdtPeriod");
    // The invoice date follows the end of the period. The shown_ test also protects the time
    // during construction, because dtpFactDate_ is created only after this callback is set.
    scrdtPeriod_->OnDateTimeChange = [this](QObject*) {
        if (shown_) dtpFactDate_->setDate(scrdtPeriod_->EndDate());
    };
    column->addWidget(scrdtPeriod_);
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(panel);
    dateLabel->setObjectName("lblFactDate");
    dtpFactDate_ = new widgets::TDateTimeSelector(panel);
    dtpFactDate_->setObjectName("dtpFactDate");
    dtpFactDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dtpFactDate_, 1);
    column->addLayout(dateRow);

    auto* numberRow = new QHBoxLayout;
    edPrefix_ = new QLineEdit(panel);
    // Prefix and suffix are only displayed here. FormShow fills them from the local settings, and
    // the number between them is the one part that can be changed, by clicking its button.
    edPrefix_->setObjectName("edPrefix");
    edPrefix_->setReadOnly(true);
    lblPrefDivider_ = new QLabel(QStringLiteral("-"), panel);
    lblPrefDivider_->setObjectName("lblPrefDivider");
    pnlFactNum_ =
        framework::operationButton(*this, panel, "pnlFactNum", [this] { SetFactNumBtnClick(); });
    lblSuffDivider_ = new QLabel(QStringLiteral("-"), panel);
    lblSuffDivider_->setObjectName("lblSuffDivider");
    edSuffix_ = new QLineEdit(panel);
    edSuffix_->setObjectName("edSuffix");
    edSuffix_->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edPrefix_, lblPrefDivider_, pnlFactNum_,
                                                      lblSuffDivider_, edSuffix_})
        numberRow->addWidget(w);
    column->addLayout(numberRow);
    pnlInvoiceNum_ =
        framework::operationButton(*this, panel, "pnlInvoiceNum", [this] { pnlInvoiceNumClick(); });
    column->addWidget(pnlInvoiceNum_);

    auto* modes = new QHBoxLayout;
    rbtnInvoiceCreate_ = new QRadioButton(panel);
    rbtnInvoiceCreate_->setObjectName("rbtnInvoiceCreate");
    rbtnInvoiceCreate_->setChecked(true);
    rbtnInvoiceReview_ = new QRadioButton(panel);
    rbtnInvoiceReview_->setObjectName("rbtnInvoiceReview");
    captioned_.emplace_back(rbtnInvoiceCreate_, &texts::rstrModeCreate);
    captioned_.emplace_back(rbtnInvoiceReview_, &texts::rstrModeReview);
    for (QRadioButton* b : {rbtnInvoiceCreate_, rbtnInvoiceReview_}) {
        modes->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, this, [this] {
            runAction("TFacturaCFGForm.rbtnInvoiceCreateClick",
                      [this] { rbtnInvoiceCreateClick(); });
        });
    }
    column->addLayout(modes);
    return panel;
}

QWidget* TFacturaCFGForm::buildOptions(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    // Creates a check box, registers its caption and appends it to the column at once, so the
    // order of the calls is the order on the screen.
    auto box = [&](const char* name, const textbank::NamedText& caption) {
        auto* b = new QCheckBox(panel);
        b->setObjectName(name);
        captioned_.emplace_back(b, &caption);
        column->addWidget(b);
        return b;
    };
    // The operation name and the member pointer are captured by value because the connected lambda
    // is called long after buildOptions has returned.
    auto onClick = [this](QCheckBox* b, const char* operation, void (TFacturaCFGForm::*handler)()) {
        QObject::connect(b, &QCheckBox::clicked, this, [this, operation, handler] {
            runAction(operation, [this, handler] { (this->*handler)(); });
        });
    };
    chkPrepayment_ = box("chkPrepayment", texts::rstrOptPrepayment);
    chkCrSaldoIntoAcc_ = box("chkCrSaldoIntoAcc", texts::rstrOptCrSaldo);
    chkHideGoodsSellerResolver_ = box("chkHideGoodsSellerResolver", texts::rstrOptHideResolver);
    chkPriceGroup_ = box("chkPriceGroup", texts::rstrOptPriceGroup);
    chkPOSGroup_ = box("chkPOSGroup", texts::rstrOptPosGroup);
    chkPOSGroupFirm_ = box("chkPOSGroupFirm", texts::rstrOptPosGroupFirm);
    auto* groups = new QHBoxLayout;
    edPosGroups_ = new QLineEdit(panel);
    edPosGroups_->setObjectName("edPosGroups");
    edPosGroups_->setReadOnly(true);
    // The list of ids goes in and comes back through the same string. The field is rewritten only
    // when the call reports success, so otherwise the earlier choice stays.
    selTOBtn_ = framework::operationButton(*this, panel, "SelTOBtn", [this] {
        std::string ids = edPosGroups_->text().toStdString();
        if (framework::callPickerlib<framework::TPlGetTOList1>(
                "GetTOList1", GetSession(), GetShema().c_str(), std::uint8_t(1), &ids))
            edPosGroups_->setText(textbank::qs(ids));
    });
    selTOBtn_->setText(QStringLiteral("..."));
    groups->addWidget(edPosGroups_, 1);
    groups->addWidget(selTOBtn_);
    column->addLayout(groups);
    onClick(chkPrepayment_, "TFacturaCFGForm.chkPrepaymentClick",
            &TFacturaCFGForm::chkPrepaymentClick);
    onClick(chkHideGoodsSellerResolver_, "TFacturaCFGForm.chkPrepaymentClick",
            &TFacturaCFGForm::chkPrepaymentClick);
    onClick(chkPOSGroup_, "TFacturaCFGForm.chkPOSGroupClick", &TFacturaCFGForm::chkPOSGroupClick);

    rgrpSellingType_ = new QGroupBox(panel);
    rgrpSellingType_->setObjectName("rgrpSellingType");
    auto* selling = new QVBoxLayout(rgrpSellingType_);
    const textbank::NamedText* sellingCaptions[] = {
        &texts::rstrSellingAll, &texts::rstrSellingLitres, &texts::rstrSellingMoney};
    // The index has three uses that must agree: the button's position, the entry in kUseSchemes,
    // and the number saved as the service type in the settings.
    for (int i = 0; i < 3; ++i) {
        sellingTypes_[std::size_t(i)] = new QRadioButton(rgrpSellingType_);
        sellingTypes_[std::size_t(i)]->setObjectName(
            QStringLiteral("rgrpSellingTypeItem%1").arg(i));
        captioned_.emplace_back(sellingTypes_[std::size_t(i)], sellingCaptions[i]);
        selling->addWidget(sellingTypes_[std::size_t(i)]);
        QObject::connect(sellingTypes_[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            runAction("TFacturaCFGForm.rgrpSellingTypeClick",
                      [this, i] { rgrpSellingTypeClick(i); });
        });
    }
    sellingTypes_[0]->setChecked(true);
    column->addWidget(rgrpSellingType_);
    chkAutoPrint_ = box("chkAutoPrint", texts::rstrOptAutoPrint);
    chkIsnameForReport_ = box("chkIsnameForReport", texts::rstrOptNameForReport);

    const std::pair<const char*, const textbank::NamedText*> documents[] = {
        {"chkNakl", &texts::rstrDocWaybill},
        {"chkKazakh", &texts::rstrDocKazakh},
        {"chkAccount", &texts::rstrDocAccount},
        {"chkAgent", &texts::rstrDocAgent},
        {"chkUkr", &texts::rstrDocUkr},
        {"chkIssue", &texts::rstrDocIssue},
        {"chkAcceptance", &texts::rstrDocAcceptance},
        {"chkAcceptance2", &texts::rstrDocAcceptance2},
        {"chkActSale", &texts::rstrDocActSale}};
    // These boxes are the ones chkPrepaymentClick switches as a block. The three that follow are
    // kept out of the vector because they also depend on the buyer source and are enabled in
    // updateSourceDependents.
    for (const auto& [name, caption] : documents) documentBoxes_.push_back(box(name, *caption));
    chkDecodeAgent_ = box("chkDecodeAgent", texts::rstrDocDecodeAgent);
    chkCheckAct_ = box("chkCheckAct", texts::rstrDocCheckAct);
    chkCheckAct2_ = box("chkCheckAct2", texts::rstrDocCheckAct2);
    column->addStretch(1);
    return panel;
}

// ---- the framework's hooks ------------------------------------------------------------------

void TFacturaCFGForm::FillFuncAccessList() {
    // The order of registration is the index in rights_: position 0 is needed for creating
    // invoices and position 3 for changing numbers. Inserting a right in between would shift both.
    for (std::size_t right = 0; right < rights_.size(); ++right)
        AddAccessProc([this, right](bool on) {
            // The buttons are refreshed after each single right, so the result does not depend on
            // the order in which rights arrive.
            rights_[right] = on;
            updateCreateButton();
        });
}

void TFacturaCFGForm::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Invoicekit.so lies beside the module, which the program's folder need not be.
    if (module()) invoicekit::Invoicekit().setFolder(module()->folder());
    // Both lists begin with WHO = 1, the value used for firms and legal entities. clientsWho_ and
    // groupsWho_ must agree with the condition in force, as later clicks skip filterBy when the
    // value seems unchanged.
    lists_->clients.filterBy({"V.WHO = :PWHO"}, {{"PWHO", V(std::int64_t(1))}});
    lists_->clientGroups.filterBy({"V.WHO = :P_WHO"}, {{"P_WHO", V(std::int64_t(1))}});
}

// Sets the captions the builders left empty. It changes only texts, titles and the state of the
// buttons, so it can be repeated for another language without disturbing the choices made.
void TFacturaCFGForm::SetTexts() {
    TMainBaseForm::SetTexts();
    pageControl1_->setTabText(0, qs(texts::rstrTabInvoice));
    pageControl1_->setTabText(1, qs(texts::rstrTabSaleBook));
    findChild<QGroupBox*>("PersonBox")->setTitle(qs(texts::rstrBuyers));
    gbFirmType_->setTitle(qs(texts::rstrFirmType));
    pnlStatus_->setTitle(qs(texts::rstrClientStatus));
    rgrpSellingType_->setTitle(qs(texts::rstrSellingType));
    findChild<QLabel*>("lblFactDate")->setText(qs(texts::rstrInvoiceDate));
    for (const auto& [button, caption] : captioned_)
        if (button) button->setText(qs(*caption));
    // The main button is not in captioned_, because its text depends on the mode: create or
    // review.
    updateCreateButton();
    for (int page = kClientsPage; page <= kClientGroupsPage; ++page)
        lists_->ofPage(page).applyTitles();
}

void TFacturaCFGForm::FormShow() {
    TMainBaseForm::FormShow();
    // The loading below is done once per window. Without a session shown_ stays false, so a later
    // show tries again.
    if (shown_ || !GetSessionQuietly()) return;
    // Set before the loading, so that a further show does not start it again. From here on the
    // period callback may also write the invoice date, which is set explicitly after both ends of
    // the period.
    shown_ = true;
    runAction("TFacturaCFGForm.FormShow", [this] {
        lists_->clients.open();
        const framework::Period period = framework::LoadReportPeriod(formSettings(), GetShema());
        scrdtPeriod_->setBeginDate(period.begin);
        scrdtPeriod_->setEndDate(period.end);
        dtpFactDate_->setDate(period.end);

        // GetFactNum sets noFreeNumber_ as well, so the create button depends on this call and not
        // only on the number shown.
        factNum_ = GetFactNum();
        typedFactNum_.clear();
        // With -1 the number cannot be worked on. updateCreateButton tests the same value, so the
        // button disabled here stays disabled when rights or the mode change.
        if (factNum_ == -1) {
            ShowMsgKind(textbank::text(texts::rstr_WithInvoiceWorkAnotherUser),
                        core::MessageKind::Error);
            pnlFactNum_->setEnabled(false);
        }
        GetOwnerParam();
        // Brings the enabled states in line with the boxes; it goes on to updateSourceDependents,
        // so one call covers both.
        chkPOSGroupClick();

        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        // A suffix or prefix that is switched off leaves its field empty, and its divider label
        // then keeps the "-" it was built with.
        edSuffix_->setText(local.GetUseSuffics() ? textbank::qs(local.GetSuffics()) : QString());
        if (local.GetUseSuffics()) lblSuffDivider_->setText(shownDivider(local.GetSuffDivider()));
        edPrefix_->setText(local.GetUsePrefix() ? textbank::qs(local.GetPrefix()) : QString());
        if (local.GetUsePrefix()) lblPrefDivider_->setText(shownDivider(local.GetPrefDivider()));

        // The saved number is used as an index and must be 0, 1 or 2. Since setChecked does not
        // raise clicked, the scheme has to be sent to the database explicitly.
        const int scheme = settings::ZivSettings(local.zivIniFile()).serviceTypeOC();
        sellingTypes_[std::size_t(scheme)]->setChecked(true);
        setUseScheme(scheme);

        db::StoredProc request(GetSession(), nullptr, "REQUEST");
        request.setProcName(db::setShemaName("xxx.REQUEST", GetShema()));
        request.prepare();
        request.param("PTYPE").value = V("OBJECT");
        request.param("PVAL_1").value = V("TABLE");
        request.param("PVAL_2").value = V("PCPN_COUPONS");
        request.execute();
        const V coupons = request.param("RESULT").value;
        // A null result counts as no; only "1" turns the coupon types on.
        showCouponTypes(!coupons.isNull() && coupons.toString() == "1");
        chkIsnameForReport_->setChecked(formSettings()
                                            .GetSetting(GetShema(), objectName().toStdString(),
                                                        "IsNameForReport", {},
                                                        settings::SettingKind::Boolean, V(true))
                                            .toBool());

        // With "1" waybills have a number of their own, read from the database. With null or
        // another value their button is hidden and showNumbers copies the invoice number instead.
        const V withoutFact = paramPack_->variable("SET_INVOICE_WITHOUT_FACT");
        separateWaybills_ = !withoutFact.isNull() && withoutFact.toString() == "1";
        if (separateWaybills_) {
            invoiceNum_ = GetInvoiceNum();
        } else {
            pnlInvoiceNum_->setEnabled(false);
            pnlInvoiceNum_->hide();
        }
        typedInvoiceNum_.clear();
        // The loop below assigns by position, so the names here must stay in the order of
        // firmTypes_; at() throws if fewer than three states come back.
        const auto states =
            formSettings().LoadGroupBoxState(GetShema(), objectName().toStdString(), "gbFirmType",
                                             {{"chkCTClient", firmTypes_[0]->isChecked()},
                                              {"chkCTCONSIGNEE", firmTypes_[1]->isChecked()},
                                              {"chkCTBuyer", firmTypes_[2]->isChecked()}});
        for (std::size_t tag = 0; tag < firmTypes_.size(); ++tag)
            firmTypes_[tag]->setChecked(states.at(tag).second);
        // Comes after the ticks are restored, because it builds the buyer filter from them.
        PersonBoxClick(Source::Firms);
        // Last, since it needs both numbers and separateWaybills_. It ends in updateCreateButton,
        // which settles the state of the number buttons.
        showNumbers();
    });
}

void TFacturaCFGForm::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    const std::string& schema = GetShemaQuietly();
    // Before the first show the widgets hold only their starting values, and writing those would
    // replace the saved choices. Without a schema there is no key to store them under.
    if (schema.empty() || !shown_) return;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // Saves the position of the checked button, the same number FormShow reads back as the scheme.
    for (int i = 0; i < 3; ++i)
        if (sellingTypes_[std::size_t(i)]->isChecked())
            settings::ZivSettings(local.zivIniFile()).setServiceTypeOC(i);
    framework::SaveReportPeriod(formSettings(), schema,
                                {scrdtPeriod_->BeginDate(), scrdtPeriod_->EndDate()});
    formSettings().SetSetting(schema, objectName().toStdString(), "IsNameForReport", {},
                              V(chkIsnameForReport_->isChecked()));
    formSettings().SaveGroupBoxState(schema, objectName().toStdString(), "gbFirmType",
                                     {{"chkCTClient", firmTypes_[0]->isChecked()},
                                      {"chkCTCONSIGNEE", firmTypes_[1]->isChecked()},
                                      {"chkCTBuyer", firmTypes_[2]->isChecked()}});
}

// ---- buyers ---------------------------------------------------------------------------------

void TFacturaCFGForm::followList(framework::MarkedList& list) {
    // The window's record and mark counter follows the list in front.
    SetChkStateLabel(list.countLabel());
    SetCurrentDataSet(&list.query());
}

// Switching between persons and firms returns the same list with different rows, as both sources
// share a page.
framework::MarkedList& TFacturaCFGForm::currentList() const {
    return lists_->ofPage(pageOf(source_));
}

framework::MarkedList& TFacturaCFGForm::clientGroupsList() const {
    return lists_->clientGroups;
}

// Serves clicks as well as calls from code, such as the first show or a switch forced by
// prepayment, and so checks the button itself. source_ is set first because the filter, the
// current list and the dependent controls are all worked out from it.
void TFacturaCFGForm::PersonBoxClick(Source source) {
    source_ = source;
    sourceButtons_[std::size_t(int(source))]->setChecked(true);
    gbFirmType_->setVisible(source == Source::Firms);
    const Page page = pageOf(source);
    if (page == kClientsPage) {
        const int who = source == Source::Firms ? 1 : 0;
        // The condition is replaced only when persons and firms change places. Going from firms to
        // issuers and back leaves the client query as it was.
        if (who != clientsWho_) {
            clientsWho_ = who;
            lists_->clients.filterBy({"V.WHO = :PWHO"}, {{"PWHO", V(std::int64_t(who))}});
        }
        lists_->clients.grid()->setToolTip(
            qs(source == Source::Firms ? texts::rstrFirms : texts::rrstrPrivatePersons));
        // Needed even when WHO is unchanged: the client type clause applies to firms alone, and
        // the in-work boxes may have been clicked in the meantime.
        applyBuyerFilter();
    } else {
        // Client groups have their own legal entity or person choice. This call applies it and
        // opens the list, so the test below then finds the query active.
        if (page == kClientGroupsPage) rbtLegalEntityClick();
        framework::MarkedList& list = lists_->ofPage(page);
        // Issuer lists are read when their page is first chosen, not when the window opens.
        if (!list.query().active()) list.open();
    }
    pageControl2_->setCurrentIndex(page);
    followList(currentList());
    updateSourceDependents();
}

// The one place that derives the visibility and enabled state of controls from the source,
// prepayment and grouping. It reads those states and changes none of them, so it may be called
// after any change.
void TFacturaCFGForm::updateSourceDependents() {
    const bool clientsOrGroups =
        source_ == Source::Persons || source_ == Source::Firms || source_ == Source::ClientGroups;
    chkInWork_->setVisible(source_ != Source::IssuerGroups && source_ != Source::ClientGroups);
    chkOutWork_->setVisible(chkInWork_->isVisible());
    // Persons, firms and client groups allow these three documents as long as prepayment is off.
    // Choosing issuers, for example, disables them whatever else is ticked.
    const bool sideReports = clientsOrGroups && !chkPrepayment_->isChecked();
    for (QCheckBox* box : {chkDecodeAgent_, chkCheckAct_, chkCheckAct2_})
        box->setEnabled(sideReports);
    // Prepayment and grouping exclude each other: a ticked chkPOSGroup_ blocks prepayment here,
    // and ticked prepayment blocks chkPOSGroup_ in chkPrepaymentClick. One has to be cleared
    // before the other can be set.
    chkPrepayment_->setEnabled(clientsOrGroups && !chkPOSGroup_->isChecked());
    pnlStatus_->setVisible(source_ == Source::ClientGroups);
}

// Combines the in-work boxes and the client types into filters on the data sets, separate from the
// WHO condition that filterBy puts into the query. Both parts act together on the client list.
void TFacturaCFGForm::applyBuyerFilter() {
    const std::string inWork = inWorkFilter(chkInWork_->isChecked(), chkOutWork_->isChecked());
    std::array<bool, 3> ticked{};
    for (std::size_t tag = 0; tag < firmTypes_.size(); ++tag) {
        ticked[tag] = firmTypes_[tag]->isChecked();
        // A ticked type shows blue.
        firmTypes_[tag]->setStyleSheet(ticked[tag] ? QStringLiteral("color: blue")
                                                   : QStringLiteral("color: black"));
    }
    // Persons have no client type, so an empty clause is passed for them and the in-work part
    // remains.
    const std::string clients =
        buyerFilter(inWork, source_ == Source::Firms ? clientTypeClause(ticked) : std::string());
    // The issuer list is filtered too, even when it is not in front, because it shares the in-work
    // boxes; it is then right as soon as its page is chosen.
    for (auto [list, text] :
         {std::pair{&lists_->clients, clients}, std::pair{&lists_->issuers, inWork}}) {
        data::DataSet& rows = list->query();
        rows.setFilter(text);
        // An empty text means no restriction, so filtering is switched off instead of being run
        // with an empty condition.
        rows.setFiltered(!text.empty());
    }
}

void TFacturaCFGForm::OutWorkBoxClick() {
    applyBuyerFilter();
}

void TFacturaCFGForm::chkCTClientClick() {
    applyBuyerFilter();
}

// Also called by PersonBoxClick each time the client groups are chosen. It must therefore open the
// list even when the WHO value has not changed.
void TFacturaCFGForm::rbtLegalEntityClick() {
    const int who = rbtLegalEntity_->isChecked() ? 1 : 0;
    if (who != groupsWho_) {
        groupsWho_ = who;
        lists_->clientGroups.filterBy({"V.WHO = :P_WHO"}, {{"P_WHO", V(std::int64_t(who))}});
    }
    if (!lists_->clientGroups.query().active()) lists_->clientGroups.open();
}

// Works on the grid of the current source only; marks in the other lists are left alone.
void TFacturaCFGForm::markAll(int how) {
    QTableView* grid = currentList().grid();
    if (how == 0) CheckAllInGrid(grid);
    if (how == 1) UnCheckAllInGrid(grid);
    if (how == 2) InvertChecksInGrid(grid);
}

void TFacturaCFGForm::acGetSelClientByGroupExecute() {
    // The two group sources match neither branch, so the button does nothing for them. For clients
    // the third argument tells firms (1) from persons (0), the same values as in the WHO
    // condition.
    if (pageOf(source_) == kClientsPage) {
        framework::markClientsByGroup(*this, *OraQuery1(), source_ == Source::Firms ? 1 : 0);
    } else if (source_ == Source::Issuers) {
        framework::callPickerlib<framework::TPlMarkDataSet>(
            "GetSelEmByGroup", GetSession(), GetShema().c_str(), &lists_->issuers.query());
    }
}

// ---- options --------------------------------------------------------------------------------

void TFacturaCFGForm::chkPrepaymentClick() {
    const bool prepayment = chkPrepayment_->isChecked();
    // Prepayment is not offered for issuers. The source is moved to firms before the issuer
    // buttons are disabled below; otherwise a disabled button would remain the active choice.
    if (prepayment && (source_ == Source::Issuers || source_ == Source::IssuerGroups))
        PersonBoxClick(Source::Firms);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkPriceGroup_, chkPOSGroup_, rgrpSellingType_})
        w->setEnabled(!prepayment);
    for (QCheckBox* box : documentBoxes_) box->setEnabled(!prepayment);
    sourceButtons_[int(Source::Issuers)]->setEnabled(!prepayment);
    sourceButtons_[int(Source::IssuerGroups)]->setEnabled(!prepayment);
    // Works the other way round from the controls above: it is available with prepayment only.
    chkCrSaldoIntoAcc_->setEnabled(prepayment);
    // Continues through chkPOSGroupClick to updateSourceDependents, so the grouping fields and the
    // side documents follow the same click.
    chkPOSGroupClick();
}

void TFacturaCFGForm::chkPOSGroupClick() {
    // Prepayment disables chkPOSGroup_ but does not clear its tick, so the tick alone would leave
    // the grouping fields enabled.
    const bool groups = chkPOSGroup_->isChecked() && !chkPrepayment_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{chkPOSGroupFirm_, edPosGroups_, selTOBtn_})
        w->setEnabled(groups);
    updateSourceDependents();
}

void TFacturaCFGForm::rgrpSellingTypeClick(int index) {
    setUseScheme(index);
}

// Sends the scheme name for the index, for example "LINE" for 1, and commits at once, so the
// choice is not left in an open transaction. The index must be 0, 1 or 2.
void TFacturaCFGForm::setUseScheme(int index) {
    balancePack_->execProc("SET_USE_SCHEM", {V(kUseSchemes[index])});
    GetSession()->commit();
}

void TFacturaCFGForm::rbtnInvoiceCreateClick() {
    updateCreateButton();
}

bool TFacturaCFGForm::IsCreateMode() const {
    return rbtnInvoiceCreate_->isChecked();
}

// Derives the caption and state of the main button and the number buttons from the mode, rights
// and numbers. Whatever changes one of these has to call it; showNumbers does so at its end.
void TFacturaCFGForm::updateCreateButton() {
    // Stands for all three buttons, since factBtn_ is created after the two number buttons.
    if (!factBtn_) return;
    factBtn_->setText(qs(IsCreateMode() ? texts::rstr_CreateInvoice1 : texts::rstr_ReviewInvoce));
    // Review needs neither a free number nor right 0. With number 0, for example, creating is
    // disabled while reviewing stays possible.
    factBtn_->setEnabled(!IsCreateMode() || (!noFreeNumber_ && rights_[0]));
    // Only -1 locks the numbers. With 0 a user holding right 3 can still open the entry and write
    // a new number, which clears noFreeNumber_ and makes creating possible again.
    const bool numbers = rights_[3] && factNum_ != -1;
    pnlFactNum_->setEnabled(numbers);
    pnlInvoiceNum_->setEnabled(numbers && separateWaybills_);
}

// ---- numbers --------------------------------------------------------------------------------

int TFacturaCFGForm::GetFactNum() {
    const int number = int(bglPack_->execFunc("GET_FACTNUM").toInt64());
    // Zero and negative values both mean that no number can be given out; callers tell -1 apart by
    // the returned value.
    noFreeNumber_ = number <= 0;
    return number;
}

// Does not commit; askNumber does that once the number has been written.
void TFacturaCFGForm::SetFactNum(int number) {
    bglPack_->execProc("SET_FACTNUM", {V(std::int64_t(number))});
}

int TFacturaCFGForm::GetInvoiceNum() {
    return int(bglPack_->execFunc("GET_INVOICENUM").toInt64());
}

// Leaves the commit to the caller, just as SetFactNum does.
void TFacturaCFGForm::SetInvoiceNum(int number) {
    bglPack_->execProc("SET_INVOICENUM", {V(std::int64_t(number))});
}

// Reads the local settings and not the edPrefix_ field, and gives an empty string when the prefix
// is switched off, so a caller needs no test of its own.
std::string TFacturaCFGForm::GetPrefix() const {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    return local.GetUsePrefix() ? local.GetPrefix() : std::string();
}

// Returned whether or not the prefix is in use; a caller that joins the parts has to look at the
// prefix first.
std::string TFacturaCFGForm::GetPrefDivider() const {
    return settings::LocalSettings::forCurrentProgram().GetPrefDivider();
}

std::string TFacturaCFGForm::GetSuffix() const {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    return local.GetUseSuffics() ? local.GetSuffics() : std::string();
}

std::string TFacturaCFGForm::GetSuffDivider() const {
    return settings::LocalSettings::forCurrentProgram().GetSuffDivider();
}

void TFacturaCFGForm::showNumbers() {
    // A typed number takes precedence over the counter until it is cleared, which askNumber does
    // when a number is written or is not positive.
    pnlFactNum_->setText(typedFactNum_.empty() ? QString::number(factNum_)
                                               : textbank::qs(typedFactNum_));
    // Without separate numbering the waybill follows the invoice in both fields: after the counter
    // moves to 57, both buttons show 57, and a typed text is copied as well.
    if (!separateWaybills_) {
        invoiceNum_ = factNum_;
        typedInvoiceNum_ = typedFactNum_;
    }
    pnlInvoiceNum_->setText(typedInvoiceNum_.empty() ? QString::number(invoiceNum_)
                                                     : textbank::qs(typedInvoiceNum_));
    updateCreateButton();
}

void TFacturaCFGForm::SetFactNumBtnClick() {
    askNumber(false);
}

void TFacturaCFGForm::pnlInvoiceNumClick() {
    askNumber(true);
}

// Asks for an invoice or waybill number and acts on how readNumberEntry classifies it. The answer
// is either written to the database counter, kept in the window as text, or refused with a
// message.
void TFacturaCFGForm::askNumber(bool waybill) {
    core::InputRequest request;
    request.caption =
        textbank::text(waybill ? texts::rstr_NewNumInvoiceNakl : texts::rstr_NewNumInvoice);
    request.prompt = textbank::text(texts::rstrNumber);
    request.applyCaption = textbank::text(texts::rstr_to_Apply);
    request.cancelCaption = textbank::text(textbank::rstrDkCancel);
    const std::optional<std::string> answer = core::MessageService::current()->inputQuery(request);
    // Cancelling leaves the counter, the typed text and the display as they were.
    if (!answer) return;
    // Prefix and suffix take part in the check, but what is stored later is the bare answer.
    const NumberEntry entry = readNumberEntry(GetPrefix(), *answer, GetSuffix());
    // A reference, so the branches below change the right field without asking again which number
    // is meant.
    std::string& typed = waybill ? typedInvoiceNum_ : typedFactNum_;
    switch (entry.kind) {
        // Too long an entry and one that is no number return early and keep an earlier typed text;
        // the other outcomes go on to showNumbers.
        case NumberEntry::Kind::TooLong:
            ShowMsgKind(textbank::format(texts::rstr_LengthNotMoreSSimbols,
                                         {std::to_string(kMaxNumberLength)}),
                        core::MessageKind::Error);
            return;
        // Nothing is written to the database: the text is kept in the window and shown in place of
        // the counter, which keeps its value.
        case NumberEntry::Kind::Typed:
            ShowMsgKind(textbank::text(waybill ? texts::rstr_ThisNomberForFirstInvoiceNakl
                                               : texts::rstr_ThisNomberForFirstInvoice),
                        core::MessageKind::Information);
            typed = *answer;
            break;
        // The typed text is dropped first, or it would hide the new counter value. The database
        // and the copy in the window are set together, followed by one commit for either number.
        case NumberEntry::Kind::Write:
            typed.clear();
            if (waybill) {
                SetInvoiceNum(int(entry.number));
                invoiceNum_ = int(entry.number);
            } else {
                SetFactNum(int(entry.number));
                factNum_ = int(entry.number);
                // Only the invoice number decides whether creating is possible, so the waybill
                // branch has no such line.
                noFreeNumber_ = false;
            }
            GetSession()->commit();
            break;
        // An earlier typed text is cleared here, so the display goes back to the counter, which
        // stays as it was.
        case NumberEntry::Kind::NotPositive:
            typed.clear();
            ShowMsgKind(textbank::text(waybill ? texts::rstr_InvalidNumOfInvoceNakl
                                               : texts::rstr_InvalidNumOfInvoce) +
                            " \"" + *answer + "\"",
                        core::MessageKind::Error);
            break;
        case NumberEntry::Kind::NotANumber:
            ShowMsgKind(textbank::text(texts::rstr_InputErrorValue), core::MessageKind::Error);
            return;
    }
    showNumbers();
}

// Fills issuer_ from two cursors. When the seller cursor has no row, a message is shown and
// issuer_ keeps what it had; an empty configuration only leaves the job title blank.
void TFacturaCFGForm::GetOwnerParam() {
    const db::RowSet seller = paramPack_->execCursor("INF_EMITENT");
    if (seller.empty()) {
        ShowMsgKind("InfEmitentProc: " + textbank::text(textbank::rstrNoRecords),
                    core::MessageKind::Error);
        return;
    }
    // Reads the first row only and turns null into an empty string, so the fields of issuer_ need
    // no null test.
    auto text = [&](const db::RowSet& rows, const char* field) {
        const V& value = rows.value(0, field);
        return value.isNull() ? std::string() : value.toString();
    };
    // The values are assigned by position, so their order must match the members of the structure.
    // The last one starts empty, which also removes a job title left from an earlier call.
    issuer_ = {text(seller, "FIRM_NAME"), text(seller, "MANAGER"),
               text(seller, "MAINBUH"),   text(seller, "INN"),
               text(seller, "KPP"),       text(seller, "ADRESS"),
               text(seller, "OKPO"),      {}};
    const db::RowSet config = paramPack_->execCursor("GET_CONFIG");
    if (!config.empty()) issuer_.mbJobTitle = text(config, "MB_JOBTITLE");
}

}  // namespace vatinvoice
