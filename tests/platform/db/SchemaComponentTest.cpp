/*
 * Checks the rule that puts the session's schema into the components of an owner. setShemaName()
 * changes a single name, setShemaComponent() one component, and setShema() goes through the
 * components registered with an owner, filling the schema macro of queries and the prefix of
 * package and routine names. Problems go to a message sink or are thrown, depending on the case.
 */
#include "DbFixture.h"

#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include "core/Error.h"

namespace dbtest {
namespace {

// What follows the first point is kept, however many points it has. An empty prefix is filled, so
// ".X" becomes "T5.X", but a name without a point is an error and is not given a prefix.
TEST(SchemaName, ReplacesOnlyThePartBeforeTheFirstPoint) {
    EXPECT_EQ(db::setShemaName("XXX.TEMP_SELECT_PACK", "TESSARON5"), "TESSARON5.TEMP_SELECT_PACK");
    EXPECT_EQ(db::setShemaName("DEV.MENUPACK.INS_MENUITEM", "T5"), "T5.MENUPACK.INS_MENUITEM");
    EXPECT_EQ(db::setShemaName(".X", "T5"), "T5.X");
    try {
        db::setShemaName("TEMP_SELECT_PACK", "T5");
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.userMessage(),
                  "uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"TEMP_SELECT_PACK\"");
    }
}

// Collects messages in order. The sink holds a pointer to this object, so the object must stay in
// place for as long as the sink is used.
struct Shown {
    std::vector<std::pair<std::string, std::string>> messages;
    db::MessageSink sink() {
        return [this](const std::string& c, const std::string& t) { messages.emplace_back(c, t); };
    }
};

TEST_F(DbTest, SchemaRuleReachesEveryComponentOfTheOwner) {
    // Declared before its components, so that it is destroyed after them.
    db::ComponentOwner form;
    db::Query items(&session_, &form, "qItems");
    items.setSql("SELECT COUNT(*) AS N FROM &shema.ITEM");
    db::Query keep(&session_, &form, "qKeep");
    keep.setSql("SELECT COUNT(*) AS N FROM &SHEMA.ITEM");
    // A tag other than the default takes the query out of the rule, so its macro is still empty
    // after setShema().
    keep.setTag(1);
    db::Query noMacro(&session_, &form, "qPlain");
    noMacro.setSql("SELECT 1 AS N");
    db::Package pack(&session_, &form, "opTest", "XXX.TEST_PACK");
    db::StoredProc sp(&session_, &form, "spName");
    sp.setProcName("XXX.TEST_PACK.ITEM_NAME");

    Shown shown;
    db::setShema(form, kSchema, shown.sink());
    ASSERT_EQ(shown.messages.size(), 1u) << "one message for the query without the macro";
    EXPECT_NE(shown.messages[0].second.find("Component: qPlain:\r\n"), std::string::npos);
    items.open();
    EXPECT_EQ(items.rows().value(0, "N").toInt64(), 4);
    EXPECT_EQ(keep.macroText("Shema"), "") << "a tagged component keeps its design";
    EXPECT_EQ(pack.packageName(), "TESTSCHEMA.TEST_PACK");
    EXPECT_EQ(sp.procName(), "TESTSCHEMA.TEST_PACK.ITEM_NAME");
    EXPECT_EQ(pack.execFunc("COUNT_ITEMS", {2}).toInt64(), 2);

    shown.messages.clear();
    // An empty schema is reported once, not per component, and changes nothing: the package keeps
    // the prefix it got above.
    db::setShema(form, "", shown.sink());
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].second, "uOraFunctions.fSetShema: \r\nSchema is not define");
    EXPECT_EQ(pack.packageName(), "TESTSCHEMA.TEST_PACK");
}

TEST_F(DbTest, SchemaRuleNamesThePackageWithoutPrefix) {
    db::ComponentOwner form;
    db::Package bad(&session_, &form, "opTempSelect", "TEMP_SELECT_PACK");
    try {
        // A package name without a prefix throws; the message starts with the component's name,
        // which tells which of a form's components has to be corrected.
        db::setShema(form, kSchema);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.userMessage().rfind("opTempSelect: ", 0), 0u) << e.userMessage();
    }
}

TEST_F(DbTest, StoredProcKeepsItsValuesWhenTheSchemaChangesItsName) {
    db::StoredProc sp(&session_, nullptr, "sp");
    sp.setProcName("XXX.TEST_PACK.ITEM_NAME");
    db::setShemaComponent(sp, "OTHER");  // a schema the session does not have: not prepared yet
    sp.setProcName("TESTSCHEMA.TEST_PACK.ITEM_NAME");
    sp.param("PID").value = 2;
    db::setShemaComponent(sp, "TESTSCHEMA");  // already carries it: stays prepared
    // The value 2 survives because the name did not change. item 2 is Diesel, which execute() then
    // returns.
    EXPECT_EQ(sp.param("PID").value.toInt64(), 2);
    sp.execute();
    EXPECT_EQ(sp.param("PNAME").value.toString(), "Diesel");
    // A package object made before the rule is applied is not found under a foreign prefix.
    db::Package pack(&session_, nullptr, "op", "XXX.TEST_PACK");
    EXPECT_THROW(pack.execFunc("COUNT_ITEMS", {1}), db::DatabaseError);
    // A routine found once under the session's schema is not found again under another one.
    pack.setPackageName("TESTSCHEMA.TEST_PACK");
    const core::Variant counted = pack.execFunc("COUNT_ITEMS", {1});
    EXPECT_EQ(pack.execFunc("COUNT_ITEMS", {1}).toInt64(), counted.toInt64());
    // The same package object is used on purpose: a routine remembered from the two calls above
    // must not answer for OTHER.
    pack.setPackageName("OTHER.TEST_PACK");
    EXPECT_THROW(pack.execFunc("COUNT_ITEMS", {1}), db::DatabaseError);
}

}  // namespace
}  // namespace dbtest
