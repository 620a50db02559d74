/*
 * Wraps Qt's date-time field so that forms read and write it as core::DateTime. Setters convert to
 * Qt's types and hand the value to the base class, whose change signal then runs OnChange; getters
 * convert back.
 */
#include "widgets/TDateTimeSelector.h"

#include "widgets/InterfaceLocale.h"

#include "textbank/DisplayFormats.h"

#include "core/FormatSettings.h"

namespace widgets {

QDateTime toQDateTime(core::DateTime value) {
    const auto d = value.date();
    const auto t = value.time();
    return QDateTime(QDate(d.year, d.month, d.day), QTime(t.hour, t.minute, t.second, t.msec));
}

core::DateTime fromQDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return core::DateTime::fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                        t.second(), t.msec());
}

TDateTimeSelector::TDateTimeSelector(QWidget* parent) : QDateTimeEdit(parent) {
    setLocale(interfaceLocale());
    // Qt's own default minimum is 14 September 1752, so without this range earlier dates would be
    // refused.
    setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

core::DateTime TDateTimeSelector::Date() const { return DateTime().datePart(); }

void TDateTimeSelector::setDate(core::DateTime value) {
    const auto d = value.date();
    QDateTimeEdit::setDate(QDate(d.year, d.month, d.day));
}

core::DateTime TDateTimeSelector::Time() const {
    const QTime t = time();
    return core::DateTime::fromTime(t.hour(), t.minute(), t.second(), t.msec());
}

void TDateTimeSelector::setTime(core::DateTime value) {
    const auto t = value.time();
    QDateTimeEdit::setTime(QTime(t.hour, t.minute, t.second, t.msec));
}

core::DateTime TDateTimeSelector::DateTime() const { return fromQDateTime(dateTime()); }

void TDateTimeSelector::setDateTime(core::DateTime value) {
    // One change for the whole value, whatever sections the format shows.
    QDateTimeEdit::setDateTime(toQDateTime(value));
}

void TDateTimeSelector::setFormat(const QString& format) {
    if (!format.isEmpty()) {
        setDisplayFormat(format);
        return;
    }
    // The separators are read at this moment; if they change later, the field keeps the old ones
    // until the format is set again.
    const auto& fs = textbank::displayFormats();
    const QString date = QString::fromStdString(fs.dateSeparator);
    const QString time = QString::fromStdString(fs.timeSeparator);
    setDisplayFormat(QStringLiteral("dd") + date + QStringLiteral("MM") + date +
                     QStringLiteral("yyyy HH") + time + QStringLiteral("mm"));
}

// The base handler goes first because it may move to another section when focus comes by Tab;
// selecting before it would mark the wrong one.
void TDateTimeSelector::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    setSelectedSection(currentSection());
}

// The current moment is taken once, when the option is switched on. The value does not follow the
// clock, and switching off leaves it as it is.
void TDateTimeSelector::setUseCurrentDateTime(bool on) {
    useCurrent_ = on;
    if (on) setDateTime(core::DateTime::now());
}

}  // namespace widgets
