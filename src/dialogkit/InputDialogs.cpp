/*
 * Runs small modal dialogs that ask for a text, an amount, a name, a period or a folder, or that
 * show a picture, and wraps them in plain functions. A function builds its dialog on the stack,
 * fills it, calls exec() and reads the answer while the dialog still exists. The OK buttons lead
 * through accept() to done(); a dialog that overrides done() can return early there, which leaves
 * it open with the unacceptable input. The period dialog depends on call order: limits first, then
 * the visibility of the unlimited row, then the dates.
 */
#include "dialogkit/InputDialogs.h"
#include "dialogkit/Texts.h"
#include "textbank/QtText.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/DisplayFormats.h"
#include "widgets/ControlFunctions.h"
#include "widgets/FileDialogService.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIODevice>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace dialogkit {
namespace {

using textbank::qs;

// One settings object serves both parsing and formatting of amounts, so the separator written into
// an edit is also the one looked for when the text is read back.
const core::FormatSettings& regional() {
    return textbank::displayFormats();
}

// The parent widget owns the new button, which is why the dialogs hold plain pointers and delete
// nothing themselves.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Equal stretches on both sides keep the two buttons in the middle. The row has no owner until the
// caller hands it to addLayout().
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

}  // namespace

// The size is settled first because the centring is computed from it: a 400 x 200 dialog on a 1920
// x 1080 screen goes to (760, 440). That position stays in force when there is no active form or
// CenterOnForm returns false.
void placeOverActiveForm(QWidget* dialog, QWidget* activeForm) {
    dialog->adjustSize();
    const QRect screen = QApplication::primaryScreen()->geometry();
    QPoint at((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2);
    QPoint over;
    if (activeForm && widgets::CenterOnForm(activeForm, dialog, over)) at = over;
    dialog->move(at);
}

// --- description ---

TGetDescriptionFrm::TGetDescriptionFrm(const QString& caption, int maxLength,
                                       const QString& groupCaption, bool required)
    : group_(new QGroupBox(this)),
      memo_(new QPlainTextEdit(group_)),
      ok_(button(this, "btnOK", qs(textbank::rstr_to_Apply))),
      cancel_(button(this, "btnCancel", qs(textbank::rstr_to_Cancel))),
      maxLength_(maxLength),
      required_(required) {
    // Members are initialised in the order the class declares them, so group_ must stay declared
    // before memo_, which takes it as its parent.
    setObjectName("TGetDescriptionFrm");
    setWindowTitle(caption);
    group_->setObjectName("GroupBox1");
    QString title = groupCaption;
    // An empty group caption stays empty, so the remark for an optional text never stands there
    // alone.
    if (!required && !title.isEmpty()) title += " (" + qs(textbank::rstrNotNecessarily) + ")";
    group_->setTitle(title);
    memo_->setObjectName("Memo1");
    auto* inner = new QVBoxLayout(group_);
    inner->addWidget(memo_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_, 1);
    layout->addLayout(buttonRow(ok_, cancel_));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A maxLength of zero or less means no limit, and then no handler is connected at all.
    if (maxLength_ > 0)
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
            // The whole text is checked after each change, so pasted text is limited too: with a
            // limit of 5, "abcdefg" becomes "abcde". A line break counts as one character here.
            const QString text = memo_->toPlainText();
            if (text.size() <= maxLength_) return;
            // Blocking the memo's signals keeps setPlainText() from entering this handler again.
            // Replacing the text also puts the cursor at the start, hence the move to the end.
            const QSignalBlocker quiet(memo_);
            memo_->setPlainText(text.left(maxLength_));
            memo_->moveCursor(QTextCursor::End);
        });
    // Gives 323 x 200, since the conversion to int drops the fraction of 323.6.
    resize(int(200 * 1.618), 200);
}

// The memo separates lines with a bare LF; callers get CR LF, so "a" and "b" on two lines come
// back as "a\r\nb".
QString TGetDescriptionFrm::text() const {
    return memo_->toPlainText().split('\n').join("\r\n");
}

// Only acceptance is checked, so the dialog can be cancelled with an empty memo. A text of spaces
// alone counts as entered, because nothing is trimmed.
void TGetDescriptionFrm::done(int result) {
    if (result == Accepted && required_ && memo_->toPlainText().isEmpty()) {
        core::ShowMessageBox(textbank::text(textbank::rstrEnterText), 2);
        return;
    }
    QDialog::done(result);
}

// The text parameter is output only: the memo opens empty whatever the caller's string holds, and
// the string is left alone on cancel.
bool GetDescEx(std::string& text, const QString& caption, int maxLength,
               const QString& groupCaption, bool required) {
    TGetDescriptionFrm dialog(caption, maxLength, groupCaption, required);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.text().toStdString();
    return true;
}

// --- amount ---

bool amountTextAcceptable(const QString& text) {
    if (text.isEmpty()) return true;
    const QString separator = qs(regional().decimalSeparator);
    const int at = text.indexOf(separator);
    // Counts what follows the separator. With a comma, "12,34" leaves 5 - 2 - 1 = 2 and passes,
    // while "12,345" leaves 3 and is refused.
    if (at >= 0 && text.size() - at - separator.size() > 2) return false;
    return core::TryStrToFloat(text.toStdString(), regional()).has_value();
}

// With a comma as separator, ",5" first becomes "0,5" and then "0,50". The zero is put in front
// after trimming, so leading spaces do not hide a leading separator.
QString normaliseAmount(const QString& text) {
    const QString separator = qs(regional().decimalSeparator);
    QString t = text.trimmed();
    if (t.startsWith(separator)) t.prepend('0');
    const auto value = core::TryStrToFloat(t.toStdString(), regional());
    return qs(core::FormatFloat("0.00", value ? *value : 0.0, regional()));
}

TGetCurrencyFrm::TGetCurrencyFrm(const QString& caption, bool captionAsLabel, double amount)
    : label_(new QLabel(qs(textbank::rstrAmount), this)),
      edit_(new QLineEdit(this)),
      ok_(button(this, "BitBtn1", qs(textbank::rstrDkAccept))) {
    setObjectName("TGetCurrencyFrm");
    // An empty caption falls back to the payment title. With captionAsLabel the caption also
    // replaces the standard word on the label.
    setWindowTitle(caption.isEmpty() ? qs(textbank::rstrDkPayment) : caption);
    label_->setObjectName("Label1");
    if (captionAsLabel) label_->setText(caption);
    edit_->setObjectName("Edit1");
    QFont bold = edit_->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    edit_->setFont(bold);
    edit_->setText(qs(core::FormatFloat("0.00", amount, regional())));
    // Routes the edit's key presses through eventFilter() before the edit itself sees them.
    edit_->installEventFilter(this);
    auto* cancel = button(this, "BitBtn2", qs(textbank::rstrDkCancel));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter and on loss of focus, so a typed "7" is shown with its two
    // decimals as soon as the user leaves the edit.
    connect(edit_, &QLineEdit::editingFinished, this,
            [this] { edit_->setText(normaliseAmount(edit_->text())); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(buttonRow(ok_, cancel));
}

// Normalises the text again instead of relying on editingFinished having run, so a half-typed
// amount such as "7" is read the same way as its finished form.
double TGetCurrencyFrm::amount() const {
    return core::StrToFloat(normaliseAmount(edit_->text()).toStdString(), regional());
}

// Works out the text that the key would produce and swallows the key if that text is not
// acceptable. Keys without printable text, such as arrows and Backspace, pass through, so the user
// can always move and delete.
bool TGetCurrencyFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            QString next = edit_->text();
            // A selection is replaced by the key, otherwise the key is inserted at the cursor. In
            // "12,34" with "34" selected, typing 5 gives "12,5" and passes; with the cursor at the
            // end it gives "12,345" and is refused.
            const int from =
                edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
            const int length = edit_->hasSelectedText() ? int(edit_->selectedText().size()) : 0;
            next.replace(from, length, typed);
            if (!amountTextAcceptable(next)) {
                core::beep();
                // Returning true ends the event here, so the edit keeps its text and selection.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool GetCurrency(const QString& caption, bool captionAsLabel, double& amount) {
    TGetCurrencyFrm dialog(caption, captionAsLabel, amount);
    if (dialog.exec() != QDialog::Accepted) return false;
    amount = dialog.amount();
    return true;
}

bool GetCurrencyStr(const QString& caption, bool captionAsLabel, std::string& amount) {
    // An empty string stands for zero and is spelled out with the regional separator, so that the
    // conversion below has a number to read.
    if (amount.empty()) amount = "0" + regional().decimalSeparator + "00";
    double value = core::StrToFloat(amount, regional());
    if (!GetCurrency(caption, captionAsLabel, value)) return false;
    amount = core::FormatFloat("0.00", value, regional());
    return true;
}

// --- one line ---

TfmAddNewSheme::TfmAddNewSheme()
    : prompt_(new QLabel(qs(textbank::rstrDkName), this)),
      edit_(new QLineEdit(this)),
      apply_(button(this, "btnOk", qs(textbank::rstr_to_Apply))),
      cancel_(button(this, "btnCancel", qs(textbank::rstrDkCancel))) {
    setObjectName("TfmAddNewSheme");
    setWindowTitle(qs(textbank::rstrDkNewScheme));
    prompt_->setObjectName("lblName");
    edit_->setObjectName("edScheme");
    edit_->setContextMenuPolicy(Qt::NoContextMenu);
    apply_->setDefault(true);
    // The edit is still empty and no textChanged has come yet, so the starting state is set by
    // hand; from then on the handler follows the text.
    apply_->setEnabled(false);
    connect(edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { apply_->setEnabled(!text.trimmed().isEmpty()); });
    // The trimmed text is written back before accept(), so edit() already holds the final name
    // when the dialog closes.
    connect(apply_, &QPushButton::clicked, this, [this] {
        edit_->setText(edit_->text().trimmed());
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    layout->addLayout(buttonRow(apply_, cancel_));
    resize(320, sizeHint().height());
}

// Guards every way of closing with a result other than Rejected, including an accept() that does
// not come through the Apply button. Cancelling with a blank name is allowed.
void TfmAddNewSheme::done(int result) {
    if (result != Rejected && edit_->text().trimmed().isEmpty()) {
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrNameOfParamMustNotNull),
             textbank::text(textbank::rstr_Information), core::MessageIcon::Information});
        return;
    }
    QDialog::done(result);
}

// Reuses the scheme-name dialog for any one-line question by replacing its texts after
// construction.
bool qmvInputQuery(const QString& caption, const QString& prompt, const QString& applyCaption,
                   const QString& cancelCaption, std::string& value) {
    TfmAddNewSheme dialog;
    dialog.applyButton()->setText(applyCaption);
    dialog.cancelButton()->setText(cancelCaption);
    dialog.prompt()->setText(prompt);
    dialog.setWindowTitle(caption);
    // Setting the text fires textChanged, so a non-blank starting value enables the Apply button
    // before the dialog is shown.
    dialog.edit()->setText(qs(value));
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.edit()->text().trimmed().toStdString();
    return true;
}

// --- picture ---

TShowJPG::TShowJPG(const QImage& picture) : image_(new QLabel(this)), natural_(picture.size()) {
    setObjectName("TShowJPG");
    setWindowTitle(qs(textbank::rstrDkPhoto));
    image_->setObjectName("Image1");
    image_->setAlignment(Qt::AlignCenter);
    image_->setPixmap(QPixmap::fromImage(picture));
    // The label stretches the pixmap to its own size, so resizing the window is enough to scale
    // the picture.
    image_->setScaledContents(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image_);
    const QRect screen = QApplication::primaryScreen()->geometry();
    setMaximumSize(screen.size());
    // Each side is capped on its own here; showEvent() then derives the width from the height.
    resize(std::min(natural_.width(), screen.width()),
           std::min(natural_.height(), screen.height()));
}

void TShowJPG::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An empty size would lead to a division by zero in the ratio below.
    if (natural_.isEmpty()) return;
    const QRect screen = QApplication::primaryScreen()->geometry();
    const double ratio = double(natural_.height()) / natural_.width();
    int height = this->height();
    const int h = natural_.height();
    if (height < h && h < screen.height() - 60) {
        height = h;
    } else if (height < h && h > screen.height() - 60) {
        showMaximized();
        return;
    }
    // The width follows from the height and the picture's ratio. An 800 x 600 picture has ratio
    // 0.75, so height 600 gives width 800; on a 1920 x 1080 screen the window then moves to (560,
    // 210).
    const int width = int(std::lround(height / ratio));
    resize(width, height);
    move(int(std::lround((screen.width() - width) / 2.0)),
         int(std::lround((screen.height() - height - 60) / 2.0)));
}

// A missing stream is reported as an internal error, while data that cannot be decoded gives a
// Format error. Both are thrown before any window is created.
void ShowJPG(QIODevice* stream, const QString& caption) {
    if (!stream) throw core::InternalError("uShowJPG.ShowJPG", "Stream is not assigned");
    // Reads from the beginning wherever the caller left the position; afterwards the stream stands
    // at its end.
    stream->seek(0);
    QImage picture;
    if (!picture.loadFromData(stream->readAll(), "JPG"))
        throw core::Error(core::ErrorCategory::Format,
                          "JPEG error: the stream holds no JPEG picture");
    TShowJPG window(picture);
    if (!caption.isEmpty()) window.setWindowTitle(caption);
    window.exec();
}

// --- period ---

TFrmGetPeriod::TFrmGetPeriod()
    : period_(new widgets::TScrollDateTime(this)),
      unlimitedRow_(new QWidget(this)),
      notLimitBegin_(new QCheckBox(qs(textbank::rstrDkNotLimitBegin), unlimitedRow_)),
      notLimitEnd_(new QCheckBox(qs(textbank::rstrDkNotLimitEnd), unlimitedRow_)),
      ok_(button(this, "OkBtn", qs(textbank::rstr_to_Apply))),
      cancel_(button(this, "CancelBtn", qs(textbank::rstr_to_Cancel))) {
    // unlimitedRow_ must stay declared before the two check boxes, which are created as its
    // children.
    setObjectName("TFrmGetPeriod");
    setWindowTitle(qs(textbank::rstrDkPeriodCaption));
    period_->setObjectName("DT");
    period_->setFormat("dd.MM.yyyy HH:mm:ss");
    // Leaves room for two full date-times side by side, measured in the current font with zeros as
    // sample digits, plus 120 pixels.
    period_->setMinimumWidth(2 * period_->fontMetrics().horizontalAdvance("00.00.0000 00:00:00") +
                             120);
    notLimitBegin_->setObjectName("CB_NotLimitBegin");
    notLimitEnd_->setObjectName("CB_NotLimitEnd");
    auto* row = new QHBoxLayout(unlimitedRow_);
    row->addWidget(notLimitBegin_);
    row->addStretch();
    row->addWidget(notLimitEnd_);
    unlimitedRow_->setObjectName("Pan_CtrlPerpetuity");
    // An explicit hide() makes isHidden() true, and the date setters and box handlers test exactly
    // that until setShowUnlimited(true) is called.
    unlimitedRow_->hide();
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes only from the user. SetBeginDate() and SetEndDate() tick the boxes
    // with setChecked(), which must not run these handlers and overwrite the remembered dates.
    connect(notLimitBegin_, &QCheckBox::clicked, this, [this](bool on) { beginBoxClicked(on); });
    connect(notLimitEnd_, &QCheckBox::clicked, this, [this](bool on) { endBoxClicked(on); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unlimitedRow_);
    layout->addWidget(period_);
    layout->addLayout(buttonRow(ok_, cancel_));
    // The dialog stays at its layout's size hint, so it grows or shrinks by itself when the
    // unlimited row is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A serial of 0 means no limit from the caller, and other values can only narrow the built-in
// range: a maximum of 500000 is cut to 401769, and a minimum of 0 becomes 1.
void TFrmGetPeriod::setLimits(core::DateTime minDate, core::DateTime maxDate) {
    double upper = maxDate.serial() == 0 ? kUpperLimit : std::min(maxDate.serial(), kUpperLimit);
    double lower = minDate.serial() == 0 ? kLowerLimit : std::max(minDate.serial(), kLowerLimit);
    if (lower > upper)
        throw core::Error(core::ErrorCategory::Input,
                          "\nuFrmGetPeriod.fGetPeriodEx: " +
                              textbank::text(textbank::rstr_msg_ErrorOnInstallMinAndMaxDate) +
                              ".\n" + "MinDate > MaxDate" + "\n");
    // Stored only after the order check, so a throw leaves the former limits in place.
    upper_ = upper;
    lower_ = lower;
    // The tooltips of the boxes show the real date and time that "unlimited" stands for.
    auto hint = [](double limit) {
        return qs(core::FormatDateTime("DD MMMM YYYY г.", core::DateTime(limit),
                                       core::FormatSettings::ruRU()) +
                  "\n" +
                  core::FormatDateTime("(hh:mm:ss)", core::DateTime(limit),
                                       core::FormatSettings::ruRU()));
    };
    // Both ends get the whole range; that the begin does not pass the end is checked later, in
    // ValidatePeriod().
    for (auto* selector : {period_->SelectorBegin(), period_->SelectorEnd()}) {
        selector->setMinimumDateTime(widgets::toQDateTime(core::DateTime(lower_)));
        selector->setMaximumDateTime(widgets::toQDateTime(core::DateTime(upper_)));
    }
    notLimitEnd_->setToolTip(hint(upper_));
    notLimitBegin_->setToolTip(hint(lower_));
}

void TFrmGetPeriod::setShowUnlimited(bool show) {
    unlimitedRow_->setVisible(show);
}

// A date at or below the lower limit is taken as unlimited: with the limit at 1, a serial of 0
// ticks the box and the selector shows the limit.
void TFrmGetPeriod::SetBeginDate(core::DateTime date) {
    if (date.serial() > lower_) {
        period_->setBeginDate(date);
        return;
    }
    notLimitBegin_->setChecked(true);
    // isHidden() is used because isVisible() is false for every child until the dialog is shown.
    // Without the row the selector stays enabled, since the user would have no box to release it
    // with.
    if (!unlimitedRow_->isHidden()) period_->SelectorBegin()->setEnabled(false);
    period_->setBeginDate(core::DateTime(lower_));
}

// The counterpart for the end: a date at or above the upper limit, 401769 by default, ticks the
// box and is replaced by the limit.
void TFrmGetPeriod::SetEndDate(core::DateTime date) {
    if (date.serial() < upper_) {
        period_->setEndDate(date);
        return;
    }
    notLimitEnd_->setChecked(true);
    if (!unlimitedRow_->isHidden()) period_->SelectorEnd()->setEnabled(false);
    period_->setEndDate(core::DateTime(upper_));
}

// Keeps the dates the dialog opens with, so that unticking a box which was already ticked at the
// start has a date to put back.
void TFrmGetPeriod::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    rememberedBegin_ = period_->BeginDate();
    rememberedEnd_ = period_->EndDate();
}

// Ticking saves the current date and shows the limit; unticking restores the saved one. The save
// must come before setBeginDate(), or the limit itself would be remembered.
void TFrmGetPeriod::beginBoxClicked(bool checked) {
    if (checked) {
        rememberedBegin_ = period_->BeginDate();
        period_->setBeginDate(core::DateTime(lower_));
    } else {
        period_->setBeginDate(rememberedBegin_);
    }
    if (!unlimitedRow_->isHidden()) period_->SelectorBegin()->setEnabled(!checked);
}

// Does the same for the end with its own remembered date, so the two boxes can be switched
// independently.
void TFrmGetPeriod::endBoxClicked(bool checked) {
    if (checked) {
        rememberedEnd_ = period_->EndDate();
        period_->setEndDate(core::DateTime(upper_));
    } else {
        period_->setEndDate(rememberedEnd_);
    }
    if (!unlimitedRow_->isHidden()) period_->SelectorEnd()->setEnabled(!checked);
}

// Equal dates pass, so a period may have zero length. The order is tested first, which lets the
// caller's check rely on begin not being after end.
bool TFrmGetPeriod::ValidatePeriod() {
    const core::DateTime begin = period_->BeginDate();
    const core::DateTime end = period_->EndDate();
    if (end.serial() < begin.serial()) {
        core::ShowMessageBox(textbank::text(textbank::rstr_msg_BeginDateMustBeLessThanEndDate), 2);
        period_->setFocus();
        return false;
    }
    // An empty check_ means that the caller has no condition of its own. A refusing check gets no
    // message from here, so it has to tell the user the reason itself.
    if (check_ && !check_(begin, end)) {
        period_->setFocus();
        return false;
    }
    return true;
}

void TFrmGetPeriod::done(int result) {
    // Cancelling skips validation, so the user can leave even with the dates in the wrong order.
    if (result == Accepted && !ValidatePeriod()) return;
    QDialog::done(result);
}

bool GetPeriodEx(core::DateTime& begin, core::DateTime& end, TFrmGetPeriod::Check check,
                 core::DateTime minDate, core::DateTime maxDate, bool showUnlimited,
                 const QString& caption) {
    // Read before the dialog is shown, because from then on the dialog itself would be the active
    // window.
    QWidget* active = QApplication::activeWindow();
    TFrmGetPeriod dialog;
    // Throws when the limits cross, before anything is shown and with begin and end untouched.
    dialog.setLimits(minDate, maxDate);
    dialog.setShowUnlimited(showUnlimited);
    dialog.SetBeginDate(begin);
    dialog.SetEndDate(end);
    dialog.setWindowTitle(caption);
    dialog.setCheck(std::move(check));
    placeOverActiveForm(&dialog, active);
    if (dialog.exec() != QDialog::Accepted) return false;
    // An unlimited side comes back as the limit's own date; no separate flag is returned for it.
    begin = dialog.period()->BeginDate();
    end = dialog.period()->EndDate();
    return true;
}

// --- folder ---

TFrmSelectDir::TFrmSelectDir()
    : top_(new QLabel(this)),
      edit_(new QLineEdit(this)),
      browse_(button(this, "BitBtn_SelDir", "...")),
      clear_(button(this, "BitBtn_ClearDir", "X")),
      ok_(button(this, "OkBtn", qs(textbank::rstr_to_Apply))) {
    setObjectName("TFrmSelectDir");
    setWindowTitle(qs(textbank::rstr_act_SelectOfFldr));
    top_->setObjectName("STextTop");
    top_->setAlignment(Qt::AlignCenter);
    top_->setFrameShape(QFrame::Box);
    top_->setAutoFillBackground(true);
    QPalette money = top_->palette();
    money.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    top_->setPalette(money);
    edit_->setObjectName("Edit_SelectDir");
    edit_->setReadOnly(true);
    edit_->setFocusPolicy(Qt::ClickFocus);
    edit_->setAutoFillBackground(true);
    browse_->setToolTip(qs(textbank::rstrDkBrowseFolders));
    clear_->setToolTip(qs(textbank::rstrDkClearFolder));
    auto* cancel = button(this, "CancelBtn", qs(textbank::rstr_to_Cancel));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear_, &QPushButton::clicked, this, [this] { SetDir({}); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { Edit_SelectDirChange(); });
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString chosen =
            widgets::FileDialogService::instance().browseDirectory(this, browseCaption_, {}, dir());
        // A null string is taken as a cancelled choice and keeps the present folder.
        if (chosen.isNull()) return;
        SetDir(chosen);
        ok_->setFocus();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top_);
    auto* row = new QHBoxLayout;
    row->addWidget(edit_, 1);
    row->addWidget(browse_);
    row->addWidget(clear_);
    layout->addLayout(row);
    layout->addLayout(buttonRow(ok_, cancel));
    browse_->setFixedWidth(32);
    clear_->setFixedWidth(32);
    setMinimumWidth(420);
    // The edit starts empty and has sent no textChanged, so colours, tooltip and the clear button
    // are set once by hand.
    Edit_SelectDirChange();
}

void TFrmSelectDir::SetTopText(const QString& text) {
    top_->setText(text);
    // "\r\n" counts as one break because it is the first alternative: "a\r\nb" gives 2 lines and a
    // height of 34 pixels. An empty text gives height 0, and the label takes no space.
    const int lines = text.isEmpty() ? 0 : int(text.split(QRegularExpression("\r\n|\n|\r")).size());
    top_->setFixedHeight(17 * lines);
}

// Changing the text fires textChanged, which refreshes the colours and the clear button, so
// callers need no further step.
void TFrmSelectDir::SetDir(const QString& dir) {
    edit_->setText(dir.trimmed());
}

QString TFrmSelectDir::dir() const {
    return edit_->text().trimmed();
}

void TFrmSelectDir::Edit_SelectDirChange() {
    const QString folder = dir();
    clear_->setEnabled(!folder.isEmpty());
    QPalette palette = edit_->palette();
    // The empty case must come before the exists() test, because QDir treats an empty path as the
    // current directory and would report it as present.
    if (folder.isEmpty()) {
        palette.setColor(QPalette::Base, QColor(230, 227, 221));
        palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
        edit_->setToolTip({});
    } else if (QDir(folder).exists()) {
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        // The text colour is set in each branch, since the white of a missing folder would
        // otherwise remain after a valid one is chosen.
        palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
        edit_->setToolTip(folder);
    } else {
        palette.setColor(QPalette::Base, QColor(255, 0, 128));
        palette.setColor(QPalette::Text, Qt::white);
        edit_->setToolTip(qs(textbank::rstrThisFolderNotExist));
    }
    edit_->setPalette(palette);
}

bool SelectDir(std::string& dir, const QString& topText, const QString& browseCaption) {
    QWidget* active = QApplication::activeWindow();
    TFrmSelectDir dialog;
    dialog.SetTopText(topText);
    dialog.SetDir(QString::fromStdString(dir));
    dialog.setBrowseCaption(browseCaption);
    // With an existing folder the focus starts on OK, so the user can confirm it at once. An empty
    // string is excluded for the same QDir reason as above.
    if (!dialog.dir().isEmpty() && QDir(dialog.dir()).exists()) dialog.okButton()->setFocus();
    placeOverActiveForm(&dialog, active);
    if (dialog.exec() != QDialog::Accepted) return false;
    // May be empty, since OK is also accepted after the folder has been cleared.
    dir = dialog.dir().toStdString();
    return true;
}

}  // namespace dialogkit
