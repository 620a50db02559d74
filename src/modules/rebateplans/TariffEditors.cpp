/*
 * Lets the user add, copy and change discount tariffs, their sections, parameters and value
 * intervals in modal dialogs, and saves the result through package procedures. An entry routine at
 * the end creates a dialog, loads a record or a proposal where there is one, shows it, and saves
 * after it closes with OK. Input is checked in each dialog's FormCloseQuery, so the routines read
 * their values from a dialog that passed. The parameter and value dialogs also store results
 * there, which have meaning only after OK.
 */
#include "TariffEditors.h"

#include "RebateplansTexts.h"
#include "TariffWords.h"

#include "framework/FormCommands.h"

#include "widgets/TQMVEdit.h"

#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace rebateplans {

using textbank::qs;

namespace {

// Both lengths count QString characters, as setMaxLength and QString::size do, not bytes.
constexpr int kNameLength = 60;
constexpr int kTariffNoteLength = 90;

// In these three tables the position of a code is the number of its radio button: button 1 of the
// rounding group stands for ROUNDDISC.
constexpr const char* kRoundCodes[] = {"ROUNDCOST", "ROUNDDISC", "TRIMDISC"};
constexpr const char* kTypeCodes[] = {"SUMSERVICE", "ONESERVICE", "PRICESERV"};
constexpr const char* kUndoCodes[] = {"UNDA", "UNDS", "UNDF"};

// The position of `code` in `codes`, or -1.
template <std::size_t N>
int positionOf(const char* const (&codes)[N], const std::string& code) {
    for (std::size_t i = 0; i < N; ++i)
        if (code == codes[i]) return int(i);
    return -1;
}

// The code at `position`, or `fallback` for a position that is none of them.
template <std::size_t N>
std::string codeAt(const char* const (&codes)[N], int position, const char* fallback) {
    // A group with nothing checked reports -1, and this is where that turns into the fallback.
    return position >= 0 && position < int(N) ? codes[position] : fallback;
}

std::int64_t flagOf(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// The name dialogs' first check: the trimmed name is required.
bool nameGiven(framework::TBaseForm& dialog, QLineEdit* edit, const QLabel* label) {
    // Blanks alone count as no name, because name() trims too and would hand on an empty string.
    if (!core::trim(edit->text().toStdString()).empty()) return true;
    dialog.ShowMsg(
        textbank::format(texts::rstr_fmt_MustFillFieldName, {label->text().toStdString()}),
        textbank::text(texts::rstrConfirmation), core::MessageKind::Confirmation);
    edit->setFocus();
    return false;
}

// The second check: a name other than the previous one (exact comparison, so a change of case
// alone is checked too) that the database does not hold yet.
bool nameIsNew(framework::TBaseForm& dialog, QLineEdit* edit, const std::string& previous,
               const textbank::NamedText& taken, const std::function<core::Variant()>& exists) {
    // The database is asked only when the name differs from the previous one; otherwise a record
    // saved under its own name would be found as taken. When adding, the previous name is empty,
    // so a given name is looked up. An answer of 1 means taken.
    if (core::trim(edit->text().toStdString()) == previous || exists().toInt64() != 1) return true;
    dialog.ShowMsg(textbank::text(taken), textbank::text(texts::rstrConfirmation),
                   core::MessageKind::Confirmation);
    edit->setFocus();
    return false;
}

// Replaces a press of Shift or Insert with a press of Return on the same widget. The Return passes
// through this filter as well, but matches neither key and goes on, so there is no endless loop.
class ShiftInsertFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Either key alone is enough, so Shift+Insert is already caught when Shift goes down.
        if (key != Qt::Key_Shift && key != Qt::Key_Insert) return false;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // sendEvent delivers before it returns, so an event on the stack is sufficient here.
        QApplication::sendEvent(watched, &enter);
        return true;
    }
};

std::string numberText(double value) {
    return core::FloatToStr(value, textbank::displayFormats());
}

}  // namespace

void shiftInsertAsEnter(QWidget* edit) {
    // The edit is the parent of the filter, which therefore lives exactly as long as it is needed.
    edit->installEventFilter(new ShiftInsertFilter(edit));
}

// Makes the buttons with ids equal to their positions, 0 to items - 1, so that index() and
// setIndex() can work with positions. group_ is created from box_, so box_ has to stay declared
// before it in the class.
RadioChoice::RadioChoice(QWidget* parent, const char* name, int items)
    : box_(new QGroupBox(parent)), group_(new QButtonGroup(box_)) {
    box_->setObjectName(name);
    auto* layout = new QVBoxLayout(box_);
    for (int i = 0; i < items; ++i) {
        auto* item = new QRadioButton(box_);
        item->setObjectName(QString::fromUtf8(name) + "Item" + QString::number(i));
        group_->addButton(item, i);
        layout->addWidget(item);
    }
}

// Gives -1 while no button is checked.
int RadioChoice::index() const {
    return group_->checkedId();
}

// A position without a button is ignored and the old choice stays. Setting a choice in code raises
// no idClicked, so what a dialog does on a click has to be done separately after a call to this.
void RadioChoice::setIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) b->setChecked(true);
}

// Texts are matched by position; surplus texts are dropped, and buttons beyond the list keep what
// they show.
void RadioChoice::setTexts(const QString& title, const QStringList& items) {
    box_->setTitle(title);
    for (int i = 0; i < items.size(); ++i)
        if (QAbstractButton* b = group_->button(i)) b->setText(items[i]);
}

// QPlainTextEdit has no length limit of its own, so the limit is kept by cutting the text after
// each change, whether typed, pasted or loaded.
QPlainTextEdit* noteEdit(QWidget* parent, const char* name, int length) {
    auto* note = new QPlainTextEdit(parent);
    note->setObjectName(name);
    // Tab leaves the note for the next field and enters no tab character.
    note->setTabChangesFocus(true);
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    QObject::connect(note, &QPlainTextEdit::textChanged, note, [note, length] {
        const QString text = note->toPlainText();
        // Setting the text raises textChanged again. With a limit of 90, a text of 95 characters
        // is cut to 90, and the second pass finds nothing more to cut.
        if (text.size() > length) note->setPlainText(text.left(length));
    });
    return note;
}

// ---- the tariff dialog -------------------------------------------------------------------------

TFormDTarifEdit::TFormDTarifEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      name_(new QLineEdit(this)),
      note_(noteEdit(this, "reDesc", kTariffNoteLength)),
      sendSelf_(new QCheckBox(this)),
      sendForeign_(new QCheckBox(this)),
      round_(this, "RadioGroupCOMP_ROUND", 3),
      type_(this, "RadioGroupCOMP_TYPE", 3),
      cancel_(new QCheckBox(this)),
      undo_(this, "rgDiscontUndoType", 3),
      nameLabel_(new QLabel(this)),
      noteLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
    setObjectName("TFormDTarifEdit");
    resize(460, 420);
    name_->setObjectName("EditNAME");
    name_->setMaxLength(kNameLength);
    sendSelf_->setObjectName("CheckBoxCOMP_SEND_SELF");
    sendForeign_->setObjectName("CheckBoxCOMP_SEND_FORIENG");
    cancel_->setObjectName("chkClientTypeVal");
    // These starting choices stand for ROUNDDISC, PRICESERV and UNDA, the same codes the getters
    // fall back to.
    round_.setIndex(1);
    type_.setIndex(2);
    undo_.setIndex(0);
    // The cancel box starts unchecked, so its group starts disabled; from then on the toggled
    // signal keeps the two together.
    undo_.box()->setEnabled(false);
    QObject::connect(cancel_, &QCheckBox::toggled, undo_.box(), &QWidget::setEnabled);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    form->addRow(noteLabel_, note_);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(sendSelf_);
    clientLayout()->addWidget(sendForeign_);
    auto* codes = new QHBoxLayout;
    codes->addWidget(round_.box());
    codes->addWidget(type_.box());
    clientLayout()->addLayout(codes);
    clientLayout()->addWidget(cancel_);
    clientLayout()->addWidget(undo_.box());
    // Name and note hold the user's own data, which translation has to leave alone.
    ExcludeFromTranslation(name_);
    ExcludeFromTranslation(note_);
}

TFormDTarifEdit::~TFormDTarifEdit() = default;

// Has to be called before the dialog is shown: the title, the visible choices and the enabled
// state depend on the mode.
void TFormDTarifEdit::setMode(Mode mode) {
    mode_ = mode;
    const bool copy = mode == Mode::Copy;
    // The way of cancelling is offered for a copy alone, as CopyDTarif is the routine that sends
    // cancellationCode().
    cancel_->setVisible(copy);
    undo_.box()->setVisible(copy);
    // A copy keeps the codes and flags of the tariff copied.
    for (QWidget* w : {static_cast<QWidget*>(round_.box()), static_cast<QWidget*>(type_.box()),
                       static_cast<QWidget*>(sendSelf_), static_cast<QWidget*>(sendForeign_)})
        w->setEnabled(!copy);
    // Without the cancel box and its group the dialog needs less height, 278 instead of 420.
    if (!copy) resize(width(), 278);
    SetTexts();
}

void TFormDTarifEdit::fill(const data::DataSet& tariff) {
    auto text = [&](const char* f) { return tariff.fieldByName(f).asString(); };
    // Kept for the check on closing, where an unchanged name passes without a look into the
    // database.
    previousName_ = text("NAME");
    name_->setText(qs(previousName_));
    note_->setPlainText(qs(text("DESCRIPTION")));
    // Any stored value other than 1 shows as unchecked.
    sendSelf_->setChecked(tariff.fieldByName("COMP_SEND_SELF").asInteger() == 1);
    sendForeign_->setChecked(tariff.fieldByName("COMP_SEND_FORIENG").asInteger() == 1);
    // An unknown code leaves the choice as it is.
    if (int i = positionOf(kTypeCodes, text("COMP_TYPE")); i >= 0) type_.setIndex(i);
    if (int i = positionOf(kRoundCodes, text("COMP_ROUND")); i >= 0) round_.setIndex(i);
}

std::string TFormDTarifEdit::name() const {
    return core::trim(name_->text().toStdString());
}
std::string TFormDTarifEdit::note() const {
    return note_->toPlainText().toStdString();
}
std::string TFormDTarifEdit::roundCode() const {
    return codeAt(kRoundCodes, round_.index(), "ROUNDDISC");
}
std::string TFormDTarifEdit::typeCode() const {
    return codeAt(kTypeCodes, type_.index(), "PRICESERV");
}
bool TFormDTarifEdit::sendSelf() const {
    return sendSelf_->isChecked();
}
bool TFormDTarifEdit::sendForeign() const {
    return sendForeign_->isChecked();
}
std::string TFormDTarifEdit::cancellationCode() const {
    // An empty string says that nothing is to be cancelled, whatever the disabled group shows.
    // With the box checked and the second button chosen, the result is UNDS.
    return cancel_->isChecked() ? codeAt(kUndoCodes, undo_.index(), "UNDA") : std::string();
}

void TFormDTarifEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(mode_ == Mode::Add    ? texts::rstrAddTarifOfDiscount
                      : mode_ == Mode::Copy ? texts::rstrCopyTarifOfDiscount
                                            : texts::rstrChangeTarifOfDiscount));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrName));
    noteLabel_->setText(qs(texts::rstrNote));
    sendSelf_->setText(qs(texts::rstrSendSelf));
    sendForeign_->setText(qs(texts::rstrSendForeign));
    // Captions and codes meet by position alone, so these texts must keep the order of
    // kRoundCodes, and those of the next two groups the order of kTypeCodes and kUndoCodes.
    round_.setTexts(qs(texts::rstrRoundMethod),
                    {qs(texts::rstrRoundingOfCost), qs(texts::rstrRoundingOfDiscont),
                     qs(texts::rstrTruncateOfDiscont)});
    type_.setTexts(qs(texts::rstrCompMethod),
                   {qs(texts::rstrFromSumCostServices), qs(texts::rstrFromCostServices),
                    qs(texts::rstrFromServicePrice)});
    cancel_->setText(qs(texts::rstrCancelTariff));
    undo_.setTexts(
        {}, {qs(texts::rstr_CompleteCancelOfDiscount), qs(texts::rstr_DiscountCompleteFromOC),
             qs(texts::rstr_DiscountCompleteFromDPC)});
}

bool TFormDTarifEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // A dialog that is cancelled closes without checks, so unfinished input cannot hold the user
    // in it.
    if (modalResult() != kResultOk) return true;
    // The order matters: a missing name stops here and no database call is made for it.
    return nameGiven(*this, name_, nameLabel_) &&
           nameIsNew(*this, name_, previousName_, texts::rstrThisNameAlreadyExists,
                     [this] { return pack_->execFunc("EXIST_REBATEPLANSNAME", {name()}); });
}

// ---- the section dialog ------------------------------------------------------------------------

TFormSectionEdit::TFormSectionEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      name_(new QLineEdit(this)),
      nameLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
    setObjectName("TFormSectionEdit");
    resize(420, 120);
    name_->setObjectName("EditNAME");
    name_->setMaxLength(kNameLength);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    clientLayout()->addLayout(form);
    ExcludeFromTranslation(name_);
}

TFormSectionEdit::~TFormSectionEdit() = default;

// Serves adding and changing alike: an empty name means a new section. The tariff is kept because
// the check on closing passes it along with the name. The texts are set again at the end, as the
// title depends on the name just stored.
void TFormSectionEdit::fill(const core::Variant& tariff, const std::string& name) {
    tariff_ = tariff;
    previousName_ = name;
    name_->setText(qs(name));
    SetTexts();
}

std::string TFormSectionEdit::name() const {
    return core::trim(name_->text().toStdString());
}

void TFormSectionEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(
        qs(previousName_.empty() ? texts::rstrAddingSection : texts::rstrChangeOfTariffDiscount));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrName));
}

bool TFormSectionEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    return nameGiven(*this, name_, nameLabel_) &&
           nameIsNew(*this, name_, previousName_, texts::rstrThisNameSectionAlreadyExists, [this] {
               // Takes the tariff beside the name, unlike the check of tariff names, which passes
               // the name alone.
               return pack_->execFunc("EXIST_REBATEPLANS_SECTION_NAME", {name(), tariff_});
           });
}

// ---- the parameter dialog ----------------------------------------------------------------------

TFormParamEdit::TFormParamEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      name_(new QLineEdit(this)),
      note_(noteEdit(this, "reDesc", kTariffNoteLength)),
      length_(new QSpinBox(this)),
      measure_(new QComboBox(this)),
      finish_(this, "RadioGroupPERIOD_FINISH", 4),
      estimate_(this, "RadioGroupESTIMATE_SUMPRICE", 2),
      withDBase_(new QCheckBox(this)),
      withDPos_(new QCheckBox(this)),
      sumClient_(new QCheckBox(this)),
      divide_(new QCheckBox(this)),
      nameLabel_(new QLabel(this)),
      noteLabel_(new QLabel(this)),
      lengthLabel_(new QLabel(this)),
      measureLabel_(new QLabel(this)) {
    setObjectName("TFormParamEdit");
    resize(520, 470);
    name_->setObjectName("EditNAME_PARAM");
    name_->setMaxLength(kNameLength);
    length_->setObjectName("SpinEditPERIOD_LENGTH");
    length_->setRange(1, 1000);
    length_->setValue(1);
    // Shift and Insert act as Return in this field.
    shiftInsertAsEnter(length_);
    measure_->setObjectName("ComboBoxPERIOD_MEASUREMENT");
    // The entries are created empty because SetTexts replaces the texts of existing entries and
    // adds none. Entry 1, the month, is the starting choice.
    measure_->addItems({QString(), QString(), QString()});
    measure_->setCurrentIndex(1);
    // A new parameter starts with the third kind of period finish and with the estimate by cost.
    finish_.setIndex(2);
    estimate_.setIndex(1);
    withDBase_->setObjectName("CheckBoxWITH_DBASE");
    withDPos_->setObjectName("CheckBoxWITH_DPOS");
    sumClient_->setObjectName("CheckBoxSUM_CLIENT");
    divide_->setObjectName("chbDevideByService");
    // Reacts to clicks of the user. When fill() sets the choice, it has to put the two dependent
    // boxes in order itself.
    QObject::connect(estimate_.group(), &QButtonGroup::idClicked, this,
                     [this](int) { estimateChosen(); });
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, name_);
    form->addRow(noteLabel_, note_);
    auto* period = new QHBoxLayout;
    period->addWidget(lengthLabel_);
    period->addWidget(length_);
    period->addWidget(measureLabel_);
    period->addWidget(measure_, 1);
    form->addRow(period);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(finish_.box());
    auto* estimate = new QHBoxLayout;
    estimate->addWidget(estimate_.box());
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(withDBase_);
    boxes->addWidget(withDPos_);
    estimate->addLayout(boxes, 1);
    clientLayout()->addLayout(estimate);
    clientLayout()->addWidget(sumClient_);
    clientLayout()->addWidget(divide_);
    ExcludeFromTranslation(name_);
    ExcludeFromTranslation(note_);
}

TFormParamEdit::~TFormParamEdit() = default;

// The two boxes apply to the estimate by cost. Choosing by count also unchecks them, so that
// fields() sends 0 for both; going back to cost enables them again but does not bring the old
// checks back.
void TFormParamEdit::estimateChosen() {
    const bool byCost = estimate_.index() == 1;
    withDBase_->setEnabled(byCost);
    withDPos_->setEnabled(byCost);
    if (!byCost) {
        withDBase_->setChecked(false);
        withDPos_->setChecked(false);
    }
}

// Loads a stored parameter into a newly made dialog. It relies on the constructor's defaults for
// codes it does not find and for boxes it leaves unchecked.
void TFormParamEdit::fill(const data::DataSet& param) {
    auto text = [&](const char* f) { return param.fieldByName(f).asString(); };
    auto one = [&](const char* f) { return param.fieldByName(f).asInteger() == 1; };
    name_->setText(qs(text("NAME")));
    note_->setPlainText(qs(text("DESCRIPTION")));
    // The field is read as a floating-point number, so it is rounded and not truncated: 2.9999
    // becomes 3. The spin box then holds it within 1 to 1000.
    length_->setValue(int(std::lround(param.fieldByName("PERIOD_LENGTH").asFloat())));
    // The ordinal of a kind serves as the entry number; a code that matches none leaves the month
    // chosen.
    for (const TTarifParam& kind : PeriodMeasureKinds())
        if (kind.code == text("PERIOD_MEASUREMENT")) measure_->setCurrentIndex(kind.ordinal);
    for (const TTarifParam& kind : PeriodFinishKinds())
        if (kind.code == text("PERIOD_FINISH")) finish_.setIndex(kind.ordinal);
    // Any value that does not round to 0 means by cost.
    const bool byCost = std::lround(param.fieldByName("ESTIMATE_SUMPRICE").asFloat()) != 0;
    estimate_.setIndex(byCost ? 1 : 0);
    // The stored state is remembered so that closing can tell whether the division by service was
    // changed.
    divided_ = one("DIVIDE_BY_SERVICE");
    divide_->setChecked(divided_);
    // A non-null id marks an existing parameter. It decides the title, and whether stored values
    // are looked for on closing.
    id_ = param.fieldByName("ID_DTARIF_PARAM").value();
    if (byCost) {
        withDBase_->setChecked(one("WITH_DBASE"));
        withDPos_->setChecked(one("WITH_DPOS"));
    } else {
        // Setting the estimate in code does not run estimateChosen(), so the boxes are disabled
        // here; they are still unchecked from construction.
        withDBase_->setEnabled(false);
        withDPos_->setEnabled(false);
    }
    sumClient_->setChecked(one("SUM_CLIENT"));
    SetTexts();
}

// Returns the values in exactly the order of the names in paramFields(), which pairs them by
// position. Note that WITH_DPOS comes before WITH_DBASE, the reverse of their order on screen.
std::vector<core::Variant> TFormParamEdit::fields() const {
    const int unit = measure_->currentIndex();
    // Used when no kind has the chosen position, for instance when no finish button is checked and
    // the index is -1.
    std::string measure = "M", finish = "MSPR";
    for (const TTarifParam& kind : PeriodMeasureKinds())
        if (kind.ordinal == unit) measure = kind.code;
    for (const TTarifParam& kind : PeriodFinishKinds())
        if (kind.ordinal == finish_.index()) finish = kind.code;
    return {core::trim(name_->text().toStdString()),
            note_->toPlainText().toStdString(),
            finish,
            std::int64_t(length_->value()),
            measure,
            std::int64_t(estimate_.index() == 1 ? 1 : 0),
            flagOf(withDPos_),
            flagOf(withDBase_),
            flagOf(sumClient_),
            flagOf(divide_)};
}

void TFormParamEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    // fill() stores the id before it calls this, so an existing parameter gets the title for a
    // change.
    setWindowTitle(
        qs(id_.isNull() ? texts::rstrAdittionOfParameter : texts::rstrChangeOfParameter));
    KeepOwnCaption();
    // Called before the captions of the finish kinds are read below.
    TranslateTarifWords();
    nameLabel_->setText(qs(texts::rstrName));
    noteLabel_->setText(qs(texts::rstrNote));
    lengthLabel_->setText(qs(texts::rstrLength));
    measureLabel_->setText(qs(texts::rstrMeasure));
    // Day, month and year stand at 0, 1 and 2; the ordinals of PeriodMeasureKinds() have to agree,
    // since fill() and fields() use them as entry numbers.
    measure_->setItemText(0, qs(texts::rstrDay));
    measure_->setItemText(1, qs(texts::rstrMonth));
    measure_->setItemText(2, qs(texts::rstrYar));
    QStringList finishes;
    // Captions are taken in list order, while fill() and fields() address the buttons by ordinal,
    // so the list has to run in ordinal order from 0.
    for (const TTarifParam& kind : PeriodFinishKinds()) finishes << qs(kind.caption);
    finish_.setTexts(qs(texts::rstrPeriodFinishBox), finishes);
    estimate_.setTexts(qs(texts::rstrEstimateBy), {qs(texts::rstrByCount), qs(texts::rstrByCost)});
    withDBase_->setText(qs(texts::rstrWithDBase));
    withDPos_->setText(qs(texts::rstrWithDPos));
    sumClient_->setText(qs(texts::rstrSumClient));
    divide_->setText(qs(texts::rstrDivideByService));
    ExcludeFromTranslation(finish_.box());
}

void TFormParamEdit::FormShow() {
    TDlgBaseForm::FormShow();
    name_->setFocus();
}

bool TFormParamEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    if (!nameGiven(*this, name_, nameLabel_)) return false;
    // Reset at each attempt to close, because an earlier one may have set it before the user
    // changed the box back.
    clearValues_ = false;
    // Switching the division by service affects the values already stored for the parameter. A new
    // parameter has none, and an unchanged box needs no question, so both skip the query.
    if (divide_->isChecked() != divided_ && !id_.isNull()) {
        db::Query values(GetSession());
        values.setSql(
            "SELECT * FROM &shema.V_REBATEPLANS_PARAM_VAL DPL WHERE DPL.ID_DTARIF_PARAM = :P");
        values.setSchema(GetShema());
        values.setParam("P", id_);
        values.open();
        // The rows themselves are not used; what counts is whether there is at least one.
        const bool any = values.rows().size() > 0;
        values.close();
        if (any) {
            // Answering no keeps the dialog open, so the user can restore the box or cancel.
            if (!AskYesNo(textbank::format(texts::rstr_cfnClearIntervals,
                                           {divide_->text().toStdString()}),
                          textbank::text(texts::rstrConfirmation)))
                return false;
            // Cleared with the save, in the same operation: a failing save brings them back.
            clearValues_ = true;
        }
    }
    return true;
}

// ---- the value dialog --------------------------------------------------------------------------

TFormDTarifParamValEdit::TFormDTarifParamValEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      from_(new widgets::TQMVEdit(this)),
      boxDo_(this, "boxDO", 2),
      upTo_(new widgets::TQMVEdit(this)),
      coeff_(new widgets::TQMVEdit(this)),
      mark_(this, "MarkCoef", 2),
      fromLabel_(new QLabel(this)),
      upToLabel_(new QLabel(this)),
      coeffLabel_(new QLabel(this)) {
    setObjectName("TFormDTarifParamValEdit");
    resize(420, 300);
    from_->setObjectName("NumberEditTO");
    upTo_->setObjectName("LabeledEditDo");
    coeff_->setObjectName("NumberEditCoeff");
    for (widgets::TQMVEdit* e : {from_, coeff_}) {
        e->setEditMode(widgets::TEditMode::teCurrency);
        e->setMaxLength(9);
    }
    // Gives the correction a valid number from the start, so a new interval can be saved without
    // touching it.
    coeff_->setText("0");
    // Paste from a context menu enters text without a key press and so would not meet the key
    // filter below.
    upTo_->setContextMenuPolicy(Qt::NoContextMenu);
    shiftInsertAsEnter(upTo_);
    // Backspace, digits and one decimal separator (not first); a separator replacing a
    // selection that holds the one there is passes.
    upTo_->setOnKeyPress([this](QChar& key) {
        // The separator comes from the settings of the edit itself, the same ones readNumber()
        // parses with. With "." as separator, a second "." in "1.5" is refused, but with ".5"
        // selected it passes, as it replaces the first one.
        const QString sep = textbank::qs(upTo_->formatSettings().decimalSeparator);
        if (key == QChar(u'\b') || key.isDigit()) return;
        if (QString(key) != sep || upTo_->text().isEmpty() ||
            (upTo_->text().contains(sep) && !upTo_->selectedText().contains(sep)))
            key = QChar();
    });
    boxDo_.setIndex(0);
    mark_.setIndex(1);
    // Without a limit the field holds the caption for "no limit", and that text is what
    // FormCloseQuery recognises. Going back to a limit puts in 0, which has to be replaced before
    // closing, since an upper limit of 0 is refused.
    QObject::connect(boxDo_.group(), &QButtonGroup::idClicked, this, [this](int id) {
        upTo_->setEnabled(id == 0);
        upTo_->setText(id == 0 ? QStringLiteral("0") : qs(texts::rstr_NotBordering));
    });
    // OK goes off as soon as the limit is emptied; whether the text is a number is checked on
    // closing.
    QObject::connect(upTo_, &QLineEdit::textChanged, this,
                     [this](const QString& text) { OkBtn()->setEnabled(!text.isEmpty()); });
    QObject::connect(coeff_, &QLineEdit::textChanged, this, [this](const QString& text) {
        OkBtn()->setEnabled(!text.isEmpty());
        paintCorrection();
    });
    QObject::connect(mark_.group(), &QButtonGroup::idClicked, this,
                     [this](int) { paintCorrection(); });
    // Leaving the field can change the text through reformat(), so the colour is worked out again
    // afterwards.
    coeff_->setOnExit([this] {
        coeff_->reformat();
        paintCorrection();
    });
    auto* form = new QFormLayout;
    form->addRow(fromLabel_, from_);
    auto* upper = new QHBoxLayout;
    upper->addWidget(boxDo_.box());
    auto* upperEdit = new QVBoxLayout;
    upperEdit->addWidget(upToLabel_);
    upperEdit->addWidget(upTo_);
    upper->addLayout(upperEdit, 1);
    form->addRow(upper);
    auto* correction = new QHBoxLayout;
    correction->addWidget(coeff_, 1);
    correction->addWidget(mark_.box());
    form->addRow(coeffLabel_, correction);
    clientLayout()->addLayout(form);
    // The starting values were set before the signals were connected, so the first colour has to
    // be set here.
    paintCorrection();
}

TFormDTarifParamValEdit::~TFormDTarifParamValEdit() = default;

// Null stands for an interval without an upper limit and is shown as words instead of a number.
void TFormDTarifParamValEdit::showUpper(const core::Variant& upper) {
    upTo_->setText(upper.isNull() ? qs(texts::rstr_NotBordering)
                                  : textbank::qs(numberText(upper.toDouble())));
}

// Prepares the dialog for a new interval with the suggested limits. A null lower limit starts at
// 0, whereas a null upper limit means unlimited.
void TFormDTarifParamValEdit::propose(const core::Variant& lower, const core::Variant& upper) {
    changing_ = false;
    from_->setText(textbank::qs(numberText(lower.isNull() ? 0.0 : lower.toDouble())));
    from_->reformat();
    showUpper(upper);
    SetTexts();
}

void TFormDTarifParamValEdit::fill(const data::DataSet& values) {
    changing_ = true;
    // An open interval is recognised by its display text in MAX_VAL_STR; MAX_VAL is then not read,
    // and null is passed on in its place.
    const bool unlimited =
        values.fieldByName("MAX_VAL_STR").asString() == textbank::text(texts::rstr_NotBordering);
    showUpper(unlimited ? core::Variant() : values.fieldByName("MAX_VAL").value());
    from_->setText(textbank::qs(numberText(values.fieldByName("MIN_VAL").asFloat())));
    from_->reformat();
    // The stored correction carries its kind in its sign. The dialog shows the size and the kind
    // apart, and joinSign puts them together again on closing.
    const SignedValue v = splitSign(values.fieldByName("CLIENT_VAL").asFloat());
    coeff_->setText(textbank::qs(numberText(v.magnitude)));
    coeff_->reformat();
    mark_.setIndex(v.discount ? 1 : 0);
    // Choosing the mark in code raises no click, so the colour is brought up to date by hand.
    paintCorrection();
    SetTexts();
}

void TFormDTarifParamValEdit::paintCorrection() {
    // clInfoBk for a mark-up, clMoneyGreen for a discount, clWindow for 0.
    QColor colour = mark_.index() == 0 ? QColor(0xFF, 0xFF, 0xE1) : QColor(0xC0, 0xDC, 0xC0);
    if (coeff_->text() == "0") colour = QApplication::palette().color(QPalette::Base);
    QPalette p = coeff_->palette();
    p.setColor(QPalette::Base, colour);
    coeff_->setPalette(p);
}

void TFormDTarifParamValEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(changing_ ? texts::rstrChangeOfValue : texts::rstrAdittionOfValue));
    KeepOwnCaption();
    fromLabel_->setText(qs(texts::rstrColFrom));
    upToLabel_->setText(qs(texts::rstrUpTo));
    coeffLabel_->setText(qs(texts::rstrColCorrection));
    boxDo_.setTexts({}, {qs(texts::rstrUpTo), qs(texts::rstrUnlimited)});
    mark_.setTexts({}, {qs(texts::rstrMarkUp), qs(texts::rstrDiscount)});
    ExcludeFromTranslation(upTo_);
}

// Parses the trimmed text with the format settings of the edit. `value` is written on success
// alone; on failure the user gets a message naming the field, and the focus goes there.
bool TFormDTarifParamValEdit::readNumber(widgets::TQMVEdit* edit, const QLabel* label,
                                         double& value) {
    const std::optional<double> n =
        core::TryStrToFloat(core::trim(edit->text().toStdString()), edit->formatSettings());
    if (n) {
        value = *n;
        return true;
    }
    // Neither empty nor text that is no number is saved.
    ShowMsg(textbank::format(texts::rstr_fmt_NotANumber, {label->text().toStdString()}),
            textbank::text(texts::rstrIncorrectValues), core::MessageKind::Information);
    edit->setFocus();
    return false;
}

bool TFormDTarifParamValEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    double lower = 0, upper = 0, magnitude = 0;
    // Decided before any parsing, because the words for "no limit" are not a number and
    // readNumber() would refuse them.
    const bool unlimited = upTo_->text() == qs(texts::rstr_NotBordering);
    if (!readNumber(from_, fromLabel_, lower)) return false;
    if (!unlimited && !readNumber(upTo_, upToLabel_, upper)) return false;
    if (!readNumber(coeff_, coeffLabel_, magnitude)) return false;
    auto refuse = [this](const textbank::NamedText& text, QWidget* focus) {
        ShowMsg(textbank::text(text), textbank::text(texts::rstrIncorrectValues),
                core::MessageKind::Information);
        focus->setFocus();
        return false;
    };
    // Equal limits pass, so 50 to 50 is accepted and 100 to 50 is not.
    if (!unlimited && lower > upper) return refuse(texts::rstr_cnf_ValueOT_DO, from_);
    // Reached with the lower limit not above the upper one, so 5 to 0 gets the message above and 0
    // to 0 gets this one.
    if (!unlimited && upper == 0) return refuse(texts::rstr_cnf_ValueOfDO, upTo_);
    // The results are stored after the last check has passed, so a refused attempt leaves them as
    // they were.
    lower_ = lower;
    upper_ = unlimited ? core::Variant() : core::Variant(upper);
    // The mark alone decides the kind: a typed -5 with the discount chosen becomes size 5 and is
    // joined as a discount.
    correction_ = joinSign(std::fabs(magnitude), mark_.index() == 1);
    return true;
}

// ---- entry routines ----------------------------------------------------------------------------

namespace {

std::vector<std::pair<std::string, core::Variant>> paramFields(const TFormParamEdit& d) {
    // Paired by position with the values of fields(). A new parameter field has to be added to
    // both at the same place.
    static const char* const names[] = {"P_NAME",
                                        "P_DESCRIPTION",
                                        "P_PERIOD_FINISH",
                                        "P_PERIOD_LENGTH",
                                        "P_PERIOD_MEASUREMENT",
                                        "P_ESTIMATE_SUMPRICE",
                                        "P_WITH_DPOS",
                                        "P_WITH_DBASE",
                                        "P_SUM_CLIENT",
                                        "P_DIVIDE_BY_SERVICE"};
    const std::vector<core::Variant> values = d.fields();
    std::vector<std::pair<std::string, core::Variant>> named;
    for (std::size_t i = 0; i < values.size(); ++i) named.emplace_back(names[i], values[i]);
    return named;
}

// The values that adding and changing a tariff have in common; each caller appends the ids its
// procedure needs.
std::vector<std::pair<std::string, core::Variant>> tariffFields(const TFormDTarifEdit& d) {
    return {{"P_NAME", d.name()},
            {"P_DESCRIPTION", d.note()},
            {"P_COMP_ROUND", d.roundCode()},
            {"P_COMP_TYPE", d.typeCode()},
            {"P_COMP_SEND_SELF", std::int64_t(d.sendSelf() ? 1 : 0)},
            {"P_COMP_SEND_FORIENG", std::int64_t(d.sendForeign() ? 1 : 0)}};
}

}  // namespace

// Returns false on cancel, with newId untouched and nothing saved.
bool AddDTarif(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId) {
    auto d = dialogOf<TFormDTarifEdit>(owner);
    d->setMode(TFormDTarifEdit::Mode::Add);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    auto fields = tariffFields(*d);
    // A new tariff starts without a parameter; AddTarifParam links one to it later.
    fields.emplace_back("P_ID_DTARIF_PARAM", core::Variant());
    newId = pack.execProcEx("INS_REBATEPLANS", fields).byName("P_ID_DTARIF").value;
    return true;
}

// Sends the source tariff, the new name and note, and the way of cancelling. The codes and flags
// are not sent, in keeping with the controls that setMode disables for a copy.
bool CopyDTarif(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId,
                const core::Variant& likeId) {
    auto d = dialogOf<TFormDTarifEdit>(owner);
    d->setMode(TFormDTarifEdit::Mode::Copy);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId = pack.execProcEx("INS_LIKE_REBATEPLANS", {{"P_ID_DTARIF_LIKE", likeId},
                                                     {"P_NAME", d->name()},
                                                     {"P_DESCRIPTION", d->note()},
                                                     {"P_CLIENT_TYPE_VAL", d->cancellationCode()}})
                .byName("P_ID_DTARIF")
                .value;
    return true;
}

// The ids are read from the current row after the dialog has closed, so `tariffs` must stay on the
// same row while it is open.
bool EditDTarif(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& tariffs) {
    auto d = dialogOf<TFormDTarifEdit>(owner);
    d->setMode(TFormDTarifEdit::Mode::Edit);
    d->fill(tariffs);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    auto fields = tariffFields(*d);
    fields.emplace_back("P_ID_DTARIF", tariffs.fieldByName("ID_DTARIF").value());
    // The tariff's link to its parameter is not edited here and goes back as it was read.
    fields.emplace_back("P_ID_DTARIF_PARAM", tariffs.fieldByName("ID_DTARIF_PARAM").value());
    pack.execProcEx("UPD_REBATEPLANS", fields);
    return true;
}

bool AddSection(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId,
                const core::Variant& tariff) {
    auto d = dialogOf<TFormSectionEdit>(owner);
    // The empty name makes the dialog one for adding and has any given name looked up.
    d->fill(tariff, {});
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId = pack.execProcEx("INS_REBATEPLANS_SECTION", {{"P_NAME", d->name()},
                                                        {"P_ID_DTARIF", tariff},
                                                        {"P_ID_DTARIF_PARAM", core::Variant()}})
                .byName("P_ID_DTARIF_SECTION")
                .value;
    return true;
}

// Changes the name alone; the tariff and the parameter link are sent back as they stand in the
// row.
bool EditSection(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& sections) {
    auto d = dialogOf<TFormSectionEdit>(owner);
    auto f = [&](const char* name) { return sections.fieldByName(name).value(); };
    d->fill(f("ID_DTARIF"), sections.fieldByName("NAME").asString());
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    pack.execProcEx("UPD_REBATEPLANS_SECTION", {{"P_ID_DTARIF_SECTION", f("ID_DTARIF_SECTION")},
                                                {"P_ID_DTARIF", f("ID_DTARIF")},
                                                {"P_NAME", d->name()},
                                                {"P_ID_DTARIF_PARAM", f("ID_DTARIF_PARAM")}});
    return true;
}

// Creates the parameter first, since the section can refer to it only by the id that the insert
// returns. The section is then updated with that id, its other values unchanged.
bool AddSectionParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& sections,
                     core::Variant& newId) {
    auto d = dialogOf<TFormParamEdit>(owner);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId =
        pack.execProcEx("INS_REBATEPLANS_PARAM", paramFields(*d)).byName("P_ID_DTARIF_PARAM").value;
    auto f = [&](const char* name) { return sections.fieldByName(name).value(); };
    pack.execProcEx("UPD_REBATEPLANS_SECTION", {{"P_ID_DTARIF_SECTION", f("ID_DTARIF_SECTION")},
                                                {"P_ID_DTARIF", f("ID_DTARIF")},
                                                {"P_NAME", f("NAME")},
                                                {"P_ID_DTARIF_PARAM", newId}});
    return true;
}

// Works like AddSectionParam, but links the new parameter to the tariff itself.
bool AddTarifParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& tariffs,
                   core::Variant& newId) {
    auto d = dialogOf<TFormParamEdit>(owner);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId =
        pack.execProcEx("INS_REBATEPLANS_PARAM", paramFields(*d)).byName("P_ID_DTARIF_PARAM").value;
    auto f = [&](const char* name) { return tariffs.fieldByName(name).value(); };
    // The update takes the whole set of tariff values, so the unchanged ones are read from the row
    // and sent along with the new link.
    pack.execProcEx("UPD_REBATEPLANS", {{"P_ID_DTARIF", f("ID_DTARIF")},
                                        {"P_NAME", f("NAME")},
                                        {"P_DESCRIPTION", f("DESCRIPTION")},
                                        {"P_COMP_ROUND", f("COMP_ROUND")},
                                        {"P_COMP_TYPE", f("COMP_TYPE")},
                                        {"P_COMP_SEND_SELF", f("COMP_SEND_SELF")},
                                        {"P_COMP_SEND_FORIENG", f("COMP_SEND_FORIENG")},
                                        {"P_ID_DTARIF_PARAM", newId}});
    return true;
}

bool EditDTarifParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& param) {
    auto d = dialogOf<TFormParamEdit>(owner);
    d->fill(param);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    const core::Variant id = param.fieldByName("ID_DTARIF_PARAM").value();
    // The values are cleared before the parameter is updated, and only after the user agreed to it
    // while closing the dialog.
    if (d->clearValues())
        pack.execProcEx("CLEAR_REBATEPLANS_PARAM_VAL",
                        {{"P_ID_DTARIF_PARAM", id}, {"P_SERVICE_ID", core::Variant()}});
    auto fields = paramFields(*d);
    fields.emplace_back("P_ID_DTARIF_PARAM", id);
    pack.execProcEx("UPD_REBATEPLANS_PARAM", fields);
    return true;
}

// Asks the database for suggested limits before the dialog opens, so even a cancelled dialog costs
// one call. The two empty arguments leave room for the limits that are read back by name.
bool AddDTarifParamVal(framework::TBaseForm& owner, db::Package& pack, const core::Variant& service,
                       core::Variant& newId, const core::Variant& param) {
    const db::Params proposal =
        pack.execProc("GET_LAST_REBATEPLANS_PARAM_VAL", {param, {}, {}, service});
    auto d = dialogOf<TFormDTarifParamValEdit>(owner);
    d->propose(proposal.byName("P_Min_Val").value, proposal.byName("P_Max_Val").value);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId = pack.execProcEx("INS_REBATEPLANS_PARAM_VAL", {{"P_ID_DTARIF_PARAM", param},
                                                          {"P_MIN_VAL", d->lower()},
                                                          {"P_MAX_VAL", d->upper()},
                                                          {"P_CLIENT_VAL", d->correction()},
                                                          {"P_SERVICE_ID", service}})
                .byName("P_ID_DTARIF_PARAM_VAL")
                .value;
    return true;
}

// On OK `id` takes the value the procedure returns, not the one in the row, so the caller should
// go on with `id`. On cancel it stays as it was.
bool EditDTarifParamVal(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& values,
                        core::Variant& id, const core::Variant& service) {
    auto d = dialogOf<TFormDTarifParamValEdit>(owner);
    d->fill(values);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    id = pack.execProcEx(
                 "UPD_REBATEPLANS_PARAM_VAL",
                 {{"P_ID_DTARIF_PARAM_VAL", values.fieldByName("ID_DTARIF_PARAM_VAL").value()},
                  {"P_ID_DTARIF_PARAM", values.fieldByName("ID_DTARIF_PARAM").value()},
                  {"P_MIN_VAL", d->lower()},
                  {"P_MAX_VAL", d->upper()},
                  {"P_CLIENT_VAL", d->correction()},
                  {"P_SERVICE_ID", service}})
             .byName("P_ID_DTARIF_PARAM_VAL")
             .value;
    return true;
}

}  // namespace rebateplans
