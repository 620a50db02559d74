#include "sheet/RowStore.h"

#include "sheet/SheetData.h"

#include "core/OrderedPipeline.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace sheet::detail {

// A packed block is its rows encoded as below. While the blocks kept so take less than a
// budget of the whole process (1 MB unless set, about 25,000 rows of ten columns) the encoding
// stays as it is, so that such a sheet neither deflates nor inflates its rows; beyond it the
// encoding is deflated (after its size), to about a seventh. A larger budget by default would
// cost the writer of a million plain rows its memory goal; the template engine sets one while
// it builds a report (setUndeflatedRowsBudget).
//
//   row:  cells(varint) flags(byte: height, hidden, customFormat, collapsed, outline << 4,
//         autoHeight << 7)
//         [height(8 bytes)] style(varint) cell*
//   cell: column - previous column(varint) style << 3 | code(varint) value
//
// Values: a number that is a whole count of hundredths is that count, less the count of the
// cell above in the same column (zigzag varint); any other number its 8 bytes; texts and
// formulas their index less the index above; errors their index. Amounts in a column change
// little from row to row, so most values take one or two bytes before deflate.
namespace {

std::atomic<std::size_t> rawBudget{std::size_t(1) << 20};
// Bytes of the packed blocks kept without deflate, in every store of the process.
std::atomic<std::size_t> rawHeld{0};

// The share of the budget one packed block holds; it follows the block through copies and
// moves and is given back when the block is unpacked or dropped.
class RawCharge {
public:
    RawCharge() = default;
    RawCharge(const RawCharge& other) : bytes_(other.bytes_) { rawHeld += bytes_; }
    RawCharge(RawCharge&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
    RawCharge& operator=(RawCharge other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~RawCharge() { rawHeld -= bytes_; }

    // Takes `bytes` of the budget; false, taking nothing, when they do not fit.
    bool take(std::size_t bytes) {
        std::size_t held = rawHeld.load();
        do {
            if (held + bytes > rawBudget) return false;
        } while (!rawHeld.compare_exchange_weak(held, held + bytes));
        rawHeld -= bytes_;
        bytes_ = bytes;
        return true;
    }
    bool holds() const { return bytes_ != 0; }

private:
    std::size_t bytes_ = 0;
};

struct Packed;

}  // namespace

struct RowStore::Block {
    std::size_t count = 0;
    std::vector<RowData> rows;  // the rows while the block is not packed
    std::string packed;
    RawCharge raw;             // holds a share of the budget while `packed` is not deflated
    std::uint64_t packId = 0;  // nonzero while packed: names the encoding for readers' copies
    Extent extent;             // of the rows while packed, from the block's first row

    // Keeps `p` as the block's rows, under a new pack id; its rows, if any, are let go.
    void hold(Packed&& p);
};

namespace {

enum Code : std::uint8_t { kEmpty, kNumber, kText, kBoolean, kError, kFormula, kCents };

std::atomic<std::uint64_t> nextPackId{1};

void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(v | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}
void putZigzag(std::string& out, std::int64_t v) {
    putVarint(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}
void putDouble(std::string& out, double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out.append(b, 8);
}

class Reader {
public:
    explicit Reader(std::string_view in) : p_(in.data()), end_(in.data() + in.size()) {}
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; p_ < end_; shift += 7) {
            const auto byte = std::uint8_t(*p_++);
            v |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return v;
    }
    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    double number() {
        double v = 0;
        if (end_ - p_ >= 8) std::memcpy(&v, p_, 8);
        p_ += 8;
        return v;
    }
    std::uint8_t byte() { return p_ < end_ ? std::uint8_t(*p_++) : 0; }

private:
    const char* p_;
    const char* end_;
};

// The whole count of hundredths that is exactly `v`, if there is one.
bool asCents(double v, std::int64_t& cents) {
    if (!(std::fabs(v) < 9e13)) return false;
    cents = std::int64_t(std::nearbyint(v * 100.0));
    const double back = double(cents) / 100.0;
    return std::memcmp(&back, &v, sizeof v) == 0;
}

std::string encode(const std::vector<RowData>& rows) {
    int maxColumn = 0;
    for (const auto& r : rows)
        if (!r.cells.empty()) maxColumn = std::max<int>(maxColumn, r.cells.back().column);
    std::vector<std::int64_t> aboveCents(std::size_t(maxColumn) + 1),
        aboveIndex(std::size_t(maxColumn) + 1);
    std::string out;
    out.reserve(rows.size() * 32);
    for (const auto& r : rows) {
        putVarint(out, r.cells.size());
        const bool hasHeight = r.height >= 0;
        out.push_back(char((hasHeight ? 1 : 0) | (r.hidden ? 2 : 0) | (r.customFormat ? 4 : 0) |
                           (r.collapsed ? 8 : 0) | ((r.outlineLevel & 7) << 4) |
                           (r.autoHeight ? 0x80 : 0)));
        if (hasHeight) putDouble(out, r.height);
        putVarint(out, r.style);
        int column = 0;
        for (const auto& c : r.cells) {
            putVarint(out, std::uint64_t(c.column - column));
            column = c.column;
            std::int64_t cents = 0;
            Code code = kEmpty;
            switch (c.kind) {
                case CellKind::Empty:
                    code = kEmpty;
                    break;
                case CellKind::Number:
                    code = asCents(c.number, cents) ? kCents : kNumber;
                    break;
                case CellKind::Text:
                    code = kText;
                    break;
                case CellKind::Boolean:
                    code = kBoolean;
                    break;
                case CellKind::Error:
                    code = kError;
                    break;
                case CellKind::Formula:
                    code = kFormula;
                    break;
            }
            putVarint(out, (std::uint64_t(c.style) << 3) | code);
            switch (code) {
                case kEmpty:
                    break;
                case kNumber:
                case kBoolean:
                    putDouble(out, c.number);
                    break;
                case kCents:
                    putZigzag(out, cents - aboveCents[c.column]);
                    aboveCents[c.column] = cents;
                    break;
                case kText:
                case kFormula:
                    putZigzag(out, std::int64_t(c.index) - aboveIndex[c.column]);
                    aboveIndex[c.column] = c.index;
                    break;
                case kError:
                    putVarint(out, c.index);
                    break;
            }
        }
    }
    return out;
}

// Decodes into `rows`, reusing the rows and cell vectors it already holds.
void decode(std::string_view in, std::size_t count, std::vector<RowData>& rows) {
    rows.resize(count);
    std::vector<std::int64_t> aboveCents, aboveIndex;
    Reader r(in);
    for (auto& row : rows) {
        const std::size_t cells = r.varint();
        const std::uint8_t flags = r.byte();
        row.height = flags & 1 ? r.number() : -1;
        row.hidden = flags & 2;
        row.customFormat = flags & 4;
        row.collapsed = flags & 8;
        row.outlineLevel = std::uint8_t((flags >> 4) & 7);
        row.autoHeight = flags & 0x80;
        row.style = StyleId(r.varint());
        row.cells.resize(cells);
        int column = 0;
        for (auto& c : row.cells) {
            column += int(r.varint());
            c.column = std::uint16_t(column);
            if (std::size_t(column) >= aboveCents.size()) {
                aboveCents.resize(std::size_t(column) + 1);
                aboveIndex.resize(std::size_t(column) + 1);
            }
            const std::uint64_t tag = r.varint();
            c.style = StyleId(tag >> 3);
            c.unused = 0;
            switch (Code(tag & 7)) {
                case kEmpty:
                    c.kind = CellKind::Empty;
                    c.number = 0;
                    break;
                case kNumber:
                    c.kind = CellKind::Number;
                    c.number = r.number();
                    break;
                case kBoolean:
                    c.kind = CellKind::Boolean;
                    c.number = r.number();
                    break;
                case kCents:
                    c.kind = CellKind::Number;
                    aboveCents[std::size_t(column)] += r.zigzag();
                    c.number = double(aboveCents[std::size_t(column)]) / 100.0;
                    break;
                case kText:
                case kFormula:
                    c.kind = (tag & 7) == kText ? CellKind::Text : CellKind::Formula;
                    aboveIndex[std::size_t(column)] += r.zigzag();
                    c.index = std::uint32_t(aboveIndex[std::size_t(column)]);
                    break;
                case kError:
                    c.kind = CellKind::Error;
                    c.index = std::uint32_t(r.varint());
                    break;
            }
        }
    }
}

RowStore::Extent extentOf(const std::vector<RowData>& rows) {
    RowStore::Extent e;
    auto used = [](const CellData& c) { return c.kind != CellKind::Empty || c.style != 0; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowData& r = rows[i];
        e.outlineLevel = std::max(e.outlineLevel, r.outlineLevel);
        const auto first = std::find_if(r.cells.begin(), r.cells.end(), used);
        if (first == r.cells.end()) continue;
        const auto last = std::find_if(r.cells.rbegin(), r.cells.rend(), used);
        e.firstRow = std::min(e.firstRow, i);
        e.lastRow = i;
        e.firstColumn = std::min<int>(e.firstColumn, first->column);
        e.lastColumn = std::max<int>(e.lastColumn, last->column);
    }
    return e;
}

struct Packed {
    std::string bytes;
    RawCharge raw;
    RowStore::Extent extent;
};

}  // namespace

void RowStore::Block::hold(Packed&& p) {
    packed = std::move(p.bytes);
    raw = std::move(p.raw);
    extent = p.extent;
    rows = std::vector<RowData>();
    packId = nextPackId.fetch_add(1);
}

namespace {

Packed packEncoded(std::string encoded, const RowStore::Extent& extent);

// The encoding of `rows`, deflated unless the budget takes it as it is.
Packed packRows(const std::vector<RowData>& rows) {
    return packEncoded(encode(rows), extentOf(rows));
}

// `count` default rows packed, as packRows packs them, without making them first.
Packed packDefaultRows(std::size_t count) {
    // A default row encodes as no cells, no flags and style 0.
    return packEncoded(std::string(3 * count, '\0'), RowStore::Extent{});
}

Packed packEncoded(std::string encoded, const RowStore::Extent& extent) {
    Packed p;
    p.extent = extent;
    if (p.raw.take(encoded.size())) {
        encoded.shrink_to_fit();
        p.bytes = std::move(encoded);
        return p;
    }
    // ISA-L's fastest level; a stored block is the most the output can grow by. Packing runs on
    // threads started for the batch, so their level buffers are not cleared first.
    constexpr std::size_t kLevelBuffer = ISAL_DEF_LVL1_DEFAULT;
    thread_local const auto levelBuffer =
        std::make_unique_for_overwrite<std::uint8_t[]>(kLevelBuffer);
    std::string& out = p.bytes;
    out.resize(8 + encoded.size() + encoded.size() / 16 + 1024);
    const std::uint64_t rawSize = encoded.size();
    std::memcpy(out.data(), &rawSize, 8);
    isal_zstream z;
    isal_deflate_stateless_init(&z);
    z.level = 1;
    z.level_buf = levelBuffer.get();
    z.level_buf_size = std::uint32_t(kLevelBuffer);
    z.end_of_stream = 1;
    z.next_in = reinterpret_cast<std::uint8_t*>(encoded.data());
    z.avail_in = std::uint32_t(encoded.size());
    z.next_out = reinterpret_cast<std::uint8_t*>(out.data() + 8);
    z.avail_out = std::uint32_t(out.size() - 8);
    if (isal_deflate_stateless(&z) != COMP_OK) throw std::bad_alloc();
    out.resize(8 + z.total_out);
    out.shrink_to_fit();
    return p;
}

void decodeBlock(const std::string& packed, bool raw, std::size_t count,
                 std::vector<RowData>& rows) {
    if (raw) {
        decode(packed, count, rows);
        return;
    }
    thread_local std::string encoded;
    thread_local inflate_state state;
    std::uint64_t rawSize = 0;
    std::memcpy(&rawSize, packed.data(), 8);
    encoded.resize(rawSize);
    isal_inflate_init(&state);
    state.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(packed.data() + 8));
    state.avail_in = std::uint32_t(packed.size() - 8);
    state.next_out = reinterpret_cast<std::uint8_t*>(encoded.data());
    state.avail_out = std::uint32_t(rawSize);
    if (isal_inflate_stateless(&state) != ISAL_DECOMP_OK || state.total_out != rawSize)
        throw std::bad_alloc();
    decode(encoded, count, rows);
}

// Rows that read() decodes into, kept per thread so that their vectors are reused.
struct ReadBuffer {
    std::vector<RowData> rows;
    bool busy = false;
};
thread_local ReadBuffer readBuffer;

// The rows of the last few packed blocks this thread read, the least recently read given up
// first. A formula's range or a total's references often cross a block's border, and the
// formulas of one row take the same rows in turn: with one copy each turn decoded (and
// inflated) both blocks again.
struct DecodedCopies {
    struct Copy {
        std::uint64_t packId = 0;
        std::uint64_t used = 0;
        std::vector<RowData> rows;
    };
    std::array<Copy, 4> copies;
    std::uint64_t clock = 0;
    // The block this thread read a row of last, and of which store: several threads read one
    // store at once, so the store's own memory of it is left to its writer.
    const RowStore* store = nullptr;
    std::size_t block = 0;
};
thread_local DecodedCopies decodedCopies;

}  // namespace

RowStore::RowStore() = default;
RowStore::~RowStore() = default;
RowStore::RowStore(const RowStore& other) = default;
RowStore& RowStore::operator=(const RowStore& other) = default;

std::size_t RowStore::findBlock(std::size_t i) const {
    return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
}

std::size_t RowStore::blockOf(std::size_t i) const {
    if (lastBlock_ < blocks_.size() && i >= starts_[lastBlock_] &&
        i < starts_[lastBlock_] + blocks_[lastBlock_].count)
        return lastBlock_;
    lastBlock_ = findBlock(i);
    return lastBlock_;
}

void RowStore::reindex() {
    written_.row = nullptr;
    reopened_ = SIZE_MAX;
    std::erase_if(blocks_, [](const Block& b) { return b.count == 0; });
    starts_.resize(blocks_.size());
    std::size_t start = 0;
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        starts_[k] = start;
        start += blocks_[k].count;
    }
    size_ = start;
    lastBlock_ = 0;
    dirty_ = true;
}

void RowStore::unpack(Block& b) {
    if (!b.packId) return;
    written_.row = nullptr;
    decodeBlock(b.packed, b.raw.holds(), b.count, b.rows);
    b.packed = std::string();
    b.raw = RawCharge();
    b.packId = 0;
    dirty_ = true;
}

void RowStore::packBlock(Block& b) {
    if (b.packId || b.count == 0) return;
    written_.row = nullptr;
    b.hold(packRows(b.rows));
}

void RowStore::resize(std::size_t n) {
    written_.row = nullptr;
    if (n < size_) {
        erase(n, size_);
        return;
    }
    while (size_ < n) {
        if (blocks_.empty() || blocks_.back().count >= kBlockRows) {
            blocks_.emplace_back();
            starts_.push_back(size_);
            if (n - size_ >= 2 * kBlockRows) {
                // Default rows well before the new end (a write far below the sheet's end, as a
                // report's template takes at the report's rows) are packed as they are made.
                blocks_.back().count = kBlockRows;
                blocks_.back().hold(packDefaultRows(kBlockRows));
                size_ += kBlockRows;
                continue;
            }
            // A sheet written row by row fills the block: its rows are not moved as it grows.
            blocks_.back().rows.reserve(kBlockRows);
        }
        Block& last = blocks_.back();
        unpack(last);
        const std::size_t grow = std::min(n - size_, kBlockRows - last.count);
        last.rows.resize(last.count + grow);
        last.count += grow;
        size_ += grow;
    }
}

RowData& RowStore::operator[](std::size_t i) {
    const std::size_t k = blockOf(i);
    Block& b = blocks_[k];
    unpack(b);
    return b.rows[i - starts_[k]];
}

const RowData& RowStore::operator[](std::size_t i) const {
    DecodedCopies& cache = decodedCopies;
    std::size_t k = cache.block;
    if (cache.store != this || k >= blocks_.size() || i < starts_[k] ||
        i >= starts_[k] + blocks_[k].count) {
        k = findBlock(i);
        cache.store = this;
        cache.block = k;
    }
    const Block& b = blocks_[k];
    if (!b.packId) return b.rows[i - starts_[k]];
    DecodedCopies::Copy* copy = &cache.copies[0];
    for (DecodedCopies::Copy& c : cache.copies) {
        if (c.packId == b.packId) {
            copy = &c;
            break;
        }
        if (c.used < copy->used) copy = &c;
    }
    if (copy->packId != b.packId) {
        copy->packId = 0;
        decodeBlock(b.packed, b.raw.holds(), b.count, copy->rows);
        copy->packId = b.packId;
    }
    copy->used = ++cache.clock;
    return copy->rows[i - starts_[k]];
}

void RowStore::insert(std::size_t at, std::size_t count) {
    if (count == 0) return;
    written_.row = nullptr;
    if (at >= size_) {
        resize(size_ + count);
        return;
    }
    const std::size_t k = blockOf(at);
    Block& b = blocks_[k];
    unpack(b);
    b.rows.insert(b.rows.begin() + std::ptrdiff_t(at - starts_[k]), count, RowData{});
    b.count += count;
    reindex();
}

void RowStore::erase(std::size_t from, std::size_t to) {
    written_.row = nullptr;
    to = std::min(to, size_);
    if (from >= to) return;
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        Block& b = blocks_[k];
        const std::size_t start = starts_[k], end = start + b.count;
        if (end <= from || start >= to) continue;
        const std::size_t a = std::max(from, start) - start, z = std::min(to, end) - start;
        if (a == 0 && z == b.count) {
            b = Block{};
            continue;
        }
        unpack(b);
        b.rows.erase(b.rows.begin() + std::ptrdiff_t(a), b.rows.begin() + std::ptrdiff_t(z));
        b.count -= z - a;
    }
    reindex();
}

namespace {
// Whether a change that touches only `columns` (every column when not given) may change a packed
// block of that extent: not when it has no used cell in them.
bool mayChange(const RowStore::Extent& e, const std::optional<std::pair<int, int>>& columns) {
    if (!columns) return true;
    return e.firstRow <= e.lastRow && e.firstColumn <= columns->second &&
           e.lastColumn >= columns->first;
}
}  // namespace

void RowStore::edit(std::size_t from, std::size_t to,
                    const std::function<void(std::size_t, RowData&)>& change,
                    std::optional<std::pair<int, int>> columns) {
    to = std::min(to, size_);
    if (from >= to) return;
    written_.row = nullptr;
    if (const std::size_t k = blockOf(from); starts_[k] + blocks_[k].count >= to) {
        // Within one block, as a write there: the block stays open for the edits and writes
        // that follow near it, and is packed again once they have moved on.
        noteWrite(from);
        Block& b = blocks_[k];
        unpack(b);
        for (std::size_t i = from; i < to; ++i) change(i, b.rows[i - starts_[k]]);
        return;
    }
    const unsigned cores = core::availableCores();
    // The packed blocks of a batch are decoded on every core, changed here in their order and
    // packed again on every core; their rows never become the blocks' own.
    std::vector<std::vector<RowData>> decoded;
    std::vector<std::size_t> packed;
    for (std::size_t k = blockOf(from); k < blocks_.size() && starts_[k] < to;) {
        std::size_t end = k;
        packed.clear();
        for (; end < blocks_.size() && starts_[end] < to && packed.size() < kEditBatch; ++end)
            if (blocks_[end].packId && mayChange(blocks_[end].extent, columns))
                packed.push_back(end);
        if (decoded.size() < packed.size()) decoded.resize(packed.size());
        core::runOrdered(
            packed.size(), cores,
            [&] {
                return [&](std::size_t j) {
                    const Block& b = blocks_[packed[j]];
                    decodeBlock(b.packed, b.raw.holds(), b.count, decoded[j]);
                    return true;
                };
            },
            [&](std::size_t j, bool) { blocks_[packed[j]].raw = RawCharge(); });
        for (std::size_t m = k, j = 0; m < end; ++m) {
            Block& b = blocks_[m];
            if (b.packId && (j == packed.size() || packed[j] != m)) continue;  // left as it is
            std::vector<RowData>& rows = b.packId ? decoded[j++] : b.rows;
            const std::size_t start = starts_[m];
            for (std::size_t i = std::max(from, start); i < std::min(to, start + b.count); ++i)
                change(i, rows[i - start]);
        }
        core::runOrdered(
            packed.size(), cores,
            [&] { return [&](std::size_t j) { return packRows(decoded[j]); }; },
            [&](std::size_t j, Packed&& p) { blocks_[packed[j]].hold(std::move(p)); });
        k = end;
    }
}

namespace {
// Set while this thread visits the rows of a read that decodes ahead on other cores: a read
// made by the visitor decodes on this thread alone.
thread_local bool readingAhead = false;
}  // namespace

void RowStore::read(std::size_t from, std::size_t to,
                    const std::function<void(std::size_t, const RowData&)>& visit) const {
    to = std::min(to, size_);
    if (from >= to) return;
    const unsigned cores = core::availableCores();
    if (cores > 1 && !readingAhead) {
        std::vector<std::size_t> range;
        std::size_t packed = 0;
        for (std::size_t k = findBlock(from); k < blocks_.size() && starts_[k] < to; ++k) {
            range.push_back(k);
            if (blocks_[k].packId) ++packed;
        }
        if (packed >= kReadAheadBlocks) {
            readAhead(range, from, to, visit, cores);
            return;
        }
    }
    // A visitor that reads again gets a buffer of its own.
    std::vector<RowData> own;
    const bool shared = !readBuffer.busy;
    std::vector<RowData>& decoded = shared ? readBuffer.rows : own;
    readBuffer.busy = true;
    struct Release {
        bool shared;
        ~Release() {
            if (shared) readBuffer.busy = false;
        }
    } release{shared};
    for (std::size_t k = findBlock(from); k < blocks_.size() && starts_[k] < to; ++k) {
        const Block& b = blocks_[k];
        const std::vector<RowData>* rows = &b.rows;
        if (b.packId) {
            decodeBlock(b.packed, b.raw.holds(), b.count, decoded);
            rows = &decoded;
        }
        const std::size_t start = starts_[k];
        for (std::size_t i = std::max(from, start); i < std::min(to, start + b.count); ++i)
            visit(i, (*rows)[i - start]);
    }
}

void RowStore::readAhead(const std::vector<std::size_t>& range, std::size_t from, std::size_t to,
                         const std::function<void(std::size_t, const RowData&)>& visit,
                         unsigned cores) const {
    // Each packed block is decoded on any core into a buffer of a few kept for the read; the
    // calling thread visits the blocks in their order.
    using Buffer = std::unique_ptr<std::vector<RowData>>;
    std::vector<Buffer> spare;
    std::mutex spareLock;
    readingAhead = true;
    struct Reset {
        ~Reset() { readingAhead = false; }
    } reset;
    core::runOrdered(
        range.size(), cores,
        [&] {
            return [&](std::size_t j) {
                const Block& b = blocks_[range[j]];
                Buffer rows;
                if (!b.packId) return rows;
                {
                    std::lock_guard lock(spareLock);
                    if (!spare.empty()) {
                        rows = std::move(spare.back());
                        spare.pop_back();
                    }
                }
                if (!rows) rows = std::make_unique<std::vector<RowData>>();
                decodeBlock(b.packed, b.raw.holds(), b.count, *rows);
                return rows;
            };
        },
        [&](std::size_t j, Buffer&& rows) {
            const Block& b = blocks_[range[j]];
            const std::vector<RowData>& visited = rows ? *rows : b.rows;
            const std::size_t start = starts_[range[j]];
            for (std::size_t i = std::max(from, start); i < std::min(to, start + b.count); ++i)
                visit(i, visited[i - start]);
            if (rows) {
                std::lock_guard lock(spareLock);
                spare.push_back(std::move(rows));
            }
        });
}

void RowStore::noteWrite(std::size_t i) {
    if (i + kBlockRows < size_) {
        // Writing behind the end: the block opened for the last such write is packed again
        // when this one is in another block.
        const std::size_t k = blockOf(i);
        if (reopened_ == k) return;
        if (reopened_ < blocks_.size()) packBlock(blocks_[reopened_]);
        reopened_ = blocks_[k].packId ? k : SIZE_MAX;
        return;
    }
    // Writing near the end: rows two blocks back are finished. They are packed a few blocks
    // at a time, on several cores at once.
    if (i < 3 * kBlockRows) return;
    const std::size_t before = i - 2 * kBlockRows;
    if (before < scanned_ + kPackBatch * kBlockRows && !dirty_) return;
    pack(before);
}

void RowStore::pack(std::size_t before) {
    std::vector<Block*> due;
    for (std::size_t k = 0; k < blocks_.size() && starts_[k] + blocks_[k].count <= before; ++k)
        if (!blocks_[k].packId && blocks_[k].count) due.push_back(&blocks_[k]);
    if (!due.empty()) {
        written_.row = nullptr;
        // Each block is packed on its own; only this thread changes the blocks.
        core::runOrdered(
            due.size(), core::availableCores(),
            [&] { return [&](std::size_t j) { return packRows(due[j]->rows); }; },
            [&](std::size_t j, Packed&& p) { due[j]->hold(std::move(p)); });
    }
    scanned_ = before;
    dirty_ = false;
}

std::size_t RowStore::packedBlocks() const {
    return std::size_t(std::count_if(blocks_.begin(), blocks_.end(),
                                     [](const Block& b) { return b.packId != 0; }));
}

void RowStore::Extent::add(const Extent& other, std::size_t base) {
    outlineLevel = std::max(outlineLevel, other.outlineLevel);
    if (other.firstRow > other.lastRow) return;
    firstRow = std::min(firstRow, base + other.firstRow);
    lastRow = std::max(lastRow, base + other.lastRow);
    firstColumn = std::min(firstColumn, other.firstColumn);
    lastColumn = std::max(lastColumn, other.lastColumn);
}

RowStore::Extent RowStore::extent() const {
    Extent e;
    for (std::size_t k = 0; k < blocks_.size(); ++k)
        e.add(blocks_[k].packId ? blocks_[k].extent : extentOf(blocks_[k].rows), starts_[k]);
    return e;
}

std::size_t RowStore::setRawBudget(std::size_t bytes) {
    return rawBudget.exchange(bytes);
}

}  // namespace sheet::detail
