/*
 * Loads small fixture libraries from the build folder and checks which files are accepted, how
 * entries are looked up, and what a refusal tells the user. Opening goes from the name to the file
 * to its contents: a name or link leading out of the folder is an Input error, an absent file a
 * File error, and a file that is no library or lacks a required entry a Format error. The required
 * entries are checked before the library's own start-up code can run.
 */
#include "host/ModuleLibrary.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::filesystem::path kFolder = std::filesystem::path(TESS_TEST_BUILD_DIR) / "modules";

// Hands back the error so that callers can check both category and message. If the file opens
// after all, the test is marked failed and an Internal error with no text is returned, so the
// caller's checks can still run.
core::Error openError(const std::string& fileName) {
    try {
        host::ModuleLibrary::open(kFolder, fileName);
    } catch (const core::Error& e) {
        return e;
    }
    ADD_FAILURE() << fileName << " opened";
    return core::Error(core::ErrorCategory::Internal, "");
}

TEST(ModuleLibrary, LoadsByBareNameAndFindsEntries) {
    auto lib = host::ModuleLibrary::open(kFolder, "FixtureLibrary.so");
    EXPECT_EQ(lib->fileName(), "FixtureLibrary.so");
    auto answer = lib->entry<int (*)()>("fixtureAnswer");
    EXPECT_EQ(answer(), 42);
    // find() answers null for a missing entry, whereas require() throws, as the next test shows.
    EXPECT_EQ(lib->find("NoSuchEntry"), nullptr);
}

TEST(ModuleLibrary, MissingEntryNamesFileAndEntry) {
    auto lib = host::ModuleLibrary::open(kFolder, "FixtureLibrary.so");
    try {
        lib->require("GetServiceList");
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
        EXPECT_NE(e.userMessage().find("\"FixtureLibrary.so\""), std::string::npos);
        EXPECT_NE(e.userMessage().find("\"GetServiceList\""), std::string::npos);
    }
}

TEST(ModuleLibrary, RefusedFilesAreReportedWithTheirName) {
    // The path with ../modules leads to a real library and is refused all the same, because the
    // name must be bare. The message quotes the name as it was given, even when it is empty.
    struct Case {
        const char* name;
        core::ErrorCategory category;
    } cases[] = {
        {"Missing.so", core::ErrorCategory::File},
        {"NotALibrary.so", core::ErrorCategory::Format},
        {"../modules/FixtureLibrary.so", core::ErrorCategory::Input},
        {"/lib/x86_64-linux-gnu/libc.so.6", core::ErrorCategory::Input},
        {"..", core::ErrorCategory::Input},
        {"", core::ErrorCategory::Input},
    };
    for (const auto& c : cases) {
        auto e = openError(c.name);
        EXPECT_EQ(e.category(), c.category) << c.name;
        EXPECT_NE(e.userMessage().find(std::string("\"") + c.name + "\""), std::string::npos)
            << e.userMessage();
    }
    // A failed load leaves the others usable.
    EXPECT_NO_THROW(host::ModuleLibrary::open(kFolder, "FixtureLibrary.so"));
}

TEST(ModuleLibrary, ALinkOutOfTheFolderIsRefusedAndOneWithinItFollowed) {
    const auto root = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "link-folders";
    // Clears what an earlier run left, since creating a link fails when its name is already taken.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "modules");
    std::filesystem::create_directories(root / "elsewhere");
    std::filesystem::copy_file(kFolder / "FixtureLibrary.so", root / "elsewhere" / "Outside.so");
    std::filesystem::copy_file(kFolder / "FixtureLibrary.so", root / "modules" / "Inside.so.1");
    std::filesystem::create_symlink(root / "elsewhere" / "Outside.so", root / "modules" / "Outside.so");
    // A relative link is resolved from the folder that holds it, so this one leads from modules to
    // elsewhere, out of the allowed folder just like the absolute one.
    std::filesystem::create_symlink("../elsewhere/Outside.so", root / "modules" / "Relative.so");
    std::filesystem::create_symlink("Inside.so.1", root / "modules" / "Inside.so");
    for (const char* name : {"Outside.so", "Relative.so"}) {
        try {
            host::ModuleLibrary::open(root / "modules", name);
            ADD_FAILURE() << name << " opened";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Input) << name;
            EXPECT_NE(e.userMessage().find(std::string("\"") + name + "\""), std::string::npos);
        }
    }
    auto lib = host::ModuleLibrary::open(root / "modules", "Inside.so");
    EXPECT_EQ(lib->entry<int (*)()>("fixtureAnswer")(), 42);
    // The folder itself may be reached through a link.
    std::filesystem::create_directory_symlink(root / "modules", root / "linked");
    EXPECT_NO_THROW(host::ModuleLibrary::open(root / "linked", "Inside.so"));
}

TEST(ModuleLibrary, ALibraryWithoutTheRequiredEntriesIsRefusedBeforeItsCodeRuns) {
    ::unsetenv("TESS_STARTUP_LIBRARY_RAN");
    try {
        host::ModuleLibrary::open(kFolder, "StartupLibrary.so", {"GetServiceList"});
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
        EXPECT_NE(e.userMessage().find("\"GetServiceList\""), std::string::npos) << e.userMessage();
    }
    EXPECT_EQ(::getenv("TESS_STARTUP_LIBRARY_RAN"), nullptr) << "the start-up code ran";
    EXPECT_EQ(openError("NotALibrary.so").category(), core::ErrorCategory::Format);
    try {
        host::ModuleLibrary::open(kFolder, "NotALibrary.so", {"GetServiceList"});
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Format);
    }
    // With an entry the library does have, the load goes through and the variable appears. This
    // shows that its absence above was a real sign, and it has to come after that check.
    auto lib = host::ModuleLibrary::open(kFolder, "StartupLibrary.so", {"startupAnswer"});
    EXPECT_NE(::getenv("TESS_STARTUP_LIBRARY_RAN"), nullptr);
    EXPECT_EQ(lib->entry<int (*)()>("startupAnswer")(), 7);
}

TEST(ModuleLibrary, ProgramFolderIsTheTestsFolder) {
    EXPECT_TRUE(std::filesystem::exists(host::programFolder()));
    EXPECT_TRUE(host::isBareFileName("Demo.so"));
    EXPECT_FALSE(host::isBareFileName("sub/Demo.so"));
}

}  // namespace
