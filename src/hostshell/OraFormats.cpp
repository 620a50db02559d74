/*
 * Translates locale date and time patterns into database format models, one character or letter
 * run at a time. Both converters walk the pattern with one index, hand quoted parts to copyQuoted,
 * map known letters through runLength, and copy the rest in upper case. The two system functions
 * supply patterns from Qt's system locale, which a caller can pass to the converters. Nothing is
 * shared between calls.
 */
#include "hostshell/OraFormats.h"

#include <QLocale>

#include <cctype>

namespace hostshell {
namespace {

// Counts from i itself, so a caller that has already matched s[i] gets at least 1 and can move its
// index forward by the result without stalling.
std::size_t runLength(std::string_view s, std::size_t i, bool (*same)(char)) {
    std::size_t n = 0;
    while (i + n < s.size() && same(s[i + n])) ++n;
    return n;
}

// A quoted part: both quotes become double quotes; an unclosed quote copies the rest and
// closes it. Returns false when the scan ends.
bool copyQuoted(std::string_view s, std::size_t& i, std::string& out) {
    const char quote = s[i];
    const auto close = s.find(quote, i + 1);
    if (close == std::string_view::npos) {
        out += '"';
        out += s.substr(i + 1);
        out += '"';
        i = s.size();
        return false;
    }
    out += '"';
    out += s.substr(i + 1, close - i - 1);
    out += '"';
    i = close + 1;
    return true;
}

// The cast matters for bytes above 127: std::toupper is undefined for negative values, which a
// plain char may hold.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

// Example: "d/M/yyyy" becomes "fmDDfm/fmMMfm/YYYY". The fm pair switches zero padding off for that
// one element and on again after it.
std::string OraDateFormatFromLocale(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const char lc = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            if (!copyQuoted(s, i, out)) break;
        } else if (lc == 'd') {
            std::size_t n = runLength(s, i, [](char x) { return x == 'd' || x == 'D'; });
            if (n > 4) n = 4;  // a longer run starts again after four
            // Indexed by run length; entry 0 is only a filler, since the run holds at least the
            // current letter.
            static const char* const d[] = {"", "fmDDfm", "DD", "DY", "fmDAYfm"};
            out += d[n];
            i += n;
        } else if (lc == 'm') {
            std::size_t n = runLength(s, i, [](char x) { return x == 'm' || x == 'M'; });
            if (n > 4) n = 4;
            static const char* const m[] = {"", "fmMMfm", "MM", "MON", "MONTH"};
            out += m[n];
            i += n;
        } else if (lc == 'g') {
            out += 'E';
            ++i;
        } else {
            out += upper(c);
            ++i;
        }
    }
    return out;
}

std::string OraTimeFormatFromLocale(std::string_view s) {
    std::string upperAll;
    // Kept the same length as s, so that index i means the same position in both strings below.
    for (char c : s) upperAll += upper(c);
    // Qt writes the day half as "AP"/"ap"; Windows as "t"/"tt".
    const bool twelve = upperAll.find("AMPM") != std::string::npos ||
                        s.find('t') != std::string_view::npos ||
                        upperAll.find("AP") != std::string::npos;
    // Settled before the scan because the hour usually comes before the day-half marker: "H:mm:ss"
    // gives "fmHH24fm:MI:SS".
    const std::string suffix = twelve ? "12" : "24";
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const char lc = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            if (!copyQuoted(s, i, out)) break;
        } else if (upperAll.compare(i, 4, "AMPM") == 0) {
            // Both marker tests come before the letter branches; otherwise the M of "AMPM" would
            // be read as minutes.
            out += "AM";
            i += 4;
        } else if (upperAll.compare(i, 2, "AP") == 0) {
            out += "AM";
            i += 2;
        } else if (lc == 'h') {
            const std::size_t n = runLength(s, i, [](char x) { return x == 'h' || x == 'H'; });
            out += n == 1 ? "fmHH" + suffix + "fm" : "HH" + suffix;
            // Takes at most two letters, so a third starts a new element.
            i += n >= 2 ? 2 : 1;
        } else if (lc == 'm' || lc == 'n') {
            const std::size_t n = runLength(s, i, [](char x) {
                return x == 'm' || x == 'M' || x == 'n' || x == 'N';
            });
            out += n == 1 ? "fmMIfm" : "MI";
            i += n >= 2 ? 2 : 1;
        } else if (lc == 's') {
            const std::size_t n = runLength(s, i, [](char x) { return x == 's' || x == 'S'; });
            out += n == 1 ? "fmSSfm" : "SS";
            i += n >= 2 ? 2 : 1;
        } else if (c == 't') {
            out += "AM";
            i += runLength(s, i, [](char x) { return x == 't'; });
        } else if (lc == 'z') {
            out += "FF";
            i += runLength(s, i, [](char x) { return x == 'z' || x == 'Z'; });
        } else {
            out += upper(c);
            ++i;
        }
    }
    return out;
}

std::string systemShortDateFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
}

std::string systemLongTimeFormat() {
    // Qt's "t" is the time zone, which a database time format has no place for.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removing the letter can leave the space before it, as in "h:mm:ss AP t", hence the trim.
    format.remove('t');
    return format.trimmed().toStdString();
}

}  // namespace hostshell
