#pragma once

#include "widgets/widgets_export.h"

#include <QLineEdit>

#include <functional>

namespace core {
struct FormatSettings;
}

namespace widgets {

// The input modes of an edit: free text, a decimal number, money with two decimals, a whole
// number. The number modes filter typed keys on the profile's separators and rewrite the text
// in their form when the edit is left.
enum class TEditMode { teText, teFloat, teCurrency, teNumber };

// The system's single-line edit: input modes, right alignment for numbers, Enter as Tab, mouse
// enter and leave events and a condition on the value being typed.
//
//   widgets::TQMVEdit price(form);
//   price.setEditMode(widgets::TEditMode::teCurrency);   // "12,5" shows "12,50" when left
//   price.OnValueCondition = [](double v, bool& accept) { accept = v <= 1000; };
class WIDGETS_EXPORT TRCustomEdit : public QLineEdit {
public:
    explicit TRCustomEdit(QWidget* parent = nullptr);

    TEditMode EditMode() const { return mode_; }
    // teText aligns left, every number mode right.
    void setEditMode(TEditMode mode);
    bool TabOnEnter() const { return tabOnEnter_; }
    void setTabOnEnter(bool on) { tabOnEnter_ = on; }
    // The profile whose separators the number modes read and write; the display formats by
    // default.
    // The profile must outlive the edit.
    void setFormatSettings(const core::FormatSettings& fs) { fs_ = &fs; }
    const core::FormatSettings& formatSettings() const { return *fs_; }

    // Asked with the number a typed key would make; clearing `accept` refuses the key.
    std::function<void(double value, bool& accept)> OnValueCondition;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // A form's own key and exit handlers take the place of the mode's: with OnKeyPress set the
    // edit filters no key (the handler may change the key, or clear it to drop it), with OnExit
    // set it no longer rewrites its text when left.
    void setOnKeyPress(std::function<void(QChar& key)> handler) { onKeyPress_ = std::move(handler); }
    void setOnExit(std::function<void()> handler) { onExit_ = std::move(handler); }

    // The text rewritten in the mode's form ("0", "0,5", "12,50"); what leaving the edit does.
    void reformat();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // True when the mode lets `key` (a character, or U+0008 for Backspace) change the text.
    bool modeAccepts(QChar key) const;

private:
    bool valueAccepted(double value) const;

    TEditMode mode_ = TEditMode::teText;
    bool tabOnEnter_ = false;
    const core::FormatSettings* fs_;
    std::function<void(QChar&)> onKeyPress_;
    std::function<void()> onExit_;
};

// The edit that forms place.
class WIDGETS_EXPORT TQMVEdit : public TRCustomEdit {
public:
    using TRCustomEdit::TRCustomEdit;
};

}  // namespace widgets
