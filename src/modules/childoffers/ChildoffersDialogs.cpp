/*
 * Lets the user edit one sub-service or choose a period, each in a modal dialog that refuses to
 * close on OK while its input is unacceptable. The window hands a row to fill, shows the dialog,
 * then takes the result from typed, but only if changed says there is something to save. The row
 * given to fill stays as the baseline that later input is compared with. Name and price clashes
 * are looked up through the database package while the dialog is still open, so the user can
 * correct them on the spot. The dialogs save nothing themselves.
 */
#include "ChildoffersDialogs.h"

#include "ChildoffersTexts.h"

#include "framework/FormCommands.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/TextUtils.h"
#include "db/Package.h"
#include "widgets/TDateTimeSelector.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace childoffers {

using textbank::qs;

TFrmAddEdit_Childoffers::TFrmAddEdit_Childoffers(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      name_(new QLineEdit(this)),
      price_(new QDoubleSpinBox(this)),
      measure_(new QLineEdit(this)),
      description_(new QPlainTextEdit(this)),
      nameLabel_(new QLabel(this)),
      priceLabel_(new QLabel(this)),
      measureLabel_(new QLabel(this)),
      descriptionLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "CHILDOFFERS_PACK")) {
    setObjectName("TFrmAddEdit_Childoffers");
    resize(420, 300);
    name_->setObjectName("Edit_Name");
    name_->setMaxLength(50);
    price_->setObjectName("QMVEdit_Price");
    price_->setDecimals(2);
    // The range admits 0, which stands for a price not yet entered; FormCloseQuery turns it down
    // on OK.
    price_->setRange(0, 999999.99);
    price_->setAlignment(Qt::AlignRight);
    measure_->setObjectName("Edit_Measure");
    measure_->setMaxLength(10);
    description_->setObjectName("Memo_Desc");
    description_->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so the text is cut after each change.
    // Pasting 130 characters leaves the first 100. The inner setPlainText fires textChanged again,
    // but that second pass finds exactly 100 and stops, so there is no endless loop.
    QObject::connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = description_->toPlainText();
        if (text.size() > 100) description_->setPlainText(text.left(100));
    });
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    form->addRow(priceLabel_, price_);
    form->addRow(measureLabel_, measure_);
    form->addRow(descriptionLabel_, description_);
    clientLayout()->addLayout(form);
    // These hold the user's data, not captions.
    for (QObject* o : std::initializer_list<QObject*>{name_, price_, measure_, description_})
        ExcludeFromTranslation(o);
    name_->setFocus();
}

// Defined here because the header only forward-declares db::Package, and the unique_ptr needs the
// complete type to delete it.
TFrmAddEdit_Childoffers::~TFrmAddEdit_Childoffers() = default;

void TFrmAddEdit_Childoffers::fill(const SubService& row) {
    row_ = row;
    name_->setText(qs(row.name));
    price_->setValue(row.price);
    measure_->setText(qs(row.measure));
    description_->setPlainText(qs(row.description));
    // The title depends on row_.id, which is known only now, so the texts are set again.
    SetTexts();
}

SubService TFrmAddEdit_Childoffers::typed() const {
    // Starting from the stored row carries over the id and the service, which have no field in the
    // dialog.
    SubService s = row_;
    s.name = core::trim(name_->text().toStdString());
    s.price = price_->value();
    s.measure = core::trim(measure_->text().toStdString());
    s.description = core::trim(description_->toPlainText().toStdString());
    return s;
}

void TFrmAddEdit_Childoffers::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(row_.id == 0 ? texts::rstrAddCaption : texts::rstrEditCaption));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrNameCaption));
    priceLabel_->setText(qs(texts::rstrPriceCaption));
    measureLabel_->setText(qs(texts::rstrMeasureCaption));
    descriptionLabel_->setText(qs(texts::rstrDescCaption));
}

// A new row counts as different even when nothing is typed, so it goes through the checks. For an
// existing row both sides are trimmed, so stored padding is no change. The price tolerance sits
// below the 0.01 step of the field: 10.00 against 10.01 differs, while a stored 10.001 shown as
// 10.00 does not.
bool TFrmAddEdit_Childoffers::differs() const {
    if (row_.id == 0) return true;
    const SubService now = typed();
    return now.name != core::trim(row_.name) || now.description != core::trim(row_.description) ||
           std::fabs(now.price - row_.price) > 0.004 || now.measure != core::trim(row_.measure);
}

bool TFrmAddEdit_Childoffers::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Cleared on every attempt, so a refused OK followed by Cancel leaves nothing to save.
    changed_ = false;
    if (modalResult() != kResultOk) return true;
    // OK on an untouched row closes without database checks and leaves changed_ false, so the
    // window skips the update.
    if (!differs()) return true;
    const SubService now = typed();
    auto refuse = [this](const std::string& text, QWidget* focus, core::MessageKind kind,
                         const std::string& caption = {}) {
        ShowMsg(text, caption, kind);
        focus->setFocus();
        return false;
    };
    if (now.name.empty())
        return refuse(textbank::format(texts::rstr_fmt_MustFillFieldName,
                                       {textbank::text(texts::rstrNameCaption)}),
                      name_, core::MessageKind::Confirmation);
    if (now.price <= 0)
        return refuse(textbank::format(texts::rstr_fmt_MustFillFieldName,
                                       {textbank::text(texts::rstrPriceCaption)}),
                      price_, core::MessageKind::Confirmation);
    core::Variant self;  // null while adding
    if (row_.id != 0) self = row_.id;
    if (pack_->execFunc("EXISTS_NAME_CHILDOFFERS", {self, row_.service, now.name}).toInt64() == 1)
        return refuse(textbank::format(texts::rstr_fmtNameAlreadyExists, {now.name}) + "\n" +
                          textbank::text(texts::rstr_InputNameOfChildoffers) + ".",
                      name_, core::MessageKind::Notification,
                      textbank::text(texts::rstr_InvalidParameter));
    if (pack_->execFunc("EXISTS_PRICE_CHILDOFFERS", {self, row_.service, now.price}).toInt64() == 1)
        return refuse(textbank::text(texts::rstr_fmtLongPhrase) +
                          textbank::text(texts::rstr_TakeOtherPriceForChildoffers) + ".",
                      price_, core::MessageKind::Notification,
                      textbank::text(texts::rstr_InvalidParameter));
    // Reached only after OK, a real difference and every check passed; the window saves on this
    // flag.
    changed_ = true;
    return true;
}

// ---- the period dialog ----------------------------------------------------------------------

TFormDateSel::TFormDateSel(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      d1_(new widgets::TDateTimeSelector(this)),
      d2_(new widgets::TDateTimeSelector(this)),
      fromLabel_(new QLabel(this)),
      toLabel_(new QLabel(this)) {
    setObjectName("TFormDateSel");
    resize(360, 150);
    d1_->setObjectName("D1");
    d2_->setObjectName("D2");
    // Seconds are shown because the window proposes an end at 23:59:59.
    for (widgets::TDateTimeSelector* d : {d1_, d2_}) d->setFormat("dd.MM.yyyy HH:mm:ss");
    auto* form = new QFormLayout;
    form->addRow(fromLabel_, d1_);
    form->addRow(toLabel_, d2_);
    clientLayout()->addLayout(form);
}

void TFormDateSel::setPeriod(core::DateTime begin, core::DateTime end) {
    d1_->setDateTime(begin);
    d2_->setDateTime(end);
}

core::DateTime TFormDateSel::begin() const {
    return d1_->DateTime();
}

core::DateTime TFormDateSel::end() const {
    return d2_->DateTime();
}

void TFormDateSel::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstr_PeriodSelection));
    KeepOwnCaption();
    fromLabel_->setText(qs(texts::rrstr_FromPeriod));
    toLabel_->setText(qs(texts::rstrTo));
}

// The order is checked only on OK, so Cancel gets out even with the dates reversed. Equal moments
// are accepted.
bool TFormDateSel::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk || end() >= begin()) return true;
    ShowMsgKind(textbank::text(texts::rstr_msg_DateBeginMustBigestDateEnd),
                core::MessageKind::Error);
    d1_->setFocus();
    return false;
}

}  // namespace childoffers
