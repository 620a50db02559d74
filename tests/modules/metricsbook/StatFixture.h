#pragma once

// The figures the statistical reports are checked against, written down in StatFixture.cpp: a
// handful of clients, cards, purses, account movements, black-list entries and card events
// that replace the seed's rows of those tables in the test's own database.

namespace db {
class Session;
}

namespace stattest {

// Replaces the rows and commits.
void loadStatFixture(db::Session& session);

}  // namespace stattest
