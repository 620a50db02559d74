// The words of the tariff model as pure functions: codes and captions, group keys, the
// firm-type clause.
#include "TariffWords.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using rebateplans::MakeClientTypeClause;
using rebateplans::MakeGroupKey;

// Checks the tariff model's wording on plain values, without a window or a database. Most tests
// run a table of inputs through one function and compare the text to the character, spaces
// included. What they share is the startup language and the word tables filled from it: a test
// that reads captions sets the language first, and the tables change only after
// `TranslateTarifWords` is called.
TEST(TariffWords, GroupKeysPadNumbersWriteWiderOnesInFullAndKeepTheSignInFront) {
    // The widths 4, 6, 4 and 4 are minimums: 12345 is written in full. The sign is not counted in
    // the width, so -7 becomes -0007 with four digits after the minus.
    const struct {
        std::int64_t a, b;
        const char* key;
    } cases[] = {{2, 123, "K_0002_000123_0000_0000"},
                 {12345, 1234567, "K_12345_1234567_0000_0000"},
                 {-7, -45, "K_-0007_-000045_0000_0000"},
                 {0, 0, "K_0000_000000_0000_0000"}};
    for (const auto& c : cases) EXPECT_EQ(MakeGroupKey("K", c.a, c.b, 0, 0), c.key);
    // The fraction is cut off, not rounded: 123.9 gives 000123.
    EXPECT_EQ(rebateplans::MakeClientGroupKey(2, 123.9), "CLNT_0002_000123_0000_0000");
    EXPECT_EQ(rebateplans::MakePOSGroupKey(7, 45), "POS_0007_000045_0000_0000");
}

TEST(TariffWords, ClientTypeClauseToTheCharacter) {
    // Position i of `ticked` stands for CLIENTTYPE = i, and `allKinds` adds type 3. With
    // `filterBlank` false the clause begins with " AND ", ready to follow another term. With
    // nothing to list, the single term 123 is written without the inner pair of brackets.
    const struct {
        std::array<bool, 3> ticked;
        bool allKinds, filterBlank;
        const char* clause;
    } cases[] = {
        {{true, false, false}, true, true, "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))"},
        {{true, false, false}, false, true, "( (CLIENTTYPE = 0))"},
        {{true, true, true},
         false,
         false,
         " AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 1) OR  (CLIENTTYPE = 2))"},
        {{false, false, false}, false, true, "(CLIENTTYPE = 123)"},
        {{false, false, false}, false, false, " AND (CLIENTTYPE = 123)"},
        // Every kind shown: private persons pass even with no firm type ticked.
        {{false, false, false}, true, false, " AND ( (CLIENTTYPE = 3))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeClientTypeClause(c.ticked, c.allKinds, c.filterBlank), c.clause);
}

// The client lists' filter: the terms in order, the empty ones left out, the firm-type clause
// after them only while firms are shown, joined with " AND " only after a term.
TEST(TariffWords, ClientFilterJoinsTheTermsAndTheFirmTypes) {
    // In the fourth case only WHO=2 is left of the three terms, and the clause for no ticked type
    // follows it. In the third and the last the ticks and `allKinds` have no effect because
    // `firmTypes` is false, so the last filter is empty.
    const struct {
        std::vector<std::string> terms;
        bool firmTypes;
        std::array<bool, 3> ticked;
        bool allKinds;
        const char* filter;
    } cases[] = {
        {{"IN_WORK=1", "WHO=2", ""},
         true,
         {true, false, false},
         false,
         "IN_WORK=1 AND WHO=2 AND ( (CLIENTTYPE = 0))"},
        {{"", "", ""},
         true,
         {true, false, false},
         true,
         "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))"},
        {{"IN_WORK=0", "WHO=3", "active = 1"},
         false,
         {true, true, true},
         false,
         "IN_WORK=0 AND WHO=3 AND active = 1"},
        {{"", "WHO=2", ""}, true, {false, false, false}, false, "WHO=2 AND (CLIENTTYPE = 123)"},
        {{"", "", ""}, false, {true, false, false}, true, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(rebateplans::clientFilter(c.terms, c.firmTypes, c.ticked, c.allKinds), c.filter)
            << c.filter;
}

TEST(TariffWords, CodesGiveTheirCaptionsAndUnknownCodesNothing) {
    // The captions depend on the language, so it is set here and not left to whichever test ran
    // before.
    textbank::SetStartupLanguage(textbank::kLangRussian);
    const std::pair<const char*, const char*> kinds[] = {
        {"FP", "фиксированная цена"},
        {"P", "проценты"},
        {"C", "в валюте"},
        {"CL", "без компенсации"},
        {"UNDA", "полная отмена компенсации"},
        {"UNDS", "Отмена компенсации, назначенной в ОЦ"},
        {"UNDF", "Отмена компенсации, принятой из ПЦ"},
        {"DL", "удалено"},
        {"XX", ""},
        {"", ""}};
    for (auto [code, caption] : kinds)
        EXPECT_EQ(rebateplans::itemKindCaption(code), caption) << code;
    EXPECT_EQ(rebateplans::compTypeCaption("PRICESERV"), "От цены обслуживания");
    // Not a test of letter case alone: this code also lacks an E, so it is simply unknown and
    // gives an empty caption.
    EXPECT_EQ(rebateplans::compTypeCaption("pricesrv"), "");
    EXPECT_EQ(rebateplans::compRoundCaption("TRIMDISC"), "Усечение компенсации");
    EXPECT_EQ(rebateplans::compRoundCaption(""), "");
}

TEST(TariffWords, WordTablesFollowTheLanguageLowerCasedWithCodesAndOrdinalsFixed) {
    // The references are taken before any translation and read after each one, so
    // `TranslateTarifWords` has to rewrite these same tables in place.
    auto& finish = rebateplans::PeriodFinishKinds();
    auto& units = rebateplans::PeriodMeasureKinds();
    // English comes first and Russian second, so the second call must replace words already
    // translated. The test ends in Russian, which the captions below expect.
    textbank::SetStartupLanguage(textbank::kLangEnglish);
    rebateplans::TranslateTarifWords();
    EXPECT_EQ(finish[1].caption, "end of the reporting period");
    EXPECT_EQ(units[2].caption, "year");
    textbank::SetStartupLanguage(textbank::kLangRussian);
    rebateplans::TranslateTarifWords();
    EXPECT_EQ(finish[2].caption, "1-е число месяца от начала отчетного периода");
    EXPECT_EQ(units[0].caption, "день");
    const char* codes[] = {"SPR", "EPR", "MSPR", "MEPR"};
    for (int i = 0; i < 4; ++i) {
        // Checked after two translations: the codes and their order must not move with the
        // language, as stored rows refer to the codes.
        EXPECT_EQ(finish[std::size_t(i)].code, codes[i]);
        EXPECT_EQ(finish[std::size_t(i)].ordinal, i);
    }
    EXPECT_EQ(rebateplans::periodFinishCaption("EPR"), "конец отчетного периода");
    EXPECT_EQ(rebateplans::periodFinishCaption("XPR"), "");
    EXPECT_EQ(rebateplans::periodLengthText("M", std::int64_t(3)), "месяцы : 3");
    // An unknown unit has no word, so the number stands alone, without the colon.
    EXPECT_EQ(rebateplans::periodLengthText("Q", std::int64_t(3)), "3");
}

TEST(TariffWords, RowCaptionsAndTheOtherPlaces) {
    textbank::SetStartupLanguage(textbank::kLangRussian);
    // A default-constructed variant plays the null of a database field in the checks below.
    const core::Variant none;
    // A number that arrives as floating point is shown without decimals: 12.0 gives [12].
    EXPECT_EQ(rebateplans::tariffCaption(12.0, "Скидка"), "[12]Скидка");
    EXPECT_EQ(rebateplans::posCaption(1, 2, 3, "АЗС"), "[1,2,3] АЗС");
    EXPECT_EQ(rebateplans::firmCaption(std::int64_t(7), "Фирма"), "[7]  Фирма");
    // The missing number decides: the name passed along is ignored.
    EXPECT_EQ(rebateplans::firmCaption(none, "Фирма"), "Нет фирмы");
    // A row without a point of sale (numbers 0 or null) and without a group is every other place.
    EXPECT_EQ(rebateplans::itemPlaceCaption(std::int64_t(0), none, std::int64_t(0), "", none, ""),
              "Все остальные");
    // With no point of sale the group names the place, here group 4. With the numbers 1, 1, 2
    // below, the point of sale does.
    EXPECT_EQ(rebateplans::itemPlaceCaption(none, none, none, "", std::int64_t(4), "Свои"),
              "[4] Свои");
    EXPECT_EQ(rebateplans::itemPlaceCaption(std::int64_t(1), std::int64_t(1), std::int64_t(2),
                                            "АЗС №2", none, ""),
              "[1,1,2] АЗС №2");
    EXPECT_EQ(rebateplans::maxValText(none, 2), "Не ограничено");
    // An end is shown with thousands separators and the amount's decimals, in the display
    // formats.
    const core::FormatSettings& fs = textbank::displayFormats();
    // The separators are read and not written out, so the checks hold for whatever display formats
    // are in force.
    const std::string k = fs.thousandSeparator, d = fs.decimalSeparator;
    // The second argument is the number of decimals: .5 with 2 is filled up to 50, while 0
    // decimals below drop the decimal separator as well.
    EXPECT_EQ(rebateplans::maxValText(1234567.5, 2), "1" + k + "234" + k + "567" + d + "50");
    EXPECT_EQ(rebateplans::maxValText(-5000.0, 0), "-5" + k + "000");
    EXPECT_EQ(rebateplans::maxValText(0.125, 3), "0" + d + "125");
    // A value's service: null and -1 alike.
    EXPECT_FALSE(rebateplans::serviceOf(none));
    EXPECT_FALSE(rebateplans::serviceOf(std::int64_t(-1)));
    EXPECT_EQ(rebateplans::serviceOf(std::int64_t(5)), 5);
    // The sign: below 0 a discount, 0 and above a mark-up.
    EXPECT_TRUE(rebateplans::splitSign(-2.5).discount);
    // The magnitude carries no sign. `joinSign` is the way back: 2.5 as a discount gives -2.5
    // again.
    EXPECT_EQ(rebateplans::splitSign(-2.5).magnitude, 2.5);
    EXPECT_FALSE(rebateplans::splitSign(0).discount);
    EXPECT_EQ(rebateplans::joinSign(2.5, true), -2.5);
}

}  // namespace
