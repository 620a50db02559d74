#include "data/RowStore.h"

#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/FormatSettings.h"

#include <cmath>
#include <limits>

namespace data::detail {
namespace {

[[noreturn]] void outOfRange(const FieldDef& def, const core::Variant& v) {
    throw core::Error(core::ErrorCategory::Input,
                      v.toString() + " is not a valid value for field '" + def.name +
                          "'. The allowed range is -2147483648 to 2147483647");
}

template <typename T>
int cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

core::Variant normalize(const core::Variant& v, const FieldDef& def,
                        const core::FormatSettings& fs) {
    if (v.isNull()) return v;
    if (def.type != FieldType::String && def.type != FieldType::Bytes) {
        if (auto t = v.get<std::string>(); t && t->empty()) return {};
    }
    switch (def.type) {
        case FieldType::String: {
            std::string s = v.type() == core::VariantType::Text ? *v.get<std::string>()
                                                                : v.toString(fs);
            if (def.size > 0) s.resize(text::prefixBytes(s, std::size_t(def.size)));
            return core::Variant(std::move(s));
        }
        case FieldType::Integer: {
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
        if (auto x = a.get<std::int64_t>())
            if (auto y = b.get<std::int64_t>()) return cmp(*x, *y);
        if (auto x = a.get<core::Currency>())
            if (auto y = b.get<core::Currency>()) return cmp(*x, *y);
        return cmp(a.toDouble(), b.toDouble());
    }
    if (a.type() == T::Boolean && b.type() == T::Boolean) return cmp(*a.get<bool>(), *b.get<bool>());
    return text::compare(a.toString(), b.toString(), ci);
}

int compareValueKey(const core::Variant& v, const Key& key, bool ci) {
    const bool n = v.isNull();
    if (n || key.kind == Key::Null) return n == (key.kind == Key::Null) ? 0 : (n ? -1 : 1);
    switch (key.kind) {
        case Key::Int:
            if (auto i = v.get<std::int64_t>()) return cmp(*i, key.i);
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

void RowStore::reset(const std::vector<FieldDef>& dataDefs) {
    columns_.clear();
    columns_.resize(dataDefs.size());
    for (std::size_t i = 0; i < dataDefs.size(); ++i) {
        columns_[i].type = dataDefs[i].type;
        columns_[i].size = dataDefs[i].size;
    }
    deleted_.clear();
    slots_ = 0;
    live_ = 0;
}

void RowStore::clearRows() {
    for (auto& c : columns_) {
        c.nulls.clear();
        c.ints.clear();
        c.reals.clear();
        c.bools.clear();
        c.refs.clear();
        c.arena.clear();
        c.garbage = 0;
    }
    deleted_.clear();
    slots_ = 0;
    live_ = 0;
}

void RowStore::reserve(std::size_t rows) {
    deleted_.reserve(rows);
    for (auto& c : columns_) {
        c.nulls.reserve(rows / 64 + 1);
        switch (c.type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Currency: c.ints.reserve(rows); break;
            case FieldType::Float:
            case FieldType::DateTime: c.reals.reserve(rows); break;
            case FieldType::Boolean: c.bools.reserve(rows); break;
            case FieldType::String:
            case FieldType::Bytes: c.refs.reserve(rows); break;
        }
    }
}

std::uint32_t RowStore::addRow() {
    if (slots_ == std::numeric_limits<std::uint32_t>::max() - 1)
        throw core::Error(core::ErrorCategory::Input, "Too many rows in the dataset");
    const std::uint32_t slot = slots_++;
    for (auto& c : columns_) {
        if ((slot & 63) == 0) c.nulls.push_back(~std::uint64_t(0));
        else c.nulls.back() |= std::uint64_t(1) << (slot & 63);
        switch (c.type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Currency: c.ints.push_back(0); break;
            case FieldType::Float:
            case FieldType::DateTime: c.reals.push_back(0); break;
            case FieldType::Boolean: c.bools.push_back(0); break;
            case FieldType::String:
            case FieldType::Bytes: c.refs.push_back({0, 0}); break;
        }
    }
    deleted_.push_back(false);
    ++live_;
    return slot;
}

std::uint32_t RowStore::appendRow(const core::Variant* values, std::size_t count,
                                  const std::vector<int>& valueOf,
                                  const core::FormatSettings& fs) {
    if (slots_ == std::numeric_limits<std::uint32_t>::max() - 1)
        throw core::Error(core::ErrorCategory::Input, "Too many rows in the dataset");
    // First every value in its column's form, so that a failure leaves no half row behind.
    struct Cell {  // trivial on purpose: nothing to construct per row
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
    Cell cells[64];
    std::vector<Cell> many;
    Cell* cell = cells;
    if (columns_.size() > 64) {
        many.resize(columns_.size());
        cell = many.data();
    }
    std::vector<core::Variant> owned;  // converted values that texts point into (rare)
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Cell& out = cell[c];
        out.null = true;
        out.i = 0;
        out.f = 0;
        out.s = nullptr;
        out.n = 0;
        const int k = valueOf[c];
        if (k < 0 || std::size_t(k) >= count || values[k].isNull()) continue;
        const core::Variant& v = values[k];
        Column& col = columns_[c];
        out.null = false;
        switch (col.type) {
            case FieldType::LargeInt:
                if (auto i = v.get<std::int64_t>()) {
                    out.i = *i;
                    continue;
                }
                break;
            case FieldType::Integer:
                if (auto i = v.get<std::int64_t>();
                    i && *i >= std::numeric_limits<std::int32_t>::min() &&
                    *i <= std::numeric_limits<std::int32_t>::max()) {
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
                    std::string_view sv = *t;
                    if (col.size > 0) sv = sv.substr(0, text::prefixBytes(sv, std::size_t(col.size)));
                    out.text(sv);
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
        def.type = col.type;
        def.size = col.size;
        if (owned.capacity() == 0) owned.reserve(columns_.size());  // texts point into it
        owned.push_back(normalize(v, def, fs));
        const core::Variant& n = owned.back();
        if (n.isNull()) {
            out.null = true;
            continue;
        }
        switch (col.type) {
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
    for (const auto& col : columns_)
        if ((col.type == FieldType::String || col.type == FieldType::Bytes) &&
            col.arena.size() + 0x10000000 > std::numeric_limits<std::uint32_t>::max()) {
            // Near the limit of the offsets: let the careful path decide per cell.
            const std::uint32_t slot = addRow();
            try {
                for (std::size_t c = 0; c < columns_.size(); ++c) {
                    if (cell[c].null) continue;
                    setConverted(int(c), slot, values[valueOf[c]], fs);
                }
            } catch (...) {
                deleteRow(slot);
                throw;
            }
            return slot;
        }
    const std::uint32_t slot = slots_++;
    const std::uint64_t bit = std::uint64_t(1) << (slot & 63);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& col = columns_[c];
        const Cell& in = cell[c];
        if ((slot & 63) == 0) col.nulls.push_back(0);
        // addRow() starts words with every bit set: state this row's bit either way.
        if (in.null) col.nulls.back() |= bit;
        else col.nulls.back() &= ~bit;
        switch (col.type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Currency: col.ints.push_back(in.null ? 0 : in.i); break;
            case FieldType::Float:
            case FieldType::DateTime: col.reals.push_back(in.null ? 0 : in.f); break;
            case FieldType::Boolean: col.bools.push_back(in.null ? 0 : std::uint8_t(in.i)); break;
            case FieldType::String:
            case FieldType::Bytes:
                col.refs.push_back({std::uint32_t(col.arena.size()), std::uint32_t(in.n)});
                col.arena.append(in.s, in.n);
                break;
        }
    }
    deleted_.push_back(false);
    ++live_;
    return slot;
}

void RowStore::deleteRow(std::uint32_t slot) {
    if (deleted_[slot]) return;
    deleted_[slot] = true;
    --live_;
    for (auto& c : columns_) {
        if (c.type == FieldType::String || c.type == FieldType::Bytes) {
            c.garbage += c.refs[slot].length;
            c.refs[slot] = {0, 0};
        }
        setNull(c, slot, true);
    }
}

void RowStore::compact(Column& col, std::uint32_t slotCount) {
    std::string fresh;
    fresh.reserve(col.arena.size() - col.garbage);
    for (std::uint32_t s = 0; s < slotCount; ++s) {
        auto& r = col.refs[s];
        if (r.length == 0) continue;
        const auto offset = fresh.size();
        fresh.append(col.arena, r.offset, r.length);
        r.offset = std::uint32_t(offset);
    }
    col.arena.swap(fresh);
    col.garbage = 0;
}

void RowStore::setText(Column& col, std::uint32_t slot, std::string_view t) {
    auto& r = col.refs[slot];
    if (t.size() <= r.length) {  // rewrite in place: no garbage beyond the shortening
        std::copy(t.begin(), t.end(), col.arena.begin() + r.offset);
        col.garbage += r.length - t.size();
        r.length = std::uint32_t(t.size());
        return;
    }
    col.garbage += r.length;
    r = {0, 0};
    if (col.garbage > (std::size_t(1) << 20) && col.garbage * 2 > col.arena.size())
        compact(col, slots_);
    if (col.arena.size() + t.size() > std::numeric_limits<std::uint32_t>::max()) {
        compact(col, slots_);
        if (col.arena.size() + t.size() > std::numeric_limits<std::uint32_t>::max())
            throw core::Error(core::ErrorCategory::Input,
                              "Too much text in one column of the dataset");
    }
    r.offset = std::uint32_t(col.arena.size());
    r.length = std::uint32_t(t.size());
    col.arena.append(t);
}

void RowStore::set(int c, std::uint32_t slot, const core::Variant& v) {
    Column& col = columns_[c];
    if (v.isNull()) {
        if (col.type == FieldType::String || col.type == FieldType::Bytes) setText(col, slot, {});
        setNull(col, slot, true);
        return;
    }
    switch (col.type) {
        case FieldType::Integer:
        case FieldType::LargeInt: col.ints[slot] = *v.get<std::int64_t>(); break;
        case FieldType::Currency: col.ints[slot] = v.get<core::Currency>()->scaled(); break;
        case FieldType::Float: col.reals[slot] = *v.get<double>(); break;
        case FieldType::DateTime: col.reals[slot] = v.get<core::DateTime>()->serial(); break;
        case FieldType::Boolean: col.bools[slot] = *v.get<bool>() ? 1 : 0; break;
        case FieldType::String: setText(col, slot, *v.get<std::string>()); break;
        case FieldType::Bytes: {
            const auto& b = v.bytes();
            setText(col, slot,
                    std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
            break;
        }
    }
    setNull(col, slot, false);
}

void RowStore::setConverted(int c, std::uint32_t slot, const core::Variant& v,
                            const core::FormatSettings& fs) {
    Column& col = columns_[c];
    // The common cases of a bulk load: the value has the column's type already.
    switch (col.type) {
        case FieldType::String:
            if (auto s = v.get<std::string>()) {
                std::string_view t = *s;
                if (col.size > 0) t = t.substr(0, text::prefixBytes(t, std::size_t(col.size)));
                setText(col, slot, t);
                setNull(col, slot, false);
                return;
            }
            break;
        case FieldType::LargeInt:
            if (auto i = v.get<std::int64_t>()) {
                col.ints[slot] = *i;
                setNull(col, slot, false);
                return;
            }
            break;
        case FieldType::Float:
            if (auto d = v.get<double>()) {
                col.reals[slot] = *d;
                setNull(col, slot, false);
                return;
            }
            break;
        default: break;
    }
    FieldDef def;
    def.type = col.type;
    def.size = col.size;
    set(c, slot, normalize(v, def, fs));
}

core::Variant RowStore::get(int c, std::uint32_t slot) const {
    const Column& col = columns_[c];
    if (col.isNull(slot)) return {};
    switch (col.type) {
        case FieldType::Integer:
        case FieldType::LargeInt: return core::Variant(col.ints[slot]);
        case FieldType::Currency: return core::Variant(core::Currency::fromScaled(col.ints[slot]));
        case FieldType::Float: return core::Variant(col.reals[slot]);
        case FieldType::DateTime: return core::Variant(core::DateTime(col.reals[slot]));
        case FieldType::Boolean: return core::Variant(col.bools[slot] != 0);
        case FieldType::String: return core::Variant(std::string(col.text(slot)));
        case FieldType::Bytes: {
            const auto t = col.text(slot);
            return core::Variant(core::Bytes(t.begin(), t.end()));
        }
    }
    return {};
}

int RowStore::compareKey(int c, std::uint32_t slot, const Key& key, bool ci) const {
    const Column& col = columns_[c];
    const bool n = col.isNull(slot);
    if (n || key.kind == Key::Null) return n == (key.kind == Key::Null) ? 0 : (n ? -1 : 1);
    switch (col.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Currency:
            if (key.kind == Key::Int) return cmp(col.ints[slot], key.i);
            return cmp(double(col.ints[slot]), key.f);
        case FieldType::Float:
        case FieldType::DateTime: return cmp(col.reals[slot], key.f);
        case FieldType::Boolean: return cmp(col.bools[slot] != 0, key.b);
        case FieldType::String:
        case FieldType::Bytes: return text::compareKey(col.text(slot), key.s, ci, key.partial);
    }
    return 0;
}

std::size_t RowStore::bytesUsed() const {
    std::size_t n = deleted_.capacity() / 8;
    for (const auto& c : columns_) {
        n += c.nulls.capacity() * 8 + c.ints.capacity() * 8 + c.reals.capacity() * 8 +
             c.bools.capacity() + c.refs.capacity() * sizeof(Column::Ref) + c.arena.capacity();
    }
    return n;
}

}  // namespace data::detail
