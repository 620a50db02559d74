/*
 * Compares ini::lowerCase, upperCase and equalNames with fixed texts. Other letters and invalid
 * UTF-8 bytes must pass through unchanged.
 */
#include "ini/NameCase.h"

#include <gtest/gtest.h>

TEST(NameCase, FoldsLatinAndCyrillicLettersOnly) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"Tessaron5", "tessaron5", "TESSARON5"},
        {"Схема_Ёлка", "схема_ёлка", "СХЕМА_ЁЛКА"},
        {"ЂЉЏ ђљџ", "ђљџ ђљџ", "ЂЉЏ ЂЉЏ"},
        {"Ü×ß", "ü×ß", "Ü×ß"},
        {"/mod.so/OrderBy", "/mod.so/orderby", "/MOD.SO/ORDERBY"},
        {"\xFF\xC3", "\xFF\xC3", "\xFF\xC3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ini::lowerCase(c.text), c.lower);
        EXPECT_EQ(ini::upperCase(c.text), c.upper);
    }
    EXPECT_TRUE(ini::equalNames("TESSARON5/Кабинет.so/Period", "tessaron5/КАБИНЕТ.SO/period"));
    EXPECT_FALSE(ini::equalNames("Period", "Periods"));
    // Folding changes case alone, so е and ё stay different names.
    EXPECT_FALSE(ini::equalNames("е", "ё"));
}
