#pragma once

// Internal: the rows of a dataset, held column by column in chunks of 8,192 rows, so that a
// growing dataset never copies what it holds and a million rows touch only the memory they
// use. Within a chunk a number or date takes 4 bytes while every value of the chunk survives
// the narrower form exactly (32-bit integers, single-precision reals) and 8 otherwise, a
// Boolean 1 byte, a text a 4-byte reference into the column's TextPool; nulls are a bitmap.
// Rows are addressed by slot; a deleted slot is never reused until the store is cleared, which
// is what keeps bookmarks unambiguous.

#include "data/BlockArena.h"
#include "data/Field.h"
#include "data/TextPool.h"
#include "data/TextUtil.h"

#include "core/Variant.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {
struct FormatSettings;
}

namespace data::detail {

// A key or constant converted once to the form of a column, for comparisons without Variants.
struct Key {
    enum Kind : std::uint8_t { Null, Int, Real, Text, Bool };
    Kind kind = Null;
    bool partial = false;  // Text: a value beginning with s matches
    std::int64_t i = 0;    // Integer, LargeInt; Currency as ten-thousandths
    double f = 0;          // Float, DateTime; integer columns compared with a fractional key
    bool b = false;
    std::string s;
};

// Frees a chunk's memory of its own; memory from the arena goes back with the arena.
struct ChunkRelease {
    bool owned = true;
    template <typename T>
    void operator()(T* p) const {
        if (owned) delete[] p;
    }
};

// The cells of one column. Reads by slot are O(1): a chunk, a bit and one load.
class Column {
public:
    enum class Cells : std::uint8_t { Int, Real, Bool, Text };
    static constexpr int kChunkBits = 13;
    static constexpr std::uint32_t kChunkRows = std::uint32_t(1) << kChunkBits;
    static constexpr std::uint32_t kChunkMask = kChunkRows - 1;

    // Full-size chunks and text pages come from the arena, which must outlive the column.
    Column(FieldType type, int size, BlockArena* arena);
    Column(Column&&) noexcept = default;
    Column& operator=(Column&&) noexcept = default;

    FieldType type() const { return type_; }
    int size() const { return size_; }
    Cells cells() const { return cells_; }

    bool isNull(std::uint32_t slot) const {
        const Chunk& ch = chunks_[slot >> kChunkBits];
        const std::uint32_t i = slot & kChunkMask;
        return (ch.nulls[i >> 6] >> (i & 63)) & 1;
    }
    // Integer, LargeInt, and Currency in ten-thousandths; meaningless for a null cell.
    std::int64_t integer(std::uint32_t slot) const {
        const Chunk& ch = chunks_[slot >> kChunkBits];
        const std::uint32_t i = slot & kChunkMask;
        if (ch.width == 4) return load<std::int32_t>(ch, i);
        return load<std::int64_t>(ch, i);
    }
    // Float, DateTime (the day serial); meaningless for a null cell.
    double real(std::uint32_t slot) const {
        const Chunk& ch = chunks_[slot >> kChunkBits];
        const std::uint32_t i = slot & kChunkMask;
        if (ch.width == 4) return double(load<float>(ch, i));
        return load<double>(ch, i);
    }
    bool boolean(std::uint32_t slot) const {
        const Chunk& ch = chunks_[slot >> kChunkBits];
        return ch.cells[slot & kChunkMask] != 0;
    }
    // String, Bytes: equal references mean equal texts (not the other way round).
    std::uint32_t textRef(std::uint32_t slot) const {
        return load<std::uint32_t>(chunks_[slot >> kChunkBits], slot & kChunkMask);
    }
    std::string_view text(std::uint32_t slot) const { return pool_.at(textRef(slot)); }
    // The text of a reference from textRef().
    std::string_view textOf(std::uint32_t ref) const { return pool_.at(ref); }

private:
    friend class RowStore;
    using Release = ChunkRelease;
    struct Chunk {
        std::unique_ptr<std::uint64_t[], Release> nulls;  // one bit per row, set for null
        std::unique_ptr<unsigned char[], Release> cells;  // `width` bytes per row
        std::uint32_t capacity = 0;                       // rows; a multiple of 64
        std::uint8_t width = 0;
    };
    template <typename T>
    static T load(const Chunk& ch, std::uint32_t i) {
        T v;
        std::memcpy(&v, ch.cells.get() + std::size_t(i) * sizeof(T), sizeof(T));
        return v;
    }
    template <typename T>
    static void put(Chunk& ch, std::uint32_t i, T v) {
        std::memcpy(ch.cells.get() + std::size_t(i) * sizeof(T), &v, sizeof(T));
    }

    // Room for the row at slot (only the slot after the last, or within the last chunk).
    void makeRoom(std::uint32_t slot);
    // The first slot past the room of the last chunk.
    std::uint32_t roomEnd() const {
        return chunks_.empty()
                   ? 0
                   : std::uint32_t((chunks_.size() - 1) << kChunkBits) + chunks_.back().capacity;
    }
    template <typename T>
    std::unique_ptr<T[], Release> allocate(std::size_t count, bool full);
    template <typename T>
    void drop(std::unique_ptr<T[], Release>& memory, std::size_t count);
    void grow(Chunk& ch, std::uint32_t rows);
    void widen(Chunk& ch);
    void clear();
    void setNull(std::uint32_t slot, bool null) {
        auto& w = chunks_[slot >> kChunkBits].nulls[(slot & kChunkMask) >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (slot & 63);
        w = null ? (w | bit) : (w & ~bit);
    }
    void setInteger(std::uint32_t slot, std::int64_t v);
    void setReal(std::uint32_t slot, double v);
    void setBoolean(std::uint32_t slot, bool v) {
        chunks_[slot >> kChunkBits].cells[slot & kChunkMask] = v ? 1 : 0;
    }
    void setRef(std::uint32_t slot, std::uint32_t ref) {
        put(chunks_[slot >> kChunkBits], slot & kChunkMask, ref);
    }
    // Replaces the text of a stored row; the old entry becomes garbage unless shared.
    void setText(std::uint32_t slot, std::string_view text, std::uint32_t slotCount);
    void compact(std::uint32_t slotCount);

    FieldType type_;
    int size_;
    Cells cells_;
    BlockArena* arena_;
    std::vector<Chunk> chunks_;
    TextPool pool_;
    std::size_t garbage_ = 0;  // pool bytes perhaps no cell refers to any more (upper bound)
};

class RowStore {
public:
    void reset(const std::vector<FieldDef>& dataDefs);  // one column per definition, no rows
    void clearRows();
    // Room for this many rows in all, made at once (the first chunk of each column).
    void reserve(std::size_t rows);
    std::uint32_t slotCount() const { return slots_; }
    std::size_t liveRows() const { return live_; }
    bool isDeleted(std::uint32_t slot) const { return deleted_[slot]; }
    int columnCount() const { return int(columns_.size()); }
    const Column& column(int c) const { return columns_[c]; }

    // A new row, every cell null.
    std::uint32_t addRow();
    // A new row from values converted as normalize() does, without building an intermediate
    // Variant when a value already has the column's type; column c takes values[valueOf[c]]
    // (none when that is -1 or beyond the values). All or nothing: a value that does not
    // convert throws and adds no row.
    std::uint32_t appendRow(const core::Variant* values, std::size_t count,
                            const std::vector<int>& valueOf, const core::FormatSettings& fs);
    void deleteRow(std::uint32_t slot);
    // Column c takes the type of `def`, its cells converted as normalize() does.
    void retype(int c, const FieldDef& def, const core::FormatSettings& fs);
    // value must already be of the column's type (normalize()) or null.
    void set(int c, std::uint32_t slot, const core::Variant& value);
    core::Variant get(int c, std::uint32_t slot) const;
    bool isNull(int c, std::uint32_t slot) const { return columns_[c].isNull(slot); }

    // Cells of one column: nulls first; text by code point. Inline: sorting calls it millions
    // of times.
    int compareCells(int c, std::uint32_t a, std::uint32_t b, bool caseInsensitive) const {
        const Column& col = columns_[c];
        const bool na = col.isNull(a), nb = col.isNull(b);
        if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
        switch (col.cells()) {
            case Column::Cells::Int: {
                const std::int64_t x = col.integer(a), y = col.integer(b);
                return (x > y) - (x < y);
            }
            case Column::Cells::Real: {
                const double x = col.real(a), y = col.real(b);
                return (x > y) - (x < y);
            }
            case Column::Cells::Bool:
                return int(col.boolean(a)) - int(col.boolean(b));
            case Column::Cells::Text: {
                const std::uint32_t x = col.textRef(a), y = col.textRef(b);
                if (x == y) return 0;
                return text::compare(col.pool_.at(x), col.pool_.at(y), caseInsensitive);
            }
        }
        return 0;
    }
    int compareKey(int c, std::uint32_t slot, const Key& key, bool caseInsensitive) const;

private:
    void makeRoom(std::uint32_t slot);

    BlockArena arena_;  // declared first: columns give memory back to it as they go
    std::vector<Column> columns_;
    std::vector<bool> deleted_;
    std::uint32_t slots_ = 0;
    std::uint32_t room_ = 0;  // every column has room for the slots below it
    std::size_t live_ = 0;
    // The values of the row being appended that had to be converted to their columns' form,
    // kept for the next row: a load converts the same columns row after row.
    std::vector<core::Variant> converted_;
};

// The value converted to the field type's Variant form: "" gives null for every type but
// String and Bytes; text is cut to `size` characters; Integer refuses values beyond 32 bits.
// Throws core::Error (Input) when the value does not convert.
core::Variant normalize(const core::Variant& value, const FieldDef& def,
                        const core::FormatSettings& fs);
// Values of any type: numbers and dates by value, Booleans, otherwise as text.
int compareVariants(const core::Variant& a, const core::Variant& b, bool caseInsensitive);
// A value already in the field's form (normalize()) against a key made for that field.
int compareValueKey(const core::Variant& v, const Key& key, bool caseInsensitive);
// A locate key, filter constant or range bound in the form of the field's column.
Key makeKey(const core::Variant& value, const FieldDef& def, const core::FormatSettings& fs);

}  // namespace data::detail
