#pragma once

#include "reportengine/reportengine_export.h"

#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace reportengine {

// A1 addresses and formula texts as the engine reads them from template cells. Errors are
// EEXLReportError with the texts a report author sees ("Wrong range: "7". ").

// Highest row a formula reference may name.
inline constexpr int kMaxSheetRow = 1048575;

// Column letters and row: (5, 27) gives "AA5". Columns 1 to 702.
REPORTENGINE_EXPORT std::string EXLReportGetRange(int row, int column);
// Letters of a column without a row: 28 gives "AB".
REPORTENGINE_EXPORT std::string EXLReportColumnLetters(int column);
// Column number of a cell text ("$AB$7" gives 28); at most two letters are read.
REPORTENGINE_EXPORT int EXLReportGetRangeColumn(std::string_view cell);
// Row number of a cell text: everything from its first digit.
REPORTENGINE_EXPORT int EXLReportGetRangeRow(std::string_view cell);
// First and last cell of a range text ("A5:C7"); a single cell is both.
REPORTENGINE_EXPORT std::string EXLReportGetRangeFirst(std::string_view range);
REPORTENGINE_EXPORT std::string EXLReportGetRangeLast(std::string_view range);

// Splits "Field", "DataSet.Field" or "Owner.DataSet.Field" into trimmed parts; an empty part
// after a dot, or a fourth part, throws "Bad field name: %s. ".
struct FieldNameParts {
    std::string owner;
    std::string dataSet;
    std::string field;
};
REPORTENGINE_EXPORT FieldNameParts EXLReportSplitFieldName(std::string_view name);

// Moves the cell references of a formula text by rows and columns, as copying the cell would:
// "$" parts stay, quoted strings and names stay, a reference that would leave the sheet stays
// unchanged. A text that is no formula (does not begin with "=" or with the field sign and
// "=") is returned as it is.
REPORTENGINE_EXPORT std::string EXLReportShiftFormula(std::string_view text, int rowDelta,
                                                      int columnDelta, char fieldSign = '#');

// The separator between function arguments in local formula texts: the profile's list
// separator, or ";" when that equals its decimal separator.
REPORTENGINE_EXPORT std::string EXLReportListSeparator(const core::FormatSettings& fs);

// Text helpers shared by the engine's parsers.
REPORTENGINE_EXPORT std::string trimmed(std::string_view text);
REPORTENGINE_EXPORT std::string upperAscii(std::string_view text);
REPORTENGINE_EXPORT bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Compares UTF-8 texts ignoring letter case of any alphabet ("Иванов" equals "ИВАНОВ").
REPORTENGINE_EXPORT bool sameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace reportengine
