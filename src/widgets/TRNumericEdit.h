#pragma once

#include "widgets/TQMVEdit.h"

#include <cmath>

namespace widgets {

// A number edit with a value, limits and a display format. Typed keys are limited to digits,
// a sign at the start and (unless IntegersOnly) one decimal separator; entering shows the value
// through DisplayFormat, leaving evaluates the text, keeps it within [Min, Max] when the limits
// differ or CheckRange is on, and shows the result.
//
//   widgets::TRNumericEdit copies(form);
//   copies.setMin(1);
//   copies.setMax(10);        // "25" typed shows "10" once the edit is left
class WIDGETS_EXPORT TRNumericEdit : public TQMVEdit {
public:
    explicit TRNumericEdit(QWidget* parent = nullptr);

    bool CheckRange() const { return checkRange_; }
    void setCheckRange(bool on) { checkRange_ = on; }
    bool IntegersOnly() const { return integersOnly_; }
    // Switching it on rounds the value.
    void setIntegersOnly(bool on);
    double Min() const { return min_; }
    double Max() const { return max_; }
    // A minimum above Max raises Max with it; a maximum below Min lowers Min with it.
    void setMin(double value);
    void setMax(double value);
    // The evaluated text; an empty text first shows Min, a text that is no number reads as Min.
    double Value();
    void setValue(double value);
    long long IntValue() { return std::llround(Value()); }
    void setIntValue(long long value) { setValue(double(value)); }
    const QString& DisplayFormat() const { return displayFormat_; }
    // A picture of core::FormatFloat; empty: the shortest general form.
    void setDisplayFormat(const QString& format);
    // Whether the last leaving changed the value the edit was entered with.
    bool Changed() const { return changed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    virtual bool IsValidChar(QChar key) const;
    virtual QString FormatText(double value) const;
    // The number the text holds ("-" or "(" anywhere makes it negative); empty text is 0. A
    // text that is no number beeps and gives 0 with `ok` cleared.
    virtual double EvaluateText(bool* ok = nullptr) const;
    virtual double CheckValue(double value);

private:
    double parse(bool* ok) const;

    bool checkRange_ = false;
    bool integersOnly_ = true;
    double min_ = 0;
    double max_ = 0;
    double last_ = 0;
    bool changed_ = false;
    QString displayFormat_;
};

}  // namespace widgets
