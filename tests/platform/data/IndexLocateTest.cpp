/*
 * Checks sorting, searching and ranges on an in-memory table. Most tests use a shared table of
 * clients, while two build small tables whose keys make the expected order easy to work out. Tests
 * pick an index by name or by field list and then read the rows in that order, or look one up by
 * key. They also pin down what happens to the current row, bookmarks and ranges when the index or
 * the data changes.
 */
#include "TestTables.h"

#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using data::FieldType;
using data::IndexDef;
using data::MemTable;
using datatest::column;
using datatest::Strings;

namespace {

class IndexedClients : public datatest::ClientsTable {};

}  // namespace

// The texts in a definition are the index name, its key fields, the fields sorted downwards and
// the fields compared without case; the closing flag turns the whole order round. BY_CITY_AMOUNT
// shows the mix: cities ascend, while within Moscow the amount 10.5 of row 1 comes before the null
// of row 3.
TEST_F(IndexedClients, IndexesSortAscendingDescendingAndWithoutCase) {
    struct Case {
        IndexDef def;
        Strings ids;
    };
    const std::vector<Case> cases = {
        {{"BY_NAME", "NAME"}, {"1", "3", "2", "5", "4"}},  // code point order: capitals first
        {{"BY_NAME_CI", "NAME", "", "NAME"}, {"1", "2", "5", "3", "4"}},
        {{"BY_CITY_AMOUNT", "CITY;AMOUNT", "AMOUNT"}, {"5", "1", "3", "2", "4"}},  // nulls first
        {{"BY_ID_DESC", "ID", "", "", true}, {"5", "4", "3", "2", "1"}},
        {{"BY_ACTIVE", "ACTIVE"}, {"2", "5", "1", "3", "4"}},  // equal keys: insertion order
    };
    for (const auto& c : cases) {
        // An index must be added before it can be chosen by name.
        t.addIndex(c.def);
        t.setIndexName(c.def.name);
        EXPECT_EQ(column(t, "ID"), c.ids) << c.def.name;
        EXPECT_EQ(t.indexFieldNames(), c.def.fields);
    }
    t.setIndexName("");
    EXPECT_EQ(column(t, "ID"), (Strings{"1", "2", "3", "4", "5"}));  // back to insertion order
    EXPECT_THROW(t.setIndexName("NOPE"), core::Error);
    EXPECT_THROW(t.addIndex({"BAD", "ID;MISSING"}), core::Error);
}

TEST(Index, TextKeysSortAsTextAndNumbersAsNumbers) {
    MemTable t;
    t.addFieldDef({"CODE", FieldType::String, 10});
    t.addFieldDef({"N", FieldType::Float});
    t.open();
    // The same number is stored as text and as a float, so the two orders can be compared through
    // CODE alone. As text "100" comes before "2" because '1' is below '2'.
    for (const char* s : {"9", "10", "100", "2"}) t.appendRecord({s, std::stod(s)});
    t.setIndexFieldNames("CODE");
    EXPECT_EQ(column(t, "CODE"), (Strings{"10", "100", "2", "9"}));
    t.setIndexFieldNames("N");
    EXPECT_EQ(column(t, "CODE"), (Strings{"2", "9", "10", "100"}));
}

TEST_F(IndexedClients, SwitchingIndexesKeepsTheCurrentRowAndBookmarks) {
    t.addIndex({"BY_NAME", "NAME", "", "NAME"});
    t.setRecNo(4);  // Дельта
    const data::Bookmark b = t.bookmark();
    t.setIndexName("BY_NAME");
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 4);
    // A record number is a place in the current order, not a mark of the row: Дельта was fourth by
    // insertion and is last by name.
    EXPECT_EQ(t.recNo(), 5);
    t.setIndexFieldNames("CITY;ID");
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 4);
    t.first();
    t.gotoBookmark(b);
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Дельта");
    // Edits move the row to where it now sorts; its bookmark follows it.
    t.setIndexName("BY_NAME");
    t.edit();
    t.fieldByName("NAME").setValue("Aaron");
    t.post();
    EXPECT_EQ(t.recNo(), 1);
    // Moves off the edited row first, so that returning by the bookmark proves something.
    t.last();
    t.gotoBookmark(b);
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 4);
    // Appended rows go where they sort.
    t.appendRecord({6, "Bob"});
    EXPECT_EQ(column(t, "NAME"), (Strings{"Aaron", "Alpha", "beta", "Bob", "epsilon", "Gamma"}));
    // The appended row becomes current at its sorted place, not at the end.
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 6);
}

TEST_F(IndexedClients, LocateWithEachOption) {
    struct Case {
        const char* fields;
        std::vector<core::Variant> values;
        data::LocateOptions options;
        int id;  // 0: not found
    };
    const std::vector<Case> cases = {
        {"NAME", {"Gamma"}, {}, 3},
        {"NAME", {"gamma"}, {}, 0},
        {"NAME", {"gamma"}, {.caseInsensitive = true}, 3},
        {"NAME", {"Gam"}, {}, 0},
        {"NAME", {"Gam"}, {.partialKey = true}, 3},
        {"NAME", {"дель"}, {.caseInsensitive = true, .partialKey = true}, 4},
        {"CITY;ACTIVE", {"Moscow", true}, {}, 1},
        {"ACTIVE;CITY", {true, "Тверь"}, {}, 4},
        {"CITY;AMOUNT", {"Moscow", core::Variant()}, {}, 3},  // null matches null
        {"AMOUNT", {"20"}, {}, 2},
        {"AMOUNT", {20}, {}, 2},
        {"ID", {2.0}, {}, 2},
        {"ID", {2.5}, {}, 0},
        {"CITY", {core::Variant()}, {}, 5},
    };
    // The same answers are expected with and without an index. The index ignores case, so "gamma"
    // searched with case must still miss although the index treats it as equal to "Gamma".
    for (const bool indexed : {false, true}) {
        if (indexed) {
            t.addIndex({"CI", "NAME", "", "NAME"});
            t.setIndexName("CI");
        }
        for (const auto& c : cases) {
            // Record 2 is ID 2 in both orders, which lets a miss be checked against the same ID in
            // both passes.
            t.setRecNo(2);
            const bool found = t.locate(c.fields, c.values, c.options);
            EXPECT_EQ(found, c.id != 0) << c.fields << " indexed=" << indexed;
            // A miss leaves the cursor where it was.
            EXPECT_EQ(t.fieldByName("ID").asInteger(), c.id ? c.id : 2) << c.fields;
        }
    }
    // One value for two fields is a calling mistake and raises InternalError; a value that cannot
    // become the field's type raises Error.
    EXPECT_THROW(t.locate("NAME;CITY", {"x"}), core::InternalError);
    EXPECT_THROW(t.locate("ID", {"abc"}), core::Error);
}

TEST_F(IndexedClients, LookupReadsWithoutMoving) {
    t.setRecNo(5);
    EXPECT_EQ(t.lookup("NAME", {"beta"}, "CITY"), core::Variant("Tver"));
    EXPECT_TRUE(t.lookup("NAME", {"nobody"}, "CITY").isNull());
    // The result holds one value for each requested field, in the order requested.
    const auto v = t.lookupValues("CITY;ACTIVE", {"Moscow", true}, "ID;NAME");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], core::Variant(1));
    EXPECT_EQ(v[1], core::Variant("Alpha"));
    EXPECT_EQ(t.recNo(), 5);
}

TEST(Index, LocateByIndexFindsTheFirstOfEqualKeys) {
    MemTable t;
    t.addFieldDef({"K", FieldType::Integer});
    t.addFieldDef({"SEQ", FieldType::Integer});
    t.open();
    for (int i = 0; i < 1000; ++i) t.appendRecord({i % 10, i});
    t.setIndexFieldNames("K");
    ASSERT_TRUE(t.locate("K", {7}));
    EXPECT_EQ(t.fieldByName("SEQ").asInteger(), 7);
    // Each key from 0 to 9 has 100 rows, so the keys 0 to 6 fill records 1 to 700 and the first 7
    // is record 701. Its SEQ is 7 because equal keys keep insertion order.
    EXPECT_EQ(t.recNo(), 701);
    EXPECT_FALSE(t.locate("K", {10}));
}

TEST_F(IndexedClients, RangesOnTheActiveIndex) {
    EXPECT_THROW(t.setRange({1}, {2}), core::InternalError);  // no index
    t.setIndexFieldNames("CITY;AMOUNT");
    // A bound may give only the leading fields of the index. Both Moscow rows fit, and the null
    // amount of row 3 sorts first.
    t.setRange({"Moscow"}, {"Moscow"});
    EXPECT_EQ(column(t, "ID"), (Strings{"3", "1"}));
    EXPECT_TRUE(t.hasRange());
    // Bounds compare whole keys from left to right. Row 3, with Moscow and a null amount, falls
    // below the lower bound of Moscow and 1.
    t.setRange({"Moscow", 1}, {"Tver", 15});
    EXPECT_EQ(column(t, "ID"), (Strings{"1"}));  // (Moscow, 10.5) only: (Tver, 20) lies above
    // A row appended while the range is set shows at once if its key fits.
    t.appendRecord({9, "new", "Moscow", 12});
    EXPECT_EQ(column(t, "ID"), (Strings{"1", "9"}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 6);
    t.setIndexName("");  // changing the index drops the range
    EXPECT_FALSE(t.hasRange());
}
