#pragma once

// Internal: the rows of a dataset, held column by column. Numbers, dates and Booleans are kept
// unboxed in typed vectors; strings and bytes as (offset, length) pairs into one character
// arena per column, so a cell costs 8 bytes plus its characters and no allocation of its own.
// Rows are addressed by slot; a deleted slot is never reused until the store is cleared, which
// is what keeps bookmarks unambiguous.

#include "data/Field.h"
#include "data/TextUtil.h"

#include "core/Variant.h"

#include <cstdint>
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

struct Column {
    FieldType type = FieldType::String;
    int size = 0;
    std::vector<std::uint64_t> nulls;  // one bit per slot, set for null
    std::vector<std::int64_t> ints;    // Integer, LargeInt, Currency
    std::vector<double> reals;         // Float, DateTime
    std::vector<std::uint8_t> bools;   // Boolean
    struct Ref {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Ref> refs;  // String, Bytes
    std::string arena;
    std::size_t garbage = 0;  // arena bytes no cell refers to any more

    bool isNull(std::uint32_t slot) const { return (nulls[slot >> 6] >> (slot & 63)) & 1; }
    std::string_view text(std::uint32_t slot) const {
        const Ref r = refs[slot];
        return std::string_view(arena.data() + r.offset, r.length);
    }
};

class RowStore {
public:
    void reset(const std::vector<FieldDef>& dataDefs);  // one column per definition, no rows
    void clearRows();
    void reserve(std::size_t rows);
    std::uint32_t slotCount() const { return slots_; }
    std::size_t liveRows() const { return live_; }
    bool isDeleted(std::uint32_t slot) const { return deleted_[slot]; }
    int columnCount() const { return int(columns_.size()); }
    const Column& column(int c) const { return columns_[c]; }

    // A new row, every cell null.
    std::uint32_t addRow();
    // A new row from values converted as setConverted does; column c takes
    // values[valueOf[c]] (none when that is -1 or beyond the values). All or nothing: a value
    // that does not convert throws and adds no row.
    std::uint32_t appendRow(const core::Variant* values, std::size_t count,
                            const std::vector<int>& valueOf, const core::FormatSettings& fs);
    void deleteRow(std::uint32_t slot);
    // value must already be of the column's type (normalize()) or null.
    void set(int c, std::uint32_t slot, const core::Variant& value);
    // Converts as normalize() does, without building an intermediate Variant when the value
    // already has the column's type.
    void setConverted(int c, std::uint32_t slot, const core::Variant& value,
                      const core::FormatSettings& fs);
    core::Variant get(int c, std::uint32_t slot) const;
    bool isNull(int c, std::uint32_t slot) const { return columns_[c].isNull(slot); }

    // Cells of one column: nulls first; text by code point. Inline: sorting calls it millions
    // of times.
    int compareCells(int c, std::uint32_t a, std::uint32_t b, bool caseInsensitive) const {
        const Column& col = columns_[c];
        const bool na = col.isNull(a), nb = col.isNull(b);
        if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
        switch (col.type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Currency: return (col.ints[a] > col.ints[b]) - (col.ints[a] < col.ints[b]);
            case FieldType::Float:
            case FieldType::DateTime:
                return (col.reals[a] > col.reals[b]) - (col.reals[a] < col.reals[b]);
            case FieldType::Boolean: return int(col.bools[a]) - int(col.bools[b]);
            case FieldType::String:
            case FieldType::Bytes: return text::compare(col.text(a), col.text(b), caseInsensitive);
        }
        return 0;
    }
    int compareKey(int c, std::uint32_t slot, const Key& key, bool caseInsensitive) const;

    std::size_t bytesUsed() const;

private:
    void setText(Column& col, std::uint32_t slot, std::string_view text);
    void setNull(Column& col, std::uint32_t slot, bool null) {
        auto& w = col.nulls[slot >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (slot & 63);
        w = null ? (w | bit) : (w & ~bit);
    }
    static void compact(Column& col, std::uint32_t slotCount);

    std::vector<Column> columns_;
    std::vector<bool> deleted_;
    std::uint32_t slots_ = 0;
    std::size_t live_ = 0;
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
