/*
 * An edit field for numbers that keeps three forms in step: the typed text, the stored value_ and
 * the formatted text painted while the field has no focus. Typed keys are tested by IsValidChar,
 * and UpdateData parses, rounds and limits the text into value_. DataChanged goes the other way
 * and writes value_ into the editor as a plain number. Leaving the field or pressing Enter runs
 * EndedInput, which does both in turn or reports the error and keeps the user in the field. The
 * separators come from the format settings that fs_ points to, both for reading and for writing.
 */
#include "widgets/TNumberEdit.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TranslatorRegistry.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/Rounding.h"
#include "textbank/DisplayFormats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace widgets {
namespace {

bool isBlankSeparator(const QString& s) {
    return s == QStringLiteral(" ") || s == QString(QChar(0x00A0));
}

std::optional<double> toNumber(const QString& valText, const core::FormatSettings& fs) {
    return core::TryStrToFloat(valText.left(63).toStdString(), fs);
}

// Gives "0.00" for two places and "0" for none, so the limits in a range message show their full
// decimals.
QString fixedDecimals(int places) {
    return places > 0 ? QStringLiteral("0.") + QString(places, QLatin1Char('0')) : QStringLiteral("0");
}

}  // namespace

// Builds a positive and a negative section, the minus standing before everything, the symbol
// included. With "$", two decimals and currencyFormat 0 the result is "$,0.00;-$,0.00"; with 3 it
// is ",0.00 $;-,0.00 $".
QString currencyDisplayFormat(const core::FormatSettings& fs) {
    QString positive = QStringLiteral(",0.") + QString(std::max(0, fs.currencyDecimals), QLatin1Char('0'));
    QString symbol;
    for (QChar c : QString::fromStdString(fs.currencyString)) {
        // Commas and points have a meaning in a display format, so those within the symbol are
        // quoted: "kr." becomes "kr'.'".
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            symbol += QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
        else
            symbol += c;
    }
    if (!symbol.isEmpty()) {
        switch (fs.currencyFormat) {
        case 0: positive = symbol + positive; break;
        case 1: positive = positive + symbol; break;
        case 2: positive = symbol + QLatin1Char(' ') + positive; break;
        default: positive = positive + QLatin1Char(' ') + symbol; break;
        }
    }
    return positive + QStringLiteral(";-") + positive;
}

TCustomNumberEdit::TCustomNumberEdit(QWidget* parent)
    : QLineEdit(parent), QMVSourcesClient(this), fs_(&textbank::displayFormats()) {
    setMaxLength(32767);
    // The text is a number of the field, never a caption to translate.
    TranslatorRegistry::setCoversChildren(this);
    setFixedHeight(std::max(sizeHint().height(), 21));
    // A virtual call in a constructor does not reach a derived class, so the base format is named
    // outright; TNumberEdit sets its own afterwards.
    displayFormat_ = TCustomNumberEdit::DefaultDisplayFormat();
    connect(this, &QLineEdit::textChanged, this, [this] { textEdited(); });
    DataChanged();
}

QString TCustomNumberEdit::DefaultDisplayFormat() const { return QStringLiteral(",0.##"); }

void TCustomNumberEdit::UpdateSource(TQMVSources*) {}

void TCustomNumberEdit::setFormatSettings(const core::FormatSettings& fs) {
    // This is tested before fs_ changes, because a default format may be built from the settings.
    // A format still at its default is then rebuilt from the new ones, while one chosen by the
    // host stays. Only the address of `fs` is kept, so it must outlive its use here.
    const bool defaultFormat = displayFormat_ == DefaultDisplayFormat();
    fs_ = &fs;
    if (defaultFormat) displayFormat_ = DefaultDisplayFormat();
    DataChanged();
    update();
}

// Brings typed text to the form the parser reads: no grouping, and the profile's decimal
// separator. With a decimal comma and blank grouping, "1 234.5" becomes "1234,5".
QString TCustomNumberEdit::TextToValText(const QString& text) const {
    QString t = text.trimmed();
    const QString decimal = QString::fromStdString(fs_->decimalSeparator);
    const QString thousands = QString::fromStdString(fs_->thousandSeparator);
    // If both separators were the same, removing the grouping would take the decimal separator
    // with it, so nothing is removed then.
    if (decimal != thousands) {
        if (!thousands.isEmpty()) t.remove(thousands);
        // A typed or pasted blank stands for the no-break space the profile groups with.
        if (isBlankSeparator(thousands)) {
            t.remove(QLatin1Char(' '));
            t.remove(QChar(0x00A0));
        }
    }
    // A point or a comma stands for the decimal separator unless the profile groups with it, so
    // either key of the keyboard works.
    if (decimal != QLatin1String(".") && thousands != QLatin1String("."))
        t.replace(QLatin1Char('.'), decimal);
    if (decimal != QLatin1String(",") && thousands != QLatin1String(","))
        t.replace(QLatin1Char(','), decimal);
    // An empty field and a lone minus are read as zero, so input that has only begun still parses.
    if (t.isEmpty()) return QStringLiteral("0");
    if (t == QLatin1String("-")) return QStringLiteral("-0");
    return t;
}

// Judges the text as it would be after the key, with the selection replaced, and accepts the key
// only if that text is a number.
bool TCustomNumberEdit::IsValidChar(QChar key) const {
    QString would = text();
    if (hasSelectedText())
        would.replace(selectionStart(), selectedText().size(), key);
    else
        would.insert(cursorPosition(), key);
    // Decimals past DecimalPlaces may be typed: the value is rounded to the places when the input
    // ends, so that a digit typed is never dropped unseen.
    const QString t = TextToValText(would);
    const QString decimal = QString::fromStdString(fs_->decimalSeparator);
    for (QChar c : t)
        if (!(c == QLatin1Char('+') || c == QLatin1Char('-') || c.isDigit() ||
              c == QLatin1Char('E') || c == QLatin1Char('e') || decimal.contains(c)))
            return false;
    const auto number = toNumber(t, *fs_);
    if (!number) return false;
    // A field that checks the range when the input ends lets the sign be typed and then says
    // why the value does not fit, rather than swallowing the key without a word.
    return checkOnEndedInput_ || !(min_ >= 0 && max_ > 0 && *number < 0);
}

// The host's validator comes first; if it objects and `raise` is false, the value is returned
// without a range check. Equal limits mean no range. With max below min, a zero marks the open
// side: min 5 and max 0 turn 3 into 5, while min 0 and max -5 turn 3 into -5.
double TCustomNumberEdit::CheckValue(bool raise, double value) {
    if (OnValidateValue) {
        bool error = false;
        QString errorText;
        OnValidateValue(value, error, errorText);
        if (error) {
            if (raise) throw core::Error(core::ErrorCategory::Input, errorText.toStdString());
            return value;
        }
    }
    if (max_ == min_) return value;
    double result = value;
    if (max_ > min_)
        result = std::clamp(value, min_, max_);
    else if (max_ == 0)
        result = std::max(value, min_);
    else if (min_ == 0)
        result = std::min(value, max_);
    if (result != value && raise) {
        const auto number = [this](double v) {
            return QString::fromStdString(core::FormatFloat(fixedDecimals(decimals_).toStdString(), v, *fs_));
        };
        throw core::Error(core::ErrorCategory::Input,
                          FormatTextOfID(GetSources(), 107, {number(min_), number(max_)}).toStdString());
    }
    return result;
}

// Rounds before limiting, and limits without an error: with a maximum of 10, an input of 12 is
// stored as 10. Text that is no number throws and leaves value_ alone.
void TCustomNumberEdit::UpdateData() {
    const auto number = toNumber(TextToValText(text()), *fs_);
    if (!number)
        throw core::Error(core::ErrorCategory::Input,
                          "'" + text().toStdString() + "' is not a valid floating point value");
    // Money and every other figure is kept to its places by the one rule of rounding (12,345 and
    // 12,346 are 12,35 at two places).
    value_ = CheckValue(false, core::roundHalfAwayFromZero(*number, decimals_));
}

// Reading the value parses the current text and stores the result, so it also takes in input not
// yet ended. Text that cannot be read gives the minimum, not the previous value.
double TCustomNumberEdit::Value() {
    try {
        UpdateData();
    } catch (const core::Error&) {
        value_ = min_;
    }
    return value_;
}

// The value is limited but not rounded here. Value() reads it back from the text, so decimals
// beyond DecimalPlaces are lost by then.
void TCustomNumberEdit::setValue(double value) {
    value_ = CheckValue(false, value);
    DataChanged();
    update();
}

void TCustomNumberEdit::Clear() { setValue(0); }

// The stored value is put through the new range at once, before the other limit may have been set:
// with max still 0, a minimum of 10 lifts 0 to 10. Text typed since the last update is replaced.
void TCustomNumberEdit::setMinValue(double value) {
    min_ = value;
    setValue(value_);
}

void TCustomNumberEdit::setMaxValue(double value) {
    max_ = value;
    setValue(value_);
}

void TCustomNumberEdit::setDecimalPlaces(int places) {
    if (places == decimals_) return;
    decimals_ = std::clamp(places, 0, 18);
    DataChanged();
}

void TCustomNumberEdit::setDisplayFormat(const QString& format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    DataChanged();
    update();
}

void TCustomNumberEdit::setZeroEmpty(bool on) {
    if (on == zeroEmpty_) return;
    zeroEmpty_ = on;
    DataChanged();
    update();
}

void TCustomNumberEdit::setDisplayAlignment(Qt::Alignment alignment) {
    displayAlignment_ = alignment;
    // The editor takes over the display alignment only when it formats while editing; otherwise it
    // stays left-aligned and the alignment serves paintEvent alone.
    if (formatOnEditing_) setAlignment(alignment | Qt::AlignVCenter);
    update();
}

void TCustomNumberEdit::setFormatOnEditing(bool on) {
    formatOnEditing_ = on;
    setAlignment((on ? displayAlignment_ : Qt::AlignLeft) | Qt::AlignVCenter);
    if (hasFocus()) {
        if (on)
            ReformatEditText();
        else
            DataChanged();
    }
}

// setText emits textChanged before it returns; the flag makes textEdited ignore it, so OnChange
// stays silent and ReformatEditText does not call itself again.
void TCustomNumberEdit::setTextQuietly(const QString& text) {
    formatting_ = true;
    setText(text);
    formatting_ = false;
}

// Writes value_ without grouping and with at most the allowed decimals: two places give the format
// "0.##". A zero leaves the field empty when zeroEmpty_ is set.
void TCustomNumberEdit::DataChanged() {
    QString format = QStringLiteral("0");
    if (decimals_ > 0) format += QLatin1Char('.') + QString(decimals_, QLatin1Char('#'));
    if (value_ != 0 || !zeroEmpty_)
        setTextQuietly(QString::fromStdString(core::FormatFloat(format.toStdString(), value_, *fs_)));
    else
        setTextQuietly({});
}

QString TCustomNumberEdit::displayText() {
    const double value = Value();
    if (value == 0 && zeroEmpty_) return {};
    if (displayFormat_.isEmpty()) return QString::fromStdString(core::FloatToStr(value, *fs_));
    return QString::fromStdString(core::FormatFloat(displayFormat_.toStdString(), value, *fs_));
}

// Goes back to value_, the number last set or read from the text, and drops what was typed since.
void TCustomNumberEdit::Reset() {
    DataChanged();
    selectAll();
}

// Regroups the digits while the user types. Old separators are removed first by TextToValText, so
// grouping text that is already grouped does not double them.
void TCustomNumberEdit::ReformatEditText() {
    if (!formatOnEditing_ || !hasFocus()) return;
    QString t = text();
    if (!t.isEmpty() && t != QLatin1String("-")) t = TextToValText(t);
    if (displayFormat_.contains(QLatin1Char(','))) {
        const QString decimal = QString::fromStdString(fs_->decimalSeparator);
        qsizetype begin = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
        qsizetype end = t.indexOf(decimal);
        const qsizetype exponent = t.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
        if (end < 0) end = exponent >= 0 ? exponent : t.size();
        const QString thousands = QString::fromStdString(fs_->thousandSeparator);
        // Working from right to left keeps the positions still to come valid: "1234567" gets
        // separators at 4 and then 1, giving "1,234,567". Stopping at `begin` keeps "-123" from
        // becoming "-,123".
        for (qsizetype at = end - 3; at > begin; at -= 3) t.insert(at, thousands);
    }
    // The cursor is kept by its distance from the end, as separators appear to its left: behind
    // the 4 of "1234" it is still behind the 4 of "1,234".
    const int fromEnd = int(text().size()) - cursorPosition();
    setTextQuietly(t);
    setCursorPosition(std::max(0, int(t.size()) - fromEnd));
}

void TCustomNumberEdit::textEdited() {
    if (formatting_) return;
    ReformatEditText();
    if (OnChange) OnChange();
}

bool TCustomNumberEdit::EndedInput() {
    try {
        if (checkOnEndedInput_) {
            const auto number = toNumber(TextToValText(text()), *fs_);
            if (!number)
                throw core::Error(core::ErrorCategory::Input,
                                  "'" + text().toStdString() + "' is not a valid floating point value");
            // The number is checked as typed, before UpdateData rounds it: with a maximum of 10,
            // an input of 10.004 is refused although it would round to 10.
            CheckValue(true, *number);
        }
        UpdateData();
    } catch (const core::Error& e) {
        selectAll();
        setFocus();
        core::showMessage(e.userMessage(), {}, core::MessageKind::Error);
        return false;
    }
    DataChanged();
    return true;
}

// Restores the old text if the result of pasting is no number. A number out of range passes here,
// with value_ limited by UpdateData.
void TCustomNumberEdit::pasteChecked() {
    const QString kept = text();
    paste();
    try {
        UpdateData();
    } catch (const core::Error&) {
        setTextQuietly(kept);
        selectAll();
        setFocus();
        if (beepOnError_) core::beep();
    }
}

void TCustomNumberEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) pasteChecked();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The form still hears Enter (its default button) once the input has ended.
        if (EndedInput()) event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Reset();
        event->ignore();
        return;
    }
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shortcuts and editing keys such as Backspace go straight to the editor; only printable
    // characters are tested.
    if (command || event->text().size() != 1 || !event->text().front().isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = event->text().front();
    const QString thousands = QString::fromStdString(fs_->thousandSeparator);
    if ((key == QLatin1Char('.') || key == QLatin1Char(',')) && thousands != QString(key))
        key = QString::fromStdString(fs_->decimalSeparator).front();
    if (!IsValidChar(key)) {
        if (beepOnError_) core::beep();
        return;
    }
    // The event still carries the key as pressed, so a point or comma that was exchanged has to be
    // inserted by hand.
    if (key != event->text().front())
        insert(QString(key));
    else
        QLineEdit::keyPressEvent(event);
}

void TCustomNumberEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The plain number replaces the text first; the grouping follows only when formatting while
    // editing is on.
    DataChanged();
    ReformatEditText();
    // With a mouse button down the click is to place the cursor, so the text is selected only when
    // focus came another way.
    if (QApplication::mouseButtons() == Qt::NoButton) selectAll();
}

void TCustomNumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // After a failure the text stays selected for correction, so the cursor moves to the start
    // only on success.
    if (EndedInput()) setCursorPosition(0);
    update();
}

// Without focus only the frame and the formatted value are painted; text() keeps the plain number,
// so the formatted text never has to be parsed. displayText() reads through Value(), so painting
// can update value_.
void TCustomNumberEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(displayAlignment_ | Qt::AlignVCenter), displayText());
}

TNumberEdit::TNumberEdit(QWidget* parent) : TCustomNumberEdit(parent) {
    setDisplayFormat(TNumberEdit::DefaultDisplayFormat());
}

// Built from the current settings on each call, which lets setFormatSettings recognise the old
// default and replace it.
QString TNumberEdit::DefaultDisplayFormat() const { return currencyDisplayFormat(formatSettings()); }

}  // namespace widgets
