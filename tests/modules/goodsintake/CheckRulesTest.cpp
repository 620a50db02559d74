// The value rules the load and the editors share, and the fuzz findings of the reader.

#include "CheckRules.h"

#include "FuzzReplay.h"

#include "core/Format.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const core::FormatSettings& ru = core::FormatSettings::ruRU();

TEST(CheckRules, NumbersAfterNormalisation) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5},
        {"12,5", 12.5},
        {"1.234,5", std::nullopt},
        {"1,5\r\n", 1.5},
        {"7", 7},
        {"", std::nullopt},
        {"1e3", 1000},
        {"12a", std::nullopt},
        {"1\n2", 12},
        {"-0.25", -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(goodsintake::numberOf(c.text, ru), c.value);
    }
    EXPECT_EQ(goodsintake::NormalizeNumber("1.5.5", ru), "1,5.5");
}

TEST(CheckRules, DatesAsTheProfileWritesThem) {
    const struct {
        const char* text;
        const char* iso;  // nullptr: refused
    } cases[] = {
        {"05.03.2024 10:15:30", "2024-03-05 10:15:30"},
        {"5.3.2024 9:05", "2024-03-05 09:05:00"},
        {"05.03.24 10:00:00", "2024-03-05 10:00:00"},
        {"05.03.2024", "2024-03-05 00:00:00"},
        {"31.02.2024 10:00:00", nullptr},
        {"05/03/2024 10:00:00", nullptr},
        {"05.03.2024 25:00:00", nullptr},
        {"2024-03-05 10:00:00", nullptr},
        {"05.03.2024 10", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = goodsintake::localeDateTime(c.text, ru);
        ASSERT_EQ(value.has_value(), c.iso != nullptr);
        if (value) {
            EXPECT_EQ(core::FormatDateTime("yyyy-mm-dd hh:nn:ss", *value, ru), c.iso);
        }
    }
    const auto us = goodsintake::localeDateTime("3/5/2024 10:00", core::FormatSettings::enUS());
    ASSERT_TRUE(us);
    EXPECT_EQ(core::FormatDateTime("yyyy-mm-dd", *us, ru), "2024-03-05");
}

TEST(CheckRules, CharactersNotBytes) {
    EXPECT_EQ(goodsintake::firstChars("Объект-длинный", 10), "Объект-дли");
    EXPECT_FALSE(goodsintake::longerThan("Объект", 6));
    EXPECT_TRUE(goodsintake::longerThan("Объекты", 6));
}

TEST(CheckFileFuzz, Regressions) {
    testsupport::replayFuzzInputs(TESS_GOODSINTAKE_REGRESSIONS);
}

}  // namespace
