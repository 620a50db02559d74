#include "host/DesktopService.h"
#include "host/QtDesktopService.h"
#include "host/RecordingDesktopService.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using host::DesktopService;
using host::RecordingDesktopService;

TEST(DesktopService, TheInstanceIsReplaceable) {
    DesktopService& desktop = DesktopService::instance();
    EXPECT_NE(dynamic_cast<host::QtDesktopService*>(&desktop), nullptr);

    RecordingDesktopService fake;
    DesktopService::setInstance(&fake);
    DesktopService::instance().openFile("/tmp/r.xlsx");
    DesktopService::instance().printFile("/tmp/r.xlsx", "Office", 2);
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
    EXPECT_TRUE(fake.calls().empty());
}

TEST(DesktopService, OpeningAMissingFileFailsBeforeTheDesktopIsAsked) {
    host::QtDesktopService desktop;
    EXPECT_THROW(desktop.openFile("/nonexistent/report.xlsx"), core::Error);
}
