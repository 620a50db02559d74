/*
 * Checks small free helpers of the report engine: splitting a dotted field name, choosing the list
 * separator of a locale, and giving the class name and text of an exception.
 */
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

using namespace reportengine;

TEST(ReportProc, FieldNamesSplitIntoTrimmedParts) {
    const auto parts = EXLReportSplitFieldName(" DM . Data . Qty ");
    EXPECT_EQ(parts.owner, "DM");
    EXPECT_EQ(parts.dataSet, "Data");
    EXPECT_EQ(parts.field, "Qty");
    // A name that ends in a dot has an empty field part and is refused.
    EXPECT_THROW(EXLReportSplitFieldName("Data."), EEXLReportError);
}

TEST(ReportProc, ListSeparatorNeverEqualsTheDecimalSeparator) {
    EXPECT_EQ(EXLReportListSeparator(core::FormatSettings::enUS()), ",");
    core::FormatSettings commas = core::FormatSettings::enUS();
    // The US list separator is a comma too, so this clash forces the semicolon.
    commas.decimalSeparator = ",";
    EXPECT_EQ(EXLReportListSeparator(commas), ";");
}

TEST(ReportProc, ExceptionsAreNamedByTheirClass) {
    EXPECT_EQ(exceptionClassName(EEXLReportFieldParserError("x")), "EEXLReportFieldParserError");
    EXPECT_EQ(exceptionClassName(EEXLReportError("x")), "EEXLReportError");
    EXPECT_EQ(exceptionMessage(EEXLReportError("Wrong range: \"7\". ")), "Wrong range: \"7\". ");
}
