// The client turnover's reading of a routine's rows on a thread of its own: every row in its
// order, in blocks, whether read ahead or not; a reader given up before the end stops.

#include "OutletTestSupport.h"

#include "RowReadAhead.h"

#include <string>
#include <vector>

namespace {

using namespace outlettest;

class OutletReadAhead : public OutletTest {
protected:
    // Numbers 1 .. count with a text each, in order.
    db::RowCursor numbers(int count) {
        return session_.cursor(
            "WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT) "
            "SELECT I, 'row ' || CAST(I AS VARCHAR(10)) AS NAME FROM N WHERE I <= :COUNT ORDER BY "
            "I",
            {{"COUNT", count}});
    }
};

TEST_F(OutletReadAhead, EveryRowComesOnceInItsOrder) {
    // None, less than a block, several blocks and more than the queue holds at once.
    for (int count : {0, 3, 2000, 9000}) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (ahead ? " ahead" : " in turn"));
            db::RowCursor cursor = numbers(count);
            outletbook::RowReadAhead reader(cursor, ahead);
            std::vector<core::Variant> block;
            int seen = 0;
            while (reader.next(block)) {
                ASSERT_FALSE(block.empty());
                ASSERT_EQ(block.size() % 2, 0u);
                for (std::size_t at = 0; at < block.size(); at += 2) {
                    ++seen;
                    ASSERT_EQ(block[at].toInt64(), seen);
                    ASSERT_EQ(block[at + 1].toString(), "row " + std::to_string(seen));
                }
            }
            EXPECT_EQ(seen, count);
            EXPECT_FALSE(reader.next(block)) << "the end stays the end";
        }
    }
}

TEST_F(OutletReadAhead, AReaderGivenUpLeavesTheSessionUsable) {
    {
        db::RowCursor cursor = numbers(20000);
        outletbook::RowReadAhead reader(cursor, true);
        std::vector<core::Variant> block;
        ASSERT_TRUE(reader.next(block));
        EXPECT_EQ(block.front().toInt64(), 1);
    }
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM POS WHERE ID_POS = 9").toInt64(), 1);
}

}  // namespace
