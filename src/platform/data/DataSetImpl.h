#pragma once

// Internal: the state behind DataSet, shared by its source files (DataSet.cpp: life cycle,
// cursor, editing; DataSetSearch.cpp: indexes, locate, ranges, master-detail, aggregates;
// DataSetFilter.cpp: compiled filters).

#include "data/Aggregate.h"
#include "data/DataSet.h"
#include "data/FilterExpression.h"
#include "data/FilterNodes.h"
#include "data/RowStore.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace data {

namespace detail {

struct KeyPart {
    int field = -1;   // field index
    int column = -1;  // data column, -1 for a calculated field (not indexable)
    bool descending = false;
    bool caseInsensitive = false;
};

struct IndexState {
    IndexDef def;
    std::vector<KeyPart> parts;
    std::vector<std::uint32_t> order;  // live slots sorted by key, then slot
    bool valid = false;
    bool adHoc = false;  // made by setIndexFieldNames
};

// A filter compiled against the fields of an open dataset.
struct FilterProgram {
    struct Instr {
        filter::Op op = filter::Op::And;
        enum Kind { Logic, FieldKey, FieldField, IsNull, NotNull, Constant, CalcKey } kind = Logic;
        int left = -1, right = -1;  // Logic: child instructions
        int field = -1, field2 = -1;
        int column = -1, column2 = -1;
        Key key;
        bool caseInsensitive = false;
        bool constant = false;
    };
    std::vector<Instr> code;
    int root = -1;
    bool usesCalculated = false;
};

}  // namespace detail

struct DataSet::Impl {
    explicit Impl(DataSet* s);
    static int columnOf(const Field& f) { return f.column_; }
    static Impl& of(const DataSet& ds) { return *ds.d_; }

    DataSet* self;
    std::string name;
    const core::FormatSettings* fs;
    DataSetEvents events;

    // structure
    std::vector<FieldDef> defs;
    // Names in lower case (the one folding rule) to positions, so wide tables (tens of
    // thousands of fields) build and look up in linear time.
    std::unordered_map<std::string, std::size_t> defAt;
    std::unordered_map<std::string, Field*> fieldAt;
    std::vector<std::unique_ptr<Field>> fields;   // in definition order, data and calculated
    std::vector<std::unique_ptr<Field>> retired;  // fields no longer defined, kept for pointers
    std::vector<FieldDef> builtDefs;              // the definitions the fields were built from
    std::vector<int> dataFields;                  // field index of each data column
    int calcCount = 0;

    // rows
    detail::RowStore store;
    std::vector<std::uint32_t> natural;  // live slots in insertion order
    bool naturalIsSlotOrder = true;
    std::uint32_t generation = 1;
    std::uint64_t dataVersion = 0;  // bumped by every change of rows or of the view

    // indexes
    std::vector<IndexDef> indexDefs;
    std::vector<detail::IndexState> indexes;  // parallel to indexDefs, then an ad-hoc one
    int active = -1;
    std::string activeName;

    // view and cursor
    std::vector<std::uint32_t> view;
    mutable std::vector<std::int32_t> slotPos;  // slot -> view position, built on demand
    mutable bool slotPosValid = false;
    bool viewSimple = true;  // the view is the whole source order (no filter, range, master)
    int pos = -1;
    bool bof = true, eof = true;
    DataSetState state = DataSetState::Inactive;
    bool loading = false;
    bool opening = false;  // open() builds the indexes and the view once doOpen() has loaded
    std::vector<int> valueOfColumn;  // bulk load: the value position of each data column

    // edit buffer
    std::vector<core::Variant> buffer;     // data fields, by column
    std::vector<core::Variant> oldValues;  // the row before edit
    std::uint32_t editSlot = UINT32_MAX;
    bool modified = false;
    int insertNaturalPos = -1;  // where an inserted row goes in insertion order

    // calculated fields
    std::vector<core::Variant> calcValues;
    std::uint32_t calcSlot = UINT32_MAX;  // slot whose calculated values are held
    std::uint64_t calcVersion = UINT64_MAX;
    bool calcForEdit = false;
    std::uint32_t readOverride = UINT32_MAX;  // slot read by fields in Filter/CalcFields state
    bool readBuffer = false;                  // CalcFields state on the edit buffer

    // filter
    std::string filterText;
    FilterExpression expression;
    detail::FilterProgram program;
    bool programBound = false;
    bool filtered = false;
    FilterOptions filterOptions;
    RowPredicate predicate;

    // range
    bool hasRange = false;
    std::vector<core::Variant> rangeStart, rangeEnd;

    // master-detail
    DataSet* master = nullptr;
    std::vector<std::string> masterFieldNames, detailFieldNames;
    std::vector<DataSet*> details;
    detail::IndexState detailIndex;  // over the detail fields, for following the master

    // aggregates
    std::vector<std::unique_ptr<Aggregate>> aggregates;
    struct AggCache {
        std::uint64_t version = UINT64_MAX;
        int groupBegin = -1, groupEnd = -1;
        core::Variant value;
    };
    mutable std::vector<AggCache> aggCache;

    // observers
    std::vector<DataSetObserver*> observers;
    int disableCount = 0;
    bool pendingNotify = false;

    // ---- helpers (DataSet.cpp) ----
    void checkActive(const char* operation) const;
    void buildFields();
    void rebuildDefAt();
    Field* find(std::string_view n) const;
    std::uint32_t currentSlot() const {
        return pos >= 0 && pos < int(view.size()) ? view[pos] : UINT32_MAX;
    }
    std::uint32_t readSlot() const;
    core::Variant fieldValue(const Field& f) const;
    bool readField(const Field& f, FieldRead& out) const;
    void ensureCalc(std::uint32_t slot, bool forEdit) const;
    void calcCurrent();
    void fire(const DataSetEvents::Handler& h) {
        if (h) h(*self);
    }
    void notify(DataEvent e);
    void afterRowsChanged();  // view, details, observers after data changed
    void moveTo(int newPos);
    void discardEdit();
    int positionOf(std::uint32_t slot) const;  // view position or -1
    void removeFromOrders(std::uint32_t slot, int viewPos);
    int insertIntoOrders(std::uint32_t slot, bool appendedAtEnd);
    int reinsertEdited(std::uint32_t slot, int oldPos);
    void storeBuffer(std::uint32_t slot);

    // ---- DataSetSearch.cpp ----
    detail::IndexState makeIndex(const IndexDef& def) const;
    void ensureIndex(detail::IndexState& ix);
    bool lessBySlots(const detail::IndexState& ix, std::uint32_t a, std::uint32_t b) const;
    int compareToKeys(const std::vector<detail::KeyPart>& parts, std::uint32_t slot,
                      const std::vector<detail::Key>& keys, std::size_t count) const;
    std::vector<detail::Key> keysFor(const std::vector<detail::KeyPart>& parts,
                                     const std::vector<core::Variant>& values,
                                     bool partialLast) const;
    void rebuildView();
    bool visibleInComplexView(std::uint32_t slot);
    bool masterMatches(std::uint32_t slot) const;
    void followMaster();
    void notifyDetails();
    int findFirst(const std::vector<Field*>& fields, const std::vector<core::Variant>& values,
                  LocateOptions options) const;
    core::Variant aggregateValue(std::size_t index) const;
    static core::Variant computeAggregate(const Impl& d, const AggregateDef& def, const Field* f,
                                          const std::uint32_t* rowSlots, std::size_t n);
    void invalidateIndexes();
    void viewChanged(bool keepCurrent);
    bool masterKeys(std::vector<detail::Key>& keys) const;
    std::vector<detail::Key> rangeKeys(const std::vector<core::Variant>& values) const;

    // ---- DataSetFilter.cpp ----
    void bindFilter();
    bool filterAccepts(std::uint32_t slot);
};

}  // namespace data
