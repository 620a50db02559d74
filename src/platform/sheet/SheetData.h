#pragma once

// The in-memory layout of workbooks and sheets, shared by the model and the package reader
// and writer. Not part of the library's interface.

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/PageSetup.h"
#include "sheet/RowStore.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sheet::detail {

enum class CellKind : std::uint8_t { Empty = 0, Number, Text, Boolean, Error, Formula };

// 16 bytes, so that a million rows of ten cells fit comfortably in memory. Texts and errors
// are indexes into the workbook's string pool, formulas into the sheet's formula table.
struct CellData {
    std::uint16_t column = 0;
    CellKind kind = CellKind::Empty;
    std::uint8_t unused = 0;
    StyleId style = 0;
    union {
        double number;
        std::uint32_t index;
    };
    CellData() : number(0) {}
};
static_assert(sizeof(CellData) == 16);

struct RowData {
    std::vector<CellData> cells;  // ascending columns
    double height = -1;           // -1: default height
    bool hidden = false;
    bool customFormat = false;
    StyleId style = 0;
    std::uint8_t outlineLevel = 0;  // grouping depth, 0..7
    bool collapsed = false;         // the group that ends here is folded
    bool autoHeight = false;        // the height is the one the program fitted, not set by hand

    CellData* find(int column);
    const CellData* find(int column) const;
    CellData& at(int column);  // creates the cell
    bool isDefault() const {
        return cells.empty() && height < 0 && !hidden && !customFormat && outlineLevel == 0 && !collapsed;
    }
};

struct FormulaData {
    FormulaData() = default;
    explicit FormulaData(std::string formula) : text(std::move(formula)) {}
    FormulaData(const FormulaData& other);
    FormulaData& operator=(const FormulaData& other);
    FormulaData(FormulaData&&) noexcept = default;
    FormulaData& operator=(FormulaData&&) noexcept = default;

    std::string text;  // English, without "="
    CellKind cachedKind = CellKind::Empty;
    bool isArray = false;
    double cachedNumber = 0;

    // A text or error result, and the cells an array formula fills (its own cell is the
    // top-left one): few formulas have them, so they are kept apart and a sheet of a million
    // formulas takes 56 bytes for each.
    const std::string& cachedText() const;
    void setCachedText(std::string value);
    Range arrayRange() const { return rare_ ? rare_->arrayRange : Range{}; }
    void setArrayRange(const Range& range);

private:
    struct Rare {
        std::string cachedText;
        Range arrayRange;
    };
    Rare& rare();
    std::unique_ptr<Rare> rare_;
};

struct ColumnData {
    double width = -1;
    bool hidden = false;
    StyleId style = 0;
    std::uint8_t outlineLevel = 0;
    bool collapsed = false;
    bool isDefault() const { return width < 0 && !hidden && style == 0 && outlineLevel == 0 && !collapsed; }
    bool operator==(const ColumnData&) const = default;
};

// Column properties in runs of columns, so that a run such as "every column from C on" stays
// one run: runs do not overlap, and a column in no run has the default properties.
class ColumnMap {
public:
    struct Run {
        int last;
        ColumnData data;
        bool operator==(const Run&) const = default;
    };
    using Runs = std::map<int, Run>;  // by first column

    const ColumnData* find(int column) const {
        auto it = runs_.upper_bound(column);
        if (it == runs_.begin()) return nullptr;
        --it;
        return column <= it->second.last ? &it->second.data : nullptr;
    }
    // The properties of the one column, apart from the rest of its run (default when new).
    ColumnData& at(int column);
    const ColumnData& at(int column) const;
    // The columns first..last get `data`, whatever they had.
    void assign(int first, int last, const ColumnData& data);
    // Changes the properties of every column first..last, those in no run too.
    void update(int first, int last, const std::function<void(ColumnData&)>& change);
    bool empty() const { return runs_.empty(); }
    const Runs& runs() const { return runs_; }
    bool operator==(const ColumnMap& other) const { return runs_ == other.runs_; }

private:
    void split(int column);  // a run that covers `column` and begins before it ends before it
    Runs runs_;
};

// An element of a sheet part that the model does not interpret, kept as XML text and written
// back in its place in the element order.
struct RawElement {
    std::string name;  // local name: "conditionalFormatting", "drawing" ...
    std::string xml;
};

struct Relationship {
    std::string id, type, target, targetMode;
};

struct WorksheetData {
    Workbook* book = nullptr;
    std::string name;
    Visibility visibility = Visibility::Visible;
    RowStore rows;  // index row - 1; finished blocks packed
    ColumnMap columns;
    // A deque: a sheet of half a million formulas grows without moving them all again.
    std::deque<FormulaData> formulas;
    std::vector<Range> merges;
    PageSetup pageSetup;
    bool hasMargins = false;
    HeaderFooter headerFooter;
    std::vector<int> rowBreaks;     // first rows of new pages
    std::vector<int> columnBreaks;  // first columns of new pages
    double defaultRowHeight = 15.0;
    double defaultColumnWidth = -1;  // -1: not stored (8.43)
    std::string sheetPr, sheetViews, sheetFormatPr;  // kept as read, adjusted when written
    std::string pageSetupAsRead;  // <pageSetup> with what the model does not hold (resolution ...)
    std::string rootAttributes;  // namespace declarations of the part as read
    int sheetId = 0;             // as the workbook part numbered it; 0: new
    std::vector<RawElement> extras;
    std::vector<Relationship> rels;  // relationships of the kept elements (drawings ...)
    std::string partName;            // where it was read from, empty for a new sheet
    // A chart sheet: its part as read, written back as it is (it has no cells); empty for a
    // worksheet.
    std::string chartSheetXml;

    RowData* row(int r) { return r >= 1 && r <= int(rows.size()) ? &rows[size_t(r - 1)] : nullptr; }
    const RowData* row(int r) const {
        return r >= 1 && r <= int(rows.size()) ? &rows[size_t(r - 1)] : nullptr;
    }
    RowData& rowAt(int r);
    const CellData* cell(int r, int c) const;
    CellData* cell(int r, int c);
    CellData& cellAt(int r, int c);
    // The row r about to be written, remembered for the next cells of it.
    RowData& rowForWriting(int r);
    std::uint32_t addFormula(std::string text);
};

// Interned texts of the workbook; written as the shared-string table. A rich text is an entry
// of its own, apart from the plain text of the same characters. The characters live in pages
// of a megabyte and the index is an open table of ids, so that a million short texts take
// little more than their characters.
class SHEET_EXPORT StringPool {
public:
    StringPool() = default;
    StringPool(StringPool&&) noexcept = default;
    StringPool& operator=(StringPool&&) noexcept = default;
    StringPool(const StringPool& other);  // the texts in pages of its own
    StringPool& operator=(const StringPool& other);

    std::uint32_t add(std::string_view text);
    // The entry's text is the runs' characters joined.
    std::uint32_t addRich(const std::vector<TextRun>& runs);
    // Valid while the pool lives: pages never move.
    std::string_view at(std::uint32_t index) const {
        const std::uint64_t e = entries_[index];
        const std::size_t length = std::size_t(e & kLengthMask);
        if (length == kLengthMask) return long_.at(index);
        const std::uint64_t position = e >> kLengthBits;
        return {pages_[position / kPage].get() + position % kPage, length};
    }
    // The runs of a rich text entry; nullptr for a plain one.
    const std::vector<TextRun>* runs(std::uint32_t index) const {
        auto it = rich_.find(index);
        return it != rich_.end() ? &it->second : nullptr;
    }
    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t n);

private:
    static constexpr std::size_t kPage = std::size_t(1) << 20;
    static constexpr int kLengthBits = 24;
    static constexpr std::uint64_t kLengthMask =
        (std::uint64_t(1) << kLengthBits) - 1;  // also "kept apart"

    std::uint32_t store(std::string_view text);
    void rehash(std::size_t slots);
    void insertSlot(std::uint32_t id);
    // A slot's bits above those of id + 1: the top bits of the text's hash.
    std::uint32_t tagOf(std::size_t hash) const {
        return idBits_ >= 32 ? 0 : std::uint32_t(hash >> (64 - (32 - idBits_))) << idBits_;
    }

    std::vector<std::unique_ptr<char[]>> pages_;
    std::size_t pageUsed_ = kPage;
    std::vector<std::uint64_t> entries_;                   // position << kLengthBits | length
    std::unordered_map<std::uint32_t, std::string> long_;  // texts longer than a page
    // id + 1 of each plain entry by hash (0: free), in the low idBits_ bits; the bits above
    // (which no id needs while the table is larger than the entries) hold a tag of the hash,
    // so that a probe reads a stored text only where the tags agree.
    std::vector<std::uint32_t> slots_;
    int idBits_ = 32;
    std::size_t plainCount_ = 0;
    std::unordered_map<std::uint32_t, std::vector<TextRun>> rich_;
    std::unordered_map<std::string, std::uint32_t> richIndex_;  // by the runs' key
};

class StylePool {
public:
    StylePool();
    StyleId add(const CellFormat& format);
    const CellFormat& at(StyleId id) const { return formats_[id]; }
    std::size_t size() const { return formats_.size(); }
    // The format `from` with the number format `code`: interned once per pair, so a report
    // that formats row after row alike neither copies a format nor builds its key again.
    StyleId withNumberFormat(StyleId from, const std::string& code);
    // Replaces format 0 (the workbook's default) and forgets every other format.
    void reset(const CellFormat& defaultFormat);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::vector<CellFormat> formats_;
    std::unordered_map<std::string, StyleId> index_;
    // By number format code, by the format it was given to: the format made (kNone: not yet).
    std::unordered_map<std::string, std::vector<StyleId>, TextHash, std::equal_to<>>
        withNumberFormat_;
};

// A part of the package kept as bytes because the model does not interpret it.
struct KeptPart {
    std::string bytes;
    std::string contentType;  // empty: given by the extension default
};

// Everything a workbook holds but its sheets: Workbook::copy copies it as it stands.
struct WorkbookParts {
    StringPool strings;
    StylePool styles;
    std::vector<DefinedName> names;
    int activeSheet = 0;
    bool macroEnabled = false;
    int compressionLevel = 1;  // deflate level of the sheet data and the shared strings
    std::string workbookPr;  // kept as read (date system ...)
    // The workbook part's views, namespace declarations and the elements the model does not
    // interpret (pivot caches, external references, extensions ...), kept as read.
    std::string bookViews, bookRootAttributes;
    std::vector<RawElement> bookExtras;
    std::string stylesRootAttributes;
    // Elements of the styles part the model does not interpret but other kept parts refer to.
    std::string dxfs, tableStyles, colors, stylesExtLst;
    // The named cell styles: their formats (cellStyleXfs, in order) and names (cellStyles as
    // read); empty for the one default style "Normal".
    std::vector<CellFormat> namedStyles;
    std::string cellStyles;
    std::map<std::string, KeptPart> keptParts;  // by part name, e.g. "xl/theme/theme1.xml"
    std::map<std::string, std::string> extensionDefaults;  // content types by extension
    std::vector<Relationship> workbookRels;   // kept relationships (theme, vbaProject ...)
    std::vector<Relationship> packageRels;    // kept package relationships (docProps ...)
};

struct WorkbookData : WorkbookParts {
    Workbook* owner = nullptr;
    std::vector<std::unique_ptr<Worksheet>> sheets;

    Worksheet& makeSheet(const std::string& name);
};

// Throws core::Error (Input) when a sheet name cannot be used.
void checkSheetName(const WorkbookData& book, const std::string& name, const Worksheet* except);

}  // namespace sheet::detail
