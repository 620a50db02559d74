// The mail sender's file operations on ordinary and very long paths.

#include "dialogkit/LongPathFunctions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace dialogkit;

namespace {

// The process id in the root's name keeps test programs running side by side out of each other's
// tree.
class LongPaths : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("dialogkit-longpath-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // no error here.
        fs::remove_all(root);
        // Deeper than the 260 characters an old path could hold.
        deep = root;
        // The separate names stay short, since a file system limits a single name too; only their
        // sum is long. In UTF-8 a level takes 47 bytes plus a slash, so twelve add over 570 bytes.
        for (int i = 0; i < 12; ++i) deep /= "Отчеты клиента за период " + std::to_string(i);
        fs::create_directories(deep);
        ASSERT_GT(deep.string().size(), 260u);
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    static std::string write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path root, deep;
};

}  // namespace

TEST_F(LongPaths, FilesAndFoldersAreToldApart) {
    const std::string file = write(deep / "report.xlsx", "x");
    EXPECT_TRUE(LongFileExists(file));
    EXPECT_FALSE(LongDirectoryExists(file));
    EXPECT_TRUE(LongDirectoryExists(deep.string()));
    EXPECT_FALSE(LongFileExists(deep.string()));
    EXPECT_FALSE(LongFileExists((deep / "missing.xlsx").string()));
    EXPECT_FALSE(LongFileExists("report.xlsx")) << "a relative path is refused";
}

TEST_F(LongPaths, CopyDeleteAndRemoveFolders) {
    const std::string source = write(deep / "a.xlsx", "new");
    const std::string target = write(deep / "b.xlsx", "old");
    // With true as the last argument an existing target makes the copy fail and keeps its bytes;
    // false overwrites it.
    EXPECT_FALSE(LongCopyFile(source, target, true));
    EXPECT_EQ(read(target), "old");
    EXPECT_TRUE(LongCopyFile(source, target, false));
    EXPECT_EQ(read(target), "new");

    EXPECT_FALSE(LongRemoveDir(deep.string())) << "a folder with files stays";
    EXPECT_TRUE(LongDeleteFile("  " + source + " ")) << "blanks around the path are ignored";
    EXPECT_FALSE(LongFileExists(source));
    EXPECT_TRUE(LongDeleteFile(target));
    EXPECT_FALSE(LongDeleteFile(target));
    EXPECT_TRUE(LongRemoveDir(deep.string()));
    EXPECT_FALSE(LongDirectoryExists(deep.string()));
}

TEST_F(LongPaths, FileAgeIsTheLocalDosDateTime) {
    const std::string file = write(deep / "a.xlsx", "x");
    // Stamps the file with a local time; -1 in tm_isdst lets mktime decide on summer time.
    auto setTime = [&](int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        const utimbuf times{std::mktime(&local), std::mktime(&local)};
        ASSERT_EQ(::utime(file.c_str(), &times), 0);
    };
    // The high word holds years since 1980, month and day, the low word hour, minute and half
    // seconds: 2024 is stored as 44 and 31 s as 15. The year 1979 is before the format's first
    // year and gives -1.
    struct Case {
        int year, month, day, hour, minute, second;
        std::int32_t age;
    } cases[] = {
        {1980, 1, 1, 0, 0, 0, std::int32_t((1 << 5 | 1) << 16)},
        {2024, 5, 17, 13, 45, 31,
         std::int32_t(((44 << 9 | 5 << 5 | 17) << 16) | (13 << 11 | 45 << 5 | 15))},
        {1979, 12, 31, 23, 59, 58, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        setTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(LongFileAge(file), c.age);
    }
    EXPECT_EQ(LongFileAge(deep.string()), -1) << "a folder has no file age";
}
