/*
 * Lets the user enter a tariff or one of its periods, and pick an existing period to copy from.
 * Each dialog is built empty; fill then sets its identity, its initial values and which fields
 * show, and runs SetTexts again because the title depends on that state. On OK, FormCloseQuery
 * asks the OC_PLIST_PACK package whether the name or start date is already taken and keeps the
 * dialog open if so. The entered values are then read through accessors such as start(). The
 * period dialog opens the picker through SelectTimePrice, which returns the chosen period's id and
 * start.
 */
#include "TariffDialogs.h"

#include "RatecardTexts.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace ratecard {

using textbank::qs;

namespace {

// Limits counted in QString units. The line edit enforces its limit itself; QPlainTextEdit has no
// such property, so the tariff dialog's constructor cuts the description by hand.
constexpr int kNameLength = 20;
constexpr int kDescriptionLength = 100;

// Builds the start field shared by the tariff and period dialogs. Its format comes from the same
// display settings that dateText uses; the Qt parent owns the widget.
widgets::TDateTimeSelector* dateSelector(QWidget* parent) {
    auto* selector = new widgets::TDateTimeSelector(parent);
    selector->setObjectName("DateTimeSelectorSTART_DATE");
    const core::FormatSettings& fs = textbank::displayFormats();
    selector->setFormat(
        QString::fromStdString(core::localeDateFormat(fs) + " " + core::localeTimeFormat(fs)));
    return selector;
}

}  // namespace

// A null value gives an empty string, so callers can pass a nullable field straight in.
std::string dateText(const core::Variant& value) {
    if (value.isNull()) return {};
    return core::FormatDateTime("c", value.toDateTime(), textbank::displayFormats());
}

// ---- the tariff dialog ----------------------------------------------------------------------

TFormTarifPriceEdit::TFormTarifPriceEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      editName_(new QLineEdit(this)),
      memoDescription_(new QPlainTextEdit(this)),
      start_(dateSelector(this)),
      nameLabel_(new QLabel(this)),
      descriptionLabel_(new QLabel(this)),
      startLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TFormTarifPriceEdit");
    resize(420, 260);
    editName_->setObjectName("EditNAME");
    editName_->setMaxLength(kNameLength);
    memoDescription_->setObjectName("MemoDESCRIPTION");
    // Tab moves on to the next field instead of inserting a tab character into the description.
    memoDescription_->setTabChangesFocus(true);
    // Typing and pasting both end up here. Setting the shortened text fires textChanged again, but
    // the second pass finds the length within the limit and stops: 103 characters are cut to 100,
    // and 100 > 100 is false. The size test is what prevents endless recursion.
    QObject::connect(memoDescription_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memoDescription_->toPlainText();
        if (text.size() > kDescriptionLength)
            memoDescription_->setPlainText(text.left(kDescriptionLength));
    });
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, editName_);
    form->addRow(descriptionLabel_, memoDescription_);
    form->addRow(startLabel_, start_);
    clientLayout()->addLayout(form);
    ExcludeFromTranslation(editName_);
    ExcludeFromTranslation(memoDescription_);
    start_->setDateTime(core::DateTime::now());
}

TFormTarifPriceEdit::~TFormTarifPriceEdit() = default;

// A negative id means a new tariff, any other id the change of an existing one. The id must be
// stored before SetTexts runs, since the window title is chosen from it.
void TFormTarifPriceEdit::fill(double id, const std::string& name, const std::string& description) {
    id_ = id;
    editName_->setText(qs(name));
    memoDescription_->setPlainText(qs(description));
    // A changed tariff keeps its periods: only name and description show.
    const bool adding = id < 0;
    startLabel_->setVisible(adding);
    start_->setVisible(adding);
    if (!adding) resize(width(), 200);
    SetTexts();
}

std::string TFormTarifPriceEdit::name() const {
    return editName_->text().toStdString();
}

std::string TFormTarifPriceEdit::description() const {
    return memoDescription_->toPlainText().toStdString();
}

// Meaningful only for a new tariff: when one is changed, the selector is hidden and still holds
// the moment the dialog was built.
core::DateTime TFormTarifPriceEdit::start() const {
    return start_->DateTime();
}

void TFormTarifPriceEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(id_ < 0 ? texts::rstrAddTarif : texts::rstrChangeTarif));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrTariffName));
    descriptionLabel_->setText(qs(texts::rstrTariffDescription));
    startLabel_->setText(qs(texts::rstrStartDate));
    for (QObject* o : std::initializer_list<QObject*>{nameLabel_, descriptionLabel_, startLabel_})
        ExcludeFromTranslation(o);
}

// Only OK is validated; any other result closes without checks. The blank test comes before the
// database call, so an empty name never reaches the package. Name and description count as blank
// when nothing is left after trimming, and if both are blank the focus goes to the name.
bool TFormTarifPriceEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    const std::string name = core::trim(this->name());
    if (name.empty() || core::trim(description()).empty()) {
        ShowMsgKind(textbank::text(texts::rstrFieldNotAdded), core::MessageKind::Confirmation);
        if (name.empty())
            editName_->setFocus();
        else
            memoDescription_->setFocus();
        return false;
    }
    // The trimmed name is checked, whereas name() returns the text as typed. A result of 1 keeps
    // the dialog open.
    if (pack_->execFunc("EXIST_PLISTNAME", {name, std::int64_t(id_)}).toInt64() == 1) {
        ShowMsgKind(textbank::text(texts::rstrTitleAlreadyExists) + "!",
                    core::MessageKind::Confirmation);
        editName_->setFocus();
        return false;
    }
    return true;
}

// ---- the period dialog ----------------------------------------------------------------------

TFormTimePriceEdit::TFormTimePriceEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      start_(dateSelector(this)),
      startLabel_(new QLabel(this)),
      editPanel1_(new widgets::TEditPanel(this)),
      pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TFormTimePriceEdit");
    resize(380, 170);
    editPanel1_->setObjectName("EditPanel1");
    editPanel1_->OnClick = [this](QObject*) {
        runAction("TFormTimePriceEdit.EditPanel1Click", [this] { chooseSource(); });
    };
    auto* form = new QFormLayout;
    form->addRow(startLabel_, start_);
    form->addRow(editPanel1_);
    clientLayout()->addLayout(form);
    ExcludeFromTranslation(editPanel1_);
    start_->setDateTime(core::DateTime::now());
}

TFormTimePriceEdit::~TFormTimePriceEdit() = default;

// periodId matters only for AddAs, where it becomes the initial source; the other modes store -1.
// The start argument plays a different part in each mode: in Change it fills the selector, in
// AddAs it is shown in the panel as the source's date while the selector begins at the current
// time, and in Add it is not displayed.
void TFormTimePriceEdit::fill(Mode mode, double tariffId, double periodId, core::DateTime start) {
    mode_ = mode;
    tariffId_ = tariffId;
    ownStart_ = start;
    sourceId_ = mode == Mode::AddAs ? periodId : -1;
    editPanel1_->setVisible(mode == Mode::AddAs);
    if (mode == Mode::AddAs) editPanel1_->EditBox()->SetText(qs(dateText(start)));
    start_->setDateTime(mode == Mode::Change ? start : core::DateTime::now());
    if (mode != Mode::AddAs) resize(width(), 130);
    SetTexts();
}

core::DateTime TFormTimePriceEdit::start() const {
    return start_->DateTime();
}

void TFormTimePriceEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    const textbank::NamedText& title = mode_ == Mode::Add ? texts::rstrAdditionDateOfStartTarif
                                       : mode_ == Mode::Change
                                           ? texts::rstrChangingDateOfStartTarif
                                           : texts::rstr_CreateAsDateOfBeginTarif;
    setWindowTitle(qs(title));
    KeepOwnCaption();
    startLabel_->setText(qs(texts::rstrStartDate));
    editPanel1_->setCaption(qs(texts::rstrCreateAs));
    ExcludeFromTranslation(startLabel_);
}

void TFormTimePriceEdit::FormShow() {
    TDlgBaseForm::FormShow();
    start_->setFocus();
}

// Works on a local id and start, so cancelling the picker leaves the stored source and the date
// shown for it unchanged and still matching.
void TFormTimePriceEdit::chooseSource() {
    double id = sourceId_;
    core::DateTime start;
    if (!SelectTimePrice(this, GetSession(), GetShema(), tariffId_, id, start)) return;
    sourceId_ = id;
    editPanel1_->EditBox()->SetText(qs(dateText(start)));
}

// As in the tariff dialog, only OK is checked. The start must be unique within the tariff, so the
// query takes the tariff's id and the chosen date.
bool TFormTimePriceEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    const core::DateTime chosen = start();
    // A changed period that keeps its own start is no clash with itself.
    if (mode_ == Mode::Change && chosen.toIso() == ownStart_.toIso()) return true;
    if (pack_
            ->execProcEx("EXIST_PLIST_TIME",
                         {{"P_ID_PLIST", std::int64_t(tariffId_)}, {"P_START_DATE", chosen}})
            .byName("RESULT")
            .value.toInt64() == 1) {
        ShowMsgKind(textbank::text(texts::rstrThisDateOfTarifExists), core::MessageKind::Error);
        start_->setFocus();
        return false;
    }
    return true;
}

// ---- the period picker ----------------------------------------------------------------------

TFormSelectTimePrice::TFormSelectTimePrice(const framework::FormArgs& args) : TSelectBaseFrm(args) {
    setObjectName("TFormSelectTimePrice");
    resize(420, 320);
    framework::QueryDataSet& q = *OraQuery1();
    // The :ID_PRICE_LIST parameter is bound by setTariff, which therefore has to be called before
    // the list is fetched.
    q.query().setSql(
        "SELECT * FROM &shema.V_OC_PLIST_TIME WHERE ID_PRICE_LIST = :ID_PRICE_LIST &ORDER &FIELD");
    framework::setOrder(q, "START_DATE");
    setKeyField("ID_PLIST_TIME");
    QTableView* grid = AddGrid(q, "DBGrid1", qs(texts::rstrDateOfTariffOperationBegin));
    clientLayout()->insertWidget(0, grid, 1);
    framework::dressSelectDataSet(
        q, grid, {{"START_DATE", &texts::rstrStartDate}, {"FINISH_DATE", &texts::rstrFinishDate}},
        {});
}

void TFormSelectTimePrice::setTariff(double tariffId) {
    OraQuery1()->query().setParam("ID_PRICE_LIST", std::int64_t(tariffId));
}

// The key holds two parts in a fixed order: the period id at 0 and its start at 1. SelectTimePrice
// reads them back by position, so both places must change together. Carrying the start in the key
// hands it over as a date value, with no need to parse the displayed text.
std::unique_ptr<core::TDBItem> TFormSelectTimePrice::GetDBItem() {
    data::DataSet& ds = *OraQuery1();
    const core::Variant start = ds.fieldByName("START_DATE").value();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{ds.fieldByName("ID_PLIST_TIME").value(), start}, dateText(start),
        dateText(start));
}

void TFormSelectTimePrice::SetTexts() {
    TSelectBaseFrm::SetTexts();
    setWindowTitle(qs(texts::rstrDateOfTariffOperationBegin));
    KeepOwnCaption();
}

// periodId and start are written only when true is returned; cancelling or choosing nothing leaves
// the caller's variables untouched.
bool SelectTimePrice(QWidget* owner, db::Session* session, const std::string& shema,
                     double tariffId, double& periodId, core::DateTime& start) {
    std::unique_ptr<TFormSelectTimePrice> picker(
        TFormSelectTimePrice::CreateSelect<TFormSelectTimePrice>(owner, session, shema, false));
    picker->setTariff(tariffId);
    core::TDBItemList chosen;
    if (!picker->GetList(&chosen) || chosen.Count() == 0) return false;
    // The reference points into the chosen list, so the values are copied out before that list
    // goes out of scope.
    const core::TDBItem& item = *chosen.items().front();
    periodId = item.key().at(0).toDouble();
    start = item.key().at(1).toDateTime();
    return true;
}

}  // namespace ratecard
