#include "sheet/Formula.h"
#include "sheet/FormulaLocal.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FormatSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace sheet;

TEST(Formula, RejectsTextsThatDoNotParse) {
    for (const char* good : {"SUM(A1:A3)", "A1*-2%", "IF(A1<>\"\",\"x\",\"\")", "'My sheet'!$A$1+Sheet2!B:B",
                             "{1,2;3,4}", "#REF!+1", "SUM()", "A1 B1", "-A1", "A1>=B1",
                             "'It''s'!A1&\"a\"\"b\""})
        EXPECT_NO_THROW(checkFormula(good)) << good;
    for (const char* bad : {"", "SUM(A1", "A1)", "1+", "\"abc", "*A1", "A1;A2", "'sheet!A1", "A1:"}) {
        try {
            checkFormula(bad);
            ADD_FAILURE() << bad;
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Format);
            EXPECT_NE(std::string(e.what()).find("Formula does not parse"), std::string::npos);
        }
    }
}

TEST(Formula, OffsetMovesRelativePartsOnly) {
    EXPECT_EQ(offsetFormula("SUM(A1:B2)*$C$3+C$4+$D5", 2, 1), "SUM(B3:C4)*$C$3+D$4+$D7");
    EXPECT_EQ(offsetFormula("A1+\"A1\"+'Sh 1'!A1", 1, 0), "A2+\"A1\"+'Sh 1'!A2");
    EXPECT_EQ(offsetFormula("A1", -1, 0), "#REF!");
    EXPECT_EQ(offsetFormula("Other!A1", 0, -1), "Other!#REF!");
    EXPECT_EQ(offsetFormula("SUM(3:4)+SUM(B:C)", 1, 1), "SUM(4:5)+SUM(C:D)");
    EXPECT_EQ(offsetFormula("LOG10(A1)+ROUND(X1,2)", 1, 0), "LOG10(A2)+ROUND(X2,2)");
}

TEST(Formula, StructuralEditsMoveReferences) {
    const SheetEdit insert2{SheetEdit::Axis::Rows, true, 3, 2, 1, kMaxColumns};
    const SheetEdit delete2{SheetEdit::Axis::Rows, false, 3, 2, 1, kMaxColumns};
    const SheetEdit insertCol{SheetEdit::Axis::Columns, true, 2, 1, 1, kMaxRows};
    struct Case { const char* formula; const char* home; SheetEdit edit; const char* expected; };
    const Case cases[] = {
        {"SUM(A1:A10)", "S", insert2, "SUM(A1:A12)"},
        {"A2+A3+$A$5", "S", insert2, "A2+A5+$A$7"},
        {"SUM(A1:A10)", "S", delete2, "SUM(A1:A8)"},
        {"A3+A4+A5", "S", delete2, "#REF!+#REF!+A3"},
        {"SUM(A3:A4)", "S", delete2, "SUM(#REF!)"},
        {"SUM(A4:A9)", "S", delete2, "SUM(A3:A7)"},
        {"S!A5+T!A5", "T", insert2, "S!A7+T!A5"},   // only references into the edited sheet
        {"A5", "T", insert2, "A5"},                  // a formula on another sheet without a sheet name
        {"SUM(3:5)+SUM(B:B)", "S", insert2, "SUM(5:7)+SUM(B:B)"},
        {"A1+B1+SUM(A1:C1)", "S", insertCol, "A1+C1+SUM(A1:D1)"},
        {"'s'!B1", "X", insertCol, "'s'!C1"},        // sheet names compare without case
    };
    for (const auto& c : cases) EXPECT_EQ(adjustFormula(c.formula, c.home, "S", c.edit), c.expected) << c.formula;
    // Cells shifted down in columns B..C only.
    const SheetEdit shiftBC{SheetEdit::Axis::Rows, true, 2, 1, 2, 3};
    EXPECT_EQ(adjustFormula("A5+B5+SUM(B2:C4)+SUM(A2:C4)", "S", "S", shiftBC), "A5+B6+SUM(B3:C5)+SUM(A2:C4)");
}

TEST(Formula, SheetRenameAndRemoval) {
    EXPECT_EQ(renameSheetInFormula("Data!A1+'Data'!B2+Other!C3", "data", "New name"), "'New name'!A1+'New name'!B2+Other!C3");
    EXPECT_EQ(removeSheetFromFormula("Data!A1+B2", "Data"), "#REF!+B2");
    // References broken earlier and names local to the sheet carry its name too.
    EXPECT_EQ(renameSheetInFormula("Data!#REF!+SUM('Data'!Rates)+Other!#REF!", "Data", "Новые данные"),
              "'Новые данные'!#REF!+SUM('Новые данные'!Rates)+Other!#REF!");
    EXPECT_EQ(removeSheetFromFormula("Data!#REF!+Data!Rates+IF(A1=#NUM!,1,2)", "Data"), "#REF!+#REF!+IF(A1=#NUM!,1,2)");
    EXPECT_EQ(offsetFormula("Data!#REF!+Data!Rates+A1", 1, 1), "Data!#REF!+Data!Rates+B2");
    EXPECT_EQ(quoteSheetName("Report"), "Report");
    EXPECT_EQ(quoteSheetName("It's"), "'It''s'");
    EXPECT_EQ(quoteSheetName("A1"), "'A1'");
    EXPECT_EQ(quoteSheetName("Отчёт"), "Отчёт");
}

TEST(Formula, R1C1RoundTrip) {
    EXPECT_EQ(formulaToR1C1("SUM(A1:A3)+$B$2", 4, 2), "SUM(R[-3]C[-1]:R[-1]C[-1])+R2C2");
    EXPECT_EQ(formulaFromR1C1("SUM(R[-3]C[-1]:R[-1]C[-1])+R2C2+RC", 4, 3), "SUM(B1:B3)+$B$2+C4");
    // Copying across columns through R1C1 keeps relative references relative.
    EXPECT_EQ(formulaFromR1C1(formulaToR1C1("F11-F12", 17, 6), 17, 7), "G11-G12");
    EXPECT_EQ(formulaFromR1C1("ROUND(R[1]C,2)+\"RC\"", 1, 1), "ROUND(A2,2)+\"RC\"");
    EXPECT_THROW(formulaFromR1C1("R[-1]C", 1, 1), core::Error);
}

TEST(FormulaLocal, TypingTable) {
    const auto& ru = core::FormatSettings::ruRU();
    const auto& en = core::FormatSettings::enUS();
    using K = TypedInput::Kind;
    struct Case { const char* text; bool russian; K kind; double number; const char* textOrFormula; const char* format; };
    const double feb1 = core::DateTime::fromDate(2005, 2, 1).serial();
    const Case cases[] = {
        {"12,5", true, K::Number, 12.5, "", ""},
        {"-1 234,5", true, K::Number, -1234.5, "", ""},
        {"1\u00A0234", true, K::Number, 1234, "", ""},
        {"12 34", true, K::Text, 0, "12 34", ""},
        {"12.5", false, K::Number, 12.5, "", ""},
        {"1,234.5", false, K::Number, 1234.5, "", ""},
        {"1,23", false, K::Text, 0, "1,23", ""},
        {"5%", true, K::Number, 0.05, "", "0%"},
        {"1E3", true, K::Number, 1000, "", ""},
        {"01.02.2005", true, K::Number, feb1, "", "dd.mm.yyyy"},
        {"1.2.05", true, K::Number, feb1, "", "dd.mm.yyyy"},
        {"2/1/2005", false, K::Number, feb1, "", "m/d/yyyy"},
        {"01.02.2005 10:30", true, K::Number, feb1 + 10.5 / 24, "", "dd.mm.yyyy h:mm"},
        {"31.02.2005", true, K::Text, 0, "31.02.2005", ""},
        {"10:30", true, K::Number, 10.5 / 24, "", "h:mm"},
        {"ИСТИНА", true, K::Boolean, 1, "", ""},
        {"false", false, K::Boolean, 0, "", ""},
        {"=СУММ(A1;A2)", true, K::Formula, 0, "SUM(A1,A2)", ""},
        {"=ОКРУГЛ(A1*1,5;2)", true, K::Formula, 0, "ROUND(A1*1.5,2)", ""},
        {"=ЕСЛИ(A1>0;\"да;нет\";ЛОЖЬ)", true, K::Formula, 0, "IF(A1>0,\"да;нет\",FALSE)", ""},
        {"=SUM(A1,A2)", false, K::Formula, 0, "SUM(A1,A2)", ""},
        {"=сумм(a1:a3)", true, K::Formula, 0, "SUM(a1:a3)", ""},
        {"'0123", true, K::Text, 0, "0123", ""},
        // A number a cell cannot hold to the last digit stays the text it was.
        {"7826010000123456789", true, K::Text, 0, "7826010000123456789", ""},
        {"-1234567890123,456", true, K::Text, 0, "-1234567890123,456", ""},
        {"123456789012345", true, K::Number, 123456789012345.0, "", ""},
        {"1234567890123,45", true, K::Number, 1234567890123.45, "", ""},
        {"100000000000000000000", true, K::Number, 1e20, "", ""},
        {"0,000000000000000001", true, K::Number, 1e-18, "", ""},
        {"=", true, K::Text, 0, "=", ""},
        {"Итого", true, K::Text, 0, "Итого", ""},
        {"", true, K::Empty, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedInput in = typeLocalInput(c.text, c.russian ? ru : en,
                                             c.russian ? FunctionNames::russian() : FunctionNames::english());
        EXPECT_EQ(in.kind, c.kind);
        if (c.kind == K::Number || c.kind == K::Boolean) {
            EXPECT_NEAR(in.number, c.number, 1e-9);
        }
        if (c.kind == K::Text || c.kind == K::Formula) {
            EXPECT_EQ(in.text, c.textOrFormula);
        }
        EXPECT_EQ(in.numberFormat, c.format);
    }
    EXPECT_THROW(typeLocalInput("=СУММ(A1;", ru, FunctionNames::russian()), core::Error);
}

TEST(FormulaLocal, IniFileExtendsTheTable) {
    const auto path = std::filesystem::path(TESS_TEST_BINARY_DIR) / "ExlFunc_names.ini";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[1049]\r\n   SUMM=СУММА\r\n   DOLLAR=РУБЛЬ\r\n[1033]\r\nX=Y\r\n";
    FunctionNames names = FunctionNames::russian();
    names.loadIni(path.string(), "1049");
    EXPECT_EQ(names.toEnglish("сумма"), "SUMM");
    EXPECT_EQ(names.toLocal("SUMM"), "СУММА");
    EXPECT_EQ(names.toEnglish("СУММ"), "SUM");  // the built-in entries stay
    EXPECT_FALSE(names.toEnglish("Y"));
    names.loadIni((path.parent_path() / "missing.ini").string(), "1049");  // a missing file adds nothing
    EXPECT_EQ(localFormulaToEnglish("РУБЛЬ(A1;2)", core::FormatSettings::ruRU(), names), "DOLLAR(A1,2)");
}
