/*
 * Hands byte strings to host::readVersionBlock and compares the result with a map of texts, or
 * with nullopt where no complete block can be read. A block is a marker, then key=value texts that
 * each end in a NUL, then an empty text that closes it. A second test replays stored inputs from a
 * folder, where returning normally is what counts.
 */
#include "host/VersionBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Block = std::map<std::string, std::string>;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The length is given because the marker ends in a NUL, which construction from a plain C string
// would drop: 1 + 8 + 1 = 10 bytes.
const std::string kMarker("\x7fTESSVER1\0", 10);

TEST(VersionBlock, ReadsTheTextsAfterTheMarkerUpToTheEmptyOne) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Block> expected;
    };
    // One character over the limit. Without the limit this text, having no '=', would be skipped
    // and the case would give an empty block.
    const std::string big(host::kVersionBlockMaxText + 1, 'x');
    std::string many = kMarker;
    // The bound is inclusive, so the loop makes one entry more than the limit.
    for (std::size_t i = 0; i <= host::kVersionBlockMaxEntries; ++i)
        many += "K" + std::to_string(i) + "=v" + std::string(1, '\0');
    const Case cases[] = {
        {"a block inside other bytes",
         std::string("\x7f"
                     "ELF..",
                     6) +
             kMarker + std::string("ProductVersion=5.0.0.0\0ProductName=Tessaron\0\0tail", 49),
         Block{{"ProductVersion", "5.0.0.0"}, {"ProductName", "Tessaron"}}},
        {"an empty block", kMarker + std::string(1, '\0'), Block{}},
        {"a text without '=' is skipped", kMarker + std::string("junk\0A=\0\0", 9),
         Block{{"A", ""}}},
        {"a value may hold '='", kMarker + std::string("A=b=c\0\0", 7), Block{{"A", "b=c"}}},
        {"no marker", std::string("ProductVersion=1\0\0", 18), std::nullopt},
        {"cut short", kMarker + "A=1", std::nullopt},
        {"a text longer than any block has", kMarker + big + std::string(2, '\0'), std::nullopt},
        {"more texts than a block has", many + std::string(1, '\0'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = bytesOf(c.bytes);
        EXPECT_EQ(host::readVersionBlock(bytes), c.expected);
    }
}

// The inputs the fuzz target once found troublesome are read on every run.
TEST(VersionBlock, FuzzRegressions) {
    const auto dir = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "version-regressions";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        (void)host::readVersionBlock(bytes);
        ++read;
    }
    // An empty folder would otherwise pass with nothing read.
    EXPECT_GT(read, 0);
}

}  // namespace
