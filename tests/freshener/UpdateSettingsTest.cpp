/*
 * Checks how UpdateSettings reads a product's section of the settings file and which files it
 * agrees to open from an update folder. Both tests work on real files in a TempFolder, because the
 * answers depend on what exists on disk and on where links lead. The settings file is written
 * before the UpdateSettings object is made from that folder.
 */
#include "freshener/UpdateSettings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace freshener {
namespace {

TEST(UpdateSettings, ReadsEachProductsSectionAndDropsWhatDoesNotExist) {
    hostshell::test::TempFolder folder("settings");
    folder.write("upd/one/one.ver", "x");
    folder.write("upd/one/setup.deb", "x");
    folder.write("Data/One.VER", "x");
    const std::string upd = (folder / "upd/one").string();
    // One and Slash share the folder upd/one, so their answers differ only through their own keys.
    // Gone points beside it, at a folder that is not created.
    folder.write(UpdateSettings::FileName,
                 "[One]\nFreshenerEnabled=2\nPathLocalUpdate=" + upd +
                     "\nTestVerFile=one.ver\nUpdateFile=setup.deb\n"
                     "[Slash]\nFreshenerEnabled=0\nPathLocalUpdate=" +
                     upd +
                     "/\nTestVerFile=missing.ver\nUpdateFile=missing.deb\n"
                     "[Gone]\nPathLocalUpdate=" +
                     upd + "-gone\nTestVerFile=one.ver\n");
    const UpdateSettings cfg(folder.path());

    // The value 2 counts as enabled just as a 1 would, while 0 does not.
    EXPECT_TRUE(cfg.IsUpdateEnabled("One"));
    EXPECT_TRUE(cfg.IsUpdateEnabled("ONE"));  // sections match without regard to case
    EXPECT_FALSE(cfg.IsUpdateEnabled("Slash"));
    EXPECT_FALSE(cfg.IsUpdateEnabled("Gone"));  // no key: not examined

    EXPECT_EQ(cfg.GetPathLocalUpdate("One"), upd + "/");    // a trailing "/" is added ...
    EXPECT_EQ(cfg.GetPathLocalUpdate("Slash"), upd + "/");  // ... once
    EXPECT_EQ(cfg.GetPathLocalUpdate("Gone"), "");          // no such folder
    EXPECT_EQ(cfg.GetPathLocalUpdate("Nobody"), "");

    EXPECT_EQ(cfg.GetTestVerFile("One"), upd + "/one.ver");
    EXPECT_EQ(cfg.GetTestVerFile("Slash"), "");
    // one.ver does exist in upd/one, but Gone's own folder does not, so nothing is found for it.
    EXPECT_EQ(cfg.GetTestVerFile("Gone"), "");
    EXPECT_EQ(cfg.GetUpdateFile("One"), upd + "/setup.deb");
    EXPECT_EQ(cfg.GetUpdateFile("Slash"), "");
    EXPECT_EQ(cfg.GetUpdateFile("Gone"), "");

    // The installed file is found whatever the letter case of the update's name for it.
    EXPECT_EQ(cfg.FindDataVerFile("one.ver"), (folder / "Data/One.VER").string());
    EXPECT_EQ(cfg.FindDataVerFile("two.ver"), "");
    // An empty name must not match the Data folder itself.
    EXPECT_EQ(cfg.FindDataVerFile(""), "");
}

TEST(UpdateSettings, OnlyDocumentsAndPackagesInsideTheUpdateFolderAreOpened) {
    hostshell::test::TempFolder folder("openable");
    for (const char* name : {"upd/setup.deb", "upd/notes.PDF", "upd/sub/readme.txt",
                             "upd/install.sh", "upd/setup.exe", "upd/noext", "outside.pdf"})
        folder.write(name, "x");
    // Both links lie inside upd and have an accepted extension. Only the place of their target
    // differs, so link.pdf is refused and inner-link.deb accepted.
    std::filesystem::create_symlink(folder / "outside.pdf", folder / "upd/link.pdf");
    std::filesystem::create_symlink(folder / "upd/setup.deb", folder / "upd/inner-link.deb");
    // The extension matches in either letter case and deeper folders are allowed. A path that
    // climbs out through "..", a file that is missing and a folder are refused.
    const struct {
        const char* file;
        bool openable;
    } cases[] = {
        {"upd/setup.deb", true},      {"upd/notes.PDF", true},
        {"upd/sub/readme.txt", true}, {"upd/inner-link.deb", true},
        {"upd/install.sh", false},    {"upd/setup.exe", false},
        {"upd/noext", false},         {"upd/../outside.pdf", false},
        {"upd/link.pdf", false},      {"upd/missing.deb", false},
        {"upd/sub", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateSettings::IsOpenableUpdateFile(folder / c.file, folder / "upd"), c.openable)
            << c.file;
}

}  // namespace
}  // namespace freshener
