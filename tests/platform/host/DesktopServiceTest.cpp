/*
 * Checks that the desktop service can be swapped for a recording one, and that both report what
 * keeps them from opening or printing. The fake keeps the calls made through the shared instance;
 * failures come as core::Error and are judged by category and user message. Instance, language and
 * PATH belong to the whole process, so a test that changes them puts them back at its end.
 */
#include "host/DesktopService.h"
#include "host/QtDesktopService.h"
#include "host/RecordingDesktopService.h"

#include "core/Error.h"
#include "core/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using host::DesktopService;
using host::RecordingDesktopService;

TEST(DesktopService, TheInstanceIsReplaceable) {
    DesktopService& desktop = DesktopService::instance();
    EXPECT_NE(dynamic_cast<host::QtDesktopService*>(&desktop), nullptr);

    RecordingDesktopService fake;
    DesktopService::setInstance(&fake);
    DesktopService::instance().openFile("/tmp/r.xlsx");
    DesktopService::instance().printFile("/tmp/r.xlsx", "Office", 2);
    // Null brings back the default service. This has to happen before fake goes out of scope, or
    // the shared instance would be a destroyed object.
    DesktopService::setInstance(nullptr);
    EXPECT_EQ(&DesktopService::instance(), &desktop);

    ASSERT_EQ(fake.calls().size(), 2u);
    EXPECT_EQ(fake.calls()[0].kind, RecordingDesktopService::Call::Kind::Open);
    EXPECT_EQ(fake.calls()[1].printer, "Office");
    EXPECT_EQ(fake.calls()[1].copies, 2);
}

TEST(DesktopService, PrintingWithoutAnOfficeSuiteSaysSo) {
    RecordingDesktopService fake;
    fake.setOfficeInstalled(false);
    EXPECT_FALSE(fake.canPrint());
    try {
        fake.printFile("/tmp/r.xlsx", "", 1);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::External);
        EXPECT_NE(e.userMessage().find("No office suite is installed"), std::string::npos);
    }
    // A refused print leaves no recorded call behind.
    EXPECT_TRUE(fake.calls().empty());
}

TEST(DesktopService, OpeningAMissingFileFailsBeforeTheDesktopIsAsked) {
    host::QtDesktopService desktop;
    EXPECT_THROW(desktop.openFile("/nonexistent/report.xlsx"), core::Error);
}

// Without xdg-open nothing on a Linux desktop opens a file: the user is told, in the interface's
// language, which program and package are missing and where the report is.
TEST(DesktopService, OpeningWithoutTheDesktopOpenerNamesWhatIsMissing) {
    const std::string report =
        (std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "opener-test.xlsx").string();
    // The file has to exist, since a missing one fails before the desktop is asked.
    std::ofstream(report) << "report";
    // Copied into a string because a later setenv() may invalidate the pointer that getenv() gave.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Pointing PATH at a folder without programs hides xdg-open on machines that have it.
    setenv("PATH", (std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "no-programs").c_str(), 1);
    struct Case {
        core::Language language;
        const char* expected;
    } cases[] = {
        {core::Language::Russian, "не установлена программа xdg-open (пакет xdg-utils)"},
        {core::Language::English, "the program xdg-open (package xdg-utils) is not installed"},
    };
    host::QtDesktopService desktop;
    for (const Case& c : cases) {
        core::Texts::setLanguage(c.language);
        try {
            desktop.openFile(report);
            ADD_FAILURE() << "opened without xdg-open";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::External);
            EXPECT_NE(e.userMessage().find(c.expected), std::string::npos) << e.userMessage();
            EXPECT_NE(e.userMessage().find(report), std::string::npos) << e.userMessage();
        }
    }
    core::Texts::setLanguage(core::Language::Russian);
    setenv("PATH", savedPath.c_str(), 1);
}
