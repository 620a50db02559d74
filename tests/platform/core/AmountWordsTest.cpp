/*
 * Checks how numbers and money amounts are spelled out in Russian, how a word's plural form is
 * chosen, and how a millisecond timer measures and prints elapsed time. The word tests build on
 * each other: plain digit strings first, then the plural rule, then whole amounts that need both.
 * Inputs and expected texts mostly sit in tables that a loop walks. The timer test supplies its
 * own clock, so elapsed time is set by assignment and nothing waits.
 */
#include "core/AmountWords.h"
#include "core/TTickInfo.h"

#include <gtest/gtest.h>

TEST(AmountWords, NumberStrToWords) {
    struct Case { const char* number; int gender; const char* expected; };
    // The gender asked for reaches only the last group of three digits: "2001" in the feminine
    // ends in "одна", while thousands are counted in the feminine and millions in the masculine
    // whatever is asked. A fraction is cut, not rounded, so "1234.99" still spells 1234, and
    // spaces between digits are skipped. Zero never takes a minus. Past the trillions the scale
    // word is "...".
    const Case cases[] = {
        {"0", core::kMasculine, "ноль"},
        {"000", core::kMasculine, "ноль"},
        {"-0", core::kMasculine, "ноль"},
        {"-15", core::kMasculine, "минус пятнадцать"},
        {"1", core::kMasculine, "один"},
        {"1", core::kFeminine, "одна"},
        {"1", core::kNeuter, "одно"},
        {"2", core::kFeminine, "две"},
        {"2", core::kNeuter, "две"},
        {"10", core::kMasculine, "десять"},
        {"11", core::kFeminine, "одиннадцать"},
        {"19", core::kMasculine, "девятнадцать"},
        {"40", core::kMasculine, "сорок"},
        {"101", core::kMasculine, "сто один"},
        {"999", core::kMasculine, "девятьсот девяносто девять"},
        {"1000", core::kMasculine, "одна тысяча"},
        {"1001", core::kMasculine, "одна тысяча один"},
        {"2001", core::kFeminine, "две тысячи одна"},
        {"5000", core::kMasculine, "пять тысяч"},
        {"11000", core::kMasculine, "одиннадцать тысяч"},
        {"21000", core::kMasculine, "двадцать одна тысяча"},
        {"22000", core::kMasculine, "двадцать две тысячи"},
        {"1002001", core::kMasculine, "один миллион две тысячи один"},
        {"2000002", core::kMasculine, "два миллиона два"},
        {"5000000000", core::kMasculine, "пять миллиардов"},
        {"12000000000000", core::kMasculine, "двенадцать триллионов"},
        {"1000000000000000", core::kMasculine, "один ..."},
        {"1234.99", core::kMasculine, "одна тысяча двести тридцать четыре"},
        {"1 234", core::kMasculine, "одна тысяча двести тридцать четыре"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(core::NumberStrToWords(c.number, c.gender), c.expected);
    }
}

TEST(AmountWords, PluralIndexAndForms) {
    struct Case { const char* digits; int expected; };
    // The last two digits decide before the last one does: "21" ends in 1 and takes form 1, but
    // "11" and "111" take form 3. Text without digits counts as zero.
    for (const Case c : {Case{"1", 1}, {"21", 1}, {"2", 2}, {"22", 2}, {"104", 2}, {"5", 3},
                         {"11", 3}, {"12", 3}, {"111", 3}, {"0", 3}, {"00", 3}, {"", 3}}) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(core::PluralIndex(c.digits), c.expected);
    }
    // The pattern is a stem followed by its endings, split by bars. Here the endings are "", "а"
    // and "ов", so an empty ending is a real choice and must not be skipped when counting.
    EXPECT_EQ(core::PickWordForm("миллион||а|ов", 1), "миллион");
    EXPECT_EQ(core::PickWordForm("миллион||а|ов", 2), "миллиона");
    EXPECT_EQ(core::PickWordForm("миллион||а|ов", 3), "миллионов");
    EXPECT_EQ(core::PickWordForm("тысяч|а|и|", 1), "тысяча");
    EXPECT_EQ(core::PickWordForm("тысяч|а|и|", 3), "тысяч");
    EXPECT_EQ(core::PickWordForm("ab|x", 3), "abx");  // fewer forms: the last one
    // A word without bars has no endings to pick from and comes back whole, which lets
    // abbreviations pass through the same call.
    EXPECT_EQ(core::PickWordForm("руб.", 2), "руб.");

    struct Plural { std::int64_t n; const char* expected; };
    for (const Plural c : {Plural{1, "день"}, {21, "день"}, {2, "дня"}, {24, "дня"}, {5, "дней"},
                           {11, "дней"}, {111, "дней"}, {112, "дней"}, {0, "дней"}, {-1, "дней"},
                           {1001, "день"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(core::GetPluralForm(c.n, "день", "дня", "дней"), c.expected);
    }
}

TEST(AmountWords, Amounts) {
    struct Case { int decimals; const char* unit; const char* subunit; double amount; const char* expected; };
    // The amount is rounded to the given decimals before it is split, so 0.995 carries into the
    // words as "Один руб. 00 коп.". The subunit stays in digits, padded with zeros, and its ending
    // follows those digits: 21 gives "копейка", 00 gives "копеек". A mark in parentheses sets the
    // unit's gender, masculine without one. With 0 decimals no subunit is written.
    const Case cases[] = {
        {2, "руб.", "коп.", 1234.5, "Одна тысяча двести тридцать четыре руб. 50 коп."},
        {2, "руб.", "коп.", 21, "Двадцать один руб. 00 коп."},
        {2, "руб.", "коп.", 1000, "Одна тысяча руб. 00 коп."},
        {2, "руб.", "коп.", 0.07, "Ноль руб. 07 коп."},
        {2, "руб.", "коп.", 1.005, "Один руб. 01 коп."},       // the half at two places
        {2, "руб.", "коп.", 0.995, "Один руб. 00 коп."},
        {2, "руб.", "коп.", -15.3, "Минус пятнадцать руб. 30 коп."},
        {2, "рубл|ь|я|ей", "копе|йка|йки|ек", 1, "Один рубль 00 копеек"},
        {2, "рубл|ь|я|ей", "копе|йка|йки|ек", 3.02, "Три рубля 02 копейки"},
        {2, "рубл|ь|я|ей", "копе|йка|йки|ек", 11.11, "Одиннадцать рублей 11 копеек"},
        {2, "рубл|ь|я|ей", "копе|йка|йки|ек", 21.21, "Двадцать один рубль 21 копейка"},
        {2, "рубл|ь|я|ей", "копе|йка|йки|ек", 1000000, "Один миллион рублей 00 копеек"},
        {2, "(Ж)гривн|а|ы|", "(ж)копе|йка|йки|ек", 1, "Одна гривна 00 копеек"},
        {2, "(Ж)гривн|а|ы|", "коп.", 2, "Две гривны 00 коп."},
        {2, "(f)грив|на|ны|ен", "коп.", 5, "Пять гривен 00 коп."},
        {0, "(С)евро", "", 1, "Одно евро"},
        {3, "тонн|а|ы|", "кг", 1.5, "Один тонна 500 кг"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(core::AmountToWords(c.decimals, c.unit, c.subunit, c.amount), c.expected);
    }
    EXPECT_EQ(core::SumToWordsRub(2001.99), "Две тысячи один руб. 99 коп.");
    EXPECT_EQ(core::RoundedNumberToWords(core::kFeminine, 1.5), "две");
    // Rounding gives zero here, and the sign goes with it.
    EXPECT_EQ(core::RoundedNumberToWords(core::kMasculine, -0.4), "ноль");
}

TEST(TTickInfo, ElapsedTimeAndItsText) {
    struct Case { std::uint32_t ms; const char* text; };
    // Minutes, seconds and milliseconds, of which only the last is padded: 61005 ms is 1 min, 1 s
    // and 5 ms, so "1:1:005".
    for (const Case c : {Case{0, "0:0:000"}, {999, "0:0:999"}, {1000, "0:1:000"},
                         {59999, "0:59:999"}, {60000, "1:0:000"}, {61005, "1:1:005"}}) {
        EXPECT_EQ(core::FormatElapsed(c.ms), c.text);
    }
    // Being static, the variable can be read by the clock lambda without a capture.
    static std::uint32_t now = 0;
    core::TTickInfo tick;
    tick.setClock([] { return now; });
    EXPECT_EQ(tick.GetElapsed(), 0u);
    now = 0xFFFFFF00u;  // the counter wraps while the measurement runs
    tick.Start();
    now = 0x100u;
    // Unsigned subtraction wraps along with the counter: 0x100 - 0xFFFFFF00 is 0x200 modulo 2^32,
    // so the result stays right across the overflow.
    EXPECT_EQ(tick.GetElapsed(), 0x200u);
    now = 0x300u;
    tick.Stop();
    // The clock moves on after Stop, yet the result must stay at 0x400, which is 1024 ms and
    // prints as one second and 024.
    now = 0x5000u;
    EXPECT_EQ(tick.GetElapsed(), 0x400u);
    EXPECT_EQ(tick.GetElapsedText(), "0:1:024");
}
