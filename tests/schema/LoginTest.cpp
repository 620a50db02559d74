/*
 * Signs in to the test server in good and bad ways and checks what a login sees, may change and
 * leaves behind, then runs the tess-create-db tool as a separate process and signs in to what it
 * made. Connection attempts mostly go through connectError, which turns an outcome into a code,
 * and the tool through runCommand, which gives back its output and exit status. The fixture's
 * session_ stays connected beside the extra sessions, so a change has to be committed before
 * another connection can be expected to see it. Where the embedded server and PostgreSQL store
 * things differently, a test branches or stops early on testserver::onPostgres().
 */
#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace schematest {
namespace {

// Makes one throwaway connection and returns the error code, or 0 when it succeeds. The session is
// local, so it is gone before the caller compares the code. Only DatabaseError is caught; another
// exception would fail the test.
int connectError(const db::ConnectParams& p) {
    try {
        db::Session s;
        s.connect(p);
    } catch (const db::DatabaseError& e) {
        return e.code();
    }
    return 0;
}

TEST_F(StandInTest, LoginFailuresAreClear) {
    // The plain login succeeds first, so each refusal after it can be put down to the one thing
    // that was changed: password, account, schema or server.
    EXPECT_EQ(connectError(as("OPERATOR")), 0);
    EXPECT_EQ(connectError(as("OPERATOR", "wrong")), db::ora::kWrongPassword);
    EXPECT_EQ(connectError(as("LOCKED")), db::ora::kUserLocked);
    EXPECT_EQ(connectError({server(), "OPERATOR", kUserPassword, "TESSARON6"}),
              db::ora::kUnknownSchema);
    EXPECT_EQ(
        connectError({testserver::missingServer(server()), "OPERATOR", kUserPassword, kSchema}),
        db::ora::kServerNotFound);
    EXPECT_EQ(
        connectError({testserver::unreachableServer(server()), "OPERATOR", kUserPassword, kSchema}),
        db::ora::kNoNetwork);
    if (testserver::onPostgres()) return;
    // What follows deletes the embedded server's files, so the fixture's own connection is closed
    // first. The write-ahead log and its shared-memory file go together with the database they
    // belong to.
    session_.disconnect();
    for (const char* f : {"TESSARON5.db", "TESSARON5.db-wal", "TESSARON5.db-shm"}) std::filesystem::remove(server_ / f);
    EXPECT_EQ(connectError(as("OPERATOR")), db::ora::kUnknownSchema) << "a missing schema file";
}

// A session that keeps a change open (a person in the middle of an edit) holds the schema file's
// write lock; another login's own rows do not wait for it, and neither session sees the other's
// work before it is committed.
TEST_F(StandInTest, LoginDoesNotWaitForAnotherSessionsOpenChange) {
    const std::string language = "SELECT APL_LANG_ID FROM SYSUSER WHERE LOGIN = 'OPERATOR'";
    const std::int64_t before = session_.scalar(language).toInt64();
    // Adding 1 makes the new value differ from the old one whatever that was, so the later reads
    // can tell a committed change from an open one. The transaction is left open on purpose until
    // the commit near the end.
    session_.execute("UPDATE SYSUSER SET APL_LANG_ID = :L WHERE LOGIN = 'OPERATOR'",
                     {{"L", before + 1}});
    ASSERT_TRUE(session_.inTransaction());

    db::Session other;
    // The second session signs in as the very login whose row is being changed, which is the case
    // most likely to wait on the open change.
    ASSERT_NO_THROW(other.connect(as("OPERATOR")));
    const core::Variant sid = other.stateValue("SESSION_ID");
    ASSERT_FALSE(sid.isNull());
    // The embedded server keeps the logins' rows in a companion file, a database server in the
    // schema.
    const std::string logins = testserver::onPostgres() ? "" : "LOGINS.";
    // session_ is still inside its transaction and reads through its own connection, so finding
    // the row shows that the other login's sign-in was already committed.
    EXPECT_EQ(
        session_
            .scalar("SELECT LOGIN FROM " + logins + "SESSIONS WHERE SESSION_ID = :S", {{"S", sid}})
            .toString(),
        "OPERATOR");
    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM " + logins + "LOGIN_HISTORY WHERE SESSION_ID = :S",
                          {{"S", sid}})
                  .toInt64(),
              1);
    EXPECT_NE(session_.stateValue("SESSION_ID").toInt64(), sid.toInt64());
    // The open change must not show: the second session still reads the old value, and reads the
    // new one only after the commit below.
    EXPECT_EQ(other.scalar(language).toInt64(), before);

    session_.commit();
    EXPECT_EQ(other.scalar(language).toInt64(), before + 1);
}

// The launcher's checks after connecting, with its own statement texts.
TEST_F(StandInTest, LauncherFindsSchemaUserAndForcedChange) {
    db::Query objectShema(&session_, nullptr, "sqGetObjectShema");
    objectShema.setSql("SELECT 1 \nFROM  ALL_OBJECTS AO\nWHERE AO.OWNER       = UPPER(&Shema)\n"
                       "  AND AO.OBJECT_TYPE = 'VIEW'\n  AND AO.OBJECT_NAME = 'V_SYSUSERS'");
    // The lower-case name matches because the statement upper-cases it. The second name runs the
    // same query to an empty result, which shows that the owner condition really filters.
    objectShema.setMacroText("Shema", "tessaron5");
    objectShema.open();
    EXPECT_EQ(objectShema.rows().size(), 1u);
    objectShema.setMacroText("Shema", "OTHER");
    objectShema.open();
    EXPECT_EQ(objectShema.rows().size(), 0u);

    db::Query user(&session_, nullptr, "sqGetUserInShema");
    user.setSql("SELECT VSU.LOGIN, VSU.ID\n  FROM &SHEMA.v_Sysusers VSU\n WHERE VSU.LOGIN = :pUser");
    user.setSchema(kSchema);
    user.setParam("pUser", "FORCED");
    user.open();
    ASSERT_EQ(user.rows().size(), 1u);

    db::StoredProc request(&session_, nullptr, "ospRequest");
    // The name is given with the XXX prefix and setShemaComponent then puts it under the schema,
    // so that call has to come before execute.
    request.setProcName("XXX.Request");
    db::setShemaComponent(request, kSchema);
    // Trailing arguments may be null or left out: this call passes four, the next ones three and
    // two. RESULT is 1 for an object that exists and 0 for one that does not.
    request.setValues({"COLUMN", "SYSUSER", "FORCE_PASS_CHANGE", core::Variant()});
    request.execute();
    EXPECT_EQ(request.param("RESULT").value.toInt64(), 1);
    request.setValues({"COLUMN", "SYSUSER", "NO_SUCH_COLUMN"});
    request.execute();
    EXPECT_EQ(request.param("RESULT").value.toInt64(), 0);
    // A table name with a second statement in it is answered with 0, like any other unknown name.
    request.setValues({"COLUMN", "SYSUSER; DROP TABLE SYSUSER", "ID"});
    request.execute();
    EXPECT_EQ(request.param("RESULT").value.toInt64(), 0);
    request.setValues({"PACKAGE", "MENUPACK"});
    request.execute();
    EXPECT_EQ(request.param("RESULT").value.toInt64(), 1);

    db::Query force(&session_, nullptr, "sqCheckForcePassChange");
    force.setSql("SELECT VSU.ID, VSU.LOGIN, VSU.FORCE_PASS_CHANGE\n  FROM &SHEMA.v_Sysusers_2 VSU\n"
                 " WHERE VSU.LOGIN = :pUser");
    force.setSchema(kSchema);
    // One query object serves both logins; the parameter is replaced and open runs it again. The
    // second login guards against a view that reports the flag for everybody.
    for (auto [login, expected] : {std::pair{"FORCED", 1}, std::pair{"OPERATOR", 0}}) {
        force.setParam("pUser", login);
        force.open();
        EXPECT_EQ(force.rows().value(0, "FORCE_PASS_CHANGE").toInt64(), expected) << login;
    }
}

TEST_F(StandInTest, CurrentConfigurationOfTheUser) {
    struct Case {
        const char* login;
        const char* password;
        const char* name;
        std::int64_t access, admin;
    } cases[] = {{"ADMIN", kAdminPassword, "Иванов И.И.", 1, 1},
                 {"OPERATOR", kUserPassword, "Петрова М.С.", 2, 0}};
    for (const Case& c : cases) {
        // No user is passed to GET_CURRCONFIG, so its answer can come only from the session it
        // runs on; each case therefore signs in by itself.
        db::Session s;
        s.connect(as(c.login, c.password));
        db::StoredProc config(&s, nullptr, "GET_CURRCONFIG");
        config.setProcName("XXX.GET_CURRCONFIG");
        db::setShemaComponent(config, s.schema());
        config.execute();
        EXPECT_EQ(config.param("PUSER").value.toString(), c.name);
        EXPECT_EQ(config.param("PACCESSLIST").value.toInt64(), c.access);
        EXPECT_EQ(config.param("PSYSDBA").value.toInt64(), c.admin);
    }
}

TEST_F(StandInTest, ForcedPasswordChange) {
    db::Session forced;
    forced.connect(as("FORCED"));
    const std::int64_t id = userId("FORCED");
    db::Package employe(&forced, nullptr, "pckPacEmp", "XXX.EMPLOYEPACK");
    db::setShemaComponent(employe, forced.schema());
    // PRESULT tells the outcome without an exception: 0 for an unchanged or empty password, 1 once
    // a new one is accepted.
    EXPECT_EQ(employe.execProc("ALTER_USER", {id, "FORCED", kUserPassword, 0}).byName("PRESULT").value.toInt64(), 0)
        << "the same password is refused";
    EXPECT_EQ(employe.execProc("ALTER_USER", {id, "FORCED", "", 0}).byName("PRESULT").value.toInt64(), 0);
    EXPECT_EQ(employe.execProc("ALTER_USER", {id, "FORCED", "new-password-1", 0}).byName("PRESULT").value.toInt64(), 1);
    // The forced-change flag is cleared by a separate call. Both changes are then committed,
    // because the checks further down use new connections and session_.
    employe.execProc("DISABLE_FORCE_PSW_CHANGE", {id});
    forced.commit();
    // A try block is used instead of EXPECT_THROW because the error's code and detail are both
    // examined. FAIL ends the test if the call goes through.
    try {
        employe.execProc("ALTER_USER", {userId("ADMIN"), "ADMIN", "taken-over", 0});
        FAIL() << "only an administrator changes another user's password";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20031);
        EXPECT_EQ(e.detail().find("taken-over"), std::string::npos) << "the password stays out of the detail";
    }
    forced.disconnect();
    // The old password must now be refused as a wrong one and the new one accepted; either check
    // alone would miss a change that merely added a second password.
    EXPECT_EQ(connectError(as("FORCED")), db::ora::kWrongPassword);
    EXPECT_EQ(connectError(as("FORCED", "new-password-1")), 0);
    EXPECT_EQ(session_.scalar("SELECT FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE LOGIN = 'FORCED'").toInt64(), 0);
    if (testserver::onPostgres()) return;  // the server keeps its roles' verifiers itself
    auto stored = session_.scalar("SELECT PASSWORD_HASH FROM DB_ACCOUNT WHERE LOGIN = 'FORCED'").toString();
    EXPECT_EQ(stored.find("new-password-1"), std::string::npos);
}

// Runs a shell command, returns its standard output and puts its exit code in status. Standard
// error is caught only when the command itself redirects it with 2>&1. If the shell cannot be
// started, status keeps the caller's value, which is why callers begin with -1. The output is read
// to its end before pclose, so a long one cannot block the command on a full pipe.
std::string runCommand(const std::string& command, int& status) {
    std::string output;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    status = WEXITSTATUS(pclose(p));
    return output;
}

TEST_F(StandInTest, DemoDatabaseCommand) {
    // The logins of a database server are the cluster's, where the template's exist already.
    const std::string tool = std::string(TESS_BIN_DIR) + "/tess-create-db" +
                             (testserver::onPostgres() ? " --take-existing-logins" : "");
    const std::filesystem::path folder(TESS_TEST_SCRATCH_DIR);
    // The process id in the folder names keeps test runs going on at the same time out of each
    // other's databases.
    const std::string tag = std::to_string(getpid());
    const std::string demo = testserver::freshServer(folder / ("demo-" + tag));
    int status = -1;
    // With umask 022 new files would be readable by group and others, so the permission checks
    // below can pass only if the tool restricts them itself.
    runCommand(
        "umask 022; TESS_ADMIN_PASSWORD='given-password-42' " + tool + " --server '" + demo + "'",
        status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(connectError({demo, "ADMIN", "given-password-42", kSchema}), 0);
    EXPECT_EQ(connectError({demo, "ADMIN", "wrong", kSchema}), db::ora::kWrongPassword);
    if (!testserver::onPostgres()) {
        std::ifstream f(std::filesystem::path(demo) / "TESSARON5.db", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        EXPECT_EQ(bytes.find("given-password-42"), std::string::npos) << "no clear password in the file";
        // The password hashes, the cards' codes and the passports are their owner's alone,
        // whatever the umask: the folder and every database in it (the logins' and the
        // counters' companions, the journals).
        namespace fs = std::filesystem;
        EXPECT_EQ(fs::status(demo).permissions(), fs::perms::owner_all);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(demo)) {
            SCOPED_TRACE(entry.path().filename().string());
            if (!entry.is_regular_file()) continue;
            ++files;
            EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
        }
        // Without a lower bound the loop would also pass on an empty folder.
        EXPECT_GE(files, 2);
    }
    // The same seed gives the same figures (the demo's fixtures of the reports, clients 901 and
    // up, and the discount tariffs' transactions, 90001 and up, stand beside it).
    db::Session demoSession;
    demoSession.connect({demo, "ADMIN", "given-password-42", kSchema});
    // The count and both sums are joined into one text, so a single comparison covers all three.
    // The two conditions leave out the extra demo fixtures, which the test's own database need not
    // have.
    const std::string figures =
        "SELECT COUNT(*) || '/' || SUM(AFTER_SUMPRICE) || '/' || SUM(AMOUNT) FROM TRN "
        "WHERE ID_CLIENT < 900 AND ID < 90000";
    EXPECT_EQ(demoSession.scalar(figures).toString(), session_.scalar(figures).toString());
    demoSession.disconnect();

    runCommand("TESS_ADMIN_PASSWORD='given-password-42' " + tool + " --server '" + demo + "' 2>&1",
               status);
    EXPECT_EQ(status, 1) << "an existing schema is never overwritten";
    testserver::removeServer(demo);

    // Without a password one is generated and printed once.
    const std::string second = testserver::freshServer(folder / ("second-" + tag));
    // With the variable removed and standard input empty, the tool has no source for a password
    // and must make one up.
    std::string out = runCommand(
        "env -u TESS_ADMIN_PASSWORD " + tool + " --empty --server '" + second + "' </dev/null",
        status);
    ASSERT_EQ(status, 0);
    auto at = out.find("(shown once): ");
    ASSERT_NE(at, std::string::npos) << out;
    // The marker text is 14 characters long, so the password starts at at + 14. Everything after
    // it is taken and only trailing line ends are cut, so the password has to be the last thing
    // printed. If nothing follows the marker, the result is empty and the length check fails.
    std::string generated = out.substr(at + 14);
    generated.erase(generated.find_last_not_of("\r\n") + 1);
    EXPECT_GE(generated.size(), 12u);
    EXPECT_EQ(connectError({second, "ADMIN", generated, kSchema}), 0);
    testserver::removeServer(second);
    // An unknown option prints the usage text at the very start of the output and exits with 2,
    // distinct from the 1 of a refused creation.
    EXPECT_EQ(runCommand(tool + " --bogus 2>&1", status).find("usage"), 0u);
    EXPECT_EQ(status, 2);
}

// A schema that an earlier build made is brought to this build's version by its owner, once;
// the sessions of its users go on reading it.
TEST_F(StandInTest, AnOlderSchemaIsUpgradedByItsOwner) {
    // The tool works on the fixture's own server while session_ stays connected to it.
    const std::string tool =
        std::string(TESS_BIN_DIR) + "/tess-create-db --server '" + server() + "'";
    // Both lambdas query again on each call, so the same session observes the schema before,
    // during and after the upgrade.
    auto version = [&] { return session_.scalar("SELECT VERSION FROM SCHEMA_INFO").toInt64(); };
    auto clientIndexes = [&] {
        return session_
            .scalar(
                testserver::onPostgres()
                    ? "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'tessaron5' AND "
                      "indexname = 'client_by_kind'"
                    : "SELECT COUNT(*) FROM TESSARON5.sqlite_master WHERE name = 'CLIENT_BY_KIND'")
            .toInt64();
    };
    EXPECT_EQ(version(), schema::currentSchemaVersion())
        << "a new schema is at the current version";
    EXPECT_EQ(clientIndexes(), 1);
    // The fixed order by WHO and ID lets the two result sets be compared row by row.
    const std::string clients = "SELECT C.WHO, C.ID FROM V_CLIENTS C ORDER BY C.WHO, C.ID";
    const auto before = session_.fetch(clients);

    // The schema as the first version left it.
    const std::string older =
        "DROP INDEX TESSARON5.CLIENT_BY_KIND; UPDATE TESSARON5.SCHEMA_INFO SET VERSION = 1";
    // PostgreSQL gets the script through a superuser connection. The embedded server runs it on
    // session_, where it must be committed: the tool is another process and would otherwise not
    // see the old version.
    if (testserver::onPostgres()) {
        testserver::superuserIn(server(), older);
    } else {
        session_.connection().executeScript(older);
        session_.commit();
    }
    // These two checks make sure the step back really took place; otherwise the upgrade below
    // could pass by doing nothing.
    ASSERT_EQ(version(), 1);
    ASSERT_EQ(clientIndexes(), 0);

    int status = -1;
    std::string out = runCommand(tool + " --upgrade 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("from version 1 to " + std::to_string(schema::currentSchemaVersion())),
              std::string::npos)
        << out;
    EXPECT_EQ(version(), schema::currentSchemaVersion());
    EXPECT_EQ(clientIndexes(), 1);
    const auto after = session_.fetch(clients);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.value(i, "ID").toInt64(), before.value(i, "ID").toInt64()) << i;

    // Once is enough; a schema that is not there is told.
    out = runCommand(tool + " --upgrade 2>&1", status);
    // A repeated upgrade is a success that merely reports the version, whereas an unknown schema
    // name exits with 1.
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("is at version"), std::string::npos) << out;
    out = runCommand(tool + " --schema NOSUCH --upgrade 2>&1", status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("does not exist"), std::string::npos) << out;
}

}  // namespace
}  // namespace schematest
