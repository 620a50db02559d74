#include "host/ElfExports.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kModules = std::filesystem::path(TESS_TEST_BUILD_DIR) / "modules";

// Gives the names, or nullopt when the reader refused the bytes as damaged.
std::optional<std::set<std::string>> exportsOf(std::span<const std::uint8_t> bytes) {
    try {
        return host::elfExports(bytes);
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
        return std::nullopt;
    }
}

TEST(ElfExports, ListsWhatALibraryDefinesAndNotWhatItImports) {
    const auto names = host::elfExports(readFile(kModules / "StartupLibrary.so"));
    EXPECT_TRUE(names.count("startupAnswer"));
    EXPECT_FALSE(names.count("setenv")) << "imported, not exported";
    EXPECT_FALSE(names.count("started")) << "a static function is not exported";
    EXPECT_TRUE(host::elfExports(readFile(kModules / "FixtureLibrary.so")).count("fixtureAnswer"));
}

TEST(ElfExports, DamagedFilesAreRefusedNeverOverread) {
    const auto good = readFile(kModules / "FixtureLibrary.so");
    ASSERT_GT(good.size(), 64u);
    EXPECT_FALSE(exportsOf(readFile(kModules / "NotALibrary.so")));
    EXPECT_FALSE(exportsOf({}));
    auto bigEndian = good;
    bigEndian[5] = 2;
    EXPECT_FALSE(exportsOf(bigEndian));
    // Every cut of the file and every broken header field gives names or an error.
    for (std::size_t n = 0; n < good.size(); n += 97) (void)exportsOf({good.data(), n});
    for (std::size_t at = 16; at < 64; ++at) {
        auto bad = good;
        bad[at] = 0xFF;
        (void)exportsOf(bad);
    }
    // A section table that claims more than the file holds.
    auto sections = good;
    sections[60] = sections[61] = 0xFF;
    EXPECT_FALSE(exportsOf(sections));
}

// Inputs the fuzzer found to crash or hang the reader once, and hand-made ones of the same
// kind; each must give names or an error, nothing else.
TEST(ElfExports, FuzzRegressions) {
    const auto dir = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "regressions";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        (void)exportsOf(readFile(entry.path()));
        ++read;
    }
    EXPECT_GT(read, 0);
}

}  // namespace
