#pragma once

#include "framework/framework_export.h"

#include "core/DateTime.h"

#include <optional>
#include <string>

namespace settings {
class FormSettings;
}

namespace framework {

struct Period {
    core::DateTime begin;
    core::DateTime end;
};

// The default report period by its kind (the local setting DefRepPeriod): 1 the current
// calendar month, anything else the previous one; from the first day 00:00 to the last day
// 23:59:59.999.
FRAMEWORK_EXPORT Period GetDefaultPeriod(int kind, core::DateTime today);

// What decides the period a report window starts with: the local settings' switches and what
// the form settings file saved for the window's key (a value that was never saved is empty or 0).
struct ReportPeriodSettings {
    int defaultKind = 0;
    bool debugCan = false;     // [DBG_SETTINGS] CAN
    bool debugApply = false;   // [DBG_SETTINGS] Apply
    bool lastPeriod = false;   // [DBG_SETTINGS] LastPeriod
    bool currentDay = false;   // [COM_SETTINGS] CurrDay
    std::optional<core::DateTime> savedStart;    // STARTING
    std::optional<core::DateTime> savedEnd;      // ENDING
    std::optional<core::DateTime> savedClosing;  // CLOSING
};

// The saved period when the switches ask for it and both ends were saved, otherwise the
// default period.
FRAMEWORK_EXPORT Period GetReportPeriod(const ReportPeriodSettings& settings,
                                        core::DateTime today);

// The period a window starts with: GetReportPeriod under the workstation's Settings.ini and
// what the window's form settings saved for the schema (nothing saved for an empty schema).
FRAMEWORK_EXPORT Period LoadReportPeriod(const settings::FormSettings& formSettings,
                                         const std::string& schema);
// Keeps the period and today as its closing date in the window's form settings of the schema.
FRAMEWORK_EXPORT void SaveReportPeriod(settings::FormSettings& formSettings,
                                       const std::string& schema, const Period& period);

}  // namespace framework
