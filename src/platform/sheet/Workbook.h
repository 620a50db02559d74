#pragma once

#include "sheet/CellFormat.h"
#include "sheet/Worksheet.h"
#include "sheet/sheet_export.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

namespace detail { struct WorkbookData; }

// A name defined in the workbook: global (localSheet -1) or local to the sheet at that index.
// The formula is stored without "=" ("Report!$A$1:$H$40").
struct SHEET_EXPORT DefinedName {
    std::string name;
    int localSheet = -1;
    std::string formula;
    bool hidden = false;
    bool operator==(const DefinedName&) const = default;
};

// A spreadsheet workbook: ordered sheets, the formats its cells share, defined names, and
// whatever else a template package carries (drawings, charts, macros, themes), which is kept
// as it was and written back. Reads and writes Office Open XML (.xlsx, .xlsm).
//
//   sheet::Workbook book = sheet::Workbook::open("ComReport.xlsx");
//   sheet::Worksheet& ws = *book.findSheet("ComPos");
//   ws.setFormulaLocal(5, 2, "=СУММ(B1;B4)", core::FormatSettings::ruRU());
//   book.save("/tmp/report.xlsx");
class SHEET_EXPORT Workbook {
public:
    Workbook();  // empty: no sheets yet (a workbook needs one before it can be saved)
    ~Workbook();
    Workbook(Workbook&& other) noexcept;
    Workbook& operator=(Workbook&& other) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Throws core::Error (File) when the file cannot be read and (Format) when it is no
    // workbook package or one of its parts is broken; the message names the part.
    static Workbook open(const std::string& path);
    static Workbook fromBytes(std::string_view bytes, const std::string& name = "workbook");
    // A workbook of its own with everything this one holds (what a second open() of the same
    // file gives, without reading it again).
    Workbook copy() const;
    // Writes to a temporary file beside `path` and renames it into place. The sheet data is
    // streamed into the archive, so a large sheet is never held as one XML text, and is
    // compressed on every core the process may use.
    void save(const std::string& path) const;
    // The deflate level of the sheet data and the shared strings: 1 (fastest, the default) to
    // 9. Levels 1 to 3 are ISA-L's (fast), 4 to 9 zlib's (smaller). Other parts are small and
    // always use 6.
    void setCompressionLevel(int level);
    // True when the package holds macros (saved as .xlsm).
    bool isMacroEnabled() const;

    int sheetCount() const;
    Worksheet& sheet(int index);
    const Worksheet& sheet(int index) const;
    // By name, ignoring letter case; nullptr when none.
    Worksheet* findSheet(std::string_view name);
    Worksheet& addSheet(const std::string& name, int position = -1);
    // A copy of `source` (a sheet of this workbook) with cells, formats, merges, sizes and page
    // setup; parts the model does not understand (drawings) stay with the original only.
    Worksheet& copySheet(const Worksheet& source, const std::string& name, int position = -1);
    // Formulas that referred to the sheet get #REF!; names local to it are dropped.
    void deleteSheet(int index);
    void moveSheet(int from, int to);
    int activeSheet() const;
    void setActiveSheet(int index);

    // Interns a format and returns its id; equal formats get the same id.
    StyleId addFormat(const CellFormat& format);
    const CellFormat& format(StyleId id) const;
    std::size_t formatCount() const;

    const std::vector<DefinedName>& definedNames() const;
    void setDefinedName(const std::string& name, const std::string& formula, int localSheet = -1);
    void removeDefinedName(const std::string& name, int localSheet = -1);

    detail::WorkbookData& data() { return *d_; }
    const detail::WorkbookData& data() const { return *d_; }

private:
    std::unique_ptr<detail::WorkbookData> d_;
};

// Rows well behind a sheet's writing are packed in memory, and deflated as well once the packed
// rows kept without deflate pass a budget shared by every workbook of the process: 1 MB unless
// set, which keeps a plain million-row sheet small. A larger budget spares a large sheet the
// deflating and inflating of its rows for that much more memory. Returns the budget replaced.
SHEET_EXPORT std::size_t setUndeflatedRowsBudget(std::size_t bytes);

}  // namespace sheet
