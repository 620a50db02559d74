// The multi-user server under load: many sessions log in, mark rows, run the month's turnover
// and commit at once; a client killed in the middle of a transaction leaves nothing locked.
#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/PasswordHash.h"
#include "db/Session.h"

#include "schema/engine/Turnover.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace schematest {
namespace {

using Clock = std::chrono::steady_clock;

const char* kGuid = "{5A1C0C54-0000-4000-8000-00000000AD00}";

// How long the twenty sessions work: 15 seconds in the suite, TESS_LOAD_SECONDS=60 for the full
// minute.
std::chrono::seconds loadDuration() {
    const char* text = std::getenv("TESS_LOAD_SECONDS");
    return std::chrono::seconds(text && *text ? std::atoi(text) : 15);
}

void mark(db::Session& s, const char* list, const std::string& row) {
    db::Package marks(&s, nullptr, "TEMP_SELECT_PACK", std::string(kSchema) + ".TEMP_SELECT_PACK");
    marks.execProc("INS_ORDER_LINES_REPORT", {kGuid, list, row});
}

// A login's marks of a list, as the login itself reads them (nobody else may).
std::set<std::string> marksOf(const db::ConnectParams& login, const char* list) {
    db::Session s;
    s.connect(login);
    const db::RowSet rows = s.fetch(
        "SELECT X.ROWID_QUERY FROM X$ORDER_LINES_REPORT X WHERE X.GUID_SERVICE = :G AND "
        "X.NAME_QUERY = :Q",
        {{"G", kGuid}, {"Q", list}});
    std::set<std::string> out;
    for (const auto& row : rows.rows())
        EXPECT_TRUE(out.insert(row[0].toString()).second) << "doubled";
    return out;
}

// The situations two sessions may meet; each says what happened and what to do. Two sessions
// marking the same row, or logging in at the same moment, meet no unique key: a refusal for one
// is a fault.
bool isClearConflict(const db::DatabaseError& e) {
    switch (e.code()) {
        case db::ora::kResourceBusy:
        case 60:    // deadlock
        case 8177:  // changed by another session at the same time
            return std::string(e.what()).find("again") != std::string::npos;
        default:
            return false;
    }
}

// Two logins, ten sessions each: the sessions of one login mark rows of the same list and meet
// each other's uncommitted marks.
TEST_F(StandInTest, TwentySessionsAtOnceLoseNothingAndLeaveNothingLocked) {
    // Sign-ins take the time of the real password work: with the tests' light hashes the twenty
    // sessions would sign in far more often than people do.
    struct RealPasswordWork {
        RealPasswordWork() { db::PasswordHash::setWork(db::PasswordHash::kIterations); }
        ~RealPasswordWork() { db::PasswordHash::setWork(kPasswordWork); }
    } realPasswordWork;
    const auto from = core::DateTime::fromDate(2024, 1, 1);
    const auto to = core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59, 999);
    const std::size_t turnoverRows =
        schema::engine::turnoverByClientService(session_, from, to).size();

    // A client killed in the middle of its transaction: its marks are undone and hold no lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            db::Session s;
            s.connect(as("OPERATOR"));
            db::Transaction t(s);
            for (int row = 1; row <= 5; ++row) mark(s, "qKilled", std::to_string(row));
            (void)!write(ready[1], "+", 1);
            pause();
        } catch (...) {
        }
        _exit(1);
    }
    close(ready[1]);
    char answer = 0;
    const bool marked = read(ready[0], &answer, 1) == 1;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    ASSERT_TRUE(marked) << "the client to be killed did not get as far as marking";
    {
        db::Session s;
        s.connect(as("OPERATOR"));
        EXPECT_TRUE(marksOf(as("OPERATOR"), "qKilled").empty())
            << "the killed client's marks stayed";
        const auto start = Clock::now();
        db::Transaction t(s);
        for (int row = 1; row <= 5; ++row) EXPECT_NO_THROW(mark(s, "qKilled", std::to_string(row)));
        t.commit();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(4))
            << "waited for a dead client's lock";
    }

    struct Login {
        const char* name;
        const char* password;
        std::set<std::string> committed;  // rows marked by transactions that committed
    };
    Login logins[] = {{"OPERATOR", kUserPassword, {}}, {"ADMIN", kAdminPassword, {}}};
    std::mutex mutex;
    int commits = 0, conflicts = 0, refusedLogins = 0;
    std::vector<std::string> unclear;
    const auto deadline = Clock::now() + loadDuration();
    std::vector<std::thread> sessions;
    for (int i = 0; i < 20; ++i) {
        sessions.emplace_back([&, i] {
            Login& login = logins[i % 2];
            std::mt19937 random(i);
            std::uniform_int_distribution<int> rowOf(1, 400);
            while (Clock::now() < deadline) {
                std::set<std::string> rows;
                while (rows.size() < 5) rows.insert(std::to_string(rowOf(random)));
                db::Session s;
                try {
                    s.connect(as(login.name, login.password));
                } catch (const db::DatabaseError& e) {
                    std::lock_guard lock(mutex);
                    ++refusedLogins;
                    unclear.push_back(std::string("login refused: ") + e.what());
                    continue;
                }
                try {
                    db::Transaction t(s);
                    for (const auto& row : rows) mark(s, "qLoad", row);
                    const std::size_t turnover =
                        schema::engine::turnoverByClientService(s, from, to).size();
                    t.commit();
                    std::lock_guard lock(mutex);
                    ++commits;
                    login.committed.insert(rows.begin(), rows.end());
                    if (turnover != turnoverRows)
                        unclear.push_back("turnover rows " + std::to_string(turnover));
                } catch (const db::DatabaseError& e) {
                    std::lock_guard lock(mutex);
                    ++conflicts;
                    if (!isClearConflict(e))
                        unclear.push_back(std::to_string(e.code()) + ": " + e.what());
                }
            }
        });
    }
    for (auto& session : sessions) session.join();

    RecordProperty("commits", commits);
    RecordProperty("conflicts", conflicts);
    RecordProperty("refused_logins", refusedLogins);
    EXPECT_GT(commits, 20);
    EXPECT_TRUE(unclear.empty()) << unclear.front();
    for (const Login& login : logins)
        EXPECT_EQ(marksOf(as(login.name, login.password), "qLoad"), login.committed) << login.name;
    if (testserver::onPostgres()) {
        EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM pg_locks WHERE NOT granted").toInt64(), 0);
    }
}

}  // namespace
}  // namespace schematest
