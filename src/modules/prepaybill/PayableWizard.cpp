// The account wizard and the services chooser it opens.

#include "PayableWizard.h"

#include "PrepaybillTexts.h"
#include "SaleLineDialog.h"
#include "ServiceDialog.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "settings/LocalSettings.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include "core/Decimal.h"
#include "core/Format.h"
#include "core/MessageService.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>

namespace prepaybill {

namespace {

// QPlainTextEdit has no maximum length of its own, so the textChanged handler of mmInfo_ cuts the
// text to this many UTF-16 units.
constexpr int kCommentaryLength = 255;
// Upper bound for a typed sum. Fourteen typed digits, such as 99999999999999, would exceed it, so
// the length limit of edAmount_ is not enough and the value is checked when editing ends.
constexpr double kMaxAmount = 999999999999.99;
// chooseService passes this to the chooser when picking the service of a sum, and kCurrencies
// together with true when picking the currency.
constexpr std::int64_t kAllServices = 2147483647;
constexpr std::int64_t kCurrencies = 256;

void error(const textbank::NamedText& text) {
    core::ShowTranslatedMessageBox(textbank::text(text), textbank::text(texts::rstrPblError));
}

// For values that are picked, not typed: the edit shows only a caption, while the id behind it is
// kept in a member such as clientId_ or currencyId_. Change both through the setter, or the
// caption and the id part ways.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// Builds the controls, the two queries and the three pages, but opens no query. The caller then
// sets the account's state through the Set methods, FormShow opens the data and picks the page,
// and FormCloseQuery checks and writes on OK. The button lambdas capture this and run only on a
// click, so they may name members that are created later.
TfmPayableWizard::TfmPayableWizard(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      lines_(CreateQuery("qrySelling")),
      services_(CreateQuery("qryService")),
      numberLabel_(new QLabel(this)),
      edCaptionNumber_(new QLineEdit(this)),
      dateLabel_(new QLabel(this)),
      dtpDate_(new widgets::TDateTimeSelector(this)),
      clientLabel_(new QLabel(this)),
      edClient_(readOnlyEdit(this, "edClient")),
      btnClient_(framework::operationButton(*this, this, "btnClient", [this] { chooseClient(); })),
      currencyLabel_(new QLabel(this)),
      edCurrency_(readOnlyEdit(this, "edCurrency")),
      btnCurrency_(
          framework::operationButton(*this, this, "btnCurrency", [this] { chooseService(true); })),
      infoLabel_(new QLabel(this)),
      mmInfo_(new QPlainTextEdit(this)),
      cornerLabel_(new QLabel(this)),
      cbUseContract_(new QComboBox(this)),
      gbType_(new QGroupBox(this)),
      pages_(new QStackedWidget(this)),
      serviceLabel_(new QLabel(this)),
      edService_(readOnlyEdit(this, "edService")),
      btnService_(
          framework::operationButton(*this, this, "btnService", [this] { chooseService(false); })),
      amountLabel_(new QLabel(this)),
      edAmount_(new QLineEdit(this)),
      gbPeriod_(new QGroupBox(this)),
      period_(new widgets::TScrollDateTime(gbPeriod_)) {
    setObjectName("fmPayableWizard");
    resize(620, 560);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    bglPack_ = framework::schemaPackage(*this, "BGLPACK");
    services_->query().setSql("SELECT * FROM &shema.v_zolv_pbl_service\n&ORDER &FIELD");
    framework::setOrder(*services_, "SERVICE_ID");
    // Takes the account's own lines and also the lines that belong to no account yet (PAYABLE_ID
    // is null), so both count as rows in CheckInput. The left join keeps a line whose service is
    // not in the view. The outer select lets the ordering work on the plain column names of the
    // inner one.
    lines_->query().setSql(
        "SELECT * FROM (\n"
        "SELECT s.selling_id, s.service_id, v.service_name, s.quantity_sold, s.discount,\n"
        "       1.0 * s.amount_with_discount AS amount_with_discount, s.price,\n"
        "       s.amount_of_sale, s.payable_id, v.nds AS service_vat\n"
        "  FROM &shema.v_zolv_pbl_selling s\n"
        "  LEFT JOIN &shema.v_zolv_pbl_service v ON v.service_id = s.service_id\n"
        " WHERE s.payable_id = :p_payable_id OR s.payable_id IS NULL) l\n"
        "&ORDER &FIELD");
    framework::setOrder(*lines_, "SERVICE_ID");
    lines_->addFieldDef(
        {"CLC_PRICE_WITHOUT_VAT", data::FieldType::Float, 0, false, data::FieldKind::Calculated});
    // Takes the VAT out of the discounted sum and divides by the quantity. A sum of 240 with 20
    // percent VAT and a quantity of 2 gives 240 * 100 / 120 / 2 = 100. A zero quantity gives null
    // instead of a division by zero.
    lines_->events().onCalcFields = [](data::DataSet& ds) {
        const double quantity = ds.fieldByName("QUANTITY_SOLD").asFloat();
        const int vat = int(ds.fieldByName("SERVICE_VAT").asFloat());
        const int precision = settings::LocalSettings::forCurrentProgram().GetPrecision();
        ds.fieldByName("CLC_PRICE_WITHOUT_VAT")
            .setValue(quantity == 0 ? core::Variant()
                                    : core::Variant(core::roundDecimal(
                                          ds.fieldByName("AMOUNT_WITH_DISCOUNT").asFloat() * 100 /
                                              (vat + 100) / quantity,
                                          precision, core::RoundingMode::HalfAwayFromZero)));
    };
    // Comes after both queries have their SQL, which names the schema through the &shema macro; an
    // empty schema name skips the step.
    if (!GetShemaQuietly().empty()) db::setShema(components(), GetShemaQuietly());
    // The capture copies the handler already installed before the assignment replaces it, and the
    // new one calls it first. Assigning without this chain would drop whatever the old handler
    // does.
    lines_->events().afterOpen = [previous = lines_->events().afterOpen](data::DataSet& ds) {
        if (previous) previous(ds);
        // These columns are hidden and not left out of the query: editLine reads the ids, PRICE
        // and AMOUNT_OF_SALE, deleteLine reads SELLING_ID, and the calculated price needs
        // SERVICE_VAT.
        for (const char* hidden :
             {"SELLING_ID", "SERVICE_ID", "PAYABLE_ID", "SERVICE_VAT", "AMOUNT_OF_SALE", "PRICE"})
            ds.fieldByName(hidden).setVisible(false);
        const std::pair<const char*, const textbank::NamedText*> titles[] = {
            {"SERVICE_NAME", &texts::rstrPblColService},
            {"QUANTITY_SOLD", &texts::rstrPblColQuantity},
            {"DISCOUNT", &texts::rstrPblColDiscount},
            {"AMOUNT_WITH_DISCOUNT", &texts::rstrPblColWithDiscount},
            {"CLC_PRICE_WITHOUT_VAT", &texts::rstrPblColPriceNoVat}};
        for (auto [field, title] : titles)
            ds.fieldByName(field).setDisplayLabel(textbank::text(*title));
        for (const char* money : {"AMOUNT_WITH_DISCOUNT", "CLC_PRICE_WITHOUT_VAT"})
            ds.fieldByName(money).setDisplayFormat("#,##0.00");
    };
    // The handler touches the line buttons, which are created further down, so the query must stay
    // closed until the constructor is through.
    lines_->events().afterScroll = [this](data::DataSet&) { updateLineActions(); };

    edCaptionNumber_->setObjectName("edCaptionNumber");
    edCaptionNumber_->setMaxLength(9);
    edCaptionNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edCaptionNumber_));
    // Clearing the field puts "0" back. That setText enters this handler once more with a text
    // that is not empty, so the nesting ends there and the window title follows the number.
    QObject::connect(edCaptionNumber_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) edCaptionNumber_->setText("0");
        updateCaption();
    });
    dtpDate_->setObjectName("dtpDate");
    dtpDate_->setFormat("dd.MM.yyyy");
    mmInfo_->setObjectName("mmInfo");
    mmInfo_->setTabChangesFocus(true);
    mmInfo_->setMaximumHeight(80);
    // setPlainText raises textChanged again; the second pass finds exactly 255 units and changes
    // nothing, which ends the recursion. A long text given through SetCommentary is cut the same
    // way.
    QObject::connect(mmInfo_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmInfo_->toPlainText();
        if (text.size() > kCommentaryLength) mmInfo_->setPlainText(text.left(kCommentaryLength));
    });
    cbUseContract_->setObjectName("cbUseContract");
    // Two empty items reserve indexes 0 and 1, so that SetUseContract can select one and SetTexts
    // can fill in the words with setItemText without disturbing the selection.
    cbUseContract_->addItems({QString(), QString()});
    edAmount_->setObjectName("edAmount");
    edAmount_->setMaxLength(14);
    edAmount_->setText("0");
    // Text that is not a number is left as typed; CheckInput refuses it when the account is by
    // sum. editingFinished comes only from the user's editing, so SetAmount does not pass through
    // this limit.
    QObject::connect(edAmount_, &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> v =
            core::TryStrToFloat(edAmount_->text().toStdString(), textbank::displayFormats());
        if (v && *v > kMaxAmount)
            edAmount_->setText(
                textbank::qs(core::FloatToStr(kMaxAmount, textbank::displayFormats())));
    });
    gbType_->setObjectName("gbType");
    gbPeriod_->setObjectName("gbPeriod");
    period_->setObjectName("sdtPeriod");

    // The position in this array is the account type handed to typeChosen and stored in
    // accountType_. typeTexts in SetTexts has the same order, so a new or moved type must change
    // in both.
    const char* typeNames[] = {"rbAmount", "rbPeriod", "rbSelling", "rbContract"};
    auto* typeLayout = new QHBoxLayout(gbType_);
    for (int type = 0; type < 4; ++type) {
        types_[type] = new QRadioButton(gbType_);
        types_[type]->setObjectName(typeNames[type]);
        typeLayout->addWidget(types_[type]);
        // toggled is raised for the button going off as well as for the one going on; without the
        // test the type being left would also be set.
        QObject::connect(types_[type], &QRadioButton::toggled, this, [this, type](bool on) {
            if (on) typeChosen(type);
        });
    }

    // The pages of the types: a sum of a service, a period, sale lines.
    auto* sumPage = new QWidget;
    sumPage->setObjectName("tsAmount");
    auto* sumForm = new QFormLayout(sumPage);
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(edService_, 1);
    serviceRow->addWidget(btnService_);
    sumForm->addRow(serviceLabel_, serviceRow);
    sumForm->addRow(amountLabel_, edAmount_);
    auto* periodPage = new QWidget;
    periodPage->setObjectName("tsPeriod");
    (new QVBoxLayout(gbPeriod_))->addWidget(period_);
    auto* periodColumn = new QVBoxLayout(periodPage);
    periodColumn->addWidget(gbPeriod_);
    periodColumn->addStretch(1);
    auto* linesPage = new QWidget;
    linesPage->setObjectName("tsSelling");
    auto* linesColumn = new QVBoxLayout(linesPage);
    grdLines_ = AddGrid(*lines_, "grdSelling", QString());
    linesColumn->addWidget(grdLines_, 1);
    btnLineIns_ =
        framework::operationButton(*this, linesPage, "btnSellingIns", [this] { editLine(false); });
    btnLineUpd_ =
        framework::operationButton(*this, linesPage, "btnSellingUpd", [this] { editLine(true); });
    btnLineDel_ =
        framework::operationButton(*this, linesPage, "btnSellingDel", [this] { deleteLine(); });
    // Goes through the button, so a double click does nothing when the edit button is disabled,
    // that is in view-only mode or without a line.
    QObject::connect(grdLines_, &QTableView::doubleClicked, this, [this] {
        if (btnLineUpd_->isEnabled()) btnLineUpd_->click();
    });
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(btnLineIns_);
    lineButtons->addWidget(btnLineUpd_);
    lineButtons->addWidget(btnLineDel_);
    lineButtons->addStretch(1);
    linesColumn->addLayout(lineButtons);
    // The order of these three calls gives the page indexes 0, 1 and 2 that typeChosen uses. Four
    // types share three pages: the period page also serves the accounts by contract.
    pages_->addWidget(sumPage);
    pages_->addWidget(periodPage);
    pages_->addWidget(linesPage);

    auto* form = new QFormLayout;
    form->addRow(numberLabel_, edCaptionNumber_);
    form->addRow(dateLabel_, dtpDate_);
    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(edClient_, 1);
    clientRow->addWidget(btnClient_);
    form->addRow(clientLabel_, clientRow);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(edCurrency_, 1);
    currencyRow->addWidget(btnCurrency_);
    form->addRow(currencyLabel_, currencyRow);
    form->addRow(cornerLabel_, cbUseContract_);
    form->addRow(infoLabel_, mmInfo_);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(gbType_);
    clientLayout()->addWidget(pages_, 1);
    // These controls hold data of the account, not interface words, so the translation must leave
    // them alone.
    for (QObject* typed : std::initializer_list<QObject*>{edCaptionNumber_, edClient_, edCurrency_,
                                                          edService_, edAmount_, mmInfo_})
        ExcludeFromTranslation(typed);
    // The field starts empty, so this is a change that raises textChanged and gives the window its
    // first title. It comes last because the handler needs the finished connection above.
    edCaptionNumber_->setText("0");
}

TfmPayableWizard::~TfmPayableWizard() = default;

// Runs the base first and then sets the words of this dialog from the text bank. The title is
// rebuilt at the end because it joins a translated text with the current number.
void TfmPayableWizard::SetTexts() {
    TDlgBaseForm::SetTexts();
    using textbank::qs;
    numberLabel_->setText(qs(texts::rstrPblWzNumber));
    dateLabel_->setText(qs(texts::rstrPblWzDate));
    clientLabel_->setText(qs(texts::rstrPblWzClient));
    currencyLabel_->setText(qs(texts::rstrPblWzCurrency));
    btnClient_->setText(qs(texts::rstrPblWzChooseClient));
    btnCurrency_->setText(qs(texts::rstrPblWzChooseCurrency));
    btnService_->setText("...");
    infoLabel_->setText(qs(texts::rstrPblMoreInfo));
    cornerLabel_->setText(qs(texts::rstrPblWzCorner));
    cbUseContract_->setItemText(0, qs(texts::rstrPblWzCornerAccount));
    cbUseContract_->setItemText(1, qs(texts::rstrPblWzCornerContract));
    gbType_->setTitle(qs(texts::rstrPblAccountType));
    const textbank::NamedText* typeTexts[] = {&texts::rstrPblWzBySum, &texts::rstrPblWzForPeriod,
                                              &texts::rstrPblWzByLines,
                                              &texts::rstrPblWzByContract};
    for (int type = 0; type < 4; ++type) types_[type]->setText(qs(*typeTexts[type]));
    serviceLabel_->setText(qs(texts::rstrPblColService));
    amountLabel_->setText(qs(texts::rstrPblColAmount));
    gbPeriod_->setTitle(qs(texts::rstrPblWzPeriodTitle));
    btnLineIns_->setText(qs(texts::rstrPblAdd));
    btnLineUpd_->setText(qs(texts::rstrPblEdit));
    btnLineDel_->setText(qs(texts::rstrPblDelete));
    // Their words were just taken from the text bank, so they are kept out of the form's general
    // translation.
    for (QObject* o : std::initializer_list<QObject*>{
             numberLabel_, dateLabel_, clientLabel_, currencyLabel_, btnClient_,  btnCurrency_,
             btnService_,  infoLabel_, cornerLabel_, cbUseContract_, gbType_,     serviceLabel_,
             amountLabel_, gbPeriod_,  btnLineIns_,  btnLineUpd_,    btnLineDel_, types_[0],
             types_[1],    types_[2],  types_[3]})
        ExcludeFromTranslation(o);
    updateCaption();
}

// In group mode there is no single account, so the title carries no number; otherwise the typed
// number is put into the text.
void TfmPayableWizard::updateCaption() {
    setWindowTitle(groupMode_
                       ? textbank::qs(texts::rstrPblWzGroupCaption)
                       : textbank::qs(textbank::format(texts::rstrPblWzCaption,
                                                       {edCaptionNumber_->text().toStdString()})));
}

// ---- state set by the window ------------------------------------------------------------------

void TfmPayableWizard::SetPayableId(const core::Variant& id) {
    // A null id becomes 0. The number is refreshed at once, and RefreshCaptionNumber depends on
    // the editing flag and on the date, so SetEditing and SetPayableDate have to come before this
    // call; otherwise the number is taken for the wrong state or day.
    payableId_ = id.isNull() ? 0 : id.toInt64();
    RefreshCaptionNumber();
}

// Only stores and shows the client. Locking is done by FormShow and chooseClient, so a caller that
// sets a client here holds no lock yet.
void TfmPayableWizard::SetClient(std::int64_t id, int status, std::int64_t firmBuyer,
                                 const std::string& caption) {
    clientId_ = id;
    clientStatus_ = status;
    firmBuyerId_ = firmBuyer;
    edClient_->setText(textbank::qs(caption));
}

std::string TfmPayableWizard::ClientCaption() const {
    return edClient_->text().toStdString();
}

// Currencies are looked up in the same service list as services. An id that is not in the list is
// still stored, but leaves the caption empty.
void TfmPayableWizard::SetCurrencyId(std::int64_t id) {
    currencyId_ = id;
    edCurrency_->setText(textbank::qs(serviceCaption(id, true)));
}

void TfmPayableWizard::SetServiceId(std::int64_t id) {
    serviceId_ = id;
    edService_->setText(textbank::qs(serviceCaption(id, false)));
}

// A type outside 0 to 3 falls back to the account by lines, so 7 becomes kByLines and types_ is
// never indexed out of range. The radio button itself is checked later, in FormShow.
void TfmPayableWizard::SetAccountType(int type) {
    accountType_ = type >= 0 && type <= 3 ? type : kByLines;
}

// With several accounts at once no single client or sale line can be chosen. CheckInput then skips
// the client and the database checks of the period, and FormCloseQuery writes nothing. Call
// SetViewOnly after this one, since false here enables btnClient_ again.
void TfmPayableWizard::SetGroupMode(bool on) {
    groupMode_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{types_[kByLines], btnClient_, edClient_})
        w->setEnabled(!on);
    updateCaption();
}

void TfmPayableWizard::SetCaptionNumber(std::int64_t number) {
    edCaptionNumber_->setText(QString::number(number));
}

// Gives 0 when the text does not convert to a whole number.
std::int64_t TfmPayableWizard::CaptionNumber() const {
    return edCaptionNumber_->text().toLongLong();
}

// Only remembers the values; the number reaches the field at the next RefreshCaptionNumber, which
// SetPayableId calls.
void TfmPayableWizard::SetEditing(bool editing, std::int64_t captionNumber) {
    isEditing_ = editing;
    captionNumber_ = captionNumber;
}

void TfmPayableWizard::SetPayableDate(core::DateTime day) {
    dtpDate_->setDate(day);
}

core::DateTime TfmPayableWizard::GetPayableDate() const {
    return dtpDate_->Date();
}

void TfmPayableWizard::SetPeriod(core::DateTime begin, core::DateTime end) {
    period_->setBeginDate(begin);
    period_->setEndDate(end);
}

std::pair<core::DateTime, core::DateTime> TfmPayableWizard::GetPeriod() const {
    return {period_->BeginDate(), period_->EndDate()};
}

// Index 1 stands for the contract and 0 for the account, as SetTexts names them; any other value
// is taken as 0.
void TfmPayableWizard::SetUseContract(int index) {
    cbUseContract_->setCurrentIndex(index == 1 ? 1 : 0);
}

int TfmPayableWizard::GetUseContract() const {
    return cbUseContract_->currentIndex();
}

void TfmPayableWizard::SetCommentary(const std::string& text) {
    mmInfo_->setPlainText(textbank::qs(text));
}

std::string TfmPayableWizard::GetCommentary() const {
    return mmInfo_->toPlainText().toStdString();
}

// The text has to be written in the display formats, because CheckInput and FillAccountSubject
// parse it back with them.
void TfmPayableWizard::SetAmount(const std::string& text) {
    edAmount_->setText(textbank::qs(text));
}

// Besides disabling the controls, the flag changes later steps: FormShow takes no client lock,
// typeChosen and updateLineActions do not enable their controls again, and FormCloseQuery lets the
// dialog close without checks or writing.
void TfmPayableWizard::SetViewOnly() {
    viewOnly_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{btnClient_, btnCurrency_, btnService_,
                                                      dtpDate_, edCaptionNumber_, edAmount_,
                                                      gbPeriod_, gbType_, cbUseContract_, mmInfo_})
        w->setEnabled(false);
    for (QPushButton* b : {btnLineIns_, btnLineUpd_, btnLineDel_}) {
        b->setEnabled(false);
        b->hide();
    }
    SetDlgKind(1);
    OkBtn()->setText(textbank::qs(texts::rstrPblClose));
}

// ---- numbers and captions ---------------------------------------------------------------------

std::int64_t TfmPayableWizard::GetNewPayableNumber() {
    // The number is asked for the day of the account with the time cut off, so the date must be
    // set before this is called.
    return pblMain_->execFunc("NEW_PAYABLE_NUMBER", {GetPayableDate().datePart()}).toInt64();
}

// An account being edited keeps the number given to SetEditing; only a new one asks the database.
void TfmPayableWizard::RefreshCaptionNumber() {
    edCaptionNumber_->setText(QString::number(isEditing_ ? captionNumber_ : GetNewPayableNumber()));
}

// Opens the list on the first call and refreshes it afterwards, so a service added meanwhile is
// found. Moves the cursor of services_. With nameForm, id 12 named "Internet" gives "[12]
// Internet", without it just "Internet"; an unknown id gives an empty text.
std::string TfmPayableWizard::serviceCaption(std::int64_t id, bool nameForm) {
    if (!services_->active())
        framework::openQuietly(*services_);
    else
        services_->refresh();
    if (!services_->locate("SERVICE_ID", {id})) return {};
    const std::string name = services_->fieldByName("SERVICE_NAME").asString();
    return nameForm ? "[" + std::to_string(id) + "] " + name : name;
}

std::string TfmPayableWizard::GetClientContractText(std::int64_t client, std::int64_t firmBuyer,
                                                    int status, core::DateTime begin,
                                                    core::DateTime end) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // The buyer firm replaces the client only when the setting is on and a firm is given, and its
    // status is then passed as 1. With the setting on, client 40 of status 0 with firm 77 is
    // looked up as 77 and 1; with firm 0 it stays 40 and 0.
    const bool buyer = local.GetUseOtherClientForBuyer() && firmBuyer > 0;
    const db::RowSet rows = bglPack_->execCursor(
        "GET_CLIENT_CONTRACT_FOR_DATE", {buyer ? firmBuyer : client, buyer ? 1 : status, begin, end,
                                         std::string(local.GetPrintContractType() ? "1" : "0")});
    // Only the first row counts; no contract in the period gives an empty text.
    return rows.empty() ? std::string() : rows.value(0, "CONTRACT_FULL_STR").toString();
}

// ---- showing and the type switch --------------------------------------------------------------

void TfmPayableWizard::FormShow() {
    TDlgBaseForm::FormShow();
    framework::openQuietly(*services_);
    // The parameter must be set before the query opens, so SetPayableId has to be called before
    // the dialog is shown.
    lines_->query().setParam("p_payable_id", double(payableId_));
    framework::openQuietly(*lines_);
    // Only an account open for change holds its client. The pair is remembered so that
    // chooseClient does not give this lock back when the user picks somebody else.
    if (isEditing_ && !viewOnly_) {
        pblMain_->execProc("LOCK_CLIENT_ID", {double(clientId_), clientStatus_});
        clientAtShow_ = {clientId_, clientStatus_};
    }
    types_[accountType_]->setChecked(true);
    // setChecked raises toggled only when the state changes. The direct call covers a button that
    // was already checked; running typeChosen twice with the same type gives the same result.
    typeChosen(accountType_);
    updateLineActions();
}

// Enables the contract choice first and then, for an account by contract, fixes it at index 1 and
// disables it. Leaving that type makes the choice free again but keeps index 1 selected.
void TfmPayableWizard::typeChosen(int type) {
    if (!viewOnly_) cbUseContract_->setEnabled(true);
    accountType_ = type;
    pages_->setCurrentIndex(type == kBySum ? 0 : type == kByLines ? 2 : 1);
    if (type == kByContract) {
        cbUseContract_->setCurrentIndex(1);
        cbUseContract_->setEnabled(false);
    }
}

void TfmPayableWizard::updateLineActions() {
    btnLineIns_->setEnabled(!viewOnly_);
    for (QPushButton* b : {btnLineUpd_, btnLineDel_})
        b->setEnabled(!viewOnly_ && framework::hasRows(*lines_));
}

// A new sale line of the account, or the change of the current one, in the sale line dialog.
void TfmPayableWizard::editLine(bool editing) {
    if (editing && !framework::hasRows(*lines_)) return;
    std::unique_ptr<TfmSelling> dialog(
        CreateDlg<TfmSelling>(this, GetSession(), GetShema(), false, 0));
    // SetNew ties the dialog to the account for a new line and a changed one alike; SetEdited then
    // adds the values of the existing line, so it has to follow.
    dialog->SetNew(payableId_);
    dialog->SetServicesRight(servicesRight_);
    if (editing) {
        auto number = [&](const char* f) { return lines_->fieldByName(f).asFloat(); };
        // The five numbers go by position: quantity, price, sum, discount, sum with discount.
        dialog->SetEdited(lines_->fieldByName("SELLING_ID").asInteger(),
                          lines_->fieldByName("SERVICE_ID").asInteger(),
                          lines_->fieldByName("SERVICE_NAME").asString(),
                          {number("QUANTITY_SOLD"), number("PRICE"), number("AMOUNT_OF_SALE"),
                           number("DISCOUNT"), number("AMOUNT_WITH_DISCOUNT")});
    }
    if (dialog->ShowModal() != kResultOk) return;
    refreshLines();
    // The refresh reads the lines anew, so the cursor is put back on the line just saved.
    lines_->locate("SELLING_ID", {dialog->SellingId()});
}

// Reads the data again after a change in the database. The buttons are updated last because the
// refresh may leave the list without rows.
void TfmPayableWizard::refreshLines() {
    services_->refresh();
    lines_->refresh();
    updateLineActions();
}

void TfmPayableWizard::deleteLine() {
    if (!framework::hasRows(*lines_)) return;
    // Runs at the click and does not wait for OK.
    pblMain_->execProc("SELLING_DELETING", {lines_->fieldByName("SELLING_ID").asFloat()});
    refreshLines();
}

// ---- choices ------------------------------------------------------------------------------------

// The client of the account: refused while payments are attached, and for a client another
// session holds. The current client stays locked; the one before is given back unless it is the
// client the account had when shown or the one chosen again.
void TfmPayableWizard::chooseClient() {
    if (pblMain_->execFunc("EXISTS_PAYMENT", {double(payableId_)}).toInt64() == 1) {
        error(texts::rstrPblWzDetachFirst);
        return;
    }
    // Taken before SetClient overwrites the members, since the unlocking at the end needs the
    // former client.
    const std::pair<std::int64_t, int> before{clientId_, clientStatus_};
    core::TDBItemList list;
    // A cancelled or empty choice keeps the client and goes on to the locking below.
    if (framework::callPickerlib<framework::TPlGetList>("GetSingleClientList", GetSession(),
                                                        GetShema().c_str(), &list) &&
        list.Count() > 0) {
        const core::TDBItem::Key& key = list.GetItem(0).key();
        const core::Variant id = key[0], kind = key[1];
        // Any answer but 0 means the client is held elsewhere; the members then stay as they were.
        if (pblMain_->execFunc("CHECK_LOCK", {id.toDouble(), kind.toDouble()}).toInt64() != 0) {
            error(texts::rstrPblWzClientLocked);
        } else {
            // The key holds the id, the kind and the caption in its first three places. The buyer
            // firm in the seventh is optional, and 0 in its absence makes GetClientContractText
            // use the client itself.
            SetClient(id.toInt64(), int(kind.toInt64()),
                      key.size() > 6 && !key[6].isNull() ? key[6].toInt64() : 0, key[2].toString());
            // The text for the date now set; WriteAccount looks it up again, so a date changed
            // afterwards still gets its own contract.
            contractText_ = GetClientContractText(clientId_, firmBuyerId_, clientStatus_,
                                                  GetPayableDate(), GetPayableDate());
        }
    }
    // The lock on the current client is taken before the former one is released. An id of 0 means
    // no client and is not locked.
    if (clientId_ != 0) pblMain_->execProc("LOCK_CLIENT_ID", {double(clientId_), clientStatus_});
    const std::pair<std::int64_t, int> now{clientId_, clientStatus_};
    // Example: shown with client 10, then 20 and then 30 are chosen. The first choice keeps 10
    // locked as the client at showing, the second releases 20. Ids are compared together with the
    // status, so the same id with another status is another client.
    if (before.first != 0 && before != clientAtShow_ && before != now)
        pblMain_->execProc("UNLOCK_CLIENT_ID", {double(before.first), before.second});
}

void TfmPayableWizard::chooseService(bool currency) {
    std::unique_ptr<TfmService> chooser(
        CreateDlg<TfmService>(this, GetSession(), GetShema(), false, 0));
    chooser->SetServicesRight(servicesRight_);
    if (!chooser->open(currency ? ServiceChoice{kCurrencies, true} : ServiceChoice{kAllServices})) {
        error(currency ? texts::rstrPblWzNoCurrencies : texts::rstrPblWzNoServices);
        return;
    }
    // Puts the chooser on the current value; leaving it by anything but OK changes nothing.
    chooser->locate(currency ? currencyId_ : serviceId_);
    chooser->setWindowTitle(textbank::qs(currency ? texts::rstrPblWzChooseCurrencyTitle
                                                  : texts::rstrPblWzChooseService));
    if (chooser->ShowModal() != kResultOk) return;
    const std::int64_t id = chooser->chosen("SERVICE_ID").toInt64();
    if (currency)
        SetCurrencyId(id);
    else
        SetServiceId(id);
}

// ---- checks and writing -------------------------------------------------------------------------

bool TfmPayableWizard::CheckInput() {
    if (clientId_ == 0 && !groupMode_) {
        core::ShowNeedDataByField(clientLabel_->text().toStdString());
        return false;
    }
    bool ok = true;
    if (currencyId_ == 0) {
        core::ShowNeedDataByField(currencyLabel_->text().toStdString());
        ok = false;
    }
    if (accountType_ == kBySum) {
        const std::optional<double> amount =
            core::TryStrToFloat(edAmount_->text().toStdString(), textbank::displayFormats());
        if (!amount || *amount == 0) {
            error(texts::rstrPblWzZeroAmount);
            ok = false;
        }
    } else if (accountType_ == kByLines) {
        if (!framework::hasRows(*lines_)) {
            error(texts::rstrPblWzNoLines);
            ok = false;
        }
    } else {
        const auto [begin, end] = GetPeriod();
        // A period that begins and ends on the same moment is accepted.
        if (end < begin) {
            error(texts::rstrPblWzPeriodReversed);
            ok = false;
        }
        // The checks below ask about one client's data, which group mode does not have.
        if (!groupMode_) {
            if (pblMain_
                    ->execFunc("CHEKING_DATE",
                               {begin, end, double(clientId_), clientStatus_, double(payableId_)})
                    .toInt64() != 0) {
                error(texts::rstrPblWzPeriodCrosses);
                ok = false;
            } else {
                // Asked only when the period crosses no other, so at most one of these messages
                // appears. The answers -1 (no data) and 0 (nothing to charge) refuse the period;
                // any other passes.
                const std::int64_t hit =
                    pblMain_
                        ->execFunc("HIT_TEST_TRN", {double(clientId_), clientStatus_, begin, end,
                                                    double(payableId_)})
                        .toInt64();
                if (hit == -1 || hit == 0) {
                    error(hit == -1 ? texts::rstrPblWzNoData : texts::rstrPblWzZeroService);
                    ok = false;
                }
            }
        }
    }
    return ok;
}

// Writes the account's row first and its lines after it. The arguments go by position, and the
// same day, with the time cut off, serves as the account's date and as the date of the contract
// lookup.
void TfmPayableWizard::WriteAccount() {
    const core::DateTime day = GetPayableDate().datePart();
    pblMain_->execProc(
        "PAYABLE_UPDATING",
        {double(payableId_), double(clientId_), clientStatus_, GetCommentary(), double(currencyId_),
         GetUseContract(), day, edCaptionNumber_->text().toDouble(), accountType_,
         GetClientContractText(clientId_, firmBuyerId_, clientStatus_, day, day), affixes_.prefix,
         affixes_.suffix, affixes_.prefDivider, affixes_.suffDivider});
    FillAccountSubject();
}

// For a sum, a period or a contract the old lines are deleted before new ones are made, so a
// second OK does not pile lines onto the earlier ones. An account by lines keeps them, since the
// lines edited on the page are its content.
void TfmPayableWizard::FillAccountSubject() {
    const double id = double(payableId_);
    if (accountType_ == kBySum) {
        pblMain_->execProc("SELLING_ALL_DELETING", {id});
        pblMain_->execProc(
            "AMOUNT_SELLING_WIZARD",
            {id,
             core::TryStrToFloat(edAmount_->text().toStdString(), textbank::displayFormats())
                 .value_or(0),
             double(serviceId_)});
    } else if (accountType_ == kByLines) {
        pblMain_->execProc("SELLING_WIZARD", {id});
    } else {
        const auto [begin, end] = GetPeriod();
        pblMain_->execProc("SELLING_ALL_DELETING", {id});
        pblMain_->execProc("SELLING_FOR_PERIOD_WIZARD", {id, begin, end});
    }
}

// OK: an account deleted meanwhile closes without writing (the window reports it); input that
// fails a check keeps the dialog open; a failed write is undone and keeps it open too.
bool TfmPayableWizard::FormCloseQuery() {
    // The base may refuse the closing by itself; its answer comes before any check here.
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk || viewOnly_) return true;
    // Stays false unless the action runs to an accepting end, so both a failed check and an action
    // broken off by an error keep the dialog open.
    bool accepted = false;
    runAction("fmPayableWizard.Ok", [this, &accepted] {
        if (isEditing_ &&
            pblMain_->execFunc("PAYABLE_INCLUDE", {double(payableId_)}).toInt64() == -1) {
            accepted = true;
            return;
        }
        if (!CheckInput()) return;
        // Repeats what typeChosen has set, so that WriteAccount stores the contract choice for
        // this type whatever SetUseContract did in between.
        if (accountType_ == kByContract) cbUseContract_->setCurrentIndex(1);
        if (!groupMode_) WriteAccount();
        accepted = true;
    });
    return accepted;
}

}  // namespace prepaybill
