/*
 * Turns calendar dates and clock times into serial day numbers and back. On the way in,
 * tryFromDate and tryFromDateTime check the fields and build the serial with daysFromCivil and
 * compose, and fromDate and fromDateTime wrap them to throw where they return nullopt. On the way
 * out, date() and time() both take the serial apart with split, so they agree on the day an
 * instant rounds into. Adding days works on the serial itself, while adding months goes through
 * the calendar fields and builds a new serial.
 */
#include "core/DateTime.h"

#include "core/Error.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace core {
namespace {

constexpr std::int64_t kMsecPerDay = 86'400'000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 moves the origin from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 itself: era 4, doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Inverse of daysFromCivil: finds the era, the year within it, then the day and month of a year
// that begins in March, and moves January and February back into the next calendar year.
constexpr CalendarDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CalendarDate{int(y + (m <= 2)), int(m), int(d)};
}

// Equals -25569: subtracting it turns days since 1970 into a serial, adding it goes the other way.
constexpr std::int64_t kEpochFromUnix = daysFromCivil(1899, 12, 30);

// Splits a serial into whole days and milliseconds of the day, rounding to the millisecond.
void split(double serial, std::int64_t& days, std::int64_t& msec) {
    days = std::int64_t(std::trunc(serial));
    msec = std::llround(std::fabs(serial - double(days)) * double(kMsecPerDay));
    // Rounding can fill up the day, as for 23:59:59.9996. The carry moves away from zero, because
    // the fraction of a negative serial also grows in that direction.
    if (msec >= kMsecPerDay) {
        msec -= kMsecPerDay;
        days += serial < 0 ? -1 : 1;
    }
}

// Inverse of split. The time is subtracted below zero, since the fraction's size is the time of
// day: day -1 at 06:00 becomes -1.25, not -0.75.
double compose(std::int64_t days, std::int64_t msec) {
    const double fraction = double(msec) / double(kMsecPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

bool validTime(int h, int n, int s, int ms) {
    return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

}  // namespace

bool DateTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is checked before daysInMonth is asked, and the year limits match the range of
// isDateSerial.
std::optional<DateTime> DateTime::tryFromDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    return fromDayNumber(daysFromCivil(year, unsigned(month), unsigned(day)) - kEpochFromUnix);
}

std::optional<DateTime> DateTime::tryFromDateTime(int year, int month, int day, int hour,
                                                  int minute, int second, int msec) {
    auto date = tryFromDate(year, month, day);
    if (!date || !validTime(hour, minute, second, msec)) return std::nullopt;
    const std::int64_t ms = ((std::int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return DateTime(compose(date->dayNumber(), ms));
}

DateTime DateTime::fromDate(int year, int month, int day) {
    if (auto d = tryFromDate(year, month, day)) return *d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    throw Error(ErrorCategory::Input, std::string("Invalid date: ") + buf);
}

DateTime DateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                int msec) {
    if (auto d = tryFromDateTime(year, month, day, hour, minute, second, msec)) return *d;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour,
                  minute, second, msec);
    throw Error(ErrorCategory::Input, std::string("Invalid date and time: ") + buf);
}

DateTime DateTime::fromTime(int hour, int minute, int second, int msec) {
    if (!validTime(hour, minute, second, msec))
        throw Error(ErrorCategory::Input, "Invalid time");
    return DateTime(double(((std::int64_t(hour) * 60 + minute) * 60 + second) * 1000 + msec) /
                    double(kMsecPerDay));
}

DateTime DateTime::fromUnixSeconds(std::int64_t seconds) {
    // Rounds the division down, so times before 1970 keep a positive remainder: -1 gives day -1
    // and 86399 seconds, which is 1969-12-31 23:59:59. No time zone is applied.
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const std::int64_t rest = seconds - days * 86400;
    return DateTime(compose(days - kEpochFromUnix, rest * 1000));
}

std::optional<DateTime> DateTime::fromIso(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string t(text);
    char sep = 0;
    int n = std::sscanf(t.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d.%3d", &y, &mo, &d, &sep, &h, &mi, &s,
                        &ms);
    if (n < 3) return std::nullopt;
    if (n > 3 && sep != 'T' && sep != ' ') return std::nullopt;
    // Four fields mean a separator with no time, five an hour without minutes; both are refused.
    // Three are a bare date at midnight, six or more a date with at least hours and minutes.
    if (n == 4 || n == 5) return std::nullopt;
    return tryFromDateTime(y, mo, d, h, mi, s, ms);
}

DateTime DateTime::now() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading, so they cannot straddle a tick of the
    // clock.
    const auto since = system_clock::now().time_since_epoch();
    const std::time_t secs = duration_cast<seconds>(since).count();
    std::tm local{};
    localtime_r(&secs, &local);
    const int ms = int(duration_cast<milliseconds>(since).count() % 1000);
    // tm_sec may be 60 in a leap second, which validTime would reject and fromDateTime would throw
    // on.
    return fromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, std::min(local.tm_sec, 59), ms);
}

DateTime DateTime::today() { return now().datePart(); }

std::int64_t DateTime::dayNumber() const {
    std::int64_t days, msec;
    split(serial_, days, msec);
    return days;
}

CalendarDate DateTime::date() const {
    return civilFromDays(dayNumber() + kEpochFromUnix);
}

TimeOfDay DateTime::time() const {
    std::int64_t days, msec;
    split(serial_, days, msec);
    TimeOfDay t;
    t.msec = int(msec % 1000);
    msec /= 1000;
    t.second = int(msec % 60);
    msec /= 60;
    t.minute = int(msec % 60);
    t.hour = int(msec / 60);
    return t;
}

int DateTime::dayOfWeek() const {
    // 1899-12-30 was a Saturday (7).
    const std::int64_t r = ((dayNumber() % 7) + 7) % 7;
    return int((r + 6) % 7) + 1;
}

int DateTime::dayOfYear() const {
    const CalendarDate d = date();
    return int(dayNumber() - fromDate(d.year, 1, 1).dayNumber()) + 1;
}

DateTime DateTime::addDays(double days) const {
    std::int64_t whole, msec;
    split(serial_, whole, msec);
    // Below zero the serial is not linear in time, so it is first put on a linear scale: -1.25
    // becomes -0.75, and adding 1 gives 0.25, 1899-12-30 06:00.
    const double shifted = double(whole) + double(msec) / double(kMsecPerDay) + days;
    // Keep the time-of-day fraction positive on both sides of the epoch.
    const double d = std::floor(shifted);
    return DateTime(compose(std::int64_t(d), std::llround((shifted - d) * double(kMsecPerDay))));
}

DateTime DateTime::addMonths(int months) const {
    const CalendarDate d = date();
    const TimeOfDay t = time();
    // Counts months from zero so that division yields the year and the remainder the month.
    // 2024-02-29 plus 12 gives 24301, hence 2025 and month 2, with the day cut to 28. A result
    // outside years 1 to 9999 makes fromDateTime throw.
    int total = d.year * 12 + (d.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int day = std::min(d.day, daysInMonth(year, month));
    return fromDateTime(year, month, day, t.hour, t.minute, t.second, t.msec);
}

std::string DateTime::toIso() const {
    const CalendarDate d = date();
    const TimeOfDay t = time();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year, d.month, d.day,
                  t.hour, t.minute, t.second, t.msec);
    return buf;
}

}  // namespace core
