// Numbers, quantities and invoicing frequencies in Russian words.

#include "NumberWords.h"

#include <gtest/gtest.h>

namespace {

using namespace prepaybill;

TEST(NumberWords, TheFormOfANounFollowsTheLastDigitsOfTheCount) {
    // A final 1 takes the singular however long the number is, so 1001 counts like 1, but 11 and
    // 111 are left to the last group below.
    for (std::int64_t n : {1, 21, 101, 1001})
        EXPECT_EQ(WordFormByCount(n, "one", "few", "many"), "one") << n;
    for (std::int64_t n : {2, 3, 4, 22, 104})
        EXPECT_EQ(WordFormByCount(n, "one", "few", "many"), "few") << n;
    // The last two digits decide before the last one: 112 ends in 12 and takes "many", though 22
    // above ends in the same 2 and takes "few". Zero goes with "many" as well.
    for (std::int64_t n : {0, 5, 11, 12, 14, 20, 111, 112})
        EXPECT_EQ(WordFormByCount(n, "one", "few", "many"), "many") << n;
}

TEST(NumberWords, WholeNumbersAreSpelledWithTheirGroupsEndings) {
    // Each group of three digits agrees with its own noun: thousands are feminine ("Две тысячи"),
    // millions masculine ("два миллиона"). A group of zeros adds no words, so 1000000001 goes
    // straight from the billion to "один". The fraction is dropped, not rounded: 2500.99 reads as
    // 2500, and 0.5 becomes 0, which has no words.
    const std::pair<double, const char*> cases[] = {
        {1, "Один"},
        {120, "Сто двадцать"},
        {1000, "Одна тысяча"},
        {2000, "Две тысячи"},
        {5000, "Пять тысяч"},
        {11000, "Одиннадцать тысяч"},
        {14000000, "Четырнадцать миллионов"},
        {21000000, "Двадцать один миллион"},
        {302000000, "Триста два миллиона"},
        {1000000001, "Один миллиард один"},
        {2500.99, "Две тысячи пятьсот"},
        {999999999999,
         "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот "
         "девяносто девять тысяч девятьсот девяносто девять"},
        // Outside the words there is no text, not a fault.
        {0, ""},
        {0.5, ""},
        {-3, ""},
        {1e12, ""},
        {5e15, ""},
    };
    for (auto [value, words] : cases) EXPECT_EQ(NumberToWords(value), words) << value;
}

TEST(NumberWords, QuantitiesTakeTheFeminineFormsUnlessMasculineIsAsked) {
    // The gender reaches only the final units; 1000 reads the same both ways because "тысяча" sets
    // its own. 2000000000 gives no text here, although NumberToWords spells numbers of that size.
    const struct {
        std::int64_t quantity;
        bool masculine;
        const char* words;
    } cases[] = {{1, false, "Одна"},           {2, false, "Две"}, {5, false, "Пять"},
                 {21, false, "Двадцать одна"}, {2, true, "Два"},  {1000, false, "Одна тысяча"},
                 {1000, true, "Одна тысяча"},  {0, false, ""},    {2000000000, false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QuantityToWords(c.quantity, c.masculine), c.words) << c.quantity;
}

TEST(NumberWords, FrequencyIsASentenceOfTimesAndPeriod) {
    // The count agrees with the masculine "раз", the quantity with its period, hence "две недели".
    // A quantity of 1 is left out and the noun stands alone: "в неделю".
    const struct {
        std::int64_t frequency;
        PeriodKind kind;
        std::int64_t quantity;
        const char* sentence;
    } cases[] = {
        {1, PeriodKind::Week, 1, "один раз в неделю."},
        {2, PeriodKind::Month, 1, "два раза в месяц."},
        {1, PeriodKind::Week, 2, "один раз в две недели."},
        {5, PeriodKind::Day, 3, "пять раз в три дня."},
        {3, PeriodKind::Year, 5, "три раза в пять лет."},
        {1, PeriodKind::Day, 1, "один раз в день."},
        {12, PeriodKind::Month, 11, "двенадцать раз в одиннадцать месяцев."},
        {1, PeriodKind::Week, 5, "один раз в пять недель."},
        {1, PeriodKind::Year, 1000, "один раз в одна тысяча лет."},
        {1, PeriodKind::Week, 1000, "один раз в одна тысяча недель."},
        {0, PeriodKind::Month, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrequencyToWords(c.frequency, int(c.kind), c.quantity), c.sentence) << c.sentence;
    // The kind is passed as a plain number, so one outside the known periods can arrive; it yields
    // an empty noun.
    EXPECT_EQ(PeriodNoun(7, 2), "");
}

}  // namespace
