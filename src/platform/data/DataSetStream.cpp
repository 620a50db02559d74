/*
 * Turns a dataset into a self-checking byte block and rebuilds a table from such a block. Saving
 * fills one Writer with the definitions, the active index and the rows, then wraps that payload in
 * a second Writer that adds magic, version, length and CRC-32. Loading goes the other way: it
 * checks the wrapper first, parses the definitions into local lists, and only then changes the
 * table. Writer and Reader mirror each other field by field, so a change to the order or width of
 * a write in save needs the same change in load. The stream overloads only move the bytes.
 */
#include "data/DataSetStream.h"

#include "data/DataSetImpl.h"
#include "data/MemTable.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <array>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <unordered_set>

namespace data {
namespace {

constexpr char kMagic[4] = {'T', 'D', 'S', '1'};
// Magic, version and payload length make 10 bytes, so the payload starts at offset 10 and its CRC
// at 10 + length.
constexpr std::size_t kHeader = 4 + 2 + 4;

// Table-driven CRC-32 in the reflected form, which takes the low bit first. The table is built
// once, on the first call. The register starts with all bits set and is inverted at the end, so
// the nine characters 123456789 give 0xCBF43926 and an empty input gives 0.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
public:
    std::vector<std::uint8_t> out;
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    // Writes a u32 length and then the raw bytes without a terminator, so text may hold zero
    // bytes. "abc" takes 7 bytes: 03 00 00 00 61 62 63. A length that does not fit the prefix is
    // refused rather than cut.
    void bytes(std::string_view s) {
        if (s.size() > 0xFFFFFFFFu)
            throw core::Error(core::ErrorCategory::Format, "A value is too long for the dataset stream");
        u32(std::uint32_t(s.size()));
        raw(s.data(), s.size());
    }
    // resize and copy rather than a range insert, which GCC 12 misreads as an overflow
    void raw(const void* p, std::size_t n) {
        // An empty vector or view may give a null pointer, which memcpy must not receive even for
        // zero bytes.
        if (n == 0) return;
        const std::size_t at = out.size();
        out.resize(at + n);
        std::memcpy(out.data() + at, p, n);
    }

private:
    // Shifts the bytes out lowest first, so the result does not depend on the byte order of the
    // machine: 0x0102 with n = 2 becomes 02 01.
    void put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
};

[[noreturn]] void damaged(const std::string& what, std::size_t offset) {
    throw core::Error(core::ErrorCategory::Format, "The dataset stream is damaged",
                      what + " at offset " + std::to_string(offset));
}

// Every read checks the bytes that are left; no length from the stream is trusted.
class Reader {
public:
    // The reader keeps a pointer into the caller's buffer and does not own it. The base is the
    // position of p within the whole stream, so that errors report stream offsets even when only
    // the payload is being read.
    Reader(const std::uint8_t* p, std::size_t n, std::size_t base) : p_(p), n_(n), base_(base) {}
    std::size_t left() const { return n_ - i_; }
    std::uint8_t u8() { return std::uint8_t(get(1)); }
    std::uint16_t u16() { return std::uint16_t(get(2)); }
    std::uint32_t u32() { return std::uint32_t(get(4)); }
    std::uint64_t u64() { return get(8); }
    std::int32_t i32() { return std::int32_t(u32()); }
    // The result is a view into the input buffer, so a caller that keeps the text has to copy it,
    // as load does.
    std::string_view bytes() {
        const std::uint32_t len = u32();
        need(len, "a text");
        std::string_view s(reinterpret_cast<const char*>(p_ + i_), len);
        i_ += len;
        return s;
    }
    // Compares with the bytes left instead of adding to the position, so a huge k cannot wrap
    // round. This relies on the position staying at or below the size, which holds because both
    // places that advance it call need first.
    void need(std::size_t k, const char* what) const {
        if (k > left()) damaged(std::string("truncated: ") + what, base_ + i_);
    }
    std::size_t offset() const { return base_ + i_; }

private:
    std::uint64_t get(int k) {
        need(std::size_t(k), "a number");
        std::uint64_t v = 0;
        // Each byte is widened to 64 bits before the shift; as a plain int it could not be shifted
        // by up to 56.
        for (int b = 0; b < k; ++b) v |= std::uint64_t(p_[i_ + b]) << (8 * b);
        i_ += std::size_t(k);
        return v;
    }
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t i_ = 0;
    std::size_t base_;
};

// Bits combined in the flags byte of a field: a required, visible data field is stored as 3, a
// visible calculated one as 6.
enum : std::uint8_t { kRequired = 1, kVisible = 2, kCalculated = 4 };
// Says what follows in the payload: nothing for kNoIndex, otherwise one text holding an index name
// or a list of field names.
enum : std::uint8_t { kNoIndex = 0, kNamed = 1, kFieldNames = 2 };

}  // namespace

std::vector<std::uint8_t> DataSetStream::save(const DataSet& ds) {
    const DataSet::Impl& d = *ds.d_;
    Writer w;
    const auto& defs = ds.fieldDefs();
    w.u32(std::uint32_t(defs.size()));
    for (const auto& def : defs) {
        const Field* f = ds.findField(def.name);
        const FieldDef& cur = f ? f->def() : def;  // the presentation in force
        w.bytes(cur.name);
        w.u8(std::uint8_t(cur.type));
        w.i32(cur.size);
        w.u8(std::uint8_t((cur.required ? kRequired : 0) | (cur.visible ? kVisible : 0) |
                          (cur.kind == FieldKind::Calculated ? kCalculated : 0)));
        w.bytes(cur.displayLabel);
        w.i32(cur.tag);
        w.bytes(cur.displayFormat);
    }
    w.u32(std::uint32_t(d.indexDefs.size()));
    for (const auto& ix : d.indexDefs) {
        w.bytes(ix.name);
        w.bytes(ix.fields);
        w.bytes(ix.descFields);
        w.bytes(ix.caseInsFields);
        w.u8(std::uint8_t((ix.descending ? 1 : 0) | (ix.caseInsensitive ? 2 : 0)));
    }
    if (!ds.indexName().empty()) {
        w.u8(kNamed);
        w.bytes(ds.indexName());
    } else if (!ds.indexFieldNames().empty()) {
        w.u8(kFieldNames);
        w.bytes(ds.indexFieldNames());
    } else {
        w.u8(kNoIndex);
    }
    const bool open = ds.active();
    const int columns = open ? d.store.columnCount() : 0;
    // An inactive dataset is saved as definitions with zero rows. Rows without stored columns are
    // counted as zero too, since load refuses a row count when rows would take no bytes.
    w.u32(open && columns > 0 ? std::uint32_t(d.natural.size()) : 0);
    if (open && columns > 0) {
        // One bit per column, rounded up to whole bytes: 9 columns need 2. Column 10 is bit 2 of
        // byte 1. The buffer is reused between rows, hence the clearing at the top of the loop.
        std::vector<std::uint8_t> nulls(std::size_t(columns + 7) / 8);
        for (std::uint32_t slot : d.natural) {
            std::fill(nulls.begin(), nulls.end(), 0);
            for (int c = 0; c < columns; ++c)
                if (d.store.isNull(c, slot)) nulls[std::size_t(c) / 8] |= std::uint8_t(1 << (c % 8));
            w.raw(nulls.data(), nulls.size());
            for (int c = 0; c < columns; ++c) {
                // A null takes only its bit; load skips the value on the same bit, so the two must
                // agree.
                if (d.store.isNull(c, slot)) continue;
                const auto& col = d.store.column(c);
                switch (col.type()) {
                    case FieldType::Integer:
                    case FieldType::LargeInt:
                    case FieldType::Currency:
                        // Currency goes out as its underlying scaled integer, which load hands to
                        // fromScaled, so no rounding through a double takes place.
                        w.u64(std::uint64_t(col.integer(slot)));
                        break;
                    case FieldType::Float:
                    case FieldType::DateTime: {
                        const double real = col.real(slot);
                        std::uint64_t bits;
                        // Copies the bit pattern, so the double comes back exactly as it was,
                        // without a detour through text.
                        std::memcpy(&bits, &real, 8);
                        w.u64(bits);
                        break;
                    }
                    case FieldType::Boolean:
                        w.u8(col.boolean(slot) ? 1 : 0);
                        break;
                    case FieldType::String:
                    case FieldType::Bytes: w.bytes(col.text(slot)); break;
                }
            }
        }
    }
    // The header holds the payload's length and the trailer its CRC, so the payload has to be
    // complete before the outer block is written.
    Writer out;
    out.raw(kMagic, sizeof kMagic);
    out.u16(kVersion);
    out.u32(std::uint32_t(w.out.size()));
    out.raw(w.out.data(), w.out.size());
    out.u32(crc32(w.out.data(), w.out.size()));
    // The vector is a member of a local object, which is not moved implicitly on return; without
    // std::move it would be copied.
    return std::move(out.out);
}

void DataSetStream::save(const DataSet& ds, std::ostream& out) {
    const auto bytes = save(ds);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw core::Error(core::ErrorCategory::File, "Cannot write the dataset stream");
}

void DataSetStream::load(MemTable& table, std::span<const std::uint8_t> bytes) {
    // Closing comes before any check, so even a stream refused at its header leaves the table
    // closed. Its definitions stay as they were until the try block below.
    table.close();
    Reader head(bytes.data(), bytes.size(), 0);
    head.need(kHeader, "the header");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0)
        throw core::Error(core::ErrorCategory::Format, "The data is not a dataset stream");
    // Steps over the four magic bytes already compared, so that the version is read from offset 4.
    head.u32();
    const std::uint16_t version = head.u16();
    if (version == 0 || version > kVersion)
        throw core::Error(core::ErrorCategory::Format,
                          "The dataset stream has version " + std::to_string(version) +
                              ", this program reads up to " + std::to_string(kVersion));
    const std::uint32_t length = head.u32();
    // The extra 4 is the CRC after the payload. The sum is formed in size_t and must be covered
    // before tail is built, because tail points past the payload without a check of its own.
    head.need(std::size_t(length) + 4, "the content");
    const std::uint8_t* payload = bytes.data() + kHeader;
    Reader tail(payload + length, 4, kHeader + length);
    if (tail.u32() != crc32(payload, length)) damaged("checksum mismatch", kHeader + length);

    Reader r(payload, length, kHeader);
    std::vector<FieldDef> defs;
    std::unordered_set<std::string> names;
    const std::uint32_t fieldCount = r.u32();
    // Refuses an absurd count before the loop starts: a count of 1000 needs at least 18000 bytes
    // left. The single reads still check their own lengths.
    r.need(std::size_t(fieldCount) * 18, "the field definitions");
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        FieldDef def;
        def.name = std::string(r.bytes());
        const std::uint8_t type = r.u8();
        // The cast to FieldType happens only after this check, which takes Bytes as the highest
        // type value. A new type placed after it has to move the limit. The offset reported is
        // just past the byte read.
        if (type > std::uint8_t(FieldType::Bytes)) damaged("unknown field type", r.offset());
        def.type = FieldType(type);
        def.size = r.i32();
        if (def.size < 0) damaged("negative field size", r.offset());
        const std::uint8_t flags = r.u8();
        def.required = flags & kRequired;
        def.visible = flags & kVisible;
        def.kind = (flags & kCalculated) ? FieldKind::Calculated : FieldKind::Data;
        def.displayLabel = std::string(r.bytes());
        def.tag = r.i32();
        def.displayFormat = std::string(r.bytes());
        if (def.name.empty()) damaged("a field without a name", r.offset());
        // Names differing in letter case only are one field to the table, which would be
        // left with fewer columns than the rows carry.
        if (!names.insert(core::lowerCase(def.name)).second)
            damaged("a field defined twice", r.offset());
        defs.push_back(std::move(def));
    }
    std::vector<IndexDef> indexes;
    const std::uint32_t indexCount = r.u32();
    // An index takes at least 17 bytes: four empty texts of 4 bytes each and the flags byte.
    r.need(std::size_t(indexCount) * 17, "the index definitions");
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        IndexDef ix;
        ix.name = std::string(r.bytes());
        ix.fields = std::string(r.bytes());
        ix.descFields = std::string(r.bytes());
        ix.caseInsFields = std::string(r.bytes());
        const std::uint8_t flags = r.u8();
        ix.descending = flags & 1;
        ix.caseInsensitive = flags & 2;
        indexes.push_back(std::move(ix));
    }
    const std::uint8_t activeKind = r.u8();
    if (activeKind > kFieldNames) damaged("unknown index kind", r.offset());
    // The text is present only for a kind other than kNoIndex; reading it regardless would take
    // the row count for a length.
    const std::string activeIndex = activeKind == kNoIndex ? std::string() : std::string(r.bytes());

    std::vector<FieldType> types;
    for (const auto& def : defs)
        if (def.kind == FieldKind::Data) types.push_back(def.type);
    // Must give the same size as the bitmap in save, which counts stored columns; calculated
    // fields have neither a bit nor a value.
    const std::size_t nullBytes = (types.size() + 7) / 8;
    const std::uint32_t rowCount = r.u32();
    // Every row takes at least its null flags, so the count is bounded by the bytes that remain;
    // rows of a table without data fields take none and are not written.
    if (nullBytes == 0 && rowCount != 0) damaged("rows without data fields", r.offset());
    // Runs before beginLoad receives the count, so a row count far beyond the data is refused
    // early.
    r.need(std::size_t(rowCount) * nullBytes, "the rows");

    // From here the table itself changes. A failure in a row closes it and passes the error on,
    // but the old definitions are already gone by then.
    try {
        table.clearFieldDefs();
        while (!table.indexDefs().empty()) table.deleteIndex(table.indexDefs().front().name);
        table.setIndexName("");
        for (auto& def : defs) table.addFieldDef(def);
        table.open();
        // Values go to the data fields by position; calculated fields take none.
        std::vector<int> dataFieldIndex;
        // Maps the position of a value in the stream to a field of the table: with data,
        // calculated, data the list is 0, 2.
        for (int i = 0; i < table.fieldCount(); ++i)
            if (!table.field(i).isCalculated()) dataFieldIndex.push_back(i);
        // One buffer serves all the rows. Each data entry is assigned for each row, to a value or
        // to null, so nothing carries over from the row before; entries of calculated fields stay
        // empty.
        std::vector<core::Variant> row(std::size_t(table.fieldCount()));
        table.beginLoad(rowCount);
        for (std::uint32_t n = 0; n < rowCount; ++n) {
            r.need(nullBytes, "a row");
            std::vector<std::uint8_t> nulls(nullBytes);
            for (auto& b : nulls) b = r.u8();
            for (std::size_t c = 0; c < types.size(); ++c) {
                core::Variant& v = row[std::size_t(dataFieldIndex[c])];
                if (nulls[c / 8] & (1 << (c % 8))) {
                    v = core::Variant();
                    continue;
                }
                switch (types[c]) {
                    case FieldType::Integer:
                    case FieldType::LargeInt: v = core::Variant(std::int64_t(r.u64())); break;
                    case FieldType::Currency:
                        v = core::Variant(core::Currency::fromScaled(std::int64_t(r.u64())));
                        break;
                    case FieldType::Float:
                    case FieldType::DateTime: {
                        const std::uint64_t bits = r.u64();
                        double x;
                        std::memcpy(&x, &bits, 8);
                        // Checked on the raw double before a DateTime is made from it. A Float is
                        // taken with whatever bits it has.
                        if (types[c] == FieldType::DateTime && !core::DateTime::isDateSerial(x))
                            damaged("a date outside the years 1 to 9999", r.offset());
                        v = types[c] == FieldType::Float ? core::Variant(x)
                                                         : core::Variant(core::DateTime(x));
                        break;
                    }
                    case FieldType::Boolean: {
                        const std::uint8_t b = r.u8();
                        if (b > 1) damaged("a Boolean that is neither 0 nor 1", r.offset());
                        v = core::Variant(b == 1);
                        break;
                    }
                    case FieldType::String: v = core::Variant(std::string(r.bytes())); break;
                    case FieldType::Bytes: {
                        const auto s = r.bytes();
                        v = core::Variant(core::Bytes(s.begin(), s.end()));
                        break;
                    }
                }
            }
            table.loadRecord(row);
        }
        // A payload with a valid CRC can still be longer than its counts say. The throw is inside
        // the try, so the rows already loaded are closed away with the table.
        if (r.left() != 0) damaged("bytes after the last row", r.offset());
        table.endLoad();
        // Indexes are added after the rows are in, and the active one is chosen last because a
        // named index must exist before it is selected.
        for (auto& ix : indexes) table.addIndex(std::move(ix));
        if (activeKind == kNamed) table.setIndexName(activeIndex);
        else if (activeKind == kFieldNames) table.setIndexFieldNames(activeIndex);
        table.first();
    } catch (...) {
        table.close();
        throw;
    }
}

void DataSetStream::load(MemTable& table, std::istream& in) {
    // Reads unformatted bytes up to the end of the stream, so whitespace is kept and anything
    // behind the block is consumed too. The extra parentheses keep the line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    load(table, bytes);
}

}  // namespace data
