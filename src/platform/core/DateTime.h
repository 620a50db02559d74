#pragma once

#include "core/core_export.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct CalendarDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// A point in time as a serial number of days since 1899-12-30; the fraction is the time of day.
// Stored day numbers, spreadsheet serial dates and dBase day numbers all meet on this scale.
// As in the system this replaces, a negative serial keeps its time as a positive fraction:
// -1.25 is 1899-12-29 06:00.
//
//   auto d = core::DateTime::fromDate(2024, 2, 29);   // serial 45351
//   d.addMonths(12).date();                             // {2025, 2, 28}
class CORE_EXPORT DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double serial) : serial_(serial) {}

    // Throw core::Error (Input) for a date or time that does not exist.
    static DateTime fromDate(int year, int month, int day);
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int msec = 0);
    static DateTime fromTime(int hour, int minute, int second, int msec = 0);
    static std::optional<DateTime> tryFromDate(int year, int month, int day);
    static std::optional<DateTime> tryFromDateTime(int year, int month, int day, int hour,
                                                   int minute, int second, int msec = 0);
    static DateTime fromDayNumber(std::int64_t days) { return DateTime(double(days)); }
    static DateTime fromUnixSeconds(std::int64_t seconds);
    // "yyyy-mm-dd", "yyyy-mm-ddThh:nn[:ss[.zzz]]" (a space may stand for the "T").
    static std::optional<DateTime> fromIso(std::string_view text);
    static DateTime now();    // local time
    static DateTime today();  // local date, midnight

    // Serials of 0001-01-01 00:00 and of the day after 9999-12-31, the range that dates can
    // be told in; a serial outside it (or not finite) is not a date.
    static constexpr double kFirstSerial = -693593.0;
    static constexpr double kEndSerial = 2958466.0;
    static constexpr bool isDateSerial(double serial) { return serial >= kFirstSerial && serial < kEndSerial; }

    double serial() const { return serial_; }
    std::int64_t dayNumber() const;  // whole days since 1899-12-30, towards zero
    CalendarDate date() const;
    TimeOfDay time() const;
    int year() const { return date().year; }
    int month() const { return date().month; }
    int day() const { return date().day; }
    int dayOfWeek() const;  // 1 Sunday .. 7 Saturday
    int dayOfYear() const;  // 1 .. 366

    DateTime datePart() const { return fromDayNumber(dayNumber()); }
    DateTime addDays(double days) const;
    // Adds calendar months; a day past the end of the new month becomes its last day.
    DateTime addMonths(int months) const;
    std::string toIso() const;  // "yyyy-mm-ddThh:nn:ss.zzz"

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    auto operator<=>(const DateTime&) const = default;

private:
    double serial_ = 0.0;
};

}  // namespace core
