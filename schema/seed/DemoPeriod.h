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

// The first day of the reports' default period on a demo made at `today`: the month before
// today's, the period a workstation's report windows open on unless its settings say otherwise.
SCHEMA_EXPORT core::DateTime demoReportMonth(core::DateTime today);

// Moves the demo database's fixed-date rows into the reports' default period (the month before
// that of `today`, demoReportMonth): every date and time between 2021 and 2024 in any table
// moves by whole months (a month's last day becomes its month's last day, a day past the end of
// a shorter month that month's last day), the fixtures' month to the default period's and the
// months before and after it along; the archived transactions move so that the archived month
// becomes the default period's, the service fees' write-offs and their errors so that their
// last month does. Dates outside those years (the seed's own activity, which leads up to today,
// open ends, long past starts) stay. What happened after the fixtures' month and would now lie
// after `today` (a sale, a write-off, a notice ...) happens at `today` instead; the seed's cash
// collections of this month (hours before `today`) stand a month earlier too. Then every
// seeded transaction without a contract takes its client's contract that covers its date, and
// the firms that trade in the default period become of the firm type "Клиент" (0), the type
// the client lists start on. Commits.
SCHEMA_EXPORT void moveDemoToToday(db::Session& session, core::DateTime today);

}  // namespace schema
