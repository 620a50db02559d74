/*
 * Turns loosely typed values into dates and finds the first and last moments of months and days.
 */
#include "schema/engine/Dates.h"

namespace schema::engine {

// Null and unsupported types give nullopt. Text goes to the ISO parser and is not retried as a day
// serial.
std::optional<core::DateTime> dateArg(const core::Variant& value) {
    if (value.isNull()) return std::nullopt;
    if (const core::DateTime* d = value.get<core::DateTime>()) return *d;
    if (const std::string* s = value.get<std::string>()) return core::DateTime::fromIso(*s);
    if (value.isNumeric()) return core::DateTime(value.toDouble());
    return std::nullopt;
}

core::DateTime monthStart(core::DateTime day) {
    auto d = day.date();
    return core::DateTime::fromDate(d.year, d.month, 1);
}

// Takes the day count from the month itself: any moment in February 2024 gives 29 February,
// 23:59:59.999.
core::DateTime monthEnd(core::DateTime day) {
    auto d = day.date();
    return core::DateTime::fromDateTime(d.year, d.month, core::DateTime::daysInMonth(d.year, d.month), 23,
                                        59, 59, 999);
}

core::DateTime dayEnd(core::DateTime day) {
    auto d = day.date();
    return core::DateTime::fromDateTime(d.year, d.month, d.day, 23, 59, 59, 999);
}

}  // namespace schema::engine
