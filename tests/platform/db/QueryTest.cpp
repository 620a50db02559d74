/*
 * Runs db::Query against the fixture's database. A query gets its text first, then its macros and
 * parameters, because a name that the text does not hold is refused; open() then expands the text
 * and fetches the rows. The later tests reread a single row, run other statements with the query's
 * macros and parameters, and stream rows through a cursor.
 */
#include "DbFixture.h"

#include "db/DatabaseError.h"
#include "db/Query.h"

#include "core/Error.h"

namespace dbtest {
namespace {

TEST_F(DbTest, QueryExpandsMacrosAndChecksIdentifiersAgainstItsFields) {
    db::Query q(&session_, nullptr, "qItems");
    q.setSql("SELECT * FROM &shema.V_ITEM WHERE GROUP_ID = :GROUP_ID &ORDER &FIELD");
    q.setSchema(session_.schema());
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "PRICE DESC");
    q.setParam("group_id", 1);
    q.open();
    ASSERT_EQ(q.rows().size(), 2u);
    EXPECT_EQ(q.rows().value(0, "NAME").toString(), "Diesel");

    q.setMacroIdentifier("FIELD", "CREATED_BY");  // well formed, but not a field of the query
    EXPECT_THROW(q.open(), core::Error);
    // The earlier open() had succeeded, so a failed one also ends the active state it left.
    EXPECT_FALSE(q.isActive());
    // An unknown name is a mistake in the program, hence InternalError and not an input error.
    EXPECT_THROW(q.setMacroText("NOT_IN_TEXT", "x"), core::InternalError);
    EXPECT_THROW(q.setParam("NOT_IN_TEXT", 1), core::InternalError);
}

TEST_F(DbTest, QuotedTextMacroIsALiteralNotSql) {
    db::Query q(&session_);
    q.setSql("SELECT COUNT(*) AS N FROM &shema.ITEM WHERE NAME = &NAME");
    q.setSchema(kSchema);
    q.setMacroText("NAME", "O'Brien's tea");
    q.open();
    EXPECT_EQ(q.rows().value(0, "N").toInt64(), 1);
    // Expanded as one quoted literal, this is merely a name that no item has, so the count is 0.
    // As raw SQL it would have matched rows.
    q.setMacroText("NAME", "x' OR '1'='1");
    q.open();
    EXPECT_EQ(q.rows().value(0, "N").toInt64(), 0);
    EXPECT_EQ(q.macroText("NAME"), "x' OR '1'='1");
}

TEST_F(DbTest, RefreshRecordRereadsOneRow) {
    db::Query q(&session_);
    q.setSql("SELECT * FROM &shema.V_ITEM ORDER BY ID");
    q.setSchema(kSchema);
    // No parameter ID is set in this test: refreshRecord() fills :ID from the record it rereads.
    q.setRefreshCondition("ID = :ID");
    q.open();
    session_.execute("UPDATE ITEM SET PRICE = 99 WHERE ID = 2");
    // Record indexes start at 0, so 1 is the row with ID 2. The price of row 0 must stay 50.5.
    q.refreshRecord(1);
    EXPECT_DOUBLE_EQ(q.rows().value(1, "PRICE").toDouble(), 99);
    EXPECT_DOUBLE_EQ(q.rows().value(0, "PRICE").toDouble(), 50.5);
    session_.execute("DELETE FROM ITEM WHERE ID = 2");
    try {
        q.refreshRecord(1);
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kNoDataFound);
    }
}

TEST_F(DbTest, StatementsRunInTheContextOfTheQuery) {
    db::Query q(&session_);
    q.setSql("SELECT ID, NAME FROM &shema.ITEM WHERE GROUP_ID = :G ORDER BY ID");
    q.setSchema("TESTSCHEMA");
    // The statement below names :G but is not given it, so it takes the 1 set here. The block
    // after that is given a NAME it does not use, which is accepted.
    q.setParam("G", 1);
    // Macros expand, given binds come first and the query's own parameters fill the rest.
    EXPECT_EQ(q.executeWith("UPDATE &shema.ITEM SET NAME = :NAME WHERE ID = :OLD_ID AND GROUP_ID = :G",
                            {{"NAME", "Renamed"}, {"OLD_ID", 1}}), 1);
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Renamed");
    // The empty block of lists whose marks stay local changes nothing.
    EXPECT_EQ(q.executeWith("begin\nnull;\nend;", {{"NAME", "Again"}}), 0);
    EXPECT_EQ(session_.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), "Renamed");
}

TEST_F(DbTest, CursorStreamsRowsWithoutKeepingThem) {
    db::Query q(&session_);
    q.setSql("SELECT ID, CREATED FROM ITEM ORDER BY ID");
    // Column indexes of the cursor start at 0, so value(1) is CREATED: a date in the first row,
    // NULL in the fourth.
    auto cursor = q.openCursor();
    int n = 0;
    while (cursor.next()) {
        ++n;
        if (n == 1) {
            EXPECT_NE(cursor.value(1).get<core::DateTime>(), nullptr);
        }
        if (n == 4) {
            EXPECT_TRUE(cursor.value(1).isNull());
        }
    }
    EXPECT_EQ(n, 4);
}

}  // namespace
}  // namespace dbtest
