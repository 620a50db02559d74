// The session lists (X$... tables keyed by SESSION_ID) live as long as their session: a closing
// session empties them, a login empties those of sessions that ended without closing (a killed
// program), and each is found through an index led by SESSION_ID.
#include "StandInFixture.h"

#include "schema/core/RowDeletes.h"
#include "schema/core/SessionLists.h"

#include "core/TextUtils.h"
#include "db/DatabaseError.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace schematest {
namespace {

using Clock = std::chrono::steady_clock;

// Compares two views of the session lists: the one the schema code works with, and the one the
// database's own catalogue gives. The helpers put a row in each list for a session and then render
// the rows left as one text, so a whole set of tables is checked with a single string comparison.
// Sessions end here either by disconnecting or by having their process killed, and the texts taken
// before and after show whose rows went.
class SessionListsTest : public StandInTest {
protected:
    bool onServer() { return session_.dialect() == "postgresql"; }

    // The session lists as the catalogue itself names them, apart from the code under test.
    std::vector<std::string> catalogueLists() {
        // Both queries sort by name, because the texts and vectors built from this result are
        // compared element by element.
        const std::string sql =
            onServer()
                ? "SELECT upper(C.relname) FROM pg_class C JOIN pg_attribute A ON A.attrelid = "
                  "C.oid AND A.attname = 'session_id' AND NOT A.attisdropped WHERE "
                  "C.relnamespace = current_schema()::regnamespace AND C.relkind = 'r' AND "
                  "C.relname LIKE 'x$%' ORDER BY 1"
                : std::string("SELECT upper(M.name) FROM ") + kSchema +
                      ".sqlite_master M WHERE M.type = 'table' AND M.name LIKE 'X$%' AND EXISTS "
                      "(SELECT 1 FROM pragma_table_info(M.name, '" +
                      kSchema + "') C WHERE upper(C.name) = 'SESSION_ID') ORDER BY 1";
        const db::RowSet rows = session_.fetch(sql);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows.row(i)[0].toString());
        return out;
    }

    // Only the first column of an index counts: indkey[0] on the server, seqno 0 on the embedded
    // database. An index on (ID, SESSION_ID) would not do.
    bool hasIndexLedBySession(const std::string& table) {
        const std::string sql =
            onServer()
                ? "SELECT COUNT(*) FROM pg_index I JOIN pg_class C ON C.oid = I.indrelid JOIN "
                  "pg_attribute A ON A.attrelid = C.oid AND A.attnum = I.indkey[0] WHERE "
                  "C.relnamespace = current_schema()::regnamespace AND C.relname = lower(:T) AND "
                  "A.attname = 'session_id'"
                : std::string("SELECT COUNT(*) FROM pragma_index_list(:T, '") + kSchema +
                      "') I, pragma_index_info(I.name, '" + kSchema +
                      "') C WHERE C.seqno = 0 AND upper(C.name) = 'SESSION_ID'";
        return session_.scalar(sql, {{"T", table}}).toInt64() > 0;
    }

    // A row in every session list for the session `s`, of the kind each column takes.
    static void fillEveryList(db::Session& s) {
        // The tables come from the code under test, while everyList() takes them from the
        // catalogue. A list the code does not know gets no row here and shows up as a difference
        // there.
        for (const std::string& table : schema::sessionListTables(s)) {
            std::string names, values;
            db::Binds binds;
            for (const db::Column& column : s.describe("SELECT * FROM " + table)) {
                // The name is taken from the number of binds so far, so the bind must be pushed
                // last. Two columns give "VALUES (:V0, :V1)".
                const std::string bind = "V" + std::to_string(binds.size());
                names += (names.empty() ? "" : ", ") + column.name;
                values += (values.empty() ? ":" : ", :") + bind;
                // A 1 stands for any column that none of the branches below claims.
                core::Variant value(std::int64_t(1));
                if (core::sameText(column.name, "SESSION_ID"))
                    value = s.stateValue("SESSION_ID");
                else if (column.type == db::ColumnType::Text)
                    value = core::Variant("x");
                else if (column.type == db::ColumnType::DateTime)
                    value = core::Variant(core::DateTime::fromDate(2024, 1, 1));
                binds.push_back({bind, value});
            }
            s.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", binds);
        }
        // Without the commit other connections would not see the rows, and a killed program's rows
        // would be rolled back instead of staying behind.
        s.commit();
    }

    // The lists that keep rows of the session `sid`, as "TABLE=count" texts; the server's
    // superuser counts them there, since a login sees the rows of its own session only.
    std::string listedRowsOf(std::int64_t sid) {
        std::string found;
        if (!onServer()) {
            for (const std::string& table : catalogueLists()) {
                const std::int64_t n =
                    session_
                        .scalar("SELECT COUNT(*) FROM " + table + " WHERE SESSION_ID = :S",
                                {{"S", sid}})
                        .toInt64();
                // Tables without rows are left out, so a session whose lists are all empty gives
                // an empty text.
                if (n > 0) found += table + "=" + std::to_string(n) + " ";
            }
            return found;
        }
        // A DO block returns no result, so it hands its counts back in the text of an exception it
        // raises on purpose.
        try {
            testserver::superuserIn(
                server(),
                std::string("SET search_path TO ") + kSchema +
                    "; DO $$ DECLARE T TEXT := ''; N BIGINT; K RECORD; BEGIN FOR K IN SELECT "
                    "C.relname FROM pg_class C JOIN pg_attribute A ON A.attrelid = C.oid AND "
                    "A.attname = 'session_id' WHERE C.relnamespace = "
                    "current_schema()::regnamespace "
                    "AND C.relkind = 'r' AND C.relname LIKE 'x$%' ORDER BY 1 LOOP EXECUTE "
                    "format('SELECT COUNT(*) FROM %I WHERE SESSION_ID = " +
                    std::to_string(sid) +
                    "', K.relname) INTO N; IF N > 0 THEN T := T || upper(K.relname) || '=' || N "
                    "|| ' '; END IF; END LOOP; RAISE EXCEPTION 'ROWS[%]', T; END $$");
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            const auto from = text.rfind("ROWS[");  // after the statement's own text
            const auto to = text.find(']', from);
            // An error without the marker is a real failure of the statement and goes on to the
            // test.
            if (from == std::string::npos || to == std::string::npos) throw;
            // The 5 is the length of "ROWS[": from "ROWS[X$TEMP_ID=1 ]" comes "X$TEMP_ID=1 ", with
            // the same trailing space as on the embedded path.
            return text.substr(from + 5, to - from - 5);
        }
        return found;
    }

    // The text listedRowsOf() gives when each list holds n rows, in the same order and with the
    // same trailing space. It suits n above 0 only, since empty tables are not listed there.
    std::string everyList(std::int64_t n) {
        std::string all;
        for (const std::string& table : catalogueLists())
            all += table + "=" + std::to_string(n) + " ";
        return all;
    }

    // Until the server has seen the end of a killed session's connection.
    void waitForEndOf(std::int64_t sid) {
        if (!onServer()) return;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The session counts as alive while an advisory lock with its id as objid is held; the
        // server drops such locks when the connection's backend ends. After ten seconds the wait
        // ends without an error, and the checks that follow decide.
        while (session_.scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                               "objsubid = 2 AND classid::BIGINT = 1397030912 AND objid::BIGINT "
                               "= :S",
                               {{"S", sid}})
                       .toInt64() > 0 &&
               Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

// A program of its own that logs in, fills every list, tells its session and waits to be killed.
struct ListsClient {
    // Stays -1 when fork fails, which killListsClient() must not pass on: kill(-1) would signal
    // every process it may reach.
    pid_t pid = -1;
    std::int64_t session = 0;
};

ListsClient startListsClient(const db::ConnectParams& login, void (*fill)(db::Session&)) {
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe");
    ListsClient client;
    client.pid = fork();
    if (client.pid == 0) {
        close(channel[0]);
        try {
            // The child opens a connection of its own, as those inherited through fork are still
            // in use by the parent.
            db::Session s;
            s.connect(login);
            fill(s);
            const std::int64_t sid = s.stateValue("SESSION_ID").toInt64();
            (void)!write(channel[1], &sid, sizeof sid);
            // Keeps the session open and its rows in place until the signal comes.
            pause();
        } catch (...) {
        }
        // Leaves without running the exit handlers and static destructors copied from the test
        // program.
        _exit(1);
    }
    // The parent must drop its write end, or the read below would never see the end of the pipe
    // when the child fails before writing.
    close(channel[1]);
    // Blocks until the child has filled and committed its lists. A child that failed leaves 0,
    // which the tests reject.
    if (read(channel[0], &client.session, sizeof client.session) != sizeof client.session)
        client.session = 0;
    close(channel[0]);
    return client;
}

void killListsClient(const ListsClient& client) {
    if (client.pid <= 0) return;
    kill(client.pid, SIGKILL);
    // Reaps the child, so the process is gone on return; the server may notice the lost connection
    // later, hence waitForEndOf().
    waitpid(client.pid, nullptr, 0);
}

TEST_F(SessionListsTest, EveryListIsKnownFromTheCatalogueAndIndexedBySession) {
    const std::vector<std::string> lists = catalogueLists();
    EXPECT_EQ(schema::sessionListTables(session_), lists);
    // Fixed names guard the catalogue query itself: two empty results would also compare equal
    // above.
    for (const char* named : {"X$BGLPACK_VALUE", "X$COMP_WORK", "X$TEMP_CLIENT_NAME", "X$TEMP_ID",
                              "X$TEMP_SECONDARY_TEXT", "X$ZQK_TRADE_HOUSE"})
        EXPECT_NE(std::find(lists.begin(), lists.end(), named), lists.end()) << named;
    EXPECT_EQ(std::find(lists.begin(), lists.end(), "X$ORDER_LINES_REPORT_T"), lists.end())
        << "the marks belong to the user, not to a session";
    for (const std::string& table : lists)
        EXPECT_TRUE(hasIndexLedBySession(table)) << table << " has no index led by SESSION_ID";
}

TEST_F(SessionListsTest, AClosingSessionLeavesNoRowInAnyList) {
    fillEveryList(session_);
    const std::int64_t admin = session_.stateValue("SESSION_ID").toInt64();
    db::Session op;
    op.connect(as("OPERATOR"));
    fillEveryList(op);
    const std::int64_t sid = op.stateValue("SESSION_ID").toInt64();
    // Proves that the rows were there, since otherwise the empty text expected after the
    // disconnect would mean nothing.
    ASSERT_EQ(listedRowsOf(sid), everyList(1));
    schema::deleteRows(op, "X$TEMP_ID", "SESSION_ID = :S", {{"S", sid}});  // left open
    // The session closes with the deletion above still uncommitted, and its lists must be emptied
    // all the same.
    op.disconnect();
    EXPECT_EQ(listedRowsOf(sid), "");
    EXPECT_EQ(listedRowsOf(admin), everyList(1)) << "another session's lists stay";
}

// Two programs fill the lists; one is killed. The next login empties the killed one's lists and
// leaves those of the living program and of this one. A login does not wait for another
// session's open change to do it.
TEST_F(SessionListsTest, AKilledSessionsListsAreEmptiedAtTheNextLogin) {
    db::Session keeper;
    keeper.connect(as("OPERATOR"));
    fillEveryList(keeper);
    const std::int64_t kept = keeper.stateValue("SESSION_ID").toInt64();
    const ListsClient killed = startListsClient(as("OPERATOR"), fillEveryList);
    // Must log in before the kill: a later login would empty the killed program's lists too early
    // for the check that follows it.
    const ListsClient living = startListsClient(as("OPERATOR"), fillEveryList);
    ASSERT_GT(killed.session, 0);
    ASSERT_GT(living.session, 0);
    killListsClient(killed);
    waitForEndOf(killed.session);
    EXPECT_EQ(listedRowsOf(killed.session), everyList(1)) << "nothing is emptied before a login";

    // Sets the column to its own value, so no data changes, but the transaction stays open over
    // the OPERATOR row while that user logs in.
    session_.execute("UPDATE SYSUSER SET APL_LANG_ID = APL_LANG_ID WHERE LOGIN = 'OPERATOR'");
    const auto start = Clock::now();
    {
        db::Session during;
        ASSERT_NO_THROW(during.connect(as("OPERATOR")));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "a login waited for an open change";
    // Ends the open change, so that the next login meets no pending transaction from this session.
    session_.commit();

    db::Session next;
    next.connect(as("OPERATOR"));
    EXPECT_EQ(listedRowsOf(killed.session), "");
    EXPECT_EQ(listedRowsOf(living.session), everyList(1)) << "a living program's lists stay";
    EXPECT_EQ(listedRowsOf(kept), everyList(1)) << "a living session's lists stay";
    // The living program is killed only after its rows were counted, as it has to be running
    // during that login.
    killListsClient(living);
}

}  // namespace
}  // namespace schematest
