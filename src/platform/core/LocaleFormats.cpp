/*
 * Converts date and time pictures from FormatDateTime letters to the notation of the date
 * controls, and widens years to four digits. The converter walks the picture in runs of one letter
 * and translates each run by its letter, its length and, for M, the letter before it. The
 * functions for the user's own formats feed it the system profile and cache the results on first
 * call, so later changes to the environment have no effect on them.
 */
#include "core/LocaleFormats.h"

#include "core/FormatSettings.h"

#include <algorithm>

namespace core {

std::string toControlDateFormat(std::string_view f, const FormatSettings& fs) {
    std::string out;
    bool twelveHours = false;
    // The hour letter depends on a marker that usually stands after it, so the whole picture is
    // searched first. Writing i + 1 < size() also keeps an empty picture from wrapping below zero.
    for (std::size_t i = 0; i + 1 < f.size(); ++i)
        if ((f[i] == 'a' || f[i] == 'A') && (f[i + 1] == 'm' || f[i + 1] == 'M' || f[i + 1] == '/'))
            twelveHours = true;
    char last = 0;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        if (c == '"' || c == '\'') {
            const std::size_t end = f.find(c, i + 1);
            // A quote that is never closed takes the rest of the picture as literal text. Double
            // quotes come out as single ones.
            const std::size_t stop = end == std::string_view::npos ? f.size() : end;
            out += "'" + std::string(f.substr(i + 1, stop - i - 1)) + "'";
            i = stop + 1;
            continue;
        }
        std::size_t j = i + 1;
        while (j < f.size() && (f[j] == c || f[j] == u || f[j] == char(u + 32))) ++j;
        const std::size_t count = j - i;
        switch (u) {
            case 'D': out.append(std::min<std::size_t>(count, 4), 'd'); break;
            // One or two letters give a two-digit year, three or more a four-digit one.
            case 'Y': out += count <= 2 ? "yy" : "yyyy"; break;
            case 'M':
                // M is ambiguous: one or two of them right after an hour are minutes, otherwise
                // they are the month. In "d/m/yyyy h:mm" the first follows D and gives "M", the
                // second follows H and gives "mm".
                out.append(std::min<std::size_t>(count, 4), last == 'H' && count <= 2 ? 'm' : 'M');
                break;
            case 'N': out.append(std::min<std::size_t>(count, 2), 'm'); break;
            case 'H': out.append(std::min<std::size_t>(count, 2), twelveHours ? 'h' : 'H'); break;
            case 'S': out.append(std::min<std::size_t>(count, 2), 's'); break;
            case 'Z': out += count >= 3 ? "zzz" : "z"; break;
            case 'A':
                // The run covers only the letter A, so j is moved past the whole marker; otherwise
                // its M would be read as a month or minutes.
                if (f.substr(i, 5) == "AM/PM" || f.substr(i, 5) == "am/pm") {
                    j = i + 5;
                } else if (f.substr(i, 4) == "AMPM" || f.substr(i, 4) == "ampm") {
                    j = i + 4;
                } else if (f.substr(i, 3) == "A/P" || f.substr(i, 3) == "a/p") {
                    j = i + 3;
                } else {
                    out += "'" + std::string(f.substr(i, count)) + "'";
                    break;
                }
                out += "AP";
                break;
            case '/': out += fs.dateSeparator; break;
            case ':': out += fs.timeSeparator; break;
            default:
                if ((u >= 'A' && u <= 'Z'))
                    out += "'" + std::string(f.substr(i, count)) + "'";
                else
                    out += f.substr(i, count);
        }
        // Separators leave this alone, which lets the M in "h:mm" still see the H across the
        // colon.
        if (u >= 'A' && u <= 'Z') last = u;
        i = j;
    }
    return out;
}

std::string localeDateFormat(const FormatSettings& fs) {
    return toControlDateFormat(fs.shortDateFormat, fs);
}

std::string localeTimeFormat(const FormatSettings& fs) {
    return toControlDateFormat(fs.longTimeFormat, fs);
}

const std::string& GetLocaleDateFormat() {
    static const std::string format = localeDateFormat(FormatSettings::system());
    return format;
}

const std::string& GetLocaleTimeFormat() {
    static const std::string format = localeTimeFormat(FormatSettings::system());
    return format;
}

std::string GetLocaleDateTimeFormat() { return GetLocaleDateFormat() + " " + GetLocaleTimeFormat(); }

std::string SetFourDigitYear(std::string_view shortDateFormat, std::string_view dateSeparator) {
    std::string f;
    for (char c : shortDateFormat) f += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    const std::size_t y = f.find('Y');
    if (y == std::string::npos) return f + std::string(dateSeparator) + "YYYY";
    // Fills up to four Y from the first one on. In "YY/MM/DD" positions 2 and 3 hold no Y and each
    // gets one inserted, pushing the rest right; at the end of the text the insertion appends. A
    // longer run of Y is left as it is.
    for (std::size_t k = y; k < y + 4; ++k)
        if (k >= f.size() || f[k] != 'Y') f.insert(k, 1, 'Y');
    return f;
}

}  // namespace core
