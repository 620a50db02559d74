/*
 * Edits a period through two date fields and a scroll bar that moves both by whole days, months,
 * quarters or years. The bar works by difference: last_ and previous_ hold its positions, and
 * scrolled shifts the dates by the steps between them. Choosing a period from the menu instead
 * sets the dates to the one that holds today. While either path sets the fields, moving_ silences
 * their own change reports, so one DateTimeChange with the control as sender follows.
 */
#include "widgets/TScrollDateTime.h"

#include "widgets/QMVComFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TranslatorRegistry.h"

#include "textbank/DisplayFormats.h"

#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/MessageService.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <array>

namespace widgets {
namespace {

constexpr std::array<int, 4> kPeriodTextIds{139, 140, 145, 141};  // day, month, quarter, year
constexpr int kMinWidth = 280;
constexpr int kMinHeight = 45;

// Rounds down where plain division rounds towards zero: floorDiv(-1, 12) is -1, not 0. The divisor
// must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::optional<core::DateTime> shiftMonths(core::DateTime value, int months) {
    const auto d = value.date();
    // Months are counted through from year 0, so year ends need no special case: January 2024 plus
    // 1 is 24289, which splits into year 2024 and month 2.
    const int total = d.year * 12 + (d.month - 1) + months;
    const int year = floorDiv(total, 12);
    const int month = total - year * 12 + 1;
    if (year < 100 || year > 9999) return std::nullopt;
    const int lastDay = core::DateTime::daysInMonth(year, month);
    // A last day stays a last day: 30 April plus one month is 31 May. Other days are cut to the
    // month's length, so 30 January 2024 becomes 29 February, and one step back then gives 31
    // January.
    const bool wasLastDay = d.day == core::DateTime::daysInMonth(d.year, d.month);
    const int day = (wasLastDay || d.day > lastDay) ? lastDay : d.day;
    // The part of the serial beyond the whole day is the time, carried over unchanged.
    const double time = value.serial() - double(value.dayNumber());
    return core::DateTime(core::DateTime::fromDate(year, month, day).serial() + time);
}

}  // namespace

std::optional<core::DateTime> shiftByPeriods(core::DateTime value, TPeriod period, int steps) {
    switch (period) {
    case TPeriod::prDay: {
        const auto moved = value.addDays(steps);
        const int year = moved.year();
        if (year < 100 || year > 9999) return std::nullopt;
        return moved;
    }
    case TPeriod::prMonth:
        return shiftMonths(value, steps);
    case TPeriod::prQuarter:
        return shiftMonths(value, 3 * steps);
    case TPeriod::prYear:
        return shiftMonths(value, 12 * steps);
    }
    return std::nullopt;
}

std::pair<core::DateTime, core::DateTime> periodHolding(core::DateTime day, TPeriod kind) {
    const auto d = day.date();
    int firstMonth = d.month, lastMonth = d.month;
    int firstDay = d.day, lastDay = d.day;
    switch (kind) {
    case TPeriod::prDay:
        break;
    case TPeriod::prMonth:
        firstDay = 1;
        lastDay = core::DateTime::daysInMonth(d.year, d.month);
        break;
    case TPeriod::prQuarter:
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
        // so the quarter runs from month 7 to 9.
        firstMonth = (d.month - 1) / 3 * 3 + 1;
        lastMonth = firstMonth + 2;
        firstDay = 1;
        lastDay = core::DateTime::daysInMonth(d.year, lastMonth);
        break;
    case TPeriod::prYear:
        firstMonth = 1;
        lastMonth = 12;
        firstDay = 1;
        lastDay = 31;
        break;
    }
    // The end is the last millisecond of the last day, so the whole day belongs to the period; the
    // time of the given day is dropped.
    return {core::DateTime::fromDate(d.year, firstMonth, firstDay),
            core::DateTime::fromDateTime(d.year, lastMonth, lastDay, 23, 59, 59, 999)};
}

TScrollDateTime::TScrollDateTime(QWidget* parent)
    : QWidget(parent),
      QMVSourcesClient(this),
      begin_(new TDateTimeSelector(this)),
      dash_(new QLabel(QStringLiteral("-"), this)),
      end_(new TDateTimeSelector(this)),
      button_(new QToolButton(this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)),
      menu_(new QMenu(this)) {
    TranslatorRegistry::setCoversChildren(this);
    begin_->setObjectName(QStringLiteral("BeginPeriod"));
    end_->setObjectName(QStringLiteral("EndPeriod"));
    scroll_->setObjectName(QStringLiteral("ScrollBarDateTime"));
    QFont dashFont = dash_->font();
    dashFont.setPointSize(10);
    dash_->setFont(dashFont);
    dash_->adjustSize();
    QFont buttonFont(QStringLiteral("Courier New"), 8);
    buttonFont.setBold(true);
    button_->setFont(buttonFont);
    // Range and start are set before valueChanged is connected, so they move no dates. From 18
    // there are 17 steps back and 18 forward.
    scroll_->setRange(1, 36);
    scroll_->setValue(18);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Qt inverts the keys of scroll bars; here Right and Page Down move the period forward.
    scroll_->setInvertedControls(false);
    auto* group = new QActionGroup(menu_);
    // The index i serves as menu position, as index into kPeriodTextIds and as TPeriod value, so
    // the three orders must agree.
    for (int i = 0; i < 4; ++i) {
        QAction* item = menu_->addAction(QString());
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] {
            setPeriod(TPeriod(i));
            scroll_->setFocus();
            choosePeriod(TPeriod(i));
        });
    }
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(button_, &QToolButton::clicked, this, [this] { openMenu(); });
    // The fields report only changes not made by scrolled or choosePeriod, which send one report
    // of their own.
    begin_->OnChange = [this] { if (!moving_) DateTimeChange(begin_); };
    end_->OnChange = [this] { if (!moving_) DateTimeChange(end_); };
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    const auto& fs = textbank::displayFormats();
    const QString date = QString::fromStdString(fs.dateSeparator);
    const QString time = QString::fromStdString(fs.timeSeparator);
    setFormat(QStringLiteral("dd") + date + QStringLiteral("MM") + date + QStringLiteral("yyyy HH") +
              time + QStringLiteral("mm") + time + QStringLiteral("ss"));
    // The menu items are created without text; this fills them and, through setPeriod, the button.
    UpdateSource(nullptr);
    layoutControls();
}

TScrollDateTime::~TScrollDateTime() = default;

core::DateTime TScrollDateTime::BeginDate() const { return begin_->DateTime(); }
void TScrollDateTime::setBeginDate(core::DateTime value) { begin_->setDateTime(value); }
core::DateTime TScrollDateTime::EndDate() const { return end_->DateTime(); }
void TScrollDateTime::setEndDate(core::DateTime value) { end_->setDateTime(value); }
int TScrollDateTime::ScrollMax() const { return scroll_->maximum(); }
// A maximum below the current position also moves the dates, since Qt pulls the value in and
// signals the change.
void TScrollDateTime::setScrollMax(int value) { scroll_->setMaximum(value); }
int TScrollDateTime::ScrollPosition() const { return scroll_->value(); }
void TScrollDateTime::setScrollPosition(int value) { scroll_->setValue(value); }

void TScrollDateTime::setFormat(const QString& format) {
    format_ = format;
    begin_->setFormat(format);
    end_->setFormat(format);
    layoutControls();
}

void TScrollDateTime::setUseSysLocaleFormat(bool on) {
    useSysLocaleFormat_ = on;
    // Switching it off leaves the present format in place.
    if (!on) return;
    const core::FormatSettings& fs = textbank::displayFormats();
    setFormat(
        QString::fromStdString(core::localeDateFormat(fs) + " " + core::localeTimeFormat(fs)));
}

void TScrollDateTime::setBtnPeriodFontColor(const QColor& color) {
    QPalette palette = button_->palette();
    palette.setColor(QPalette::ButtonText, color);
    button_->setPalette(palette);
}

void TScrollDateTime::setPeriod(TPeriod period) {
    period_ = period;
    QAction* item = menu_->actions().at(int(period));
    // Checking an item from code does not emit triggered, so setPeriod marks the period without
    // touching the dates.
    item->setChecked(true);
    button_->setToolTip(item->text());
    button_->setText(item->text().left(1));
}

void TScrollDateTime::UpdateSource(TQMVSources* sources) {
    const auto items = menu_->actions();
    for (int i = 0; i < 4; ++i) items[i]->setText(GetTextOfID(sources, kPeriodTextIds[i]));
    // Run again so that the button's letter and tooltip follow the new texts.
    setPeriod(period_);
}

void TScrollDateTime::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void TScrollDateTime::layoutControls() {
    const int w = width();
    const int l = dash_->width() > 0 ? dash_->width() : 4;
    // At width 280 with a dash 4 wide each field gets (280 - 4 - 12) / 2 = 132; the second starts
    // at 146 and ends 2 pixels before the right edge.
    const int a = (w - l - 12) / 2;
    dash_->move(w / 2 - l / 2, 4);
    begin_->setGeometry(2, 2, a, begin_->sizeHint().height());
    end_->setGeometry(a + l + 10, 2, a, end_->sizeHint().height());
    const int below = std::max(24, begin_->sizeHint().height() + 2);
    button_->setGeometry(w - 27, below, 25, 18);
    scroll_->setGeometry(3, below + 3, w - 32, 12);
    // The rows depend on the fields' height hints and not on the control's height, so a resize
    // caused here settles at once.
    setMinimumHeight(std::max(kMinHeight, below + 20));
}

void TScrollDateTime::scrolled() {
    previous_ = last_;
    last_ = scroll_->value();
    if (last_ != previous_) {
        // With months chosen, moving the bar from 18 to 20 gives 2 steps and turns 1-31 March into
        // 1-31 May.
        const int steps = last_ - previous_;
        const auto from = shiftByPeriods(BeginDate(), period_, steps);
        const auto to = shiftByPeriods(EndDate(), period_, steps);
        // Both ends move or neither does, so the period never comes out inverted.
        if (from && to) {
            moving_ = true;
            setBeginDate(*from);
            setEndDate(*to);
            moving_ = false;
        } else {
            core::beep();
        }
    }
    DateTimeChange(this);
}

void TScrollDateTime::openMenu() {
    // Returns at once, so the bar is reset while the menu is open.
    menu_->popup(button_->mapToGlobal(QPoint(button_->width(), 0)));
    // The scroll bar starts again from its middle; the dates stay where they are.
    const QSignalBlocker quiet(scroll_);
    scroll_->setValue(scroll_->maximum() / 2);
    // With signals blocked scrolled does not run, so the positions are updated by hand. Otherwise,
    // after a reset from 30 to 18, a step to 19 would count as 11 back instead of 1 forward.
    previous_ = last_ = scroll_->value();
}

void TScrollDateTime::choosePeriod(TPeriod period) {
    // Starts from today, not from the dates shown: on 14 August a quarter gives 1 July to 30
    // September, 23:59:59.999.
    const auto [from, to] = periodHolding(Today(), period);
    moving_ = true;
    setBeginDate(from);
    setEndDate(to);
    moving_ = false;
    DateTimeChange(this);
}

void TScrollDateTime::DateTimeChange(QObject* sender) {
    // The sender is the edited field, or this control after a scroll or a menu choice.
    if (OnDateTimeChange) OnDateTimeChange(sender);
}

}  // namespace widgets
