#pragma once

#include "reportengine/reportengine_export.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace reportengine {

// The engine's names for cell addresses, temporary files, field names and formula shifting.
// Addresses are converted by the one cell-address API of the spreadsheet layer
// (sheet/CellRef.h); these names only add the engine's errors and its rules for A1 texts as
// reports write them. Errors are EEXLReportError with the texts given.

// Column letters then the row: (5, 27) gives "AA5".
REPORTENGINE_EXPORT std::string EXLReportGetRange(int row, int column);
// Column number of a cell text's letters ("$AB$7" gives 28). Throws "Wrong range: "<cell>". "
// when the text (after a leading "$") does not begin with a letter or names no column.
REPORTENGINE_EXPORT int EXLReportGetRangeColumn(std::string_view cell);
// The row of a cell text: its text from the first digit. Throws "Row is not defined in range
// "<cell>". " without a digit, "Wrong range: ..." when that is no row number.
REPORTENGINE_EXPORT int EXLReportGetRangeRow(std::string_view cell);
// The cell before the first ":" (the whole text without one).
REPORTENGINE_EXPORT std::string EXLReportGetRangeFirst(std::string_view range);
// The cell after the first ":" when there is one and it is not the last character; else the
// whole text.
REPORTENGINE_EXPORT std::string EXLReportGetRangeLast(std::string_view range);

// The system's temporary folder, with a trailing "/".
REPORTENGINE_EXPORT std::string EXLReportGetTempDir();
REPORTENGINE_EXPORT std::string EXLReportGetTempFName();
// Creates a new empty file "EXR<unique>.tmp" in `folder` and returns its path. When that fails
// the folder's old EXR*.tmp files are deleted and it is tried once more; a second failure
// throws core::Error (File).
REPORTENGINE_EXPORT std::string EXLReportGetTempFNameIn(const std::string& folder);
// Deletes the EXR*.tmp files (and the contents of EXR*.tmp folders) in `folder`, read-only ones
// included; true when every deletion succeeded.
REPORTENGINE_EXPORT bool EXLReportDeleteTempFiles(const std::string& folder);

// "Field", "DataSet.Field" or "Owner.DataSet.Field", each part trimmed. Throws "Bad field
// name: <name>. " for a name with an empty part after a "." or with a third ".".
struct FieldNameParts {
    std::string owner;
    std::string dataSet;
    std::string field;
};
REPORTENGINE_EXPORT FieldNameParts EXLReportSplitFieldName(std::string_view name);

// Moves the references of a template formula ("=..." or field sign then "=") by rows and
// columns, in the engine's own rules: quoted texts stay, "$" parts stay, a reference pushed
// outside rows 1..1048575 or columns 1..256 stays as it was.
REPORTENGINE_EXPORT std::string EXLReportShiftFormula(std::string_view text, int rowDelta,
                                                      int columnDelta, char fieldSign = '#');

// The cell key of the template parser: row times 2^32 plus column.
inline std::int64_t MakeCellKey(int row, int column) {
    return (std::int64_t(row) << 32) + column;
}

// The separator between function arguments in local formula texts: the profile's list
// separator, or ";" when that equals its decimal separator.
REPORTENGINE_EXPORT std::string EXLReportListSeparator(const core::FormatSettings& fs);

}  // namespace reportengine
