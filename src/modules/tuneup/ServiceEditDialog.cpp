/*
 * Edits the accounting attributes of one service row held in memory; nothing here writes to the
 * database. EditService fills the dialog from the row's edited (New_) fields, shows it, and after
 * OK compares the controls with the row twice: with the edited fields, to see whether this dialog
 * changed something, and with the loaded ones, to set IS_Change. The conversions in store rely on
 * FormCloseQuery having refused texts that are no numbers, so the values must be stored only after
 * an accepted OK.
 */
#include "ServiceEditDialog.h"

#include "TuneupTexts.h"

#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>
#include <memory>
#include <optional>

namespace tuneup {

using textbank::qs;
using V = core::Variant;

namespace {

// A decimal number typed with "." or ","; nothing for a text that is none.
std::optional<double> numberInText(const QString& text) {
    QString t = text.trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

int flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

bool sameNumber(const V& field, std::optional<double> typed) {
    // A null field counts as 0, matching the "0" that fill shows for a null excise rate. The
    // tolerance keeps rounding in the last digits from looking like a change, and a text without a
    // number counts as different.
    const double stored = field.isNull() ? 0 : field.toDouble();
    return typed && std::fabs(stored - *typed) < 1e-9;
}

}  // namespace

bool wholeNumber(const std::string& text) {
    // Without this test the loop would accept an empty text, and std::stoll in the callers would
    // throw on it.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

TFrmServiceEdit::TFrmServiceEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      sname_(new QLineEdit(this)),
      nds_(new QLineEdit(this)),
      vatOff_(new QCheckBox("Без НДС", this)),
      include_(new QCheckBox("Включать в счет-фактуру", this)),
      active_(new QCheckBox("Активность в отчетах", this)),
      code_(new QLineEdit(this)),
      excise_(new QLineEdit(this)),
      smlMeasure_(new QLineEdit(this)),
      alternMeasure_(new QLineEdit(this)),
      type_(new QComboBox(this)),
      okei_(new QLineEdit(this)),
      goods_(new QCheckBox("Товар", this)) {
    setObjectName("TFrmServiceEdit");
    resize(460, 380);
    sname_->setObjectName("EditSNAME");
    sname_->setMaxLength(60);
    nds_->setObjectName("EditNDS");
    nds_->setMaxLength(5);
    nds_->setAlignment(Qt::AlignRight);
    // The filter lets eventFilter see the keys of the rate edits before the edits handle them.
    nds_->installEventFilter(this);
    vatOff_->setObjectName("chkVAT_Off");
    include_->setObjectName("CheckBoxINCLUDE");
    active_->setObjectName("CheckBoxActive");
    code_->setObjectName("qmvedService_Code");
    code_->setMaxLength(10);
    // The pattern accepts an empty text, and a validator does not stop setText, so the code is
    // tested once more in FormCloseQuery.
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), code_));
    excise_->setObjectName("qmvedtExcizeDuty");
    excise_->installEventFilter(this);
    smlMeasure_->setObjectName("edsmlMeasurement");
    smlMeasure_->setMaxLength(10);
    alternMeasure_->setObjectName("edAlternMeasurement");
    alternMeasure_->setMaxLength(10);
    type_->setObjectName("combServiceType");
    // The order is part of the data: the type number is the item's index plus one, so type 4 is
    // the item at index 3, "Услуга". Inserting an item in the middle would renumber the stored
    // types.
    type_->addItems({"Нефтепродукт", "Газ", "Товар", "Услуга", "Дорожный сбор"});
    okei_->setObjectName("qmvedOKEICode");
    okei_->setMaxLength(3);
    okei_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), okei_));
    goods_->setObjectName("chkGoods");
    auto* form = new QFormLayout;
    form->addRow("Бухгалтерское название", sname_);
    form->addRow("НДС", nds_);
    form->addRow(vatOff_);
    form->addRow(include_);
    form->addRow(active_);
    form->addRow("Код товара", code_);
    form->addRow("Ставка акциза", excise_);
    form->addRow("Единица измерения разменной монеты", smlMeasure_);
    form->addRow("Альтернативная единица измерения", alternMeasure_);
    form->addRow("Тип", type_);
    form->addRow("Код по ОКЕИ", okei_);
    form->addRow(goods_);
    clientLayout()->addLayout(form);
    // Without VAT the rate is 0 and not typed.
    connect(vatOff_, &QCheckBox::clicked, this, [this](bool on) {
        // This hangs on clicked, which setChecked does not emit, so filling the dialog cannot
        // overwrite the row's rate with 0.
        nds_->setEnabled(!on);
        if (on) nds_->setText("0");
    });
    for (QObject* o : std::initializer_list<QObject*>{sname_, smlMeasure_, alternMeasure_})
        ExcludeFromTranslation(o);
    sname_->setFocus();
}

void TFrmServiceEdit::fill(data::DataSet& row) {
    setWindowTitle(qs(textbank::text(texts::rstr_EditingOfService) + " \"" +
                      row.fieldByName("NAME").asString() + "\""));
    KeepOwnCaption();
    sname_->setText(qs(row.fieldByName("New_SNAME").asString()));
    nds_->setText(qs(core::FormatFloat("0.##", row.fieldByName("New_NDS").asFloat(),
                                       core::FormatSettings::enUS())));
    vatOff_->setChecked(row.fieldByName("New_VAT_Off").asInteger() == 1);
    // The click handler does not run while filling, so the state of the rate edit is set here.
    nds_->setEnabled(!vatOff_->isChecked());
    include_->setChecked(row.fieldByName("New_INCLUDE").asInteger() == 1);
    active_->setChecked(row.fieldByName("New_RACTIVE").asInteger() == 1);
    // The goods code as the number without its leading zeros.
    const std::string code = row.fieldByName("New_SERVICE_CODE").asString();
    // "0000000042" is shown as "42". A code with other characters is shown unchanged, and OK is
    // then refused until it is replaced by digits.
    code_->setText(qs(wholeNumber(code) ? std::to_string(std::stoll(code)) : code));
    const data::Field& excise = row.fieldByName("NEW_EXCISE_DUTY");
    // A null rate is shown as "0" because OK demands a number here; sameNumber treats the two as
    // equal, so opening and accepting the dialog is no change.
    excise_->setText(excise.isNull() ? QStringLiteral("0")
                                     : qs(core::FormatFloat("0.####", excise.asFloat(),
                                                            core::FormatSettings::enUS())));
    smlMeasure_->setText(qs(row.fieldByName("New_smlMEASURE").asString()));
    alternMeasure_->setText(qs(row.fieldByName("New_Alternative_Measurement").asString()));
    // The inverse of the "index plus one" used in differsFrom and store: type 1 selects index 0,
    // and type 0 gives -1, no selection.
    type_->setCurrentIndex(int(row.fieldByName("new_type").asInteger()) - 1);
    okei_->setText(qs(row.fieldByName("NEW_OKEI_CODE").asString()));
    goods_->setChecked(row.fieldByName("NEW_GOODS").asInteger() == 1);
}

bool TFrmServiceEdit::differsFrom(data::DataSet& row, bool loaded) const {
    // Both column names are passed in because the edited ones follow no single prefix: "New_NDS",
    // "NEW_GOODS" and "new_type" all occur.
    auto f = [&](const char* edited, const char* stored) -> const data::Field& {
        return row.fieldByName(loaded ? stored : edited);
    };
    const std::string code = text(code_);
    const std::string storedCode = f("New_SERVICE_CODE", "SERVICE_CODE").asString();
    // Codes made of digits are compared as numbers, since the edit shows "42" for a stored
    // "0000000042"; other codes are compared as text.
    const bool codeDiffers = wholeNumber(code) && wholeNumber(storedCode)
                                 ? std::stoll(code) != std::stoll(storedCode)
                                 : code != storedCode;
    // "0" means no code, as in store, so it equals an empty stored value.
    const std::string okei = text(okei_) == "0" ? std::string() : text(okei_);
    return text(sname_) != f("New_SNAME", "SNAME").asString() ||
           !sameNumber(f("New_NDS", "NDS").value(), numberInText(nds_->text())) ||
           flag(vatOff_) != f("New_VAT_Off", "VAT_Off").asInteger() ||
           flag(include_) != f("New_INCLUDE", "INCLUDE").asInteger() ||
           flag(active_) != f("New_RACTIVE", "RACTIVE").asInteger() || codeDiffers ||
           !sameNumber(f("NEW_EXCISE_DUTY", "EXCISE_DUTY").value(),
                       numberInText(excise_->text())) ||
           text(smlMeasure_) != f("New_smlMEASURE", "smlMEASURE").asString() ||
           text(alternMeasure_) !=
               f("New_Alternative_Measurement", "ALTERNATIVE_MEASUREMENT").asString() ||
           type_->currentIndex() + 1 != f("new_type", "type").asInteger() ||
           okei != f("NEW_OKEI_CODE", "OKEI_CODE").asString() ||
           flag(goods_) != f("NEW_GOODS", "GOODS").asInteger();
}

void TFrmServiceEdit::store(data::DataSet& row) const {
    // The row must already be in edit state, and the caller posts it. The rates are dereferenced
    // and the code is parsed without a test, which holds only after FormCloseQuery has accepted
    // the texts. A code "42" is written back as "0000000042", the form in which the list keeps it.
    auto set = [&](const char* name, V value) { row.fieldByName(name).setValue(value); };
    set("New_SNAME", V(text(sname_)));
    set("New_NDS", V(*numberInText(nds_->text())));
    set("New_VAT_Off", V(std::int64_t(flag(vatOff_))));
    set("New_INCLUDE", V(std::int64_t(flag(include_))));
    set("New_RACTIVE", V(std::int64_t(flag(active_))));
    set("New_SERVICE_CODE", V(core::FormatFloat("0000000000", double(std::stoll(text(code_))),
                                                core::FormatSettings::enUS())));
    set("NEW_EXCISE_DUTY", V(*numberInText(excise_->text())));
    set("New_smlMEASURE", V(text(smlMeasure_)));
    set("New_Alternative_Measurement", V(text(alternMeasure_)));
    set("new_type", type_->currentIndex() < 0 ? V() : V(std::int64_t(type_->currentIndex() + 1)));
    set("NEW_OKEI_CODE", V(text(okei_) == "0" ? std::string() : text(okei_)));
    set("NEW_GOODS", V(std::int64_t(flag(goods_))));
}

// OK with a number edit holding no number is refused, naming the field.
bool TFrmServiceEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    const std::pair<QLineEdit*, const char*> numbers[] = {
        {nds_, "НДС"}, {code_, "Код товара"}, {excise_, "Ставка акциза"}};
    // The edits are tested in form order, and the first bad one gets the message and the focus.
    // The code must consist of digits, while the rates may have decimals.
    for (auto [edit, caption] : numbers) {
        const bool whole = edit == code_;
        const bool fine = whole ? wholeNumber(text(edit)) : bool(numberInText(edit->text()));
        if (!fine) {
            ShowMsg(textbank::format(texts::rstrTuFieldNotANumber, {caption, text(edit)}), {},
                    core::MessageKind::Confirmation);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

// In the rates "," "-" and "." all type the decimal point; no sign can be typed.
bool TFrmServiceEdit::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == nds_ || watched == excise_) && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed == "," || typed == "-" || typed == ".") {
            // The point is inserted by hand and the event reported as handled, so the key actually
            // pressed does not reach the edit as well.
            static_cast<QLineEdit*>(watched)->insert(".");
            return true;
        }
        if (typed == "+") return true;
    }
    return TDlgBaseForm::eventFilter(watched, event);
}

bool EditService(data::DataSet& services, QWidget* owner, db::Session* session,
                 const std::string& schema) {
    std::unique_ptr<TFrmServiceEdit> dlg(
        framework::TDlgBaseForm::CreateDlg<TFrmServiceEdit>(owner, session, schema, false, 0));
    dlg->fill(services);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    // An accepted dialog without a difference leaves the row unposted, so its post handlers do not
    // run.
    if (!dlg->differsFrom(services, false)) return false;
    services.edit();
    dlg->store(services);
    // IS_Change compares with the loaded values, not with the previous edit. With 12 loaded,
    // typing 10 sets it to 1; typing 12 again later differs from the edited 10 and is stored, but
    // equals the loaded 12, so the flag returns to 0.
    services.fieldByName("IS_Change")
        .setValue(V(std::int64_t(dlg->differsFrom(services, true) ? 1 : 0)));
    services.post();
    return true;
}

}  // namespace tuneup
