#pragma once

#include "schema/schema_export.h"

#include "core/DateTime.h"

namespace db {
class Session;
}

namespace schema {

// The month the modules' fixtures are built around (March 2024, the month of seedClock) and the
// archived month of the archive fixture (December 2022).
SCHEMA_EXPORT core::DateTime fixtureMonth();
SCHEMA_EXPORT core::DateTime archiveFixtureMonth();

// Moves the demo database's fixed-date rows into the reports' default period (the current
// month of `today`): every date and time between 2021 and 2024 in any table moves by whole
// months (a month's last day becomes its month's last day, a day past the end of a shorter
// month that month's last day), the fixtures' month
// to the current one and the months before it along; the archived transactions move so that
// the archived month becomes the current one, the service fees' write-offs and their errors so
// that their last month does. Dates outside those years (the seed's own
// activity, which leads up to today, open ends, long past starts) stay. Then every seeded
// transaction without a contract takes its client's contract that covers its date, and the
// firms that trade in the current month become of the firm type "Клиент" (0), the type the
// client lists start on. Commits.
SCHEMA_EXPORT void moveDemoToToday(db::Session& session, core::DateTime today);

}  // namespace schema
