/*
 * Builds and runs the window that bills clients: three list pages (clients, client groups with
 * their members, accounts), the filters beside them, and the rows and availability of the reports.
 * The constructor builds the pages; FormShow then reads the session's identity, opens the lists
 * and restores the stored choices. A change of page goes through pageChanged, which makes that
 * page's data set the current one, and ApplyFilter then composes its filter from the radio
 * buttons, the selection and the account boxes. The payment mode is the state shared by filtering,
 * the test for marked rows, the register's rows and the enabling of reports. Moving through a list
 * restarts a short timer for the details panel, so fast scrolling doesn't fill it for each row
 * passed.
 */
#include "TfmPayableAccount.h"

#include "Catalogue.h"
#include "NumberWords.h"
#include "PayableWizard.h"
#include "PrepaybillTexts.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TReportObject.h"

#include "textbank/QtText.h"

#include "reportengine/SheetReport.h"
#include "reportengine/TEXLReport.h"

#include "sheet/Worksheet.h"

#include "settings/FormSettings.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Format.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace prepaybill {

namespace {

using framework::ListColumn;

// The account types' colours, the window's own colour for type 2.
const std::optional<QColor> kTypeColours[] = {QColor(200, 200, 255), QColor(255, 200, 200),
                                              std::nullopt, QColor(200, 255, 200)};

// Object names of the firm role boxes, which are also the keys of their stored states. The order
// must stay that of firmRoles_ and of the captions in SetTexts, because all three are matched by
// index.
const char* const kRoleBoxes[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};

// Wraps a client view in an inline view, so that the caption becomes an ordinary column the list
// can select like the others. Client 12 named Alfa gets the caption "[12] Alfa".
std::string clientSource(const char* view) {
    return std::string(
               "(SELECT C.*, '[' || C.CLIENT_ID || '] ' || C.CLIENT_NAME AS "
               "CLC_CLIENT_NAME FROM &SHEMA.") +
           view + " C) V";
}

// Fields that travel with the row without being shown. The code reads several of them:
// CLIENT_LOCK, USER_ID and SESSION_ID decide the lock colour, CLIENT_ID, CLIENT_STATUS and
// CLIENT_NAME feed the register.
const std::vector<std::string> kClientHidden = {
    "CLIENT_ID",  "CLIENTTYPE",  "CLIENT_STATUS", "CLIENT_NAME", "NAME",         "OKPO",
    "PAYABLE_ID", "CLIENT_LOCK", "USER_ID",       "SESSION_ID",  "ID_FIRM_BUYER"};

// Shared by the client page and the group members, so both lists keep the same columns. The titles
// are pointers to the texts, not finished strings, which lets SetTexts have them applied again.
std::vector<ListColumn> clientColumns() {
    return {{"CLC_CLIENT_NAME", &texts::rstrPblColClient},
            {"INN", &texts::rstrPblColInn},
            {"KPP", &texts::rstrPblColKpp},
            {"PASPORT", &texts::rstrPblColInfo},
            {"ADRESS", &texts::rstrPblColAddress},
            {"DOGOVOR", &texts::rstrPblColContract},
            {"E_MAIL", &texts::rstrPblColEmail},
            {"REAL_ADDRESS", &texts::rstrPblColRealAddress}};
}

// A free function, because its result goes to the base class constructor, when no member of the
// window exists yet.
framework::ListSpec clientList() {
    std::vector<std::string> hidden = kClientHidden;
    hidden.push_back("NAME_FOR_REPORT");
    return {.from = clientSource("V_ZOLV_PBL_CLIENT_LOCK"),
            .columns = clientColumns(),
            .hidden = hidden,
            .orderBy = "CLIENT_STATUS, CLIENT_ID",
            .marked = true,
            .hint = &texts::rstrPblClients,
            .queryName = "qryClient",
            .markingButtons = true};
}

// The parent owns the box. The object name matters beyond styling: stored settings and lookups by
// name depend on such names.
QCheckBox* namedCheckBox(QWidget* parent, const char* name, bool checked) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A field the data set doesn't have counts as null, so the caller needs no separate test for it.
bool isNull(const data::DataSet& ds, int row, const char* field) {
    const data::Field* f = ds.findField(field);
    return !f || ds.valueAt(row, f->index()).isNull();
}

// Gives 0 for a missing field and for a null, so the result can't tell either from a stored 0.
// Where the difference matters, as with the lock's user, isNull is asked first.
std::int64_t intAt(const data::DataSet& ds, int row, const char* field) {
    const data::Field* f = ds.findField(field);
    if (!f) return 0;
    const core::Variant v = ds.valueAt(row, f->index());
    return v.isNull() ? 0 : v.toInt64();
}

}  // namespace

// The order of the steps matters: the tab widget must exist before pages are added to it, and the
// lists before their grids are coloured.
TfmPayableAccount::TfmPayableAccount(const framework::FormArgs& args)
    : ReportWindow(args, {1150, 720}, clientList()) {
    setObjectName("fmPayableAccount");
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    paramPack_ = framework::schemaPackage(*this, "PARAM_PACK");
    bglPack_ = framework::schemaPackage(*this, "BGLPACK");
    // The tab widget comes from the base class with the client list as its page 0. The group page
    // and then the account page are appended as 1 and 2; pageChanged casts the index straight to
    // TPayMode, so swapping the two build calls would swap the modes.
    pctrlObject_ = listTabs();
    pctrlObject_->setObjectName("pctrlObject");
    pctrlObject_->widget(0)->setObjectName("tsClients");
    grid()->setObjectName("plgrdClient");
    page().addGroupMarkingButton("actSelGroup");
    buildGroupPage();
    buildAccountPage();
    buildFilters();
    // "Настройки": the services and the module's settings, from every page.
    pctrlObject_->setCornerWidget(
        framework::actionBar(
            pctrlObject_, "tbSettings",
            {framework::operationAction(*this, "acPBLServices", [this] { serviceSettings(); })}),
        Qt::TopRightCorner);
    // Belongs to the register's own page of options; buildRegister reads it at the moment the
    // report is run.
    chkShowPBLType_ = new QCheckBox(reportPage(kRegister));
    chkShowPBLType_->setObjectName("chkShowPBLType");
    (new QVBoxLayout(reportPage(kRegister)))->addWidget(chkShowPBLType_);
    buildInvoicePage();
    // The field with the lock's user differs by list: the client views keep it in USER_ID, while
    // in the account list USER_ID is compared with the own user to find own accounts and the
    // lock's user is in LOCK_USER_ID.
    colourRows(grid(), "USER_ID", false);
    colourRows(members_->grid(), "USER_ID", false);
    colourRows(accounts_->grid(), "LOCK_USER_ID", true);
    // Connected after the pages are built, since pageChanged uses the group and account lists.
    QObject::connect(pctrlObject_, &QTabWidget::currentChanged, this, [this](int page) {
        runAction("fmPayableAccount.pctrlObjectChange", [this, page] { pageChanged(page); });
    });
    // Works out the report mode again from the list page in front. SetClientReportMode returns at
    // once when nothing changed, so ticked reports survive a mere look at another main page.
    QObject::connect(MainPageControl(), &QTabWidget::currentChanged, this, [this](int) {
        SetClientReportMode(pctrlObject_->currentIndex() != int(TPayMode::mPay));
    });
}

TfmPayableAccount::~TfmPayableAccount() = default;

// Builds the column of filters beside the list: whom to show, the firm roles and the legend for
// locked rows. The handlers hang on clicked, which setChecked doesn't emit, so setting the boxes
// from code starts no filtering.
void TfmPayableAccount::buildFilters() {
    auto* column = new QVBoxLayout;
    auto* whoBox = new QGroupBox(this);
    whoBox->setObjectName("WHOBox");
    auto* whoLayout = new QVBoxLayout(whoBox);
    // The index is the value of ClientKindChoice: GetMainFilter casts it back, so the buttons must
    // be created in the order of that enumeration.
    for (int i = 0; i < 3; ++i) {
        who_[i] = new QRadioButton(whoBox);
        who_[i]->setObjectName(QString("WHOBoxItem%1").arg(i));
        whoLayout->addWidget(who_[i]);
        QObject::connect(who_[i], &QRadioButton::clicked, this, [this] {
            runAction("fmPayableAccount.WHOBoxClick", [this] { ApplyFilter(); });
        });
    }
    // Starts with the third choice, all clients, so that one button is checked from the start and
    // GetMainFilter finds a choice.
    who_[2]->setChecked(true);
    auto* firmType = new QGroupBox(this);
    firmType->setObjectName("gbFirmType");
    auto* roleLayout = new QVBoxLayout(firmType);
    for (int i = 0; i < 3; ++i) {
        firmRoles_[i] = namedCheckBox(firmType, kRoleBoxes[i], i == 0);
        roleLayout->addWidget(firmRoles_[i]);
        QObject::connect(firmRoles_[i], &QCheckBox::clicked, this, [this, i] {
            QPalette p = firmRoles_[i]->palette();
            p.setColor(QPalette::WindowText, firmRoles_[i]->isChecked() ? Qt::blue : Qt::black);
            firmRoles_[i]->setPalette(p);
            // Exchanges just the role part of the current filter; the other parts don't depend on
            // these boxes, so a full ApplyFilter isn't needed.
            runAction("fmPayableAccount.chkCTClick", [this] { firmTypeFilter(); });
        });
    }
    auto* legend = new QHBoxLayout;
    auto* shape = new QLabel(this);
    shape->setFixedSize(16, 16);
    shape->setAutoFillBackground(true);
    shape->setStyleSheet("background-color: silver");
    auto* legendText = new QLabel(this);
    legendText->setObjectName("lblLocked");
    legend->addWidget(shape);
    legend->addWidget(legendText);
    column->addWidget(whoBox);
    column->addWidget(firmType);
    column->addLayout(legend);
    column->addStretch(1);
    listLayout()->addLayout(column);
}

// Groups stand on the left with their details, the members of the current group on the right. The
// two queries are joined as master and detail, so moving in the left list changes the right one.
void TfmPayableAccount::buildGroupPage() {
    auto* page = new QWidget;
    page->setObjectName("tsClientGroups");
    pctrlObject_->addTab(page, QString());
    auto* split = new QSplitter(page);
    (new QVBoxLayout(page))->addWidget(split);
    framework::QueryDataSet* groups = CreateQuery("qryClientGroup");
    framework::QueryDataSet* members = CreateQuery("qryClientOfGroup");
    groups_ = std::make_unique<framework::MarkedList>(
        *this, *groups,
        framework::ListSpec{
            .from = "(SELECT G.*, '[' || G.CLIENT_GROUP_ID || '] ' || G.CLIENT_GROUP_NAME AS "
                    "CLC_CLIENT_GROUP_CAPTION FROM &SHEMA.V_ZOLV_PBL_CLIENT_GROUP G) V",
            .columns = {{"CLC_CLIENT_GROUP_CAPTION", &texts::rstrPblColGroup}},
            .hidden = {"CLIENT_GROUP_ID", "CLIENT_GROUP_NAME", "FREQUENCY", "DURATION",
                       "QUANTITY_DURATION", "DESCRIPTION"},
            .orderBy = "CLIENT_GROUP_ID, CLIENT_GROUP_NAME",
            .marked = true,
            .hint = &texts::rstrPblClientGroups,
            .queryName = "qryClientGroup"});
    members_ = std::make_unique<framework::MarkedList>(
        *this, *members,
        framework::ListSpec{.from = clientSource("V_ZOLV_PBL_CLIENT_GROUP_LOCK"),
                            .columns = clientColumns(),
                            .hidden =
                                [] {
                                    // Copies the common list and adds the group's id, which must
                                    // be in the row for the link to the master but isn't worth a
                                    // column.
                                    std::vector<std::string> h = kClientHidden;
                                    h.push_back("CLIENT_GROUP_ID");
                                    return h;
                                }(),
                            .orderBy = "CLIENT_STATUS, CLIENT_ID",
                            .marked = true,
                            .hint = &texts::rstrPblClients,
                            .queryName = "qryClientOfGroup"});
    // Links the members to the group row the cursor is on, through CLIENT_GROUP_ID on both sides.
    members->setMasterSource(groups, "CLIENT_GROUP_ID", "CLIENT_GROUP_ID");
    groups_->grid()->setObjectName("plgrdClientGroup");
    members_->grid()->setObjectName("plgrdClientOfGroup");
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(groups_->grid(), 1);
    auto* infoBox = new QGroupBox(left);
    infoBox->setObjectName("gbGroupInfo");
    groupInfo_ = new QPlainTextEdit(infoBox);
    groupInfo_->setObjectName("mmGroupInfo");
    groupInfo_->setReadOnly(true);
    groupInfo_->setMaximumHeight(90);
    (new QVBoxLayout(infoBox))->addWidget(groupInfo_);
    leftColumn->addWidget(infoBox);
    using texts::rstr_fmtcnf_AddAllClientsToGrp, texts::rstr_msg_DelClientFromGroup,
        texts::rstr_msg_DelAllClientsFromGroup, texts::rstr_fmtcnf_DelGrp;
    leftColumn->addWidget(framework::actionBar(
        left, "tbGroups",
        {framework::operationAction(*this, "actClientGroupCreation", [this] { editGroup(false); }),
         framework::operationAction(*this, "actClientGroupUpdating", [this] { editGroup(true); }),
         framework::operationAction(*this, "actClientGroupDel", [this] {
             // The group operations share groupAction and differ in the question asked and the
             // name of the database procedure. The texts brought in by the using declaration above
             // are those questions.
             groupAction(rstr_fmtcnf_DelGrp, false, "CLIENT_GROUP_DELETING", false);
         })}));
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(members_->grid(), 1);
    rightColumn->addWidget(framework::actionBar(
        right, "tbGroupClients",
        {framework::operationAction(*this, "actGroupClientIns", [this] { editMembers(); }),
         framework::operationAction(*this, "actGroupClientAllAdd",
                                    [this] {
                                        groupAction(rstr_fmtcnf_AddAllClientsToGrp, false,
                                                    "ADD_ALL_IN_GROUP", false);
                                    }),
         framework::operationAction(*this, "actGroupClientDel",
                                    [this] {
                                        groupAction(rstr_msg_DelClientFromGroup, true,
                                                    "DELETE_CLIENT_FROM_GROUP", true);
                                    }),
         framework::operationAction(*this, "actGroupClientAllDel", [this] {
             groupAction(rstr_msg_DelAllClientsFromGroup, false, "REMOVE_ALL_FROM_GROUP", false);
         })}));
    split->addWidget(left);
    split->addWidget(right);
    for (framework::MarkedList* list : {groups_.get(), members_.get()}) list->countLabel()->hide();
    // Delays the details until the cursor rests. Starting a running timer begins its 400 ms again,
    // so passing ten groups quickly fills the panel once, 400 ms after the last of them.
    groupTimer_ = new QTimer(this);
    groupTimer_->setSingleShot(true);
    groupTimer_->setInterval(400);
    QObject::connect(groupTimer_, &QTimer::timeout, this, [this] { showGroupInfo(); });
    // The handler ignores its data set and captures the window, so the same lambda can serve both
    // scrolling and opening.
    auto restart = [this](data::DataSet&) { groupTimer_->start(); };
    groups->events().afterScroll = restart;
    // The list may already have put its own handler on afterOpen, so that one is kept and called
    // first; replacing it outright would lose whatever the list does when it opens.
    auto opened = groups->events().afterOpen;
    groups->events().afterOpen = [opened, restart](data::DataSet& ds) {
        if (opened) opened(ds);
        restart(ds);
    };
}

// Builds the account list, its actions, the filters by type and invoice, and the comment panel.
// The query's calculated fields and events are set up before FormShow opens it.
void TfmPayableAccount::buildAccountPage() {
    auto* page = new QWidget;
    page->setObjectName("tsAccounts");
    pctrlObject_->addTab(page, QString());
    auto* column = new QVBoxLayout(page);
    framework::QueryDataSet* query = CreateQuery("qryPayable");
    // These two columns aren't in the select: they are declared as calculated here, filled by
    // onCalcFields below and named again in the list's calculated entry.
    for (const char* calculated : {"CLC_PERIOD", "INVOICE_CAPTION"})
        query->addFieldDef(
            {calculated, data::FieldType::String, 100, false, data::FieldKind::Calculated});
    // Fills both calculated fields from other fields of the same row. Each is set even when there
    // is nothing to show, to an empty string, so no text from another row can remain.
    query->events().onCalcFields = [](data::DataSet& ds) {
        const core::FormatSettings& fs = ds.formatSettings();
        auto text = [&](const char* field) { return ds.fieldByName(field).asString(); };
        const std::int64_t type = ds.fieldByName("ACCOUNT_TYPE").asInteger();
        std::string period;
        // Types 1 and 3 are the ones with a period, by period and by contract in the register's
        // wording. The test looks at the start alone, so an account of these types without a start
        // shows no period.
        if ((type == 1 || type == 3) && !ds.fieldByName("BEGIN_ACNT_PRD").isNull())
            period = core::FormatDateTime("ddddd hh:nn:ss",
                                          ds.fieldByName("BEGIN_ACNT_PRD").asDateTime(), fs) +
                     " - " +
                     core::FormatDateTime("ddddd hh:nn:ss",
                                          ds.fieldByName("END_ACNT_PRD").asDateTime(), fs);
        ds.fieldByName("CLC_PERIOD").setValue(period);
        std::string invoice;
        if (!ds.fieldByName("INVOICE_ID").isNull()) {
            // A divider is written just when its affix is there. With prefix "A", prefix divider
            // "-", number 15 and no suffix the caption is "№ A-15 от " and the invoice's date,
            // whatever the suffix divider holds.
            const std::string prefix = text("INVOICE_PREFIX"), suffix = text("INVOICE_SUFFIX");
            invoice =
                "№ " + prefix + (prefix.empty() ? "" : text("PREF_DIVIDER")) +
                text("INVOICE_NUMBER") + (suffix.empty() ? "" : text("SUFF_DIVIDER")) + suffix +
                " от " +
                core::FormatDateTime("ddddd", ds.fieldByName("INVOICE_DATE").asDateTime(), fs);
        }
        ds.fieldByName("INVOICE_CAPTION").setValue(invoice);
    };
    // The select adds the client's caption and the date of the latest payment, which is null for
    // an account without payments. Many fields are hidden yet needed: the calculated captions, the
    // lock colours, the enabling of actions and the comment panel all read them from the row.
    accounts_ = std::make_unique<framework::MarkedList>(
        *this, *query,
        framework::ListSpec{
            .from = "(SELECT P.*, 0 AS P_UPDATE, '[' || P.CLIENT_ID || '] ' || P.CLIENT_NAME AS "
                    "CLC_CLIENT_NAME, (SELECT MAX(M.PAYMENT_DATE) FROM "
                    "&SHEMA.V_ZOLV_PBL_PAYABLE_PAYMENT M WHERE M.PAYABLE_ID = P.PAYABLE_ID) AS "
                    "PAYABLE_DATE FROM &SHEMA.V_ZOLV_PBL_PAYABLE_LOCK P) V",
            .columns = {{"CAPTION_NUMBER", &texts::rstrPblColCaptionNumber},
                        {"PAYABLE_NUMBER", &texts::rstrPblColNumber},
                        {"DATE_PAYABLE", &texts::rstrPblColDate},
                        {"CLC_CLIENT_NAME", &texts::rstrPblColClient},
                        {"AMOUNT", &texts::rstrPblColAmount},
                        {"CLC_PERIOD", &texts::rstrPblColPeriod},
                        {"INVOICE_CAPTION", &texts::rstrPblColInvoice},
                        {"CASH_DATE", &texts::rstrPblColCashDate},
                        {"CURRENCY_NAME", &texts::rstrPblColCurrency},
                        {"PAYABLE_DATE", &texts::rstrPblColPaymentDate},
                        {"E_MAIL", &texts::rstrPblColEmail},
                        {"DOGOVOR", &texts::rstrPblColContract},
                        {"USER_NAME", &texts::rstrPblColAuthor},
                        {"DATE_CREATION", &texts::rstrPblColCreated}},
            .hidden = {"P_UPDATE",        "PAYABLE_ID",
                       "CLIENT_ID",       "CLIENTTYPE",
                       "NAME_CL",         "CLIENT_NAME",
                       "CLIENT_STATUS",   "NAME",
                       "BEGIN_ACNT_PRD",  "END_ACNT_PRD",
                       "USE_CONTRACT",    "COMMENTARY",
                       "CURRENCY_ID",     "PAYABLE_DOC_ID",
                       "INVOICE_DATE",    "INVOICE_NUMBER",
                       "ACCOUNT_TYPE",    "INVOICE_ID",
                       "INVOICE_PREFIX",  "INVOICE_SUFFIX",
                       "CLIENT_CONTRACT", "INVOICE_CLIENT_NAME",
                       "USER_ID",         "AMOUNT_OF_PAYAMENT",
                       "PREFIX",          "SUFFIX",
                       "PREF_DIVIDER",    "SUFF_DIVIDER",
                       "LOCK_USER_ID",    "SESSION_ID",
                       "CLIENT_LOCK",     "ID_FIRM_BUYER"},
            .orderBy = "CAPTION_NUMBER",
            .marked = true,
            .hint = &texts::rstrPblAccounts,
            .queryName = "OraQuery1",
            .calculated = {"CLC_PERIOD", "INVOICE_CAPTION"}});
    accounts_->grid()->setObjectName("plgrdPayable");
    column->addWidget(accounts_->grid(), 1);
    // The window's filter panel counts the records; the list's own count would lie loose over
    // the window's top.
    accounts_->countLabel()->hide();
    // The three deletions are the items of the delete button's menu; the payment and the date
    // actions lock their client themselves, so they are plain window actions.
    auto* deleteButton = new QToolButton(page);
    deleteButton->setObjectName("btnPayableDel");
    deleteButton->setPopupMode(QToolButton::InstantPopup);
    auto* deleteMenu = new QMenu(deleteButton);
    const char* deletions[] = {"actPayableDel", "actPBLInvoiceDel", "actInvoiceDel"};
    // The index is the mode handed to deleteAccounts: 0 the accounts, 1 accounts and invoices, 2
    // the invoices, as the captions in SetTexts name them. Reordering the names changes what the
    // items do.
    for (int mode = 0; mode < 3; ++mode) {
        // Owned by the menu, which hangs below the window through the button and the page. That is
        // enough for action() to find it by name, because findChild searches the whole tree.
        auto* a = new QAction(deleteMenu);
        a->setObjectName(deletions[mode]);
        QObject::connect(a, &QAction::triggered, this, [this, mode] { deleteAccounts(mode); });
        deleteMenu->addAction(a);
    }
    deleteButton->setMenu(deleteMenu);
    auto* cashDate = new QAction(this);
    cashDate->setObjectName("actSetCashDate");
    QObject::connect(cashDate, &QAction::triggered, this, [this] { setCashDate(); });
    auto* payments = new QAction(this);
    payments->setObjectName("actConfirmationOfPayment");
    QObject::connect(payments, &QAction::triggered, this, [this] { bindPayments(); });
    auto* synchronize = new QAction(this);
    synchronize->setObjectName("actSynchronize");
    QObject::connect(synchronize, &QAction::triggered, this, [this] { synchronizeDocument(); });
    // Creating, changing and viewing an account open the wizard, which locks its client.
    auto plain = [this](const char* name, std::function<void()> handler) {
        // Owned by the window, so the three actions live as long as it does and are found by name
        // when their texts and states are set.
        auto* a = new QAction(this);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    QAction* insert = plain("actPayableIns", [this] { createAccount(); });
    QAction* update = plain("actPayableUpd", [this] { changeAccount(false); });
    QAction* preview = plain("actPreview", [this] { changeAccount(true); });
    QObject::connect(accounts_->grid(), &QTableView::doubleClicked, this, [this, update, preview] {
        // Ctrl is read at the moment of the double click and turns the change of an account into a
        // mere view of it.
        QAction* a =
            QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) ? preview : update;
        // Holds the double click to the same rights as the buttons: a row updateAccountActions has
        // barred from change isn't opened for change this way either.
        if (a->isEnabled()) a->trigger();
    });
    auto* actions = new QHBoxLayout;
    actions->addWidget(framework::actionBar(page, "tbPayable", {insert, update, preview}));
    actions->addWidget(deleteButton);
    actions->addWidget(framework::actionBar(page, "tbAccounts", {payments, cashDate, synchronize}),
                       1);
    column->addLayout(actions);
    auto* bottom = new QHBoxLayout;
    auto* typeBox = new QGroupBox(page);
    typeBox->setObjectName("gbAccountType");
    auto* typeLayout = new QGridLayout(typeBox);
    // The row index is the ACCOUNT_TYPE value, which also picks the colour, the caption and the
    // place in the filter's array. A new type therefore needs all of these widened together.
    for (int type = 0; type < 4; ++type) {
        auto* shape = new QLabel(typeBox);
        shape->setFixedSize(16, 16);
        // Type 2 has no colour of its own, so its sample takes the palette's base colour, as the
        // window has it while being built.
        const QColor colour = kTypeColours[type].value_or(palette().color(QPalette::Base));
        shape->setStyleSheet(QString("background-color: %1").arg(colour.name()));
        // The name is a temporary string, which lasts until the call ends; that suffices because
        // setObjectName makes its own QString of it.
        accountTypes_[type] =
            namedCheckBox(typeBox, ("chkType" + std::to_string(type)).c_str(), true);
        typeLayout->addWidget(shape, type, 0);
        typeLayout->addWidget(accountTypes_[type], type, 1);
    }
    auto* invoiceBox = new QGroupBox(page);
    invoiceBox->setObjectName("gbInvoice");
    auto* invoiceLayout = new QVBoxLayout(invoiceBox);
    invoiceMade_ = namedCheckBox(invoiceBox, "chkInvoiceMade", true);
    invoiceNotMade_ = namedCheckBox(invoiceBox, "chkInvoiceNotMade", true);
    invoiceLayout->addWidget(invoiceMade_);
    invoiceLayout->addWidget(invoiceNotMade_);
    invoiceLayout->addStretch(1);
    // The type and invoice boxes lead to the same full ApplyFilter, since GetAccountFilter reads
    // the state of all six together.
    for (QCheckBox* box : {accountTypes_[0], accountTypes_[1], accountTypes_[2], accountTypes_[3],
                           invoiceMade_, invoiceNotMade_})
        QObject::connect(box, &QCheckBox::clicked, this, [this] {
            runAction("fmPayableAccount.AccountFilterClick", [this] { ApplyFilter(); });
        });
    auto* commentBox = new QGroupBox(page);
    commentBox->setObjectName("gbCommentary");
    commentary_ = new QPlainTextEdit(commentBox);
    commentary_->setObjectName("mmCommentary");
    commentary_->setReadOnly(true);
    (new QVBoxLayout(commentBox))->addWidget(commentary_);
    bottom->addWidget(typeBox);
    bottom->addWidget(invoiceBox);
    bottom->addWidget(commentBox, 1);
    column->addLayout(bottom);
    // Same delay as for the group details: the comment appears 400 ms after the last move.
    commentaryTimer_ = new QTimer(this);
    commentaryTimer_->setSingleShot(true);
    commentaryTimer_->setInterval(400);
    QObject::connect(commentaryTimer_, &QTimer::timeout, this, [this] { showCommentary(); });
    // The comment may wait, the actions may not: their state is set on the move itself, so a
    // button can't be pressed with the state of the previous row.
    auto changed = [this](data::DataSet&) {
        commentaryTimer_->start();
        updateAccountActions();
    };
    query->events().afterScroll = changed;
    auto opened = query->events().afterOpen;
    // Display formats are set here because they belong to fields that the opened query provides; a
    // field that isn't there is skipped. The common handler runs last, so the panel and the
    // actions also match the first row after opening.
    query->events().afterOpen = [opened, changed](data::DataSet& ds) {
        if (opened) opened(ds);
        const std::pair<const char*, const char*> formats[] = {{"AMOUNT", "#,##0.00"},
                                                               {"DATE_CREATION", "ddddd hh:nn:ss"}};
        for (auto [name, format] : formats)
            if (data::Field* f = ds.findField(name)) f->setDisplayFormat(format);
        changed(ds);
    };
}

// Gives a grid its row colours. A grid whose model isn't a DataSetModel is left as it is. The
// function stored in the model captures the window and copies the field name, so the caller's
// pointer isn't needed later.
void TfmPayableAccount::colourRows(QTableView* grid, const char* userField, bool byType) {
    auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
    if (!model) return;
    const std::string user = userField;
    model->setCellColours(
        [this, user, byType](const data::DataSet& ds, const data::Field& field, int row) {
            data::DataSetModel::CellColours c;
            // The mark column keeps its normal look, so that ticks stay readable on locked and
            // coloured rows.
            if (field.name() == framework::kRCheckField) return c;
            // A lock outranks the type: a locked account is grey, whatever its type, and shows its
            // type colour again once the lock is gone.
            if (lockedByOther(ds, row, user.c_str())) {
                c.background = QColor(Qt::lightGray);
            } else if (byType) {
                const std::int64_t type = intAt(ds, row, "ACCOUNT_TYPE");
                // Types outside 0 to 3 and type 2, whose entry is empty, leave the default
                // colours. The range test must come first, as the type is used as an index.
                if (type >= 0 && type < 4 && kTypeColours[type]) {
                    c.background = kTypeColours[type];
                    c.foreground = palette().color(QPalette::WindowText);
                }
            }
            return c;
        });
}

// A lock of the window's own session is not shown; another session's is, the same user's too.
bool TfmPayableAccount::lockedByOther(const data::DataSet& ds, int row,
                                      const char* userField) const {
    // For own user 7 in session 100, a lock by 7 in session 100 gives false, one by 7 in session
    // 101 gives true, and so does a lock without a user. Any CLIENT_LOCK value but 1 means the row
    // isn't locked.
    if (intAt(ds, row, "CLIENT_LOCK") != 1) return false;
    return isNull(ds, row, userField) || intAt(ds, row, userField) != ownUser_ ||
           intAt(ds, row, "SESSION_ID") != ownSession_;
}

// The procedures are registered without a name or key, so their order is what ties each to its
// right. A new one inserted between them would shift the rights of those after it.
void TfmPayableAccount::FillFuncAccessList() {
    AddAccessProc([this](bool on) { rights_.create = on; });
    AddAccessProc([this](bool on) { rights_.editOthers = on; });
    AddAccessProc([this](bool on) { rights_.deleteOthers = on; });
    AddAccessProc([this](bool on) { rights_.invoice = on; });
    AddAccessProc([this](bool on) { rights_.bindPayments = on; });
    AddAccessProc([this](bool on) { canMail_ = on; });
    AddAccessProc([this](bool on) { canEditServices_ = on; });
    AddAccessProc([this](bool on) { canEditGroups_ = on; });
}

void TfmPayableAccount::FormCreate() {
    ReportWindow::FormCreate();
    // One entry for each report, all "Excel"; the count comes from the base class, so the vector
    // follows the number of reports.
    SetReportKinds(std::vector<std::string>(std::size_t(ReportCount()), "Excel"));
    FNameFld = "CLC_CLIENT_NAME";
    Panel5()->hide();
}

// Fills the window once it is shown. Without a database session the reading is skipped and the
// rest still runs, so the window appears with closed lists and its actions set accordingly.
void TfmPayableAccount::FormShow() {
    ReportWindow::FormShow();
    if (GetSessionQuietly()) {
        // Read before the lists open: the lock colours and the test for own accounts compare rows
        // with these two values, and opening already triggers the account list's handlers.
        ownSession_ = pblMain_->execFunc("GET_SESSION").toInt64();
        ownUser_ = paramPack_->variable("USER_ID").toInt64();
        // Read here and kept; updateGroupActions offers adding all clients to a group when the
        // answer was 1.
        freeClientsExist_ = pblMain_->execFunc("GET_FREE_COUNT_CLNT").toInt64() == 1;
        groups_->open();
        members_->open();
        accounts_->open();
        // The given pairs are the defaults, with the client role ticked alone. Names and order
        // must match what SaveFormSettings writes, because the result is applied by index.
        const settings::FormSettings::CheckStates stored = formSettings().LoadGroupBoxState(
            GetShemaQuietly(), "fmPayableAccount", "gbFirmType",
            {{"chkCTClient", true}, {"chkCTCONSIGNEE", false}, {"chkCTBuyer", false}});
        for (std::size_t i = 0; i < stored.size() && i < 3; ++i)
            firmRoles_[i]->setChecked(stored[i].second);
    }
    chkIsInvoiceCreate_->setEnabled(rights_.invoice);
    // The date comes from the database server, so a wrong clock on the workstation doesn't get
    // into the invoice date.
    if (GetSessionQuietly()) dtInvoiceDate_->setDate(widgets::GetDBCurrDate(*GetSession()));
    invoiceCreationClicked();
    SetReportsPageControl(pctrlObject_);
    // Makes the next call do its work even if clientReportMode_ already holds true; otherwise it
    // could return early and leave the reports as they were.
    modeShown_ = false;
    SetClientReportMode(true);
    // Comes after the stored role boxes are restored, because the filter is composed from their
    // state.
    ApplyFilter();
    updateAccountActions();
    updateGroupActions();
}

// The role boxes are stored under the schema's name, so without a schema they are skipped; the
// base class saves its own settings in either case.
void TfmPayableAccount::SaveFormSettings() {
    if (!GetShemaQuietly().empty()) {
        settings::FormSettings::CheckStates states;
        for (int i = 0; i < 3; ++i) states.emplace_back(kRoleBoxes[i], firmRoles_[i]->isChecked());
        formSettings().SaveGroupBoxState(GetShemaQuietly(), "fmPayableAccount", "gbFirmType",
                                         states);
    }
    ReportWindow::SaveFormSettings();
}

// Sets the captions from the text bank and can be repeated. Widgets with such texts are excluded
// from the form's own translation, so that it doesn't work on them as well.
void TfmPayableAccount::SetTexts() {
    ReportWindow::SetTexts();
    using textbank::qs;
    pctrlObject_->setTabText(0, qs(texts::rstrPblClients));
    pctrlObject_->setTabText(1, qs(texts::rstrPblClientGroups));
    pctrlObject_->setTabText(2, qs(texts::rstrPblAccounts));
    for (framework::MarkedList* list : {groups_.get(), members_.get(), accounts_.get()}) {
        list->applyTitles();
        ExcludeFromTranslation(list->grid());
    }
    // Lookups like this one rely on the object names given in the build functions, and the result
    // is used directly. Renaming such a widget there means renaming it here too.
    findChild<QGroupBox*>("WHOBox")->setTitle(qs(texts::rstrPblWho));
    const textbank::NamedText* whoTexts[] = {&texts::rstrPblFirms, &texts::rstrPblPersons,
                                             &texts::rstrPblAll};
    for (int i = 0; i < 3; ++i) who_[i]->setText(qs(*whoTexts[i]));
    findChild<QGroupBox*>("gbFirmType")->setTitle(qs(texts::rstrPblFirmType));
    const textbank::NamedText* roleTexts[] = {&texts::rstrPblCTClient, &texts::rstrPblCTConsignee,
                                              &texts::rstrPblCTBuyer};
    for (int i = 0; i < 3; ++i) firmRoles_[i]->setText(qs(*roleTexts[i]));
    findChild<QLabel*>("lblLocked")->setText(qs(texts::rstrPblLocked));
    chkIsInvoiceCreate_->setText(qs(texts::rstrPblCreateInvoice));
    chkIsInvoiceCreate_->setToolTip(qs(texts::rstrPblCreateInvoiceHint));
    findChild<QLabel*>("lblNextInvNum")->setText(qs(texts::rstrPblNextNumber));
    findChild<QLabel*>("lblInvoiceDate")->setText(qs(texts::rstrPblInvoiceDate));
    chkHideGoodsSellerResolver_->setText(qs(texts::rstrPblHideGoodsParties));
    if (QAction* refresh = action("acRefreshInvNum")) {
        refresh->setText(qs(texts::rstrPblRefreshNumberHint));
        refresh->setToolTip(qs(texts::rstrPblRefreshNumberHint));
        ExcludeFromTranslation(refresh);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkIsInvoiceCreate_, chkHideGoodsSellerResolver_})
        ExcludeFromTranslation(w);
    chkShowPBLType_->setText(qs(texts::rstrPblShowType));
    chkShowPBLType_->setToolTip(qs(texts::rstrPblShowTypeHint));
    ExcludeFromTranslation(chkShowPBLType_);
    findChild<QGroupBox*>("gbAccountType")->setTitle(qs(texts::rstrPblAccountType));
    const textbank::NamedText* typeTexts[] = {&texts::rstrPblTypeAmount, &texts::rstrPblTypePeriod,
                                              &texts::rstrPblTypeLines,
                                              &texts::rstrPblTypeContract};
    for (int i = 0; i < 4; ++i) accountTypes_[i]->setText(qs(*typeTexts[i]));
    findChild<QGroupBox*>("gbInvoice")->setTitle(qs(texts::rstrPblInvoiceBox));
    invoiceMade_->setText(qs(texts::rstrPblInvoiceMade));
    invoiceNotMade_->setText(qs(texts::rstrPblInvoiceNotMade));
    findChild<QGroupBox*>("gbCommentary")->setTitle(qs(texts::rstrPblMoreInfo));
    findChild<QGroupBox*>("gbGroupInfo")->setTitle(qs(texts::rstrPblMoreInfo));
    const std::pair<const char*, const textbank::NamedText*> actions[] = {
        {"actPayableIns", &texts::rstrPblAdd},
        {"actPayableUpd", &texts::rstrPblEdit},
        {"actPreview", &texts::rstrPblView},
        {"actPayableDel", &texts::rstrPblDeleteAccountsItem},
        {"actPBLInvoiceDel", &texts::rstrPblDeleteBothItem},
        {"actInvoiceDel", &texts::rstrPblDeleteInvoicesItem},
        {"actConfirmationOfPayment", &texts::rstrPblPayments},
        {"actSetCashDate", &texts::rstrPblPayDate},
        {"actSynchronize", &texts::rstrPblSynchronize},
        {"actClientGroupCreation", &texts::rstrPblGroupNew},
        {"actClientGroupUpdating", &texts::rstrPblGroupChange},
        {"actClientGroupDel", &texts::rstrPblGroupDelete},
        {"actGroupClientAllAdd", &texts::rstrPblMemberAddAll},
        {"actGroupClientIns", &texts::rstrPblMembers},
        {"acPBLServices", &texts::rstrPblSettings},
        {"actGroupClientDel", &texts::rstrPblMemberDelete},
        {"actGroupClientAllDel", &texts::rstrPblMemberDeleteAll}};
    // Names without a matching action are passed over, so the table may hold more than the window
    // has built.
    for (auto [name, text] : actions)
        if (QAction* a = action(name)) {
            a->setText(qs(*text));
            ExcludeFromTranslation(a);
        }
    if (auto* b = findChild<QToolButton*>("btnPayableDel")) {
        b->setText(qs(texts::rstrPblDelete));
        ExcludeFromTranslation(b);
    }
}

// Just moves the tab. The resulting currentChanged signal runs pageChanged, which sets payMode_;
// assigning it here would leave the data set and the filter on the old page.
void TfmPayableAccount::SetPayMode(TPayMode mode) {
    if (mode == payMode_) return;
    pctrlObject_->setCurrentIndex(int(mode));
}

// Moves the window's state to the new page. The steps depend on their order: the old data set is
// released first, then mode, master and current data set are set, and filtering comes last.
void TfmPayableAccount::pageChanged(int page) {
    // The current data set is still that of the page being left; its filter is cleared so that it
    // doesn't linger there unseen.
    if (data::DataSet* current = CurrentDataSet()) current->setFilter({});
    payMode_ = TPayMode(page);
    // The remembered role part belonged to the filter of the old data set and mustn't be looked
    // for in the new one.
    firmTypeFilterPart_.clear();
    switch (payMode_) {
        case TPayMode::mCln:
            SetMasterQuery(nullptr);
            SetCurrentDataSet(OraQuery1());
            break;
        case TPayMode::mGrpCln:
            SetMasterQuery(&groups_->query());
            SetCurrentDataSet(&members_->query());
            // Filled at once, without the timer's delay, since the page has just come to the
            // front.
            showGroupInfo();
            break;
        case TPayMode::mPay:
            SetMasterQuery(nullptr);
            SetCurrentDataSet(&accounts_->query());
            break;
    }
    if (data::DataSet* current = CurrentDataSet(); current && current->active()) {
        // The row number is kept over the refresh to bring the cursor back to its place. It is a
        // position, not a key, so after a change of rows by others it may be another record.
        const int recNo = current->recNo();
        current->refresh();
        current->setRecNo(recNo);
    }
    FMasterDetail = payMode_ == TPayMode::mGrpCln;
    SetClientReportMode(payMode_ != TPayMode::mPay);
    ApplyFilter();
    UpdateTopPanel();
}

// The document reports run over accounts, the creation of accounts over clients and groups; the
// register over either. A report that becomes unavailable is unticked.
void TfmPayableAccount::SetClientReportMode(bool value) {
    // Returning early spares the ticks when the mode stays the same. The first call has no earlier
    // state to compare with, hence the second flag.
    if (modeShown_ && value == clientReportMode_) return;
    modeShown_ = true;
    clientReportMode_ = value;
    for (int i = 0; i < ReportCount(); ++i) {
        const framework::TReportObject* o = ReportObject(i);
        // The register is left alone, tick included, because it accepts clients and accounts
        // alike.
        if (!o || o->Index == kRegister) continue;
        // On the client and group pages the creation of accounts is enabled if the user has the
        // right and the document reports are off; on the account page it is the reverse, whatever
        // that right.
        const bool enabled = o->Index == kCreateAccounts ? value && rights_.create : !value;
        SetReportEnabled(i, enabled);
        // Runs for the reports that become available as well, so after a change of mode none of
        // those handled here starts out ticked.
        SetReportChecked(i, false);
    }
}

// Prints the register. While it runs, registerRun_ makes reportRows deliver the register's rows in
// place of the marked ones.
void TfmPayableAccount::buildRegister(framework::ReportRequest& request) {
    const bool showType = chkShowPBLType_->isChecked();
    registerRun_ = true;
    // Clears the flag on the way out, by an exception too. If it stayed set, the next report would
    // get register rows.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{registerRun_};
    reportengine::sheetReport(
        {.workbook = "payable_account.xls",
         .sheet = "payable_register",
         .groupBy = {"client_caption"},
         .prepare = [showType](reportengine::TEXLReport& report, framework::ReportRequest&) {
             // The type is part of the rows in any case; when it isn't wanted, its column gets
             // width 0 after the sheet is built, so the template needs no second form.
             if (!showType)
                 report.OnAfterBuild = [](reportengine::TEXLReport&, sheet::Worksheet& sheet, int,
                                          int) { sheet.setColumnWidth(8, 0); };
         }})(request);
}

// The register's rows: every account of each marked client, or each marked account, through
// PAYABLE_REGISTER; the other reports take the marked rows as they are.
std::unique_ptr<data::DataSet> TfmPayableAccount::reportRows() {
    std::unique_ptr<data::DataSet> items = ReportWindow::reportRows();
    // Other reports, and a base class result without rows, pass through untouched.
    if (!registerRun_ || !items) return items;
    auto rows = std::make_unique<data::MemTable>();
    // The order here is the order of the values in appendRecord below; a field added in one place
    // must be added at the same position in the other. Strings get a length of 255.
    const std::pair<const char*, data::FieldType> fields[] = {
        {"client_id", data::FieldType::Integer},     {"client_status", data::FieldType::Integer},
        {"date_of", data::FieldType::DateTime},      {"period", data::FieldType::String},
        {"amount", data::FieldType::Float},          {"vat_amount", data::FieldType::Float},
        {"client_caption", data::FieldType::String}, {"Num", data::FieldType::String},
        {"InvoiceCaption", data::FieldType::String}, {"account_type", data::FieldType::Integer},
        {"PayableType", data::FieldType::String}};
    for (auto [name, type] : fields)
        rows->addFieldDef({name, type, type == data::FieldType::String ? 255 : 0});
    rows->open();
    const char* const typeNames[] = {"на сумму", "за период", "на предмет", "по договору"};
    // The mode is tested as well as the field, because the client lists carry a PAYABLE_ID of
    // their own and would otherwise look like accounts.
    const bool byAccount = items->findField("PAYABLE_ID") && payMode_ == TPayMode::mPay;
    const core::FormatSettings& fs = OraQuery1()->formatSettings();
    for (items->first(); !items->eof(); items->next()) {
        const core::Variant client = items->fieldByName("CLIENT_ID").value();
        const core::Variant kind = items->fieldByName("CLIENT_STATUS").value();
        const std::string caption =
            "[" + client.toString() + "] " + items->fieldByName("CLIENT_NAME").asString();
        // On the account page the account's id goes in as the third parameter; elsewhere it is an
        // empty value, which asks for all accounts of the client. One marked client with three
        // accounts thus gives three rows.
        const db::RowSet accounts = pblMain_->execCursor(
            "PAYABLE_REGISTER",
            {client, kind, byAccount ? items->fieldByName("PAYABLE_ID").value() : core::Variant()});
        for (const db::Row& a : accounts.rows()) {
            // Reads a column of the cursor by name, so the order of the procedure's columns
            // doesn't matter.
            const auto at = [&](const char* column) {
                return a[std::size_t(accounts.columnIndex(column))];
            };
            const std::int64_t type = at("ACCOUNT_TYPE").toInt64();
            std::string period;
            // Same rule as the list's period column, but with a fixed date pattern, so the printed
            // register doesn't follow the display format of the list.
            if ((type == 1 || type == 3) && !at("BEGIN_ACNT_PRD").isNull())
                period = core::FormatDateTime("dd.mm.yyyy hh:nn:ss",
                                              at("BEGIN_ACNT_PRD").toDateTime(), fs) +
                         " - " +
                         core::FormatDateTime("dd.mm.yyyy hh:nn:ss",
                                              at("END_ACNT_PRD").toDateTime(), fs);
            // The client's values are repeated on each of its accounts, because the report groups
            // by client_caption. A type outside 0 to 3 gets an empty name, not a read past the
            // array.
            rows->appendRecord({client, kind, at("DATE_PAYABLE"), period, at("AMOUNT"),
                                at("VAT_AMOUNT"), caption, at("CAPTION_NUMBER").toString(),
                                at("INVOICE_CAPTION"), type,
                                type >= 0 && type < 4 ? typeNames[type] : ""});
        }
    }
    return rows;
}

// On the group page the marks that count are those of the groups, not of the members, which are
// the current data set there. The rows are read by index, so the cursor doesn't move and no scroll
// event fires. A list without the mark field counts as unmarked.
bool TfmPayableAccount::HasMarkedRecords() {
    if (payMode_ != TPayMode::mGrpCln) return ReportWindow::HasMarkedRecords();
    const data::DataSet& groups = groups_->query();
    const data::Field* mark = groups.findField(framework::kRCheckField);
    for (int row = 0; mark && groups.active() && row < groups.recordCount(); ++row)
        if (groups.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// The radio buttons share one parent and so exclude one another; the first checked one decides.
// With none checked there is no restriction.
std::string TfmPayableAccount::GetMainFilter() {
    for (int i = 0; i < 3; ++i)
        if (who_[i]->isChecked()) return mainFilter(ClientKindChoice(i));
    return {};
}

// Empty on the client and group pages, so the account boxes have no effect there even though they
// keep their state.
std::string TfmPayableAccount::GetAccountFilter() const {
    if (payMode_ != TPayMode::mPay) return {};
    std::array<bool, 4> types{};
    for (int i = 0; i < 4; ++i) types[i] = accountTypes_[i]->isChecked();
    return accountFilter(types, invoiceMade_->isChecked(), invoiceNotMade_->isChecked());
}

// Composes the filter of the current data set by joining the parts that aren't empty: a first and
// a third part without a second give "first AND third". It then adds the firm role part and brings
// the actions up to date.
void TfmPayableAccount::ApplyFilter() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds) return;
    const bool groupMode = payMode_ == TPayMode::mGrpCln;
    std::string filter;
    const std::string selection = GetSelectionFilter();
    // On the group page the selection concerns the groups, so it is left out of the members'
    // filter and applied to the master list below.
    for (const std::string& part : {GetMainFilter(), groupMode ? std::string() : selection,
                                    GetAddFilter(), GetAccountFilter()}) {
        if (part.empty()) continue;
        filter = filter.empty() ? part : filter + " AND " + part;
    }
    if (groupMode) {
        data::DataSet& groups = groups_->query();
        if (groups.filter() != selection) {
            // Filtering is off while the text changes and on again afterwards. The comparison
            // before it avoids refiltering the groups, and with them the members, when the
            // selection is the same.
            groups.setFiltered(false);
            groups.setFilter(selection);
            groups.setFiltered(true);
        }
    }
    if (filter != ds->filter()) {
        ds->setFilter(filter);
        ds->setFiltered(true);
    }
    // At this point the data set's filter is exactly the text composed above, either just set or
    // found equal to it. It contains no role part, so the remembered one must be dropped before
    // firmTypeFilter adds it anew.
    firmTypeFilterPart_.clear();
    // Private persons have no firm type.
    const bool persons = who_[int(ClientKindChoice::Persons)]->isChecked();
    findChild<QGroupBox*>("gbFirmType")->setVisible(!persons);
    if (!persons) firmTypeFilter();
    updateAccountActions();
}

// Replaces the previous role part within the current filter and remembers the new one, which the
// next call needs to find and exchange it. ApplyFilter clears the memory whenever it has rewritten
// the filter as a whole.
void TfmPayableAccount::firmTypeFilter() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds) return;
    std::array<bool, 3> roles{};
    for (int i = 0; i < 3; ++i) roles[i] = firmRoles_[i]->isChecked();
    firmTypeFilterPart_ = replaceFirmTypePart(*ds, firmTypeFilterPart_, roles,
                                              who_[int(ClientKindChoice::All)]->isChecked());
}

// Asks the database whether the account has at least one sale line. Without a session or an
// account the answer is false and no query is sent.
bool TfmPayableAccount::HasSaleLines(const core::Variant& account) {
    if (!GetSessionQuietly() || account.isNull()) return false;
    return !GetSession()
                ->fetch("SELECT SELLING_ID FROM " + GetShema() +
                            ".V_ZOLV_PBL_SELLING WHERE PAYABLE_ID = :P_PAYABLE_ID",
                        {{"P_PAYABLE_ID", account}})
                .empty();
}

// Gathers what matters about the current account and lets accountActions decide, then carries the
// result to the actions. It runs on each move in the list, so it should stay cheap.
void TfmPayableAccount::updateAccountActions() {
    if (!accounts_) return;
    data::DataSet& ds = accounts_->query();
    AccountRow row;
    row.present = ds.active() && !ds.isEmpty();
    if (row.present) {
        row.hasInvoice = !ds.fieldByName("INVOICE_ID").isNull();
        row.hasInvoiceNumber = !ds.fieldByName("INVOICE_NUMBER").isNull();
        // An account without a user isn't an own one; the null is tested first so that it can't be
        // taken for a number equal to ownUser_.
        row.own = !ds.fieldByName("USER_ID").isNull() &&
                  ds.fieldByName("USER_ID").asInteger() == ownUser_;
        row.type = int(ds.fieldByName("ACCOUNT_TYPE").asInteger());
        // Costs a query, so it is asked for type 2 alone, the accounts made up of lines; for the
        // others hasSaleLines keeps its default.
        if (row.type == 2) row.hasSaleLines = HasSaleLines(ds.fieldByName("PAYABLE_ID").value());
    }
    const AccountActions a = accountActions(row, rights_, ds.active());
    const std::pair<const char*, bool> states[] = {{"actPayableIns", a.insert},
                                                   {"actPayableUpd", a.update},
                                                   {"actPreview", a.preview},
                                                   {"actPayableDel", a.remove},
                                                   {"actPBLInvoiceDel", a.remove},
                                                   {"actInvoiceDel", a.remove},
                                                   {"actConfirmationOfPayment", a.payments},
                                                   {"actSetCashDate", a.cashDate},
                                                   {"actSynchronize", a.synchronize}};
    for (auto [name, on] : states)
        if (QAction* act = action(name)) act->setEnabled(on);
    // The menu's button is no action and isn't in the table; it follows the same value as the
    // three items behind it.
    if (auto* b = findChild<QToolButton*>("btnPayableDel")) b->setEnabled(a.remove);
    UpdateTopPanel();
}

// Changing a group needs the right and a real group, that is a row whose id isn't 0. Removing
// members also needs members to be there, and adding all clients needs free ones.
void TfmPayableAccount::updateGroupActions() {
    const data::DataSet& groups = groups_->query();
    const bool hasGroup = groups.active() && !groups.isEmpty() &&
                          groups.fieldByName("CLIENT_GROUP_ID").asInteger() != 0;
    const bool g = hasGroup && canEditGroups_;
    const bool hasMembers = members_->query().active() && !members_->query().isEmpty();
    const std::pair<const char*, bool> states[] = {
        {"actClientGroupCreation", canEditGroups_},
        {"actClientGroupUpdating", g},
        {"actClientGroupDel", g},
        {"actGroupClientIns", g},
        {"actGroupClientDel", g && hasMembers},
        {"actGroupClientAllDel", g && hasMembers},
        {"actGroupClientAllAdd", g && freeClientsExist_}};
    for (auto [name, on] : states)
        if (QAction* a = action(name)) a->setEnabled(on);
}

// Searches all descendants of the window by object name and gives a null pointer when there is
// none, which the callers test.
QAction* TfmPayableAccount::action(const char* name) const {
    return findChild<QAction*>(name);
}

// Shows how often the group is invoiced, in words, and its description below. An empty list or the
// row with id 0 clears the panel. The group actions are refreshed here too, so after a move they
// follow with the timer's delay.
void TfmPayableAccount::showGroupInfo() {
    const data::DataSet& groups = groups_->query();
    std::string info;
    if (groups.active() && !groups.isEmpty() &&
        groups.fieldByName("CLIENT_GROUP_ID").asInteger() != 0) {
        auto number = [&](const char* f) { return groups.fieldByName(f).asInteger(); };
        info = textbank::text(texts::rstrPblInvoiceEvery) + "\n" +
               FrequencyToWords(number("FREQUENCY"), int(number("DURATION")),
                                number("QUANTITY_DURATION")) +
               "\n\n" + groups.fieldByName("DESCRIPTION").asString();
    }
    groupInfo_->setPlainText(textbank::qs(info));
    updateGroupActions();
}

// Takes the comment from the current row when the timer fires; a closed or empty list, as after a
// filter without matches, clears the panel.
void TfmPayableAccount::showCommentary() {
    const data::DataSet& ds = accounts_->query();
    commentary_->setPlainText(ds.active() && !ds.isEmpty()
                                  ? textbank::qs(ds.fieldByName("COMMENTARY").asString())
                                  : QString());
}

}  // namespace prepaybill
