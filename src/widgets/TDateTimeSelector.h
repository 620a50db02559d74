#pragma once

#include "widgets/widgets_export.h"

#include "core/DateTime.h"

#include <QDateTimeEdit>

#include <functional>

namespace widgets {

// The date and time field of the forms: its value is one date-time whatever the format shows,
// so a field formatted as date and time edits both, and a date written in keeps the time.
//
//   widgets::TDateTimeSelector from(form);
//   from.setFormat({});                         // "dd.MM.yyyy HH:mm" with the profile's separators
//   from.setDateTime(core::DateTime::fromDateTime(2024, 5, 1, 8, 30, 0));
//   from.setDate(core::DateTime::fromDate(2024, 6, 2));    // 02.06.2024 08:30
class WIDGETS_EXPORT TDateTimeSelector : public QDateTimeEdit {
public:
    explicit TDateTimeSelector(QWidget* parent = nullptr);

    core::DateTime Date() const;           // the date part, midnight
    void setDate(core::DateTime value);    // the time part of `value` is ignored
    core::DateTime Time() const;           // the time part (day 0)
    void setTime(core::DateTime value);    // the date part of `value` is ignored
    core::DateTime DateTime() const;
    void setDateTime(core::DateTime value);

    QString Format() const { return displayFormat(); }
    // An empty format stands for "dd.MM.yyyy HH:mm" with the separators of the display formats.
    void setFormat(const QString& format);
    bool UseCurrentDateTime() const { return useCurrent_; }
    // On: the value becomes the current moment.
    void setUseCurrentDateTime(bool on);

    // Fires once for every change of the value, by the user or by the program.
    std::function<void()> OnChange;

protected:
    // The section a person tabs to is selected, so that the digits typed replace it rather
    // than being refused as too many.
    void focusInEvent(QFocusEvent* event) override;

private:
    bool useCurrent_ = false;
};

// Conversions between the system's date-time and Qt's (local time, milliseconds kept).
WIDGETS_EXPORT QDateTime toQDateTime(core::DateTime value);
WIDGETS_EXPORT core::DateTime fromQDateTime(const QDateTime& value);

}  // namespace widgets
