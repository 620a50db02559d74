// The value rules the load and the editors share, and the fuzz findings of the reader.

#include "CheckRules.h"

#include "FuzzReplay.h"

#include "core/Format.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const core::FormatSettings& ru = core::FormatSettings::ruRU();
using goodsintake::RefusedHead;
using goodsintake::RefusedLine;

TEST(CheckRules, RefusedHeadReasonsInTheirOrder) {
    const RefusedHead good = {"R-1",   "AZS",    "7",    "05.03.2024 10:00:00",
                              "15",    "2",      "1",    "810",
                              "Карта", "RUB",    "10,5", "10.5",
                              "10",    "700100", "1"};
    const struct {
        std::size_t field;
        const char* value;
        bool onOk;
        const char* reasons;
    } cases[] = {
        {0, " R-1 ", true, ""},
        {0, "", true, "Не заполнено поле \"№ чека\";"},
        {0, "123456789012345678901234567890123", true, "Длина номера чека больше 32 символов;"},
        {3, "05.03.2024 10:00", true, "Некорректная дата обслуживания(dd.mm.yyyy h:nn:ss);"},
        {3, "5.3.2024 10:00:00", true, "Некорректная дата обслуживания(dd.mm.yyyy h:nn:ss);"},
        {3, "31.02.2024 10:00:00", true, "Некорректная дата обслуживания(dd.mm.yyyy h:nn:ss);"},
        {5, "12345678901", true, "Длина номера кассы больше 10 символов;"},
        {10, "x", true, "Некорректная стоимость в валюте платежа;"},
        {12, "", true, "Некорректная стоимость в рублях;"},
        {11, "1e308", true, "Стоимость платежа вне допустимых пределов;"},
        {13, "12345678901234567x", true,
         "Некорректный номер карты;Длина номера карты больше 16 символов;"},
        {13, "12345678901234567x", false,
         "Длина номера карты больше 16 символов;Некорректный номер карты;"},
        {14, "12345678901", true, "Длина курса валюты больше 10 символов;"},
    };
    for (const auto& c : cases) {
        RefusedHead head = good;
        head[c.field] = c.value;
        EXPECT_EQ(goodsintake::refusedHeadReasons(head, ru, c.onOk), c.reasons)
            << c.field << " = " << c.value;
    }
    RefusedHead bad = good;
    bad[1] = "12345678901";
    bad[11] = "y";
    EXPECT_EQ(goodsintake::refusedHeadReasons(bad, ru, true),
              "Длина типа объекта больше 10 символов;Некорректная стоимость в базовой валюте;");
}

TEST(CheckRules, RefusedLineReasonsOfTheEditorAndOfTheRevalidation) {
    const RefusedLine good = {"R-1", "46", "101", "A", "1", "P", "Товар", "10,5", "1"};
    const struct {
        std::size_t field;
        std::string value;
        const char* editor;
        const char* revalidation;
    } cases[] = {
        {0, "", "Не заполнено поле \"№ чека\";", ""},
        {2, "abc", "Некорректный код товара;", ""},
        {2, "123456789012345678901", "Длина кода товара больше 20 символов;",
         "Длина кода товара больше 20 символов;"},
        {4, "12345678901", "Длина типа продукта больше 10 символов;",
         "Длина типа продукта больше 10 символов;"},
        {6, std::string(201, 'x'), "Длина названия товара больше 200 символов;",
         "Длина названия товара больше 200 символов;"},
        {6, std::string(200, 'x'), "", ""},
        {7, "1,2,3", "Некорректная цена товара;", "Некорректная цена товара;"},
        {8, "", "Некорректное количество;", "Некорректное количество;"},
        {7, "1e300", "Цена товара вне допустимых пределов;",
         "Цена товара вне допустимых пределов;"},
        {8, "-1e15", "Количество вне допустимых пределов;", "Количество вне допустимых пределов;"},
        {8, "99999999999999.999", "", ""},
        {8, "0", "Количество равно нулю;", "Количество равно нулю;"},
        {8, "1e-400", "Количество равно нулю;", "Количество равно нулю;"},
        {8, "-0,0004", "Количество равно нулю;", "Количество равно нулю;"},
        {8, "0.001", "", ""},
    };
    for (const auto& c : cases) {
        RefusedLine line = good;
        line[c.field] = c.value;
        EXPECT_EQ(goodsintake::refusedLineReasons(line, ru, true), c.editor) << c.field;
        EXPECT_EQ(goodsintake::refusedLineReasons(line, ru, false), c.revalidation) << c.field;
    }
}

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
