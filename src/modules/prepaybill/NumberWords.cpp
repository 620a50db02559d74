/*
 * Spells a number by cutting it into groups of three digits, from milliards down to units, and
 * appending the words of each group to one growing text. Gender and endings are settled inside the
 * group, and the capital letter is put on only when the text is whole. Quantities and frequencies
 * build on that result and add a noun form picked from the last two digits. A number out of range
 * gives an empty text, which the quantity and frequency functions pass on.
 */
#include "NumberWords.h"

#include "core/TextUtils.h"

#include <cmath>

namespace prepaybill {
namespace {

// Indexed by the value itself up to 19; the empty entry for 0 lets a round number such as 20 add
// no unit word.
const char* const kUnits[] = {
    "",           "один",        "два",        "три",          "четыре",
    "пять",       "шесть",       "семь",       "восемь",       "девять",
    "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
const char* const kFeminineUnits[] = {"", "одна", "две"};
const char* const kTens[] = {"",          "",           "двадцать",  "тридцать",    "сорок",
                             "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
const char* const kHundreds[] = {"",        "сто",      "двести",  "триста",    "четыреста",
                                 "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
// Stems to which TriadToWords glues the ending; "тысяч" and "миллион" are already whole words for
// 5 and for 1.
const char* const kGroupNames[] = {"", "тысяч", "миллион", "миллиард"};

// The largest group is milliards and holds at most 999 of them.
constexpr double kNoWordsFrom = 1e12;

// Trimming first means that an empty word leaves no double space behind the next one.
void append(std::string& text, const std::string& word) {
    text = core::trim(text) + " " + word;
}

// A triad (1..999) of the group (0 units, 1 thousands, 2 millions, 3 milliards) appended to
// `text`. 10 to 19 are one word, so 11 to 14 thousand take the ending of many.
void TriadToWords(int n, int group, std::string& text) {
    // For 212 thousand: h = 2 gives "двести", t = 1 is set to 0 so that u = 12 gives "двенадцать",
    // and the result is "двести двенадцать тысяч".
    const int h = n / 100;
    if (h > 0) append(text, kHundreds[h]);
    int t = (n - 100 * h) / 10;
    if (t < 2)
        t = 0;
    else
        append(text, kTens[t]);
    const int u = n - 100 * h - 10 * t;
    append(text, group == 1 && (u == 1 || u == 2) ? kFeminineUnits[u] : kUnits[u]);
    append(text, kGroupNames[group]);
    // The ending joins the group name directly, since append leaves no space after it: u = 2 makes
    // "тысячи" or "миллиона", u = 5 "тысяч" or "миллионов".
    if (group == 1)
        text += std::string(u == 1 ? "а" : u >= 2 && u <= 4 ? "и" : "") + " ";
    else if (group > 1)
        text += std::string(u == 1 ? "" : u >= 2 && u <= 4 ? "а" : "ов") + " ";
    text = core::trim(text);
}

std::string upperFirst(const std::string& text) {
    if (text.empty()) return text;
    // A Cyrillic letter takes two bytes in UTF-8, so the cut is measured in characters.
    const std::size_t first = core::characterBytes(text, 1);
    return core::upperCase(text.substr(0, first)) + text.substr(first);
}

}  // namespace

std::string WordFormByCount(std::int64_t n, const std::string& one, const std::string& few,
                            const std::string& many) {
    const std::int64_t last = n % 10;
    // The tens digit 1 overrides the last digit: 111 takes `many`, while 21 takes `one`. A
    // negative `n` has a remainder of 0 or below and takes `many`.
    const bool teen = (n / 10) % 10 == 1;
    if (last == 1 && !teen) return one;
    if (last < 2 || last > 4 || teen) return many;
    return few;
}

std::string NumberToWords(double value) {
    // Written as a negation so that NaN, which fails both comparisons, also gives an empty text.
    if (!(value >= 1 && value < kNoWordsFrom)) return {};
    std::string text;
    double v = value;
    const struct {
        int group;
        double divisor;
    } groups[] = {{3, 1e9}, {2, 1e6}, {1, 1e3}};
    for (const auto& g : groups) {
        // 2001015 yields 2, then 1, then a rest of 15: "Два миллиона одна тысяча пятнадцать". A
        // group of zero is skipped with its name.
        const double n = std::trunc(v / g.divisor);
        if (n > 0) {
            TriadToWords(int(n), g.group, text);
            v -= n * g.divisor;
        }
    }
    const double n = std::trunc(v);
    if (n > 0) TriadToWords(int(n), 0, text);
    return upperFirst(core::trim(core::lowerCase(text)));
}

std::string QuantityToWords(std::int64_t quantity, bool masculine) {
    if (masculine || quantity == 1000) return NumberToWords(double(quantity));
    // The thousands group has the feminine forms: "Две тысячи" without its last word is "Две".
    const std::string text = NumberToWords(double(quantity) * 1000);
    // Six characters fit both endings for quantities below 1000: "Две тысячи" loses "тысячи", and
    // "Пять тысяч" loses "тысяч" with the space before it.
    const std::size_t characters = core::characterCount(text);
    return core::trim(
        text.substr(0, core::characterBytes(text, characters > 6 ? characters - 6 : 0)));
}

std::string PeriodNoun(int kind, std::int64_t quantity) {
    switch (PeriodKind(kind)) {
        case PeriodKind::Day:
            return "д" + WordFormByCount(quantity, "ень", "ня", "ней");
        case PeriodKind::Week:
            // Exactly 1 gives the accusative "неделю", as needed after "в"; 21 gives "неделя".
            return "недел" + WordFormByCount(quantity, quantity == 1 ? "ю" : "я", "и", "ь");
        case PeriodKind::Month:
            return "месяц" + WordFormByCount(quantity, "", "а", "ев");
        case PeriodKind::Year:
            return WordFormByCount(quantity, "год", "года", "лет");
    }
    return {};
}

std::string FrequencyToWords(std::int64_t frequency, int kind, std::int64_t quantity) {
    const std::string count = NumberToWords(double(frequency));
    if (count.empty()) return {};
    const std::string times = WordFormByCount(frequency, "", "а", "");
    // A quantity of 1 is left unsaid, as in "один раз в месяц.". Three times per two months gives
    // "три раза в два месяца.".
    const std::string period =
        quantity > 1 ? QuantityToWords(quantity, PeriodKind(kind) != PeriodKind::Week) + " " : "";
    return core::lowerCase(count + " раз" + times + " в " + period + PeriodNoun(kind, quantity) +
                           ".");
}

}  // namespace prepaybill
