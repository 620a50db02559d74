/*
 * Calls database routines in the ways the library offers: StoredProc for a single routine, Package
 * for the routines and variables of one package, and runAnonymousBlock for a text of calls. Values
 * go in by position or by name and come back in the parameters, as a function result or as rows.
 * Calls share the session's transaction, so several tests check what a failure leaves behind. The
 * last test works on the registry alone, which holds the definitions that calls are looked up in.
 */
#include "DbFixture.h"

#include "db/AnonymousBlock.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include "core/Error.h"

namespace dbtest {
namespace {

// Returns the number of the DatabaseError that f throws, or 0 when it throws nothing. Other
// exceptions pass through and fail the test, so a result other than 0 means the call was refused
// with a database error.
int errorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e.code();
    }
    return 0;
}

TEST_F(DbTest, StoredProcFindsRoutinesByQualifiedNameIgnoringCase) {
    for (const char* name : {"TEST_PACK.ITEM_NAME", "testschema.test_pack.item_name", "Test_Pack.Item_Name"}) {
        db::StoredProc sp(&session_);
        sp.setProcName(name);
        // Values are assigned by position, so 3 goes to the first parameter; the output is then
        // read by name, in either case.
        sp.setValues({3});
        sp.execute();
        EXPECT_EQ(sp.param("pname").value.toString(), "Coffee") << name;
    }
    db::StoredProc standalone(&session_);
    standalone.setProcName("TESTSCHEMA.STANDALONE_ECHO");
    standalone.setValues({"hi"});
    standalone.execute();
    // A function's result is kept as a parameter named RESULT, next to the declared ones.
    EXPECT_EQ(standalone.param("RESULT").value.toString(), "hi");

    for (const char* name : {"TEST_PACK.NO_SUCH", "OTHERSCHEMA.TEST_PACK.ITEM_NAME", "XXX.STANDALONE_ECHO"}) {
        db::StoredProc sp(&session_);
        sp.setProcName(name);
        // The lookup happens in prepare(), so a wrong name is reported before anything runs. A
        // foreign schema prefix is not dropped to find a match: XXX.STANDALONE_ECHO is unknown
        // although STANDALONE_ECHO exists under TESTSCHEMA.
        EXPECT_EQ(errorCode([&] { sp.prepare(); }), db::ora::kUnknownRoutine) << name;
    }
}

TEST_F(DbTest, EveryParameterMode) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    // In-out key given by position as 0, returned filled.
    auto added = pack.execProc("ADD_ITEM", {0, "Gas", 27.5});
    // The fixture holds items 1 to 4, so the routine replaces the 0 passed in with the next key,
    // 5. The named call below relies on that key.
    EXPECT_EQ(added.byName("PID").value.toInt64(), 5);
    EXPECT_EQ(pack.execProc("DOUBLE_IT", {21}).byName("PVALUE").value.toInt64(), 42);
    EXPECT_EQ(pack.execProcEx("ITEM_NAME", {{"pid", 5}}).byName("PNAME").value.toString(), "Gas");
    EXPECT_EQ(pack.execFunc("COUNT_ITEMS", {1}).toInt64(), 2);
    // Fewer values leave the rest NULL; more values than parameters are refused.
    EXPECT_TRUE(pack.execProc("ITEM_NAME", {}).byName("PNAME").value.isNull());
    EXPECT_EQ(errorCode([&] { pack.execProc("DOUBLE_IT", {1, 2}); }), db::ora::kWrongArguments);
    // A name that the routine does not have gives the same error number as too many values.
    EXPECT_EQ(errorCode([&] { pack.execProcEx("DOUBLE_IT", {{"PNOPE", 1}}); }), db::ora::kWrongArguments);

    // Lookups ignore case but nothing else: P_NAME is not PNAME. A function also answers to
    // RESULT, the name of its return value.
    EXPECT_TRUE(pack.hasRoutine("item_name"));
    EXPECT_TRUE(pack.hasParam("ITEM_NAME", "pname"));
    EXPECT_FALSE(pack.hasParam("ITEM_NAME", "P_NAME"));
    EXPECT_TRUE(pack.hasParam("COUNT_ITEMS", "RESULT"));
}

TEST_F(DbTest, CursorsAsFunctionResultAndOutParameter) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    db::RowSet items = pack.execCursor("ITEMS_OF_GROUP", {2});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.value(1, "NAME").toString(), "O'Brien's tea");
    // The third argument names the output parameter that carries the rows; without it,
    // execCursor() takes the function's result.
    db::RowSet groups = pack.execCursor("GROUPS", {}, "P_DATASET");
    EXPECT_EQ(groups.size(), 2u);

    db::StoredProc sp(&session_);
    sp.setProcName("TEST_PACK.ITEMS_OF_GROUP");
    // A parameter can be filled by name without an explicit prepare() before it.
    sp.param("PGROUP").value = 1;
    sp.execute();
    EXPECT_EQ(sp.cursor().size(), 2u);
    // PGROUP holds a number, not rows; asking it for a cursor is an error of the caller, not of
    // the database.
    EXPECT_THROW(sp.cursor("PGROUP"), core::InternalError);
    // Taken out, the rows are the caller's alone: the parameter holds none until the next call.
    const db::RowSet taken = sp.takeCursor();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken.hasColumn("NAME"));
    EXPECT_THROW(sp.cursor(), core::InternalError);
    EXPECT_THROW(sp.takeCursor(), core::InternalError);
    sp.execute();
    EXPECT_EQ(sp.cursor().size(), 2u);
}

// A cursor handed out as a query is read as its rows come, also after a call inside a
// transaction; rows a routine fetched whole cannot be had that way.
TEST_F(DbTest, CursorsReadAsTheirRowsCome) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    // The update sets NAME to itself, so the rows expected below stay the same.
    session_.execute("UPDATE ITEM SET NAME = NAME");  // a transaction is open
    db::RowCursor items = pack.openCursor("ITEMS_OF_GROUP", {2});
    // columnIndex() ignores case, counts from 0 and returns -1 for a column that is not there, so
    // a result should be checked before it is passed to value().
    const int name = items.columnIndex("name");
    ASSERT_EQ(name, 1);
    EXPECT_EQ(items.columnIndex("NO_SUCH"), -1);
    std::vector<std::string> names;
    while (items.next()) names.push_back(items.value(name).toString());
    EXPECT_EQ(names, (std::vector<std::string>{"Coffee", "O'Brien's tea"}));
    session_.rollback();
    EXPECT_THROW(pack.openCursor("GROUPS", {}, "P_DATASET"), core::InternalError);
}

TEST_F(DbTest, BlobParametersInAndOut) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    // The zero byte after the three letters matters: code that treated the value as a C string
    // would return 3 bytes and not 7.
    core::Bytes blob{'Z', 'I', 'V', 0, 1, 2, 3};
    pack.execProc("PUT_BODY", {2, blob});
    // GET_BODY gets only its key; its output parameter PBODY is left out of the list and read back
    // by name.
    EXPECT_EQ(pack.execProc("GET_BODY", {2}).byName("PBODY").value.bytes(), blob);
}

TEST_F(DbTest, PackageVariablesReadAndWriteThroughTheSession) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    EXPECT_EQ(pack.variable("digits").toString(), "2");
    pack.setVariable("DIGITS", 3);
    EXPECT_EQ(pack.variable("DIGITS").toString(), "3");
    // Package variables belong to the session's transaction, so the 3 written above is undone and
    // the value is 2 again. Code that sets a variable to last has to commit it.
    session_.rollback();
    EXPECT_EQ(pack.variable("DIGITS").toString(), "2") << "a variable written rolls back with the session";
    // An unknown variable is reported with the number for wrong arguments, not the one for an
    // unknown routine.
    EXPECT_EQ(errorCode([&] { pack.variable("NO_SUCH"); }), db::ora::kWrongArguments);
    EXPECT_EQ(errorCode([&] { pack.setVariable("NO_SUCH", 1); }), db::ora::kWrongArguments);
}

TEST_F(DbTest, AFailingCallLeavesNothingButKeepsEarlierWork) {
    session_.execute("UPDATE ITEM SET NAME = 'Before' WHERE ID = 1");
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    try {
        pack.execProc("FAIL_AFTER_WRITE", {"temp"});
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20001);
        // The detail names the routine, so that a logged error can be traced to its call.
        EXPECT_NE(e.detail().find("TEST_PACK.FAIL_AFTER_WRITE"), std::string::npos);
    }
    // The undo covers the failed call alone. The rename of item 1, made before it in the same
    // transaction, is still pending and can be committed or rolled back by the caller.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 100").toInt64(), 0);
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Before");
    EXPECT_TRUE(session_.inTransaction());
}

// A routine of one statement runs without a savepoint of its own: the statement the database
// refuses leaves nothing, and neither the transaction nor its earlier work is undone.
TEST_F(DbTest, ARefusedOneStatementCallKeepsTheTransactionAndItsEarlierWork) {
    session_.execute("UPDATE ITEM SET NAME = 'Before' WHERE ID = 1");
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    pack.execProc("PUT_ITEM", {100, "first"});
    // Item 1 is already in the fixture, so its key makes the database refuse this call.
    EXPECT_THROW(pack.execProc("PUT_ITEM", {1, "twice"}), db::DatabaseError);
    EXPECT_TRUE(session_.inTransaction());
    // A further write shows that the transaction is still usable, not merely open. Items 100 and
    // 101, written before and after the refusal, must both be found.
    pack.execProc("PUT_ITEM", {101, "after"});
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Before");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE ID IN (100, 101)").toInt64(), 2);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM WHERE NAME = 'twice'").toInt64(), 0);
}

TEST_F(DbTest, AFailedCallHidesTheValueOfASecretSetting) {
    db::Package pack(&session_, nullptr, "opTest", "TESTSCHEMA.TEST_PACK");
    // The member shown tells whether PVALUE may appear in the error's detail. It depends on the
    // text passed as PNAME: the parameter is called PVALUE in every case, so its own name cannot
    // tell a password from a firm's name.
    const struct {
        const char* setting;
        bool shown;
    } cases[] = {{"E-MAIL&Wrd", false},
                 {"SMTPWRD", false},
                 {"PINCODE", false},
                 {"E-MAIL&Srv", true},
                 {"FIRM_NAME", true}};
    for (const auto& c : cases) {
        try {
            pack.execProcEx("SET_PARAM", {{"PNAME", c.setting}, {"PVALUE", "hunter2"}});
            ADD_FAILURE() << c.setting;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(e.detail().find(c.setting), std::string::npos) << e.detail();
            // Comparing for equality tests both directions: a secret must be missing and an
            // ordinary value must be present, so masking everything would fail as well.
            EXPECT_EQ(e.detail().find("hunter2") != std::string::npos, c.shown) << e.detail();
        }
    }
}

TEST_F(DbTest, AnonymousBlocksRunCallsAndCommit) {
    // A second connection sees committed data alone, which is how the COMMIT inside the block is
    // proved further down.
    db::Session other;
    other.connect(params());
    // PID goes in as 0 and is overwritten with the new key. N and RESULT are not listed: the block
    // adds N to these binds and puts the rows of RESULT into the cursors.
    db::Binds binds{{"PID", 0}, {"G", 2}};
    db::BlockCursors cursors;
    // The block covers the accepted forms: a bind, a text with doubled quotes and a negative
    // number as arguments, an assignment from a function, an argument passed by name, NULL, a
    // comment and COMMIT.
    db::runAnonymousBlock(session_,
                          "BEGIN \r\n TESTSCHEMA.TEST_PACK.ADD_ITEM(:PID, 'Tea ''green''', -3.5); \r\n"
                          "  :N := TEST_PACK.COUNT_ITEMS(:G);\n  :RESULT := TEST_PACK.ITEMS_OF_GROUP(pgroup => 1);\n"
                          "  NULL; -- nothing\n COMMIT; \r\nEND;",
                          binds, &cursors);
    // The names are compared exactly, case included. A bind that is missing gives a null value and
    // not an error.
    auto bind = [&](const char* n) {
        for (auto& [k, v] : binds)
            if (k == n) return v;
        return core::Variant();
    };
    EXPECT_EQ(bind("PID").toInt64(), 5);
    EXPECT_EQ(bind("N").toInt64(), 2);
    ASSERT_TRUE(cursors.count("RESULT"));
    EXPECT_EQ(cursors["RESULT"]->size(), 2u);
    EXPECT_EQ(other.scalar("SELECT PRICE FROM ITEM WHERE NAME = 'Tea ''green'''").toDouble(), -3.5)
        << "COMMIT in the block committed";

    // Anything but calls is refused, and nothing of it runs.
    for (const char* bad : {"BEGIN DELETE FROM ITEM; END;", "BEGIN TEST_PACK.DOUBLE_IT(1) END;",
                            "BEGIN TEST_PACK.DOUBLE_IT(1); COMMIT; END; DROP TABLE ITEM",
                            "BEGIN TEST_PACK.DOUBLE_IT(1 || 2); END;", "BEGIN TEST_PACK.ITEM_NAME(1); "})
        EXPECT_NE(errorCode([&] {
                      db::Binds none;
                      db::runAnonymousBlock(session_, bad, none);
                  }),
                  0)
            << bad;
    // Four items of the fixture and the tea committed above make 5; neither the DELETE nor the
    // DROP took effect.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ITEM").toInt64(), 5);

    // A malformed block shows none of its literals, wherever the fault is.
    for (const char* bad : {"BEGIN STANDALONE_ECHO('hunter2' 'it''s hunter2'); END;",
                            "BEGIN STANDALONE_ECHO('hunter2' ; END;",
                            "BEGIN STANDALONE_ECHO('hunter2'); 'hunter2' END;",
                            "BEGIN STANDALONE_ECHO('hunter2', 'it''s hunter2); END;",
                            "BEGIN STANDALONE_ECHO(\"hunter2\"); END;",
                            "BEGIN STANDALONE_ECHO('x', \"hunter2 \"\" hunter2\"); END;"}) {
        try {
            db::Binds none;
            db::runAnonymousBlock(session_, bad, none);
            ADD_FAILURE() << bad;
        } catch (const db::DatabaseError& e) {
            // The message, the text for the user and the detail are checked separately, since each
            // could carry the block's text.
            EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << bad;
            EXPECT_EQ(e.userMessage().find("hunter2"), std::string::npos) << bad;
            EXPECT_EQ(e.detail().find("hunter2"), std::string::npos) << bad;
            // The literal is masked and not simply left out: the detail still shows the call with
            // *** in the quotes, so the faulty block can be recognised.
            EXPECT_TRUE(e.detail().find("STANDALONE_ECHO('***'") != std::string::npos ||
                        e.detail().find("STANDALONE_ECHO(\"***\")") != std::string::npos)
                << e.detail();
        }
    }

    // A query whose text is a block runs it too; out values come back as its params.
    db::Query q(&session_);
    q.setSql("begin :RESULT := TEST_PACK.COUNT_ITEMS(:PGROUP); end;");
    q.setParam("PGROUP", 1);
    q.execute();
    // RESULT was never set as a parameter; execute() makes it available after the block has run.
    EXPECT_EQ(q.param("RESULT").toInt64(), 2);
}

// The first definition has no parameters and the second has PVALUE, so the parameter list tells
// which of the two the registry holds.
TEST(RoutineRegistryTest, ASecondDefinitionOfOneRoutineIsRefusedAndTheFirstKept) {
    db::RoutineRegistry registry;
    registry.add({"PACK", "ECHO", {}, {}, [](db::CallContext&) {}});
    // The name in another case is the same routine.
    EXPECT_THROW(registry.add({"pack", "echo", {{"PVALUE"}}, {}, [](db::CallContext&) {}}),
                 core::InternalError);
    ASSERT_NE(registry.find("PACK", "ECHO"), nullptr);
    EXPECT_TRUE(registry.find("PACK", "ECHO")->params.empty());

    // A test that counts a routine's calls puts its own body in place, on purpose.
    registry.replace({"Pack", "Echo", {{"PVALUE"}}, {}, [](db::CallContext&) {}});
    EXPECT_EQ(registry.find("PACK", "ECHO")->params.size(), 1u);
    // replace() needs an existing routine, so a misspelled name fails and does not quietly add a
    // second routine that nothing calls.
    EXPECT_THROW(registry.replace({"PACK", "MISSING", {}, {}, [](db::CallContext&) {}}),
                 core::InternalError);
}

}  // namespace
}  // namespace dbtest
