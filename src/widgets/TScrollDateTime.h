#pragma once

#include "widgets/QMVSourcesClient.h"
#include "widgets/widgets_export.h"

#include "core/DateTime.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;

namespace widgets {

class TDateTimeSelector;

enum class TPeriod { prDay, prMonth, prQuarter, prYear };

// A date-time moved by whole periods: days keep the time; months, quarters and years carry
// into the year and keep the day, except that the last day of a month stays the last day and a
// day past the end of a shorter month becomes its last day. nullopt when the result lies
// outside the years 100..9999.
WIDGETS_EXPORT std::optional<core::DateTime> shiftByPeriods(core::DateTime value, TPeriod period,
                                                            int steps);
// The period of `kind` that holds `day`: its first day 00:00 to its last day 23:59:59.999.
WIDGETS_EXPORT std::pair<core::DateTime, core::DateTime> periodHolding(core::DateTime day,
                                                                       TPeriod kind);

// The period field of the report windows: two date-time pickers for the beginning and the end,
// a button that chooses the kind of period and sets the period holding today, and a scroll bar
// that moves both ends by whole periods.
//
//   widgets::TScrollDateTime period(form);
//   period.setBeginDate(core::DateTime::fromDate(2024, 1, 1));
//   period.setEndDate(core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59, 999));
//   period.OnDateTimeChange = [&](QObject* sender) { ... };
class WIDGETS_EXPORT TScrollDateTime : public QWidget, public QMVSourcesClient {
public:
    explicit TScrollDateTime(QWidget* parent = nullptr);
    ~TScrollDateTime() override;

    TPeriod Period() const { return period_; }
    // Chooses the kind of period for the button and the scroll bar; the dates stay.
    void setPeriod(TPeriod period);
    TDateTimeSelector* SelectorBegin() const { return begin_; }
    TDateTimeSelector* SelectorEnd() const { return end_; }
    core::DateTime BeginDate() const;
    void setBeginDate(core::DateTime value);
    core::DateTime EndDate() const;
    void setEndDate(core::DateTime value);
    int ScrollMax() const;
    void setScrollMax(int value);
    int ScrollPosition() const;
    void setScrollPosition(int value);
    QString Format() const { return format_; }
    void setFormat(const QString& format);
    bool UseSysLocaleFormat() const { return useSysLocaleFormat_; }
    // On: both pickers show the user's date and time formats (the interface language's under a
    // C or POSIX locale).
    void setUseSysLocaleFormat(bool on);
    void setBtnPeriodFontColor(const QColor& color);

    QToolButton* periodButton() const { return button_; }
    QMenu* periodMenu() const { return menu_; }
    QScrollBar* scrollBar() const { return scroll_; }

    bool textsFromSourcesOnly() const override { return true; }

    // Sets both pickers to the period of the current kind that holds today (the menu's action).
    void choosePeriod(TPeriod period);
    // Where "today" comes from; the local date by default.
    std::function<core::DateTime()> Today = [] { return core::DateTime::today(); };
    // Fires after every move of the period, with this control or a picker as sender.
    std::function<void(QObject* sender)> OnDateTimeChange;

protected:
    void UpdateSource(TQMVSources* sources) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    void scrolled();
    void openMenu();
    void DateTimeChange(QObject* sender);

    TDateTimeSelector* begin_;
    QLabel* dash_;
    TDateTimeSelector* end_;
    QToolButton* button_;
    QScrollBar* scroll_;
    QMenu* menu_;
    TPeriod period_ = TPeriod::prMonth;
    int previous_ = 18;
    int last_ = 18;
    QString format_;
    bool useSysLocaleFormat_ = false;
    bool moving_ = false;
};

}  // namespace widgets
