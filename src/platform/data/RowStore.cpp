/*
 * Stores a dataset's rows column by column and converts and compares the single values. A row is a
 * slot number that means the same in each column; deleting a row marks its slot and leaves the
 * numbers of the others alone. Numbers start in 4-byte cells, and a chunk moves to 8 bytes when a
 * value does not fit, while text cells hold references into a pool owned by the column. A slot
 * needs makeRoom() before a cell is written, and set() expects values that normalize() has already
 * brought to the column's type; appendRow() and retype() see to both themselves. The columns take
 * memory from one shared arena, so they let go of it before the arena is cleared.
 */
#include "data/RowStore.h"

#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace data::detail {
namespace {

[[noreturn]] void outOfRange(const FieldDef& def, const core::Variant& v) {
    throw core::Error(core::ErrorCategory::Input,
                      v.toString() + " is not a valid value for field '" + def.name +
                          "'. The allowed range is -2147483648 to 2147483647");
}

// Needs only operator <, so it serves Currency as well as the built-in types.
template <typename T>
int cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The bytes of the text's first `size` characters (all of it when the field has no size). A
// character takes at least a byte, so a text of no more bytes than that is kept whole without
// counting its characters.
std::size_t keptBytes(std::string_view text, int size) {
    if (size <= 0 || text.size() <= std::size_t(size)) return text.size();
    return core::characterBytes(text, std::size_t(size));
}

}  // namespace

// Brings a value to the Variant type that belongs to the field, which set() later reads without a
// check. Null stays null, and a value that does not convert throws.
core::Variant normalize(const core::Variant& v, const FieldDef& def,
                        const core::FormatSettings& fs) {
    if (v.isNull()) return v;
    // An empty text means null for types that have no empty value. String and Bytes fields keep it
    // as a value distinct from null.
    if (def.type != FieldType::String && def.type != FieldType::Bytes) {
        if (auto t = v.get<std::string>(); t && t->empty()) return {};
    }
    switch (def.type) {
        case FieldType::String: {
            std::string s = v.type() == core::VariantType::Text ? *v.get<std::string>()
                                                                : v.toString(fs);
            // The size counts characters, but the cut is made in bytes at a character boundary:
            // size 3 keeps four bytes of the five in "añbc".
            s.resize(keptBytes(s, def.size));
            return core::Variant(std::move(s));
        }
        case FieldType::Integer: {
            // Integer and LargeInt share the 64-bit Variant type, so the narrower range has to be
            // enforced here: 3000000000 passes for LargeInt and is refused for Integer.
            const std::int64_t i = v.toInt64(fs);
            if (i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max())
                outOfRange(def, v);
            return core::Variant(i);
        }
        case FieldType::LargeInt: return core::Variant(v.toInt64(fs));
        case FieldType::Float: return core::Variant(v.toDouble(fs));
        case FieldType::Currency: return core::Variant(v.toCurrency(fs));
        case FieldType::Boolean: return core::Variant(v.toBool());
        case FieldType::DateTime: return core::Variant(v.toDateTime(fs));
        case FieldType::Bytes: {
            if (v.type() == core::VariantType::Bytes) return v;
            const std::string s = v.toString(fs);
            return core::Variant(core::Bytes(s.begin(), s.end()));
        }
    }
    return v;
}

// Turns a search value into the form the column's cells are compared in. Unlike normalize() it
// does not cut a text to the field size or refuse an integer out of range: such a key can still be
// ordered against the rows.
Key makeKey(const core::Variant& v, const FieldDef& def, const core::FormatSettings& fs) {
    Key k;
    if (v.isNull()) return k;
    if (def.type != FieldType::String && def.type != FieldType::Bytes) {
        if (auto t = v.get<std::string>(); t && t->empty()) return k;
    }
    switch (def.type) {
        case FieldType::String:
            k.kind = Key::Text;
            k.s = v.toString(fs);
            break;
        case FieldType::Bytes: {
            k.kind = Key::Text;
            if (auto b = v.get<core::Bytes>()) k.s.assign(b->begin(), b->end());
            else k.s = v.toString(fs);
            break;
        }
        case FieldType::Integer:
        case FieldType::LargeInt:
            if (auto i = v.get<std::int64_t>()) {
                k.kind = Key::Int;
                k.i = *i;
            } else {
                const double d = v.toDouble(fs);
                // A whole number such as 12.0 becomes an integer key and is compared exactly; 2.5
                // stays real, so it falls between 2 and 3. The bound keeps the cast within the
                // 64-bit range, whose end is near 9.22e18.
                if (d == std::floor(d) && std::fabs(d) < 9.0e18) {
                    k.kind = Key::Int;
                    k.i = std::int64_t(d);
                } else {
                    k.kind = Key::Real;
                    k.f = d;
                }
            }
            break;
        case FieldType::Currency:
            // Currency cells hold ten-thousandths, so the key must too: 12.5 becomes 125000.
            k.kind = Key::Int;
            k.i = v.toCurrency(fs).scaled();
            break;
        case FieldType::Float:
            k.kind = Key::Real;
            k.f = v.toDouble(fs);
            break;
        case FieldType::DateTime:
            k.kind = Key::Real;
            k.f = v.toDateTime(fs).serial();
            break;
        case FieldType::Boolean:
            k.kind = Key::Bool;
            k.b = v.toBool();
            break;
    }
    return k;
}

int compareVariants(const core::Variant& a, const core::Variant& b, bool ci) {
    using T = core::VariantType;
    const bool an = a.isNumeric() || a.type() == T::DateTime;
    const bool bn = b.isNumeric() || b.type() == T::DateTime;
    if (an && bn) {
        // Two integers are compared as integers because a double is exact only up to 2^53:
        // 9007199254740993 and 9007199254740992 would come out equal. Two Currency values stay
        // exact in the same way, and only mixed pairs go through double.
        if (auto x = a.get<std::int64_t>())
            if (auto y = b.get<std::int64_t>()) return cmp(*x, *y);
        if (auto x = a.get<core::Currency>())
            if (auto y = b.get<core::Currency>()) return cmp(*x, *y);
        return cmp(a.toDouble(), b.toDouble());
    }
    if (a.type() == T::Boolean && b.type() == T::Boolean) return cmp(*a.get<bool>(), *b.get<bool>());
    // Any other pair, such as a number and a text, is compared by its text forms.
    return text::compare(a.toString(), b.toString(), ci);
}

int compareValueKey(const core::Variant& v, const Key& key, bool ci) {
    const bool n = v.isNull();
    // Null orders before every value and equals another null: a null value against a real key
    // gives -1, the reverse gives 1, and two nulls give 0.
    if (n || key.kind == Key::Null) return n == (key.kind == Key::Null) ? 0 : (n ? -1 : 1);
    switch (key.kind) {
        case Key::Int:
            if (auto i = v.get<std::int64_t>()) return cmp(*i, key.i);
            // An integer key for a Currency field is in ten-thousandths, so the value is compared
            // in its scaled form as well.
            if (auto c = v.get<core::Currency>()) return cmp(c->scaled(), key.i);
            return cmp(v.toDouble(), double(key.i));
        case Key::Real:
            if (auto c = v.get<core::Currency>()) return cmp(c->toDouble(), key.f);
            return cmp(v.toDouble(), key.f);
        case Key::Bool: return cmp(v.toBool(), key.b);
        case Key::Text: {
            if (auto b = v.get<core::Bytes>())
                return text::compareKey(
                    std::string_view(reinterpret_cast<const char*>(b->data()), b->size()), key.s,
                    ci, key.partial);
            return text::compareKey(v.toString(), key.s, ci, key.partial);
        }
        case Key::Null: break;
    }
    return 0;
}

// ---- Column --------------------------------------------------------------------------------

namespace {

// A small table pays for 64 rows per column, not for a full chunk. Row counts of chunks stay
// multiples of 64 because the null flags are allocated in 64-bit words, one bit per row.
constexpr std::uint32_t kFirstChunkRows = 64;
constexpr std::size_t kCompactAfter = std::size_t(1) << 20;  // bytes of replaced texts

// Currency shares the integer cells in its scaled form, and DateTime the real cells as its serial.
// String and Bytes leave the switch and get text cells, which hold pool references.
Column::Cells cellsOf(FieldType type) {
    switch (type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Currency:
            return Column::Cells::Int;
        case FieldType::Float:
        case FieldType::DateTime:
            return Column::Cells::Real;
        case FieldType::Boolean:
            return Column::Cells::Bool;
        case FieldType::String:
        case FieldType::Bytes:
            break;
    }
    return Column::Cells::Text;
}

// Booleans take one byte. The others start with four: a 32-bit integer, a float or a 32-bit pool
// reference.
std::uint8_t firstWidth(Column::Cells cells) {
    return cells == Column::Cells::Bool ? 1 : 4;
}

// Whether the single-precision form gives back the same bits (so -0.0 stays -0.0 and a NaN
// keeps its payload in the wide form).
bool fitsSingle(double d) {
    // The range is tested first because converting a double beyond the range of float is
    // undefined. The negated comparison also catches NaN, which then reports false, while infinity
    // fits. Below that, 0.5 survives the round trip and 0.1 does not.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return std::isinf(d);
    return std::bit_cast<std::uint64_t>(double(float(d))) == std::bit_cast<std::uint64_t>(d);
}

bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// The arena is not owned and must outlive the column. With a null arena, chunks of every size come
// from the heap.
Column::Column(FieldType type, int size, BlockArena* arena)
    : type_(type), size_(size), cells_(cellsOf(type)), arena_(arena) {
    pool_.setArena(arena);
}

// Zeroed memory; a full-size chunk's from the arena.
template <typename T>
std::unique_ptr<T[], Column::Release> Column::allocate(std::size_t count, bool full) {
    if (full && arena_) {
        T* p = static_cast<T*>(arena_->take(count * sizeof(T)));
        std::memset(static_cast<void*>(p), 0, count * sizeof(T));
        // The deleter records that the arena owns this block; drop() reads the flag to know where
        // the memory goes back.
        return {p, Release{false}};
    }
    return {new T[count](), Release{true}};
}

template <typename T>
void Column::drop(std::unique_ptr<T[], Release>& memory, std::size_t count) {
    // The arena gets the block back with its size in bytes, so the count passed in must describe
    // the block as it was allocated, before capacity or width change.
    if (memory && !memory.get_deleter().owned) arena_->give(memory.get(), count * sizeof(T));
    memory.reset();
}

// Moves a chunk to larger memory and keeps its cells and null flags. The new row count must be a
// multiple of 64 and no smaller than the old capacity, or the copies below would overrun.
void Column::grow(Chunk& ch, std::uint32_t rows) {
    // A chunk without memory may already have a width, set by makeRoom(); zero means that none was
    // chosen yet.
    const std::uint8_t width = ch.width ? ch.width : firstWidth(cells_);
    const bool full = rows == kChunkRows;
    auto nulls = allocate<std::uint64_t>(rows / 64, full);
    auto cells = allocate<unsigned char>(std::size_t(rows) * width, full);
    if (ch.capacity) {
        std::memcpy(nulls.get(), ch.nulls.get(), ch.capacity / 64 * sizeof(std::uint64_t));
        std::memcpy(cells.get(), ch.cells.get(), std::size_t(ch.capacity) * width);
    }
    // The old blocks are returned while ch.capacity still holds their size.
    drop(ch.nulls, ch.capacity / 64);
    drop(ch.cells, std::size_t(ch.capacity) * width);
    ch.nulls = std::move(nulls);
    ch.cells = std::move(cells);
    ch.capacity = rows;
    ch.width = width;
}

// Makes the cell of this slot exist. Slots are expected in ascending order, so at most one chunk
// is added, and one doubling is enough.
void Column::makeRoom(std::uint32_t slot) {
    const std::size_t c = slot >> kChunkBits;
    const std::uint32_t i = slot & kChunkMask;
    if (c == chunks_.size()) {
        chunks_.emplace_back();
        // Numbers that needed the 8-byte form in the chunk before (amounts, large ids) will
        // need it in this one too: it starts so rather than being widened on its first.
        if (c > 0) chunks_.back().width = chunks_[c - 1].width;
        // Only the first chunk starts small. Once it is full the table is known to be large, and
        // later chunks are allocated whole, which also lets them come from the arena.
        grow(chunks_.back(), c == 0 ? kFirstChunkRows : kChunkRows);
    } else if (i >= chunks_[c].capacity) {
        // Doubling limits how often rows are copied: slot 64 in a chunk of 64 rows makes it 128,
        // and so on up to the full chunk size.
        grow(chunks_[c], std::min(kChunkRows, chunks_[c].capacity * 2));
    }
}

// A chunk of 4-byte numbers takes the 8-byte form for all its rows.
void Column::widen(Chunk& ch) {
    // The wide cells are built in separate memory, since writing 8 bytes in place would overwrite
    // neighbours not yet read. Both conversions are exact, and the null flags stay where they are.
    // Only setInteger() and setReal() lead here, so the cells are integers or reals.
    Chunk wide;
    wide.cells = allocate<unsigned char>(std::size_t(ch.capacity) * 8, ch.capacity == kChunkRows);
    for (std::uint32_t i = 0; i < ch.capacity; ++i) {
        if (cells_ == Cells::Int)
            put<std::int64_t>(wide, i, load<std::int32_t>(ch, i));
        else
            put<double>(wide, i, double(load<float>(ch, i)));
    }
    // The old block is returned at its 4-byte size, before the width changes.
    drop(ch.cells, std::size_t(ch.capacity) * 4);
    ch.cells = std::move(wide.cells);
    ch.width = 8;
}

// Gives back the memory of each chunk before the list that knows the sizes is emptied. The type
// and the arena stay, so the column can be filled again.
void Column::clear() {
    for (auto& ch : chunks_) {
        drop(ch.nulls, ch.capacity / 64);
        drop(ch.cells, std::size_t(ch.capacity) * ch.width);
    }
    chunks_.clear();
    pool_.clear();
    garbage_ = 0;
}

// Writes the cell only; the null flag is the caller's task. One value outside 32 bits, such as
// 3000000000, widens the chunk, and later small values in it take 8 bytes too.
void Column::setInteger(std::uint32_t slot, std::int64_t v) {
    Chunk& ch = chunks_[slot >> kChunkBits];
    const std::uint32_t i = slot & kChunkMask;
    if (ch.width == 4) {
        if (fitsInt32(v)) return put<std::int32_t>(ch, i, std::int32_t(v));
        widen(ch);
    }
    put<std::int64_t>(ch, i, v);
}

// Works like setInteger(), with exactness in place of range: a chunk of 0.5 and 2.25 stays narrow,
// and the first 0.1 widens it.
void Column::setReal(std::uint32_t slot, double v) {
    Chunk& ch = chunks_[slot >> kChunkBits];
    const std::uint32_t i = slot & kChunkMask;
    if (ch.width == 4) {
        if (fitsSingle(v)) return put<float>(ch, i, float(v));
        widen(ch);
    }
    put<double>(ch, i, v);
}

// The view must not point into this column's own pool, because compaction may replace the pool
// before the text is read.
void Column::setText(std::uint32_t slot, std::string_view t, std::uint32_t slotCount) {
    const std::uint32_t old = textRef(slot);
    // Counts the replaced text as waste. An entry that other rows share is counted as well, so
    // garbage_ is an upper estimate.
    if (old != TextPool::kEmpty) garbage_ += pool_.at(old).size() + 1;
    // Compaction walks every row, so it waits until the waste passes 1 MiB and is more than half
    // of the pool: 1.5 MiB triggers it in a pool of 2 MiB but not in one of 4 MiB.
    if (garbage_ > kCompactAfter && garbage_ * 2 > pool_.usedBytes()) compact(slotCount);
    std::uint32_t ref;
    try {
        ref = pool_.add(t);
    } catch (const core::Error&) {
        compact(slotCount);  // the row keeps its old text when even that leaves no room
        ref = pool_.add(t);
    }
    setRef(slot, ref);
}

// The pool built anew from the texts rows refer to; rows that shared an entry still share one.
void Column::compact(std::uint32_t slotCount) {
    std::vector<std::uint32_t> live;
    // Reads the reference of every slot, including null and deleted ones, which is why each row is
    // given at least kEmpty when it is made.
    for (std::uint32_t s = 0; s < slotCount; ++s)
        if (const std::uint32_t ref = textRef(s); ref != TextPool::kEmpty) live.push_back(ref);
    // Sorted and without duplicates, live[k] pairs with moved[k] below. References 40, 8, 40 give
    // live {8, 40}, and both rows that held 40 receive moved[1].
    std::sort(live.begin(), live.end());
    live.erase(std::unique(live.begin(), live.end()), live.end());
    TextPool fresh;
    fresh.setArena(arena_);
    std::vector<std::uint32_t> moved(live.size());
    // All texts are copied before the first cell changes, so an exception during the copying
    // leaves the old pool and its references in use.
    for (std::size_t k = 0; k < live.size(); ++k) moved[k] = fresh.add(pool_.at(live[k]));
    for (std::uint32_t s = 0; s < slotCount; ++s)
        if (const std::uint32_t ref = textRef(s); ref != TextPool::kEmpty)
            setRef(
                s,
                moved[std::size_t(std::lower_bound(live.begin(), live.end(), ref) - live.begin())]);
    pool_ = std::move(fresh);
    garbage_ = 0;
}

// ---- RowStore ------------------------------------------------------------------------------

void RowStore::reset(const std::vector<FieldDef>& dataDefs) {
    // The columns hold arena memory and a pointer to the arena, so they go before it is emptied.
    columns_.clear();
    arena_.clear();
    columns_.reserve(dataDefs.size());
    for (const auto& def : dataDefs) columns_.emplace_back(def.type, def.size, &arena_);
    deleted_.clear();
    slots_ = 0;
    live_ = 0;
    room_ = 0;
}

void RowStore::clearRows() {
    for (auto& c : columns_) c.clear();
    arena_.clear();
    deleted_.clear();
    slots_ = 0;
    live_ = 0;
    // Forces the next makeRoom() to look at each column again, now that their chunks are gone.
    room_ = 0;
}

// Prepares for a number of rows without adding any. Only the first chunk gets memory, rounded up
// to whole words of null flags (100 rows become 128) and limited to one chunk; later chunks are
// allocated when rows reach them.
void RowStore::reserve(std::size_t rows) {
    deleted_.reserve(rows);
    if (rows == 0) return;
    const auto first =
        std::uint32_t(std::min<std::size_t>((rows + 63) / 64 * 64, Column::kChunkRows));
    for (auto& c : columns_) {
        c.chunks_.reserve(rows / Column::kChunkRows + 1);
        if (c.chunks_.empty()) {
            c.chunks_.emplace_back();
            c.grow(c.chunks_.back(), first);
        } else if (c.chunks_.size() == 1 && c.chunks_[0].capacity < first) {
            c.grow(c.chunks_[0], first);
        }
    }
}

// Every column grows its chunks alike, so a row within the room all of them had at the last
// growth needs no look at each column.
void RowStore::makeRoom(std::uint32_t slot) {
    if (slot < room_) return;
    std::uint32_t room = std::numeric_limits<std::uint32_t>::max();
    for (auto& c : columns_) {
        c.makeRoom(slot);
        // The column with the least room decides, so a slot below room_ has a cell in all of them.
        room = std::min(room, c.roomEnd());
    }
    room_ = columns_.empty() ? 0 : room;
}

std::uint32_t RowStore::addRow() {
    // Slot numbers are 32-bit; stopping short of the limit keeps slots_ from wrapping to zero.
    if (slots_ == std::numeric_limits<std::uint32_t>::max() - 1)
        throw core::Error(core::ErrorCategory::Input, "Too many rows in the dataset");
    const std::uint32_t slot = slots_;
    makeRoom(slot);
    deleted_.push_back(false);
    for (auto& c : columns_) {
        // The row starts as null everywhere. Text cells also need a valid reference, because
        // setText() and compact() read it without looking at the null flag.
        c.setNull(slot, true);
        if (c.cells() == Column::Cells::Text) c.setRef(slot, TextPool::kEmpty);
    }
    ++slots_;
    ++live_;
    return slot;
}

// For each column, valueOf names the position of its value, or a negative number for none. The
// work runs in three passes: convert the values, put the texts into the pools, then write the
// cells.
std::uint32_t RowStore::appendRow(const core::Variant* values, std::size_t count,
                                  const std::vector<int>& valueOf,
                                  const core::FormatSettings& fs) {
    if (slots_ == std::numeric_limits<std::uint32_t>::max() - 1)
        throw core::Error(core::ErrorCategory::Input, "Too many rows in the dataset");
    // First every value in its column's form, so that a failure leaves no half row behind.
    struct Cell {  // trivial on purpose: nothing to construct per row
        // One value between the passes. The member i holds integers, scaled amounts and Booleans,
        // and from the second pass on the pool reference of a text; s and n only borrow the text
        // until the pool has taken it.
        bool null;
        std::int64_t i;
        double f;
        const char* s;
        std::size_t n;
        void text(std::string_view t) {
            s = t.data();
            n = t.size();
        }
    };
    // Up to 128 columns are handled on the stack, so a usual row needs no allocation for this;
    // wider tables use the vector.
    Cell cells[128];
    std::vector<Cell> many;
    Cell* cell = cells;
    if (columns_.size() > std::size(cells)) {
        many.resize(columns_.size());
        cell = many.data();
    }
    // Converted values that texts point into: room for all, so that none moves.
    converted_.clear();
    converted_.reserve(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Cell& out = cell[c];
        out.null = true;
        out.i = 0;
        out.f = 0;
        out.s = nullptr;
        out.n = 0;
        const int k = valueOf[c];
        // A short record is filled up with nulls: with two values and valueOf {0, 1, 2}, the third
        // column becomes null.
        if (k < 0 || std::size_t(k) >= count || values[k].isNull()) continue;
        const core::Variant& v = values[k];
        Column& col = columns_[c];
        out.null = false;
        // A value already of the column's type is taken as it is and continue moves to the next
        // column. Leaving the switch by break means that it has to go through normalize() below.
        switch (col.type()) {
            case FieldType::LargeInt:
                if (auto i = v.get<std::int64_t>()) {
                    out.i = *i;
                    continue;
                }
                break;
            case FieldType::Integer:
                // An integer outside 32 bits is not taken here; it goes on to normalize(), which
                // refuses it.
                if (auto i = v.get<std::int64_t>(); i && fitsInt32(*i)) {
                    out.i = *i;
                    continue;
                }
                break;
            case FieldType::Currency:
                if (auto x = v.get<core::Currency>()) {
                    out.i = x->scaled();
                    continue;
                }
                break;
            case FieldType::Float:
                if (auto d = v.get<double>()) {
                    out.f = *d;
                    continue;
                }
                break;
            case FieldType::DateTime:
                if (auto d = v.get<core::DateTime>()) {
                    out.f = d->serial();
                    continue;
                }
                break;
            case FieldType::Boolean:
                if (auto b = v.get<bool>()) {
                    out.i = *b;
                    continue;
                }
                break;
            case FieldType::String:
                if (auto t = v.get<std::string>()) {
                    const std::string_view sv = *t;
                    out.text(sv.substr(0, keptBytes(sv, col.size())));
                    continue;
                }
                break;
            case FieldType::Bytes:
                if (auto b = v.get<core::Bytes>()) {
                    out.s = reinterpret_cast<const char*>(b->data());
                    out.n = b->size();
                    continue;
                }
                break;
        }
        FieldDef def;
        def.type = col.type();
        def.size = col.size();
        converted_.push_back(normalize(v, def, fs));
        const core::Variant& n = converted_.back();
        // The conversion can itself yield null, as for an empty text in a number column, so null
        // is tested a second time.
        if (n.isNull()) {
            out.null = true;
            continue;
        }
        switch (col.type()) {
            case FieldType::Integer:
            case FieldType::LargeInt: out.i = *n.get<std::int64_t>(); break;
            case FieldType::Currency: out.i = n.get<core::Currency>()->scaled(); break;
            case FieldType::Float: out.f = *n.get<double>(); break;
            case FieldType::DateTime: out.f = n.get<core::DateTime>()->serial(); break;
            case FieldType::Boolean: out.i = *n.get<bool>(); break;
            case FieldType::String: out.text(*n.get<std::string>()); break;
            case FieldType::Bytes:
                out.s = reinterpret_cast<const char*>(n.bytes().data());
                out.n = n.bytes().size();
                break;
        }
    }
    // Texts go to the pools before the row exists: a pool that is full throws with no row
    // added (its entries already made stay unreferenced until the next compaction).
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& col = columns_[c];
        if (col.cells() != Column::Cells::Text || cell[c].null) continue;
        const std::string_view t(cell[c].s, cell[c].n);
        try {
            cell[c].i = col.pool_.add(t);
        } catch (const core::Error&) {
            // Compaction renumbers only what existing rows refer to, so the new text is added
            // after it. References already obtained for other columns stay valid, because each
            // column has its own pool.
            col.compact(slots_);
            cell[c].i = col.pool_.add(t);
        }
    }
    const std::uint32_t slot = slots_;
    makeRoom(slot);
    deleted_.push_back(false);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& col = columns_[c];
        const Cell& in = cell[c];
        col.setNull(slot, in.null);
        if (in.null) {
            if (col.cells() == Column::Cells::Text) col.setRef(slot, TextPool::kEmpty);
            continue;
        }
        switch (col.cells()) {
            case Column::Cells::Int:
                col.setInteger(slot, in.i);
                break;
            case Column::Cells::Real:
                col.setReal(slot, in.f);
                break;
            case Column::Cells::Bool:
                col.setBoolean(slot, in.i != 0);
                break;
            case Column::Cells::Text:
                // The reference is written directly: a new cell has no earlier text, so the waste
                // accounting of setText() does not apply.
                col.setRef(slot, std::uint32_t(in.i));
                break;
        }
    }
    ++slots_;
    ++live_;
    return slot;
}

void RowStore::deleteRow(std::uint32_t slot) {
    // A second call for the same slot does nothing, which keeps live_ from being counted down
    // twice.
    if (deleted_[slot]) return;
    deleted_[slot] = true;
    --live_;
    for (auto& c : columns_) {
        if (c.cells() == Column::Cells::Text) {
            if (const std::uint32_t ref = c.textRef(slot); ref != TextPool::kEmpty)
                c.garbage_ += c.pool_.at(ref).size() + 1;
            // With its reference gone, the text is left out at the next compaction; deleting only
            // counts the waste and does not compact.
            c.setRef(slot, TextPool::kEmpty);
        }
        c.setNull(slot, true);
    }
}

void RowStore::retype(int c, const FieldDef& def, const core::FormatSettings& fs) {
    // The converted values first: a value that does not convert leaves the column as it was.
    std::vector<core::Variant> values(slots_);
    // Deleted and null rows keep the null Variant they start with. The others convert as on
    // assignment, so the text "12" becomes 12 in an Integer column and an empty text becomes null.
    for (std::uint32_t s = 0; s < slots_; ++s)
        if (!deleted_[s] && !columns_[c].isNull(s)) values[s] = normalize(get(c, s), def, fs);
    columns_[c].clear();
    columns_[c] = Column(def.type, def.size, &arena_);
    // The new column has no chunks yet, so the room remembered for all columns no longer holds.
    room_ = 0;
    Column& col = columns_[c];
    // Deleted slots get cells too, so that slot numbers keep matching the other columns.
    for (std::uint32_t s = 0; s < slots_; ++s) {
        col.makeRoom(s);
        col.setNull(s, true);
        if (col.cells() == Column::Cells::Text) col.setRef(s, TextPool::kEmpty);
        if (!values[s].isNull()) set(c, s, values[s]);
    }
}

// The row must exist, and the value must be null or already in the column's type: the results of
// get() are dereferenced without a test.
void RowStore::set(int c, std::uint32_t slot, const core::Variant& v) {
    Column& col = columns_[c];
    if (v.isNull()) {
        // Goes through setText() rather than setRef(), so the replaced text is counted as waste.
        if (col.cells() == Column::Cells::Text) col.setText(slot, {}, slots_);
        col.setNull(slot, true);
        return;
    }
    switch (col.type()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            col.setInteger(slot, *v.get<std::int64_t>());
            break;
        case FieldType::Currency:
            col.setInteger(slot, v.get<core::Currency>()->scaled());
            break;
        case FieldType::Float:
            col.setReal(slot, *v.get<double>());
            break;
        case FieldType::DateTime:
            col.setReal(slot, v.get<core::DateTime>()->serial());
            break;
        case FieldType::Boolean:
            col.setBoolean(slot, *v.get<bool>());
            break;
        case FieldType::String:
            col.setText(slot, *v.get<std::string>(), slots_);
            break;
        case FieldType::Bytes: {
            const auto& b = v.bytes();
            col.setText(slot, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                        slots_);
            break;
        }
    }
    // The flag is cleared only after the value is stored; if setText() throws, a null cell is
    // still null.
    col.setNull(slot, false);
}

// Rebuilds the Variant from the cell form: a Currency cell of 125000 gives 12.5. Texts are copied,
// so the result does not depend on later changes to the pool.
core::Variant RowStore::get(int c, std::uint32_t slot) const {
    const Column& col = columns_[c];
    if (col.isNull(slot)) return {};
    switch (col.type()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            return core::Variant(col.integer(slot));
        case FieldType::Currency:
            return core::Variant(core::Currency::fromScaled(col.integer(slot)));
        case FieldType::Float:
            return core::Variant(col.real(slot));
        case FieldType::DateTime:
            return core::Variant(core::DateTime(col.real(slot)));
        case FieldType::Boolean:
            return core::Variant(col.boolean(slot));
        case FieldType::String: return core::Variant(std::string(col.text(slot)));
        case FieldType::Bytes: {
            const auto t = col.text(slot);
            return core::Variant(core::Bytes(t.begin(), t.end()));
        }
    }
    return {};
}

// Compares the cell in place, without building a Variant. Nulls order first, as in
// compareValueKey(), and the key must have been made for this column's type.
int RowStore::compareKey(int c, std::uint32_t slot, const Key& key, bool ci) const {
    const Column& col = columns_[c];
    const bool n = col.isNull(slot);
    if (n || key.kind == Key::Null) return n == (key.kind == Key::Null) ? 0 : (n ? -1 : 1);
    switch (col.cells()) {
        case Column::Cells::Int:
            if (key.kind == Key::Int) return cmp(col.integer(slot), key.i);
            // Reached when an integer column meets a key with a fraction: against 2.5 the cell 2
            // gives -1 and the cell 3 gives 1, so no row is equal.
            return cmp(double(col.integer(slot)), key.f);
        case Column::Cells::Real:
            return cmp(col.real(slot), key.f);
        case Column::Cells::Bool:
            return cmp(col.boolean(slot), key.b);
        case Column::Cells::Text:
            return text::compareKey(col.text(slot), key.s, ci, key.partial);
    }
    return 0;
}

}  // namespace data::detail
