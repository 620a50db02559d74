// The older stored form of an account document's values: a component stream whose properties
// map to the sheet's variables, each kind of text and number read, and nothing read past its end.

#include "OlderParameters.h"

#include "FuzzReplay.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using prepaybill::ReadOlderParameters;
using Bytes = std::vector<std::uint8_t>;

// A stream writer of the tests' own: a short string, a value of a kind, a little-endian number.
struct Stream {
    Stream() {
        b.assign({std::uint8_t('T'), std::uint8_t('P'), std::uint8_t('F'), std::uint8_t('0')});
    }
    Bytes b;
    Stream& raw(std::initializer_list<int> bytes) {
        for (int x : bytes) b.push_back(std::uint8_t(x));
        return *this;
    }
    Stream& shortString(const std::string& s) {
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Stream& int32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    Stream& header(const std::string& cls = "TParametersOfDoc") {
        return shortString(cls).shortString("Params");
    }
    Stream& end() { return raw({0, 0}); }
};

TEST(PrepaybillOlderParameters, EachKindOfValueIsReadUnderItsVariable) {
    Stream s;
    s.header()
        .shortString("Name")
        .raw({6})
        .shortString("Params")
        .shortString("Tag")
        .raw({2, 5})
        .shortString("FirmName")
        .raw({6, 3, 0xCE, 0xCE, 0xCE})  // "ООО" in Windows-1251
        .shortString("PayableNumber")
        .raw({4})
        .int32(1234)
        .shortString("ClientName")
        .raw({0x14})
        .int32(4)
        .raw({0xD0, 0xA4, 0xD0, 0xB8});                                            // "Фи"
    s.shortString("Contract").raw({0x12}).int32(2).raw({0x14, 0x04, 0x2D, 0x00});  // "Д-"
    s.shortString("Currency").raw({0x0C}).int32(3).raw({'R', 'U', 'B'});
    s.shortString("Colour").raw({6}).shortString("red");
    s.end();
    const auto read = ReadOlderParameters(s.b);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->compatible);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"firm_name", "ООО"}, {"payable_number", "1234"}, {"client_name", "Фи"},
        {"contract", "Д-"},   {"currency", "RUB"},        {"", "red"}};
    EXPECT_EQ(read->rows, expected);
    EXPECT_EQ(read->unknown, std::vector<std::string>{"Colour"});
}

TEST(PrepaybillOlderParameters, OtherFormsAndBrokenStreams) {
    // Not a component stream: the current form, read elsewhere.
    EXPECT_FALSE(ReadOlderParameters(Bytes{'D', 'S', '1', '0', 1, 2}));
    EXPECT_FALSE(ReadOlderParameters(Bytes{}));
    // A component of another class.
    Stream other;
    other.header("TStringList").end();
    const auto read = ReadOlderParameters(other.b);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->compatible);
    // Cut short anywhere, or a length past the end, or a value that is no text: an error.
    Stream whole;
    whole.header().shortString("FirmName").raw({0x0C}).int32(3).raw({'A', 'B', 'C'}).end();
    for (std::size_t n = 4; n < whole.b.size(); ++n) {
        const Bytes cut(whole.b.begin(), whole.b.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(ReadOlderParameters(cut), core::Error) << n;
    }
    Stream huge;
    huge.header().shortString("FirmName").raw({0x0C}).int32(0xFFFFFFFF).end();
    EXPECT_THROW(ReadOlderParameters(huge.b), core::Error);
    Stream wide;
    wide.header().shortString("FirmName").raw({0x12}).int32(0x7FFFFFFF).end();
    EXPECT_THROW(ReadOlderParameters(wide.b), core::Error);
    Stream list;
    list.header().shortString("FirmName").raw({1, 0}).end();
    EXPECT_THROW(ReadOlderParameters(list.b), core::Error);
}

TEST(PrepaybillOlderParameters, FuzzRegressions) {
    testsupport::replayFuzzInputs(TESS_PREPAYBILL_REGRESSIONS);
}

}  // namespace
