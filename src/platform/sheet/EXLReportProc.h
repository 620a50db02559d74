#pragma once

#include "sheet/sheet_export.h"

#include "core/Error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sheet {

class Worksheet;

// The report engine's error: a message only.
class SHEET_EXPORT EEXLReportError : public core::Error {
public:
    explicit EEXLReportError(const std::string& message) : core::Error(core::ErrorCategory::Input, message) {}
};

// A1 helpers of the report engine. Column letters are defined for columns 1 to 702 ("ZZ").

// Column letters then the row: (5, 27) gives "AA5".
SHEET_EXPORT std::string EXLReportGetRange(int row, int column);
// Column number of a cell text ("$AB$7" gives 28; a third letter is ignored). Throws
// EEXLReportError "Wrong range: "<cell>". " when the text does not begin with a letter.
SHEET_EXPORT int EXLReportGetRangeColumn(std::string_view cell);
// The row of a cell text: its text from the first digit. Throws EEXLReportError "Row is not
// defined in range "<cell>". " without a digit, "Wrong range: ..." when that is no number.
SHEET_EXPORT int EXLReportGetRangeRow(std::string_view cell);
// The cell before the first ":" (the whole text without one).
SHEET_EXPORT std::string EXLReportGetRangeFirst(std::string_view range);
// The cell after the first ":" when there is one and it is not the last character; else the
// whole text.
SHEET_EXPORT std::string EXLReportGetRangeLast(std::string_view range);

// The system's temporary folder, with a trailing "/".
SHEET_EXPORT std::string EXLReportGetTempDir();
SHEET_EXPORT std::string EXLReportGetTempFName();
// Creates a new empty file "EXR<unique>.tmp" in `folder` and returns its path. When that fails
// the folder's old EXR*.tmp files are deleted and it is tried once more; a second failure
// throws core::Error (File).
SHEET_EXPORT std::string EXLReportGetTempFNameIn(const std::string& folder);
// Deletes the EXR*.tmp files (and the contents of EXR*.tmp folders) in `folder`, read-only ones
// included; true when every deletion succeeded.
SHEET_EXPORT bool EXLReportDeleteTempFiles(const std::string& folder);

// Splits "Owner.DataSet.Field", "DataSet.Field" or "Field" (parts trimmed). Throws
// EEXLReportError "Bad field name: <name>. " for a name with an empty part after a "." or with
// a third ".".
SHEET_EXPORT void EXLReportSplitFieldName(std::string_view name, std::string& owner, std::string& dataSet,
                                          std::string& field);

// Moves the references of a template formula ("=..." or field sign then "=") by rows and
// columns, in the engine's own rules: quoted texts stay, "$" parts stay, a reference pushed
// outside rows 1..1048575 or columns 1..256 stays as it was.
SHEET_EXPORT std::string EXLReportShiftFormula(std::string_view text, int rowDelta, int columnDelta,
                                               char fieldSign = '#');

// The cell key of the template parser: row times 2^32 plus column.
inline std::int64_t MakeCellKey(int row, int column) { return (std::int64_t(row) << 32) + column; }

}  // namespace sheet
