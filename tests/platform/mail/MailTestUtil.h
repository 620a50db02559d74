#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace mailtest {

// A letter's bytes with its Date field masked, as the golden files keep it.
inline std::string masked(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex("\r\nDate: [^\r]*\r\n"), "\r\nDate: <masked>\r\n");
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Compares with golden/<name>; TESS_REGENERATE_GOLDEN=1 rewrites it.
inline void expectGolden(const std::string& name, const std::string& bytes) {
    const auto file = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" / name;
    if (std::getenv("TESS_REGENERATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << masked(bytes);
        return;
    }
    EXPECT_EQ(masked(bytes), readBytes(file)) << "golden " << name;
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sets the locale variables the letter's character set follows, for one test.
class LocaleScope {
public:
    explicit LocaleScope(const char* lang) {
        setenv("LANG", lang, 1);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
    }
    ~LocaleScope() { unsetenv("LANG"); }
};

}  // namespace mailtest
