/*
 * Turns what is typed into a cell, in the notation of a locale profile, into a typed value or an
 * English formula. typeLocalInput works from text and tries a leading apostrophe, a formula, a
 * number, a date, a time and a Boolean word, in that order, before it settles on plain text.
 * typeLocalValue settles values that already have a type without building their text, and hands
 * back a default QuickTyped where the text has to decide. Both take a FunctionNames, a pair of
 * lookup maps filled through add from the tables here or from an INI file; formulas go through it
 * word by word and end in checkFormula.
 */
#include "sheet/FormulaLocal.h"

#include "sheet/CellValue.h"
#include "sheet/Formula.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"
#include "core/Variant.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace sheet {

namespace {

// Pairs of English name and local name, in the order FunctionNames::add takes them. The TRUE and
// FALSE rows also give the local Boolean words, because add picks those two out.
const char* const kRussian[][2] = {
    {"ABS", "ABS"}, {"ADDRESS", "АДРЕС"}, {"AND", "И"}, {"AVERAGE", "СРЗНАЧ"},
    {"AVERAGEIF", "СРЗНАЧЕСЛИ"}, {"CEILING", "ОКРВВЕРХ"}, {"CHAR", "СИМВОЛ"}, {"CHOOSE", "ВЫБОР"},
    {"CODE", "КОДСИМВ"}, {"COLUMN", "СТОЛБЕЦ"}, {"COLUMNS", "ЧИСЛСТОЛБ"},
    {"CONCATENATE", "СЦЕПИТЬ"}, {"COUNT", "СЧЁТ"}, {"COUNTA", "СЧЁТЗ"},
    {"COUNTBLANK", "СЧИТАТЬПУСТОТЫ"}, {"COUNTIF", "СЧЁТЕСЛИ"}, {"COUNTIFS", "СЧЁТЕСЛИМН"},
    {"DATE", "ДАТА"}, {"DATEDIF", "РАЗНДАТ"}, {"DAY", "ДЕНЬ"}, {"DOLLAR", "РУБЛЬ"},
    {"EDATE", "ДАТАМЕС"}, {"EOMONTH", "КОНМЕСЯЦА"}, {"EXACT", "СОВПАД"}, {"EXP", "EXP"},
    {"FIND", "НАЙТИ"}, {"FIXED", "ФИКСИРОВАННЫЙ"}, {"FLOOR", "ОКРВНИЗ"}, {"HLOOKUP", "ГПР"},
    {"HOUR", "ЧАС"}, {"HYPERLINK", "ГИПЕРССЫЛКА"}, {"IF", "ЕСЛИ"}, {"IFERROR", "ЕСЛИОШИБКА"},
    {"INDEX", "ИНДЕКС"}, {"INDIRECT", "ДВССЫЛ"}, {"INT", "ЦЕЛОЕ"}, {"ISBLANK", "ЕПУСТО"},
    {"ISERROR", "ЕОШИБКА"}, {"ISNA", "ЕНД"}, {"ISNUMBER", "ЕЧИСЛО"}, {"ISTEXT", "ЕТЕКСТ"},
    {"LARGE", "НАИБОЛЬШИЙ"}, {"LEFT", "ЛЕВСИМВ"}, {"LEN", "ДЛСТР"}, {"LN", "LN"}, {"LOG", "LOG"},
    {"LOOKUP", "ПРОСМОТР"}, {"LOWER", "СТРОЧН"}, {"MATCH", "ПОИСКПОЗ"}, {"MAX", "МАКС"},
    {"MEDIAN", "МЕДИАНА"}, {"MID", "ПСТР"}, {"MIN", "МИН"}, {"MINUTE", "МИНУТЫ"}, {"MOD", "ОСТАТ"},
    {"MONTH", "МЕСЯЦ"}, {"N", "Ч"}, {"NA", "НД"}, {"NETWORKDAYS", "ЧИСТРАБДНИ"}, {"NOT", "НЕ"},
    {"NOW", "ТДАТА"}, {"OFFSET", "СМЕЩ"}, {"OR", "ИЛИ"}, {"PI", "ПИ"}, {"POWER", "СТЕПЕНЬ"},
    {"PRODUCT", "ПРОИЗВЕД"}, {"PROPER", "ПРОПНАЧ"}, {"RAND", "СЛЧИС"}, {"RANK", "РАНГ"},
    {"REPLACE", "ЗАМЕНИТЬ"}, {"REPT", "ПОВТОР"}, {"RIGHT", "ПРАВСИМВ"}, {"ROUND", "ОКРУГЛ"},
    {"ROUNDDOWN", "ОКРУГЛВНИЗ"}, {"ROUNDUP", "ОКРУГЛВВЕРХ"}, {"ROW", "СТРОКА"}, {"ROWS", "ЧСТРОК"},
    {"SEARCH", "ПОИСК"}, {"SECOND", "СЕКУНДЫ"}, {"SIGN", "ЗНАК"}, {"SMALL", "НАИМЕНЬШИЙ"},
    {"SQRT", "КОРЕНЬ"}, {"STDEV", "СТАНДОТКЛОН"}, {"SUBSTITUTE", "ПОДСТАВИТЬ"},
    {"SUBTOTAL", "ПРОМЕЖУТОЧНЫЕ.ИТОГИ"}, {"SUM", "СУММ"}, {"SUMIF", "СУММЕСЛИ"},
    {"SUMIFS", "СУММЕСЛИМН"}, {"SUMPRODUCT", "СУММПРОИЗВ"}, {"T", "Т"}, {"TEXT", "ТЕКСТ"},
    {"TODAY", "СЕГОДНЯ"}, {"TRIM", "СЖПРОБЕЛЫ"}, {"TRUNC", "ОТБР"}, {"UPPER", "ПРОПИСН"},
    {"VALUE", "ЗНАЧЕН"}, {"VLOOKUP", "ВПР"}, {"WEEKDAY", "ДЕНЬНЕД"}, {"WORKDAY", "РАБДЕНЬ"},
    {"YEAR", "ГОД"}, {"TRUE", "ИСТИНА"}, {"FALSE", "ЛОЖЬ"},
};

// Pairs of English and local error literal. localFormulaToEnglish scans this table itself, so
// these literals are translated whichever FunctionNames is passed. No local spelling is a prefix
// of another, so the order of the rows does not matter.
const char* const kRussianErrors[][2] = {
    {"#N/A", "#Н/Д"}, {"#DIV/0!", "#ДЕЛ/0!"}, {"#VALUE!", "#ЗНАЧ!"}, {"#REF!", "#ССЫЛКА!"},
    {"#NAME?", "#ИМЯ?"}, {"#NUM!", "#ЧИСЛО!"}, {"#NULL!", "#ПУСТО!"},
};

// Bytes from 0x80 up count as part of a word, so a Cyrillic name in UTF-8 stays in one piece
// without being decoded. The dot belongs too, for names such as "ПРОМЕЖУТОЧНЫЕ.ИТОГИ".
bool isIdentByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c >= 0x80;
}
// With "," as both list and decimal separator, "1,5" could be one number or two arguments; ";"
// then takes over between arguments.
std::string effectiveListSeparator(const core::FormatSettings& fs) {
    return fs.listSeparator == fs.decimalSeparator ? ";" : fs.listSeparator;
}

// The digits of the mantissa of a plain number text ("-0012.3400e5" has 4: 1234).
int significantDigits(std::string_view plain) {
    // Without an exponent find gives npos, and substr keeps the whole text. A lower-case 'e' is
    // enough because parseNumber writes the exponent that way.
    plain = plain.substr(0, plain.find('e'));
    const size_t first = plain.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const size_t last = plain.find_last_of("123456789");
    int n = 0;
    // Zeros between the outer non-zero digits count, those outside do not, and the point is
    // skipped: "1002.50" has 5, "1200" has 2.
    for (size_t i = first; i <= last; ++i) n += isAsciiDigit(plain[i]) ? 1 : 0;
    return n;
}

// Removes spaces and the profile's thousands separator (a non-breaking space in ru-RU, which
// people also type as a plain space) between digit groups of three.
std::optional<double> parseNumber(std::string_view in, const core::FormatSettings& fs, bool* percent) {
    std::string s = core::trim(in);
    *percent = false;
    if (!s.empty() && s.back() == '%') {
        *percent = true;
        s.pop_back();
        // Trimmed again so that "12 %" reads like "12%".
        s = core::trim(s);
    }
    // A lone "%" ends here, and s[i] below needs at least one character.
    if (s.empty()) return std::nullopt;
    std::string plain;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') plain += s[i++];
    // Digits since the last thousands separator, or since the start. The count runs on after the
    // decimal separator, so the group checks further down look at `decimal` first.
    int digitsInGroup = 0;
    bool grouped = false, decimal = false, digits = false, exponent = false;
    while (i < s.size()) {
        const char c = s[i];
        if (isAsciiDigit(c)) {
            plain += c;
            ++digitsInGroup;
            digits = true;
            ++i;
            continue;
        }
        // Separators are strings and may be longer than one byte, hence compare and the step by
        // size(). A second decimal separator, or one after the exponent, fails this test and
        // normally ends in the refusal at the bottom of the loop.
        if (!decimal && !exponent && s.compare(i, fs.decimalSeparator.size(), fs.decimalSeparator) == 0) {
            // The last group before the fraction must be complete: "1 234,5" passes, "1 23,5" does
            // not.
            if (grouped && digitsInGroup != 3) return std::nullopt;
            plain += '.';
            decimal = true;
            i += fs.decimalSeparator.size();
            continue;
        }
        const bool thousands = !fs.thousandSeparator.empty() &&
                               s.compare(i, fs.thousandSeparator.size(), fs.thousandSeparator) == 0;
        // A plain space is accepted only where the profile groups with a non-breaking space.
        const bool space = c == ' ' && fs.thousandSeparator == "\u00A0";
        if (!decimal && !exponent && digits && (thousands || space)) {
            // The first group may have one to three digits, each later one exactly three. "1 234
            // 567" passes; "1234 567" fails at its first separator and "12 34 567" at its second.
            if (grouped ? digitsInGroup != 3 : digitsInGroup > 3) return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
            // The non-breaking space is two bytes in UTF-8, the plain space that stands in for it
            // is one.
            i += thousands ? fs.thousandSeparator.size() : 1;
            continue;
        }
        if ((c == 'e' || c == 'E') && digits && !exponent) {
            // An exponent closes the last group just as the decimal separator does, so "1 23e5" is
            // refused.
            if (grouped && !decimal && digitsInGroup != 3) return std::nullopt;
            exponent = true;
            plain += 'e';
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
            // At least one digit must follow, so "1e" and "1e+" are not numbers.
            if (i >= s.size() || !isAsciiDigit(s[i])) return std::nullopt;
            continue;
        }
        return std::nullopt;
    }
    // Catches a lone sign or decimal separator. ",5" does get through, as ".5".
    if (!digits) return std::nullopt;
    // A number that ends in its whole part has its last group checked here; the other endings were
    // checked when the separator or exponent came.
    if (grouped && !decimal && !exponent && digitsInGroup != 3) return std::nullopt;
    if (significantDigits(plain) > kKeptDigits) return std::nullopt;  // a card number stays text
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    // The whole of `plain` must be consumed, and an overflow such as "1e999" comes back infinite
    // and is refused.
    if (end != plain.c_str() + plain.size() || !std::isfinite(v)) return std::nullopt;
    // "12%" is stored as 0.12; the caller picks the percent format from the flag.
    return *percent ? v / 100.0 : v;
}

// Splits at single characters of `seps`. When `ok` comes back false the parts may be incomplete
// and must not be used.
std::vector<std::string> splitDigits(std::string_view s, std::string_view seps, bool* ok) {
    // Starts with one empty part so that parts.back() is valid from the first digit on.
    std::vector<std::string> parts(1);
    *ok = true;
    for (char c : s) {
        if (isAsciiDigit(c))
            parts.back() += c;
        else if (seps.find(c) != std::string_view::npos) parts.emplace_back();
        else { *ok = false; break; }
    }
    // An empty part means a leading, trailing or doubled separator, as in "1..2". The limit of
    // four digits keeps std::stoi in the callers from throwing.
    for (auto& p : parts)
        if (p.empty() || p.size() > 4) *ok = false;
    return parts;
}

// "hh:mm[:ss]"; the fraction of a day, or nullopt.
std::optional<double> parseTime(std::string_view s, bool* withSeconds) {
    bool ok = false;
    auto parts = splitDigits(s, ":", &ok);
    if (!ok || parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const int h = std::stoi(parts[0]), m = std::stoi(parts[1]), sec = parts.size() == 3 ? std::stoi(parts[2]) : 0;
    // Minutes need two digits, so "9:05" is a time and "9:5" is not; hours and seconds may have
    // one. Hours stop at 23, so this reads a time of day and not a duration.
    if (h > 23 || m > 59 || sec > 59 || parts[1].size() != 2) return std::nullopt;
    *withSeconds = parts.size() == 3;
    // "18:00" gives 64800 / 86400 = 0.75.
    return (h * 3600 + m * 60 + sec) / 86400.0;
}

// A date in the order of the profile's short date format (d, m, y), with an optional time.
std::optional<double> parseDate(std::string_view in, const core::FormatSettings& fs, std::string* format) {
    const std::string s = core::trim(in);
    // The first space parts date from time. Without one, substr(0, npos) takes the whole text as
    // the date.
    const size_t space = s.find(' ');
    const std::string datePart = s.substr(0, space);
    double time = 0;
    bool withTime = false, withSeconds = false;
    if (space != std::string::npos) {
        auto t = parseTime(core::trim(s.substr(space + 1)), &withSeconds);
        // Whatever follows the space must be a valid time, else the whole text is no date.
        if (!t) return std::nullopt;
        time = *t;
        withTime = true;
    }
    bool ok = false;
    // The dot, slash and hyphen are accepted next to the profile's own separator and may be mixed:
    // "1/2-2024" splits into three parts.
    const std::string seps = fs.dateSeparator + "./-";
    auto parts = splitDigits(datePart, seps, &ok);
    if (!ok || parts.size() != 3) return std::nullopt;
    // Order of day, month and year in the profile's format.
    std::string order;
    // Each letter counts at its first appearance: "dd.MM.yyyy" gives "dmy", "M/d/yyyy" gives
    // "mdy".
    for (char c : fs.shortDateFormat) {
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
    }
    // A format that lacks one of the three letters falls back to day, month, year, which also
    // keeps order[i] below in range.
    if (order.size() != 3) order = "dmy";
    int d = 0, m = 0, y = 0;
    for (size_t i = 0; i < 3; ++i) {
        const int v = std::stoi(parts[i]);
        if (order[i] == 'd') d = v;
        else if (order[i] == 'm') m = v;
        else {
            y = v;
            // "29" becomes 2029 and "30" becomes 1930. Three-digit years are refused and four
            // digits are taken as they stand.
            if (parts[i].size() <= 2) y += y < 30 ? 2000 : 1900;  // the spreadsheet's two-digit rule
            else if (parts[i].size() != 4) return std::nullopt;
        }
    }
    auto date = core::DateTime::tryFromDate(y, m, d);
    // A date that tryFromDate refuses, or one before 1900, is not a date for a cell, and the text
    // goes on to the later tests. `format` is still untouched at this point.
    if (!date || y < 1900) return std::nullopt;
    // The format of the cell, in the spreadsheet's notation (minutes are "mm" there).
    std::string code;
    for (char c : fs.shortDateFormat) code += c;
    *format = code;
    if (withTime) *format += withSeconds ? " h:mm:ss" : " h:mm";
    // Whole days plus the fraction from parseTime: 18:00 on a day adds 0.75 to its serial.
    return date->serial() + time;
}

// The number a cell keeps of `v` once written with 15 significant digits (core::FloatToStr)
// and typed back, for 1e-3 <= |v| < 1e14: the 15 digits rounded exactly, then read back. A
// whole number is itself.
double keptNumber(double v) {
    // Within the stated range a whole number has at most 14 digits, so 15 hold it unchanged.
    if (std::nearbyint(v) == v) return v;
    // |v| = m * 2^-s, and |v| * 10^k with k = 14 - floor(log10 |v|) (1 to 17) fits 128 bits;
    // the digits, below 2^53, divided by the exact 10^k give the nearest double, as reading
    // the text would.
    static constexpr double kTens[] = {1e-3, 1e-2, 1e-1, 1,   1e1,  1e2,  1e3,  1e4, 1e5,
                                       1e6,  1e7,  1e8,  1e9, 1e10, 1e11, 1e12, 1e13};
    // Powers of ten up to 10^22 are exact in a double, so the multiplication and the division
    // below both work with the true 10^k.
    static constexpr double kExactTens[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    // kTens[0] is 10^-3, so kTens[e + 4] is the next power up, and e < 13 keeps the index at 16 or
    // less. For 0.1 the loop stops at e = -1, which makes k = 15.
    const double a = std::fabs(v);
    int e = -3;  // floor(log10 a): no double lies between 10^-j and the double nearest it
    while (e < 13 && a >= kTens[e + 4]) ++e;
    const int k = 14 - e;
    // With the sign gone, the top bits are the biased exponent alone. The mantissa gets back its
    // implicit leading 1, and 1075 is the exponent bias 1023 plus the 52 fraction bits.
    const auto bits = std::bit_cast<std::uint64_t>(a);  // a normal double in this range
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int s = 1075 - int(bits >> 52);  // 6 to 62 in this range
    // Below 2^53 * 10^17, which is under 2^110, so the product is exact and no rounding happens
    // before the shift.
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(m) * static_cast<std::uint64_t>(kExactTens[k]);
    // The shift drops the part below one unit of the 15th digit, and `rest` holds that part for
    // the rounding. As s is at least 6, the shift by s - 1 for `half` is valid.
    std::uint64_t digits = std::uint64_t(scaled >> s);
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << s) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
    if (rest != half) {
        if (rest > half) ++digits;
        // Both operands are exact, so this division rounds once, to the nearest double.
        // 0.30000000000000004 has k = 15, gives the digits 300000000000000 and comes back as 0.3.
        // A carry needs no special case: 9.999999999999998 rounds up to 10^15, and divided by
        // 10^14 that is 10.
        const double kept = double(digits) / kExactTens[k];
        return v < 0 ? -kept : kept;
    }
    // A tie is left to the text, which rounds it as it always did.
    char buf[32];
    // The precision counts digits after the point, so one less than kKeptDigits gives kKeptDigits
    // in all. `v` and not `a` is written, so the sign travels with the text.
    const auto end =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kKeptDigits - 1).ptr;
    double back = v;
    std::from_chars(buf, end, back);
    return back;
}

// A date as a cell keeps it: its serial to the second (the time a cell shows) and, for a cell
// without a format of its own, the locale's short date format, with the time when it has one.
// Dates before 1900 are left to their text, which a cell keeps as text.
QuickTyped typedDate(core::DateTime value, const core::FormatSettings& fs) {
    const core::CalendarDate c = value.date();
    // A default QuickTyped hands the date back to the text path.
    if (c.year < 1900 || c.year > 9999) return {};
    const core::TimeOfDay t = value.time();
    // Built from midnight plus whole seconds, which leaves milliseconds out of the serial.
    QuickTyped r{TypedInput::Kind::Number,
                 core::DateTime::fromDate(c.year, c.month, c.day).serial() +
                     (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0,
                 fs.shortDateFormat};
    // Milliseconds count here although the serial drops them: half a second past midnight still
    // gets the time format.
    if (t.hour || t.minute || t.second || t.msec) r.numberFormat += " h:mm:ss";
    return r;
}

// A cheap filter before a comparison that ignores case: texts of different byte length cannot be
// the same word. Equal length proves nothing and just sends the text down the slower path.
bool sameLength(std::string_view text, std::string_view word) {
    return text.size() == word.size();
}

}  // namespace

// Unpacks the variant into the one slot its type uses and passes fillers for the rest. Currency
// travels as its scaled integer in the integer slot, a date as its serial in the real slot. Types
// not listed give a default QuickTyped.
QuickTyped typeLocalValue(const core::Variant& value, const core::FormatSettings& fs,
                          const FunctionNames& names) {
    switch (value.type()) {
        case core::VariantType::Integer:
            return typeLocalValue(value.type(), *value.get<std::int64_t>(), 0, false, {}, fs,
                                  names);
        case core::VariantType::Float:
            return typeLocalValue(value.type(), 0, *value.get<double>(), false, {}, fs, names);
        case core::VariantType::Currency:
            return typeLocalValue(value.type(), value.get<core::Currency>()->scaled(), 0, false, {},
                                  fs, names);
        case core::VariantType::Boolean:
            return typeLocalValue(value.type(), 0, 0, *value.get<bool>(), {}, fs, names);
        case core::VariantType::Text:
            return typeLocalValue(value.type(), 0, 0, false, *value.get<std::string>(), fs, names);
        case core::VariantType::DateTime:
            return typeLocalValue(value.type(), 0, value.get<core::DateTime>()->serial(), false, {},
                                  fs, names);
        default:
            return {};
    }
}

// Reads just the slot that belongs to `type`. A branch answers when the result is certain from the
// value alone; a default QuickTyped means that typeLocalInput has to look at the text.
QuickTyped typeLocalValue(core::VariantType type, std::int64_t integer, double real, bool boolean,
                          std::string_view text, const core::FormatSettings& fs,
                          const FunctionNames& names) {
    using Kind = TypedInput::Kind;
    QuickTyped r;
    switch (type) {
        case core::VariantType::Integer: {
            const std::int64_t i = integer;
            // Up to 15 digits, which a double holds exactly since 10^15 is below 2^53. From 16
            // digits on the text decides.
            if (i > -1'000'000'000'000'000 && i < 1'000'000'000'000'000)
                r = {Kind::Number, double(i)};
            return r;
        }
        case core::VariantType::Float: {
            const double v = real;
            if (v == 0) return {Kind::Number, 0.0};  // "0", also for -0
            // Outside this range the text may be in exponent form.
            if (!(std::fabs(v) >= 1e-3 && std::fabs(v) < 1e14)) return r;
            // NaN fails both comparisons above, and the negated form of that test turns it away
            // along with the infinities, so keptNumber gets a value within its range.
            return {Kind::Number, keptNumber(v)};
        }
        case core::VariantType::Currency: {
            const std::int64_t scaled = integer;
            // The bound is on the scaled integer, not on the amount, so the dividend is exact and
            // the division rounds once.
            if (scaled <= -1'000'000'000'000'000 || scaled >= 1'000'000'000'000'000) return r;
            return {Kind::Number, double(scaled) / double(core::Currency::kScale)};
        }
        case core::VariantType::Boolean:
            return {Kind::Boolean, boolean ? 1.0 : 0.0};  // "True" / "False"
        case core::VariantType::DateTime:
            return typedDate(core::DateTime(real), fs);
        case core::VariantType::Text: {
            // These prefixes are tested before trimming, as typeLocalInput does: "=A1" is a
            // formula, " =A1" is not.
            if (text.empty() || text.front() == '\'' || text.front() == '=') return r;
            // Trims by moving two indexes, so nothing is allocated. The unsigned comparison keeps
            // UTF-8 bytes from 0x80 up from passing for control characters.
            std::size_t b = 0, e = text.size();
            while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
            while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
            // A text of nothing but blanks has no first character to judge by, so it goes back
            // undecided.
            if (b == e) return r;
            const std::string_view t = text.substr(b, e - b);
            // A run of digits (a card or account number) is a number while a cell can keep every
            // digit of it, else the text it was.
            if (std::all_of(t.begin(), t.end(), isAsciiDigit)) {
                // Leading zeros carry no value: "007" becomes 7, and a run of zeros alone becomes
                // 0.
                const std::size_t first = t.find_first_not_of('0');
                if (first == std::string_view::npos) return {Kind::Number, 0.0};
                if (t.size() - first <= std::size_t(kKeptDigits)) {
                    // Few enough digits to be exact as a whole number on the way.
                    std::uint64_t whole = 0;
                    // At most kKeptDigits digits reach this loop, so neither the integer nor its
                    // conversion to double loses one.
                    for (std::size_t k = first; k < t.size(); ++k)
                        whole = whole * 10 + std::uint64_t(t[k] - '0');
                    return {Kind::Number, double(whole)};
                }
                // The same rule as in significantDigits: trailing zeros are free.
                // "1234567890123400" needs 14 digits and stays a number, "1234567890123456" needs
                // 16 and stays text.
                if (t.find_last_not_of('0') - first + 1 > std::size_t(kKeptDigits))
                    return {Kind::Text, 0.0};
                double number = 0;
                std::from_chars(t.data() + first, t.data() + t.size(), number);
                return {Kind::Number, number};
            }
            // Numbers, dates and times begin with a sign, a digit or the decimal separator.
            const char c = text[b];
            // Such a start may still turn out to be a number, date or time, so the text path
            // decides. The test for an empty separator must come before front(), which is
            // undefined on an empty string.
            if (isAsciiDigit(c) || c == '+' || c == '-' || fs.decimalSeparator.empty() ||
                c == fs.decimalSeparator.front())
                return r;
            // Upper case keeps the length of every letter it changes.
            if (sameLength(t, "TRUE") || sameLength(t, "FALSE") ||
                sameLength(t, names.localTrue()) || sameLength(t, names.localFalse()))
                return r;
            // By now the text has no start that a number, date or time could have and no length
            // that a Boolean word has, so it is text.
            return {Kind::Text, 0.0};
        }
        default:
            return r;
    }
}

// Built once, on first use, and shared from then on; C++ makes the initialization of a local
// static safe across threads.
const FunctionNames& FunctionNames::russian() {
    static const FunctionNames names = [] {
        FunctionNames n;
        for (const auto& pair : kRussian) n.add(pair[0], pair[1]);
        for (const auto& pair : kRussianErrors) n.add(pair[0], pair[1]);
        // Written straight into toEnglish_, because add would also replace the spelling with "Ё"
        // that toLocal gives back.
        n.toEnglish_["СЧЕТ"] = "COUNT";  // typed without the diaeresis
        n.toEnglish_["СЧЕТЗ"] = "COUNTA";
        n.toEnglish_["СЧЕТЕСЛИ"] = "COUNTIF";
        return n;
    }();
    return names;
}

// No names are added, so both lookups find nothing and localFormulaToEnglish leaves function names
// as typed.
const FunctionNames& FunctionNames::english() {
    static const FunctionNames names;
    return names;
}

// Keys are stored in upper case, which is what lets the lookups ignore case, while the local name
// keeps its own case as a value. Adding an English name again replaces its local name, but the
// earlier local spelling still leads to English.
void FunctionNames::add(const std::string& english, const std::string& local) {
    const std::string e = core::upperCase(core::trim(english)), l = core::trim(local);
    // Half a pair is dropped, so a line such as "SUM=" in an INI file changes nothing.
    if (e.empty() || l.empty()) return;
    toEnglish_[core::upperCase(l)] = e;
    toLocal_[e] = l;
    if (e == "TRUE") localTrue_ = l;
    if (e == "FALSE") localFalse_ = l;
}

// Adds the English=local lines of one section to the names already held, later ones winning. A
// file that does not open is silently skipped.
void FunctionNames::loadIni(const std::string& path, const std::string& section) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw core::Error(core::ErrorCategory::File, "Cannot read \"" + path + "\"");
    std::string content = buffer.str();
    // With the UTF-8 byte order mark left in, a section header on the first line would not begin
    // with '['.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    std::istringstream lines(content);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        const std::string t = core::trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            // The line has at least two characters here, since its first and last differ, so
            // size() - 2 cannot wrap. Any other header switches inSection off again, and a section
            // may appear in several places.
            inSection = core::upperCase(core::trim(std::string_view(t).substr(1, t.size() - 2))) ==
                        core::upperCase(section);
            continue;
        }
        const size_t eq = t.find('=');
        // The first '=' splits the line, and add trims both halves. Lines before any header are
        // ignored.
        if (inSection && eq != std::string::npos) add(t.substr(0, eq), t.substr(eq + 1));
    }
}

// nullopt means the name is unknown, which callers take as a reason to keep the word.
std::optional<std::string> FunctionNames::toEnglish(std::string_view local) const {
    auto it = toEnglish_.find(core::upperCase(local));
    if (it == toEnglish_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FunctionNames::toLocal(std::string_view english) const {
    auto it = toLocal_.find(core::upperCase(english));
    if (it == toLocal_.end()) return std::nullopt;
    return it->second;
}

// One pass from left to right, where each branch copies or translates a piece and moves `i` past
// it. With "," for decimals and ";" between arguments, "СУММ(A1;1,5)" becomes "SUM(A1,1.5)": the
// word before "(" is looked up, A1 is copied, ";" turns into "," and the comma between digits into
// ".".
std::string localFormulaToEnglish(std::string_view f, const core::FormatSettings& fs,
                                  const FunctionNames& names) {
    const std::string listSep = effectiveListSeparator(fs);
    const bool commaIsDecimal = fs.decimalSeparator == ",";
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            // Strings and quoted sheet names are copied untouched, so separators and function
            // names inside them survive. Without a closing quote the rest of the formula is
            // copied, and checkFormula rejects it at the end.
            const size_t close = core::closingQuote(f, i);
            const size_t j = close == std::string_view::npos ? f.size() : close;
            out.append(f.substr(i, std::min(j + 1, f.size()) - i));
            i = j + 1;
            continue;
        }
        if (c == '#') {  // a local error literal
            bool matched = false;
            for (const auto& pair : kRussianErrors) {
                if (core::startsWithText(f.substr(i), pair[1])) {
                    out += pair[0];
                    i += std::string_view(pair[1]).size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            // An error literal already in English passes through in pieces: "#" here, then "REF"
            // as a word, then "!".
            out += c;
            ++i;
            continue;
        }
        if (isAsciiDigit(c) && (i == 0 || !isIdentByte(static_cast<unsigned char>(f[i - 1])))) {
            // A number: the local decimal separator becomes ".".
            size_t j = i;
            while (j < f.size()) {
                if (isAsciiDigit(f[j])) {
                    out += f[j++];
                    continue;
                }
                // The separator belongs to the number only when a digit follows. In a profile with
                // a decimal comma, "СУММ(1,2)" therefore has the single argument 1.2.
                if (f.compare(j, fs.decimalSeparator.size(), fs.decimalSeparator) == 0 &&
                    j + fs.decimalSeparator.size() < f.size() &&
                    isAsciiDigit(f[j + fs.decimalSeparator.size()]) &&
                    (fs.decimalSeparator != listSep)) {
                    out += '.';
                    j += fs.decimalSeparator.size();
                    continue;
                }
                break;
            }
            // A cell reference or name that starts with digits ("1:1") continues as a word.
            i = j;
            continue;
        }
        if (isIdentByte(static_cast<unsigned char>(c)) || c == '$') {
            // "$" is taken along so that an absolute reference such as "$A$1" remains one word.
            size_t j = i;
            while (j < f.size() && (isIdentByte(static_cast<unsigned char>(f[j])) || f[j] == '$')) ++j;
            // A number inside a word ("1,5" cannot start one), so a word is a name or reference.
            std::string word(f.substr(i, j - i));
            // Looks past spaces for the bracket without consuming them; they are copied by later
            // rounds of the loop.
            size_t k = j;
            while (k < f.size() && f[k] == ' ') ++k;
            const bool isFunction = k < f.size() && f[k] == '(';
            if (isFunction) {
                // Names are looked up only before a bracket, so a defined name that matches a
                // function name is left alone. An unknown word stays as typed, which lets "SUM("
                // through in a Russian profile too.
                if (auto e = names.toEnglish(word)) word = *e;
            } else if (core::sameText(word, names.localTrue())) {
                word = "TRUE";
            } else if (core::sameText(word, names.localFalse())) {
                word = "FALSE";
            }
            out += word;
            i = j;
            continue;
        }
        // Comes after quotes, numbers and words, so a separator inside one of those has already
        // been dealt with.
        if (f.compare(i, listSep.size(), listSep) == 0) {
            out += ',';
            i += listSep.size();
            continue;
        }
        if (c == ',' && commaIsDecimal) {
            // A decimal comma that did not follow digits (",5"): the English form is ".5".
            out += '.';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    // Checks the English result, so a malformed formula throws core::Error to the caller of
    // typeLocalInput and does not turn into text.
    checkFormula(out);
    return out;
}

// The first test that accepts the text wins, so their order is part of the behaviour. Empty text
// gives a default TypedInput.
TypedInput typeLocalInput(std::string_view text, const core::FormatSettings& fs, const FunctionNames& names) {
    TypedInput r;
    if (text.empty()) return r;
    if (text.front() == '\'') {
        r.kind = TypedInput::Kind::Text;
        r.text = std::string(text.substr(1));
        return r;
    }
    // A lone "=" is no formula; it fails the tests below and ends as text.
    if (text.front() == '=' && text.size() > 1) {
        r.kind = TypedInput::Kind::Formula;
        r.text = localFormulaToEnglish(text.substr(1), fs, names);
        return r;
    }
    bool percent = false;
    // Numbers go before dates. The two do not compete for "1.2.2024": a number takes one decimal
    // separator at most, while a date needs three parts.
    if (auto n = parseNumber(text, fs, &percent)) {
        r.kind = TypedInput::Kind::Number;
        r.number = *n;
        if (percent) {
            const std::string t = core::trim(text);
            const size_t dec = t.find(fs.decimalSeparator);
            // Any fraction typed selects two decimals: "12%" is 0.12 shown as "0%", "12,5%" with a
            // decimal comma is 0.125 shown as "0.00%".
            r.numberFormat = dec == std::string::npos ? "0%" : "0.00%";
        }
        return r;
    }
    std::string format;
    if (auto d = parseDate(text, fs, &format)) {
        r.kind = TypedInput::Kind::Number;
        r.number = *d;
        r.numberFormat = format;
        return r;
    }
    bool withSeconds = false;
    // A time without a date is a serial below 1, the fraction of a day alone.
    if (auto t = parseTime(core::trim(text), &withSeconds)) {
        r.kind = TypedInput::Kind::Number;
        r.number = *t;
        r.numberFormat = withSeconds ? "h:mm:ss" : "h:mm";
        return r;
    }
    const std::string trimmed = core::trim(text);
    // The English words are accepted in every profile, next to the local ones.
    if (core::sameText(trimmed, "TRUE") || core::sameText(trimmed, names.localTrue())) {
        r.kind = TypedInput::Kind::Boolean;
        r.number = 1;
        return r;
    }
    if (core::sameText(trimmed, "FALSE") || core::sameText(trimmed, names.localFalse())) {
        r.kind = TypedInput::Kind::Boolean;
        return r;
    }
    r.kind = TypedInput::Kind::Text;
    // The text is kept as typed, with its outer spaces; trimming served the tests alone.
    r.text = std::string(text);
    return r;
}

}  // namespace sheet
