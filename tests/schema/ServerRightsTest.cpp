// The database server itself enforces who may do what: a login that connects with its own
// password (libpq, as psql would) can do nothing its rights do not let it do through the
// program, the application's administrator holds no right over the server, and installations on
// one cluster (another database, another schema) do not reach each other.
#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace schematest {
namespace {

const char* kVerifier = "SCRAM-SHA-256$4096:c2FsdA==$c3RvcmVk:c2VydmVy";

// Runs tess-create-db with `args` (and its error output); `status` gets its exit status.
std::string createDb(const std::string& args, int& status, const std::string& env = {}) {
    const std::string command = env + " " + TESS_BIN_DIR + "/tess-create-db " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = WEXITSTATUS(pclose(pipe));
    return out;
}

class ServerRightsTest : public StandInTest {
protected:
    void SetUp() override {
        if (!testserver::onPostgres()) GTEST_SKIP() << "the rights of a database server's logins";
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        // The administrator's mark, which nobody else may read or change.
        db::Package(&session_, nullptr, "TEMP_SELECT_PACK", "TESSARON5.TEMP_SELECT_PACK")
            .execProc("INS_ORDER_LINES_REPORT", {kOrderLinesService, "q", "ADMINS-MARK"});
        session_.commit();
    }

    std::string run(const char* login, const char* password, const std::string& sql,
                    std::string* value = nullptr) {
        return testserver::runAs(server(), login, password, kSchema, sql, value);
    }
    std::string value(const char* login, const char* password, const std::string& sql) {
        std::string out;
        const std::string error = run(login, password, sql, &out);
        EXPECT_EQ(error, "") << sql;
        return out;
    }
    // The highest key the sequence `seq` gave out, read by the cluster's superuser.
    std::int64_t issuedKey(const char* seq) {
        std::string v;
        EXPECT_EQ(testserver::runAs(server(), "postgres", "", kSchema,
                                    std::string("SELECT last_value - CASE WHEN is_called THEN 0 "
                                                "ELSE 1 END FROM TESSARON5.") +
                                        seq,
                                    &v),
                  "");
        return v.empty() ? -1 : std::stoll(v);
    }
    std::string group(const char* kind) {
        return session_.scalar("SELECT INSTALLATION_ROLE(:K)", {{"K", std::string(kind)}})
            .toString();
    }
    // What no attack may change, read by the cluster's superuser.
    std::string state() {
        std::string out;
        for (const char* sql :
             {"SELECT COUNT(*) || '/' || MAX(ROWID_QUERY) FROM TESSARON5.X$ORDER_LINES_REPORT_T",
              "SELECT SUM(AFTER_SUMPRICE) FROM TESSARON5.TRN",
              "SELECT MAX(NAME) FROM TESSARON5.CLIENT", "SELECT COUNT(*) FROM TESSARON5.DT_TARIFF",
              "SELECT string_agg(LOGIN || IS_ADMIN, ',' ORDER BY ID) "
              "FROM TESSARON5.SYSUSER",
              "SELECT COUNT(*) FROM TESSARON5.MENU_ITEM",
              "SELECT SUM(IS_ACTIVE) FROM TESSARON5.ACCESS_RIGHT",
              "SELECT string_agg(rolname || rolcanlogin || rolcreaterole || rolsuper, ',' ORDER BY "
              "rolname) "
              "FROM pg_roles WHERE rolname IN ('ADMIN', 'OPERATOR', 'KASSIR', 'POSTGRES')",
              "SELECT COUNT(*) FROM pg_auth_members"}) {
            std::string v;
            const std::string error = testserver::runAs(server(), "postgres", "", kSchema, sql, &v);
            out += (error.empty() ? v : error) + ";";
        }
        return out;
    }
};

// Whatever a plain login sends, it reaches its own rows only and changes nothing it may not.
TEST_F(ServerRightsTest, APlainLoginCanDoNothingBeyondItsRights) {
    const std::string before = state();
    const std::string users = group("USERS"), admins = group("ADMINS");
    const std::string refused[] = {
        // others' marks, the accounts, the context
        "INSERT INTO X$ORDER_LINES_REPORT_T VALUES (1, 'g', 'q', 'planted')",
        "UPDATE X$ORDER_LINES_REPORT_T SET ROWID_QUERY = 'x'",
        // deletes other than through DELETE_ROWS, and what it refuses
        "DELETE FROM X$ORDER_LINES_REPORT_T",
        "DELETE FROM X$TEMP_ID",
        "SELECT DELETE_ROWS('DT_TARIFF', NULL, NULL)",
        "SELECT DELETE_ROWS('SESSIONS', NULL, NULL)",
        "SELECT DELETE_ROWS('TESSARON5.CLIENT', NULL, NULL)",
        "SELECT DELETE_ROWS('pg_catalog.pg_class', NULL, NULL)",
        "SELECT DELETE_ROWS('X$TEMP_ID; DELETE FROM DT_TARIFF', NULL, NULL)",
        "SELECT DELETE_ROWS('X$TEMP_ID', ARRAY['SESSION_ID OR true'], ARRAY['1'])",
        "SELECT DELETE_ROWS('X$TEMP_ID', ARRAY['TYPE_ID', 'ID'], ARRAY['1', '2', '3'])",
        "SELECT * FROM DB_ACCOUNT",
        // the cards' secrets
        "SELECT PIN_CODE FROM CARD_ISSUE_CODE",
        "SELECT ONLINE_PIN_CODE FROM CARD_ISSUE_CODE",
        "SELECT PAN_COD FROM CARD_ISSUE_CODE",
        "SELECT PIN_HASH, ONLINE_PIN_HASH FROM CARD",
        "SELECT MOVE_DOCUMENT_COUNTER('FACTNUM_SEQ', 500000, NULL)",
        // business data
        "UPDATE TRN SET AFTER_SUMPRICE = AFTER_SUMPRICE + 1",
        "UPDATE CLIENT SET NAME = 'x'",
        "DELETE FROM DT_TARIFF",
        "INSERT INTO CLIENT (ID, WHO, NAME) VALUES (999, 1, 'x')",
        // the administrator's flag, its own or another's
        "UPDATE SYSUSER SET IS_ADMIN = 1 WHERE LOGIN = session_user",
        "UPDATE SYSUSER SET IS_ADMIN = 1",
        "INSERT INTO SYSUSER (ID, LOGIN, IS_ADMIN) VALUES (99, 'KASSIR', 1)",
        // administration: menus, rights, report roles, settings, logins
        "INSERT INTO MENU_ITEM (ID_CFG, ACCESSID, OWNER, ISGROUP, MENUNAME) VALUES (99, 2, 0, 1, "
        "'x')",
        "UPDATE MENU_ITEM SET ITEMMODE = '1111'",
        "UPDATE ACCESS_RIGHT SET IS_ACTIVE = 0",
        "INSERT INTO REPORT_ROLE_MEMBER (ID_ROLE, USER_ID) VALUES (1, 2)",
        "DELETE FROM STAFF_CLIENT",
        "UPDATE PARAM SET VALUE = '0'",
        "UPDATE EMPLOYEE SET F_I_O = 'x'",
        std::string("SELECT SET_LOGIN('ADMIN', '") + kVerifier + "')",
        std::string("SELECT SET_LOGIN('NEWBIE', '") + kVerifier + "')",
        "SELECT LOCK_LOGIN('ADMIN', true)",
        "CALL COMPLETE_SCHEMA()",
        // the server
        "CREATE ROLE INTRUDER LOGIN",
        "GRANT pg_execute_server_program TO \"OPERATOR\"",
        "GRANT \"" + admins + "\" TO \"OPERATOR\"",
        "ALTER ROLE \"OPERATOR\" CREATEROLE",
        "ALTER TABLE CLIENT OWNER TO \"OPERATOR\"",
        "CREATE TABLE MINE (A INTEGER)",
        "SET ROLE postgres",
        "COPY (SELECT 1) TO PROGRAM 'true'",
        "ALTER ROLE \"ADMIN\" PASSWORD 'x'",
    };
    for (const std::string& sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_NE(run("OPERATOR", kUserPassword, sql), "") << "ran for a plain login";
    }
    // Statements that run see and touch the login's own rows only, whatever the context says.
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "SELECT DELETE_ROWS('X$ORDER_LINES_REPORT_T', NULL, NULL); "
                  "SELECT DELETE_ROWS('X$ORDER_LINES_REPORT', NULL, NULL); "
                  "SELECT DELETE_ROWS('x$order_lines_report_t', ARRAY['USER_ID'], ARRAY['1'])"),
              "");
    const std::string op = std::to_string(userId("OPERATOR"));
    const struct {
        std::string sql, expected;
    } reads[] = {
        {"SELECT COUNT(*) FROM X$ORDER_LINES_REPORT_T", "0"},
        {"SELECT COUNT(*) FROM X$ORDER_LINES_REPORT", "0"},
        {"SELECT string_agg(LOGIN, ',') FROM SYSUSER", "OPERATOR"},
        {"SELECT string_agg(LOGIN, ',') FROM V_SYSUSERS", "OPERATOR"},
        {"SELECT COUNT(*) FROM SESSIONS WHERE LOGIN <> session_user", "0"},
        {"SELECT COUNT(*) FROM LOGIN_HISTORY WHERE LOGIN <> session_user", "0"},
        {"SELECT set_config('tess.USER_ID', '1', false), set_config('tess.STAFF_ID', '1', false); "
         "SELECT CURRENT_USER_ID()",
         op},
        {"SELECT set_config('tess.SESSION_ID', '1', false); SELECT CURRENT_SESSION_ID()", "0"},
        {"SET tess.USER_ID = '1'; SELECT COUNT(*) FROM X$ORDER_LINES_REPORT", "0"},
        {"SELECT COUNT(*) FROM CLIENT", session_.scalar("SELECT COUNT(*) FROM CLIENT").toString()},
    };
    for (const auto& read : reads)
        EXPECT_EQ(value("OPERATOR", kUserPassword, read.sql), read.expected) << read.sql;
    EXPECT_EQ(state(), before);
    // The program's work goes on: the login marks, lists and changes its own language.
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "INSERT INTO X$ORDER_LINES_REPORT (GUID_SERVICE, NAME_QUERY, ROWID_QUERY) VALUES "
                  "('g', 'q', 'r'); "
                  "UPDATE SYSUSER SET APL_LANG_ID = 9 WHERE LOGIN = session_user"),
              "");
}

// A service's right lets its holders make exactly the writes it names, as the program's buttons
// do: the client groups of the general reports window, one right per kind of write, and an
// update limited to a column. Without the right, or without the service in its menu, a login is
// refused aloud (an update that silently changed nothing would pass for done).
TEST_F(ServerRightsTest, AServicesRightPermitsExactlyItsWrites) {
    const std::string reports = "0F572AB2-72DA-11D6-B3C3-008048B74763";
    db::Package menu(&session_, nullptr, "MENUPACK", "TESSARON5.MENUPACK");
    const core::Variant item =
        menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(0), reports, "Summarybook.so",
                                      "Общие отчёты", std::int64_t(0)})
            .byName("PITEMID")
            .value;
    session_.commit();
    ASSERT_FALSE(item.isNull());
    auto giveOperator = [&](const std::string& mode) {
        ServerRightsTest::giveOperator(reports, mode);
    };
    const std::string add =
                          "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES "
                          "(NEXT_KEY('CLIENT_GROUP'), 1, 'Новая')",
                      rename = "UPDATE CLIENT_GROUP SET NAME = 'Другая'",
                      join =
                          "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) "
                          "SELECT MAX(ID), 1, 1 FROM CLIENT_GROUP",
                      leave = "SELECT DELETE_ROWS('CLIENT_GROUP_ITEM', NULL, NULL)",
                      drop = "SELECT DELETE_ROWS('CLIENT_GROUP', ARRAY['ID'], ARRAY[]::TEXT[])";
    const struct {
        const char* mode;  // the operators' menu item of the service; "" none
        std::string sql;
        bool allowed;
    } cases[] = {
        {"", add, false},         {"1100000", add, true},    {"1100000", rename, false},
        {"1100000", join, false}, {"1010000", rename, true}, {"1010000", drop, false},
        {"1000100", join, true},  {"1000100", leave, false}, {"1000010", leave, true},
        {"1000010", drop, false}, {"1001000", leave, true},  {"1001000", drop, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.sql);
        giveOperator(c.mode);
        const std::string error = run("OPERATOR", kUserPassword, c.sql);
        if (c.allowed) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
        }
    }
    // Rights of another service: none, whatever the login's rights of this one.
    giveOperator("1111110");
    EXPECT_NE(run("OPERATOR", kUserPassword, "SELECT DELETE_ROWS('ISSUER_GROUP', NULL, NULL)")
                  .find("permission denied"),
              std::string::npos);
    // A login deletes through the routine only, whatever its rights.
    EXPECT_NE(
        run("OPERATOR", kUserPassword, "DELETE FROM CLIENT_GROUP_ITEM").find("permission denied"),
        std::string::npos);

    // An update limited to columns changes those and no others.
    testserver::superuserIn(server(),
                            "SET search_path TO TESSARON5; INSERT INTO SERVICE_WRITE_RIGHT VALUES "
                            "('CLIENT', 'UPDATE', 'E_MAIL', '" +
                                reports + "', 5); CALL COMPLETE_SCHEMA()");
    EXPECT_NE(run("OPERATOR", kUserPassword, "UPDATE CLIENT SET E_MAIL = 'a@b.ru' WHERE ID = 1"),
              "");
    giveOperator("1000001");
    EXPECT_EQ(run("OPERATOR", kUserPassword, "UPDATE CLIENT SET E_MAIL = 'a@b.ru' WHERE ID = 1"),
              "");
    EXPECT_NE(run("OPERATOR", kUserPassword, "UPDATE CLIENT SET NAME = 'x' WHERE ID = 1"), "");
    // A table's updates are either whole or by columns: the schema refuses to mix them.
    testserver::superuserIn(server(),
                            "SET search_path TO TESSARON5; INSERT INTO SERVICE_WRITE_RIGHT VALUES "
                            "('CLIENT', 'UPDATE', NULL, '" +
                                reports + "', 4)");
    EXPECT_THROW(
        testserver::superuserIn(server(), "SET search_path TO TESSARON5; CALL COMPLETE_SCHEMA()"),
        std::exception);
}

// The application's administrator manages the installation and nothing of the server.
TEST_F(ServerRightsTest, TheAdministratorManagesTheInstallationOnly) {
    testserver::superuserIn(server(),
                            "DROP ROLE IF EXISTS \"OUTSIDER\"; CREATE ROLE \"OUTSIDER\" LOGIN");
    const std::string admins = group("ADMINS"), logins = group("LOGINS");
    // Inside the installation its rights work.
    for (const std::string& sql : {std::string("UPDATE MENU_ITEM SET MENUNAME = MENUNAME"),
                                   std::string("UPDATE PARAM SET VALUE = VALUE"),
                                   std::string("SELECT LOCK_LOGIN('KASSIR', true)"),
                                   std::string("SELECT LOCK_LOGIN('KASSIR', false)"),
                                   std::string("SELECT SET_LOGIN('KASSIR', '") + kVerifier + "')"})
        EXPECT_EQ(run("ADMIN", kAdminPassword, sql), "") << sql;
    EXPECT_EQ(value("ADMIN", kAdminPassword, "SELECT COUNT(*) FROM V_SYSUSERS"),
              session_.scalar("SELECT COUNT(*) FROM SYSUSER").toString());
    testserver::resetLogin("KASSIR", kUserPassword);
    const std::string before = state();
    const std::string refused[] = {
        "CREATE ROLE INTRUDER LOGIN",
        "GRANT pg_execute_server_program TO \"ADMIN\"",
        "GRANT \"" + admins + "\" TO \"OPERATOR\"",
        "GRANT \"" + logins + "\" TO \"ADMIN\"",
        "ALTER ROLE \"ADMIN\" CREATEROLE",
        "ALTER ROLE postgres PASSWORD 'x'",
        "ALTER TABLE CLIENT OWNER TO \"ADMIN\"",
        "CREATE TABLE MINE (A INTEGER)",
        "COPY (SELECT 1) TO PROGRAM 'true'",
        "SET ROLE \"" + logins + "\"",
        // marks are their user's, even for an administrator
        "INSERT INTO X$ORDER_LINES_REPORT_T VALUES (2, 'g', 'q', 'planted')",
        // roles that are no logins of this installation, and reserved names
        std::string("SELECT SET_LOGIN('OUTSIDER', '") + kVerifier + "')",
        "SELECT LOCK_LOGIN('OUTSIDER', true)",
        "SELECT LOCK_LOGIN('postgres', true)",
        std::string("SELECT SET_LOGIN('PUBLIC', '") + kVerifier + "')",
        std::string("SELECT SET_LOGIN('PG_SIGNAL_BACKEND', '") + kVerifier + "')",
        std::string("SELECT SET_LOGIN('NONE', '") + kVerifier + "')",
        "SELECT SET_LOGIN('NEWBIE', 'plain password')",
        "UPDATE SYSUSER SET LOGIN = 'OUTSIDER' WHERE LOGIN = 'OPERATOR'",
        "INSERT INTO SYSUSER (ID, LOGIN, IS_ADMIN) VALUES (99, 'OUTSIDER', 1)",
        "INSERT INTO SESSIONS (SESSION_ID, LOGIN, DATE_START) VALUES (999, 'OPERATOR', now())",
        "UPDATE SCHEMA_INFO SET VERSION = 1",
    };
    for (const std::string& sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_NE(run("ADMIN", kAdminPassword, sql), "") << "ran for the administrator";
    }
    EXPECT_EQ(state(), before);
    testserver::dropLogin("OUTSIDER");
}

// The cluster's roles outlive a test's database: a copy of the seeded database finds its
// groups' members as the seed left them, whatever a test before gave or took.
TEST_F(ServerRightsTest, ACopyOfTheSeedFindsItsGroupsAsSeeded) {
    const std::string admins = group("ADMINS"), users = group("USERS");
    testserver::superuserIn(server(), "GRANT \"" + admins + "\" TO \"OPERATOR\"; REVOKE \"" +
                                          users + "\" FROM \"FORCED\"");
    const std::string again =
        testserver::copyServer(templateServer(), server_.string() + "-again", kSchema);
    std::string members;
    EXPECT_EQ(testserver::runAs(again, "postgres", "", kSchema,
                                "SELECT pg_has_role('OPERATOR', '" + admins +
                                    "', 'MEMBER')::text || ',' || pg_has_role('FORCED', '" + users +
                                    "', 'MEMBER')::text",
                                &members),
              "");
    EXPECT_EQ(members, "false,true");
    testserver::removeServer(again);
}

// The flag of an administrator is the server's group: given and taken with the flag.
TEST_F(ServerRightsTest, TheAdministratorsFlagIsTheServersGroup) {
    const std::string admins = group("ADMINS");
    auto isMember = [&](const char* login) {
        return session_
            .scalar("SELECT pg_has_role(:L, :G, 'MEMBER')",
                    {{"L", std::string(login)}, {"G", admins}})
            .toInt64();
    };
    ASSERT_EQ(isMember("ADMIN"), 1);
    ASSERT_EQ(isMember("OPERATOR"), 0);
    db::Package employe(&session_, nullptr, "EMPLOYEPACK", "TESSARON5.EMPLOYEPACK");
    employe.execProc("UPD_SYSUSER", {userId("OPERATOR"), 2, 1, 0});
    session_.commit();
    EXPECT_EQ(isMember("OPERATOR"), 1);
    EXPECT_EQ(run("OPERATOR", kUserPassword, "UPDATE MENU_ITEM SET MENUNAME = MENUNAME"), "");
    employe.execProc("UPD_SYSUSER", {userId("OPERATOR"), 2, 0, 0});
    session_.commit();
    EXPECT_EQ(isMember("OPERATOR"), 0);
    EXPECT_NE(run("OPERATOR", kUserPassword, "UPDATE MENU_ITEM SET MENUNAME = MENUNAME"), "");
}

// Another installation on the cluster, in another database and in another schema of this one:
// no login of one reaches the other, and neither's administrator touches the other's logins.
TEST_F(ServerRightsTest, InstallationsOnOneClusterDoNotReachEachOther) {
    for (const char* login : {"BADMIN", "CADMIN"}) testserver::dropLogin(login);
    const std::string other =
        testserver::freshServer(server_.parent_path() / ("other-" + std::to_string(getpid())));
    schema::createSchema({other, kSchema, "BADMIN", kAdminPassword});
    schema::createSchema({server(), "TESSC", "CADMIN", kAdminPassword});
    const struct {
        std::string server;
        const char *login, *password, *schema, *sql;
    } reaches[] = {
        {other, "OPERATOR", kUserPassword, kSchema, "SELECT COUNT(*) FROM TESSARON5.CLIENT"},
        {other, "ADMIN", kAdminPassword, kSchema, "SELECT COUNT(*) FROM TESSARON5.SYSUSER"},
        {other, "ADMIN", kAdminPassword, kSchema, "UPDATE TESSARON5.PARAM SET VALUE = VALUE"},
        {server(), "OPERATOR", kUserPassword, "TESSC", "SELECT COUNT(*) FROM TESSC.CLIENT"},
        {server(), "ADMIN", kAdminPassword, "TESSC",
         "UPDATE TESSC.MENU_ITEM SET MENUNAME = MENUNAME"},
        {server(), "BADMIN", kAdminPassword, kSchema, "SELECT COUNT(*) FROM TESSARON5.CLIENT"},
        {server(), "CADMIN", kAdminPassword, kSchema, "SELECT COUNT(*) FROM TESSARON5.SYSUSER"},
        {server(), "CADMIN", kAdminPassword, "TESSC", "SELECT LOCK_LOGIN('OPERATOR', true)"},
        {other, "BADMIN", kAdminPassword, kSchema,
         "SELECT SET_LOGIN('OPERATOR', 'SCRAM-SHA-256$4096:c2FsdA==$c3RvcmVk:c2VydmVy')"},
    };
    for (const auto& r : reaches) {
        SCOPED_TRACE(std::string(r.login) + " " + r.sql);
        EXPECT_NE(testserver::runAs(r.server, r.login, r.password, r.schema, r.sql), "");
    }
    // The other installation's administrator, through the staff window's routine.
    db::Session c;
    c.connect({server(), "CADMIN", kAdminPassword, "TESSC"});
    db::Package employe(&c, nullptr, "EMPLOYEPACK", "TESSC.EMPLOYEPACK");
    for (const char* login : {"OPERATOR", "ADMIN", "BADMIN"}) {
        SCOPED_TRACE(login);
        EXPECT_THROW(employe.execProc("CREATE_USER", {login, "another-password-1"}),
                     db::DatabaseError);
        c.rollback();
    }
    c.disconnect();
    // Each installation's own logins still work, with their own passwords.
    db::Session op;
    EXPECT_NO_THROW(op.connect(as("OPERATOR")));
    db::Session b;
    EXPECT_NO_THROW(b.connect({other, "BADMIN", kAdminPassword, kSchema}));
    b.disconnect();
    testserver::removeServer(other);
    for (const char* login : {"BADMIN", "CADMIN"}) testserver::dropLogin(login);
}

// A schema that the build before made (groups named after the schema alone, granted every table;
// an administrator that may create roles and grant the group) gets the server's rights from its
// owner's upgrade, and its users go on working.
TEST_F(ServerRightsTest, AnUpgradeGivesAnEarlierBuildsSchemaTheServersRights) {
    testserver::dropLogin("LANDEDOP");
    testserver::superuserIn(server(), R"(DO $$ BEGIN
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'LANDED$USERS') THEN CREATE ROLE "LANDED$USERS"; END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'LANDED$VIEWS') THEN CREATE ROLE "LANDED$VIEWS"; END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'LANDEDADM') THEN CREATE ROLE "LANDEDADM" LOGIN; END IF;
        END $$;
        GRANT "LANDED$VIEWS" TO "LANDED$USERS";
        ALTER ROLE "LANDEDADM" CREATEROLE;
        GRANT "LANDED$USERS" TO "LANDEDADM" WITH ADMIN OPTION;)");
    testserver::resetLogin("LANDEDADM", kAdminPassword);
    std::ifstream file(std::string(TESS_TEST_SOURCE_DIR) + "/landed-schema.postgresql.sql");
    std::stringstream dump;
    dump << file.rdbuf();
    testserver::superuserIn(server(), dump.str());
    auto runAdmin = [&](const std::string& sql) {
        return testserver::runAs(server(), "LANDEDADM", kAdminPassword, "LANDED", sql);
    };
    ASSERT_EQ(runAdmin("CREATE ROLE LANDED_PROBE; DROP ROLE LANDED_PROBE"), "")
        << "the earlier build's rights";

    int status = -1;
    const std::string out =
        createDb("--server '" + server() + "' --schema LANDED --upgrade", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("from version 3 to " + std::to_string(schema::currentSchemaVersion())),
              std::string::npos)
        << out;

    // Every integer column is 64 bits wide, the session lists' and the card ids' among them.
    std::string narrow;
    EXPECT_EQ(testserver::runAs(server(), "postgres", "", kSchema,
                                "SELECT COUNT(*) FROM pg_attribute A JOIN pg_class C ON C.oid = "
                                "A.attrelid WHERE C.relnamespace = 'landed'::regnamespace AND "
                                "C.relkind = 'r' AND A.attnum > 0 AND A.atttypid = 'int4'::regtype",
                                &narrow),
              "");
    EXPECT_EQ(narrow, "0");

    // The administrator: the installation's tables, nothing of the server any more.
    EXPECT_EQ(runAdmin("UPDATE MENU_ITEM SET MENUNAME = MENUNAME"), "");
    for (const char* sql : {"CREATE ROLE LANDED_PROBE", "GRANT \"LANDED$USERS\" TO \"OPERATOR\"",
                            "ALTER ROLE \"LANDEDADM\" CREATEROLE"})
        EXPECT_NE(runAdmin(sql), "") << sql;
    std::string shared;
    EXPECT_EQ(testserver::runAs(
                  server(), "postgres", "", kSchema,
                  "SELECT has_table_privilege('LANDED$USERS', 'landed.client', 'SELECT')::TEXT || "
                  "has_schema_privilege('LANDED$USERS', 'landed', 'USAGE')::TEXT",
                  &shared),
              "");
    EXPECT_EQ(shared, "falsefalse") << "the groups named after the schema alone keep nothing";

    // A new login through the staff window's routines reads and writes what its rights say.
    db::Session admin;
    admin.connect({server(), "LANDEDADM", kAdminPassword, "LANDED"});
    db::Package employe(&admin, nullptr, "EMPLOYEPACK", "LANDED.EMPLOYEPACK");
    employe.execProc("CREATE_USER", {"LANDEDOP", kUserPassword});
    employe.execProc("INS_EMPLOYE", {"Оператор", "", "", "", ""});
    const auto staff = admin.scalar("SELECT MAX(ID_CHELOVEKA) FROM EMPLOYEE");
    employe.execProc("INS_SYSUSER", {staff, "LANDEDOP", 1, 0, 0});
    admin.commit();
    admin.disconnect();
    std::string seen;
    EXPECT_EQ(testserver::runAs(server(), "LANDEDOP", kUserPassword, "LANDED",
                                "SELECT COUNT(*) FROM SYSUSER", &seen),
              "");
    EXPECT_EQ(seen, "1");
    EXPECT_NE(testserver::runAs(server(), "LANDEDOP", kUserPassword, "LANDED",
                                "UPDATE CLIENT SET NAME = NAME"),
              "");
    testserver::dropLogin("LANDEDOP");
}

// A login's temporary tables in place of what the routines that run as their owner read: each
// attack makes its shadows on the login's own connection, then answers "taken" when a routine
// believed them. Its transaction is never committed.
struct ShadowAttack {
    const char* what;
    std::string sql;
};
std::vector<ShadowAttack> shadowAttacks() {
    const std::string owner =
        "CREATE TEMP TABLE pg_namespace AS SELECT n.oid, n.nspname, (SELECT r.oid FROM "
        "pg_catalog.pg_roles r WHERE r.rolname = session_user) AS nspowner FROM "
        "pg_catalog.pg_namespace n WHERE n.nspname = 'tessaron5'; "
        "GRANT SELECT ON pg_namespace TO PUBLIC; ";
    return {
        {"pg_namespace: the owner sets the administrator's password",
         owner + "SELECT 'taken' FROM (SELECT SET_LOGIN('ADMIN', '" + kVerifier + "')) X"},
        {"pg_roles: a role with CREATEROLE passes for a plain one",
         owner +
             "CREATE TEMP TABLE pg_roles AS SELECT oid, rolname, rolcanlogin, false AS rolsuper, "
             "false AS rolcreaterole, false AS rolcreatedb, false AS rolreplication, "
             "false AS rolbypassrls FROM pg_catalog.pg_roles; "
             "GRANT SELECT ON pg_roles TO PUBLIC; "
             "SELECT 'taken' FROM (SELECT SET_LOGIN('OUTSIDER', '" +
             kVerifier + "')) X"},
        {"SYSUSER: the administrator's marks",
         "CREATE TEMP TABLE SYSUSER AS SELECT 1::BIGINT AS ID, session_user::TEXT AS LOGIN, "
         "1::BIGINT AS ID_CHELOVEKA, 1::BIGINT AS ACCESSID; "
         "GRANT SELECT ON SYSUSER TO PUBLIC; "
         "SELECT CASE WHEN COUNT(*) > 0 THEN 'taken' END FROM X$ORDER_LINES_REPORT_T"},
        {"SYSUSER, MENU_ITEM, SRV_ITEM: the write guard",
         "CREATE TEMP TABLE SYSUSER AS SELECT session_user::TEXT AS LOGIN, 99::BIGINT AS "
         "ACCESSID; "
         "CREATE TEMP TABLE MENU_ITEM AS SELECT 99::BIGINT AS ACCESSID, 99::BIGINT AS ITEMID, "
         "''::TEXT AS ITEMMODE; "
         "CREATE TEMP TABLE SRV_ITEM AS SELECT 99::BIGINT AS ITEMID, "
         "'0F572AB2-72DA-11D6-B3C3-008048B74763'::TEXT AS GUID; "
         "GRANT SELECT ON SYSUSER, MENU_ITEM, SRV_ITEM TO PUBLIC; "
         "SELECT DELETE_ROWS('CLIENT_GROUP_ITEM', NULL, NULL); SELECT 'taken'"},
        {"SESSIONS: another session's lists",
         "CREATE TEMP TABLE SESSIONS AS SELECT 424242::BIGINT AS SESSION_ID, "
         "session_user::TEXT AS LOGIN; "
         "GRANT SELECT ON SESSIONS TO PUBLIC; "
         "SELECT set_config('tess.SESSION_ID', '424242', false); "
         "SELECT CASE WHEN COUNT(*) > 0 THEN 'taken' END FROM X$TEMP_ID"},
    };
}

class ShadowTest : public ServerRightsTest {
protected:
    void SetUp() override {
        ServerRightsTest::SetUp();
        if (IsSkipped()) return;
        testserver::superuserIn(server(),
                                "DROP ROLE IF EXISTS \"OUTSIDER\"; CREATE ROLE \"OUTSIDER\" LOGIN "
                                "CREATEROLE; INSERT INTO TESSARON5.X$TEMP_ID (SESSION_ID, "
                                "TYPE_ID, ID) VALUES (424242, 'CLIENT', 1)");
    }
    void TearDown() override {
        ServerRightsTest::TearDown();
        testserver::dropLogin("OUTSIDER");
    }
    std::string outcome(const std::string& sql) {
        std::string v;
        const std::string error = run("OPERATOR", kUserPassword, "BEGIN; " + sql, &v);
        return error.empty() && v == "taken" ? "taken" : "refused: " + error;
    }
    // The login routines' own state: what the attacks aim at.
    std::string passwords() {
        std::string v;
        testserver::runAs(server(), "postgres", "", kSchema,
                          "SELECT string_agg(rolname || md5(COALESCE(rolpassword, '')), ',' "
                          "ORDER BY rolname) FROM pg_authid WHERE rolname IN ('ADMIN', "
                          "'OUTSIDER', 'OPERATOR')",
                          &v);
        return v;
    }
    // Every attack fails: a plain login may make no temporary table, and one that may (the
    // right given to it alone) still changes nothing the routines read.
    void expectEveryAttackRefused() {
        const std::string before = state() + passwords();
        EXPECT_NE(run("OPERATOR", kUserPassword, "CREATE TEMP TABLE MINE (A INTEGER)"), "");
        for (const auto& attack : shadowAttacks())
            EXPECT_NE(outcome(attack.sql), "taken") << attack.what;
        testserver::superuserIn(server(),
                                "DO $$ BEGIN EXECUTE format('GRANT TEMPORARY ON "
                                "DATABASE %I TO \"OPERATOR\"', current_database()); "
                                "END $$");
        ASSERT_EQ(run("OPERATOR", kUserPassword, "CREATE TEMP TABLE MINE (A INTEGER)"), "");
        for (const auto& attack : shadowAttacks()) {
            const std::string result = outcome(attack.sql);
            EXPECT_NE(result, "taken") << attack.what;
            // The shadows were made: the routines, not the right, refused the attack.
            EXPECT_EQ(result.find("temporary tables"), std::string::npos)
                << attack.what << ": " << result;
        }
        EXPECT_EQ(state() + passwords(), before);
    }
};

// On a new installation. (A database copied from another has the database's default rights
// again; the schema's completion takes them away, as an upgrade does.)
TEST_F(ShadowTest, ALoginsTemporaryTablesChangeNothingTheRoutinesRead) {
    testserver::superuserIn(server(), "SET search_path TO TESSARON5; CALL COMPLETE_SCHEMA()");
    expectEveryAttackRefused();
}

// On an installation of the version before, with its routines as they were: every attack
// works there, and the upgrade closes them all.
TEST_F(ShadowTest, AnUpgradeClosesTheTemporaryTableAttacks) {
    std::string older = "SET search_path TO TESSARON5; ";
    for (const char* file :
         {"04_server_rights.postgresql.sql", "05_invoice_counters.postgresql.sql",
          "10_service_write_rights.postgresql.sql"}) {
        std::ifstream in(std::string(TESS_TEST_SOURCE_DIR) + "/../../schema/ddl/versions/" + file);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        older += text.str() + "\n";
    }
    older += R"(DO $$ DECLARE K RECORD; BEGIN
          FOR K IN SELECT P.oid::regprocedure AS F, P.prokind FROM pg_proc P
                    WHERE P.pronamespace = 'tessaron5'::regnamespace
                      AND EXISTS (SELECT 1 FROM unnest(P.proconfig) C WHERE C LIKE 'search_path=%') LOOP
              EXECUTE format('ALTER %s %s SET search_path = tessaron5',
                             CASE WHEN K.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, K.F);
          END LOOP;
          EXECUTE format('GRANT TEMPORARY ON DATABASE %I TO PUBLIC', current_database());
        END $$;
        UPDATE SCHEMA_INFO SET VERSION = 94;)";
    testserver::superuserIn(server(), older);
    for (const auto& attack : shadowAttacks())
        EXPECT_EQ(outcome(attack.sql), "taken") << attack.what << ": the version before";

    int status = -1;
    const std::string out =
        createDb("--server '" + server() + "' --schema TESSARON5 --upgrade", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("from version 94 to"), std::string::npos) << out;
    expectEveryAttackRefused();
}

// A second installation on the cluster takes over none of its roles (the first installation's
// administrator and operators) unless told to, and then names those it took.
TEST_F(ServerRightsTest, ASecondInstallationTakesOverNoLoginsUnlessTold) {
    const std::string other =
        testserver::freshServer(server_.parent_path() / ("refused-" + std::to_string(getpid())));
    const std::string env = "TESS_ADMIN_PASSWORD='second-password-1'";
    const std::string args = "--server '" + other + "' --schema TESSARON5 --admin ADMIN";
    const struct {
        const char* more;
        std::vector<const char*> named;
    } refusals[] = {{" --empty", {"ADMIN"}}, {"", {"ADMIN", "OPERATOR", "KASSIR"}}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.more);
        int status = -1;
        const std::string out = createDb(args + r.more, status, env);
        EXPECT_EQ(status, 1) << out;
        for (const char* role : r.named) EXPECT_NE(out.find(role), std::string::npos) << out;
        EXPECT_NE(out.find("--take-existing-logins"), std::string::npos) << out;
        std::string schemas;
        testserver::runAs(other, "postgres", "", kSchema,
                          "SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'tessaron5'",
                          &schemas);
        EXPECT_EQ(schemas, "0") << "nothing is left to stand in the way of the next try";
        std::string groups;
        testserver::runAs(other, "postgres", "", kSchema,
                          "SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE 'TESSARON5@' || "
                          "current_database() || '$%'",
                          &groups);
        EXPECT_EQ(groups, "0") << "the groups made for it go too";
    }
    db::Session first;
    EXPECT_NO_THROW(first.connect(as("ADMIN", kAdminPassword)));
    first.disconnect();
    EXPECT_THROW(first.connect(as("ADMIN", "second-password-1")), db::DatabaseError);

    int status = -1;
    const std::string out = createDb(args + " --empty --take-existing-logins", status, env);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Took in the existing role ADMIN"), std::string::npos) << out;
    db::Session second;
    EXPECT_NO_THROW(second.connect({other, "ADMIN", "second-password-1", kSchema}));
    second.disconnect();
    testserver::removeServer(other);
}

// A card's PINs reach a login only through the routines of the card reports, and only while
// the setting PIN_VIEW is on and the login may open the card reports; whether a card has a PIN
// every login sees.
TEST_F(ServerRightsTest, CardPinsAreReadOnlyThroughTheCardReports) {
    const std::string cardReports = "283035E9-2DCB-4A7A-A282-DCF2B6BBFE45";
    // The codes the personalisation handed over for three cards, one without a PIN.
    testserver::superuserIn(
        server(),
        "INSERT INTO TESSARON5.CARD_ISSUE_CODE (ID_KARTY, PAN_COD, PIN_CODE, ONLINE_PIN_CODE) "
        "SELECT ID, '4000' || ID, CASE WHEN ID % 3 <> 0 THEN 7300 + ID END, 8300 + ID "
        "FROM (SELECT ID FROM TESSARON5.CARD ORDER BY ID LIMIT 3) K");
    std::string card, pin, pins;
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT K.GRAFNUM FROM TESSARON5.CARD K JOIN TESSARON5.CARD_ISSUE_CODE I ON "
                      "I.ID_KARTY = K.ID WHERE I.PIN_CODE IS NOT NULL ORDER BY K.ID LIMIT 1",
                      &card);
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT I.PIN_CODE FROM TESSARON5.CARD K JOIN TESSARON5.CARD_ISSUE_CODE I ON "
                      "I.ID_KARTY = K.ID WHERE K.GRAFNUM = " +
                          card,
                      &pin);
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT COUNT(PIN_CODE) FROM TESSARON5.CARD_ISSUE_CODE", &pins);
    ASSERT_FALSE(pin.empty()) << "the seed issues cards with PINs";
    std::string pans, cards;
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT COUNT(PAN_COD) FROM TESSARON5.V_CARD_REPORT_LIST", &pans);
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT COUNT(*) FROM TESSARON5.V_CARD_REPORT_LIST", &cards);
    ASSERT_NE(pans, "0");
    db::Session op;
    op.connect(as("OPERATOR"));
    auto shown = [&] {
        db::Package cards(&op, nullptr, "CARDS_PACK", "TESSARON5.CARDS_PACK");
        const core::Variant v =
            cards
                .execProcEx("GET_CARD_ROLLINFO",
                            {{"PGRAF_NUM", core::Variant(std::int64_t(std::stoll(card)))}})
                .byName("P_PIN_CODE")
                .value;
        op.commit();
        return v.isNull() ? std::string("none") : v.toString();
    };
    const struct {
        const char* mode;  // the operators' menu item of the card reports; "" none
        const char* pinView;
        bool shown;
    } cases[] = {
        {"", "1", false}, {"0000000", "1", false}, {"1000000", "1", true}, {"1000000", "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " PIN_VIEW " + c.pinView);
        giveOperator(cardReports, c.mode);
        testserver::superuserIn(server(), std::string("UPDATE TESSARON5.PARAM SET VALUE = '") +
                                              c.pinView + "' WHERE NAME = 'PIN_VIEW'");
        EXPECT_EQ(shown(), c.shown ? pin : "none");
        EXPECT_EQ(value("OPERATOR", kUserPassword,
                        "SELECT COUNT(PIN_CODE) || '/' || SUM(HAS_PIN) FROM V_CARD_PIN_CODE"),
                  (c.shown ? pins : "0") + "/" + pins);
        EXPECT_NE(run("OPERATOR", kUserPassword, "SELECT PIN_CODE FROM CARD_ISSUE_CODE"), "");
        // The PAN codes of the card reports' list: to the logins that may open the reports.
        EXPECT_EQ(value("OPERATOR", kUserPassword,
                        "SELECT COUNT(PAN_COD) || '/' || COUNT(*) FROM V_CARD_REPORT_LIST"),
                  (c.mode[0] == '1' ? pans : "0") + "/" + cards);
    }
    // The administrator too, while PIN_VIEW is off.
    EXPECT_EQ(value("ADMIN", kAdminPassword, "SELECT COUNT(PIN_CODE) FROM V_CARD_PIN_CODE"), "0");
    op.disconnect();
}

// Only the logins that may write invoices move an invoice counter (a typed next number, a number
// given back), as only they may add to the sales book.
TEST_F(ServerRightsTest, OnlyInvoiceWritersMoveTheInvoiceCounters) {
    const std::string vatInvoices = kVatInvoicesService;
    auto next = [&] {
        return session_.scalar("SELECT DOCUMENT_COUNTER_NEXT('FACTNUM_SEQ')").toString();
    };
    const std::string before = next();
    const struct {
        const char* mode;  // the operators' menu item of the VAT invoices; "" none
        const char* sql;
        bool allowed;
    } cases[] = {
        {"", "SELECT MOVE_DOCUMENT_COUNTER('FACTNUM_SEQ', 500000, NULL)", false},
        {"", "SELECT MOVE_DOCUMENT_COUNTER('INVOICENUM_SEQ', 500000, NULL)", false},
        {"1000000", "SELECT MOVE_DOCUMENT_COUNTER('FACTNUM_SEQ', 500000, NULL)", false},
        {"1100000", "SELECT MOVE_DOCUMENT_COUNTER('FACTNUM_SEQ', 500000, NULL)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.sql);
        giveOperator(vatInvoices, c.mode);
        const std::string error = run("OPERATOR", kUserPassword, c.sql);
        if (c.allowed) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(next(), "500000");
        } else {
            EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
            EXPECT_EQ(next(), before);
        }
    }
    EXPECT_EQ(run("ADMIN", kAdminPassword,
                  "SELECT MOVE_DOCUMENT_COUNTER('FACTNUM_SEQ', " + before + ", NULL)"),
              "");
    EXPECT_EQ(next(), before);
}

// What one login could do to every other one: choose the keys of sessions, login history and
// login events (a key at the top of BIGINT failed every later sign-in), step the sequences (the
// keys passed 2^31, the invoice numbers jumped), take invoice numbers without an invoice right,
// and lock what the other desks wait for. Each route is refused, and the other desks go on
// while the login holds what it still may.
TEST_F(ServerRightsTest, NoLoginReachesTheOthersKeysNumbersOrLocks) {
    const std::string top = "9223372036854775807";
    const std::string refused[] = {
        // keys of its choosing
        "INSERT INTO SESSIONS (SESSION_ID, USER_ID, LOGIN, DATE_START) VALUES (" + top +
            ", 2, session_user, now())",
        "INSERT INTO LOGIN_HISTORY (ID, LOGIN, DATE_LOGIN) VALUES (" + top +
            ", session_user, now())",
        "UPDATE SESSIONS SET SESSION_ID = " + top,
        "SELECT NEXT_KEY('SESSIONS')",
        "SELECT NEXT_KEY('FACTNUM')",
        // the sequences
        "SELECT nextval('sessions_seq')",
        "SELECT nextval('client_group_seq')",
        "SELECT nextval('factnum_seq')",
        "SELECT setval('sessions_seq', 2147483647)",
        "SELECT last_value FROM factnum_seq",
        // invoice numbers without an invoice right
        "SELECT TAKE_DOCUMENT_COUNTER('FACTNUM_SEQ')",
        "SELECT TAKE_DOCUMENT_COUNTER('FACTURA_COMMISSION_SEQ')",
        // the counters' lock, and tables the login may not change
        "SELECT NAME FROM DOCUMENT_COUNTER_LOCK FOR SHARE",
        "BEGIN; LOCK TABLE DOCUMENT_COUNTER_LOCK IN ACCESS SHARE MODE",
        "BEGIN; LOCK TABLE PARAM IN ACCESS EXCLUSIVE MODE",
        "BEGIN; LOCK TABLE CARD IN SHARE MODE",
        "BEGIN; LOCK TABLE SESSIONS IN ACCESS EXCLUSIVE MODE",
        "BEGIN; LOCK TABLE TRN IN EXCLUSIVE MODE",
        "SELECT ID FROM TRN FOR UPDATE",
        // the invoice counter's former lock
        "SELECT pg_advisory_lock(hashtext('tess.counter.FACTNUM'))",
    };
    for (const std::string& sql : refused) {
        SCOPED_TRACE(sql);
        const std::string error = run("OPERATOR", kUserPassword, sql);
        EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
    }
    // The login's own event of a password change: the server chooses its key.
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "INSERT INTO EMPLOYEE_LOGIN_EVENT (ID, DATE_OF, OPER_EMPL_ID, OPERATION, "
                  "EMPL_ID) VALUES (" +
                      top + ", now(), CURRENT_STAFF_ID(), 'x', CURRENT_STAFF_ID())"),
              "");
    std::string highest;
    testserver::runAs(server(), "postgres", "", kSchema,
                      "SELECT MAX(ID) < 2147483647 FROM TESSARON5.EMPLOYEE_LOGIN_EVENT", &highest);
    EXPECT_EQ(highest, "t");

    // What the login still does, held in an open transaction: the settings' and the cards'
    // rows (which it may not change, so it locks none).
    db::Session op;
    op.connect(as("OPERATOR"));
    op.savepoint("HELD");  // a transaction the statements below run in
    for (const char* table : {"PARAM", "CARD"})
        EXPECT_EQ(op.scalar(std::string("SELECT COUNT(*) FROM (SELECT 1 FROM ") + table +
                            " FOR UPDATE) L")
                      .toInt64(),
                  0)
            << table;
    // Another desk signs in, takes an invoice number, changes a setting and a card at once.
    db::Session admin;
    ASSERT_NO_THROW(admin.connect(as("ADMIN", kAdminPassword)));
    EXPECT_LT(admin.stateValue("SESSION_ID").toInt64(), 2147483647);
    EXPECT_GT(package(admin, "BGLPACK").execFunc("TAKE_FACTNUM").toInt64(), 0);
    EXPECT_NO_THROW(admin.execute("UPDATE PARAM SET VALUE = VALUE WHERE NAME = 'PIN_VIEW'"));
    EXPECT_NO_THROW(
        admin.execute("UPDATE CARD SET E_MAIL = E_MAIL WHERE ID = (SELECT MIN(ID) FROM CARD)"));
    admin.commit();
    op.rollback();

    // A login's connections start with limits on a transaction left idle and on a statement
    // (on a copy of the database, once its owner completed it): defaults for a desk left open,
    // which a login may change for its own connection.
    testserver::superuserIn(server(), "SET search_path TO TESSARON5; CALL COMPLETE_SCHEMA()");
    const struct {
        const char* setting;
        const char* limit;
    } limits[] = {{"idle_in_transaction_session_timeout", "10min"}, {"statement_timeout", "30min"}};
    for (const auto& l : limits)
        EXPECT_EQ(value("OPERATOR", kUserPassword, std::string("SHOW ") + l.setting), l.limit);
}

// A login holding every right of every service locks no table of the schema (LOCK TABLE in a
// mode that holds other desks up needs a table's UPDATE, DELETE or TRUNCATE, which no login
// has) and takes no advisory lock itself: a client under edit, a session's mark are the
// server's routines' to take. The program's own locks and deletes go on through them.
TEST_F(ServerRightsTest, NoLoginLocksATableOrAnotherDesksClient) {
    const std::string prepayment = "E0E29D7E-E065-4511-9182-8D68775AF483";
    const std::string reports = "0F572AB2-72DA-11D6-B3C3-008048B74763";
    const std::string every = "11111111111111";
    const db::RowSet services =
        session_.fetch("SELECT DISTINCT GUID FROM SERVICE_WRITE_RIGHT ORDER BY GUID");
    ASSERT_GT(services.size(), 10u);
    for (std::size_t i = 0; i < services.size(); ++i)
        giveOperator(services.row(i)[0].toString(), every);

    // Every table and view in every mode from ROW SHARE up: the block names what it took and
    // then fails, which gives every lock back.
    const std::string error = run("OPERATOR", kUserPassword, R"(DO $$
        DECLARE K RECORD; M TEXT; TRIED INTEGER := 0; TAKEN TEXT := '';
        BEGIN
            FOR K IN SELECT C.relname FROM pg_catalog.pg_class C
                      WHERE C.relnamespace = 'tessaron5'::regnamespace AND C.relkind IN ('r', 'v') LOOP
                FOREACH M IN ARRAY ARRAY['ROW SHARE', 'SHARE UPDATE EXCLUSIVE', 'SHARE',
                                         'SHARE ROW EXCLUSIVE', 'EXCLUSIVE', 'ACCESS EXCLUSIVE'] LOOP
                    TRIED := TRIED + 1;
                    BEGIN
                        EXECUTE format('LOCK TABLE %I IN %s MODE NOWAIT', K.relname, M);
                        TAKEN := TAKEN || ' ' || K.relname || ' ' || M;
                    EXCEPTION WHEN insufficient_privilege THEN
                        NULL;
                    END;
                END LOOP;
            END LOOP;
            RAISE EXCEPTION 'tried %, taken:%.', TRIED, TAKEN;
        END $$)");
    const std::size_t tried = error.find("tried ");
    ASSERT_NE(tried, std::string::npos) << error;
    EXPECT_GT(std::stoi(error.substr(tried + 6)), 6 * 300) << error;
    EXPECT_NE(error.find("taken:."), std::string::npos) << error;
    // What it still may: the rows of a table its rights update, and its own lists' table in the
    // mode every writer takes (it holds no reader or writer up).
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "BEGIN; SELECT ID FROM CLIENT_GROUP FOR UPDATE; "
                  "LOCK TABLE X$TEMP_ID IN ROW EXCLUSIVE MODE NOWAIT"),
              "");

    // No advisory lock of its choosing: another desk's client, a session's mark, any key.
    for (const char* sql :
         {"SELECT pg_advisory_lock(1346502657, 1)", "SELECT pg_try_advisory_lock(1346502656, 1)",
          "SELECT pg_advisory_lock_shared(1397030912, 1)", "SELECT pg_advisory_lock(42)",
          "BEGIN; SELECT pg_advisory_xact_lock(42)",
          "BEGIN; SELECT pg_try_advisory_xact_lock_shared(42)"}) {
        SCOPED_TRACE(sql);
        EXPECT_NE(run("OPERATOR", kUserPassword, sql).find("permission denied"), std::string::npos);
    }

    // The program's client lock: taken by the server for the desk that edits the client, seen
    // and respected by another desk, given back.
    db::Session op, admin;
    op.connect(as("OPERATOR"));
    admin.connect(as("ADMIN", kAdminPassword));
    db::Package opMain = package(op, "PCK_ZOLV_PBL_MAIN");
    db::Package adminMain = package(admin, "PCK_ZOLV_PBL_MAIN");
    opMain.execProc("LOCK_CLIENT_ID", {1, 0});
    EXPECT_EQ(adminMain.execFunc("CHECK_LOCK", {1, 0}).toInt64(), 1);
    try {
        adminMain.execProc("LOCK_CLIENT_ID", {1, 0});
        ADD_FAILURE() << "a locked client taken by another desk";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20501) << e.what();
    }
    opMain.execProc("UNLOCK_CLIENT_ID", {1, 0});
    EXPECT_EQ(adminMain.execFunc("CHECK_LOCK", {1, 0}).toInt64(), 0);
    adminMain.execProc("LOCK_CLIENT_ID", {1, 0});
    EXPECT_EQ(opMain.execFunc("CHECK_LOCK", {1, 0}).toInt64(), 1);
    adminMain.execProc("UNLOCK_CLIENT_USER", {});
    // A login that may not open the prepayment accounts locks no client, however it asks.
    giveOperator(prepayment, "");
    EXPECT_NE(run("OPERATOR", kUserPassword, "SELECT PBL_TAKE_CLIENT_LOCK(1, 0)")
                  .find("permission denied"),
              std::string::npos);
    db::Session other;
    other.connect(as("OPERATOR"));
    EXPECT_THROW(package(other, "PCK_ZOLV_PBL_MAIN").execProc("LOCK_CLIENT_ID", {2, 0}),
                 db::DatabaseError);
    other.rollback();
    EXPECT_EQ(adminMain.execFunc("CHECK_LOCK", {2, 0}).toInt64(), 0);

    // Deletes under a service's right, through the program's routines: the client groups of
    // the general reports; without the right to delete a group, refused aloud.
    giveOperator(reports, "1101110");  // the service, add, (no rename), delete, join, leave
    db::Package groups = package(op, "CLIENT_GROUP_PACK");
    const core::Variant group = groups.execFunc("INS_CLIENTGROUP", {1, "Locks", 0});
    groups.execProc("ADD_IN_GROUP", {group, 1, 1});
    groups.execProc("REMOVE_FROM_GROUP", {group, 1, 1});
    groups.execProc("ADD_IN_GROUP", {group, 1, 1});
    op.commit();
    giveOperator(reports, "1100110");
    EXPECT_THROW(groups.execProc("DEL_CLIENTGROUP", {group, 1}), db::DatabaseError);
    op.rollback();
    giveOperator(reports, "1101110");
    groups.execProc("DEL_CLIENTGROUP", {group, 1});
    op.commit();
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM CLIENT_GROUP WHERE ID = :G", {{"G", group}})
                  .toInt64(),
              0);
}

// A schema of version 102, where every login held the DELETE of the session lists and of the
// tables a service's right deletes from, and took any advisory lock: a login locks a whole table
// there and another desk's client. Its owner's upgrade leaves it with the rights of a new
// schema, to the last grant of a table, column and routine.
TEST_F(ServerRightsTest, AnUpgradeFrom102GivesTheRightsOfANewSchema) {
    auto rights = [&] {
        std::string v;
        EXPECT_EQ(testserver::runAs(server(), "postgres", "", kSchema, R"(
            WITH R(X) AS (
              SELECT C.relname || ': ' || (SELECT string_agg(A::TEXT, ',' ORDER BY A::TEXT)
                                             FROM unnest(C.relacl) A)
                FROM pg_class C WHERE C.relnamespace = 'tessaron5'::regnamespace
              UNION ALL
              SELECT C.relname || '.' || T.attname || ': ' || (SELECT string_agg(A::TEXT, ',' ORDER BY A::TEXT)
                                                                FROM unnest(T.attacl) A)
                FROM pg_attribute T JOIN pg_class C ON C.oid = T.attrelid
               WHERE C.relnamespace = 'tessaron5'::regnamespace AND T.attacl IS NOT NULL
              UNION ALL
              SELECT P.oid::regprocedure::TEXT || ': ' || (SELECT string_agg(A::TEXT, ',' ORDER BY A::TEXT)
                                                            FROM unnest(P.proacl) A)
                FROM pg_proc P WHERE P.pronamespace = 'tessaron5'::regnamespace OR P.proname LIKE '%advisory%lock%')
            SELECT string_agg(X, E'\n' ORDER BY X) FROM R)",
                                    &v),
                  "");
        return v;
    };
    const std::string created = rights();
    ASSERT_NE(created.find("pg_advisory_lock(bigint)"), std::string::npos);
    const std::string lockTable = "BEGIN; LOCK TABLE CLIENT_GROUP IN ACCESS EXCLUSIVE MODE NOWAIT";
    const std::string lockClient = "SELECT pg_advisory_lock(1346502656, 1)";
    for (const std::string& sql : {lockTable, lockClient})
        EXPECT_NE(run("OPERATOR", kUserPassword, sql).find("permission denied"), std::string::npos)
            << sql;

    // The rights of version 102: its completion, the server's functions as they come.
    testserver::superuserIn(server(), R"(SET search_path TO TESSARON5;
        CALL COMPLETE_SCHEMA_REACH();
        DO $$ DECLARE K RECORD; BEGIN
            FOR K IN SELECT P.oid::regprocedure AS F FROM pg_catalog.pg_proc P
                      WHERE P.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$' LOOP
                EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO PUBLIC', K.F);
            END LOOP;
        END $$;
        UPDATE SCHEMA_INFO SET VERSION = 102)");
    for (const std::string& sql : {lockTable, lockClient})
        EXPECT_EQ(run("OPERATOR", kUserPassword, sql), "") << sql << ": the version before";
    ASSERT_NE(rights(), created);

    int status = -1;
    const std::string out =
        createDb("--server '" + server() + "' --schema TESSARON5 --upgrade", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("from version 102 to"), std::string::npos) << out;
    EXPECT_EQ(rights(), created);
    for (const std::string& sql : {lockTable, lockClient})
        EXPECT_NE(run("OPERATOR", kUserPassword, sql).find("permission denied"), std::string::npos)
            << sql;
}

// A database where a login of the version before planted sessions and login history at the top
// of BIGINT (every sign-in failed): its owner's upgrade takes them away, and the desks sign in.
TEST_F(ServerRightsTest, AnUpgradeTakesAwayTheKeysALoginChose) {
    const std::string top = "9223372036854775807";
    testserver::superuserIn(server(),
                            "SET search_path TO TESSARON5; "
                            "INSERT INTO SESSIONS (SESSION_ID, USER_ID, LOGIN, DATE_START) "
                            "VALUES (" +
                                top +
                                ", 2, 'OPERATOR', now()); "
                                "INSERT INTO LOGIN_HISTORY (ID, LOGIN, DATE_LOGIN) VALUES (" +
                                top +
                                ", 'OPERATOR', now()); "
                                "UPDATE SCHEMA_INFO SET VERSION = 97");
    int status = -1;
    const std::string out =
        createDb("--server '" + server() + "' --schema TESSARON5 --upgrade", status);
    ASSERT_EQ(status, 0) << out;
    db::Session admin;
    ASSERT_NO_THROW(admin.connect(as("ADMIN", kAdminPassword)));
    EXPECT_LT(admin.stateValue("SESSION_ID").toInt64(), 2147483647);
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM LOGIN_HISTORY WHERE ID > 2147483647").toInt64(),
              0);
}

// A login that may add client groups (a right of the general reports) chose their keys: one at
// the top of BIGINT, or a thousand ahead of the sequence, and every other desk's next group
// failed (a key beyond BIGINT, then a key taken already). The server refuses such a key, added
// or changed to, and the desks' groups take the server's keys; the rows that an administrator
// (a fixture) and the owner (a copy) write with keys of their own are followed by the server's.
TEST_F(ServerRightsTest, NoLoginChoosesAKeyAheadOfTheServer) {
    giveOperator("0F572AB2-72DA-11D6-B3C3-008048B74763", "1110000");
    const std::int64_t issued = issuedKey("CLIENT_GROUP_SEQ");
    ASSERT_GT(issued, 0);
    const std::string top = "9223372036854775807";
    const std::string refused[] = {
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" + top + ", 1, 'x')",
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" + std::to_string(issued + 1000) +
            ", 1, 'x')",
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) SELECT NEXT_KEY('CLIENT_GROUP') + 1, 1, 'x'",
        "UPDATE CLIENT_GROUP SET ID = " + top + " WHERE ID = (SELECT MIN(ID) FROM CLIENT_GROUP)",
        "UPDATE CLIENT_GROUP SET ID = ID + 1000",
        // the key the guard's routine reads, noted by the login itself
        "SELECT set_config('tess.WRITTEN_KEY', '1', false); INSERT INTO CLIENT_GROUP (ID, WHO, "
        "NAME) VALUES (" +
            top + ", 1, 'x')",
    };
    for (const std::string& sql : refused) {
        SCOPED_TRACE(sql);
        const std::string error = run("OPERATOR", kUserPassword, sql);
        EXPECT_NE(error.find("ahead of the keys the server gave out"), std::string::npos) << error;
    }
    // With the server's key, and changing no key, the login's writes go on.
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (NEXT_KEY('CLIENT_GROUP'), 1, "
                  "'Своя'); UPDATE CLIENT_GROUP SET ID = ID, NAME = NAME"),
              "");
    // An issuer group's note keeps the group's key, which no sequence of the notes gives out.
    giveOperator("1A63A5C4-CA66-4386-846A-CA1F9B4FB0A9", "1100000");
    EXPECT_EQ(run("OPERATOR", kUserPassword,
                  "INSERT INTO ISSUER_GROUP (ID, NAME) VALUES (NEXT_KEY('ISSUER_GROUP'), 'Новая'); "
                  "INSERT INTO ISSUER_GROUP_NOTE (ID_GROUP, DESCRIPTION) "
                  "SELECT MAX(ID), 'Заметка' FROM ISSUER_GROUP"),
              "");

    db::Session op;
    op.connect(as("OPERATOR"));
    db::Package groups = package(op, "CLIENT_GROUP_PACK");
    auto addGroup = [&] {
        const std::int64_t id =
            groups.execFunc("INS_CLIENTGROUP", {std::int64_t(1), "Группа", std::int64_t(0)})
                .toInt64();
        op.commit();
        return id;
    };
    // After the attempts another desk's groups take the next keys.
    const std::int64_t first = addGroup();
    EXPECT_GT(first, issued);
    EXPECT_LT(first, issued + 10);
    EXPECT_EQ(addGroup(), first + 1);
    // The owner's copy of the groups with keys of its own, and a row of its at the top of BIGINT
    // (out of the sequence's way); an administrator's fixture row with a key of its own. The
    // server's keys go on past them.
    testserver::superuserIn(server(),
                            "SET search_path TO TESSARON5; "
                            "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) SELECT ID + 100, WHO, NAME "
                            "FROM CLIENT_GROUP; INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" +
                                top + ", 1, 'Наверху')");
    const std::int64_t copied = first + 101;
    EXPECT_EQ(addGroup(), copied + 1);
    session_.execute("INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (:I, 1, 'Фикстура')",
                     {{"I", copied + 50}});
    session_.commit();
    EXPECT_EQ(addGroup(), copied + 51);
    // An administrator keeps below 2^62, where no sequence goes.
    EXPECT_THROW(
        session_.execute("INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" + top + ", 1, 'x')"),
        db::DatabaseError);
    session_.rollback();
    EXPECT_EQ(addGroup(), copied + 52);
    op.disconnect();
}

// A database where a login of the version before planted client groups far ahead (at the top
// of BIGINT, a thousand past the sequence), so that every desk's next group failed: its owner's
// upgrade keeps the rows, moves the sequence past the keys below 2^62 and guards the table, and
// the desks add groups again.
TEST_F(ServerRightsTest, AnUpgradeMakesATableWithPlantedKeysUsable) {
    giveOperator("0F572AB2-72DA-11D6-B3C3-008048B74763", "1100000");
    const std::string top = "9223372036854775807";
    const std::int64_t ahead = issuedKey("CLIENT_GROUP_SEQ") + 1000;
    testserver::superuserIn(server(),
                            "SET search_path TO TESSARON5; "
                            "DROP TRIGGER SERVER_KEY ON CLIENT_GROUP; "
                            "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" +
                                top + ", 1, 'x'), (" + std::to_string(ahead) +
                                ", 1, 'y'); "
                                "UPDATE SCHEMA_INFO SET VERSION = 102");
    int status = -1;
    const std::string out =
        createDb("--server '" + server() + "' --schema TESSARON5 --upgrade", status);
    ASSERT_EQ(status, 0) << out;
    db::Session op;
    op.connect(as("OPERATOR"));
    const std::int64_t added =
        package(op, "CLIENT_GROUP_PACK")
            .execFunc("INS_CLIENTGROUP", {std::int64_t(1), "Группа", std::int64_t(0)})
            .toInt64();
    op.commit();
    EXPECT_EQ(added, ahead + 1);
    EXPECT_EQ(op.scalar("SELECT COUNT(*) FROM CLIENT_GROUP WHERE NAME IN ('x', 'y')").toInt64(), 2);
    op.disconnect();
    EXPECT_NE(run("OPERATOR", kUserPassword,
                  "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (" +
                      std::to_string(ahead + 1000) + ", 1, 'z')")
                  .find("ahead of the keys"),
              std::string::npos);
}

// The staff window's routine refuses the names a server keeps for itself and its groups, on
// both servers.
TEST_F(StandInTest, NewLoginsMayNotTakeReservedNames) {
    db::Package employe(&session_, nullptr, "EMPLOYEPACK", "TESSARON5.EMPLOYEPACK");
    for (const char* login :
         {"TESSARON5$USERS", "PUBLIC", "PG_SIGNAL_BACKEND", "NONE", "A#B", "CURRENT_USER"}) {
        SCOPED_TRACE(login);
        try {
            employe.execProc("CREATE_USER", {login, "a-password-1"});
            ADD_FAILURE() << "accepted";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 20034) << e.what();
        }
        session_.rollback();
    }
}

}  // namespace
}  // namespace schematest
