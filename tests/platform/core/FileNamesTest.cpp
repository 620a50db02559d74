/*
 * Checks the helpers that clean, shorten and complete file paths, and those that list, delete and
 * replace files on disk. The first tests compare strings only; the later ones build small folders
 * under the scratch directory, call a helper and look at what is left. Length limits are tested
 * both in characters and in bytes, because Cyrillic letters take two bytes in UTF-8.
 */
#include "core/FileNames.h"
#include "core/ReplaceFile.h"
#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Counts code points, not bytes, since the path limit is given in characters.
std::size_t characters(const std::string& s) { return core::toCodePoints(s).size(); }

}  // namespace

TEST(FileNames, PathCharacterChecks) {
    EXPECT_FALSE(core::CheckCharOfPathName(""));
    EXPECT_FALSE(core::CheckCharOfPathName("/home/a|b"));
    // The backslash is refused, while the colon in the next check is allowed.
    EXPECT_FALSE(core::CheckCharOfPathName("C:\\Reports"));
    EXPECT_TRUE(core::CheckCharOfPathName("/home/user/Отчёты:2024"));
    std::string path = "/ho*me/a?b\"<>|\r\n\\c";
    // Edits the string in place and removes the characters without a substitute; the slashes stay,
    // so the folders survive.
    core::DelInvalidCharOfPathName(path);
    EXPECT_EQ(path, "/home/abc");
    EXPECT_NE(core::InvalidCharsOfEMailName.find(' '), std::string_view::npos);
    EXPECT_NE(core::InvalidCharsOfEMailName.find('/'), std::string_view::npos);
}

TEST(FileNames, GetFullPath) {
    const std::string cwd = fs::current_path().string();
    // The result ends in exactly one slash, whether or not the input had one, so a file name can
    // be appended directly. Relative paths start from the current folder, and ".." is resolved.
    EXPECT_EQ(core::GetFullPath("reports"), cwd + "/reports/");
    EXPECT_EQ(core::GetFullPath("/tmp/a/../b"), "/tmp/b/");
    EXPECT_EQ(core::GetFullPath("/tmp/b/"), "/tmp/b/");
    EXPECT_EQ(core::GetFullPath(""), "/");
}

TEST(FileNames, Cleaning) {
    // With true the drive colon and the backslash survive, but a later colon does not; with false
    // both are replaced as well. Each bad character becomes one underscore, so "[1]|*?" turns into
    // "_1____".
    EXPECT_EQ(core::ReplaceInvalidPathChars("C:\\a:b[1]|*?.txt", true), "C:\\a_b_1____.txt");
    EXPECT_EQ(core::ReplaceInvalidPathChars("C:\\a:b", false), "C__a_b");
    EXPECT_EQ(core::ReplaceInvalidPathChars("Отчёт\t№1", false), "Отчёт\t№1");
    EXPECT_EQ(core::ValidateFolderPath("/home/u/a:b/c\\d"), "/home/u/a_b/c_d");
    // Only the last part of the path is changed: the folder "my docs" keeps its space.
    EXPECT_EQ(core::ValidateFileName("/my docs/отчёт за 2024 [1].xlsx"),
              "/my docs/отчёт_за_2024__1_.xlsx");
    EXPECT_EQ(core::ValidateFileName("/tmp/a b:c\r.txt"), "/tmp/a_b_c_.txt");
    // As a name ".." would mean the parent folder, so its dots are replaced, though the dot before
    // an extension stays.
    EXPECT_EQ(core::ValidateFileName("/tmp/.."), "/tmp/__");
    EXPECT_EQ(core::ValidateFileName("name"), "name");
}

TEST(FileNames, ShortenFilePath) {
    EXPECT_EQ(core::ShortenFilePath("/tmp/report.xlsx"), "/tmp/report.xlsx");
    const std::string longBase(300, 'a');
    const std::string cut = core::ShortenFilePath("/tmp/" + longBase + ".xlsx");
    // The base name gives way and the extension stays: "/tmp/" and ".xlsx" take 5 characters each,
    // which leaves 208 of the 300 letters.
    EXPECT_EQ(cut.size(), 218u);
    EXPECT_EQ(cut.substr(cut.size() - 5), ".xlsx");
    EXPECT_EQ(core::ShortenFilePath("/tmp/" + longBase).size(), 218u);  // no extension
    // A folder that leaves no room: the name goes to the root.
    const std::string deepFolder = "/" + std::string(230, 'f') + "/";
    // The folder alone has 232 characters, more than the whole path may have.
    EXPECT_EQ(core::ShortenFilePath(deepFolder + longBase + ".xlsx"),
              "/" + std::string(210, 'a') + ".xlsx");
    // A long folder and a short name: folder levels are dropped until it fits.
    const std::string levels = "/" + std::string(100, 'x') + "/" + std::string(100, 'y') + "/" +
                               std::string(100, 'z') + "/";
    // The full path would have 315 characters; without the last folder it has 214, so one level is
    // enough.
    EXPECT_EQ(core::ShortenFilePath(levels + "report.xlsx"),
              "/" + std::string(100, 'x') + "/" + std::string(100, 'y') + "/report.xlsx");
    // Cyrillic names: 218 characters, but at most 255 bytes in the file name.
    std::string cyr;
    // 250 letters of two bytes make 500 bytes, so here the byte limit of the name bites before the
    // limit in characters.
    for (int i = 0; i < 250; ++i) cyr += "ж";
    const std::string shortened = core::ShortenFilePath("/tmp/" + cyr + ".xlsx");
    const std::string name = fs::path(shortened).filename().string();
    EXPECT_LE(name.size(), 255u);
    // U+FFFD would be the sign of a letter cut between its two bytes.
    EXPECT_TRUE(core::toCodePoints(name).find(U'\uFFFD') == std::u32string::npos);
    EXPECT_EQ(name.substr(name.size() - 5), ".xlsx");
    EXPECT_LE(characters(shortened), 218u);
}

TEST(FileNames, UniqueNamesListingAndDeletion) {
    const fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "filenames";
    // Clears what an earlier run left behind, which would change both the listing and the unique
    // names.
    fs::remove_all(dir);
    // A folder whose name fits the mask; it must not turn up among the listed files.
    fs::create_directories(dir / "sub.xlsx");
    for (const char* n : {"r.xlsx", "r0.xlsx", "B.XLSX", "c.zip", ".hidden.xlsx", "d.txt"})
        std::ofstream(dir / n) << "x";
    EXPECT_EQ(core::UniqueFileName((dir / "new.xlsx").string()), (dir / "new.xlsx").string());
    // The name is taken, and so is "r0.xlsx", the first one tried, so the counter goes on to 1.
    EXPECT_EQ(core::UniqueFileName((dir / "r.xlsx").string()), (dir / "r1.xlsx").string());

    const std::string d = dir.string() + "/";
    // Files come mask by mask, sorted within each, so "c.zip" is last although "c" sorts before
    // "r". The mask ignores case and also finds hidden files.
    const std::vector<std::string> expected = {d + ".hidden.xlsx", d + "B.XLSX", d + "r.xlsx",
                                               d + "r0.xlsx", d + "c.zip"};
    EXPECT_EQ(core::ListFiles(dir.string(), "*.xlsx,*.zip"), expected);
    // The names are given as comma text, in which an item may be quoted. A file that does not
    // exist is passed over without stopping the rest.
    core::DeleteFilesText("\"" + d + "r.xlsx\"," + d + "c.zip," + d + "missing.txt");
    EXPECT_FALSE(fs::exists(dir / "r.xlsx"));
    EXPECT_FALSE(fs::exists(dir / "c.zip"));
    EXPECT_TRUE(fs::exists(dir / "d.txt"));
}

TEST(FileNames, ProgramFolder) {
    EXPECT_TRUE(fs::exists(core::ExeDir() + "/test_core"));
    EXPECT_EQ(core::HelpFilePath(""), "");
    EXPECT_EQ(core::HelpFilePath("no-such-help.chm"), "");
}

TEST(FileNames, AFinishedTemporaryReplacesItsTargetAndAFailedMoveLeavesNeither) {
    const fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "put-in-place";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder" / "inside");
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the file is moved.
    const auto write = [](const fs::path& file, const char* text) { std::ofstream(file) << text; };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(dir / "report.xlsx", "old");
    write(dir / "report.xlsx.tmp", "new");
    // The result is an error, so false means success.
    EXPECT_FALSE(core::putInPlace(dir / "report.xlsx.tmp", dir / "report.xlsx"));
    EXPECT_EQ(read(dir / "report.xlsx"), "new");
    EXPECT_FALSE(fs::exists(dir / "report.xlsx.tmp"));
    // A folder that is not empty cannot be replaced by a file: the folder stays, the
    // temporary goes.
    write(dir / "folder.tmp", "new");
    EXPECT_TRUE(core::putInPlace(dir / "folder.tmp", dir / "folder"));
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));
}

// A text as one part of a name: brackets become parentheses, what does not read well goes.
TEST(FileNames, KeepNameCharsKeepsWhatReadsWellInAName) {
    // Letters of other alphabets and accented ones are kept, and so is "Ё", which CleanName drops.
    // Quotes, semicolons, slashes and dots are removed without a substitute, so "Ёлка.xlsx" loses
    // the dot of its extension: the function is meant for a part of a name, not for a complete
    // one.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"[12] Группа №5", "(12) Группа №5"}, {"ООО \"Сосед\"; ИП/Иванов", "ООО Сосед ИПИванов"},
        {"a-b_c, d (e)", "a-b_c, d (e)"},     {"Ёлка.xlsx*?", "Ёлкаxlsx"},
        {"Straße Ωμέγα", "Straße Ωμέγα"},     {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::KeepNameChars(c.text), c.kept) << c.text;
}
