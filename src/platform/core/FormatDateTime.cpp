/*
 * Writes a date-time through a picture of letters. tokenize first turns the whole picture into a
 * token list, because some fields depend on their neighbours: an hour on a later am/pm mark, a
 * full month name on a nearby day. append then writes the tokens in order to one output string,
 * and calls itself for letters that stand for a whole format of the profile. Each such call
 * tokenizes its own format, so neighbours are not seen across that border.
 */
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <cstdio>
#include <vector>

namespace core {
namespace {

// `letter` and `count` matter for Field tokens only; `text` is used by Literal, AmPm and AP.
struct Token {
    enum Kind { Literal, Field, AmPm, AP, AmPmLocale } kind = Literal;
    char letter = 0;  // upper case, for fields
    int count = 0;
    std::string text;  // literal text, or the am/pm specifier as written
};

// Only `s` is folded to upper case, so `word` must be given in upper case. `i` must not be past
// the end of `s`, or the unsigned subtraction would wrap.
bool startsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = s[i + k];
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (c != word[k]) return false;
    }
    return true;
}

// Adjacent literal characters are merged into one token, and a run of one letter in either case
// becomes one field with its length as count: "dD" is a D field of count 2.
std::vector<Token> tokenize(std::string_view f) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view text) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal)
            tokens.back().text += text;
        else
            tokens.push_back(Token{Token::Literal, 0, 0, std::string(text)});
    };
    char last = 0;  // the last field letter: "m" right after "h" means minutes
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        if (c == '"' || c == '\'') {
            // A quote that is never closed takes the rest of the picture as literal text.
            const std::size_t end = f.find(c, i + 1);
            literal(f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1));
            i = end == std::string_view::npos ? f.size() : end + 1;
            continue;
        }
        if (u == 'A') {
            if (startsWithNoCase(f, i, "AM/PM")) {
                tokens.push_back(Token{Token::AmPm, 0, 0, std::string(f.substr(i, 5))});
                i += 5;
            } else if (startsWithNoCase(f, i, "A/P")) {
                tokens.push_back(Token{Token::AP, 0, 0, std::string(f.substr(i, 3))});
                i += 3;
            } else if (startsWithNoCase(f, i, "AMPM")) {
                tokens.push_back(Token{Token::AmPmLocale, 0, 0, {}});
                i += 4;
            } else {
                literal(f.substr(i, 1));
                ++i;
            }
            continue;
        }
        if (u == 'C' || u == 'D' || u == 'M' || u == 'Y' || u == 'H' || u == 'N' || u == 'S' ||
            u == 'Z' || u == 'T') {
            std::size_t j = i + 1;
            while (j < f.size() && (f[j] == c || f[j] == char(u) || f[j] == char(u + 32))) ++j;
            char letter = u;
            // Literals and the "/" and ":" signs do not change `last`, so in "h:mm" the "mm" still
            // follows the hour. A run of three or more stays a month.
            if (letter == 'M' && last == 'H' && j - i <= 2) letter = 'N';
            // Stores the letter as written, not the minutes it may have become, so in "h:mm m" the
            // second "m" is a month again.
            last = u;
            if (letter == 'C') {
                // Each "c" is a token of its own, so "cc" writes the date and time twice.
                for (std::size_t k = i; k < j; ++k) tokens.push_back(Token{Token::Field, 'C', 1, {}});
            } else {
                tokens.push_back(Token{Token::Field, letter, int(j - i), {}});
            }
            i = j;
            continue;
        }
        if (c == '/' || c == ':') {
            tokens.push_back(Token{Token::Field, c, 1, {}});
        } else {
            literal(f.substr(i, 1));
        }
        ++i;
    }
    return tokens;
}

bool isDayNumber(const Token& t) { return t.kind == Token::Field && t.letter == 'D' && t.count <= 2; }
// Five or more "d" stand for a whole date format, so they do not count as a day next to a month.
bool isDay(const Token& t) { return t.kind == Token::Field && t.letter == 'D' && t.count <= 4; }

// Russian writes a full month name next to a day number in the genitive: "5 января 2024",
// but "Январь 2024". The nearest day field before the month decides, else the one after.
bool genitiveAt(const std::vector<Token>& tokens, std::size_t index) {
    // In "dddd, d mmmm" the nearest day field before the month is the number "d", which gives the
    // genitive; in "d, dddd mmmm" it is the day name, which gives the nominative.
    for (std::size_t k = index; k-- > 0;)
        if (isDay(tokens[k])) return isDayNumber(tokens[k]);
    for (std::size_t k = index + 1; k < tokens.size(); ++k)
        if (isDay(tokens[k])) return isDayNumber(tokens[k]);
    return false;
}

// `width` is a minimum, filled with zeros: 5 gives "05" at width 2, and 15 at width 1 stays "15".
std::string number(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// `depth` is 0 for the caller's picture and grows by one for each profile format entered; past 2
// nothing is added to `out`.
void append(std::string& out, std::string_view format, DateTime value, const FormatSettings& fs,
            int depth) {
    if (depth > 2) return;  // a profile whose formats name each other must not loop
    const CalendarDate d = value.date();
    const TimeOfDay t = value.time();
    const std::vector<Token> tokens = tokenize(format);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& tok = tokens[i];
        const bool pm = t.hour >= 12;
        switch (tok.kind) {
            case Token::Literal: out += tok.text; continue;
            // The halves are cut from the mark as typed, so its case is kept: "am/pm" gives "pm"
            // and "AM/PM" gives "PM".
            case Token::AmPm: out += pm ? tok.text.substr(3, 2) : tok.text.substr(0, 2); continue;
            case Token::AP: out += pm ? tok.text.substr(2, 1) : tok.text.substr(0, 1); continue;
            case Token::AmPmLocale: out += pm ? fs.timePMString : fs.timeAMString; continue;
            case Token::Field: break;
        }
        const int count = tok.count;
        switch (tok.letter) {
            case 'C':
                append(out, fs.shortDateFormat, value, fs, depth + 1);
                // The time part is left out at exactly midnight, so a pure date shows no
                // "00:00:00".
                if (t.hour || t.minute || t.second || t.msec) {
                    out += ' ';
                    append(out, fs.longTimeFormat, value, fs, depth + 1);
                }
                break;
            case 'D':
                if (count <= 2)
                    out += number(d.day, count);
                else if (count == 3)
                    out += fs.shortDayNames[std::size_t(value.dayOfWeek() - 1)];
                else if (count == 4)
                    out += fs.longDayNames[std::size_t(value.dayOfWeek() - 1)];
                else
                    append(out, count == 5 ? fs.shortDateFormat : fs.longDateFormat, value, fs,
                           depth + 1);
                break;
            case 'M':
                if (count <= 2)
                    out += number(d.month, count);
                else if (count == 3)
                    out += fs.shortMonthNames[std::size_t(d.month - 1)];
                else
                    out += genitiveAt(tokens, i) ? fs.genitiveMonthNames[std::size_t(d.month - 1)]
                                                 : fs.longMonthNames[std::size_t(d.month - 1)];
                break;
            // One or two letters give the last two digits, 2005 as "05"; three or more give at
            // least four digits.
            case 'Y': out += count <= 2 ? number(d.year % 100, 2) : number(d.year, 4); break;
            case 'H': {
                bool twelve = false;
                // Only tokens after the hour are searched, so a mark in front of it leaves the
                // 24-hour clock on.
                for (std::size_t k = i + 1; k < tokens.size(); ++k)
                    twelve = twelve || tokens[k].kind == Token::AmPm || tokens[k].kind == Token::AP ||
                             tokens[k].kind == Token::AmPmLocale;
                int h = t.hour;
                // Hours 0 and 12 both become 12, and 13 becomes 1.
                if (twelve) h = h % 12 == 0 ? 12 : h % 12;
                out += number(h, count >= 2 ? 2 : 1);
                break;
            }
            case 'N': out += number(t.minute, count >= 2 ? 2 : 1); break;
            case 'S': out += number(t.second, count >= 2 ? 2 : 1); break;
            // 7 milliseconds give "7" for "z" and "zz", but "007" for "zzz".
            case 'Z': out += number(t.msec, count >= 3 ? 3 : 1); break;
            case '/': out += fs.dateSeparator; break;
            case ':': out += fs.timeSeparator; break;
            case 'T':
                append(out, count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, value, fs,
                       depth + 1);
                break;
        }
    }
}

}  // namespace

std::string FormatDateTime(std::string_view format, DateTime value, const FormatSettings& fs) {
    std::string out;
    // An empty picture counts as "c": the short date, then the long time unless it is midnight.
    append(out, format.empty() ? std::string_view("c") : format, value, fs, 0);
    return out;
}

}  // namespace core
