/*
 * Orders, narrows and searches a dataset's rows. Rows are known by slot numbers into a column
 * store; rebuildView turns the natural order or a sorted index into the list of visible slots by
 * applying the range, the master link and the filter, and searches and aggregates then work on
 * that list. On an active dataset, switching the index, range or master link ends in viewChanged
 * or followMaster, which rebuild the view, place the cursor and pass the change on to detail
 * datasets. An index is sorted only when its valid flag is off, and cached aggregate values hold
 * for one dataVersion, which a rebuild raises.
 */
#include "data/DataSet.h"

#include "data/Aggregate.h"
#include "data/DataSetImpl.h"
#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace data {

using detail::IndexState;
using detail::Key;
using detail::KeyPart;

namespace {
// indexName returns a reference, so the empty name it gives for an ad-hoc index needs an object
// that outlives the call.
const std::string kNoName;
constexpr char kAdHoc = '\x01';  // marks an active index made from field names

// Compares without regard to case. makeIndex uses it to switch descending or case-insensitive
// order on for single fields of an index.
bool listed(const std::string& list, const std::string& name) {
    for (const auto& n : text::splitNames(list))
        if (core::sameText(n, name)) return true;
    return false;
}
}  // namespace

// Resolves a definition against the current fields without sorting anything; ensureIndex fills the
// order later. An unknown or calculated field throws while the dataset is still unchanged, and
// addIndex, setIndexFieldNames and setMasterSource count on that to refuse a bad definition first.
IndexState DataSet::Impl::makeIndex(const IndexDef& def) const {
    IndexState ix;
    ix.def = def;
    for (const auto& n : text::splitNames(def.fields)) {
        const Field* f = find(n);
        if (!f)
            throw core::Error(core::ErrorCategory::Internal,
                              (name.empty() ? std::string() : name + ": ") + "Field '" + n +
                                  "' not found");
        // Calculated values are worked out row by row into calcValues and have no column in the
        // store that a sort could compare.
        if (f->isCalculated())
            throw core::InternalError("DataSet.addIndex",
                                      "calculated field '" + n + "' cannot be indexed");
        KeyPart p;
        // Here field is the position among the dataset's fields and column the place in the store:
        // parts are matched to fields by the first, and cells are compared by the second.
        p.field = f->index();
        p.column = f->column_;
        // With fields CITY;SUM and descFields SUM, CITY runs upwards and SUM downwards;
        // def.descending turns both.
        p.descending = def.descending || listed(def.descFields, n);
        // The flag stays off for a field that is not a string, even when the whole index asks for
        // it. rebuildView turns down an index with such a part for the quick master search, so a
        // needless flag would cost that path.
        p.caseInsensitive = (def.caseInsensitive || listed(def.caseInsFields, n)) && f->isString();
        ix.parts.push_back(p);
    }
    return ix;
}

// Used by ensureIndex for long indexes and by rebuildView to order detail rows, so it has to agree
// with sortByImages. Equal keys go by ascending slot even in a descending index, which makes the
// order total and repeatable.
bool DataSet::Impl::lessBySlots(const IndexState& ix, std::uint32_t a, std::uint32_t b) const {
    for (const auto& p : ix.parts) {
        int c = store.compareCells(p.column, a, b, p.caseInsensitive);
        if (p.descending) c = -c;
        if (c != 0) return c < 0;
    }
    return a < b;
}

namespace {

// Sorting keys of up to six parts, copied out of the columns so that the sort compares
// neighbouring memory: an order-keeping unsigned image of each value (a text's rank among the
// column's texts), with nulls below every value.
template <std::size_t N>
struct SortRecord {
    // Both arrays are already turned round for a descending part, so one plain ascending
    // comparison, present before key, serves both directions.
    std::uint64_t key[N];
    std::uint8_t present[N];
    std::uint32_t slot;
};
// The longest index that has its own sortByImages instance. Raising it means adding a case to the
// switch in ensureIndex, whose default stands for exactly this count.
constexpr std::size_t kMostImageParts = 6;

// Expects a cell that is not null. Text columns do not come here, since sortByImages takes their
// ranks instead.
std::uint64_t orderedImage(const detail::Column& col, std::uint32_t slot) {
    switch (col.cells()) {
        case detail::Column::Cells::Real: {
            double d = col.real(slot);
            if (d == 0) d = 0;  // -0.0 sorts with 0.0
            std::uint64_t u;
            std::memcpy(&u, &d, 8);
            // Positive numbers get the top bit set; negative ones have all bits inverted, because
            // there a larger magnitude must come lower. So -2.0 starts with 0x3FFF, -1.0 with
            // 0x400F and 1.0 with 0xBFF0, and they compare correctly as unsigned numbers.
            return (u >> 63) ? ~u : (u | (std::uint64_t(1) << 63));
        }
        case detail::Column::Cells::Bool:
            return col.boolean(slot);
        default:
            // Flipping the sign bit moves the signed range onto the unsigned one: -1 becomes
            // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000, so -1 stays below 0.
            return std::uint64_t(col.integer(slot)) ^ (std::uint64_t(1) << 63);
    }
}

// The texts of a column's rows as their places in the order of those texts (equal texts alike),
// so that a sort compares numbers: the distinct stored texts are sorted once instead of texts
// being compared at every step of sorting the rows.
class TextRanks {
public:
    TextRanks(const detail::Column& col, const std::vector<std::uint32_t>& rows, bool ci) {
        refs_.reserve(rows.size());
        for (const std::uint32_t s : rows)
            if (!col.isNull(s)) refs_.push_back(col.textRef(s));
        // The references are sorted by their own value, not by text, so that a reference can later
        // be found by binary search.
        std::sort(refs_.begin(), refs_.end());
        refs_.erase(std::unique(refs_.begin(), refs_.end()), refs_.end());
        // byText is a list of positions in refs_ that gets sorted by text, while refs_ itself
        // stays in reference order.
        std::vector<std::uint32_t> byText(refs_.size());
        for (std::uint32_t i = 0; i < byText.size(); ++i) byText[i] = i;
        const auto textOf = [&](std::uint32_t i) { return col.textOf(refs_[i]); };
        std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) {
            return text::compare(textOf(a), textOf(b), ci) < 0;
        });
        ranks_.resize(refs_.size());
        // The rank rises only when the text differs from the one before. For the texts beta,
        // Alpha, alpha at positions 0, 1, 2 and ci set, byText puts the two alphas ahead of beta,
        // and ranks_ becomes {1, 0, 0}.
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < byText.size(); ++i) {
            if (i > 0 && text::compare(textOf(byText[i - 1]), textOf(byText[i]), ci) != 0) ++rank;
            ranks_[byText[i]] = rank;
        }
    }
    // Rows come in runs of the same text (a client's lines): the last one is looked up once.
    std::uint64_t of(std::uint32_t ref) {
        // The reference must come from one of the rows given to the constructor, as the position
        // found is taken for a match. ensureIndex ranks and sorts the same natural rows, and null
        // cells are skipped before the call.
        if (ref != lastRef_) {
            lastRef_ = ref;
            lastRank_ = ranks_[std::size_t(std::lower_bound(refs_.begin(), refs_.end(), ref) -
                                           refs_.begin())];
        }
        return lastRank_;
    }

private:
    std::vector<std::uint32_t> refs_;   // the distinct references, ascending
    std::vector<std::uint32_t> ranks_;  // the rank of each
    std::uint32_t lastRef_ = UINT32_MAX, lastRank_ = 0;
};

// The rows' slots in the order of their keys' images, equal keys in slot order. The images are
// taken column by column, each column's cells read in one pass.
template <std::size_t N>
void sortByImages(const detail::RowStore& store, const IndexState& ix,
                  const std::vector<std::uint32_t>& rows,
                  std::vector<std::optional<TextRanks>>& ranks, std::vector<std::uint32_t>& order) {
    std::vector<SortRecord<N>> recs(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) recs[r].slot = rows[r];
    for (std::size_t i = 0; i < N; ++i) {
        const auto& col = store.column(ix.parts[i].column);
        const bool descending = ix.parts[i].descending;
        // A null pointer means that the column is not text and its cells have an image of their
        // own.
        TextRanks* texts = ranks[i] ? &*ranks[i] : nullptr;
        for (auto& rec : recs) {
            const bool there = !col.isNull(rec.slot);
            std::uint64_t k = 0;
            if (there) k = texts ? texts->of(col.textRef(rec.slot)) : orderedImage(col, rec.slot);
            // Inverting the image reverses its order, and present is reversed with it: a null gets
            // 0 and comes first in an ascending part, and gets 1 and comes last in a descending
            // one. Nulls share one key, so they tie and the next part decides.
            rec.key[i] = descending ? ~k : k;
            rec.present[i] = std::uint8_t(there != descending);
        }
    }
    std::sort(recs.begin(), recs.end(), [](const SortRecord<N>& a, const SortRecord<N>& b) {
        for (std::size_t i = 0; i < N; ++i) {
            if (a.present[i] != b.present[i]) return a.present[i] < b.present[i];
            if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
        }
        // std::sort does not keep the order of equal elements, so the slot settles ties.
        // rebuildView relies on this when it takes detail rows from the index without sorting
        // them.
        return a.slot < b.slot;
    });
    order.resize(recs.size());
    for (std::size_t r = 0; r < recs.size(); ++r) order[r] = recs[r].slot;
}

}  // namespace

// Brings ix.order up to date with the natural rows and returns at once while valid is set. A
// change to rows or indexed cells must therefore clear the flag, or the old order stays in use.
void DataSet::Impl::ensureIndex(IndexState& ix) {
    if (ix.valid) return;
    const std::size_t n = ix.parts.size();
    // With no parts lessBySlots leaves plain slot order; with more than six it compares the cells
    // themselves.
    if (n == 0 || n > kMostImageParts) {
        ix.order = natural;
        std::sort(ix.order.begin(), ix.order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return lessBySlots(ix, a, b); });
        ix.valid = true;
        return;
    }
    // Entries for columns that are not text stay empty, which is how sortByImages tells the two
    // kinds apart.
    std::vector<std::optional<TextRanks>> ranks(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& col = store.column(ix.parts[i].column);
        if (col.cells() == detail::Column::Cells::Text)
            ranks[i].emplace(col, natural, ix.parts[i].caseInsensitive);
    }
    // The part count is a template argument, so a record holds just the keys it needs and stays
    // small to move. In the default case n can only be six, as the other counts are dealt with
    // above.
    switch (n) {
        case 1:
            sortByImages<1>(store, ix, natural, ranks, ix.order);
            break;
        case 2:
            sortByImages<2>(store, ix, natural, ranks, ix.order);
            break;
        case 3:
            sortByImages<3>(store, ix, natural, ranks, ix.order);
            break;
        case 4:
            sortByImages<4>(store, ix, natural, ranks, ix.order);
            break;
        case 5:
            sortByImages<5>(store, ix, natural, ranks, ix.order);
            break;
        default:
            sortByImages<kMostImageParts>(store, ix, natural, ranks, ix.order);
            break;
    }
    ix.valid = true;
}

// Only marks the orders as stale; the sort waits until ensureIndex needs one, so many changes in a
// row cost one sort. The view holds its own copy of the slots and has to be rebuilt separately.
void DataSet::Impl::invalidateIndexes() {
    for (auto& ix : indexes) ix.valid = false;
    detailIndex.valid = false;
    slotPosValid = false;
}

// Compares the first count parts of a row with the keys. The sign is turned for a descending part,
// so a negative result means that the row stands before the keys in index order, whatever the
// direction. A count below the number of parts makes a whole group of rows compare equal.
int DataSet::Impl::compareToKeys(const std::vector<KeyPart>& parts, std::uint32_t slot,
                                 const std::vector<Key>& keys, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        const auto& p = parts[i];
        int c = store.compareKey(p.column, slot, keys[i], p.caseInsensitive);
        if (p.descending) c = -c;
        if (c != 0) return c;
    }
    return 0;
}

// Needs an active index. Values beyond its parts are ignored, and fewer values bound just the
// leading parts: on an index CLIENT;DAY the range {5} to {5} takes all rows of client 5, whatever
// the day.
std::vector<Key> DataSet::Impl::rangeKeys(const std::vector<core::Variant>& values) const {
    std::vector<Key> keys;
    const auto& parts = indexes[active].parts;
    for (std::size_t i = 0; i < values.size() && i < parts.size(); ++i)
        keys.push_back(detail::makeKey(values[i], fields[parts[i].field]->def(), *fs));
    return keys;
}

// Fills one key per link field from the master's current record, converted for the detail field.
// False means that no detail row belongs to the master: it is missing, closed or empty, a field is
// not found, or a link value is null. The keys may be partly filled by then and must not be used.
bool DataSet::Impl::masterKeys(std::vector<Key>& keys) const {
    keys.clear();
    if (!master || !master->active() || master->isEmpty()) return false;
    for (std::size_t i = 0; i < masterFieldNames.size(); ++i) {
        const Field* mf = master->findField(masterFieldNames[i]);
        const Field* df = find(detailFieldNames[i]);
        if (!mf || !df) return false;
        const core::Variant v = mf->value();
        if (v.isNull()) return false;
        keys.push_back(detail::makeKey(v, df->def(), *fs));
    }
    return true;
}

// Needs only the parts of detailIndex, so its order may be stale here.
bool DataSet::Impl::masterMatches(std::uint32_t slot) const {
    std::vector<Key> keys;
    if (!masterKeys(keys)) return false;
    return compareToKeys(detailIndex.parts, slot, keys, keys.size()) == 0;
}

// Tests a single row without the help of an index order. It applies the same range, link and
// filter as rebuildView, and the two have to be changed together. Both range bounds are inclusive.
bool DataSet::Impl::visibleInComplexView(std::uint32_t slot) {
    if (hasRange && active >= 0) {
        const auto lo = rangeKeys(rangeStart), hi = rangeKeys(rangeEnd);
        const auto& parts = indexes[active].parts;
        if (compareToKeys(parts, slot, lo, lo.size()) < 0) return false;
        if (compareToKeys(parts, slot, hi, hi.size()) > 0) return false;
    }
    if (master && !masterMatches(slot)) return false;
    if (filtered && !filterAccepts(slot)) return false;
    return true;
}

// Fills the list of visible slots in display order. It does not touch pos, bof or eof, so the
// caller has to place the cursor afterwards, as viewChanged and followMaster do.
void DataSet::Impl::rebuildView() {
    slotPosValid = false;
    // Cached aggregates remember this number, so raising it makes them all stale without touching
    // aggCache.
    ++dataVersion;
    view.clear();
    if (state == DataSetState::Inactive) return;
    const std::vector<std::uint32_t>* source = &natural;
    IndexState* ix = nullptr;
    if (active >= 0) {
        ix = &indexes[active];
        ensureIndex(*ix);
        source = &ix->order;
    }
    std::size_t lo = 0, hi = source->size();
    const bool ranged = hasRange && ix;
    if (ranged) {
        const auto a = rangeKeys(rangeStart), b = rangeKeys(rangeEnd);
        // Both ends are found by binary search. For a first part holding 1 3 3 5 8 and a range
        // from 3 to 5, lo becomes 1 and hi becomes 4. The second search starts at lo, so an end
        // that sorts before the start gives an empty stretch.
        lo = std::partition_point(source->begin(), source->end(),
                                  [&](std::uint32_t s) {
                                      return compareToKeys(ix->parts, s, a, a.size()) < 0;
                                  }) - source->begin();
        hi = std::partition_point(source->begin() + lo, source->end(),
                                  [&](std::uint32_t s) {
                                      return compareToKeys(ix->parts, s, b, b.size()) <= 0;
                                  }) - source->begin();
    }
    // The filtered switch alone narrows nothing: it also takes a bound program with a root or a
    // predicate. Otherwise the rows can be copied in one go.
    const bool filtering = filtered && ((programBound && program.root >= 0) || predicate);
    viewSimple = !ranged && !master && !filtering;
    if (!master) {
        if (!filtering) {
            view.assign(source->begin() + lo, source->begin() + hi);
        } else {
            for (std::size_t i = lo; i < hi; ++i)
                if (filterAccepts((*source)[i])) view.push_back((*source)[i]);
        }
        return;
    }
    std::vector<Key> keys;
    // Without a usable master key there are no detail rows, and the view stays empty.
    if (!masterKeys(keys)) return;
    // With the active index led by the detail fields the rows of the master are one stretch of
    // it; otherwise the detail index finds them and they are put in the view's order.
    bool ledByDetail = ix && ix->parts.size() >= detailIndex.parts.size();
    std::vector<Key> ordered;
    if (ledByDetail) {
        // The index may lead with the detail fields in another order, so the keys are rearranged
        // to fit it. With detail fields CLIENT;DAY, keys {5, 12} and an index on DAY;CLIENT;SUM,
        // ordered becomes {12, 5}.
        for (std::size_t i = 0; i < detailIndex.parts.size() && ledByDetail; ++i) {
            int found = -1;
            for (std::size_t j = 0; j < detailIndex.parts.size(); ++j)
                if (ix->parts[i].field == detailIndex.parts[j].field) found = int(j);
            // The link matches texts exactly, while a case-insensitive part would let in rows that
            // differ from the master's key in case.
            if (found < 0 || ix->parts[i].caseInsensitive) ledByDetail = false;
            else ordered.push_back(keys[found]);
        }
    }
    std::vector<std::uint32_t> candidates;
    if (ledByDetail) {
        // Searching between lo and hi keeps the range in force, so this path needs no range test
        // for single rows.
        auto first = std::partition_point(source->begin() + lo, source->begin() + hi,
                                          [&](std::uint32_t s) {
                                              return compareToKeys(ix->parts, s, ordered,
                                                                   ordered.size()) < 0;
                                          });
        auto last = std::partition_point(first, source->begin() + hi, [&](std::uint32_t s) {
            return compareToKeys(ix->parts, s, ordered, ordered.size()) <= 0;
        });
        for (auto it = first; it != last; ++it)
            if (!filtering || filterAccepts(*it)) view.push_back(*it);
        return;
    }
    // The detail index is sorted by the detail fields alone: its stretch holds the right rows, but
    // not yet in the order of the view.
    ensureIndex(detailIndex);
    auto& dord = detailIndex.order;
    auto first = std::partition_point(dord.begin(), dord.end(), [&](std::uint32_t s) {
        return compareToKeys(detailIndex.parts, s, keys, keys.size()) < 0;
    });
    auto last = std::partition_point(first, dord.end(), [&](std::uint32_t s) {
        return compareToKeys(detailIndex.parts, s, keys, keys.size()) <= 0;
    });
    candidates.assign(first, last);
    if (ix) {
        std::sort(candidates.begin(), candidates.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return lessBySlots(*ix, a, b); });
    } else if (!naturalIsSlotOrder) {
        // npos notes the place of each slot in the natural order, so that two slots can be
        // compared directly. With natural {7, 2, 5}, slot 7 has place 0 and slot 2 has place 1.
        // Slots that are not in natural keep -1.
        std::vector<std::int32_t> npos(store.slotCount(), -1);
        for (std::size_t i = 0; i < natural.size(); ++i) npos[natural[i]] = std::int32_t(i);
        std::sort(candidates.begin(), candidates.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return npos[a] < npos[b]; });
    }  // else the detail index already holds equal keys in slot order
    // These rows come from the detail index and have not passed through lo and hi, so the range is
    // tested row by row. ranged is true only with an active index, so ix is set where that test
    // uses it.
    const auto a = ranged ? rangeKeys(rangeStart) : std::vector<Key>();
    const auto b = ranged ? rangeKeys(rangeEnd) : std::vector<Key>();
    for (std::uint32_t s : candidates) {
        if (ranged && (compareToKeys(ix->parts, s, a, a.size()) < 0 ||
                       compareToKeys(ix->parts, s, b, b.size()) > 0))
            continue;
        if (!filtering || filterAccepts(s)) view.push_back(s);
    }
}

// The current record is remembered by slot, because its position changes with the order. If it is
// to be kept and is still visible the cursor stays on it; otherwise the cursor goes to the first
// row, or to -1 in an empty view. Detail datasets come last, since their keys are read from the
// new current record.
void DataSet::Impl::viewChanged(bool keepCurrent) {
    if (state == DataSetState::Inactive) return;
    self->checkBrowseMode();
    const std::uint32_t slot = currentSlot();
    rebuildView();
    int p = -1;
    if (keepCurrent && slot != UINT32_MAX) p = positionOf(slot);
    pos = p >= 0 ? p : (view.empty() ? -1 : 0);
    bof = pos <= 0;
    eof = view.empty();
    calcCurrent();
    notify(DataEvent::DataChanged);
    notifyDetails();
}

// Rebuilds a detail for the master's current record. The old position means nothing among the new
// rows, so the cursor starts at the first one. notifyDetails carries the change further down the
// chain, and the recursion ends because setMasterSource refuses loops.
void DataSet::Impl::followMaster() {
    if (state == DataSetState::Inactive) return;
    self->checkBrowseMode();
    rebuildView();
    pos = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
    calcCurrent();
    notify(DataEvent::DataChanged);
    notifyDetails();
    if (!view.empty()) fire(events.afterScroll);
}

void DataSet::Impl::notifyDetails() {
    // The loop runs over a copy, since an observer or afterScroll handler may relink a dataset and
    // so change details while it runs.
    const auto copy = details;
    for (DataSet* d : copy) d->d_->followMaster();
}

// Gives the view position of the first row that matches all values, or -1, and does not move the
// cursor. It uses binary search when the active index fits and otherwise walks the view; both ways
// find the earliest match in view order.
int DataSet::Impl::findFirst(const std::vector<Field*>& keyFields,
                             const std::vector<core::Variant>& values,
                             LocateOptions options) const {
    const std::size_t n = keyFields.size();
    if (values.size() != n)
        throw core::InternalError("DataSet.locate", std::to_string(n) + " key fields but " +
                                                        std::to_string(values.size()) + " values");
    if (n == 0 || view.empty()) return -1;
    std::vector<Key> keys;
    bool calculated = false;
    for (std::size_t i = 0; i < n; ++i) {
        keys.push_back(detail::makeKey(values[i], keyFields[i]->def(), *fs));
        // Only string fields take a partial key; for other types the option has no effect.
        if (keyFields[i]->isString() && options.partialKey) keys.back().partial = true;
        calculated = calculated || keyFields[i]->isCalculated();
    }
    // Binary search on the active index when its leading fields are the key fields.
    if (active >= 0 && !calculated && indexes[active].parts.size() >= n) {
        const auto& parts = indexes[active].parts;
        std::vector<Key> ordered;
        bool usable = true;
        for (std::size_t j = 0; j < n && usable; ++j) {
            // The caller may name the fields in another order than the index. k is the key that
            // belongs to part j; if it stays n, the part was not asked for, and the rows wanted
            // need not stand together.
            std::size_t k = n;
            for (std::size_t i = 0; i < n; ++i)
                if (keyFields[i]->index() == parts[j].field) k = i;
            if (k == n) {
                usable = false;
                break;
            }
            if (keyFields[k]->isString()) {
                // The index must treat case as the search does, or its order would not fit the
                // comparison.
                if (parts[j].caseInsensitive != options.caseInsensitive) usable = false;
                // Rows that share only the beginning of a text are not ordered by the next part:
                // (ABC, 2) stands before (ABD, 1). A partial key can therefore be used only in
                // last place.
                if (options.partialKey && j + 1 < n) usable = false;
            }
            ordered.push_back(keys[k]);
        }
        if (usable) {
            // The view keeps the index order after filtering and linking, so it can be searched
            // directly. A miss here is final and needs no walk through the rows.
            auto it = std::partition_point(view.begin(), view.end(), [&](std::uint32_t s) {
                return compareToKeys(parts, s, ordered, n) < 0;
            });
            if (it != view.end() && compareToKeys(parts, *it, ordered, n) == 0)
                return int(it - view.begin());
            return -1;
        }
    }
    for (std::size_t r = 0; r < view.size(); ++r) {
        const std::uint32_t slot = view[r];
        bool match = true;
        for (std::size_t i = 0; i < n && match; ++i) {
            const Field& f = *keyFields[i];
            if (f.isCalculated()) {
                // calcValues holds the values of one row at a time, so they must be worked out for
                // this slot before the comparison.
                ensureCalc(slot, false);
                match = detail::compareValueKey(calcValues[f.column_], keys[i],
                                                options.caseInsensitive) == 0;
            } else {
                match = store.compareKey(f.column_, slot, keys[i], options.caseInsensitive) == 0;
            }
        }
        if (match) return int(r);
    }
    return -1;
}

bool DataSet::locate(std::string_view keyFields, const std::vector<core::Variant>& values,
                     LocateOptions options) {
    Impl& d = *d_;
    d.checkActive("locate");
    checkBrowseMode();
    const int p = d.findFirst(fieldsByNames(keyFields), values, options);
    // On a miss the cursor stays where checkBrowseMode left it.
    if (p < 0) return false;
    d.moveTo(p);
    // A found record clears both end marks, even if it is the first or last row of the view.
    d.bof = d.eof = false;
    return true;
}

core::Variant DataSet::lookup(std::string_view keyFields, const std::vector<core::Variant>& values,
                              std::string_view resultField) {
    // With several result fields only the first one's value is returned; a miss gives an empty
    // Variant.
    auto v = lookupValues(keyFields, values, resultField);
    return v.empty() ? core::Variant() : v.front();
}

std::vector<core::Variant> DataSet::lookupValues(std::string_view keyFields,
                                                 const std::vector<core::Variant>& values,
                                                 std::string_view resultFields) {
    // Gives one value per result field in the order asked for, or an empty list on a miss. Values
    // are read by view position, so there is no need to move the cursor. The search runs with the
    // default options.
    d_->checkActive("lookup");
    const auto results = fieldsByNames(resultFields);
    const int p = d_->findFirst(fieldsByNames(keyFields), values, {});
    std::vector<core::Variant> out;
    if (p < 0) return out;
    for (Field* f : results) out.push_back(valueAt(p, f->index()));
    return out;
}

// ---- indexes ------------------------------------------------------------------------------

void DataSet::addIndex(IndexDef def) {
    // While the dataset is active, indexes runs parallel to indexDefs, with at most one ad-hoc
    // entry after the named ones. Code that adds or removes an index has to keep the positions in
    // step.
    Impl& d = *d_;
    IndexState ix;
    if (active()) ix = d.makeIndex(def);  // refuses unknown fields before anything changes
    for (std::size_t i = 0; i < d.indexDefs.size(); ++i) {
        if (core::sameText(d.indexDefs[i].name, def.name)) {
            d.indexDefs[i] = def;
            if (active()) {
                d.indexes[i] = std::move(ix);
                // The view still has the order of the old definition, so replacing the index in
                // use rebuilds it at once.
                if (d.active == int(i)) d.viewChanged(true);
            }
            return;
        }
    }
    d.indexDefs.push_back(def);
    // The new index goes in front of an ad-hoc one. With two named indexes and the ad-hoc one
    // active at 2, the new index takes place 2 and active becomes 3; an active named index keeps
    // its number.
    if (active()) d.indexes.insert(d.indexes.begin() + (d.indexDefs.size() - 1), std::move(ix));
    if (d.active >= int(d.indexDefs.size()) - 1 && active()) ++d.active;  // the ad-hoc one moved
}

void DataSet::deleteIndex(std::string_view name) {
    Impl& d = *d_;
    for (std::size_t i = 0; i < d.indexDefs.size(); ++i) {
        if (!core::sameText(d.indexDefs[i].name, name)) continue;
        const bool wasActive = core::sameText(d.activeName, name);
        d.indexDefs.erase(d.indexDefs.begin() + i);
        if (active()) {
            d.indexes.erase(d.indexes.begin() + i);
            // Later indexes move down by one: with index 2 active, deleting index 0 leaves the
            // same index active at 1.
            if (d.active == int(i)) d.active = -1;
            else if (d.active > int(i)) --d.active;
        }
        // A range is expressed in the fields of its index and cannot outlive it. The current
        // record is kept if it is still in the view.
        if (wasActive) {
            d.activeName.clear();
            d.hasRange = false;
            d.viewChanged(true);
        }
        return;
    }
}

const std::vector<IndexDef>& DataSet::indexDefs() const { return d_->indexDefs; }

void DataSet::setIndexName(std::string_view name) {
    Impl& d = *d_;
    const std::string n = core::trim(name);
    int found = -1;
    for (std::size_t i = 0; i < d.indexDefs.size(); ++i)
        if (core::sameText(d.indexDefs[i].name, n)) found = int(i);
    // An unknown name throws before anything has changed; an empty one is accepted and stands for
    // no index, which active shows as -1.
    if (!n.empty() && found < 0)
        throw core::Error(core::ErrorCategory::Internal,
                          (d.name.empty() ? std::string() : d.name + ": ") + "Index '" + n +
                              "' not found");
    if (active()) {
        checkBrowseMode();
        // Drop an ad-hoc index that is being replaced.
        if (!d.indexes.empty() && d.indexes.back().adHoc) d.indexes.pop_back();
    }
    // Takes the spelling of the definition, since the caller's name may differ in case or in
    // surrounding blanks.
    d.activeName = n.empty() ? std::string() : d.indexDefs[found].name;
    d.active = found;
    // The range values were meant for the fields of the former index, so the new one starts
    // without a range.
    d.hasRange = false;
    d.viewChanged(true);
}

const std::string& DataSet::indexName() const {
    // The stored name of an ad-hoc index is the marker followed by its field list, which is not a
    // name to show; indexFieldNames returns the list.
    return !d_->activeName.empty() && d_->activeName[0] == kAdHoc ? kNoName : d_->activeName;
}

void DataSet::setIndexFieldNames(std::string_view fieldNames) {
    Impl& d = *d_;
    std::string joined;
    // The names are split and joined again, so the stored list has single semicolons between names
    // and none at the ends.
    for (const auto& n : text::splitNames(fieldNames)) joined += (joined.empty() ? "" : ";") + n;
    if (joined.empty()) {
        setIndexName("");
        return;
    }
    IndexDef def;
    def.fields = joined;
    IndexState ix;
    if (active()) {
        // This comes first because it throws for an unknown or calculated field, and the index in
        // use is then still in place.
        ix = d.makeIndex(def);
        checkBrowseMode();
        if (!d.indexes.empty() && d.indexes.back().adHoc) d.indexes.pop_back();
        ix.adHoc = true;
        // Standing last, and replacing any earlier ad-hoc entry, it leaves the named indexes at
        // the same positions as their definitions.
        d.indexes.push_back(std::move(ix));
        d.active = int(d.indexes.size()) - 1;
    }
    // The marker tells the list from a defined name: CITY;SUM is stored as the marker plus
    // CITY;SUM, and indexFieldNames cuts off that one character.
    d.activeName = std::string(1, kAdHoc) + joined;
    d.hasRange = false;
    d.viewChanged(true);
}

std::string DataSet::indexFieldNames() const {
    const Impl& d = *d_;
    if (d.activeName.empty()) return {};
    if (d.activeName[0] == kAdHoc) return d.activeName.substr(1);
    for (const auto& def : d.indexDefs)
        if (core::sameText(def.name, d.activeName)) return def.fields;
    return {};
}

void DataSet::setRange(const std::vector<core::Variant>& startValues,
                       const std::vector<core::Variant>& endValues) {
    Impl& d = *d_;
    d.checkActive("setRange");
    if (d.active < 0) throw core::InternalError("DataSet.setRange", "no active index");
    d.rangeKeys(startValues);  // refuses values that do not convert
    d.rangeKeys(endValues);
    // The values are stored, not the keys: rangeKeys converts them again for the active index at
    // each rebuild.
    d.rangeStart = startValues;
    d.rangeEnd = endValues;
    d.hasRange = true;
    // The cursor goes to the first row of the range, whereas cancelRange keeps the current record.
    d.viewChanged(false);
}

void DataSet::cancelRange() {
    if (!d_->hasRange) return;
    d_->hasRange = false;
    d_->viewChanged(true);
}

bool DataSet::hasRange() const { return d_->hasRange; }

// ---- master-detail ------------------------------------------------------------------------

void DataSet::setMasterSource(DataSet* master, std::string_view masterFields,
                              std::string_view detailFields) {
    // The checks come before the first change, so a refused link leaves the old one whole. A null
    // master removes the link.
    Impl& d = *d_;
    if (master == this) throw core::InternalError("DataSet.setMasterSource", "a dataset cannot be its own master");
    // Walks up the chain of masters. If this dataset were among them, followMaster and
    // notifyDetails would call each other without end.
    for (DataSet* m = master; m; m = m->d_->master)
        if (m == this) throw core::InternalError("DataSet.setMasterSource", "the link would form a loop");
    auto mf = text::splitNames(masterFields), df = text::splitNames(detailFields);
    if (master && (mf.empty() || mf.size() != df.size()))
        throw core::InternalError("DataSet.setMasterSource",
                                  "master and detail fields must be given in equal numbers");
    // Names can be checked only against fields that exist, so a master without fields is let
    // through. A name that cannot be found later makes masterKeys return false, and the detail
    // shows no rows.
    if (master && master->fieldCount() > 0)
        for (const auto& n : mf) master->fieldByName(n);  // throws for a field it lacks
    if (master && active()) d.makeIndex(IndexDef{"", std::string(detailFields)});  // likewise
    if (d.master) {
        // The old master must forget this dataset, or it would go on making it follow.
        auto& v = d.master->d_->details;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    d.master = master;
    d.masterFieldNames = master ? mf : std::vector<std::string>();
    d.detailFieldNames = master ? df : std::vector<std::string>();
    if (master) master->d_->details.push_back(this);
    if (active()) {
        if (master) {
            std::string s;
            for (const auto& n : df) s += n + ";";
            // The index is made without options, so link values match exactly and in ascending
            // order. It has to be in place before followMaster, whose rebuild compares rows by its
            // parts.
            d.detailIndex = d.makeIndex(IndexDef{"", s});
        }
        d.followMaster();
    }
}

DataSet* DataSet::masterSource() const { return d_->master; }

// ---- aggregates ---------------------------------------------------------------------------

AggregateDef AggregateDef::parse(std::string_view name, std::string_view expression,
                                 std::string_view indexName, int groupingLevel) {
    const std::string e = core::trim(expression);
    // The first opening and the last closing bracket enclose the field, and only blanks may
    // follow. " Sum( QTY ) " gives the function SUM and the field QTY, while "SUM(QTY) x" is
    // refused.
    const auto open = e.find('('), close = e.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        !core::trim(e.substr(close + 1)).empty())
        throw core::Error(core::ErrorCategory::Input, "Malformed aggregate '" + e + "'");
    const std::string fn = core::upperCase(core::trim(e.substr(0, open)));
    AggregateDef def;
    def.name = std::string(name);
    def.field = core::trim(e.substr(open + 1, close - open - 1));
    def.indexName = std::string(indexName);
    def.groupingLevel = groupingLevel;
    if (fn == "SUM") def.kind = AggregateKind::Sum;
    else if (fn == "COUNT") def.kind = AggregateKind::Count;
    else if (fn == "MIN") def.kind = AggregateKind::Min;
    else if (fn == "MAX") def.kind = AggregateKind::Max;
    else if (fn == "AVG") def.kind = AggregateKind::Avg;
    else throw core::Error(core::ErrorCategory::Input, "Malformed aggregate '" + e + "'");
    // Only COUNT can do without a field, as it counts rows; the other kinds need values to work
    // on.
    if (def.field.empty() || (def.field == "*" && def.kind != AggregateKind::Count))
        throw core::Error(core::ErrorCategory::Input, "Malformed aggregate '" + e + "'");
    return def;
}

Aggregate& DataSet::addAggregate(AggregateDef def) {
    // An aggregate of the same name, in whatever case, is destroyed first, so references to it
    // must not be used after this call.
    removeAggregate(def.name);
    d_->aggregates.push_back(std::unique_ptr<Aggregate>(new Aggregate(this, std::move(def))));
    // aggCache has one entry per aggregate at the same position, so adding and removing must
    // change both lists.
    d_->aggCache.emplace_back();
    return *d_->aggregates.back();
}

Aggregate* DataSet::findAggregate(std::string_view name) const {
    for (const auto& a : d_->aggregates)
        if (core::sameText(a->name(), name)) return a.get();
    return nullptr;
}

void DataSet::removeAggregate(std::string_view name) {
    auto& v = d_->aggregates;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (core::sameText(v[i]->name(), name)) {
            v.erase(v.begin() + i);
            d_->aggCache.erase(d_->aggCache.begin() + i);
            return;
        }
    }
}

void Aggregate::setActive(bool active) { active_ = active; }

core::Variant Aggregate::value() const {
    // The position is looked up by address at each call, because it shifts when an earlier
    // aggregate is removed, and the cache is found by position.
    const auto& v = dataSet_->d_->aggregates;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return dataSet_->d_->aggregateValue(i);
    return {};
}

// KIND(field) over the rows given; see Aggregate.h for the result types and "no value".
core::Variant DataSet::Impl::computeAggregate(const Impl& d, const AggregateDef& def, const Field* f,
                                              const std::uint32_t* rowSlots, std::size_t n) {
    // No rows give no value at all, even for COUNT.
    if (n == 0) return {};
    if (!f) return core::Variant(std::int64_t(n));  // COUNT(*)
    std::int64_t count = 0, isum = 0;
    double fsum = 0;
    core::Variant best;
    std::uint32_t bestSlot = UINT32_MAX;
    const FieldType t = f->type();
    // Cells of these types are read as integers and summed exactly. Calculated values arrive as
    // Variants and are added up as doubles.
    const bool intCol = !f->isCalculated() &&
                        (t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Currency);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t s = rowSlots[i];
        if (f->isCalculated()) {
            d.ensureCalc(s, false);
            // Taken as a copy, because the next ensureCalc puts another row's values in
            // calcValues.
            const core::Variant v = d.calcValues[f->column_];
            if (v.isNull()) continue;
            ++count;
            if (def.kind == AggregateKind::Sum || def.kind == AggregateKind::Avg) fsum += v.toDouble();
            else if (def.kind == AggregateKind::Min || def.kind == AggregateKind::Max) {
                const int c = best.isNull() ? 0 : detail::compareVariants(v, best, false);
                if (best.isNull() || (def.kind == AggregateKind::Min ? c < 0 : c > 0)) best = v;
            }
            continue;
        }
        if (d.store.isNull(f->column_, s)) continue;
        ++count;
        const auto& col = d.store.column(f->column_);
        switch (def.kind) {
            case AggregateKind::Sum:
            case AggregateKind::Avg:
                if (intCol)
                    isum += col.integer(s);
                else if (col.cells() == detail::Column::Cells::Real)
                    fsum += col.real(s);
                else if (col.cells() == detail::Column::Cells::Bool)
                    fsum += double(col.boolean(s));
                break;
            case AggregateKind::Min:
            case AggregateKind::Max: {
                const int c = bestSlot == UINT32_MAX ? 0 : d.store.compareCells(f->column_, s, bestSlot, false);
                // Remembers the slot of the best cell, so its value is fetched once at the end.
                // UINT32_MAX means none yet, and the strict comparison keeps the first of equal
                // values.
                if (bestSlot == UINT32_MAX || (def.kind == AggregateKind::Min ? c < 0 : c > 0)) bestSlot = s;
                break;
            }
            case AggregateKind::Count: break;
        }
    }
    // COUNT of a field that is null in all rows is 0, while the other kinds then have no value.
    // That also keeps the average from dividing by zero.
    if (def.kind == AggregateKind::Count) return core::Variant(count);
    if (count == 0) return {};
    switch (def.kind) {
        case AggregateKind::Min:
        case AggregateKind::Max:
            return f->isCalculated() ? best : d.store.get(f->column_, bestSlot);
        case AggregateKind::Sum:
            if (!intCol) return core::Variant(fsum);
            // Currency cells are scaled by 10000, so their integer sum is already a scaled amount.
            if (t == FieldType::Currency) return core::Variant(core::Currency::fromScaled(isum));
            return core::Variant(isum);
        case AggregateKind::Avg: {
            if (t == FieldType::Currency && intCol)
                return core::Variant(core::Currency::fromDouble(double(isum) / 10000.0 / double(count)));
            return core::Variant((intCol ? double(isum) : fsum) / double(count));
        }
        case AggregateKind::Count: break;
    }
    return {};
}

core::Variant DataSet::Impl::aggregateValue(std::size_t index) const {
    // Chooses the rows that an aggregate covers and caches the result. Without a grouping level
    // that is the whole view; otherwise it is the rows that agree with the current record in the
    // leading fields of the named index.
    const Aggregate& agg = *aggregates[index];
    const AggregateDef& def = agg.def();
    if (state == DataSetState::Inactive || !agg.active() || view.empty()) return {};
    const bool rows = def.field == "*";
    const Field* f = rows ? nullptr : find(def.field);
    if (!rows && !f) return {};
    auto& cache = aggCache[index];
    if (def.groupingLevel <= 0) {
        if (cache.version == dataVersion && cache.groupBegin == 0) return cache.value;
        cache.value = computeAggregate(*this, def, f, view.data(), view.size());
        cache.version = dataVersion;
        cache.groupBegin = 0;
        return cache.value;
    }
    IndexState ix;
    bool found = false;
    for (const auto& idef : indexDefs) {
        if (core::sameText(idef.name, def.indexName)) {
            // Only the parts of this temporary index are used, to say what makes a group; nothing
            // is sorted.
            ix = makeIndex(idef);
            found = true;
        }
    }
    if (!found || int(ix.parts.size()) < def.groupingLevel) return {};
    // Level 2 on an index CLIENT;DAY;SUM groups by CLIENT and DAY.
    ix.parts.resize(std::size_t(def.groupingLevel));
    const std::uint32_t cur = currentSlot();
    if (cur == UINT32_MAX) return {};
    auto sameGroup = [&](std::uint32_t s) {
        for (const auto& p : ix.parts)
            if (store.compareCells(p.column, s, cur, p.caseInsensitive) != 0) return false;
        return true;
    };
    // Rows of a group stand together in the view only if the active index begins with the same
    // parts, in the same direction and with the same treatment of case.
    bool sorted = active >= 0 && indexes[active].parts.size() >= ix.parts.size();
    for (std::size_t i = 0; sorted && i < ix.parts.size(); ++i) {
        const auto& a = indexes[active].parts[i];
        const auto& b = ix.parts[i];
        sorted = a.field == b.field && a.descending == b.descending &&
                 a.caseInsensitive == b.caseInsensitive;
    }
    if (sorted) {
        // The view is in the aggregate's order, so the group is the stretch around the cursor.
        auto after = [&](std::uint32_t a, std::uint32_t b) {  // group of a sorts before b's
            for (const auto& p : ix.parts) {
                int c = store.compareCells(p.column, a, b, p.caseInsensitive);
                if (p.descending) c = -c;
                if (c != 0) return c < 0;
            }
            return false;
        };
        // If the grouped field reads 3 3 5 5 5 7 down the view and the cursor is on a 5, begin is
        // 2 and end is 5. The group can then be passed on as a stretch of the view without
        // copying.
        const int begin = int(std::lower_bound(view.begin(), view.end(), cur, after) - view.begin());
        const int end = int(std::upper_bound(view.begin(), view.end(), cur, after) - view.begin());
        if (cache.version == dataVersion && cache.groupBegin == begin && cache.groupEnd == end)
            return cache.value;
        cache.value = computeAggregate(*this, def, f, view.data() + begin, std::size_t(end - begin));
        cache.version = dataVersion;
        cache.groupBegin = begin;
        cache.groupEnd = end;
        return cache.value;
    }
    // The rows of the group may be scattered here, so the result is tied to the current slot, kept
    // in groupEnd. The -2 marks this use, as a real start position is never negative. Moving to
    // another row of the same group collects the rows again.
    if (cache.version == dataVersion && cache.groupBegin == -2 && cache.groupEnd == int(cur))
        return cache.value;
    std::vector<std::uint32_t> group;
    for (std::uint32_t s : view)
        if (sameGroup(s)) group.push_back(s);
    cache.value = computeAggregate(*this, def, f, group.data(), group.size());
    cache.version = dataVersion;
    cache.groupBegin = -2;
    cache.groupEnd = int(cur);
    return cache.value;
}

}  // namespace data
