#pragma once

#include "data/data_export.h"
#include "data/Field.h"

#include "core/Error.h"
#include "core/Variant.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {
struct FormatSettings;
}

namespace data {

class Aggregate;
struct AggregateDef;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// A row's identity, valid across index switches, filters and edits of other rows, until the row
// is deleted or the dataset is closed (a reopened dataset refuses older bookmarks).
struct Bookmark {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool isNull() const { return slot == UINT32_MAX; }
    bool operator==(const Bookmark&) const = default;
};

// Locate and lookup: CaseInsensitive compares string keys without regard to case (Latin and
// Cyrillic letters); PartialKey makes a string key match every value that begins with it.
struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A named index over one or several fields ("ID_POS;ID_SERVICE"). Fields listed in descFields
// sort descending, string fields listed in caseInsFields sort without regard to case; the two
// flags apply to every field. Nulls sort first; equal keys keep the order in which the rows
// were added. Strings sort as text by code point, so "10" comes before "9".
struct IndexDef {
    std::string name;
    std::string fields;
    std::string descFields;
    std::string caseInsFields;
    bool descending = false;
    bool caseInsensitive = false;
};

// Filter options: CaseInsensitive compares strings without regard to case; unless
// noPartialCompare, a string constant ending in "*" matches every value that begins with the
// rest ("NAME = 'Ab*'").
struct FilterOptions {
    bool caseInsensitive = false;
    bool noPartialCompare = false;
};

// What observers (grids, record-count labels) are told. Observers are controls: while
// controls are disabled they hear nothing, and enableControls() sends one DataChanged.
enum class DataEvent {
    Opened,         // the dataset opened (fields may differ from before)
    Closed,
    Scrolled,       // the current row changed
    RecordChanged,  // a value of the current row changed (edit buffer or posted)
    StateChanged,   // browse / edit / insert changed
    DataChanged,    // rows were added, removed, re-sorted or re-filtered: show everything anew
    Destroyed,      // the dataset is being destroyed: drop every reference to it
};

class DATA_EXPORT DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetEvent(DataSet& dataSet, DataEvent event) = 0;
};

// The dataset's handlers. Each is optional. A handler stops the operation by throwing; throw
// data::Abort to stop it silently. The order in which they run is fixed:
//
//   open()      beforeOpen, (rows loaded), afterOpen, afterScroll when not empty
//   close()     beforeClose, (edit discarded), afterClose
//   first() last() gotoBookmark() locate() hit:
//               (pending edit posted), beforeScroll, (move), onCalcFields, afterScroll
//   next() prior() moveBy() setRecNo():
//               the same; afterScroll only when the row changed (not at eof / bof)
//   a master moved or changed (detail side):
//               (pending edit posted), (rows of the new master), onCalcFields, afterScroll
//               when not empty
//   index or filter changed: no handlers; the current row stays when still shown
//   setRange(): no handlers; the first row of the range
//   append() insert():
//               (pending edit posted), beforeInsert, beforeScroll, (new row), onNewRecord,
//               afterInsert, afterScroll
//   edit()      beforeEdit, afterEdit
//   setValue    Field::onChange, onFieldChange, onCalcFields
//   post()      beforePost, (required fields checked), (applyRowChange), (row stored),
//               onCalcFields, afterPost
//   cancel()    beforeCancel, (edit discarded), afterCancel
//   deleteRecord():
//               (an insert is cancelled instead), beforeDelete, beforeScroll,
//               (applyRowChange), (row removed), afterDelete, afterScroll
//
// appendRecord()/insertRecord() run append()/insert(), set the values, then post(). The bulk
// path beginLoad()/loadRecord()/endLoad() runs no handlers at all.
struct DataSetEvents {
    using Handler = std::function<void(DataSet&)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeScroll, afterScroll;
    Handler beforeInsert, onNewRecord, afterInsert;
    Handler beforeEdit, afterEdit;
    Handler beforePost, afterPost;
    Handler beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
    Handler onCalcFields;  // fill the calculated fields of the row being read
    std::function<void(DataSet&, Field&)> onFieldChange;
};

// The silent stop of an operation from a handler ("Abort"): the operation is undone and
// boundaries report nothing (its category is UserBreak).
class DATA_EXPORT Abort : public core::Error {
public:
    Abort();
};

enum class UpdateKind { Insert, Modify, Delete };

// A row on its way into the dataset, for datasets that write changes back to a server.
// Values are in the order of the data fields (calculated fields left out); oldValues is empty
// for Insert, newValues is empty for Delete.
struct RowChange {
    UpdateKind kind;
    std::span<const core::Variant> oldValues;
    std::span<const core::Variant> newValues;
};

// The one dataset API of the system: typed fields, a cursor over rows with bookmarks and
// record numbers, edit/post/cancel with handlers, named indexes, locate and lookup, ranges,
// filters (expression text or predicate), maintained aggregates and master-detail links.
// Rows are held in memory, column by column; subclasses decide where they come from
// (MemTable: the program; framework::QueryDataSet: the server) by implementing doOpen().
//
//   data::MemTable t;
//   t.addFieldDef({"ID", data::FieldType::Integer});
//   t.addFieldDef({"NAME", data::FieldType::String, 40});
//   t.open();
//   t.appendRecord({1, "Alpha"});
//   t.appendRecord({2, "Beta"});
//   t.setIndexFieldNames("NAME");
//   if (t.locate("NAME", {"be"}, {.caseInsensitive = true, .partialKey = true}))
//       std::cout << t.fieldByName("ID").asInteger();          // 2
//   for (t.first(); !t.eof(); t.next()) sum += t.fieldByName("ID").asInteger();
class DATA_EXPORT DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The component name used in messages ("Q_CLIENTS").
    const std::string& name() const;
    void setName(std::string name);

    // The locale profile for converting text to and from numbers and dates; system() unless
    // set. The profile must outlive the dataset.
    const core::FormatSettings& formatSettings() const;
    void setFormatSettings(const core::FormatSettings& fs);

    DataSetEvents& events();

    // ---- structure -------------------------------------------------------------------------
    // Definitions may change only while closed; fields are built from them at open. Adding a
    // definition whose name exists (without regard to case) replaces it.
    const std::vector<FieldDef>& fieldDefs() const;
    void addFieldDef(FieldDef def);
    void clearFieldDefs();

    int fieldCount() const;
    Field& field(int index) const;
    Field* findField(std::string_view name) const;   // without regard to case; nullptr
    Field& fieldByName(std::string_view name) const; // throws core::Error "Field 'X' not found"
    // "A;B;C" -> the fields in that order; throws for a missing one.
    std::vector<Field*> fieldsByNames(std::string_view names) const;
    std::vector<core::Variant> fieldValues(std::string_view names) const;

    // ---- life cycle ------------------------------------------------------------------------
    void open();
    void close();
    bool active() const;
    DataSetState state() const;
    // Brings the rows anew from their source; the default re-sorts and re-filters in memory.
    virtual void refresh();

    // ---- cursor ----------------------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // rows actually moved
    bool bof() const;          // the last move tried to go before the first row
    bool eof() const;          // the last move tried to go past the last row
    bool isEmpty() const;
    int recordCount() const;   // rows in the view (after filter, range and master)
    int recNo() const;         // 1-based position in the view; 0 when empty
    void setRecNo(int recNo);  // clamped into 1 .. recordCount

    Bookmark bookmark() const;  // of the current row; null when empty
    bool bookmarkValid(const Bookmark& b) const;  // the row exists and is in the view
    void gotoBookmark(const Bookmark& b);         // throws core::Error when not valid
    int compareBookmarks(const Bookmark& a, const Bookmark& b) const;  // by view position

    // Random access for grids: the value or display text of a field at a 0-based position in
    // the view, without moving the cursor or running scroll handlers (calculated fields are
    // computed for that row). Out-of-range positions give null / "".
    core::Variant valueAt(int row, int fieldIndex) const;
    std::string displayTextAt(int row, int fieldIndex) const;
    Bookmark bookmarkAt(int row) const;

    // Attached controls (observers) hear nothing between disableControls() and the matching
    // enableControls(); the calls nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;
    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);

    // ---- editing ---------------------------------------------------------------------------
    void append();
    void insert();  // before the current row in insertion order; with an index, where it sorts
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a pending edit: the state returns to browse.
    void checkBrowseMode();
    bool modified() const;  // a field was set since edit()/append()
    // append()/insert(), the values by position in field order (missing trailing values stay
    // null; a null Variant sets null), post().
    void appendRecord(std::span<const core::Variant> values);
    void appendRecord(std::initializer_list<core::Variant> values);
    void insertRecord(std::initializer_list<core::Variant> values);
    // Removes every row (definitions stay).
    void emptyDataSet();

    // Bulk filling from a source: the values of each row by position, as appendRecord, but
    // without handlers, required checks, notifications or cursor moves. Indexes, filters,
    // master restriction and aggregates are brought up to date once by endLoad(), which also
    // tells observers and leaves the cursor on the first row. The dataset must be open and
    // browsing.
    //
    //   ds.beginLoad();
    //   while (cursor.next()) ds.loadRecord(cursor.values());
    //   ds.endLoad();
    void beginLoad(std::size_t expectedRows = 0);
    void loadRecord(std::span<const core::Variant> values);
    // While loading: the data field that takes the value at `position` becomes of `type`, the
    // rows loaded so far keeping their values converted to it (a source whose columns have no
    // declared type widens a column when a later row needs it: integer, real, text).
    void retypeLoadedField(int position, FieldType type);
    void endLoad();

    // ---- search ----------------------------------------------------------------------------
    // Moves to the first row of the view whose fields ("A" or "A;B") equal the values. A miss
    // leaves the cursor where it was and returns false. Uses the active index (binary search)
    // when its leading fields are the key fields and the options fit; scans otherwise.
    bool locate(std::string_view keyFields, const std::vector<core::Variant>& values,
                LocateOptions options = {});
    // The result fields ("X" or "X;Y") of the first matching row without moving the cursor:
    // one field gives its value, several give a Variant of each joined in a vector; a miss
    // gives null / an empty vector.
    core::Variant lookup(std::string_view keyFields, const std::vector<core::Variant>& values,
                         std::string_view resultField);
    std::vector<core::Variant> lookupValues(std::string_view keyFields,
                                            const std::vector<core::Variant>& values,
                                            std::string_view resultFields);

    // ---- indexes ---------------------------------------------------------------------------
    void addIndex(IndexDef def);  // replaces an index of the same name
    void deleteIndex(std::string_view name);
    const std::vector<IndexDef>& indexDefs() const;
    // "" falls back to insertion order. Throws core::Error for an unknown name.
    void setIndexName(std::string_view name);
    const std::string& indexName() const;
    // An ascending, case-sensitive index over the fields ("ID_POS;ID_SERVICE"); "" none.
    void setIndexFieldNames(std::string_view fields);
    std::string indexFieldNames() const;  // fields of the active index, "" without one

    // A range on the active index: rows whose leading index fields lie between the start and
    // end values (inclusive; fewer values than index fields compare the leading ones only).
    void setRange(const std::vector<core::Variant>& startValues,
                  const std::vector<core::Variant>& endValues);
    void cancelRange();
    bool hasRange() const;

    // ---- filters ---------------------------------------------------------------------------
    // The filter expression: comparisons of fields with 'text' (apostrophes doubled), numbers,
    // dates as 'text' or NULL; AND, OR, NOT, parentheses; field names without regard to case.
    //   (WHO=1) AND (IN_WORK=1)      RCHECK='+'      NAME = 'O''Brien'
    //   DATE_X >= '2024-01-31'      X = NULL         NOT (A < 3 OR B <> NULL)
    // Parsed when set (malformed text throws core::Error naming the position); applied while
    // filtered() is on.
    void setFilter(std::string_view text);
    const std::string& filter() const;
    void setFiltered(bool filtered);
    bool filtered() const;
    void setFilterOptions(FilterOptions options);
    FilterOptions filterOptions() const;
    // A predicate applied while filtered() is on, after the expression; it reads the
    // candidate row through the fields as usual (the state is Filter meanwhile).
    using RowPredicate = std::function<bool(DataSet&)>;
    void setOnFilterRecord(RowPredicate predicate);

    // ---- aggregates ------------------------------------------------------------------------
    Aggregate& addAggregate(AggregateDef def);
    Aggregate* findAggregate(std::string_view name) const;
    void removeAggregate(std::string_view name);

    // ---- master-detail ---------------------------------------------------------------------
    // This dataset shows only the rows whose detailFields equal the master's masterFields at
    // the master's current row, and goes to its first row whenever the master moves or
    // changes. "ID" / "ID_CLIENT", or several: "ID;KIND" / "CLIENT_ID;KIND_ID". nullptr ends
    // the link. The master must outlive the link.
    void setMasterSource(DataSet* master, std::string_view masterFields,
                         std::string_view detailFields);
    DataSet* masterSource() const;

protected:
    // Fills the rows of a dataset being opened: set the data field definitions
    // (replaceDataFieldDefs) when they come from the source, then beginLoad/loadRecord/endLoad.
    // Runs between beforeOpen and afterOpen; the fields exist when it is called with the
    // definitions known so far, and are rebuilt after it when it changed them.
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // A row is about to be stored (post) or removed (deleteRecord). Throwing leaves the
    // dataset as it was before post()/deleteRecord(); a server dataset writes the change here.
    virtual void applyRowChange(const RowChange& change) { (void)change; }
    // Keeps the calculated definitions and replaces the data ones; for doOpen().
    void replaceDataFieldDefs(std::vector<FieldDef> defs);

public:
    struct Impl;  // the library's own; opaque to users

private:
    friend class Field;
    friend class Aggregate;
    friend class DataSetStream;
    std::unique_ptr<Impl> d_;
};

}  // namespace data
