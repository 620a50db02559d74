#include "TestTables.h"

#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <utility>

using data::FieldType;
using data::MemTable;
using datatest::column;
using datatest::Strings;

namespace {

class MasterDetail : public ::testing::Test {
protected:
    void SetUp() override {
        clients.addFieldDef({"ID", FieldType::Integer});
        clients.addFieldDef({"KIND", FieldType::String, 5});
        clients.open();
        clients.appendRecord({1, "A"});
        clients.appendRecord({2, "A"});
        clients.appendRecord({2, "B"});
        clients.appendRecord({3, "A"});
        cards.addFieldDef({"CARD", FieldType::String, 10});
        cards.addFieldDef({"ID_CLIENT", FieldType::LargeInt});
        cards.addFieldDef({"KIND_ID", FieldType::String, 5});
        cards.open();
        cards.appendRecord({"c1", 1, "A"});
        cards.appendRecord({"c2", 2, "A"});
        cards.appendRecord({"c3", 1, "A"});
        cards.appendRecord({"c4", 2, "B"});
        cards.appendRecord({"c5", 2, "A"});
        clients.first();
    }
    MemTable clients, cards;
};

// A dataset that reads its columns and rows from its source when it opens, as a server's does.
// The source may put its columns in another order at each opening.
class SourcedTable : public data::DataSet {
public:
    bool cardFirst = true;

protected:
    void doOpen() override {
        std::vector<data::FieldDef> defs{{"CARD", FieldType::String, 10},
                                         {"ID_CLIENT", FieldType::LargeInt}};
        if (!cardFirst) std::swap(defs[0], defs[1]);
        replaceDataFieldDefs(defs);
        beginLoad();
        for (const auto& [card, client] : {std::pair{"c1", 1}, {"c2", 2}, {"c3", 1}, {"c4", 2}}) {
            const core::Variant row[2] = {cardFirst ? core::Variant(card) : core::Variant(client),
                                          cardFirst ? core::Variant(client) : core::Variant(card)};
            loadRecord(row);
        }
        endLoad();
    }
};

}  // namespace

// A link made before the detail is first opened, kept across reopenings whose columns move.
TEST_F(MasterDetail, ADetailLinkedBeforeItOpensFollowsItsMaster) {
    SourcedTable detail;
    detail.setIndexFieldNames("CARD");
    detail.setMasterSource(&clients, "ID", "ID_CLIENT");
    detail.open();
    EXPECT_EQ(column(detail, "CARD"), (Strings{"c1", "c3"}));
    clients.next();
    EXPECT_EQ(column(detail, "CARD"), (Strings{"c2", "c4"}));
    detail.close();
    detail.cardFirst = false;
    detail.open();
    EXPECT_EQ(column(detail, "CARD"), (Strings{"c2", "c4"}));
    clients.first();
    EXPECT_EQ(column(detail, "CARD"), (Strings{"c1", "c3"}));
}

TEST_F(MasterDetail, DetailFollowsTheMasterByOneField) {
    cards.setMasterSource(&clients, "ID", "ID_CLIENT");
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c1", "c3"}));
    int scrolls = 0;
    cards.events().afterScroll = [&](data::DataSet&) { ++scrolls; };
    clients.next();
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c2", "c4", "c5"}));
    EXPECT_EQ(cards.recNo(), 1);
    EXPECT_EQ(scrolls, 1);
    clients.last();
    EXPECT_TRUE(cards.isEmpty());
    // Controls disabled on the master (a report walking it) do not stop the detail.
    clients.disableControls();
    clients.first();
    EXPECT_EQ(cards.recordCount(), 2);
    clients.enableControls();
    // A detail row added while linked shows when it belongs to the master row.
    cards.appendRecord({"c6", 1, "B"});
    cards.appendRecord({"c7", 3, "A"});
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c1", "c3", "c6"}));
    cards.setMasterSource(nullptr, "", "");
    EXPECT_EQ(cards.recordCount(), 7);
}

TEST_F(MasterDetail, SeveralKeyFieldsWithDifferentNamesAndAnIndexedDetail) {
    cards.setIndexFieldNames("CARD");
    cards.setMasterSource(&clients, "ID;KIND", "ID_CLIENT;KIND_ID");
    clients.setRecNo(2);  // (2, A)
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c2", "c5"}));
    clients.next();  // (2, B)
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c4"}));
    cards.setIndexFieldNames("KIND_ID;ID_CLIENT;CARD");  // led by the link fields
    clients.setRecNo(2);
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c2", "c5"}));
    // Editing the master's key moves the detail along.
    clients.edit();
    clients.fieldByName("ID").setValue(1);
    clients.post();
    EXPECT_EQ(column(cards, "CARD"), (Strings{"c1", "c3"}));
    clients.close();
    EXPECT_TRUE(cards.isEmpty());
    EXPECT_THROW(cards.setMasterSource(&clients, "ID;KIND", "ID_CLIENT"), core::InternalError);
    EXPECT_THROW(clients.setMasterSource(&cards, "CARD", "KIND"), core::InternalError);  // loop
    EXPECT_THROW(cards.setMasterSource(&clients, "NOPE", "ID_CLIENT"), core::Error);
    EXPECT_THROW(cards.setMasterSource(&clients, "ID", "NOPE"), core::Error);
}

TEST_F(MasterDetail, ALinkEndsWhenEitherSideIsDestroyed) {
    {
        MemTable master;
        master.addFieldDef({"ID", FieldType::Integer});
        master.open();
        master.appendRecord({2});
        cards.setMasterSource(&master, "ID", "ID_CLIENT");
        EXPECT_EQ(cards.recordCount(), 3);
    }
    EXPECT_EQ(cards.masterSource(), nullptr);
    EXPECT_EQ(cards.recordCount(), 5);
    {
        MemTable detail;
        detail.addFieldDef({"ID_CLIENT", FieldType::Integer});
        detail.open();
        detail.setMasterSource(&clients, "ID", "ID_CLIENT");
    }
    clients.next();  // the master no longer knows the destroyed detail
    SUCCEED();
}
