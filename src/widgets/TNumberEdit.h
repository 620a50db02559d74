#pragma once

#include "widgets/QMVSourcesClient.h"
#include "widgets/widgets_export.h"

#include <QLineEdit>

#include <functional>

namespace core {
struct FormatSettings;
}

namespace widgets {

// The numeric field of the forms: while focused it edits a plain number, otherwise it shows the
// value through DisplayFormat. Only keys that keep the text a number pass; the value is rounded
// to DecimalPlaces (halves away from zero) and kept inside an optional range.
//
//   widgets::TNumberEdit amount(form);
//   amount.setMinValue(0);
//   amount.setMaxValue(100);
//   amount.setValue(150);          // stores 100
//   amount.displayText();          // "100,00 р." under the Russian profile
class WIDGETS_EXPORT TCustomNumberEdit : public QLineEdit, public QMVSourcesClient {
public:
    explicit TCustomNumberEdit(QWidget* parent = nullptr);

    // The value; an edit text that is no number reads as MinValue.
    double Value();
    void setValue(double value);
    long long AsInteger() { return static_cast<long long>(Value()); }
    void setAsInteger(long long value) { setValue(double(value)); }
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    // Both clamp the stored value at once.
    void setMinValue(double value);
    void setMaxValue(double value);
    int DecimalPlaces() const { return decimals_; }
    void setDecimalPlaces(int places);
    const QString& DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    bool ZeroEmpty() const { return zeroEmpty_; }
    void setZeroEmpty(bool on);
    bool BeepOnError() const { return beepOnError_; }
    void setBeepOnError(bool on) { beepOnError_ = on; }
    // On: leaving (or Enter) with a value outside the range shows the range message and keeps
    // the focus; a minus sign may then be typed under a range of positive numbers, so that the
    // message says why a negative number does not fit.
    bool CheckOnEndedInput() const { return checkOnEndedInput_; }
    void setCheckOnEndedInput(bool on) { checkOnEndedInput_ = on; }
    // On: thousands are grouped while editing too.
    bool FormatOnEditing() const { return formatOnEditing_; }
    void setFormatOnEditing(bool on);
    Qt::Alignment DisplayAlignment() const { return displayAlignment_; }
    void setDisplayAlignment(Qt::Alignment alignment);
    // The profile of separators and currency; the display formats by default. Must outlive the
    // edit.
    void setFormatSettings(const core::FormatSettings& fs);
    const core::FormatSettings& formatSettings() const { return *fs_; }

    // May change the value or report an error with a text of its own.
    std::function<void(double& value, bool& error, QString& errorText)> OnValidateValue;
    std::function<void()> OnChange;

    // What the field shows while it does not have the focus.
    QString displayText();
    // Empties the field (value 0).
    void Clear();
    // Shows the stored value again with everything selected (what Escape does).
    void Reset();

    // The text as a plain number of the profile: blanks trimmed, thousands removed, "." and ","
    // read as the decimal separator, "" as "0" and "-" as "-0".
    QString TextToValText(const QString& text) const;
    // True when typing `key` over the selection keeps the text a number within the places.
    bool IsValidChar(QChar key) const;

protected:
    virtual QString DefaultDisplayFormat() const;
    void UpdateSource(TQMVSources* sources) override;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double CheckValue(bool raise, double value);
    void UpdateData();
    void DataChanged();
    // Ends the input (Enter, leaving): false when the value was refused and the focus kept.
    bool EndedInput();
    void ReformatEditText();
    void pasteChecked();
    void setTextQuietly(const QString& text);
    void textEdited();

    const core::FormatSettings* fs_;
    double value_ = 0;
    double min_ = 0;
    double max_ = 0;
    int decimals_ = 2;
    QString displayFormat_;
    bool zeroEmpty_ = true;
    bool beepOnError_ = true;
    bool checkOnEndedInput_ = false;
    bool formatOnEditing_ = false;
    bool formatting_ = false;
    Qt::Alignment displayAlignment_ = Qt::AlignRight;
};

// The published form: the default display format is the profile's money with its symbol.
class WIDGETS_EXPORT TNumberEdit : public TCustomNumberEdit {
public:
    explicit TNumberEdit(QWidget* parent = nullptr);

protected:
    QString DefaultDisplayFormat() const override;
};

// The default display format of TNumberEdit under a profile: ",0.00 р'.';-,0.00 р'.'" for a
// symbol "р." placed behind with a blank.
WIDGETS_EXPORT QString currencyDisplayFormat(const core::FormatSettings& fs);

}  // namespace widgets
