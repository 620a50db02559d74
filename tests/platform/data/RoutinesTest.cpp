/*
 * Tests helpers built on top of datasets: joining and restoring filters, reading and writing row
 * marks, keeping the cursor, and a label with record counts. The filter helpers work by scope:
 * they take the dataset's filter when created, change it on Apply and put it back when destroyed,
 * unless someone else has changed it meanwhile. The count list watches datasets and their details
 * and sends its text to a label object that here simply stores it.
 */
#include "TestTables.h"

#include "data/DataSetFunctions.h"
#include "data/MemTable.h"
#include "data/TChkStateList.h"
#include "data/TDSFiltrate.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <map>

using data::FieldType;
using data::MemTable;
using data::TDSFiltrate;
using data::TRcheckFiltrate;

TEST(Filtrate, AddAndConditionAndMarkFilters) {
    // A blank filter adds nothing, so the condition comes back alone, without a leading AND.
    EXPECT_EQ(data::AddAndCondition("   ", "B=1"), "B=1");
    EXPECT_EQ(data::AddAndCondition("A=1", "B=1"), "A=1 AND B=1");
    MemTable t;
    t.addFieldDef({"rcheck", FieldType::String, 1});
    t.addFieldDef({"I", FieldType::Integer});
    t.addFieldDef({"B", FieldType::Boolean});
    t.addFieldDef({"F", FieldType::Float});
    t.addFieldDef({"D", FieldType::DateTime});
    t.open();
    // The condition is built from the field's name in capitals and the value its type uses for a
    // mark. A date field has no such value and gives an empty condition.
    EXPECT_EQ(data::GetCheckFldFilter(t.fieldByName("rcheck")), "RCHECK='+'");
    EXPECT_EQ(data::GetCheckFldFilter(t.fieldByName("I")), "I=1");
    EXPECT_EQ(data::GetCheckFldFilter(t.fieldByName("B")), "B=1");
    EXPECT_EQ(data::GetCheckFldFilter(t.fieldByName("F")), "F=1");
    EXPECT_EQ(data::GetCheckFldFilter(t.fieldByName("D")), "");
}

namespace {

class Marked : public ::testing::Test {
protected:
    void SetUp() override {
        t.addFieldDef({"ID", FieldType::Integer});
        t.addFieldDef({"WHO", FieldType::Integer});
        t.addFieldDef({"RCHECK", FieldType::String, 1});
        t.open();
        t.appendRecord({1, 1, "+"});
        t.appendRecord({2, 2, "+"});
        t.appendRecord({3, 1, "-"});
        // A mark that is neither plus nor minus must count as unmarked.
        t.appendRecord({4, 2, "x"});
    }
    MemTable t;
};

}  // namespace

TEST_F(Marked, FiltrateAddsItsConditionAndRestoresOnDestruction) {
    t.setFilter("who=1");
    t.setFiltered(true);
    {
        TDSFiltrate f(&t);
        // The condition has to be set before Apply, which joins it to the filter the dataset
        // already has.
        f.Condition = "RCHECK='+'";
        f.Apply();
        EXPECT_EQ(t.filter(), "who=1 AND RCHECK='+'");
        // Of rows 1 and 3, which have WHO 1, only row 1 is marked.
        EXPECT_EQ(t.recordCount(), 1);
        EXPECT_TRUE(f.IsChanged());
        EXPECT_FALSE(f.IsChangedOutside());
    }
    EXPECT_EQ(t.filter(), "WHO=1");  // the saved filter is trimmed and upper-cased
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.recordCount(), 2);
    t.setFiltered(false);
    {
        // Filtering is off here, though the text WHO=1 is still set. Apply then uses its own
        // condition alone instead of joining the two, and switches filtering on.
        TDSFiltrate f(&t);
        f.Condition = "WHO=2";
        f.Apply();
        EXPECT_TRUE(t.filtered());
        EXPECT_EQ(t.filter(), "WHO=2");
        t.setFilter("ID=4");  // someone else changed it: it stays
    }
    // The destructor finds a text other than the one it applied, so it restores neither the old
    // text nor the old switch.
    EXPECT_EQ(t.filter(), "ID=4");
    EXPECT_TRUE(t.filtered());
    EXPECT_THROW(TDSFiltrate(nullptr), core::InternalError);
}

TEST_F(Marked, RcheckFiltrateKeepsMarkedRowsOnce) {
    {
        TRcheckFiltrate f(&t, &t.fieldByName("RCHECK"));
        f.Apply();
        EXPECT_EQ(t.filter(), "RCHECK='+'");
        EXPECT_EQ(t.recordCount(), 2);
        // Restoring by hand must leave the destructor with nothing harmful to do: filtering is
        // still off after the block.
        f.Restore();
    }
    EXPECT_FALSE(t.filtered());
    t.setFilter("RCHECK='+' AND WHO=2");
    t.setFiltered(true);
    TRcheckFiltrate f(&t, &t.fieldByName("RCHECK"));
    f.Apply();
    EXPECT_EQ(t.filter(), "RCHECK='+' AND WHO=2");  // already speaks of the mark
    MemTable other;
    other.addFieldDef({"RCHECK", FieldType::String, 1});
    other.open();
    // The field has the right name but belongs to another dataset, which is refused.
    EXPECT_THROW(TRcheckFiltrate(&t, &other.fieldByName("RCHECK")), core::InternalError);
    EXPECT_THROW(TRcheckFiltrate(&t, nullptr), core::InternalError);
}

TEST(Marks, ReadAndWriteByFieldKind) {
    MemTable t;
    t.addFieldDef({"S", FieldType::String, 1});
    t.addFieldDef({"I", FieldType::Integer});
    t.addFieldDef({"F", FieldType::Float});
    t.addFieldDef({"B", FieldType::Boolean});
    t.addFieldDef({"D", FieldType::DateTime});
    t.open();
    // The text "x" and the integer 2 are values that are neither marked nor plainly unmarked; both
    // must read as unmarked.
    t.appendRecord({"x", 2, 1.0, true, core::DateTime(1)});
    EXPECT_FALSE(data::GetCheckFldValue(&t.fieldByName("S")));  // any text but "+" is unmarked
    EXPECT_FALSE(data::GetCheckFldValue(&t.fieldByName("I")));
    EXPECT_TRUE(data::GetCheckFldValue(&t.fieldByName("F")));
    EXPECT_TRUE(data::GetCheckFldValue(&t.fieldByName("B")));
    EXPECT_FALSE(data::GetCheckFldValue(&t.fieldByName("D")));
    int posts = 0;
    // Counting posts tells a real write from a call that changed nothing.
    t.events().afterPost = [&](data::DataSet&) { ++posts; };
    data::SetCheckFldValue(&t.fieldByName("S"), true);
    data::SetCheckFldValue(&t.fieldByName("I"), true);
    data::SetCheckFldValue(&t.fieldByName("B"), false);
    data::SetCheckFldValue(&t.fieldByName("F"), true);  // already marked: nothing written
    data::SetCheckFldValue(&t.fieldByName("D"), true);  // other kinds: nothing
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(t.fieldByName("S").asString(), "+");
    EXPECT_EQ(t.fieldByName("I").asInteger(), 1);
    EXPECT_FALSE(t.fieldByName("B").asBoolean());
    // The caller opened this edit and must post it. Posting from inside the helper would also save
    // the caller's other changes too early.
    t.edit();  // inside an edit the value is only set
    data::SetCheckFldValue(&t.fieldByName("S"), false);
    EXPECT_EQ(t.state(), data::DataSetState::Edit);
    t.post();
    EXPECT_EQ(t.fieldByName("S").asString(), "-");
    EXPECT_THROW(data::GetCheckFldValue(nullptr), core::InternalError);
    EXPECT_THROW(data::SetCheckFldValue(nullptr, true), core::InternalError);
}

TEST_F(Marked, CursorKeeperReturnsAndEnablesControls) {
    t.setRecNo(3);
    {
        data::CursorKeeper keep(t);
        EXPECT_TRUE(t.controlsDisabled());
        // Walks to the end so that the keeper has a moved cursor to bring back on leaving the
        // block.
        for (t.first(); !t.eof(); t.next()) {
        }
    }
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_FALSE(t.controlsDisabled());
}

namespace {

// Keeps the last caption and hint it was sent, so the tests can compare them as plain text.
struct Label : data::ChkStateLabel {
    bool hints = false;
    std::string caption, hint;
    void setHintsOn() override { hints = true; }
    void showCounts(const std::string& c, const std::string& h) override {
        caption = c;
        hint = h;
    }
};

}  // namespace

TEST(ChkStateList, ShowsCountsOfTheActiveDataSetAndItsDetail) {
    MemTable clients, cards, free;
    for (MemTable* t : {&clients, &cards, &free}) {
        t->addFieldDef({"ID", FieldType::Integer});
        t->open();
    }
    clients.setName("Q_CLIENTS");
    for (int i = 1; i <= 3; ++i) clients.appendRecord({i});
    // Two cards belong to client 1, one to client 2 and none to client 3; the counts in brackets
    // below come from this.
    for (int i : {1, 1, 2}) cards.appendRecord({i});
    clients.first();
    std::map<const data::DataSet*, std::string> hints{{&clients, "Clients"}, {&cards, "Cards"}};
    std::vector<std::pair<data::DataSet*, int>> changes;
    // Gives the hint of a dataset, or nothing if it is not in the map. The map is captured by
    // reference, so erasing an entry later changes the answer.
    data::TChkStateList list(
        [&](data::DataSet* ds) -> std::optional<std::string> {
            auto it = hints.find(ds);
            if (it == hints.end()) return std::nullopt;
            return it->second;
        },
        "Records: %s");
    // The placeholder of the given text is replaced by one count, or by two with the second in
    // brackets, and a space is put in front.
    EXPECT_EQ(list.SingleFormat(), " Records: %d");
    EXPECT_EQ(list.DoubleFormat(), " Records: %d (%d)");
    list.SetOnChange([&](data::DataSet* ds, int count) { changes.emplace_back(ds, count); });
    list.AddDataSet(&clients);
    list.AddDataSet(&cards);
    // The first dataset added became the active one; adding the second did not replace it.
    EXPECT_EQ(list.ActiveItem()->dataSet(), &clients);
    Label label;
    // Attaching a label turns its hints on and fills it at once, with no wait for the next change
    // in the data.
    list.SetLabel(&label);
    EXPECT_TRUE(label.hints);
    EXPECT_EQ(label.caption, " Records: 3");
    EXPECT_EQ(label.hint, "Clients");
    // A detail of the active dataset: both counts; it follows the master.
    cards.setMasterSource(&clients, "ID", "ID");
    list.SetChildDS(&clients, &cards);
    EXPECT_EQ(label.caption, " Records: 3 (2)");
    EXPECT_EQ(label.hint, "Clients (Cards)");
    clients.next();
    EXPECT_EQ(label.caption, " Records: 3 (1)");
    // The detail made active shows the master first.
    list.SetChildDS(&clients, nullptr);
    list.SetActiveDataSet(&cards);
    EXPECT_EQ(label.caption, " Records: 3 (1)");
    hints.erase(&cards);
    // The append makes the list build its text again, and the missing hint of the detail appears
    // as empty quotes.
    clients.appendRecord({9});
    EXPECT_EQ(label.hint, "Clients ('')");
    // A dataset without a counter changes nothing; a dataset without a grid leaves the label.
    list.SetActiveDataSet(&free);
    EXPECT_EQ(list.ActiveItem()->dataSet(), &cards);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().second, 0);  // the count passed is always 0
    try {
        // The free dataset was not added to the list. It also has no name set, which is why
        // nothing stands after the equals sign in the message.
        list.SetChildDS(&free, &cards);
        ADD_FAILURE();
    } catch (const core::InternalError& e) {
        EXPECT_NE(std::string(e.what()).find("MasterDS.Name= - not found"), std::string::npos);
    }
    EXPECT_THROW(list.SetLabel(nullptr), core::InternalError);
    EXPECT_THROW(data::TChkStateList(nullptr, "x"), core::InternalError);
}
