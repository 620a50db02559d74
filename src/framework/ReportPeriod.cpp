/*
 * Chooses the period a report window starts with and stores the one the user leaves. Loading
 * gathers switches and saved dates into one settings record, and GetReportPeriod then decides from
 * that record and the given day alone. Saving writes both ends and today's closing date, which a
 * later load on the same day checks.
 */
#include "framework/ReportPeriod.h"

#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"

namespace framework {

namespace {

// A serial of 0 counts as never saved, like an empty optional.
bool isSet(const std::optional<core::DateTime>& value) {
    return value && value->serial() != 0.0;
}

}  // namespace

Period GetDefaultPeriod(int kind, core::DateTime today) {
    auto date = today.date();
    auto first = core::DateTime::fromDate(date.year, date.month, 1);
    // The last day is taken from the month after this shift: for 15 March 2024 and kind 0 the
    // period is 1 to 29 February.
    if (kind != 1) first = first.addMonths(-1);
    auto firstDate = first.date();
    int last = core::DateTime::daysInMonth(firstDate.year, firstDate.month);
    auto end = core::DateTime::fromDateTime(firstDate.year, firstDate.month, last, 23, 59, 59, 999);
    return {first, end};
}

Period GetReportPeriod(const ReportPeriodSettings& s, core::DateTime today) {
    bool useSaved = false;
    // With both debug switches on, lastPeriod alone decides and the closing date is ignored; with
    // lastPeriod off, even a period saved today gives way to the default.
    if (s.debugCan && s.debugApply) {
        useSaved = s.lastPeriod;
    } else {
        useSaved = s.currentDay && isSet(s.savedClosing) &&
                   s.savedClosing->dayNumber() == today.dayNumber();
    }
    if (useSaved && isSet(s.savedStart) && isSet(s.savedEnd)) return {*s.savedStart, *s.savedEnd};
    return GetDefaultPeriod(s.defaultKind, today);
}

Period LoadReportPeriod(const settings::FormSettings& formSettings, const std::string& schema) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    ReportPeriodSettings s;
    s.defaultKind = local.GetDefRepPeriod();
    s.debugCan = local.GetDbgCan();
    s.debugApply = local.GetDbgApply();
    s.lastPeriod = local.GetDbgLastPeriod();
    s.currentDay = local.GetCurrDay();
    if (!schema.empty()) {
        s.savedStart = formSettings.GetStartingDate(schema);
        s.savedEnd = formSettings.GetEndingDate(schema);
        // The form settings answer only yes or no here, so today's date stands in for the closing
        // date and passes the same-day comparison in GetReportPeriod.
        if (formSettings.IsClosingToday(schema)) s.savedClosing = core::DateTime::today();
    }
    return GetReportPeriod(s, core::DateTime::now());
}

void SaveReportPeriod(settings::FormSettings& formSettings, const std::string& schema,
                      const Period& period) {
    formSettings.SetStartingDate(schema, period.begin);
    formSettings.SetEndingDate(schema, period.end);
    formSettings.SetClosingDate(schema, core::DateTime::today());
}

}  // namespace framework
