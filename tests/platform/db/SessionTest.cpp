#include "DbFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/PasswordHash.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace dbtest {
namespace {

int connectError(const db::ConnectParams& p) {
    db::Session s;
    try {
        s.connect(p);
    } catch (const db::DatabaseError& e) {
        EXPECT_FALSE(s.isConnected());
        EXPECT_FALSE(e.userMessage().empty());
        return e.code();
    }
    return 0;
}

// The processor time of this thread, where the hashing runs: other programs on a busy machine do
// not lengthen it, as they lengthen the wall clock.
std::chrono::nanoseconds threadCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The least processor time each login's refused connection took, the logins tried in turns so
// that a slow moment of the machine falls on all of them alike.
std::vector<std::chrono::nanoseconds> leastRefusalWork(const std::string& server,
                                                       const std::vector<const char*>& logins,
                                                       int rounds) {
    std::vector<std::chrono::nanoseconds> least(logins.size(), std::chrono::nanoseconds::max());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < logins.size(); ++i) {
            const auto start = threadCpuTime();
            EXPECT_EQ(connectError({server, logins[i], "wrong", kSchema}), db::ora::kWrongPassword)
                << logins[i];
            least[i] = std::min(least[i], threadCpuTime() - start);
        }
    return least;
}

TEST_F(DbTest, ConnectFailuresGiveTheirNumbers) {
    const std::string server = server_;
    struct Case {
        const char* what;
        db::ConnectParams params;
        int code;
    } cases[] = {
        {"no such server",
         {testserver::missingServer(server), kUser, kPassword, kSchema},
         db::ora::kServerNotFound},
        {"server not reachable",
         {testserver::unreachableServer(server), kUser, kPassword, kSchema},
         db::ora::kNoNetwork},
        {"unknown schema", {server, kUser, kPassword, "OTHER"}, db::ora::kUnknownSchema},
        {"schema name with a path",
         {server, kUser, kPassword, "../TESTSCHEMA"},
         db::ora::kUnknownSchema},
        {"wrong password", {server, kUser, "wrong", kSchema}, db::ora::kWrongPassword},
        {"unknown user", {server, "NOBODY", kPassword, kSchema}, db::ora::kWrongPassword},
        {"locked user", {server, "GONE", kPassword, kSchema}, db::ora::kUserLocked},
        // The lock is not told to someone who does not know the password.
        {"locked user, wrong password",
         {server, "GONE", "wrong", kSchema},
         db::ora::kWrongPassword},
        {"user name in another case with blanks", {server, " clerk ", kPassword, kSchema}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(connectError(c.params), c.code) << c.what;
}

// Stored hashes made elsewhere (RFC 7914's PBKDF2-HMAC-SHA256 vectors, and hashes another
// implementation derived: a password longer than a hash block, an empty one, a key longer than
// one digest, the current work) verify; another password, or a hash with one bit changed, does
// not.
TEST(PasswordHash, KnownDerivationsVerifyAndNothingElseDoes) {
    struct Case {
        std::string password;
        const char* salt;  // hex
        int iterations;
        const char* hash;  // hex
    };
    std::string longPassword;
    for (int i = 0; i < 40; ++i) longPassword += "п";  // 80 bytes
    const Case cases[] = {
        {"passwd", "73616c74", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "4e61436c", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {longPassword, "000102030405060708090a0b0c0d0e0f", 1000,
         "aa71b895cbd9cb3901aac8f287463042dbe64bb4201e2c6767e1b1916d3b7256"},
        {"", "00000000000000000000000000000000", 2,
         "2bfe29ec9008ef83514f0e3daf884d9015be7472f6eb1c5dfae9ee6336ca3cbb56761f05a7591364"},
        {std::string(64, 'A'), "73", 3,
         "bf028080c1b41714265a36a737d3b68ab7933993d1a1fd6ac5f4c210a055cf96"},
        {"Пароль-1", "00112233445566778899aabbccddeeff", db::PasswordHash::kIterations,
         "09e13c58e976b345d304a3721346a14722cf0a8d4d2266997b9735e7f1d580cf"},
    };
    for (const Case& c : cases) {
        const std::string stored =
            "pbkdf2-sha256$" + std::to_string(c.iterations) + "$" + c.salt + "$";
        EXPECT_TRUE(db::PasswordHash::verify(c.password, stored + c.hash)) << c.hash;
        EXPECT_FALSE(db::PasswordHash::verify(c.password + "x", stored + c.hash)) << c.hash;
        std::string changed = c.hash;
        changed.back() = changed.back() == '0' ? '1' : '0';
        EXPECT_FALSE(db::PasswordHash::verify(c.password, stored + changed)) << c.hash;
    }
    const std::string made = db::PasswordHash::hash("Пароль-1");
    EXPECT_TRUE(made.starts_with("pbkdf2-sha256$600000$")) << made;
    EXPECT_TRUE(db::PasswordHash::verify("Пароль-1", made));
}

TEST_F(DbTest, HashesOfLighterWorkStayReadableAndAreUpgradedAtTheNextLogin) {
    if (testserver::onPostgres())
        GTEST_SKIP() << "the database server keeps its own password verifiers";
    const std::string old = db::PasswordHash::hash(kPassword, 60'000);
    session_.execute("INSERT INTO DB_ACCOUNT (LOGIN, PASSWORD_HASH) VALUES ('VETERAN', :H)", {{"H", old}});
    session_.commit();
    auto stored = [&] { return session_.scalar("SELECT PASSWORD_HASH FROM DB_ACCOUNT WHERE LOGIN = 'VETERAN'").toString(); };
    EXPECT_EQ(connectError({server_, "VETERAN", "wrong", kSchema}), db::ora::kWrongPassword);
    EXPECT_EQ(stored(), old) << "a wrong password changes nothing";
    EXPECT_EQ(connectError({server_, "veteran", kPassword, kSchema}), 0);
    const std::string upgraded = stored();
    EXPECT_TRUE(upgraded.starts_with("pbkdf2-sha256$600000$")) << upgraded;
    EXPECT_TRUE(db::PasswordHash::verify(kPassword, upgraded));
    EXPECT_FALSE(db::PasswordHash::needsRehash(upgraded));
    EXPECT_EQ(connectError({server_, "VETERAN", kPassword, kSchema}), 0);
    EXPECT_EQ(stored(), upgraded) << "a current hash is kept";
}

TEST_F(DbTest, UnknownLoginsAreRefusedAfterTheSameWorkAsWrongPasswords) {
    if (testserver::onPostgres()) GTEST_SKIP() << "the database server authenticates its own roles";
    const auto least = leastRefusalWork(server_, {kUser, "NOBODY"}, 5);
    const auto known = least[0], unknown = least[1];
    // Both derive one hash of the current work; without it an unknown login answers at once.
    EXPECT_GT(unknown * 3, known) << "unknown " << unknown.count() << " ns, known " << known.count()
                                  << " ns";
}

TEST_F(DbTest, AccountsOnALighterHashAreRefusedAfterTheSameWorkAsUnknownLogins) {
    if (testserver::onPostgres()) GTEST_SKIP() << "the database server authenticates its own roles";
    session_.execute("INSERT INTO DB_ACCOUNT (LOGIN, PASSWORD_HASH) VALUES ('VETERAN', :H)",
                     {{"H", db::PasswordHash::hash(kPassword, 60'000)}});
    session_.execute("INSERT INTO DB_ACCOUNT (LOGIN, PASSWORD_HASH) VALUES ('BROKEN', 'x$y')");
    session_.commit();
    const std::vector<const char*> logins = {"NOBODY", "VETERAN", "BROKEN"};
    const auto least = leastRefusalWork(server_, logins, 3);
    // The lighter hash is a tenth of the work: refused at its own cost it took a tenth of the
    // time, so half leaves a wide margin either way.
    for (size_t i = 1; i < least.size(); ++i)
        EXPECT_GT(least[i] * 2, least[0])
            << logins[i] << ": " << least[i].count() << " ns against " << least[0].count() << " ns";
}

TEST_F(DbTest, DamagedOrForeignFileIsReportedNotCrashed) {
    if (testserver::onPostgres()) GTEST_SKIP() << "a database server has no schema files";
    session_.disconnect();
    {
        std::ofstream f(schemaFile(), std::ios::binary | std::ios::trunc);
        f << std::string(8192, 'x');
    }
    EXPECT_EQ(connectError(params()), db::ora::kDamagedDatabase);
    std::filesystem::remove(schemaFile());
    // A valid database that is not a schema of the system has no accounts.
    db::Session::createSchema({server_, {}, {}, kSchema}, [](db::Connection& c) {
        c.executeScript("CREATE TABLE TESTSCHEMA.OTHER (X INTEGER)");
    });
    EXPECT_EQ(connectError(params()), db::ora::kDamagedDatabase);
}

TEST_F(DbTest, ErrorHookSeesTheNumberAndMayRewriteTheMessage) {
    db::Session s;
    std::vector<int> seen;
    s.setErrorHook([&](db::ErrorReport& r) {
        seen.push_back(r.code);
        if (r.code == db::ora::kWrongPassword) r.message = "Ora-Error: 1017 -> Incorrect password/login";
    });
    try {
        s.connect({server_, kUser, "bad", kSchema});
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kWrongPassword);
        EXPECT_EQ(e.userMessage(), "Ora-Error: 1017 -> Incorrect password/login");
        EXPECT_EQ(e.detail().find("bad"), std::string::npos) << "the password must not reach the detail";
    }
    EXPECT_EQ(seen, std::vector<int>{db::ora::kWrongPassword});
}

TEST_F(DbTest, StatementErrorsCarryOperationSqlAndMaskedBinds) {
    try {
        session_.fetch("SELECT * FROM TESTSCHEMA.NO_SUCH WHERE A = :A AND B = :PPASSWORD",
                       {{"A", 5}, {"PPASSWORD", "secret"}});
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kUnknownObject);
        EXPECT_NE(e.detail().find("fetch"), std::string::npos);
        EXPECT_NE(e.detail().find("NO_SUCH"), std::string::npos);
        EXPECT_NE(e.detail().find(":A='5'"), std::string::npos);
        EXPECT_EQ(e.detail().find("secret"), std::string::npos);
    }
    // The system's secret names, and names that only look alike.
    const struct {
        const char* name;
        bool secret;
    } names[] = {
        {"PPASSWORD", true}, {"SMTP_WRD", true},    {"SECRET", true},       {"pSmtpPsw", true},
        {"PWD", true},       {"P_PIN_CODE", true},  {"PIN_COD", true},      {"PASSWORD_HASH", true},
        {"API_TOKEN", true}, {"WRD", true},         {"ID", false},          {"WORDS", false},
        {"SPINDLE", false},  {"NAME_QUERY", false}, {"PTYPERCHECK", false}, {"NEWWRD", true},
        {"SMTPWRD", true},   {"PINCODE", true},     {"PIN2", true},         {"CVV", true},
        {"PCVV2", true},     {"KEY", true},         {"API_KEY", true},      {"PAROL", true},
        {"NEW_PAROL", true}, {"CODE_WORD", true},   {"E-MAIL&Wrd", true},   {"KEYBOARD", false},
        {"MONKEY", false},   {"WORD_COUNT", false}, {"OPINION", false},     {"CODE", false}};
    for (const auto& n : names) EXPECT_EQ(db::isSecretName(n.name), n.secret) << n.name;
    EXPECT_EQ(db::describeBinds({{"SMTP_WRD", "hunter2"}, {"ID", 7}}), ":SMTP_WRD=***, :ID='7'");
    // A setting written by name hides its value when the setting is a secret.
    EXPECT_EQ(db::describeBinds({{"PNAME", "E-MAIL&Wrd"}, {"PVALUE", "hunter2"}}),
              ":PNAME='E-MAIL&Wrd', :PVALUE=***");
    EXPECT_EQ(db::describeBinds({{"PNAME", "E-MAIL&Srv"}, {"PVALUE", "mail.example.org"}}),
              ":PNAME='E-MAIL&Srv', :PVALUE='mail.example.org'");
    db::Session closed;
    try {
        closed.execute("SELECT 1");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kNotConnected);
    }
}

TEST_F(DbTest, SchemaPrefixResolvesAsWrittenAndUnqualified) {
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM TESTSCHEMA.V_ITEM").toInt64(), 4);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM testschema.v_item").toInt64(), 4);
    EXPECT_EQ(session_.scalar("SELECT GROUP_NAME FROM V_ITEM WHERE ID = 3").toString(), "Goods");
    EXPECT_EQ(session_.schema(), "TESTSCHEMA");
}

TEST_F(DbTest, ValuesRoundTripWithDatesNullsAndBlobs) {
    const core::DateTime when = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);
    const core::Bytes body{0, 1, 2, 255, 'Z', 0};
    session_.execute("INSERT INTO ITEM (ID, NAME, PRICE, CREATED, BODY) VALUES (:ID, :N, :P, :C, :B)",
                     {{"id", 10}, {"n", "Ёлка 'с кавычкой'"}, {"P", 1.5}, {"C", when}, {"B", body}});
    auto rows = session_.fetch("SELECT ID, NAME, PRICE, CREATED, BODY, GROUP_ID FROM ITEM WHERE ID = 10");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.value(0, "NAME").toString(), "Ёлка 'с кавычкой'");
    EXPECT_DOUBLE_EQ(rows.value(0, "PRICE").toDouble(), 1.5);
    ASSERT_NE(rows.value(0, "CREATED").get<core::DateTime>(), nullptr);
    EXPECT_EQ(rows.value(0, "CREATED").get<core::DateTime>()->toIso(), when.toIso());
    EXPECT_EQ(rows.value(0, "BODY").bytes(), body);
    EXPECT_TRUE(rows.value(0, "GROUP_ID").isNull());
    EXPECT_EQ(rows.columns()[1].type, db::ColumnType::Text);
    EXPECT_EQ(rows.columns()[1].size, 40);
    EXPECT_EQ(rows.columns()[2].type, db::ColumnType::Float);
    // An empty text is NULL, as the system's original database treated it.
    session_.execute("UPDATE ITEM SET GROUP_ID = NULL, PRICE = :P WHERE ID = 10", {{"P", ""}});
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 10 AND PRICE IS NULL").toInt64(), 1);
    // A bind without a value is NULL.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE GROUP_ID = :G").toInt64(), 0);
}

TEST_F(DbTest, ChangesStayInvisibleUntilCommitAndRollbackUndoesThem) {
    db::Session other;
    other.connect(params());
    EXPECT_FALSE(session_.inTransaction());
    session_.execute("UPDATE ITEM SET NAME = 'Changed' WHERE ID = 1");
    EXPECT_TRUE(session_.inTransaction()) << "a change opens the transaction; nothing commits by itself";
    EXPECT_EQ(other.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Petrol");
    session_.rollback();
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Petrol");

    session_.execute("UPDATE ITEM SET NAME = 'Committed' WHERE ID = 1");
    session_.commit();
    EXPECT_EQ(other.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Committed");

    // Disconnecting drops what was not committed.
    other.execute("UPDATE ITEM SET NAME = 'Lost' WHERE ID = 2");
    other.disconnect();
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 2").toString(), "Diesel");
}

TEST_F(DbTest, AFailingStatementUndoesOnlyItselfAndTheTransactionGoesOn) {
    session_.execute("INSERT INTO ITEM (ID, NAME) VALUES (10, 'Before')");
    const struct {
        const char* sql;
        int code;
    } failures[] = {
        {"INSERT INTO ITEM (ID, NAME) VALUES (1, 'Twice')", db::ora::kUniqueViolation},
        {"UPDATE ITEM SET NAME = NULL WHERE ID = 10", 2290},
        {"SELECT * FROM NO_SUCH_TABLE", db::ora::kUnknownObject},
    };
    for (const auto& f : failures) {
        try {
            session_.execute(f.sql);
            ADD_FAILURE() << f.sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), f.code) << f.sql << ": " << e.detail();
        }
    }
    session_.execute("INSERT INTO ITEM (ID, NAME) VALUES (11, 'After')");
    session_.commit();
    db::Session other;
    other.connect(params());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM ITEM WHERE ID IN (10, 11)").toInt64(), 2)
        << "the work before and after the failures is committed";
}

TEST_F(DbTest, TransactionScopeCommitsOrUndoesOnlyItsOwnWork) {
    db::Session other;
    other.connect(params());
    auto seenByOthers = [&](int id) {
        return other.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = :ID", {{"ID", id}}).toInt64() == 1;
    };
    {
        db::Transaction t(session_);
        EXPECT_FALSE(t.isNested());
        EXPECT_EQ(session_.transactionDepth(), 1);
        session_.execute("DELETE FROM ITEM");
    }
    EXPECT_EQ(session_.transactionDepth(), 0);
    EXPECT_FALSE(session_.inTransaction()) << "an uncommitted outer scope ends its transaction";
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 4);

    {
        db::Transaction outer(session_);
        session_.execute("DELETE FROM ITEM WHERE ID = 1");
        {
            db::Transaction inner(session_);
            EXPECT_TRUE(inner.isNested());
            session_.execute("DELETE FROM ITEM WHERE ID = 2");
            session_.commit();  // inside a scope: left to the outermost scope
            EXPECT_TRUE(seenByOthers(1));
            session_.rollback();  // inside a scope: only the innermost scope's work
            EXPECT_FALSE(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 1").toInt64());
            EXPECT_TRUE(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 2").toInt64());
            session_.execute("DELETE FROM ITEM WHERE ID = 3");
            inner.commit();
        }
        EXPECT_TRUE(seenByOthers(3)) << "a nested commit keeps its work in the enclosing scope";
        {
            db::Transaction failed(session_);
            session_.execute("DELETE FROM ITEM WHERE ID = 4");
        }
        EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 4").toInt64(), 1);
        outer.commit();
    }
    EXPECT_FALSE(seenByOthers(1));
    EXPECT_TRUE(seenByOthers(2));
    EXPECT_FALSE(seenByOthers(3));
    EXPECT_TRUE(seenByOthers(4));
    EXPECT_FALSE(session_.inTransaction());
}

TEST_F(DbTest, AScopeNeverCommitsWorkLeftPendingOutsideIt) {
    db::Session other;
    other.connect(params());
    session_.execute("UPDATE ITEM SET NAME = 'Pending' WHERE ID = 1");
    {
        db::Transaction t(session_);
        EXPECT_TRUE(t.isNested());
        session_.execute("UPDATE ITEM SET NAME = 'Mine' WHERE ID = 2");
        t.commit();
    }
    EXPECT_EQ(other.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Petrol");
    {
        db::Transaction t(session_);
        session_.execute("UPDATE ITEM SET NAME = 'Undone' WHERE ID = 3");
        t.rollback();
    }
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Pending");
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 3").toString(), "Coffee");
    session_.commit();
    EXPECT_EQ(other.scalar("SELECT NAME FROM ITEM WHERE ID = 2").toString(), "Mine");
}

TEST_F(DbTest, AFailingRoutineInsideAScopeUndoesTheWholeOperation) {
    session_.execute("UPDATE ITEM SET NAME = 'Earlier' WHERE ID = 1");
    session_.commit();
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    try {
        db::Transaction operation(session_);
        session_.execute("UPDATE ITEM SET NAME = 'Started' WHERE ID = 2");
        pack.execProc("FAIL_AFTER_WRITE", {"temp"});
        operation.commit();
        FAIL() << "the routine fails";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20001);
    }
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Earlier");
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 2").toString(), "Diesel");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 100").toInt64(), 0);
    EXPECT_FALSE(session_.inTransaction());
}

// A report's reads share one read of the database; the session's own changes and transactions
// inside it work as outside it, from the latest state, and the reads after them and after the
// scope see the latest state.
TEST_F(DbTest, ASharedReadLeavesTheSessionsOwnWorkAsItWas) {
    db::Session other;
    other.connect(params());
    auto name = [](db::Session& s, int id) {
        return s.scalar("SELECT NAME FROM ITEM WHERE ID = :ID", {{"ID", id}}).toString();
    };
    auto commitOther = [&](int id, const char* value) {
        other.execute("UPDATE ITEM SET NAME = :V WHERE ID = :ID", {{"V", value}, {"ID", id}});
        other.commit();
    };
    const bool oneState = session_.dialect() == "sqlite";
    {
        db::SharedRead read(session_);
        EXPECT_EQ(name(session_, 1), "Petrol");
        EXPECT_FALSE(session_.inTransaction()) << "a shared read is no transaction";
        {
            db::SharedRead inner(session_);
            EXPECT_EQ(session_.sharedReadDepth(), 2);
        }
        commitOther(1, "Other");
        if (oneState) {
            EXPECT_EQ(name(session_, 1), "Petrol") << "the scope's reads see one state";
        }

        // A change starts from the latest state (not from the shared read, which would refuse it).
        session_.execute("UPDATE ITEM SET NAME = NAME || '+' WHERE ID = 1");
        EXPECT_TRUE(session_.inTransaction());
        session_.commit();
        EXPECT_EQ(name(other, 1), "Other+");
        EXPECT_EQ(name(session_, 1), "Other+");

        // A scope owns its transaction, and its commit is everyone's.
        commitOther(2, "Before the scope");
        {
            db::Transaction t(session_);
            EXPECT_FALSE(t.isNested());
            EXPECT_EQ(name(session_, 2), "Before the scope");
            session_.execute("UPDATE ITEM SET NAME = NAME || '!' WHERE ID = 2");
            t.commit();
        }
        EXPECT_FALSE(session_.inTransaction());
        EXPECT_EQ(name(other, 2), "Before the scope!");

        // A rollback outside a transaction has nothing to undo.
        EXPECT_EQ(name(session_, 3), "Coffee");
        session_.rollback();
        commitOther(3, "Later");
    }
    EXPECT_EQ(session_.sharedReadDepth(), 0);
    EXPECT_EQ(name(session_, 3), "Later") << "the reads after the scope see the latest state";
}

// Sorts of many megabytes (their buffer grown many times over, then kept for the next sort),
// one after the other and one inside another's rows, come back whole and in order.
TEST_F(DbTest, LargeSortsComeBackWholeAndInOrder) {
    const std::string sql =
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT) "
        "SELECT I, MOD(I * 7919, :COUNT) AS K, 'a row long enough to fill the sorter quickly ' || "
        "CAST(I AS VARCHAR(12)) AS T FROM N ORDER BY K DESC, T";
    std::function<void(int)> checkSort = [&](int count) {
        db::RowCursor rows = session_.cursor(sql, {{"COUNT", count}});
        std::int64_t last = count, seen = 0, sum = 0;
        while (rows.next()) {
            const std::int64_t i = rows.value(0).toInt64(), k = rows.value(1).toInt64();
            ASSERT_EQ(k, i * 7919 % count) << i;
            ASSERT_LE(k, last) << i;
            ASSERT_EQ(rows.value(2).toString(),
                      "a row long enough to fill the sorter quickly " + std::to_string(i));
            last = k;
            ++seen;
            sum += i;
            if (seen == 1000 && count > 1000) checkSort(1000);  // a sort while this one is open
        }
        EXPECT_EQ(seen, count);
        EXPECT_EQ(sum, std::int64_t(count) * (count + 1) / 2);
    };
    for (const int count : {150000, 40000, 250000}) checkSort(count);
}

TEST_F(DbTest, ScopesAndSavepointsThatRanNothingChangeNothing) {
    {
        db::Transaction nothing(session_);
        nothing.commit();
    }
    { db::Transaction nothing(session_); }
    EXPECT_FALSE(session_.inTransaction());
    session_.execute("DELETE FROM ITEM WHERE ID = 1");
    {
        db::Transaction nothing(session_);
        EXPECT_TRUE(nothing.isNested());
    }
    // A name set again hides the older savepoint until it is released.
    session_.savepoint("S1");
    session_.savepoint("S1");
    session_.releaseSavepoint("S1");
    session_.execute("DELETE FROM ITEM WHERE ID = 2");
    session_.rollbackToSavepoint("S1");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 3);
    session_.commit();
    db::Session other;
    other.connect(params());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 3);
}

TEST_F(DbTest, ScopesEndInOrderAndDieWithTheConnection) {
    auto outer = std::make_unique<db::Transaction>(session_);
    db::Transaction inner(session_);
    EXPECT_THROW(outer->commit(), db::DatabaseError);
    session_.execute("DELETE FROM ITEM WHERE ID = 1");
    session_.disconnect();
    EXPECT_EQ(session_.transactionDepth(), 0);
    outer.reset();  // nothing left to undo, nothing thrown
    session_.connect(params());
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 4);
}

TEST_F(DbTest, SavepointsUndoOnlyTheirPart) {
    session_.execute("DELETE FROM ITEM WHERE ID = 1");
    session_.savepoint("S1");
    session_.execute("DELETE FROM ITEM WHERE ID = 2");
    session_.rollbackToSavepoint("s1");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 3);
    {
        db::SavepointGuard g(session_, "S2");
        session_.execute("DELETE FROM ITEM WHERE ID = 3");
    }
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 3);
    {
        db::SavepointGuard g(session_, "S3");
        session_.execute("DELETE FROM ITEM WHERE ID = 3");
        g.release();
    }
    session_.commit();
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 2);
    // A savepoint that was never set, and a name that is not an identifier, are refused.
    EXPECT_THROW(session_.rollbackToSavepoint("NEVER"), db::DatabaseError);
    EXPECT_THROW(session_.savepoint("X; DROP TABLE ITEM"), db::DatabaseError);
    // The same savepoint set, undone and released again and again (its statements kept between
    // the rounds) undoes each round's work alone; a failed release fails again the same way.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        session_.savepoint("S4");
        session_.execute("DELETE FROM ITEM");
        session_.rollbackToSavepoint("S4");
        session_.releaseSavepoint("S4");
        EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 2);
    }
    session_.commit();
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 2);
    EXPECT_THROW(session_.releaseSavepoint("NEVER"), db::DatabaseError);
    EXPECT_THROW(session_.releaseSavepoint("NEVER"), db::DatabaseError);
}

TEST_F(DbTest, OnlyOneStatementRunsAtATime) {
    EXPECT_THROW(session_.execute("DELETE FROM ITEM WHERE ID = 1; DELETE FROM ITEM"), db::DatabaseError);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 4);
}

// The embedded server keeps the statements it has prepared for the next run of the same text.
TEST_F(DbTest, AStatementRunAgainTakesOnlyItsNewBindsAndSeesTheSchemaAsItIsNow) {
    const std::string byIdOrName = "SELECT ID FROM ITEM WHERE ID = :ID OR NAME = :NAME ORDER BY ID";
    auto ids = [](const db::RowSet& rows) {
        std::vector<std::int64_t> found;
        for (std::size_t r = 0; r < rows.size(); ++r)
            found.push_back(rows.value(r, "ID").toInt64());
        return found;
    };
    EXPECT_EQ(ids(session_.fetch(byIdOrName, {{"ID", std::int64_t(1)}, {"NAME", "Coffee"}})),
              (std::vector<std::int64_t>{1, 3}));
    // A bind left out is NULL, not the value of the run before.
    EXPECT_EQ(ids(session_.fetch(byIdOrName, {{"ID", std::int64_t(2)}})),
              (std::vector<std::int64_t>{2}));
    // The same text while a cursor of it is still open: each run its own rows.
    db::RowCursor open = session_.cursor(byIdOrName, {{"ID", std::int64_t(4)}});
    ASSERT_TRUE(open.next());
    EXPECT_EQ(ids(session_.fetch(byIdOrName, {{"NAME", "Diesel"}})),
              (std::vector<std::int64_t>{2}));
    EXPECT_EQ(open.value(0).toInt64(), 4);
    EXPECT_FALSE(open.next());
    // A column added since the last run is there (the test's login changes no table on the
    // database server, which keeps no statements between runs).
    if (testserver::onPostgres()) return;
    const std::string all = "SELECT * FROM ITEM_GROUP ORDER BY GROUP_ID";
    EXPECT_EQ(session_.fetch(all).columns().size(), 2u);
    session_.execute("ALTER TABLE ITEM_GROUP ADD COLUMN NOTE VARCHAR(20)");
    session_.commit();
    EXPECT_EQ(session_.fetch(all).columns().size(), 3u);
}

// Outside text is held to the view-read rules however often the system ran the same text itself.
TEST_F(DbTest, OutsideTextIsCheckedEvenWhenTheSystemRanTheSameText) {
    if (testserver::onPostgres()) GTEST_SKIP() << "the server checks a login's reads by its rights";
    const std::string sql = "SELECT NAME FROM ITEM WHERE ID = 1";
    for (int run = 0; run < 2; ++run) EXPECT_EQ(session_.scalar(sql).toString(), "Petrol");
    try {
        session_.fetchViewRead(sql);
        ADD_FAILURE() << "a table read as outside text";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kInsufficientPrivileges);
    }
    EXPECT_EQ(
        session_.fetchViewRead("SELECT NAME FROM V_ITEM WHERE ID = 1").value(0, "NAME").toString(),
        "Petrol");
    EXPECT_EQ(session_.scalar(sql).toString(), "Petrol");
}

// A key list is one value at any count: numbers, texts with quotes and backslashes, none, more
// keys than a statement may have binds; the literal ":KEYS" in a text stays as written.
TEST_F(DbTest, KeyListsBindAsOneValueAtAnyCount) {
    session_.execute("INSERT INTO ITEM (ID, NAME) VALUES (5, :N)", {{"N", "a \"b\" \\c"}});
    const auto count = [&](const char* sql, const std::vector<core::Variant>& keys) {
        db::Binds binds;
        const std::string text = session_.bindKeys(sql, "KEYS", keys, binds);
        return session_.scalar(text, binds).toInt64();
    };
    const std::string byId = "SELECT COUNT(*) FROM V_ITEM V WHERE V.ID IN (:KEYS)";
    std::vector<core::Variant> keys(3);
    keys[0] = 1;
    keys[1] = 3;  // keys[2] is null
    EXPECT_EQ(count((byId + " AND NAME <> ':KEYS'").c_str(), keys), 2);
    EXPECT_EQ(count(byId.c_str(), {}), 0);
    keys.assign(4, core::Variant());
    keys[0] = "Petrol";
    keys[1] = "O'Brien's tea";
    keys[2] = "a \"b\" \\c";
    keys[3] = "none";
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ITEM V WHERE V.NAME IN (:keys)", keys), 3);
    keys.assign(2, 50.5);
    keys[1] = 55.25;
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ITEM V WHERE V.PRICE IN (:KEYS)", keys), 2);
    keys.clear();
    for (int i = 0; i < 70000; ++i) keys.emplace_back(i % 2 ? 100000 + i : i);
    EXPECT_EQ(count((byId + " OR V.ID IN (:KEYS)").c_str(), keys), 2);  // 2 and 4
    keys.assign(1, core::DateTime::fromDateTime(2024, 1, 1, 0, 0, 0, 0));
    EXPECT_THROW(count(byId.c_str(), keys), core::InternalError);
}

}  // namespace
}  // namespace dbtest
