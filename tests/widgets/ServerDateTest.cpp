// The server's date on a fresh stand-in database, on each server kind.
#include "StandInFixture.h"

#include "widgets/ControlFunctions.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace {

class ServerDate : public schematest::StandInTest {};

}  // namespace

TEST_F(ServerDate, IsTheSessionsClock) {
    const auto fixed = core::DateTime::fromDateTime(2025, 2, 28, 13, 45, 10);
    // CLOCK fixes the session's time, and the result must match it down to the time of day,
    // 13:45:10, not just the date.
    session_.setStateValue("CLOCK", core::Variant(fixed));
    EXPECT_EQ(widgets::GetDBCurrDate(session_), fixed);

    // An empty value takes the fixed clock away. Serials count days, so 1.0 allows one day.
    session_.setStateValue("CLOCK", core::Variant());
    const double now = core::DateTime::now().serial();
    EXPECT_NEAR(widgets::GetDBCurrDate(session_).serial(), now, 1.0)
        << "without a fixed clock the server's own time, within a day";
}
