/*
 * Checks and converts the texts of goods checks: numbers and dates are read by a format profile,
 * lengths and magnitudes are compared with limits, and what fails becomes a reason text. The small
 * helpers feed refusedHeadReasons and refusedLineReasons, which trim a copy of the values and then
 * test it field by field. They append a text ending in ";" for a failed test and go on, so one
 * call can report several faults. An empty result means that no tested rule was broken. No state
 * is kept between calls; the profile comes in as a parameter, apart from the current date used for
 * two-digit years.
 */
#include "CheckRules.h"

#include "GoodsintakeTexts.h"

#include "core/Format.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace goodsintake {

std::string NormalizeNumber(std::string_view text, const core::FormatSettings& fs) {
    std::string out(text);
    // One LF and one CR are removed wherever they stand, so "12.50\r\n" becomes "12.50"; a second
    // line break stays in the text and is left for the number parser to judge.
    if (const auto lf = out.find('\n'); lf != std::string::npos) out.erase(lf, 1);
    if (const auto cr = out.find('\r'); cr != std::string::npos) out.erase(cr, 1);
    // A point wins over a comma even when the comma comes first: with "," as the profile's
    // separator "1,234.5" becomes "1,234,5", while "12.5" becomes "12,5".
    auto point = out.find('.');
    if (point == std::string::npos) point = out.find(',');
    if (point != std::string::npos) out.replace(point, 1, fs.decimalSeparator);
    return out;
}

std::optional<double> numberOf(std::string_view text, const core::FormatSettings& fs) {
    return core::TryStrToFloat(NormalizeNumber(text, fs), fs);
}

namespace {

// Unsigned decimal fields separated by `separator`; nullopt when a field is empty, too long or
// not all digits, or the count is outside [least, most].
std::optional<std::vector<int>> decimalFields(std::string_view text, std::string_view separator,
                                              std::size_t least, std::size_t most) {
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        // Searching for an empty separator would match at once and give an empty field, so without
        // a separator the whole text counts as one field.
        const std::size_t end =
            separator.empty() ? std::string_view::npos : text.find(separator, start);
        const std::string_view field =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // Four digits keep the value at 9999 or less, so the int cannot overflow. The test for an
        // empty field also refuses a leading, trailing or doubled separator, as in "1..2".
        if (field.empty() || field.size() > 4) return std::nullopt;
        int value = 0;
        for (char c : field) {
            // The cast is needed because isdigit is undefined for negative char values, which
            // bytes of non-ASCII text can have.
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        out.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + separator.size();
    }
    if (out.size() < least || out.size() > most) return std::nullopt;
    return out;
}

}  // namespace

std::optional<core::DateTime> localeDateTime(std::string_view text,
                                             const core::FormatSettings& fs) {
    const std::string trimmed = core::trim(text);
    const std::string_view all(trimmed);
    // Without a blank this is npos, and the substr below then takes the whole text as the date.
    const std::size_t blank = all.find(' ');
    const auto date = decimalFields(all.substr(0, blank), fs.dateSeparator, 3, 3);
    if (!date) return std::nullopt;
    // A date without a time means midnight, and a time without seconds leaves the third value at
    // 0.
    std::vector<int> time{0, 0, 0};
    if (blank != std::string_view::npos) {
        const auto t = decimalFields(core::trim(all.substr(blank + 1)), fs.timeSeparator, 2, 3);
        if (!t) return std::nullopt;
        for (std::size_t i = 0; i < t->size(); ++i) time[i] = (*t)[i];
    }
    // The order of day, month and year is that of the short date format's letters.
    const std::string format = core::lowerCase(fs.shortDateFormat);
    // Only the order of these positions matters: "dd.mm.yyyy" gives 0, 3 and 6, "yyyy-mm-dd" gives
    // 8, 5 and 0.
    const std::size_t dayAt = format.find('d'), monthAt = format.find('m'),
                      yearAt = format.find('y');
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0, rank = 0; i < 3; ++i) {
        const std::size_t at = std::vector<std::size_t>{dayAt, monthAt, yearAt}[i];
        // The rank is the number of letters standing before this one, which is the index of its
        // field. In "yyyy-mm-dd" the day at 8 follows both others and takes field 2, while the
        // year at 0 takes field 0. A position is never greater than itself, so the rank stays
        // within 0 to 2.
        rank = std::size_t(at > dayAt) + std::size_t(at > monthAt) + std::size_t(at > yearAt);
        (i == 0 ? day : i == 1 ? month : year) = (*date)[rank];
    }
    // The value decides, not the number of digits written, so "0030" is treated like "30". If the
    // current year were 2024 and the window 50, the start would be 1974: 80 becomes 1980, while 30
    // first becomes 1930 and is then moved to 2030.
    if (year < 100) {
        const int current = core::DateTime::today().date().year;
        const int windowStart = current - fs.twoDigitYearCenturyWindow;
        year += windowStart / 100 * 100;
        if (year < windowStart) year += 100;
    }
    // The fields have been checked only for being digits; whether day, month and time are possible
    // values is decided here.
    return core::DateTime::tryFromDateTime(year, month, day, time[0], time[1], time[2]);
}

// The limit itself is already outside, and so are infinity and NaN. A missing number passes
// because the callers report it with a reason of its own.
bool withinColumn(const std::optional<double>& value, double limit) {
    return !value || (std::isfinite(*value) && std::fabs(*value) < limit);
}

// Half a thousandth is the border: 0.0004 and -0.0004 count as zero, 0.0005 does not.
bool zeroCount(const std::optional<double>& value) {
    return value && std::isfinite(*value) && std::fabs(*value) < 0.0005;
}

std::string firstChars(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, core::characterBytes(text, count)));
}

// Characters are counted, not bytes, so Cyrillic text in UTF-8 is not charged double. A text of
// exactly `count` characters passes.
bool longerThan(std::string_view text, std::size_t count) {
    return core::characterCount(text) > count;
}

namespace {

// This reason needs the field's label put into its text, so it cannot go through addReason and
// brings its own ";".
std::string emptyIdReason() {
    return textbank::format(textbank::rstr_fmtmsg_EmptyDataInField,
                            {textbank::text(rstrLabelCheckId)}) +
           ";";
}

}  // namespace

std::string refusedHeadReasons(const RefusedHead& head, const core::FormatSettings& fs,
                               bool cardNumberFirst) {
    RefusedHead v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = core::trim(head[i]);
    // The names are bound by position and must follow the order of RefusedHead. The payment name
    // is bound to keep the places and has no rule of its own.
    const auto& [id, objType, objCode, dateTime, checkNum, deskNum, payCode, currCode, payName,
                 currAbbr, totSum, totBase, totRubl, card, cashRate] = v;
    std::string reasons;
    if (longerThan(id, 32)) addReason(reasons, rstr_LengthNumOfTicketMore32);
    if (id.empty()) reasons += emptyIdReason();
    if (longerThan(objType, 10)) addReason(reasons, rstr_LengthTypeObjectMore10);
    if (longerThan(objCode, 10)) addReason(reasons, rstr_LengthCodeObjectMore10);
    // The date must be written exactly as the profile writes it back.
    const std::string dateFormat = fs.shortDateFormat + " " + fs.longTimeFormat;
    // Parsing alone is too lenient: with a "dd.mm.yyyy" date format "1.2.2024 10:00:00" can be
    // read, but it is written back as "01.02.2024 10:00:00" and is therefore refused. A date
    // without its time fails the same comparison.
    const auto date = localeDateTime(dateTime, fs);
    if (!date || core::FormatDateTime(dateFormat, *date, fs) != dateTime)
        reasons += textbank::text(rstr_IncorrectDateOfService) + "(" + dateFormat + ");";
    if (longerThan(checkNum, 32)) addReason(reasons, rstr_LengthNumOfTicketMore32);
    if (longerThan(deskNum, 10)) addReason(reasons, rstr_LengthNumOfCassaMore32);
    if (longerThan(payCode, 10)) addReason(reasons, rstr_LengthCodeOfPaymenMore10);
    if (longerThan(currCode, 10)) addReason(reasons, rstr_LengthCodeOfCurrencyMore10);
    if (longerThan(currAbbr, 10)) addReason(reasons, rstr_LengthGoodMore10);
    if (!numberOf(totSum, fs)) addReason(reasons, rstr_IncorrectCostInCurPayment);
    if (!numberOf(totBase, fs)) addReason(reasons, rstr_IncorrectCostInBasePayment);
    if (!numberOf(totRubl, fs)) addReason(reasons, rstr_IncorrectCostInRubles);
    // An unreadable sum has had its reason above and passes here, so it is not reported twice. The
    // range reason is added once, however many of the three sums are too large.
    if (!withinColumn(numberOf(totSum, fs), kMaxSum) ||
        !withinColumn(numberOf(totBase, fs), kMaxSum) ||
        !withinColumn(numberOf(totRubl, fs), kMaxSum))
        addReason(reasons, rstr_SumOutOfRange);
    // Both card tests are made first and reported after, so that `cardNumberFirst` changes only
    // the order of the two reasons and not whether they appear.
    const bool cardTooLong = longerThan(card, 16);
    const bool cardNotNumber = !numberOf(card, fs);
    if (cardNumberFirst && cardNotNumber) addReason(reasons, rstr_IncorrectNumOfCard);
    if (cardTooLong) addReason(reasons, rstr_LengthNumOfCardMore16);
    if (!cardNumberFirst && cardNotNumber) addReason(reasons, rstr_IncorrectNumOfCard);
    if (longerThan(cashRate, 10)) addReason(reasons, rstr_LengthExschangeMore10);
    (void)payName;
    return reasons;
}

std::string refusedLineReasons(const RefusedLine& line, const core::FormatSettings& fs,
                               bool editor) {
    RefusedLine v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = core::trim(line[i]);
    const auto& [id, bcode, gdsCode, artic, prodType, prodCode, gdsName, price, qnty] = v;
    std::string reasons;
    if (longerThan(id, 32)) addReason(reasons, rstr_LengthNumOfTicketMore32);
    if (editor && id.empty()) reasons += emptyIdReason();
    if (longerThan(bcode, 20)) addReason(reasons, rstr_LengthShKodMore20);
    if (editor && !numberOf(gdsCode, fs)) addReason(reasons, rstr_IncorrectCodeOfGood);
    if (longerThan(gdsCode, 20)) addReason(reasons, rstr_LengthCodeOfGoodMore20);
    if (longerThan(artic, 20)) addReason(reasons, rstr_LengthMarkingOfFoodsMore20);
    if (longerThan(prodType, 10)) addReason(reasons, rstr_LengthTypeProductMore20);
    if (longerThan(prodCode, 20)) addReason(reasons, rstr_LengthCodeOfProductMore20);
    if (longerThan(gdsName, 200)) addReason(reasons, rstr_LengthNameOfGoodMore200);
    // A quantity that is not a number gets the first count reason alone, since the range and zero
    // tests let a missing value pass. A quantity of "0" is a number within range and gets only the
    // zero reason.
    if (!numberOf(price, fs)) addReason(reasons, rstr_IncorrectPriceOfGood);
    if (!numberOf(qnty, fs)) addReason(reasons, rstr_IncorrectCount);
    if (!withinColumn(numberOf(price, fs), kMaxPrice)) addReason(reasons, rstr_PriceOutOfRange);
    if (!withinColumn(numberOf(qnty, fs), kMaxCount)) addReason(reasons, rstr_CountOutOfRange);
    if (zeroCount(numberOf(qnty, fs))) addReason(reasons, rstr_ZeroCount);
    return reasons;
}

void addReason(std::string& reasons, const textbank::NamedText& reason) {
    reasons += textbank::text(reason);
    reasons += ';';
}

}  // namespace goodsintake
