/*
 * Holds the working parts of the in-memory workbook: finding and creating cells, keeping column
 * properties in runs, and interning texts and formats so that cells carry small indexes. A write
 * enters at cellAt, which checks the column, gets the row through rowForWriting (where finished
 * blocks may be packed) and gives a new cell its row's or column's style. Texts go through
 * StringPool, which stores characters in pages and finds duplicates by hash; formats go through
 * StylePool, which compares them by a key string. Ids are positions in the pools' entry lists, so
 * entries are appended and not reordered.
 */
#include "sheet/SheetData.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

namespace sheet::detail {

// Binary search, so it relies on the cells being in ascending column order. The pointer lasts
// until a cell is added to or removed from the row.
CellData* RowData::find(int column) {
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const CellData& c, int col) { return c.column < col; });
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

// Casting const away is harmless here: the other overload changes nothing.
const CellData* RowData::find(int column) const { return const_cast<RowData*>(this)->find(column); }

// Returns the existing cell or makes one in column order, with the row's style if the row has a
// custom format. Making one can move the others, which ends references to them. The column must
// fit 16 bits; cellAt checks its range before calling.
CellData& RowData::at(int column) {
    if (cells.empty() || cells.back().column < column) {  // filling left to right
        cells.emplace_back();
        cells.back().column = std::uint16_t(column);
        cells.back().style = customFormat ? style : 0;
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const CellData& c, int col) { return c.column < col; });
    if (it != cells.end() && it->column == column) return *it;
    it = cells.emplace(it);
    it->column = std::uint16_t(column);
    it->style = customFormat ? style : 0;
    return *it;
}

RowData& WorksheetData::rowAt(int r) {
    if (r < 1 || r > kMaxRows)
        throw core::Error(core::ErrorCategory::Input, "Row number out of range: " + std::to_string(r));
    // Writing row 10 of a sheet with 3 rows adds rows 4 to 10, all default but the last about to
    // be filled.
    if (r > int(rows.size())) rows.resize(size_t(r));
    return rows[size_t(r - 1)];
}

const CellData* WorksheetData::cell(int r, int c) const {
    const RowData* rd = row(r);
    return rd ? rd->find(c) : nullptr;
}

// Goes through the non-const row lookup, which unpacks the row's block even if the cell turns out
// to be absent; the const overload reads a decoded copy instead.
CellData* WorksheetData::cell(int r, int c) {
    RowData* rd = row(r);
    return rd ? rd->find(c) : nullptr;
}

RowData& WorksheetData::rowForWriting(int r) {
    // No reference into the rows is held while a cell is being made, so finished blocks
    // behind the writing can be packed here, once as the writing reaches a row.
    RowData* remembered = r >= 1 ? rows.rememberedRow(std::size_t(r - 1)) : nullptr;
    if (!remembered) {
        // Must come before rowAt: packing would end the reference rowAt returns. A row below 1
        // skips this, and rowAt then throws before anything is remembered.
        if (r >= 1) rows.noteWrite(std::size_t(r - 1));
        remembered = &rowAt(r);
        rows.rememberRow(std::size_t(r - 1), *remembered);
    }
    return *remembered;
}

// Cuts the run 3..10 at column 5 into 3..4 and 5..10 with equal properties. Nothing happens when a
// run already begins at the column or none covers it.
void ColumnMap::split(int column) {
    auto it = runs_.upper_bound(column);
    if (it == runs_.begin()) return;
    --it;
    if (it->first < column && column <= it->second.last) {
        // The new run takes the old end, so it is made before that end is shortened.
        runs_.emplace(column, Run{it->second.last, it->second.data});
        it->second.last = column - 1;
    }
}

// The two splits leave the column either alone in a run or in none: at(4) on a run 1..10 gives
// 1..3, 4..4 and 5..10. Changing the result therefore leaves the neighbours as they were.
ColumnData& ColumnMap::at(int column) {
    split(column);
    split(column + 1);
    auto it = runs_.find(column);
    if (it == runs_.end()) it = runs_.emplace(column, Run{column, {}}).first;
    return it->second.data;
}

const ColumnData& ColumnMap::at(int column) const {
    static const ColumnData kDefault;
    const ColumnData* data = find(column);
    return data ? *data : kDefault;
}

// Expects first <= last. The splits keep what sticks out at either side: assigning 5..6 within a
// run 3..10 leaves 3..4, the new 5..6 and 7..10.
void ColumnMap::assign(int first, int last, const ColumnData& data) {
    split(first);
    split(last + 1);
    runs_.erase(runs_.lower_bound(first), runs_.upper_bound(last));
    runs_.emplace(first, Run{last, data});
}

// Calls `change` once for each run in the range, not for each column. With one run 4..6, updating
// 1..10 makes the runs 1..3 and 7..10 and calls it three times.
void ColumnMap::update(int first, int last, const std::function<void(ColumnData&)>& change) {
    split(first);
    split(last + 1);
    auto it = runs_.lower_bound(first);
    for (int column = first; column <= last;) {
        if (it == runs_.end() || it->first > column) {
            // The columns up to the next run have no properties yet.
            const int gapLast = it != runs_.end() && it->first <= last ? it->first - 1 : last;
            it = runs_.emplace_hint(it, column, Run{gapLast, {}});
        }
        change(it->second.data);
        column = it->second.last + 1;
        ++it;
    }
}

CellData& WorksheetData::cellAt(int r, int c) {
    if (c < 1 || c > kMaxColumns)
        throw core::Error(core::ErrorCategory::Input,
                          "Column number out of range: " + std::to_string(c));
    RowData& rd = rowForWriting(r);
    // A row filled left to right gets each cell at its end.
    const bool fresh = rd.cells.empty() || rd.cells.back().column < c || !rd.find(c);
    CellData& cd = rd.at(c);
    // The row's format wins over the column's, and an existing cell keeps its style. `fresh` has
    // to be worked out before at() makes the cell, as afterwards find would succeed.
    if (fresh && !rd.customFormat && !columns.empty()) {
        if (const ColumnData* col = columns.find(c)) cd.style = col->style;
    }
    return cd;
}

FormulaData::FormulaData(const FormulaData& other)
    : text(other.text),
      cachedKind(other.cachedKind),
      isArray(other.isArray),
      cachedNumber(other.cachedNumber),
      rare_(other.rare_ ? std::make_unique<Rare>(*other.rare_) : nullptr) {}

FormulaData& FormulaData::operator=(const FormulaData& other) {
    // The copy is finished before it is moved in, so a failed allocation leaves this formula
    // unchanged.
    if (this != &other) *this = FormulaData(other);
    return *this;
}

const std::string& FormulaData::cachedText() const {
    static const std::string none;
    return rare_ ? rare_->cachedText : none;
}

void FormulaData::setCachedText(std::string value) {
    rare().cachedText = std::move(value);
}

void FormulaData::setArrayRange(const Range& range) {
    rare().arrayRange = range;
}

// Allocates on first use; the getters cope with its absence, so reading a formula allocates
// nothing.
FormulaData::Rare& FormulaData::rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

std::uint32_t WorksheetData::addFormula(std::string text) {
    formulas.emplace_back(std::move(text));
    return std::uint32_t(formulas.size() - 1);
}

// Entries hold positions, not pointers, so they can be copied as they are once the pages are
// copied in the same order.
StringPool::StringPool(const StringPool& other)
    : pageUsed_(other.pageUsed_),
      entries_(other.entries_),
      long_(other.long_),
      slots_(other.slots_),
      idBits_(other.idBits_),
      plainCount_(other.plainCount_),
      rich_(other.rich_),
      richIndex_(other.richIndex_) {
    pages_.reserve(other.pages_.size());
    for (std::size_t i = 0; i < other.pages_.size(); ++i) {
        // Only the last page is partly used.
        const std::size_t used = i + 1 == other.pages_.size() ? other.pageUsed_ : kPage;
        pages_.push_back(std::make_unique_for_overwrite<char[]>(kPage));
        std::memcpy(pages_.back().get(), other.pages_[i].get(), used);
    }
}

StringPool& StringPool::operator=(const StringPool& other) {
    if (this != &other) *this = StringPool(other);
    return *this;
}

// Appends without looking for a duplicate; add and addRich do that first. A text does not span
// pages: one that does not fit starts a new page. Texts of a page or more go to long_, marked by
// the length kLengthMask.
std::uint32_t StringPool::store(std::string_view text) {
    if (entries_.size() >= std::size_t(std::numeric_limits<std::uint32_t>::max()))
        throw core::Error(core::ErrorCategory::Input,
                          "The workbook holds too many different texts");
    const auto id = std::uint32_t(entries_.size());
    if (text.size() >= kPage || text.size() >= kLengthMask) {
        long_.emplace(id, std::string(text));
        entries_.push_back(kLengthMask);
        return id;
    }
    // An empty text points at the start of a page too, so that there must be one.
    if (pageUsed_ + text.size() > kPage || (text.empty() && pageUsed_ == kPage)) {
        pages_.push_back(std::make_unique_for_overwrite<char[]>(kPage));
        pageUsed_ = 0;
    }
    // Offset 100 in the third page gives 2 * 1048576 + 100 = 2097252, which at() divides back into
    // page 2 and offset 100.
    const std::uint64_t position = std::uint64_t(pages_.size() - 1) * kPage + pageUsed_;
    if (!text.empty()) std::memcpy(pages_.back().get() + pageUsed_, text.data(), text.size());
    pageUsed_ += text.size();
    entries_.push_back((position << kLengthBits) | text.size());
    return id;
}

// Linear probing: the mask needs a power-of-two table, and the loop ends only because a slot is
// free.
void StringPool::insertSlot(std::uint32_t id) {
    const std::size_t mask = slots_.size() - 1;
    const std::size_t hash = std::hash<std::string_view>{}(at(id));
    std::size_t i = hash & mask;
    while (slots_[i]) i = (i + 1) & mask;
    slots_[i] = (id + 1) | tagOf(hash);
}

void StringPool::rehash(std::size_t slots) {
    std::size_t n = 16;
    while (n < slots) n *= 2;
    // Sixteen slots give 5 id bits and a 27-bit tag. idBits_ must be set before the slots are
    // filled, since tagOf depends on it. Rich entries are left out, so a plain text does not match
    // one.
    slots_.assign(n, 0);
    // Room for every id up to twice the slots, more than the plain entries a table holds.
    idBits_ = std::max(int(std::bit_width(n)), int(std::bit_width(entries_.size() + 1)));
    for (std::uint32_t id = 0; id < entries_.size(); ++id)
        if (!rich_.count(id)) insertSlot(id);
}

void StringPool::reserve(std::size_t n) {
    entries_.reserve(n);
    // Keeps the table at most 70% full: 1000 texts ask for 1429 slots and get 2048.
    if (n * 10 > slots_.size() * 7) rehash(n * 10 / 7 + 1);
}

// Grows the table first, because the tag, the mask and the probe position all depend on its size.
// With 16 slots, the twelfth plain text doubles it.
std::uint32_t StringPool::add(std::string_view text) {
    if ((plainCount_ + 1) * 10 > slots_.size() * 7)
        rehash(std::max<std::size_t>(16, slots_.size() * 2));
    // Rich texts take ids too: the next one must still fit below the tag.
    if (idBits_ < 32 && (entries_.size() + 1) >> idBits_) rehash(slots_.size());
    const std::size_t hash = std::hash<std::string_view>{}(text);
    const std::uint32_t tag = tagOf(hash);
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    const std::uint32_t idMask =
        idBits_ >= 32 ? ~std::uint32_t(0) : ~(~std::uint32_t(0) << idBits_);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i]; i = (i + 1) & mask)
        if ((slots_[i] & ~idMask) == tag && at((slots_[i] & idMask) - 1) == text)
            return (slots_[i] & idMask) - 1;
    const std::uint32_t id = store(text);
    // The probe stopped at this free slot and store leaves the slots alone, so the position still
    // holds. If store throws, the table is unchanged.
    slots_[i] = (id + 1) | tag;
    ++plainCount_;
    return id;
}

namespace {

void appendFont(std::string& k, const Font& f);

}  // namespace

// The key joins each run's text and font, so the same characters split or formatted differently
// get another id. The id is not entered in slots_; being in rich_ is what makes rehash skip it.
std::uint32_t StringPool::addRich(const std::vector<TextRun>& runs) {
    std::string key, text;
    for (const auto& r : runs) {
        text += r.text;
        key += r.text;
        key += '\x1F';
        if (r.font) appendFont(key, *r.font);
        key += '\x1E';
    }
    auto it = richIndex_.find(key);
    if (it != richIndex_.end()) return it->second;
    const std::uint32_t id = store(text);
    rich_.emplace(id, runs);
    richIndex_.emplace(std::move(key), id);
    return id;
}

namespace {

void appendColor(std::string& k, const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "|%d,%08x,%d,%.6g", int(c.kind), c.argb, c.index, c.tint);
    k += buf;
}

void appendEdge(std::string& k, const BorderEdge& e) {
    k += char('a' + int(e.style));
    appendColor(k, e.color);
}

void appendFont(std::string& k, const Font& f) {
    k += f.name;
    char buf[96];
    // Sizes count to four significant digits: 10.501 and 10.502 both give "10.5".
    std::snprintf(buf, sizeof buf, "|%.4g%d%d%d%d%d|%d|%d|", f.size, f.bold, f.italic, f.strike,
                  int(f.underline), int(f.script), f.family, f.charset);
    k += buf;
    k += f.scheme;
    appendColor(k, f.color);
}

// Two formats with equal keys share one id, so a new field of CellFormat has to be added here, or
// formats differing only in it would be merged.
std::string keyOf(const CellFormat& f) {
    std::string k = f.numberFormat;
    k += '\x01';
    appendFont(k, f.font);
    k += '\x02';
    char buf[96];
    k += f.fill.pattern;
    appendColor(k, f.fill.foreground);
    appendColor(k, f.fill.background);
    k += '\x03';
    appendEdge(k, f.border.left);
    appendEdge(k, f.border.right);
    appendEdge(k, f.border.top);
    appendEdge(k, f.border.bottom);
    appendEdge(k, f.border.diagonal);
    const Alignment& a = f.alignment;
    std::snprintf(buf, sizeof buf, "\x04%d%d%d%d%d%d%d%d%d%d|%d|%d", f.border.diagonalUp,
                  f.border.diagonalDown, int(a.horizontal), int(a.vertical), a.wrapText,
                  a.shrinkToFit, a.indent, a.rotation, f.locked, f.hidden, f.namedStyle,
                  f.impliedFormatId);
    k += buf;
    return k;
}

}  // namespace

StylePool::StylePool() { reset(CellFormat{}); }

StyleId StylePool::add(const CellFormat& format) {
    std::string key = keyOf(format);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    // May move the formats, ending references obtained from at().
    formats_.push_back(format);
    const auto id = StyleId(formats_.size() - 1);
    index_.emplace(std::move(key), id);
    return id;
}

// An unknown `from` counts as format 0. Each code has a table indexed by `from`: the first request
// for format 3 makes four entries, the others staying kNone until asked for.
StyleId StylePool::withNumberFormat(StyleId from, const std::string& code) {
    constexpr StyleId kNone = ~StyleId(0);
    if (from >= formats_.size()) from = 0;
    auto it = withNumberFormat_.find(std::string_view(code));
    if (it == withNumberFormat_.end())
        it = withNumberFormat_.emplace(code, std::vector<StyleId>()).first;
    std::vector<StyleId>& made = it->second;
    if (from >= made.size()) made.resize(std::size_t(from) + 1, kNone);
    if (made[from] == kNone) {
        // A copy, since add can move formats_ while it is being extended.
        CellFormat f = formats_[from];
        if (f.numberFormat != code) f.impliedFormatId = 0;
        f.numberFormat = code;
        made[from] = add(f);  // adding a format leaves this map, and so `made`, as it is
    }
    return made[from];
}

// Ids given out earlier, except 0, become invalid; withNumberFormat_ holds such ids and must be
// emptied too.
void StylePool::reset(const CellFormat& defaultFormat) {
    formats_.assign(1, defaultFormat);
    index_.clear();
    withNumberFormat_.clear();
    index_.emplace(keyOf(defaultFormat), 0);
}

void checkSheetName(const WorkbookData& book, const std::string& name, const Worksheet* except) {
    auto bad = [&](const std::string& why) {
        throw core::Error(core::ErrorCategory::Input, "Invalid sheet name \"" + name + "\": " + why);
    };
    // Comes first because front() and back() below need a non-empty name; bad throws, so later
    // checks are not reached. The sheet `except` does not clash with its own name.
    if (name.empty()) bad("empty");
    if (core::characterCount(name) > 31) bad("longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string::npos) bad("it contains one of []:*?/\\");
    if (name.front() == '\'' || name.back() == '\'') bad("it begins or ends with an apostrophe");
    for (const auto& s : book.sheets)
        if (s.get() != except && core::sameText(s->name(), name)) bad("a sheet of that name exists");
}

Worksheet& WorkbookData::makeSheet(const std::string& name) { return owner->addSheet(name); }

}  // namespace sheet::detail
