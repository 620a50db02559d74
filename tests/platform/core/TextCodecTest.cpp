#include "core/Error.h"
#include "core/TextCodec.h"

#include <gtest/gtest.h>

using core::Codepage;
using core::InvalidInput;
using core::TextCodec;

TEST(TextCodec, RoundTripsThroughEveryCodepage) {
    struct Case { Codepage cp; std::string text; std::string bytes; };
    const Case cases[] = {
        {Codepage::Windows1251, "Привет, Ёж №5", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6 \xB9" "5"},
        {Codepage::Cp866, "Привет, Ёж", "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6"},
        {Codepage::Latin1, "Größe café", "Gr\xF6\xDF" "e caf\xE9"},
        {Codepage::Windows1251, "", ""},
        {Codepage::Cp866, "plain ASCII 123", "plain ASCII 123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TextCodec::name(c.cp) + (" " + c.text));
        EXPECT_EQ(TextCodec::fromUtf8(c.text, c.cp), c.bytes);
        EXPECT_EQ(TextCodec::toUtf8(c.bytes, c.cp), c.text);
    }
}

TEST(TextCodec, EveryDefinedByteSurvivesARoundTrip) {
    for (Codepage cp : {Codepage::Windows1251, Codepage::Cp866, Codepage::Latin1}) {
        std::string all;
        for (int b = 1; b < 256; ++b)
            if (!(cp == Codepage::Windows1251 && b == 0x98)) all += char(b);
        const std::string utf8 = TextCodec::toUtf8(all, cp, InvalidInput::Throw);
        EXPECT_TRUE(TextCodec::isValidUtf8(utf8));
        EXPECT_EQ(TextCodec::fromUtf8(utf8, cp, InvalidInput::Throw), all) << TextCodec::name(cp);
    }
}

TEST(TextCodec, InvalidInputIsReplacedOrReported) {
    // A character the code page lacks, a broken sequence, and a truncated one at the end.
    EXPECT_EQ(TextCodec::fromUtf8("a€b", Codepage::Cp866), "a?b");
    EXPECT_EQ(TextCodec::fromUtf8("a\xFF\xFE" "b", Codepage::Windows1251), "a??b");
    EXPECT_EQ(TextCodec::fromUtf8("ab\xD0", Codepage::Windows1251), "ab?");
    EXPECT_EQ(TextCodec::fromUtf8("\xC0\xAF", Codepage::Latin1), "??");  // overlong "/"
    EXPECT_EQ(TextCodec::toUtf8("a\x98z", Codepage::Windows1251), "a\uFFFDz");
    try {
        TextCodec::fromUtf8("abc€", Codepage::Latin1, InvalidInput::Throw);
        ADD_FAILURE();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
        EXPECT_EQ(e.detail(), "at byte 3");
    }
    EXPECT_THROW(TextCodec::fromUtf8("a\xFF", Codepage::Cp866, InvalidInput::Throw), core::Error);
    EXPECT_THROW(TextCodec::toUtf8("\x98", Codepage::Windows1251, InvalidInput::Throw), core::Error);
}

TEST(TextCodec, Utf8Validation) {
    EXPECT_TRUE(TextCodec::isValidUtf8("Ёж €𝄞"));
    EXPECT_FALSE(TextCodec::isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(TextCodec::isValidUtf8("\xE0\x80\xAF"));  // overlong
    EXPECT_FALSE(TextCodec::isValidUtf8("abc\xC3"));
}
