/*
 * Feeds literal byte strings through the code page conversions and the XML escaping, and compares
 * the results byte for byte. Conversions to a code page put a question mark where something can't
 * be represented, conversions to UTF-8 put U+FFFD, and both throw core::Error instead when
 * InvalidInput::Throw is passed. The XML cases run each input through both output forms.
 */
#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/XmlText.h"

#include <gtest/gtest.h>

using core::Codepage;
using core::InvalidInput;
using core::TextCodec;

TEST(TextCodec, RoundTripsThroughEveryCodepage) {
    struct Case { Codepage cp; std::string text; std::string bytes; };
    // Literals are split after \xB9 and \xDF because a hex escape swallows the hex digits that
    // follow: "\xB95" would be one escape, not a byte and a 5.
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
        // Byte 0x98 has no character in Windows-1251, so that page is tried with 254 bytes and the
        // others with 255; zero is left out for all.
        for (int b = 1; b < 256; ++b)
            if (!(cp == Codepage::Windows1251 && b == 0x98)) all += char(b);
        // Throw mode keeps a replacement character from hiding a gap in a table.
        const std::string utf8 = TextCodec::toUtf8(all, cp, InvalidInput::Throw);
        EXPECT_TRUE(TextCodec::isValidUtf8(utf8));
        EXPECT_EQ(TextCodec::fromUtf8(utf8, cp, InvalidInput::Throw), all) << TextCodec::name(cp);
    }
}

TEST(TextCodec, InvalidInputIsReplacedOrReported) {
    // A character the code page lacks, a broken sequence, and a truncated one at the end.
    EXPECT_EQ(TextCodec::fromUtf8("a€b", Codepage::Cp866), "a?b");
    EXPECT_EQ(TextCodec::fromUtf8("a\xFF\xFE" "b", Codepage::Windows1251), "a??b");
    // \xD0 opens a two-byte sequence that never ends, which costs one question mark.
    EXPECT_EQ(TextCodec::fromUtf8("ab\xD0", Codepage::Windows1251), "ab?");
    EXPECT_EQ(TextCodec::fromUtf8("\xC0\xAF", Codepage::Latin1), "??");  // overlong "/"
    EXPECT_EQ(TextCodec::toUtf8("a\x98z", Codepage::Windows1251), "a\uFFFDz");
    try {
        TextCodec::fromUtf8("abc€", Codepage::Latin1, InvalidInput::Throw);
        ADD_FAILURE();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
        // The offset counts input bytes from 0: a, b and c take 0 to 2, so the euro sign starts at
        // 3.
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

// What XML 1.0 cannot hold, in both forms the writers use: the spreadsheet escapes a control
// in its own form (read back as the character) and escapes markup; the other form only
// replaces the characters, for an XML library that escapes markup itself.
TEST(XmlText, WhatXmlCannotHoldIsEscapedOrReplaced) {
    // The NUL case passes a length of 4, as a plain literal would end at the NUL. In "_x0041_" the
    // first underscore becomes _x005F_, otherwise a reader would turn the text into "A". Broken
    // UTF-8 yields one U+FFFD per bad byte.
    const struct {
        const char* name;
        std::string text, spreadsheet, characters;
    } cases[] = {
        {"plain and Cyrillic", "Итого 5", "Итого 5", "Итого 5"},
        {"markup", "a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;", "a<b>&\"c\""},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"vertical tab and NUL", std::string("a\vb\0", 4), "a_x000B_b_x0000_", "a b "},
        {"a literal escape", "_x0041_", "_x005F_x0041_", "_x0041_"},
        {"broken UTF-8", "\xCF\xF0 \xE2\x82", "\uFFFD\uFFFD \uFFFD\uFFFD",
         "\uFFFD\uFFFD \uFFFD\uFFFD"},
        {"U+FFFE, U+FFFF", "\uFFFE\uFFFF\uFFFD", "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80!", "\uFFFD\uFFFD\uFFFD!", "\uFFFD\uFFFD\uFFFD!"},
        {"beyond the basic plane", "\U0001F600", "\U0001F600", "\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::xmlText(c.text, core::XmlTextForm::Spreadsheet), c.spreadsheet);
        EXPECT_EQ(core::xmlText(c.text, core::XmlTextForm::Characters), c.characters);
    }
}
