/*
 * Tests the cursor of a dataset and what happens around it: navigation, the order of events,
 * edits, bookmarks, calculated fields, observers and bulk loading. Moving, posting, cancelling and
 * deleting go through the event handlers, whereas a bulk load skips them. Several tests depend on
 * pending edits: leaving a changed row posts it, leaving an untouched new row drops it. A handler
 * or a server hook that throws stops the operation before the row is changed.
 */
#include "TestTables.h"

#include "data/DataSetFunctions.h"
#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using data::DataSet;
using data::FieldType;
using data::MemTable;
using datatest::Strings;

namespace {

// Records the handlers in the order they run.
struct EventLog {
    std::vector<std::string> log;
    // Replaces the handlers of the dataset with ones that write to this log, so attach it before
    // the operations to be recorded.
    void attach(DataSet& ds) {
        auto& e = ds.events();
        // Builds a handler for one event name. The inner lambda takes the dataset argument only to
        // fit the signature and keeps just the name and the log owner.
        auto rec = [this](const char* n) { return [this, n](DataSet&) { log.push_back(n); }; };
        e.beforeOpen = rec("beforeOpen");
        e.afterOpen = rec("afterOpen");
        e.beforeClose = rec("beforeClose");
        e.afterClose = rec("afterClose");
        e.beforeScroll = rec("beforeScroll");
        e.afterScroll = rec("afterScroll");
        e.beforeInsert = rec("beforeInsert");
        e.onNewRecord = rec("onNewRecord");
        e.afterInsert = rec("afterInsert");
        e.beforeEdit = rec("beforeEdit");
        e.afterEdit = rec("afterEdit");
        e.beforePost = rec("beforePost");
        e.afterPost = rec("afterPost");
        e.beforeCancel = rec("beforeCancel");
        e.afterCancel = rec("afterCancel");
        e.beforeDelete = rec("beforeDelete");
        e.afterDelete = rec("afterDelete");
        e.onFieldChange = [this](DataSet&, data::Field& f) { log.push_back("change " + f.name()); };
    }
    // Hands over the log and leaves it empty, so each expectation sees only what ran since the
    // previous take().
    Strings take() { return std::exchange(log, {}); }
};

// Gives the shared five-row fixture a suite name of its own here.
class Clients : public datatest::ClientsTable {};

}  // namespace

TEST_F(Clients, WalksForwardAndBackWithBofAndEof) {
    std::vector<std::int64_t> ids;
    for (t.first(); !t.eof(); t.next()) ids.push_back(t.fieldByName("ID").asInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(t.recNo(), 5);  // next() at the last row sets eof and stays
    ids.clear();
    // Bof, like eof, is set by the attempt to go past the end and not by reaching the first row,
    // otherwise row 1 would be missing from the list.
    for (t.last(); !t.bof(); t.prior()) ids.push_back(t.fieldByName("ID").asInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    t.setRecNo(3);
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 3);
    // The return value is the distance really moved: from row 3 of 5 only two steps are possible.
    EXPECT_EQ(t.moveBy(10), 2);
    EXPECT_TRUE(t.eof());
    // A row number past the end is cut to the last row.
    t.setRecNo(99);
    EXPECT_EQ(t.recNo(), 5);
}

TEST(DataSetEvents, RunInTheDocumentedOrder) {
    MemTable t;
    t.addFieldDef({"ID", FieldType::Integer});
    t.addFieldDef({"NAME", FieldType::String, 10});
    EventLog ev;
    ev.attach(t);
    t.open();
    EXPECT_EQ(ev.take(), (Strings{"beforeOpen", "afterOpen"}));  // empty: no afterScroll
    // The beforeInsert handler comes ahead of beforeScroll, so it can refuse before the cursor is
    // left, and onNewRecord can fill defaults before afterInsert.
    t.append();
    EXPECT_EQ(ev.take(), (Strings{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert",
                                  "afterScroll"}));
    t.fieldByName("ID").setValue(1);
    t.post();
    EXPECT_EQ(ev.take(), (Strings{"change ID", "beforePost", "afterPost"}));
    t.appendRecord({2, "b"});
    // The events of appendRecord aren't under test; they are thrown away to keep them out of the
    // next list.
    ev.take();
    t.first();
    EXPECT_EQ(ev.take(), (Strings{"beforeScroll", "afterScroll"}));
    t.prior();  // already first: tried, not moved
    EXPECT_EQ(ev.take(), (Strings{"beforeScroll"}));
    t.edit();
    t.fieldByName("NAME").setValue("x");
    t.cancel();
    EXPECT_EQ(ev.take(), (Strings{"beforeEdit", "afterEdit", "change NAME", "beforeCancel",
                                  "afterCancel"}));
    t.edit();
    t.fieldByName("NAME").setValue("y");
    t.next();  // a pending edit is posted before moving
    EXPECT_EQ(ev.take(), (Strings{"beforeEdit", "afterEdit", "change NAME", "beforePost",
                                  "afterPost", "beforeScroll", "afterScroll"}));
    // The scroll events enclose the removal: afterDelete runs before afterScroll, once the row is
    // gone.
    t.deleteRecord();
    EXPECT_EQ(ev.take(), (Strings{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
    t.close();
    EXPECT_EQ(ev.take(), (Strings{"beforeClose", "afterClose"}));
    // One row was left at closing, yet no afterScroll follows, so the table comes back empty.
    t.open();
    EXPECT_EQ(ev.take(), (Strings{"beforeOpen", "afterOpen"}));
}

TEST_F(Clients, AbortFromAHandlerStopsTheOperation) {
    // The handler runs ahead of the removal, so all five rows remain.
    t.events().beforeDelete = [](DataSet&) { throw data::Abort(); };
    EXPECT_THROW(t.deleteRecord(), data::Abort);
    EXPECT_EQ(t.recordCount(), 5);
    // Catching by the base class shows that general error handlers also receive an Abort, and must
    // look at the category to tell it from a real failure.
    try {
        throw data::Abort();
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::UserBreak);  // boundaries stay silent
    }
}

TEST_F(Clients, InsertGoesBeforeTheCurrentRowAndAppendToTheEnd) {
    t.setRecNo(2);
    // The new row takes position 2 and the former row 2 moves to 3.
    t.insertRecord({10, "ins"});
    EXPECT_EQ(t.recNo(), 2);
    t.appendRecord({11, "app"});
    EXPECT_EQ(t.recNo(), 7);
    EXPECT_EQ(datatest::column(t, "ID"), (Strings{"1", "10", "2", "3", "4", "5", "11"}));
}

TEST_F(Clients, CancelOfAnInsertAndUnchangedAppendLeaveNoRow) {
    // Two ways to give up a new row: an explicit cancel, and simply moving off it.
    t.append();
    t.cancel();
    t.append();
    t.first();  // nothing was set: the empty new row is dropped
    EXPECT_EQ(t.recordCount(), 5);
    t.setRecNo(3);
    t.edit();
    t.fieldByName("NAME").setValue("changed");
    // During an edit oldValue() still gives the stored text, which is also what cancel() goes back
    // to.
    EXPECT_EQ(t.fieldByName("NAME").oldValue(), core::Variant("Gamma"));
    t.cancel();
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Gamma");
}

TEST_F(Clients, DeleteLeavesTheCursorOnTheNextRowOrTheLast) {
    t.setRecNo(2);
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 3);
    // The last row has no successor, so after its deletion the cursor falls back to ID 4.
    t.last();
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 4);
    while (!t.isEmpty()) t.deleteRecord();
    EXPECT_THROW(t.deleteRecord(), core::Error);
    // Row numbers start at 1, which leaves 0 to mean that there is no current row.
    EXPECT_EQ(t.recNo(), 0);
}

TEST_F(Clients, BookmarksSurviveEditsOfOtherRowsButNotDeletionOrReopen) {
    t.setRecNo(4);
    const data::Bookmark b = t.bookmark();
    t.first();
    // Inserting ahead of the marked row shifts it from position 4 to 5. The bookmark must follow
    // the row and not the position.
    t.insertRecord({0, "new first"});
    EXPECT_TRUE(t.bookmarkValid(b));
    t.gotoBookmark(b);
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 4);
    t.deleteRecord();
    EXPECT_FALSE(t.bookmarkValid(b));
    EXPECT_THROW(t.gotoBookmark(b), core::Error);
    // The helper reports a stale bookmark with false where gotoBookmark() throws.
    EXPECT_FALSE(data::SafeGotoBookmark(t, b));
    const data::Bookmark c = t.bookmark();
    t.emptyDataSet();
    datatest::fillClients(t);
    EXPECT_FALSE(t.bookmarkValid(c));  // new rows in the same slots are other rows
    t.close();
    t.open();
    datatest::fillClients(t);
    EXPECT_FALSE(t.bookmarkValid(c));  // a reopened dataset refuses older bookmarks
}

TEST_F(Clients, CalculatedFieldsAreComputedOnEveryRowRead) {
    // Field definitions can only be changed while the dataset is closed.
    t.close();
    t.addFieldDef({"LABEL", FieldType::String, 30, false, data::FieldKind::Calculated});
    int calls = 0;
    // The handler reads stored fields and writes the calculated one, for whichever row is being
    // computed, not only the current one.
    t.events().onCalcFields = [&](DataSet& ds) {
        ++calls;
        ds.fieldByName("LABEL").setValue(ds.fieldByName("NAME").asString() + "/" +
                                         ds.fieldByName("CITY").asString());
    };
    t.open();
    datatest::fillClients(t);
    t.first();
    EXPECT_EQ(t.fieldByName("LABEL").asString(), "Alpha/Moscow");
    t.next();
    EXPECT_EQ(t.fieldByName("LABEL").asString(), "beta/Tver");
    // Positions in valueAt() start at 0, unlike recNo(), so 3 is the fourth row. The cursor stays
    // on the second, which is edited next.
    EXPECT_EQ(t.valueAt(3, t.fieldByName("LABEL").index()), core::Variant("Дельта/Тверь"));
    t.edit();
    t.fieldByName("CITY").setValue("Omsk");  // recomputed from the edit buffer
    EXPECT_EQ(t.fieldByName("LABEL").asString(), "beta/Omsk");
    t.post();
    EXPECT_GT(calls, 4);
    // Outside onCalcFields the same assignment is refused, as nothing is being computed here.
    EXPECT_THROW(t.fieldByName("LABEL").setValue("x"), core::InternalError);
    // Filters and locate see calculated values too.
    EXPECT_TRUE(t.locate("LABEL", {"gamma/moscow"}, {.caseInsensitive = true}));
    // The text exists only because of the edit above, so the filter must see the posted city.
    t.setFilter("LABEL = 'beta/Omsk'");
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(Clients, DisabledControlsHearNothingUntilEnabled) {
    // Keeps the events as they come, so both their number and their kind can be checked.
    struct Counter : data::DataSetObserver {
        std::vector<data::DataEvent> events;
        void dataSetEvent(DataSet&, data::DataEvent e) override { events.push_back(e); }
    } obs;
    t.addObserver(&obs);
    t.disableControls();
    // Disabling is counted: two calls need two enableControls() before observers hear anything.
    t.disableControls();
    // The loop body is empty on purpose; walking the rows produces scroll events that have to be
    // held back.
    for (t.first(); !t.eof(); t.next()) {
    }
    t.appendRecord({6, "z"});
    t.enableControls();
    EXPECT_TRUE(obs.events.empty());
    EXPECT_TRUE(t.controlsDisabled());
    t.enableControls();
    // All the scrolls and the append are merged into one DataChanged, sent by the call that brings
    // the count to zero.
    EXPECT_EQ(obs.events, (std::vector<data::DataEvent>{data::DataEvent::DataChanged}));
    obs.events.clear();
    t.first();
    EXPECT_EQ(obs.events, (std::vector<data::DataEvent>{data::DataEvent::Scrolled}));
    // The table belongs to the fixture and outlives this local observer, so it must not keep the
    // pointer.
    t.removeObserver(&obs);
}

TEST(DataSetLoad, BulkLoadRunsNoHandlersAndLandsOnTheFirstRow) {
    MemTable t;
    t.addFieldDef({"ID", FieldType::LargeInt});
    t.addFieldDef({"NAME", FieldType::String, 4});
    t.addFieldDef({"X", FieldType::Float});
    int handlers = 0;
    t.events().beforePost = [&](DataSet&) { ++handlers; };
    t.events().afterScroll = [&](DataSet&) { ++handlers; };
    t.open();
    // Rows arrive as 3, 2, 1 and are expected in the order of NAME once the load ends.
    t.setIndexFieldNames("NAME");
    t.beginLoad(3);
    std::vector<core::Variant> row(3);
    for (int i = 3; i >= 1; --i) {
        // NAME holds four characters, so "row3xx" is stored as "row3".
        row = {std::int64_t(i), "row" + std::to_string(i) + "xx", i * 1.5};
        t.loadRecord(row);
    }
    // A single text can't fill the LargeInt ID, and the failed row must not show up in the count
    // below.
    const std::vector<core::Variant> bad{"x"};
    EXPECT_THROW(t.loadRecord(bad), core::Error);  // the half-made row is dropped
    t.endLoad();
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.fieldByName("NAME").asString(), "row1");
    EXPECT_EQ(datatest::column(t, "ID"), (Strings{"1", "2", "3"}));
    EXPECT_THROW(t.loadRecord(row), core::InternalError);  // not loading
}

TEST(DataSetRowChange, ServerHooksSeeOldAndNewValuesAndCanRefuse) {
    // Stands in for a dataset backed by a server: it notes each change and can turn it down.
    struct Server : MemTable {
        std::vector<std::string> seen;
        bool refuse = false;
        void applyRowChange(const data::RowChange& c) override {
            std::string s = c.kind == data::UpdateKind::Insert ? "ins"
                          : c.kind == data::UpdateKind::Modify ? "mod" : "del";
            // An insert brings only new values and a delete only old ones, so the note shows which
            // sides were filled.
            for (const auto& v : c.oldValues) s += " o=" + v.toString();
            for (const auto& v : c.newValues) s += " n=" + v.toString();
            // Noted before the refusal, so rejected attempts appear in the list too.
            seen.push_back(s);
            if (refuse) throw core::Error(core::ErrorCategory::Database, "refused");
        }
    } t;
    t.addFieldDef({"ID", FieldType::Integer});
    t.addFieldDef({"NAME", FieldType::String, 10});
    t.open();
    t.appendRecord({1, "a"});
    t.edit();
    t.fieldByName("NAME").setValue("b");
    t.post();
    t.refuse = true;
    t.edit();
    t.fieldByName("NAME").setValue("c");
    EXPECT_THROW(t.post(), core::Error);
    EXPECT_EQ(t.state(), data::DataSetState::Edit);  // still editing: nothing stored
    t.cancel();
    EXPECT_EQ(t.fieldByName("NAME").asString(), "b");
    // A refused delete leaves the row in place, just as a refused post leaves it unchanged.
    EXPECT_THROW(t.deleteRecord(), core::Error);
    EXPECT_EQ(t.recordCount(), 1);
    t.refuse = false;
    t.deleteRecord();
    // The refused change to "c" never becomes an old value: the deletes after it still report "b".
    EXPECT_EQ(t.seen, (Strings{"ins n=1 n=a", "mod o=1 o=a n=1 n=b", "mod o=1 o=b n=1 n=c",
                               "del o=1 o=b", "del o=1 o=b"}));
}

TEST(DataSetLoad, PostedAndLoadedRowsKeepTheirNullsAcrossBitmapWords) {
    MemTable t;
    t.addFieldDef({"N", FieldType::Integer});
    t.addFieldDef({"S", FieldType::String, 3});
    t.open();
    // The first 70 rows are posted one by one. N is null in every third row; S is empty text, not
    // null, in every fifth.
    for (int i = 0; i < 70; ++i)
        t.appendRecord({i % 3 ? core::Variant(i) : core::Variant(), i % 5 ? "abcd" : ""});
    t.beginLoad();
    // The load goes on from row 70 to 199, so both ways of writing cross multiples of 32 and 64,
    // where a null flag could land in the wrong word.
    for (int i = 70; i < 200; ++i) {
        const std::vector<core::Variant> row{i % 3 ? core::Variant(i) : core::Variant(),
                                             i % 7 ? core::Variant("xyzw") : core::Variant()};
        t.loadRecord(row);
    }
    t.endLoad();
    int i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        EXPECT_EQ(t.fieldByName("N").isNull(), i % 3 == 0) << i;
        // Posted rows have no null text, since "" counts as a value; loaded ones have a null in
        // every seventh row.
        const bool textNull = i < 70 ? false : i % 7 == 0;
        EXPECT_EQ(t.fieldByName("S").isNull(), textNull) << i;
        if (!textNull) {
            // S holds three characters, so "abcd" reads back as "abc" and "xyzw" as "xyz".
            EXPECT_EQ(t.fieldByName("S").asString(), i < 70 ? (i % 5 ? "abc" : "") : "xyz");
        }
    }
    // Shows that the walk visited all the rows, without which the checks inside the loop would
    // prove little.
    EXPECT_EQ(i, 200);
}
