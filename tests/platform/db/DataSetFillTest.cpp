#include "DbFixture.h"

#include "db/DataSetFill.h"
#include "db/Query.h"

#include "data/MemTable.h"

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

}  // namespace
}  // namespace dbtest
