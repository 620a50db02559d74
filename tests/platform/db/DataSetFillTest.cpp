#include "DbFixture.h"

#include "db/DataSetFill.h"
#include "db/Query.h"

#include "data/MemTable.h"

#include <string>
#include <vector>

namespace dbtest {
namespace {

TEST_F(DbTest, QueryOpensIntoADataset) {
    db::Query q(&session_);
    q.setSql("SELECT ID, NAME, PRICE, CREATED, PRICE * 2 AS DOUBLED FROM &shema.V_ITEM ORDER BY ID");
    q.setSchema(kSchema);
    data::MemTable table;
    q.openInto(table);
    ASSERT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.fieldByName("NAME").size(), 40) << "the view's declared width is kept";
    EXPECT_EQ(table.fieldByName("CREATED").type(), data::FieldType::DateTime);
    EXPECT_EQ(table.fieldByName("DOUBLED").type(), data::FieldType::Float) << "a computed column takes its value's type";
    EXPECT_EQ(table.fieldByName("NAME").asString(), "Petrol");

    // A query without rows still defines the fields.
    q.setSql("SELECT ID, NAME FROM ITEM WHERE 1 = 0");
    q.openInto(table);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.fieldCount(), 2);
}

// A computed column whose first row gives an integer (a sum over a card without transactions,
// 0) keeps a later row's fraction: the column widens to real, and to text when a row needs it.
TEST_F(DbTest, AComputedColumnWidensWhenALaterRowNeedsIt) {
    db::Query q(&session_);
    q.setSql(
        "SELECT ID, CASE WHEN ID = (SELECT MIN(ID) FROM &shema.V_ITEM) THEN 0 ELSE 300.75 END AS "
        "SUMMA, CASE WHEN ID = (SELECT MIN(ID) FROM &shema.V_ITEM) THEN NULL ELSE 7 END AS LATE "
        "FROM &shema.V_ITEM ORDER BY ID");
    q.setSchema(kSchema);
    data::MemTable table;
    q.openInto(table);
    ASSERT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.fieldByName("SUMMA").type(), data::FieldType::Float);
    EXPECT_EQ(table.fieldByName("SUMMA").asFloat(), 0.0);
    EXPECT_TRUE(table.fieldByName("LATE").isNull());
    table.next();
    EXPECT_EQ(table.fieldByName("SUMMA").asFloat(), 300.75);
    EXPECT_EQ(table.fieldByName("LATE").asInteger(), 7) << "a column of nulls takes any type";
    if (testserver::onPostgres()) return;  // the server gives such columns their one type
    q.setSql(
        "SELECT ID, CASE WHEN ID < 3 THEN ID ELSE 'n/a' END AS MIXED FROM &shema.V_ITEM ORDER BY "
        "ID");
    q.setSchema(kSchema);
    q.openInto(table);
    EXPECT_EQ(table.fieldByName("MIXED").type(), data::FieldType::String);
    std::vector<std::string> texts;
    for (table.first(); !table.eof(); table.next())
        texts.push_back(table.fieldByName("MIXED").asString());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "n/a", "n/a"}));
}

}  // namespace
}  // namespace dbtest
