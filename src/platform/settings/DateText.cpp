/*
 * Turns date values into text by a pattern from the format settings, and reads such text back.
 * Writing walks the pattern once, one letter group at a time. Reading ignores the separators: it
 * collects the digit runs, gives the first three to day, month and year in the order the short
 * date format names them, and takes the rest as hour, minute and second. Both sides need the same
 * format settings, since the text does not say which number is the day.
 */
#include "DateText.h"

#include "core/FormatSettings.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace settings::detail {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which bytes of non-ASCII
        // text can be.
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

std::string twoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The pattern letters of the system's date formats: d dd m mm yy yyyy h hh n nn s ss, AMPM,
// "/" and ":" for the profile's separators, quoted literals.
std::string applyPattern(std::string_view pattern, core::DateTime value,
                         const core::FormatSettings& fs) {
    const auto date = value.date();
    const auto time = value.time();
    // Settled before the walk, because the hour can come before the marker: in "h:nn AMPM" 13 must
    // already print as 1.
    const bool twelveHour = pattern.find("AMPM") != std::string_view::npos ||
                            pattern.find("ampm") != std::string_view::npos;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        // Consumes the token when the pattern goes on with it. It moves i but leaves rest alone,
        // which the hour branch relies on.
        auto take = [&](std::string_view token) {
            if (!startsWithNoCase(rest, token)) return false;
            i += token.size();
            return true;
        };
        // Longer tokens are tried before the shorter ones they start with; with "m" tested first,
        // "mm" would print March as 33 instead of 03.
        if (take("yyyy")) {
            out += std::to_string(date.year);
        } else if (take("yy")) {
            out += twoDigits(date.year % 100);
        } else if (take("mm")) {
            out += twoDigits(date.month);
        } else if (take("m")) {
            out += std::to_string(date.month);
        } else if (take("dd")) {
            out += twoDigits(date.day);
        } else if (take("d")) {
            out += std::to_string(date.day);
        } else if (take("ampm")) {
            out += time.hour < 12 ? fs.timeAMString : fs.timePMString;
        } else if (take("hh") || take("h")) {
            int h = time.hour;
            // On the twelve-hour clock 0 and 12 give 12, and 13 gives 1.
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            // take matched either form, so the second letter in rest tells "hh" from "h".
            out += rest.size() > 1 && std::tolower(rest[1]) == 'h' ? twoDigits(h) : std::to_string(h);
        } else if (take("nn")) {
            out += twoDigits(time.minute);
        } else if (take("n")) {
            out += std::to_string(time.minute);
        } else if (take("ss")) {
            out += twoDigits(time.second);
        } else if (take("s")) {
            out += std::to_string(time.second);
        } else if (rest.front() == '/') {
            out += fs.dateSeparator;
            ++i;
        } else if (rest.front() == ':') {
            out += fs.timeSeparator;
            ++i;
        } else if (rest.front() == '\'' || rest.front() == '"') {
            // In "dd' of 'mm" the closing quote is at 5, so four characters are copied and six
            // skipped. Without a closing quote the remaining pattern is copied as it stands.
            const auto close = rest.find(rest.front(), 1);
            out += rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            i += close == std::string_view::npos ? rest.size() : close + 1;
        } else {
            out += rest.front();
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string dateText(core::DateTime value, const core::FormatSettings& fs) {
    return applyPattern(fs.shortDateFormat, value, fs);
}

std::string dateTimeText(core::DateTime value, const core::FormatSettings& fs) {
    std::string text = dateText(value, fs);
    const auto t = value.time();
    // Milliseconds count too, so a moment just after midnight gets its time part even if that
    // prints as zeros.
    if (t.hour || t.minute || t.second || t.msec) text += " " + applyPattern(fs.longTimeFormat, value, fs);
    return text;
}

std::optional<core::DateTime> parseDateTimeText(std::string_view text,
                                                const core::FormatSettings& fs) {
    std::vector<int> numbers;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        int v = 0;
        std::size_t n = 0;
        // Nine digits at most keep v inside an int; a longer run continues as a further number.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 9) {
            v = v * 10 + (text[i++] - '0');
            ++n;
        }
        numbers.push_back(v);
        lengths.push_back(n);
    }
    // Three numbers make a date and up to three more its time; a missing hour, minute or second is
    // 0.
    if (numbers.size() < 3 || numbers.size() > 6) return std::nullopt;

    // The order of day, month and year is that of the short date format.
    int y = 0, m = 0, d = 0;
    std::size_t yearLength = 4;
    std::size_t next = 0;
    // A part takes its number at its first letter, and the repeats in "dd" or "yyyy" pass because
    // the value is no longer 0. With "dd.mm.yyyy" the numbers 7, 3, 24 become day 7, month 3, year
    // 24.
    for (char c : fs.shortDateFormat) {
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        if (next >= 3) break;
        if (l == 'y' && y == 0) {
            yearLength = lengths[next];
            y = numbers[next++];
            // A year written as 00 would still look unset, and the next "y" would take another
            // number; -1 marks it as read until the loop ends.
            if (y == 0) y = -1;
        } else if (l == 'm' && m == 0) {
            m = numbers[next++];
        } else if (l == 'd' && d == 0) {
            d = numbers[next++];
        }
    }
    if (y == -1) y = 0;
    // With a window of 50, 24 becomes 2024 and 70 becomes 1970. The length as written decides, so
    // 0024 stays 24.
    if (yearLength <= 2) y += y < fs.twoDigitYearCenturyWindow ? 2000 : 1900;
    int h = numbers.size() > 3 ? numbers[3] : 0;
    const int n = numbers.size() > 4 ? numbers[4] : 0;
    const int s = numbers.size() > 5 ? numbers[5] : 0;
    // An empty marker is not searched for: find would report it at position 0 of every text.
    const auto pm = fs.timePMString.empty() ? std::string_view::npos : text.find(fs.timePMString);
    const auto am = fs.timeAMString.empty() ? std::string_view::npos : text.find(fs.timeAMString);
    // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0.
    if (pm != std::string_view::npos && h < 12) h += 12;
    if (am != std::string_view::npos && h == 12) h = 0;
    // Ranges, such as a month of 13, are not tested above but left to this call.
    return core::DateTime::tryFromDateTime(y, m, d, h, n, s);
}

}  // namespace settings::detail

