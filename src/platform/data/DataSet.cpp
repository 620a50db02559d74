/*
 * Keeps a table of rows with a cursor, an edit buffer, calculated fields, indexes and linked
 * detail datasets. Values live in a column store under slot numbers; `natural` lists the slots in
 * insertion order, each index lists them sorted, and `view` lists the visible ones, with `pos`
 * pointing into it. Edits collect in `buffer` until post() hands them to applyRowChange and then
 * to the store. Moves of the cursor first settle a pending edit through checkBrowseMode. After a
 * change the calculated fields are refreshed, then observers, details and event handlers hear of
 * it, in that order.
 */
#include "data/DataSet.h"

#include "data/DataSetImpl.h"
#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace data {

using detail::IndexState;

Abort::Abort() : core::Error(core::ErrorCategory::UserBreak, "Operation aborted") {}

// `fs` is a pointer to a profile owned elsewhere; the system profile serves until
// setFormatSettings names another.
DataSet::Impl::Impl(DataSet* s) : self(s), fs(&core::FormatSettings::system()) {}

namespace {

// Restores the state and the row that fields read after a handler ran on another row.
struct ReadScope {
    DataSet::Impl& d;
    DataSetState state;
    std::uint32_t override_;
    bool buffer;
    // The old values are saved in the initialisers, before the body overwrites them, so scopes can
    // nest.
    ReadScope(DataSet::Impl& impl, DataSetState s, std::uint32_t slot, bool readBuffer)
        : d(impl), state(impl.state), override_(impl.readOverride), buffer(impl.readBuffer) {
        d.state = s;
        d.readOverride = slot;
        d.readBuffer = readBuffer;
    }
    // Runs on an exception too, so a throwing handler cannot leave the dataset in the CalcFields
    // state.
    ~ReadScope() {
        d.state = state;
        d.readOverride = override_;
        d.readBuffer = buffer;
    }
};

// Compares the same five properties that buildFields carries over from a kept field; a property
// added to one place belongs in the other.
bool samePresentation(const FieldDef& a, const FieldDef& b) {
    return a.displayLabel == b.displayLabel && a.visible == b.visible && a.tag == b.tag &&
           a.displayFormat == b.displayFormat && a.required == b.required;
}

}  // namespace

void DataSet::Impl::checkActive(const char* operation) const {
    if (state == DataSetState::Inactive)
        throw core::InternalError(std::string("DataSet.") + operation,
                                  (name.empty() ? std::string("Dataset") : name) +
                                      ": Cannot perform this operation on a closed dataset");
}

// Keys are lower case, as buildFields writes them, so names match without regard to case.
Field* DataSet::Impl::find(std::string_view n) const {
    const auto at = fieldAt.find(core::lowerCase(n));
    return at == fieldAt.end() ? nullptr : at->second;
}

void DataSet::Impl::rebuildDefAt() {
    defAt.clear();
    // emplace keeps the first position when two definitions share a name.
    for (std::size_t i = 0; i < defs.size(); ++i) defAt.emplace(core::lowerCase(defs[i].name), i);
}

// Fields are kept by name across rebuilds, so that pointers held by windows and reports stay
// valid and the presentation set at run time survives a reopen; a definition whose
// presentation changed since the last build wins over the field's.
void DataSet::Impl::buildFields() {
    std::vector<std::unique_ptr<Field>> old;
    old.swap(fields);
    // Retired fields join behind the live ones, so a field that returns after an absence gets its
    // old object back.
    for (auto& f : retired) old.push_back(std::move(f));
    retired.clear();
    dataFields.clear();
    fieldAt.clear();
    calcCount = 0;
    std::unordered_map<std::string, std::vector<std::size_t>> oldAt;  // in their order
    // Walking backwards puts the lowest position at the end of each list, where it can be popped
    // cheaply: fields named A at 0 and 2 give {2, 0}, and 0 is reused first. Live fields therefore
    // go before retired ones of the same name.
    for (std::size_t i = old.size(); i-- > 0;)
        if (old[i]) oldAt[core::lowerCase(old[i]->name())].push_back(i);
    std::unordered_map<std::string, const FieldDef*> builtAt;  // the last of each name
    for (const auto& b : builtDefs) builtAt[core::lowerCase(b.name)] = &b;
    for (const FieldDef& def : defs) {
        const std::string key = core::lowerCase(def.name);
        std::unique_ptr<Field> f;
        if (const auto at = oldAt.find(key); at != oldAt.end() && !at->second.empty()) {
            f = std::move(old[at->second.back()]);
            at->second.pop_back();
        }
        const auto built = builtAt.find(key);
        const FieldDef* previous = built == builtAt.end() ? nullptr : built->second;
        if (!f) {
            f.reset(new Field(self, def, 0));
        } else if (!previous || !samePresentation(*previous, def)) {
            // The field was absent from the last build or its definition has changed since, so the
            // definition's presentation replaces what was set at run time.
            f->def_ = def;
        } else {
            // The definition's presentation is unchanged, so the field keeps its own, while name,
            // type and the rest come from the new definition.
            FieldDef merged = def;
            merged.displayLabel = f->def_.displayLabel;
            merged.visible = f->def_.visible;
            merged.tag = f->def_.tag;
            merged.displayFormat = f->def_.displayFormat;
            merged.required = f->def_.required;
            f->def_ = std::move(merged);
        }
        // `index_` counts all fields, `column_` counts within one kind: data, calculated, data
        // gives indexes 0, 1, 2 and columns 0, 0, 1. A data column points into the store and
        // `buffer`, a calculated one into `calcValues`.
        f->index_ = int(fields.size());
        if (def.kind == FieldKind::Data) {
            f->column_ = int(dataFields.size());
            dataFields.push_back(f->index_);
        } else {
            f->column_ = calcCount++;
        }
        fieldAt.emplace(key, f.get());
        fields.push_back(std::move(f));
    }
    // Fields without a definition are kept, not destroyed, because others may hold pointers to
    // them. Index -1 makes fieldValue return null for them.
    for (auto& o : old) {
        if (!o) continue;
        o->index_ = -1;
        o->column_ = -1;
        retired.push_back(std::move(o));
    }
    // Remembers the definitions as given, not the merged ones, so the next build can tell a
    // changed definition from a run-time setting.
    builtDefs = defs;
    std::vector<FieldDef> dataDefs;
    for (int i : dataFields) dataDefs.push_back(fields[i]->def_);
    store.reset(dataDefs);
    natural.clear();
    naturalIsSlotOrder = true;
    buffer.assign(dataFields.size(), {});
    oldValues.clear();
    calcValues.assign(std::size_t(calcCount), {});
    // No slot has this number, so the calculated values count as belonging to no row.
    calcSlot = UINT32_MAX;
}

std::uint32_t DataSet::Impl::readSlot() const {
    // UINT32_MAX means that no override is set.
    return readOverride != UINT32_MAX ? readOverride : currentSlot();
}

core::Variant DataSet::Impl::fieldValue(const Field& f) const {
    if (state == DataSetState::Inactive || f.index_ < 0) return {};
    auto* self_ = const_cast<Impl*>(this);
    // An override switches this off, so a handler that reads another row during an edit gets
    // stored values, not the buffer.
    const bool editing = (state == DataSetState::Edit || state == DataSetState::Insert) &&
                         readOverride == UINT32_MAX;
    if (f.isCalculated()) {
        // Inside the handler the values set so far are returned; calling ensureCalc here would
        // start the calculation again.
        if (state == DataSetState::CalcFields) return calcValues[f.column_];
        if (editing) {
            self_->ensureCalc(UINT32_MAX, true);
        } else {
            const std::uint32_t slot = readSlot();
            if (slot == UINT32_MAX) return {};
            self_->ensureCalc(slot, false);
        }
        return calcValues[f.column_];
    }
    // While calculated fields are worked out for a record being edited, the handler sees the
    // unsaved values.
    if (editing || (state == DataSetState::CalcFields && readBuffer)) return buffer[f.column_];
    const std::uint32_t slot = readSlot();
    if (slot == UINT32_MAX) return {};
    return store.get(f.column_, slot);
}

bool DataSet::Impl::readField(const Field& f, FieldRead& out) const {
    // A typed read from the store that builds no Variant. It serves stored fields in the Browse
    // state; false means nothing was read and `out` is untouched, because other cases need the
    // buffer or a calculation.
    if (state != DataSetState::Browse || f.index_ < 0 || f.isCalculated()) return false;
    const std::uint32_t slot = readSlot();
    if (slot == UINT32_MAX) return false;
    const detail::Column& col = store.column(f.column_);
    if (col.isNull(slot)) {
        out.type = core::VariantType::Null;
        return true;
    }
    const FieldType type = col.type();
    switch (type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Currency:
            // Currency shares `integer` with the integer types, so `type` must be looked at before
            // the number is used.
            out.type = type == FieldType::Currency ? core::VariantType::Currency
                                                   : core::VariantType::Integer;
            out.integer = col.integer(slot);
            return true;
        case FieldType::Float:
        case FieldType::DateTime:
            out.type = type == FieldType::DateTime ? core::VariantType::DateTime
                                                   : core::VariantType::Float;
            out.real = col.real(slot);
            return true;
        case FieldType::Boolean:
            out.type = core::VariantType::Boolean;
            out.boolean = col.boolean(slot);
            return true;
        case FieldType::String:
        case FieldType::Bytes:
            out.type =
                type == FieldType::Bytes ? core::VariantType::Bytes : core::VariantType::Text;
            out.text = col.text(slot);
            return true;
    }
    return false;
}

void DataSet::Impl::ensureCalc(std::uint32_t slot, bool forEdit) const {
    auto* d = const_cast<Impl*>(this);
    if (calcCount == 0) return;
    // One row is cached. It is reused just for the same slot at the same data version; values
    // worked out for an edit are not reused, since the buffer can change without a new version.
    if (!forEdit && !calcForEdit && calcSlot == slot && calcVersion == dataVersion) return;
    // A field the handler does not set reads as null rather than as the value of the previous row.
    std::fill(d->calcValues.begin(), d->calcValues.end(), core::Variant());
    d->calcSlot = slot;
    d->calcVersion = dataVersion;
    d->calcForEdit = forEdit;
    if (!events.onCalcFields) return;
    // For an edit the override stays empty and reads go to the buffer; otherwise they go to
    // `slot`, which need not be the current row.
    ReadScope scope(*d, DataSetState::CalcFields, forEdit ? UINT32_MAX : slot, forEdit);
    events.onCalcFields(*self);
}

// Every landing on a row computes its calculated fields anew.
void DataSet::Impl::calcCurrent() {
    if (calcCount == 0) return;
    // A version that no data has forces ensureCalc to run the handler again, even on the same row.
    calcVersion = UINT64_MAX;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    const std::uint32_t slot = currentSlot();
    if (editing) ensureCalc(UINT32_MAX, true);
    else if (slot != UINT32_MAX) ensureCalc(slot, false);
}

void DataSet::Impl::notify(DataEvent e) {
    if (disableCount > 0) {
        // The kind of event is not kept; enableControls later sends a single DataChanged for
        // whatever was held back.
        pendingNotify = true;
        return;
    }
    // Works on a copy because an observer may add or remove observers while it is called. The
    // lookup skips those removed meanwhile, which may no longer exist.
    const auto copy = observers;
    for (auto* o : copy) {
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            o->dataSetEvent(*self, e);
    }
}

// Returns to Browse without events, store access or a change of `pos`; the callers do the
// notifying.
void DataSet::Impl::discardEdit() {
    if (state != DataSetState::Edit && state != DataSetState::Insert) return;
    state = DataSetState::Browse;
    std::fill(buffer.begin(), buffer.end(), core::Variant());
    oldValues.clear();
    editSlot = UINT32_MAX;
    modified = false;
    insertNaturalPos = -1;
}

void DataSet::Impl::moveTo(int newPos) {
    // `newPos` must be a valid view position. `bof` and `eof` are left to the caller, and
    // beforeScroll fires while the old row is still current.
    fire(events.beforeScroll);
    pos = newPos;
    calcCurrent();
    notify(DataEvent::Scrolled);
    notifyDetails();
    fire(events.afterScroll);
}

int DataSet::Impl::positionOf(std::uint32_t slot) const {
    if (slot >= store.slotCount() || store.isDeleted(slot)) return -1;
    // The inverse of `view`, built on first need: view {4, 1} gives position 0 for slot 4, 1 for
    // slot 1 and -1 for the rest. Code that changes `view` must clear `slotPosValid`, or the
    // positions go stale.
    if (!slotPosValid) {
        slotPos.assign(store.slotCount(), -1);
        for (std::size_t i = 0; i < view.size(); ++i) slotPos[view[i]] = std::int32_t(i);
        slotPosValid = true;
    }
    return slotPos[slot];
}

void DataSet::Impl::storeBuffer(std::uint32_t slot) {
    for (std::size_t c = 0; c < buffer.size(); ++c) store.set(int(c), slot, buffer[c]);
}

// Takes a row out of the active index and the view before its values change or it goes.
void DataSet::Impl::removeFromOrders(std::uint32_t slot, int viewPos) {
    if (active >= 0 && indexes[active].valid) {
        auto& order = indexes[active].order;
        // The binary search compares stored values, so it must run before the row's new values
        // reach the store.
        auto it = std::lower_bound(order.begin(), order.end(), slot,
                                   [&](std::uint32_t a, std::uint32_t b) {
                                       return lessBySlots(indexes[active], a, b);
                                   });
        if (it != order.end() && *it == slot) order.erase(it);
        else indexes[active].valid = false;
    }
    // `viewPos` is a shortcut; if the row is not there, the view is searched from the start.
    if (viewPos >= 0 && viewPos < int(view.size()) && view[viewPos] == slot) {
        view.erase(view.begin() + viewPos);
    } else {
        auto it = std::find(view.begin(), view.end(), slot);
        if (it != view.end()) view.erase(it);
    }
    slotPosValid = false;
}

// Puts a stored row into the active index and, where it belongs, the view; returns its view
// position or -1 when the filter, range or master keep it out.
int DataSet::Impl::insertIntoOrders(std::uint32_t slot, bool appendedAtEnd) {
    Impl& d = *this;
    // Just the active index is maintained in place; the others are marked and have to be rebuilt
    // before use.
    for (std::size_t i = 0; i < d.indexes.size(); ++i)
        if (int(i) != d.active) d.indexes[i].valid = false;
    d.detailIndex.valid = false;
    d.slotPosValid = false;
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        return d.lessBySlots(d.indexes[d.active], a, b);
    };
    if (d.active >= 0) {
        auto& ix = d.indexes[d.active];
        // Nothing valid to insert into, so the rebuild takes in the new row too; the row must
        // already be stored and listed in `natural`.
        if (!ix.valid) {
            d.rebuildView();
            return d.positionOf(slot);
        }
        // upper_bound places the row behind those that compare equal.
        ix.order.insert(std::upper_bound(ix.order.begin(), ix.order.end(), slot, less), slot);
    }
    if (!d.viewSimple) {
        if (!d.visibleInComplexView(slot)) return -1;
        // The place among the visible rows is not known from `natural` alone, so the view is built
        // anew.
        if (d.active < 0 && !appendedAtEnd) {
            d.rebuildView();
            return d.positionOf(slot);
        }
    } else if (d.active < 0 && !appendedAtEnd) {
        // The view is the insertion order itself.
        d.view = d.natural;
        return d.positionOf(slot);
    }
    auto at = d.active >= 0 ? std::upper_bound(d.view.begin(), d.view.end(), slot, less)
                            : d.view.end();
    const auto inserted = d.view.insert(at, slot);  // may reallocate: measure after it
    return int(inserted - d.view.begin());
}

// An edited row keeps its place in insertion order; with an index it moves to where it sorts.
int DataSet::Impl::reinsertEdited(std::uint32_t slot, int oldPos) {
    // The caller has already taken the row out of index and view and stored its new values.
    if (active >= 0) return insertIntoOrders(slot, false);
    for (auto& ix : indexes) ix.valid = false;
    detailIndex.valid = false;
    slotPosValid = false;
    if (!viewSimple && !visibleInComplexView(slot)) return -1;
    // Removing the row shortened the view by one, so putting it back at `oldPos` restores its old
    // place; clamping covers a position that is out of range.
    const int at = std::clamp(oldPos, 0, int(view.size()));
    view.insert(view.begin() + at, slot);
    return at;
}

// ---- DataSet ------------------------------------------------------------------------------

DataSet::DataSet() : d_(std::make_unique<Impl>(this)) {}

DataSet::~DataSet() {
    // Otherwise notify would hold the event back, and observers would keep a pointer to a
    // destroyed dataset.
    d_->disableCount = 0;
    d_->notify(DataEvent::Destroyed);
    if (d_->master) {
        auto& v = d_->master->d_->details;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    for (DataSet* det : d_->details) {
        // The link is cut before followMaster runs, so an open detail rebuilds itself without
        // looking at this dataset.
        det->d_->master = nullptr;
        if (det->active()) det->d_->followMaster();
    }
}

const std::string& DataSet::name() const { return d_->name; }
void DataSet::setName(std::string name) { d_->name = std::move(name); }
const core::FormatSettings& DataSet::formatSettings() const { return *d_->fs; }
// The address is kept, not a copy: the profile must outlive its use here.
void DataSet::setFormatSettings(const core::FormatSettings& fs) { d_->fs = &fs; }
DataSetEvents& DataSet::events() { return d_->events; }

const std::vector<FieldDef>& DataSet::fieldDefs() const { return d_->defs; }

void DataSet::addFieldDef(FieldDef def) {
    if (d_->state != DataSetState::Inactive)
        throw core::InternalError("DataSet.addFieldDef", "Cannot change the fields of an open dataset");
    if (core::trim(def.name).empty())
        throw core::InternalError("DataSet.addFieldDef", "A field needs a name");
    std::string key = core::lowerCase(def.name);
    if (const auto at = d_->defAt.find(key); at != d_->defAt.end()) {
        // A definition with a known name replaces the old one in place, so the field order stays
        // as it was.
        d_->defs[at->second] = std::move(def);
        return;
    }
    d_->defAt.emplace(std::move(key), d_->defs.size());
    d_->defs.push_back(std::move(def));
}

void DataSet::clearFieldDefs() {
    if (d_->state != DataSetState::Inactive)
        throw core::InternalError("DataSet.clearFieldDefs", "Cannot change the fields of an open dataset");
    d_->defs.clear();
    d_->defAt.clear();
}

void DataSet::replaceDataFieldDefs(std::vector<FieldDef> defs) {
    // Calculated definitions survive a replacement and move behind the new data fields.
    for (const auto& d : d_->defs)
        if (d.kind == FieldKind::Calculated) defs.push_back(d);
    d_->defs = std::move(defs);
    d_->rebuildDefAt();
    // Rebuilding clears `natural`, so on an open dataset new definitions must come before the rows
    // are loaded.
    if (d_->state != DataSetState::Inactive) d_->buildFields();
}

int DataSet::fieldCount() const { return int(d_->fields.size()); }

Field& DataSet::field(int index) const {
    if (index < 0 || index >= int(d_->fields.size()))
        throw core::InternalError("DataSet.field", "index " + std::to_string(index) + " out of range");
    return *d_->fields[index];
}

Field* DataSet::findField(std::string_view name) const {
    return d_->find(core::trim(name));
}

Field& DataSet::fieldByName(std::string_view name) const {
    if (Field* f = findField(name)) return *f;
    throw core::Error(core::ErrorCategory::Internal,
                      (d_->name.empty() ? std::string() : d_->name + ": ") + "Field '" +
                          std::string(name) + "' not found");
}

std::vector<Field*> DataSet::fieldsByNames(std::string_view names) const {
    std::vector<Field*> out;
    // The first unknown name throws, so callers get a complete list or none.
    for (const auto& n : text::splitNames(names)) out.push_back(&fieldByName(n));
    return out;
}

std::vector<core::Variant> DataSet::fieldValues(std::string_view names) const {
    std::vector<core::Variant> out;
    for (Field* f : fieldsByNames(names)) out.push_back(f->value());
    return out;
}

void DataSet::open() {
    Impl& d = *d_;
    if (d.state != DataSetState::Inactive) return;
    // Fires while the state is still Inactive, so a handler can still change the field
    // definitions.
    d.fire(d.events.beforeOpen);
    d.buildFields();
    // Bookmarks carry the generation, so those from an earlier opening stop being valid.
    ++d.generation;
    // Set before doOpen because beginLoad refuses a closed dataset.
    d.state = DataSetState::Browse;
    d.pos = -1;
    d.view.clear();
    try {
        // Tells endLoad to leave view and indexes alone; they are built below, once the fields are
        // final.
        d.opening = true;
        doOpen();
        d.opening = false;
        // Ends a load that doOpen began and left open.
        if (d.loading) endLoad();
        d.indexes.clear();
        // Same order as `indexDefs`, so a position found there is also valid in `indexes`.
        for (const auto& def : d.indexDefs) d.indexes.push_back(d.makeIndex(def));
        d.active = -1;
        if (!d.activeName.empty()) {
            for (std::size_t i = 0; i < d.indexDefs.size(); ++i)
                if (core::sameText(d.indexDefs[i].name, d.activeName)) d.active = int(i);
            if (d.active < 0) {  // an ad-hoc index over field names
                IndexDef def;
                // The first character of the name is a marker and not part of the field list.
                def.fields = d.activeName.substr(1);
                d.indexes.push_back(d.makeIndex(def));
                d.indexes.back().adHoc = true;
                d.active = int(d.indexes.size()) - 1;
            }
        }
        if (d.master) d.detailIndex = d.makeIndex(IndexDef{"", [&] {
                                          std::string s;
                                          for (const auto& n : d.detailFieldNames) s += n + ";";
                                          return s;
                                      }()});
        // Comes before rebuildView, which needs the filter tied to the fields of this opening.
        d.bindFilter();
        d.rebuildView();
    } catch (...) {
        // A failed opening leaves a closed, empty dataset and lets the error go on to the caller.
        d.state = DataSetState::Inactive;
        d.opening = false;
        d.loading = false;
        d.store.clearRows();
        d.natural.clear();
        d.view.clear();
        throw;
    }
    d.pos = d.view.empty() ? -1 : 0;
    d.bof = true;
    d.eof = d.view.empty();
    d.calcCurrent();
    d.notify(DataEvent::Opened);
    d.notifyDetails();
    d.fire(d.events.afterOpen);
    // An empty dataset has landed on no row, so there is no scroll to report.
    if (!d.view.empty()) d.fire(d.events.afterScroll);
}

void DataSet::close() {
    Impl& d = *d_;
    if (d.state == DataSetState::Inactive) return;
    d.fire(d.events.beforeClose);
    // Unsaved changes are dropped, not posted; a caller that wants them must post first.
    d.discardEdit();
    doClose();
    d.store.clearRows();
    d.natural.clear();
    d.naturalIsSlotOrder = true;
    d.view.clear();
    for (auto& ix : d.indexes) {
        ix.order.clear();
        ix.valid = false;
    }
    d.detailIndex.order.clear();
    d.detailIndex.valid = false;
    d.pos = -1;
    d.bof = d.eof = true;
    d.state = DataSetState::Inactive;
    // The new generation ends the bookmarks, the new data version ends the cached calculated
    // values.
    ++d.generation;
    ++d.dataVersion;
    d.slotPosValid = false;
    // The state is already Inactive, so observers that read fields now get null instead of old
    // values.
    d.notify(DataEvent::Closed);
    d.notifyDetails();
    d.fire(d.events.afterClose);
}

bool DataSet::active() const { return d_->state != DataSetState::Inactive; }
DataSetState DataSet::state() const { return d_->state; }

void DataSet::refresh() {
    Impl& d = *d_;
    d.checkActive("refresh");
    checkBrowseMode();
    // The slot is remembered because positions may change when the view is sorted and filtered
    // again. If the row is no longer visible, the cursor goes to the first row.
    const std::uint32_t slot = d.currentSlot();
    d.invalidateIndexes();
    d.rebuildView();
    const int p = slot == UINT32_MAX ? -1 : d.positionOf(slot);
    d.pos = p >= 0 ? p : (d.view.empty() ? -1 : 0);
    d.bof = d.pos <= 0;
    d.eof = d.view.empty();
    d.calcCurrent();
    d.notify(DataEvent::DataChanged);
    d.notifyDetails();
}

// first() and last(): always a scroll, even when already there.
static void scrollToEnd(DataSet& ds, DataSet::Impl& d, bool toFirst) {
    d.checkActive(toFirst ? "first" : "last");
    // Settling an edit can add or hide a row, so the view is tested for emptiness after this.
    ds.checkBrowseMode();
    if (d.view.empty()) {
        d.bof = d.eof = true;
        return;
    }
    d.moveTo(toFirst ? 0 : int(d.view.size()) - 1);
    d.bof = toFirst;
    d.eof = !toFirst;
}

void DataSet::first() { scrollToEnd(*this, *d_, true); }
void DataSet::last() { scrollToEnd(*this, *d_, false); }

int DataSet::moveBy(int distance) {
    Impl& d = *d_;
    d.checkActive("moveBy");
    checkBrowseMode();
    if (d.view.empty()) {
        d.bof = d.eof = true;
        return 0;
    }
    if (distance == 0) return 0;
    // Wider than int, so that a huge distance cannot overflow.
    const long long target = (long long)d.pos + distance;
    const int size = int(d.view.size());
    const int clamped = int(std::clamp<long long>(target, 0, size - 1));
    const int moved = clamped - d.pos;
    if (distance > 0) {
        d.bof = false;
        // Set when the move aims past the last row, not on reaching it. With 10 rows and position
        // 7, moveBy(2) lands on 9 with `eof` false, while moveBy(5) lands on 9 with `eof` true and
        // returns 2. A loop of next() until eof() thus visits the last row too.
        d.eof = target > size - 1;
    } else {
        d.eof = false;
        d.bof = target < 0;
    }
    // Already at the end: the flag has changed but no new row is reached, so moveTo and its
    // notifications are left out.
    if (moved == 0) {
        d.fire(d.events.beforeScroll);
        return 0;
    }
    d.moveTo(clamped);
    return moved;
}

void DataSet::next() { moveBy(1); }
void DataSet::prior() { moveBy(-1); }
bool DataSet::bof() const { return d_->state == DataSetState::Inactive || d_->bof; }
bool DataSet::eof() const { return d_->state == DataSetState::Inactive || d_->eof; }
bool DataSet::isEmpty() const { return d_->view.empty() && d_->state != DataSetState::Insert; }
int DataSet::recordCount() const { return int(d_->view.size()); }
// Counts from 1; without a current row `pos` is -1 and the result 0.
int DataSet::recNo() const { return d_->pos + 1; }

void DataSet::setRecNo(int recNo) {
    d_->checkActive("setRecNo");
    if (d_->view.empty()) return;
    // Numbers outside the view go to the nearest end: 0 gives the first row.
    const int target = std::clamp(recNo, 1, int(d_->view.size()));
    if (target != d_->pos + 1) moveBy(target - (d_->pos + 1));
}

Bookmark DataSet::bookmark() const {
    const std::uint32_t slot = d_->currentSlot();
    if (slot == UINT32_MAX) return {};
    return {slot, d_->generation};
}

bool DataSet::bookmarkValid(const Bookmark& b) const {
    if (!active() || b.isNull() || b.generation != d_->generation) return false;
    // The row must be visible now. A bookmark on a row that the filter hides is invalid, and is
    // valid again once the row returns in the same generation.
    return d_->positionOf(b.slot) >= 0;
}

void DataSet::gotoBookmark(const Bookmark& b) {
    Impl& d = *d_;
    d.checkActive("gotoBookmark");
    // Goes first because posting an edit may move or hide the bookmarked row.
    checkBrowseMode();
    if (!bookmarkValid(b))
        throw core::Error(core::ErrorCategory::Internal,
                          (d.name.empty() ? std::string() : d.name + ": ") + "Record not found");
    d.moveTo(d.positionOf(b.slot));
    d.bof = d.eof = false;
}

int DataSet::compareBookmarks(const Bookmark& a, const Bookmark& b) const {
    // An invalid bookmark counts as -1: it sorts before valid ones and equals another invalid one.
    const int pa = bookmarkValid(a) ? d_->positionOf(a.slot) : -1;
    const int pb = bookmarkValid(b) ? d_->positionOf(b.slot) : -1;
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

core::Variant DataSet::valueAt(int row, int fieldIndex) const {
    const Impl& d = *d_;
    if (d.state == DataSetState::Inactive || row < 0 || row >= int(d.view.size()) ||
        fieldIndex < 0 || fieldIndex >= int(d.fields.size()))
        return {};
    const Field& f = *d.fields[fieldIndex];
    // The current row is read through the field, so unsaved edits show; other rows come from the
    // store without moving the cursor.
    if (row == d.pos) return f.value();
    const std::uint32_t slot = d.view[row];
    if (f.isCalculated()) {
        // Replaces the one cached row, so a later read of the current row calculates again.
        d.ensureCalc(slot, false);
        return d.calcValues[f.column_];
    }
    return d.store.get(f.column_, slot);
}

std::string DataSet::displayTextAt(int row, int fieldIndex) const {
    const Impl& d = *d_;
    if (row == d.pos && fieldIndex >= 0 && fieldIndex < int(d.fields.size()))
        return d.fields[fieldIndex]->displayText();
    const core::Variant v = valueAt(row, fieldIndex);
    // A row or field index out of range also gives null, so the lookup below is not reached with a
    // bad index.
    if (v.isNull()) return {};
    const Field& f = *d.fields[fieldIndex];
    return f.displayTextOf(v);
}

Bookmark DataSet::bookmarkAt(int row) const {
    if (!active() || row < 0 || row >= int(d_->view.size())) return {};
    return {d_->view[row], d_->generation};
}

// Calls are counted, so pairs may nest; notifications resume with the last enableControls.
void DataSet::disableControls() { ++d_->disableCount; }

void DataSet::enableControls() {
    Impl& d = *d_;
    // An enableControls without a matching disableControls is ignored.
    if (d.disableCount == 0) return;
    if (--d.disableCount == 0 && d.pendingNotify) {
        d.pendingNotify = false;
        d.notify(DataEvent::DataChanged);
    }
}

bool DataSet::controlsDisabled() const { return d_->disableCount > 0; }

void DataSet::addObserver(DataSetObserver* observer) {
    // Null and repeated observers are ignored. The pointer is not owned, so an observer must be
    // removed before it is destroyed.
    if (observer && std::find(d_->observers.begin(), d_->observers.end(), observer) ==
                        d_->observers.end())
        d_->observers.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
    auto& v = d_->observers;
    v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

// ---- editing ------------------------------------------------------------------------------

static void beginInsertAppend(DataSet& ds, DataSet::Impl& d, bool append) {
    d.checkActive(append ? "append" : "insert");
    ds.checkBrowseMode();
    d.fire(d.events.beforeInsert);
    d.fire(d.events.beforeScroll);
    // The new record lives in the buffer alone; it gets no slot until post(), so cancel() has
    // nothing to undo in the store.
    std::fill(d.buffer.begin(), d.buffer.end(), core::Variant());
    d.oldValues.clear();
    d.editSlot = UINT32_MAX;
    int at = int(d.natural.size());
    // insert() puts the record before the current row in insertion order; without a current row it
    // goes to the end, as append() does.
    if (!append && d.currentSlot() != UINT32_MAX) {
        const std::uint32_t cur = d.currentSlot();
        // While slots ascend in `natural` a binary search will do; after an insertion in the
        // middle they no longer do, and it takes a linear search.
        auto it = d.naturalIsSlotOrder
                      ? std::lower_bound(d.natural.begin(), d.natural.end(), cur)
                      : std::find(d.natural.begin(), d.natural.end(), cur);
        at = int(it - d.natural.begin());
    }
    d.insertNaturalPos = at;
    d.state = DataSetState::Insert;
    d.modified = false;
    d.calcCurrent();
    d.fire(d.events.onNewRecord);
    // Defaults set by onNewRecord don't count as changes, so checkBrowseMode cancels a record the
    // user has not touched.
    d.modified = false;
    d.notify(DataEvent::StateChanged);
    d.fire(d.events.afterInsert);
    d.fire(d.events.afterScroll);
}

void DataSet::append() { beginInsertAppend(*this, *d_, true); }
void DataSet::insert() { beginInsertAppend(*this, *d_, false); }

void DataSet::edit() {
    Impl& d = *d_;
    d.checkActive("edit");
    if (d.state == DataSetState::Edit || d.state == DataSetState::Insert) return;
    if (d.view.empty()) {
        append();
        return;
    }
    d.fire(d.events.beforeEdit);
    d.editSlot = d.currentSlot();
    for (std::size_t c = 0; c < d.buffer.size(); ++c) d.buffer[c] = d.store.get(int(c), d.editSlot);
    // Kept so that post() can give applyRowChange the values before and after the edit.
    d.oldValues = d.buffer;
    d.modified = false;
    d.state = DataSetState::Edit;
    d.calcCurrent();
    d.notify(DataEvent::StateChanged);
    d.fire(d.events.afterEdit);
}

void DataSet::post() {
    Impl& d = *d_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert) return;
    // Comes before the check of required fields, so a handler can still fill them in.
    d.fire(d.events.beforePost);
    for (int fi : d.dataFields) {
        const Field& f = *d.fields[fi];
        if (f.required() && d.buffer[f.column_].isNull())
            throw core::Error(core::ErrorCategory::Input,
                              "Field '" + f.displayLabel() + "' must have a value");
    }
    const bool inserting = d.state == DataSetState::Insert;
    // The spans look into `oldValues` and `buffer` without copying; for an insert the old values
    // are empty.
    const RowChange change{inserting ? UpdateKind::Insert : UpdateKind::Modify,
                           std::span<const core::Variant>(d.oldValues),
                           std::span<const core::Variant>(d.buffer)};
    // Runs before the store and orders are touched: if it throws, the record stays in edit with
    // its buffer as it was.
    applyRowChange(change);

    int newPos;
    if (inserting) {
        const std::uint32_t slot = d.store.addRow();
        d.storeBuffer(slot);
        const bool atEnd = d.insertNaturalPos < 0 || d.insertNaturalPos >= int(d.natural.size());
        if (atEnd) {
            d.natural.push_back(slot);
        } else {
            d.natural.insert(d.natural.begin() + d.insertNaturalPos, slot);
            d.naturalIsSlotOrder = false;
        }
        newPos = d.insertIntoOrders(slot, atEnd);
    } else {
        const std::uint32_t slot = d.editSlot;
        const int oldPos = d.pos;
        // Order matters: the index search needs the old values in the store, reinsertion needs the
        // new ones.
        d.removeFromOrders(slot, oldPos);
        d.storeBuffer(slot);
        newPos = d.reinsertEdited(slot, oldPos);
        // The edit has taken the row out of the view, so the cursor goes to the row that moved
        // into its place, or to the new last one.
        if (newPos < 0) newPos = std::min(oldPos, int(d.view.size()) - 1);
    }
    // Covers an inserted row that the filter, range or master keeps out: the cursor stays near its
    // old position.
    if (newPos < 0 && !d.view.empty()) newPos = std::min(std::max(d.pos, 0), int(d.view.size()) - 1);
    d.discardEdit();
    ++d.dataVersion;
    d.pos = d.view.empty() ? -1 : newPos;
    d.bof = d.eof = d.view.empty();
    d.calcCurrent();
    d.notify(DataEvent::DataChanged);
    d.notifyDetails();
    d.fire(d.events.afterPost);
}

void DataSet::cancel() {
    Impl& d = *d_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert) return;
    d.fire(d.events.beforeCancel);
    // `pos` did not move during the edit or insert, so the earlier row is current again.
    d.discardEdit();
    d.calcCurrent();
    d.notify(DataEvent::StateChanged);
    d.fire(d.events.afterCancel);
}

void DataSet::deleteRecord() {
    Impl& d = *d_;
    d.checkActive("deleteRecord");
    if (d.state == DataSetState::Insert) {
        // An unposted record exists in the buffer alone, so deleting it means cancelling it.
        cancel();
        return;
    }
    if (d.view.empty())
        throw core::Error(core::ErrorCategory::Input,
                          "Cannot perform this operation on an empty dataset");
    d.fire(d.events.beforeDelete);
    d.fire(d.events.beforeScroll);
    const std::uint32_t slot = d.currentSlot();
    std::vector<core::Variant> values(d.buffer.size());
    // Stored values are reported, not the buffer: an edit in progress is dropped by the deletion.
    for (std::size_t c = 0; c < values.size(); ++c) values[c] = d.store.get(int(c), slot);
    applyRowChange({UpdateKind::Delete, std::span<const core::Variant>(values), {}});
    d.discardEdit();
    // Must precede deleteRow, because finding the row in the index compares its stored values.
    d.removeFromOrders(slot, d.pos);
    auto it = d.naturalIsSlotOrder ? std::lower_bound(d.natural.begin(), d.natural.end(), slot)
                                   : std::find(d.natural.begin(), d.natural.end(), slot);
    if (it != d.natural.end() && *it == slot) d.natural.erase(it);
    d.store.deleteRow(slot);
    for (std::size_t i = 0; i < d.indexes.size(); ++i)
        if (int(i) != d.active) d.indexes[i].valid = false;
    d.detailIndex.valid = false;
    ++d.dataVersion;
    // The following row moves up under the cursor. With 5 rows, deleting position 1 keeps `pos` at
    // 1, and deleting position 4 moves it to 3.
    if (d.pos >= int(d.view.size())) d.pos = int(d.view.size()) - 1;
    d.bof = d.eof = d.view.empty();
    d.calcCurrent();
    d.notify(DataEvent::DataChanged);
    d.notifyDetails();
    d.fire(d.events.afterDelete);
    d.fire(d.events.afterScroll);
}

void DataSet::checkBrowseMode() {
    Impl& d = *d_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert) return;
    // If posting throws, the caller's move does not take place and the edit stays open.
    if (d.modified) post();
    else cancel();
}

bool DataSet::modified() const { return d_->modified; }

void DataSet::appendRecord(std::span<const core::Variant> values) {
    append();
    try {
        // Values are matched to fields by position, calculated ones included; their values are
        // skipped. Surplus values are ignored, and fields without a value keep what onNewRecord
        // gave them.
        const std::size_t n = std::min(values.size(), d_->fields.size());
        for (std::size_t i = 0; i < n; ++i) {
            Field& f = *d_->fields[i];
            if (!f.isCalculated()) f.setValue(values[i]);
        }
        d_->modified = true;
        post();
    } catch (...) {
        // Drops the half-filled record, so a failure does not leave the dataset in the Insert
        // state.
        cancel();
        throw;
    }
}

void DataSet::appendRecord(std::initializer_list<core::Variant> values) {
    appendRecord(std::span<const core::Variant>(values.begin(), values.size()));
}

void DataSet::insertRecord(std::initializer_list<core::Variant> values) {
    insert();
    try {
        std::size_t i = 0;
        for (const auto& v : values) {
            if (i >= d_->fields.size()) break;
            Field& f = *d_->fields[i++];
            if (!f.isCalculated()) f.setValue(v);
        }
        d_->modified = true;
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

void DataSet::emptyDataSet() {
    Impl& d = *d_;
    d.checkActive("emptyDataSet");
    // A pending edit is dropped, and applyRowChange is not called: the rows leave this dataset
    // alone.
    d.discardEdit();
    ++d.generation;  // slots are reused from 0: older bookmarks must not find the new rows
    d.store.clearRows();
    d.natural.clear();
    d.naturalIsSlotOrder = true;
    d.invalidateIndexes();
    d.rebuildView();
    d.pos = -1;
    d.bof = d.eof = true;
    d.notify(DataEvent::DataChanged);
    d.notifyDetails();
}

void DataSet::beginLoad(std::size_t expectedRows) {
    Impl& d = *d_;
    d.checkActive("beginLoad");
    checkBrowseMode();
    d.loading = true;
    d.valueOfColumn = d.dataFields;  // values come in field order; calculated ones are skipped
    if (expectedRows) {
        d.store.reserve(d.store.slotCount() + expectedRows);
        d.natural.reserve(d.natural.size() + expectedRows);
    }
}

void DataSet::loadRecord(std::span<const core::Variant> values) {
    Impl& d = *d_;
    if (!d.loading) throw core::InternalError("DataSet.loadRecord", "beginLoad was not called");
    // Bypasses the buffer, events, required check and applyRowChange. The row stays out of the
    // view until endLoad or open() rebuilds it.
    d.natural.push_back(d.store.appendRow(values.data(), values.size(), d.valueOfColumn, *d.fs));
}

void DataSet::retypeLoadedField(int position, FieldType type) {
    Impl& d = *d_;
    if (!d.loading)
        throw core::InternalError("DataSet.retypeLoadedField", "beginLoad was not called");
    for (std::size_t c = 0; c < d.valueOfColumn.size(); ++c) {
        // `position` is a place in the loaded values, not a store column: with fields data,
        // calculated, data, value 2 belongs to column 1.
        if (d.valueOfColumn[c] != position) continue;
        const int index = d.dataFields[c];
        Field& f = *d.fields[std::size_t(index)];
        if (f.def_.type == type) return;
        f.def_.type = type;
        // Both lists are updated so that the new type survives the next buildFields; the name test
        // guards against a list that no longer matches the fields.
        for (auto* defs : {&d.defs, &d.builtDefs})
            if (std::size_t(index) < defs->size() &&
                (*defs)[std::size_t(index)].name == f.def_.name)
                (*defs)[std::size_t(index)].type = type;
        // Rows loaded before the change are brought to the new type along with the column.
        d.store.retype(int(c), f.def_, *d.fs);
        return;
    }
}

void DataSet::endLoad() {
    Impl& d = *d_;
    // Does nothing without a load in progress, so a second call is harmless.
    if (!d.loading) return;
    d.loading = false;
    d.invalidateIndexes();
    // Rows loaded while opening wait for open(): the indexes and the master link's index of
    // the previous opening may name fields the source has just replaced.
    if (d.opening) return;
    d.rebuildView();
    d.pos = d.view.empty() ? -1 : 0;
    d.bof = true;
    d.eof = d.view.empty();
    d.calcCurrent();
    d.notify(DataEvent::DataChanged);
    d.notifyDetails();
}

}  // namespace data
