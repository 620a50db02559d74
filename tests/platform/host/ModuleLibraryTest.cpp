#include "host/ModuleLibrary.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kFolder = std::filesystem::path(TESS_TEST_BINARY_DIR) / "modules";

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

TEST(ModuleLibrary, ProgramFolderIsTheTestsFolder) {
    EXPECT_TRUE(std::filesystem::exists(host::programFolder()));
    EXPECT_TRUE(host::isBareFileName("Demo.so"));
    EXPECT_FALSE(host::isBareFileName("sub/Demo.so"));
}

}  // namespace
