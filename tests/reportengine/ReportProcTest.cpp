#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include <gtest/gtest.h>

using namespace reportengine;

TEST(ReportProc, CellAddresses) {
    EXPECT_EQ(EXLReportGetRange(5, 1), "A5");
    EXPECT_EQ(EXLReportGetRange(5, 26), "Z5");
    EXPECT_EQ(EXLReportGetRange(5, 27), "AA5");
    EXPECT_EQ(EXLReportGetRange(5, 702), "ZZ5");
    EXPECT_EQ(EXLReportGetRangeColumn("$AB$7"), 28);
    EXPECT_EQ(EXLReportGetRangeColumn("$A$5"), 1);
    EXPECT_EQ(EXLReportGetRangeRow("$A$5"), 5);
    EXPECT_EQ(EXLReportGetRangeFirst("A5"), "A5");
    EXPECT_EQ(EXLReportGetRangeLast("A5"), "A5");
    EXPECT_EQ(EXLReportGetRangeLast("A5:"), "A5:");
    EXPECT_EQ(EXLReportGetRangeLast("A5:C7"), "C7");
}

TEST(ReportProc, BadAddressesNameTheText) {
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const EEXLReportError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { EXLReportGetRangeColumn("7"); }), "Wrong range: \"7\". ");
    EXPECT_EQ(message([] { EXLReportGetRangeColumn(""); }), "Wrong range: \"\". ");
    EXPECT_EQ(message([] { EXLReportGetRangeRow("AB"); }), "Row is not defined in range \"AB\". ");
    EXPECT_EQ(message([] { EXLReportGetRangeRow("A5B"); }), "Wrong range: \"A5B\". ");
}

TEST(ReportProc, SplitFieldName) {
    struct Case {
        const char* name;
        const char* owner;
        const char* dataSet;
        const char* field;
    };
    for (const Case& c : {Case{"Qty", "", "", "Qty"}, Case{" Data . Qty ", "", "Data", "Qty"},
                          Case{"DM.Data.Qty", "DM", "Data", "Qty"}}) {
        const auto parts = EXLReportSplitFieldName(c.name);
        EXPECT_EQ(parts.owner, c.owner) << c.name;
        EXPECT_EQ(parts.dataSet, c.dataSet) << c.name;
        EXPECT_EQ(parts.field, c.field) << c.name;
    }
    for (const char* bad : {"Qty.", "Data.Qty.", "A.B.C.D", "DM.Data."}) {
        try {
            EXLReportSplitFieldName(bad);
            ADD_FAILURE() << bad;
        } catch (const EEXLReportError& e) {
            EXPECT_EQ(std::string(e.what()), "Bad field name: " + std::string(bad) + ". ");
        }
    }
}

TEST(ReportProc, ShiftFormula) {
    struct Case {
        const char* text;
        int rows;
        int columns;
        const char* expected;
    };
    const Case cases[] = {
        {"=SUM(B5:B9)*$C$2", 3, 0, "=SUM(B8:B12)*$C$2"},
        {"=\"B5\"&B5", 1, 0, "=\"B5\"&B6"},
        {"=IV5", 0, 1, "=IV5"},             // column 257 is off the sheet
        {"=A5+$A5+A$5+$A$5", 2, 1, "=B7+$A7+B$5+$A$5"},
        {"=ab12", 1, 0, "=AB13"},
        {"=A1", -1, 0, "=A1"},              // row 0 would leave the sheet
        {"=LOG10(A2)+SUM1", 1, 0, "=LOG10(A3)+SUM1"},
        {"=$5+A1048575", 1, 0, "=$5+A1048575"},
        {"#=C5*2", 0, -2, "#=A5*2"},
        {"B5", 3, 0, "B5"},                 // a constant is never shifted
        {"=B5", 0, 0, "=B5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EXLReportShiftFormula(c.text, c.rows, c.columns), c.expected) << c.text;
}
