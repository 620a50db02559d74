/*
 * Checks how ini::LocalFolders picks the folder for local settings, finds the user's configuration
 * folder and lets a test replace the result. The environment variables and the override belong to
 * the whole process, so these tests put them back before they end.
 */
#include "ini/LocalFolders.h"

#include "TempFolder.h"

#include <cstdlib>

using ini::LocalFolders;

TEST(LocalFolders, TheProgramFolderWhenWritableElseTheUsersConfigurationFolder) {
    TempFolder dir;
    const auto user = dir / "config";
    writeBytes(dir / "file", "x");
    struct Case {
        const char* name;
        std::filesystem::path program;
        bool local;  // true: local is the program folder
    };
    const Case cases[] = {
        {"writable", dir.path(), true},
        {"missing", dir / "gone", false},
        {"not a folder", dir / "file" / "sub", false},
        {"none", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = LocalFolders::choose(c.program, user);
        // The program folder is reported as given even where local falls back to the user's.
        EXPECT_EQ(f.program, c.program);
        EXPECT_EQ(f.local, c.local ? c.program : user);
        EXPECT_EQ(f.user, user);
    }
}

TEST(LocalFolders, UserConfigurationFolderFollowsXdgConfigHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
    EXPECT_EQ(LocalFolders::userConfigFolder(), "/cfg/home/tessaron");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config in the home
    // folder.
    EXPECT_EQ(LocalFolders::userConfigFolder(),
              std::filesystem::path(std::getenv("HOME")) / ".config" / "tessaron");
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

TEST(LocalFolders, AnOverrideReplacesTheRuleUntilCleared) {
    const LocalFolders fake{"/p", "/l", "/u"};
    LocalFolders::setOverride(fake);
    EXPECT_EQ(LocalFolders::current().local, "/l");
    // Must be cleared here, or later calls of current() in this process would still get the fake
    // folders.
    LocalFolders::setOverride(std::nullopt);
    EXPECT_EQ(LocalFolders::current().program, LocalFolders::programFolder());
    EXPECT_FALSE(LocalFolders::programFolder().empty());
}
