/*
 * Spells numbers and money amounts out in Russian. An amount is rounded first, then its whole part
 * is cut into groups of three digits from the right; each group is worded with its own gender and
 * scale word, and the unit follows in the form its last digits call for. Gendered numerals, scale
 * words and unit names share one notation, a stem with endings split by "|", resolved in a single
 * function. Apart from constant tables there is no shared state.
 */
#include "core/AmountWords.h"

#include "core/Decimal.h"
#include "core/TextUtils.h"

#include <array>
#include <cmath>

namespace core {
namespace {

// Only the words for 1 and 2 change with gender; their endings stand in the order masculine,
// feminine, neuter, so gender + 1 picks the right one.
constexpr std::array<std::string_view, 10> kUnits = {
    "ноль", "од|ин|на|но", "дв|а|е|е", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"};
constexpr std::array<std::string_view, 10> kTeens = {
    "десять",     "одиннадцать", "двенадцать",  "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
    "восемьдесят", "девяносто"};
constexpr std::array<std::string_view, 10> kHundreds = {
    "", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот",
    "девятьсот"};
// Indexed by the group's place from the right. The closing bar in "тысяч|а|и|" gives form 3 an
// empty ending; without it form 3 would fall back to "и".
constexpr std::array<std::string_view, 5> kScales = {
    "", "тысяч|а|и|", "миллион||а|ов", "миллиард||а|ов", "триллион||а|ов"};

// Peels off the leading digit and recurses on the rest: "121" in the feminine gives "сто", then
// "двадцать", then "одна". Leading zeros go first, so "005" is just "пять". A group of zeros would
// give "ноль", so the caller has to skip it.
std::string triadToWords(std::string_view digits, int gender) {
    if (digits.size() > 3) digits = digits.substr(0, 3);
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    auto d = [&](std::size_t i) { return std::size_t(digits[i] - '0'); };
    switch (digits.size()) {
        case 1: return PickWordForm(kUnits[d(0)], gender + 1);
        case 2: {
            if (digits[0] == '1') return std::string(kTeens[d(1)]);
            std::string s(kTens[d(0)]);
            if (digits[1] != '0') s += " " + triadToWords(digits.substr(1), gender);
            return s;
        }
        case 3: {
            std::string s(kHundreds[d(0)]);
            if (digits[1] != '0' || digits[2] != '0')
                s += " " + triadToWords(digits.substr(1), gender);
            return s;
        }
        default: return {};
    }
}

// Removes a gender mark "(Ж)" from a unit name and gives the gender it stood for.
int takeGenderMark(std::string& name) {
    const std::size_t open = name.find('(');
    const std::size_t close = name.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return kMasculine;
    // Upper-casing lets "(ж)" work like "(Ж)"; only the first letter inside the brackets counts.
    const std::u32string letter = toCodePoints(upperCase(name.substr(open + 1, close - open - 1)));
    name = trim(name.substr(0, open) + name.substr(close + 1));
    if (letter.empty()) return kMasculine;
    if (letter[0] == U'F' || letter[0] == U'Ж') return kFeminine;
    if (letter[0] == U'U' || letter[0] == U'С') return kNeuter;
    return kMasculine;
}

}  // namespace

std::string PickWordForm(std::string_view forms, int index) {
    std::size_t bar = forms.find('|');
    if (bar == std::string_view::npos) return std::string(forms);
    std::string result(forms.substr(0, bar));
    std::string_view rest = forms.substr(bar + 1);
    // Skips index - 1 endings: for "рубл|ь|я|ей" and 2 it drops "ь" and takes "я". When the
    // endings run out, the last one is kept.
    for (int k = 1; k < index; ++k) {
        bar = rest.find('|');
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
    }
    return result + std::string(rest.substr(0, rest.find('|')));
}

int PluralIndex(std::string_view digits) {
    if (digits.empty()) return 3;
    // The teens are tested before the last digit, so "111" takes form 3 although it ends in 1. A
    // leading "-" does no harm here: "-1" still takes form 1.
    if (digits.size() >= 2 && digits[digits.size() - 2] == '1') return 3;
    const char last = digits.back();
    if (last == '1') return 1;
    if (last == '2' || last == '3' || last == '4') return 2;
    return 3;
}

std::string NumberStrToWords(std::string_view number, int gender) {
    bool negative = false;
    if (!number.empty() && number[0] == '-') {
        negative = true;
        number.remove_prefix(1);
    }
    number = number.substr(0, number.find('.'));
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9') digits += c;

    std::string result;
    int group = 0;
    // Runs from the lowest group up and puts each group's words in front of the result. "2001"
    // gives "001", then "2" with the scale word for thousands.
    for (std::size_t end = digits.size(); end > 0; ++group) {
        const std::size_t start = end >= 3 ? end - 3 : 0;
        const std::string_view triad = std::string_view(digits).substr(start, end - start);
        end = start;
        // An empty group adds neither words nor scale, but the loop still counts it, so "1000000"
        // reaches "миллион" at group 2.
        if (triad.find_first_not_of('0') == std::string_view::npos) continue;
        const int triadGender = group == 0 ? gender : group == 1 ? kFeminine : kMasculine;
        std::string words = triadToWords(triad, triadGender);
        // The scale table ends at group 4; higher groups get "..." instead of a name.
        if (group >= 1 && group <= 4)
            words += " " + PickWordForm(kScales[std::size_t(group)], PluralIndex(triad));
        else if (group >= 5)
            words += " ...";
        result = result.empty() ? words : words + " " + result;
    }
    // Zero is decided before the sign, so "-0" is plain "ноль".
    if (result.empty()) return "ноль";
    return negative ? "минус " + result : result;
}

std::string RoundedNumberToWords(int gender, double number) {
    // Rounding must come first because the wording step simply cuts off everything after the
    // point.
    const DecimalDigits d = DecimalDigits::fromDouble(number).roundedToPlaces(
        0, RoundingMode::HalfAwayFromZero);
    return NumberStrToWords(d.toFixed(0), gender);
}

std::string AmountToWords(int decimals, std::string_view unit, std::string_view subunit,
                          double amount) {
    if (decimals < 0) decimals = 0;
    // The amount is rounded before it is split, so a carry reaches the whole part: 1.999 with two
    // decimals becomes 2 and 00.
    const DecimalDigits d =
        DecimalDigits::fromDouble(amount).roundedToPlaces(decimals, RoundingMode::HalfAwayFromZero);
    std::string number = (d.negative ? "-" : "") + d.integerDigits();
    std::string fraction;
    if (decimals > 0) {
        std::string sub(subunit);
        takeGenderMark(sub);  // the kopecks are written as digits: their gender does not matter
        const std::string digits = d.fractionDigits(decimals);
        fraction = digits + " " + PickWordForm(sub, PluralIndex(digits));
    }
    std::string unitName(unit);
    // The mark has to be taken before the number is worded, since it sets the gender of the last
    // group.
    const int gender = takeGenderMark(unitName);
    std::string result =
        NumberStrToWords(number, gender) + " " + PickWordForm(unitName, PluralIndex(number));
    if (decimals > 0) result += " " + fraction;
    return upperFirst(result);
}

std::string SumToWordsRub(double amount) { return AmountToWords(2, "руб.", "коп.", amount); }

std::string GetPluralForm(std::int64_t n, std::string_view form1, std::string_view form2,
                          std::string_view form5) {
    if (n <= 0) return std::string(form5);
    const std::int64_t units = n % 10, tens = (n / 10) % 10;
    // Covers 10 to 19 in any hundred, so 111 gets form5 and not form1.
    if (tens == 1) return std::string(form5);
    if (units == 1) return std::string(form1);
    if (units >= 2 && units <= 4) return std::string(form2);
    return std::string(form5);
}

}  // namespace core
