/*
 * Filters keys as they are typed into a line edit and rewrites the finished text when focus leaves
 * it. A key press passes the Enter check, the shortcut check, then either the form's own key
 * handler or the mode's filter, and reaches QLineEdit once it has been let through. The filter
 * works out the text or the edit state the key would act on, so a refused key leaves the text
 * untouched. Leaving the edit runs the exit handler or, without one, the mode's rewriting. The
 * mode and the format profile are shared by both halves.
 */
#include "widgets/TQMVEdit.h"

#include "core/CommonFunctions.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "textbank/DisplayFormats.h"

#include <QKeyEvent>

namespace widgets {
namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

}  // namespace

// The edit keeps a pointer to the shared display formats and owns no profile of its own.
TRCustomEdit::TRCustomEdit(QWidget* parent) : QLineEdit(parent), fs_(&textbank::displayFormats()) {}

void TRCustomEdit::setEditMode(TEditMode mode) {
    mode_ = mode;
    setAlignment(mode == TEditMode::teText ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
}

bool TRCustomEdit::valueAccepted(double value) const {
    // Starts as true, so a condition that leaves `accept` alone accepts the value, as does having
    // no condition.
    bool accept = true;
    if (OnValueCondition) OnValueCondition(value, accept);
    return accept;
}

bool TRCustomEdit::modeAccepts(QChar key) const {
    const bool backspace = key == QChar(u'\b');
    // Without a selection selectionStart() is -1, which must not be cast to an unsigned size, so
    // the caret position stands in for it.
    const core::EditState state{utf8(text()), std::size_t(selectionStart() >= 0 ? selectionStart()
                                                                                : cursorPosition()),
                                std::size_t(selectedText().size())};
    switch (mode_) {
    case TEditMode::teText:
        return true;
    case TEditMode::teNumber: {
        if (!backspace && !key.isDigit()) return false;
        // Builds the text as it would be after the key, for the condition to judge. With "125",
        // the caret at the end and key "0" it is "1250"; with "25" selected it is "10"; Backspace
        // with no selection gives "12". At caret 0 Backspace removes nothing.
        QString would = text();
        const int caret = cursorPosition();
        if (backspace) {
            if (hasSelectedText())
                would.remove(selectionStart(), selectedText().size());
            else if (caret > 0)
                would.remove(caret - 1, 1);
        } else if (hasSelectedText()) {
            would.replace(selectionStart(), selectedText().size(), key);
        } else {
            would.insert(caret, key);
        }
        // An empty result is accepted without asking the condition, so the user can clear the edit
        // before typing a new number.
        if (would.isEmpty() || !OnValueCondition) return true;
        const auto value = core::TryStrToFloat(utf8(would), *fs_);
        // With a condition set, text that does not parse is refused and the condition is not
        // asked.
        return value && valueAccepted(*value);
    }
    case TEditMode::teFloat:
    case TEditMode::teCurrency: {
        const std::function<bool(double)> condition = [this](double v) { return valueAccepted(v); };
        // The result is used just as a yes or no: the key itself is applied later by QLineEdit. A
        // null condition is passed when the form set none, and the last argument is 2 for money
        // and -1 for teFloat.
        return core::NumericEditKeyPress(state, char32_t(key.unicode()), *fs_,
                                         OnValueCondition ? condition : nullptr,
                                         mode_ == TEditMode::teCurrency ? 2 : -1)
            .has_value();
    }
    }
    return true;
}

void TRCustomEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Moving the focus triggers focusOutEvent, so the text is rewritten on Enter too. QLineEdit
    // does not see the key and emits no returnPressed.
    if (enter && tabOnEnter_) {
        focusNextChild();
        return;
    }
    // Shortcuts (paste, undo, select all) and keys without a character take their usual way.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Stays null for a key without one printable character, such as an arrow, which then goes
    // straight to QLineEdit.
    QChar key;
    if (event->key() == Qt::Key_Backspace)
        key = QChar(u'\b');
    else if (event->text().size() == 1 && event->text().front().isPrint())
        key = event->text().front();
    if (command || key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler replaces modeAccepts altogether: a key it leaves unchanged goes to QLineEdit
    // even if the mode would refuse it, and a cleared one is dropped without a beep.
    if (onKeyPress_) {
        QChar changed = key;
        onKeyPress_(changed);
        if (changed.isNull()) return;
        // The event still carries the original key, so a changed one is applied directly. Both
        // calls act on the selection if there is one.
        if (changed != key) {
            if (changed == QChar(u'\b'))
                backspace();
            else
                insert(QString(changed));
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!modeAccepts(key)) {
        core::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Sets the text directly, so neither the key filter nor OnValueCondition is consulted.
void TRCustomEdit::reformat() {
    const std::string current = utf8(text());
    switch (mode_) {
    case TEditMode::teText:
        return;
    case TEditMode::teNumber:
        setText(QString::fromStdString(core::FormatIntegerEdit(current, *fs_)));
        return;
    case TEditMode::teCurrency:
        setText(QString::fromStdString(core::FormatAmountEdit(current, *fs_)));
        return;
    case TEditMode::teFloat: {
        std::string t = current;
        // The rfind at position 0 tests for a leading separator: with a comma profile ",5" becomes
        // "0,5" before parsing, and text that does not parse ends as "0,0".
        if (t.rfind(fs_->decimalSeparator, 0) == 0) t = "0" + t;
        const auto value = core::TryStrToFloat(t, *fs_);
        setText(QString::fromStdString(value ? core::FloatToStr(*value, *fs_)
                                             : "0" + fs_->decimalSeparator + "0"));
        return;
    }
    }
}

void TRCustomEdit::focusOutEvent(QFocusEvent* event) {
    // Runs before the base handler, which can emit editingFinished, so slots on that signal read
    // the rewritten text.
    if (onExit_)
        onExit_();
    else
        reformat();
    QLineEdit::focusOutEvent(event);
}

void TRCustomEdit::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    if (OnMouseEnter) OnMouseEnter();
}

void TRCustomEdit::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    if (OnMouseLeave) OnMouseLeave();
}

}  // namespace widgets
