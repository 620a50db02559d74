/*
 * Keeps a number as the text of an edit: reading parses the text, writing formats into it, and no
 * separate value is stored. The silent reader is parse, while EvaluateText adds a beep for a text
 * that is no number. Entering records the starting value in last_; leaving sends the text through
 * CheckValue, which clamps it and sets changed_, and shows the result.
 */
#include "widgets/TRNumericEdit.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"

#include <QKeyEvent>

#include <algorithm>

namespace widgets {

TRNumericEdit::TRNumericEdit(QWidget* parent) : TQMVEdit(parent) {
    resize(65, 21);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(FormatText(0));
}

void TRNumericEdit::setIntegersOnly(bool on) {
    integersOnly_ = on;
    if (on) setValue(std::round(Value()));
}

void TRNumericEdit::setMin(double value) {
    min_ = value;
    // Keeps min_ <= max_, which std::clamp requires. The text itself is not clamped until the edit
    // is left.
    if (min_ > max_) max_ = min_;
    update();
}

void TRNumericEdit::setMax(double value) {
    max_ = value;
    if (max_ < min_) min_ = max_;
    update();
}

double TRNumericEdit::Value() {
    if (text().isEmpty()) setText(FormatText(min_));
    bool ok = true;
    const double value = EvaluateText(&ok);
    return ok ? value : min_;
}

void TRNumericEdit::setValue(double value) {
    // A text that is no number is replaced whatever the value, and without a beep: the
    // program, not the user, sets the value.
    bool ok = true;
    // The order matters: parse sets ok before it is tested. Empty text parses as 0, so it needs
    // its own test, or setting 0 would leave the edit blank.
    if (value != parse(&ok) || !ok || text().isEmpty()) setText(FormatText(value));
}

void TRNumericEdit::setDisplayFormat(const QString& format) {
    if (format == displayFormat_) return;
    const double value = Value();
    displayFormat_ = format;
    setText(FormatText(value));
}

bool TRNumericEdit::IsValidChar(QChar key) const {
    if (key.unicode() < u' ') return key != QChar(u'\r');
    if (key.isDigit() && key.unicode() < 128) return true;
    const QString current = text();
    // Typing replaces the selection, so a sign is fine when all the text is selected. An empty
    // text counts as wholly selected.
    const bool wholeSelected = selectedText().size() == current.size();
    if (key == u'+' || key == u'-') {
        const bool signed_ = current.contains(u'+') || current.contains(u'-');
        return (cursorPosition() == 0 && !signed_) || wholeSelected;
    }
    const QString separator = QString::fromStdString(formatSettings().decimalSeparator);
    // A second separator is accepted only when the selection it replaces holds the first.
    if (!integersOnly_ && QString(key) == separator)
        return !current.contains(separator) || selectedText().contains(separator);
    return false;
}

QString TRNumericEdit::FormatText(double value) const {
    return QString::fromStdString(
        core::FormatFloat(displayFormat_.toStdString(), value, formatSettings()));
}

double TRNumericEdit::EvaluateText(bool* ok) const {
    bool parsed = true;
    const double value = parse(&parsed);
    if (!parsed) core::beep();
    if (ok) *ok = parsed;
    return value;
}

double TRNumericEdit::parse(bool* ok) const {
    *ok = true;
    const QString current = text();
    if (current.isEmpty()) return 0;
    const QString separator = QString::fromStdString(formatSettings().decimalSeparator);
    QString number;
    // Everything but ASCII digits and the decimal separator is dropped, so "(1 234)" becomes
    // "1234" and then, for its bracket, "-1234".
    for (const QChar c : current)
        if ((c.isDigit() && c.unicode() < 128) || QString(c) == separator) number += c;
    if (current.contains(u'-') || current.contains(u'(')) number.prepend(u'-');
    const auto value = core::TryStrToFloat(number.toStdString(), formatSettings());
    if (value) return *value;
    *ok = false;
    return 0;
}

double TRNumericEdit::CheckValue(double value) {
    // Equal limits mean no limits unless CheckRange is on. With 1 and 10, a 25 becomes 10, and
    // changed_ compares that clamped value with last_ before last_ is overwritten.
    if (min_ != max_ || checkRange_) value = std::clamp(value, min_, max_);
    changed_ = value != last_;
    last_ = value;
    return value;
}

void TRNumericEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && typed.size() == 1 && typed.front().isPrint() && !IsValidChar(typed.front())) {
        core::beep();
        return;
    }
    TQMVEdit::keyPressEvent(event);
}

void TRNumericEdit::focusInEvent(QFocusEvent* event) {
    changed_ = false;
    last_ = EvaluateText();
    // Set before the base class handles the focus, since setText would drop a selection made on
    // entry.
    setText(FormatText(last_));
    TQMVEdit::focusInEvent(event);
}

void TRNumericEdit::focusOutEvent(QFocusEvent* event) {
    TQMVEdit::focusOutEvent(event);
    bool ok = true;
    double value = EvaluateText(&ok);
    value = ok ? CheckValue(value) : CheckValue(min_);
    setText(FormatText(value));
}

}  // namespace widgets
