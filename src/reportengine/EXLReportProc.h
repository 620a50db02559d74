#pragma once

#include "reportengine/reportengine_export.h"

#include "sheet/EXLReportProc.h"

#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
}

namespace reportengine {

// The A1 and formula helpers of the spreadsheet layer, under the engine's names.
using sheet::EXLReportGetRange;
using sheet::EXLReportGetRangeColumn;
using sheet::EXLReportGetRangeFirst;
using sheet::EXLReportGetRangeLast;
using sheet::EXLReportGetRangeRow;
using sheet::EXLReportShiftFormula;

// Letters of a column without a row: 28 gives "AB".
REPORTENGINE_EXPORT std::string EXLReportColumnLetters(int column);

// "Field", "DataSet.Field" or "Owner.DataSet.Field", trimmed; a bad name throws
// EEXLReportError "Bad field name: %s. ".
struct FieldNameParts {
    std::string owner;
    std::string dataSet;
    std::string field;
};
REPORTENGINE_EXPORT FieldNameParts EXLReportSplitFieldName(std::string_view name);

// The separator between function arguments in local formula texts: the profile's list
// separator, or ";" when that equals its decimal separator.
REPORTENGINE_EXPORT std::string EXLReportListSeparator(const core::FormatSettings& fs);

// Text helpers shared by the engine's parsers.
REPORTENGINE_EXPORT std::string trimmed(std::string_view text);  // blanks and control characters
REPORTENGINE_EXPORT std::string upperAscii(std::string_view text);
REPORTENGINE_EXPORT bool equalsIgnoreCase(std::string_view a, std::string_view b);  // ASCII
// Compares UTF-8 texts ignoring letter case of any alphabet ("Иванов" equals "ИВАНОВ").
REPORTENGINE_EXPORT bool sameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace reportengine
