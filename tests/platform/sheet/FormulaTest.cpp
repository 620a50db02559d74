/*
 * Checks the work done on formulas as text: parsing, moving references when cells are copied or
 * rows and columns change, renaming and removing sheets, R1C1 notation, and reading what a user
 * types in Russian or English. Tables of inputs go straight into free functions with no workbook
 * involved, and the expected strings also fix the spacing, quoting and letter case of the result.
 * The last test sets two routes against each other: typeLocalValue, which may leave a value
 * undecided, must match typeLocalInput fed with the value's text wherever it does decide.
 */
#include "sheet/Formula.h"
#include "sheet/FormulaLocal.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace sheet;

TEST(Formula, RejectsTextsThatDoNotParse) {
    // Some of these look wrong but are legal: a call without arguments, a space between two
    // references as the intersection operator, doubled quotes inside quoted names and strings, and
    // error values used as operands.
    for (const char* good :
         {"SUM(A1:A3)", "A1*-2%", "IF(A1<>\"\",\"x\",\"\")", "'My sheet'!$A$1+Sheet2!B:B",
          "{1,2;3,4}", "#REF!+1", "SUM()", "A1 B1", "-A1", "A1>=B1", "'It''s'!A1&\"a\"\"b\"",
          "IF(ISNA(#N/A),#DIV/0!,Data!#REF!)"})
        EXPECT_NO_THROW(checkFormula(good)) << good;
    // "A1;A2" fails because this function takes the stored form of a formula, where a comma
    // separates arguments. The semicolon belongs to the local form that typeLocalInput translates.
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
    // The move is two rows down and one column right, and a dollar sign holds its own part only:
    // C$4 changes its column to D$4, $D5 its row to $D7, and $C$3 stays.
    EXPECT_EQ(offsetFormula("SUM(A1:B2)*$C$3+C$4+$D5", 2, 1), "SUM(B3:C4)*$C$3+D$4+$D7");
    EXPECT_EQ(offsetFormula("A1+\"A1\"+'Sh 1'!A1", 1, 0), "A2+\"A1\"+'Sh 1'!A2");
    // There is no row 0, so a reference pushed off the sheet turns into an error value and the
    // call does not throw. The next line shows that a sheet name in front is kept.
    EXPECT_EQ(offsetFormula("A1", -1, 0), "#REF!");
    EXPECT_EQ(offsetFormula("Other!A1", 0, -1), "Other!#REF!");
    // Whole rows have no column to move and whole columns no row, so each takes only its own half
    // of the offset.
    EXPECT_EQ(offsetFormula("SUM(3:4)+SUM(B:C)", 1, 1), "SUM(4:5)+SUM(C:D)");
    // LOG10 is also a valid cell address, column LOG and row 10; the bracket after it makes it a
    // function, which must not become LOG11.
    EXPECT_EQ(offsetFormula("LOG10(A1)+ROUND(X1,2)", 1, 0), "LOG10(A2)+ROUND(X2,2)");
}

TEST(Formula, StructuralEditsMoveReferences) {
    // The numbers are the first row or column affected, how many there are, and the span on the
    // other axis that the edit covers. Here two rows go in before row 3 over all columns; the next
    // edit deletes rows 3 and 4, and the last inserts one column before B.
    const SheetEdit insert2{SheetEdit::Axis::Rows, true, 3, 2, 1, kMaxColumns};
    const SheetEdit delete2{SheetEdit::Axis::Rows, false, 3, 2, 1, kMaxColumns};
    const SheetEdit insertCol{SheetEdit::Axis::Columns, true, 2, 1, 1, kMaxRows};
    struct Case { const char* formula; const char* home; SheetEdit edit; const char* expected; };
    // A range survives a deletion as long as part of it is left. With rows 3 and 4 gone, A4:A9
    // begins at the old row 5, now 3, and ends at 9 - 2 = 7. A3:A4 lies wholly inside the deletion
    // and becomes #REF!, as do the single cells A3 and A4.
    const Case cases[] = {
        {"SUM(A1:A10)", "S", insert2, "SUM(A1:A12)"},
        {"A2+A3+$A$5", "S", insert2, "A2+A5+$A$7"},
        {"SUM(A1:A10)", "S", delete2, "SUM(A1:A8)"},
        {"A3+A4+A5", "S", delete2, "#REF!+#REF!+A3"},
        {"SUM(A3:A4)", "S", delete2, "SUM(#REF!)"},
        {"SUM(A4:A9)", "S", delete2, "SUM(A3:A7)"},
        {"S!A5+T!A5", "T", insert2, "S!A7+T!A5"},  // only references into the edited sheet
        {"A5", "T", insert2, "A5"},  // a formula on another sheet without a sheet name
        {"SUM(3:5)+SUM(B:B)", "S", insert2, "SUM(5:7)+SUM(B:B)"},
        {"A1+B1+SUM(A1:C1)", "S", insertCol, "A1+C1+SUM(A1:D1)"},
        {"'s'!B1", "X", insertCol, "'s'!C1"},                  // sheet names compare without case
        {"A2+SUM(B1:C2)*5", "S", insert2, "A2+SUM(B1:C2)*5"},  // every reference above the edit
        {"A1+A10", "S", insert2, "A1+A12"},                    // a row of two digits reaches it
        {"A1+A10", "S", insertCol, "A1+A10"},
        {"SUM(A:A)+B2", "S", insert2, "SUM(A:A)+B2"},
    };
    // The second argument is the sheet the formula stands on, the third the edited one. A
    // reference without a sheet name belongs to the former, so it moves only when the two are the
    // same.
    for (const auto& c : cases) EXPECT_EQ(adjustFormula(c.formula, c.home, "S", c.edit), c.expected) << c.formula;
    // Cells shifted down in columns B..C only.
    const SheetEdit shiftBC{SheetEdit::Axis::Rows, true, 2, 1, 2, 3};
    // Only references that lie wholly within columns B and C move. A5 is outside them, and A2:C4
    // reaches into column A, whose cells stay, so the range is left as it is.
    EXPECT_EQ(adjustFormula("A5+B5+SUM(B2:C4)+SUM(A2:C4)", "S", "S", shiftBC), "A5+B6+SUM(B3:C5)+SUM(A2:C4)");

    // Whether an edit can change a formula is told from its numbers alone, never wrongly "no".
    const SheetDeletions runs{SheetEdit::Axis::Rows, {{5, 1}, {9, 2}}};
    for (const char* above : {"SUM(A1:A4)", "A4*2", "SUM(B:C)+\"x\""}) {
        // A caller may skip the adjustment on a "no", and a wrong one would leave stale references
        // behind. The next line therefore runs the adjustment anyway and expects the same text.
        EXPECT_FALSE(editMayChange(above, runs)) << above;
        EXPECT_EQ(adjustFormula(above, "S", "S", runs), above);
    }
    EXPECT_TRUE(editMayChange("A5", runs));
    // Three of the rows 1 to 12 are deleted, so the range ends at 12 - 3 = 9, while A5 itself is
    // gone.
    EXPECT_EQ(adjustFormula("SUM(A1:A12)+A5", "S", "S", runs), "SUM(A1:A9)+#REF!");
    EXPECT_TRUE(editMayChange("A1", SheetEdit{SheetEdit::Axis::Columns, true, 1, 1, 1, kMaxRows}));
    // With no rows to delete, the answer is "no" whatever the formula refers to.
    EXPECT_FALSE(editMayChange("A9", SheetDeletions{SheetEdit::Axis::Rows, {}}));
}

TEST(Formula, SheetRenameAndRemoval) {
    // The old name is found without regard to case and with or without quotes, and the new one is
    // quoted because of its space.
    EXPECT_EQ(renameSheetInFormula("Data!A1+'Data'!B2+Other!C3", "data", "New name"), "'New name'!A1+'New name'!B2+Other!C3");
    // Removal replaces the whole reference, sheet name included, because the name would no longer
    // lead anywhere.
    EXPECT_EQ(removeSheetFromFormula("Data!A1+B2", "Data"), "#REF!+B2");
    // References broken earlier and names local to the sheet carry its name too.
    EXPECT_EQ(renameSheetInFormula("Data!#REF!+SUM('Data'!Rates)+Other!#REF!", "Data", "Новые данные"),
              "'Новые данные'!#REF!+SUM('Новые данные'!Rates)+Other!#REF!");
    // Only errors that carry the sheet's name are folded into #REF!; the bare #NUM! is a value of
    // the formula and stays.
    EXPECT_EQ(removeSheetFromFormula("Data!#REF!+Data!Rates+IF(A1=#NUM!,1,2)", "Data"), "#REF!+#REF!+IF(A1=#NUM!,1,2)");
    // A broken reference and a defined name have no row or column to move, so only A1 changes.
    EXPECT_EQ(offsetFormula("Data!#REF!+Data!Rates+A1", 1, 1), "Data!#REF!+Data!Rates+B2");
    // A 3-D reference names two sheets; either end follows a rename, quoted when one needs it.
    const struct {
        const char *formula, *oldName, *newName, *renamed;
    } spans[] = {
        {"SUM(Data:Data2!A1)", "Data", "Main", "SUM(Main:Data2!A1)"},
        {"SUM(Data:Data2!A1:B2)", "data2", "Last", "SUM(Data:Last!A1:B2)"},
        {"SUM(Data:Data2!A1)", "Data2", "Last one", "SUM('Data:Last one'!A1)"},
        {"SUM('My data:Data2'!A1)+Data!B1", "My data", "It's", "SUM('It''s:Data2'!A1)+Data!B1"},
        {"SUM('Data 1:Data 2'!A1)", "Data 2", "D2", "SUM('Data 1:D2'!A1)"},
        {"SUM(Data:Data!A1)", "Data", "X", "SUM(X:X!A1)"},
        {"SUM(Other:Data2!A1)+A1:B2", "Data", "X", "SUM(Other:Data2!A1)+A1:B2"},
    };
    // One pair of quotes goes around both ends of a span, even when only one name needs it, and an
    // apostrophe inside is doubled. The last row makes sure that Data is not taken for the
    // beginning of Data2, and that the colon in A1:B2 is not read as joining two sheets.
    for (const auto& c : spans)
        EXPECT_EQ(renameSheetInFormula(c.formula, c.oldName, c.newName), c.renamed) << c.formula;
    EXPECT_EQ(quoteSheetName("Report"), "Report");
    EXPECT_EQ(quoteSheetName("It's"), "'It''s'");
    // The name A1 would read as a cell without its quotes. The Cyrillic name below needs none,
    // since its letters count as letters.
    EXPECT_EQ(quoteSheetName("A1"), "'A1'");
    EXPECT_EQ(quoteSheetName("Отчёт"), "Отчёт");
}

TEST(Formula, R1C1RoundTrip) {
    // The position is row 4, column 2, so A1 lies three rows up and one column left, R[-3]C[-1].
    // Absolute references become plain numbers without brackets.
    EXPECT_EQ(formulaToR1C1("SUM(A1:A3)+$B$2", 4, 2), "SUM(R[-3]C[-1]:R[-1]C[-1])+R2C2");
    // Read from row 4, column 3, the same offsets reach column B, and RC without numbers is the
    // cell itself, C4.
    EXPECT_EQ(formulaFromR1C1("SUM(R[-3]C[-1]:R[-1]C[-1])+R2C2+RC", 4, 3), "SUM(B1:B3)+$B$2+C4");
    // Copying across columns through R1C1 keeps relative references relative.
    EXPECT_EQ(formulaFromR1C1(formulaToR1C1("F11-F12", 17, 6), 17, 7), "G11-G12");
    // Neither the R that begins ROUND nor the RC inside the quotes is a reference.
    EXPECT_EQ(formulaFromR1C1("ROUND(R[1]C,2)+\"RC\"", 1, 1), "ROUND(A2,2)+\"RC\"");
    // One row above row 1 does not exist. This conversion throws for it, where offsetFormula
    // writes #REF!.
    EXPECT_THROW(formulaFromR1C1("R[-1]C", 1, 1), core::Error);
}

TEST(FormulaLocal, TypingTable) {
    const auto& ru = core::FormatSettings::ruRU();
    const auto& en = core::FormatSettings::enUS();
    using K = TypedInput::Kind;
    struct Case { const char* text; bool russian; K kind; double number; const char* textOrFormula; const char* format; };
    // The same day is typed day first in the Russian rows and month first in the English one.
    // Times are fractions of a day, so 10:30 adds 10.5 / 24.
    const double feb1 = core::DateTime::fromDate(2005, 2, 1).serial();
    // A thousands separator counts only before a full group of three digits, so "12 34" and the
    // English "1,23" stay texts, as does a date the calendar lacks, 31.02.2005. Numbers are
    // limited by significant digits and not by length: "1234567890123,45" has 15 and becomes a
    // number, "-1234567890123,456" has 16 and stays a text, while a 1 followed by twenty zeros has
    // just one.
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
        // Separators and function names are chosen together. In the Russian form the semicolon
        // parts arguments and the comma is the decimal sign, yet the semicolon inside "да;нет" is
        // text and must stay. Function names are found in any case, while references keep the case
        // they were typed in.
        const TypedInput in = typeLocalInput(c.text, c.russian ? ru : en,
                                             c.russian ? FunctionNames::russian() : FunctionNames::english());
        EXPECT_EQ(in.kind, c.kind);
        if (c.kind == K::Number || c.kind == K::Boolean) {
            EXPECT_NEAR(in.number, c.number, 1e-9);
        }
        if (c.kind == K::Text || c.kind == K::Formula) {
            EXPECT_EQ(in.text, c.textOrFormula);
        }
        // An empty format means that the input suggests none, as for plain numbers; dates, times
        // and percentages bring their own.
        EXPECT_EQ(in.numberFormat, c.format);
    }
    // A formula that breaks off is an error, whereas the lone "=" in the table above is taken as a
    // text.
    EXPECT_THROW(typeLocalInput("=СУММ(A1;", ru, FunctionNames::russian()), core::Error);
}

TEST(FormulaLocal, IniFileExtendsTheTable) {
    const auto path = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "ExlFunc_names.ini";
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // and closed before loadIni reads it. Its byte order mark, CRLF line ends and indented keys
    // all have to be accepted.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[1049]\r\n   SUMM=СУММА\r\n   DOLLAR=РУБЛЬ\r\n[1033]\r\nX=Y\r\n";
    // Works on a copy, so the loaded names do not reach the shared Russian table that other tests
    // use.
    FunctionNames names = FunctionNames::russian();
    names.loadIni(path.string(), "1049");
    EXPECT_EQ(names.toEnglish("сумма"), "SUMM");
    EXPECT_EQ(names.toLocal("SUMM"), "СУММА");
    EXPECT_EQ(names.toEnglish("СУММ"), "SUM");  // the built-in entries stay
    // Y stands under [1033], and only the section asked for, 1049, is loaded.
    EXPECT_FALSE(names.toEnglish("Y"));
    names.loadIni((path.parent_path() / "missing.ini").string(), "1049");  // a missing file adds nothing
    EXPECT_EQ(localFormulaToEnglish("РУБЛЬ(A1;2)", core::FormatSettings::ruRU(), names), "DOLLAR(A1,2)");
}

// Typing a value without its text must give what typing its text in the same locale gives, to
// the bit: reports write their data that way, and a cell that came out otherwise would change
// a report.
TEST(FormulaLocal, ValuesTypeAsTheirTexts) {
    using K = TypedInput::Kind;
    const auto& ru = core::FormatSettings::ruRU();
    const auto& en = core::FormatSettings::enUS();
    struct Profile {
        const core::FormatSettings* fs;
        const FunctionNames* names;
    };
    // The pointers lead to the shared settings and tables, so the profiles copy nothing.
    const Profile profiles[] = {{&en, &FunctionNames::english()}, {&ru, &FunctionNames::russian()}};

    std::vector<core::Variant> values;
    for (double d : {0.0,
                     -0.0,
                     1.0,
                     -1.0,
                     12.5,
                     0.1 + 0.2,
                     1.0 / 3,
                     123.45,
                     -9876.54321,
                     0.001,
                     0.00099,
                     1e-4,
                     99999999999999.9,
                     1e14,
                     123456789012345.0,
                     1e15,
                     1e20,
                     4.35 * 100,
                     2.675,
                     12345678901234.25,  // the 15th digit a tie
                     -12345678901234.75,
                     1234567890123.125,
                     9.9999999999999991,  // rounds up to 10
                     99999999999999.99,
                     0.0012345678901234567,
                     0.1 * 3,
                     1e300,
                     -1e-300})
        values.emplace_back(d);
    // Amounts as reports compute them, and doubles of every size and digit count.
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 3000; ++i) {
        // Quantities run from 1 to 37 and prices from 1.25 to 2.25 in steps of 0.1, whose products
        // with 1.2 mostly carry the rounding residue of binary fractions.
        const double qty = double(1 + next() % 37), price = 1.25 + double(next() % 11) * 0.1;
        values.emplace_back(qty * price * 1.2);
        // Gives amounts in whole cents from -10000.00 to 9999.99.
        values.emplace_back(double(std::int64_t(next() % 2'000'000) - 1'000'000) / 100.0);
        // The exponent runs from -5 to 14, so the fraction times this scale yields doubles from
        // very small ones up to about 15 digits before the point.
        const double scale = std::pow(10.0, double(int(next() % 20)) - 5);
        values.emplace_back(double(next() % 1'000'000'007) / 1'000'000'007.0 * scale);
    }
    // The values gather around the 15 digits a cell keeps: 999'999'999'999'999 is the largest
    // number with 15, and the one after it has 16.
    for (std::int64_t i : {std::int64_t(0), std::int64_t(-7), std::int64_t(999'999'999'999'999),
                           std::int64_t(1'000'000'000'000'000), std::int64_t(-999'999'999'999'999),
                           std::int64_t(7'800'100'000'123'456)})
        values.emplace_back(i);
    for (std::int64_t scaled :
         {std::int64_t(0), std::int64_t(125'000), std::int64_t(-5), std::int64_t(123'456'789),
          std::int64_t(999'999'999'999'999), std::int64_t(9'000'000'000'000'000'000)})
        values.emplace_back(core::Currency::fromScaled(scaled));
    values.emplace_back(true);
    values.emplace_back(false);
    // The texts sit on the edge of being something else: spaces around a number, a lone sign or
    // separator, Boolean words of both languages, leading zeros, and digits past the 15th.
    // "ab\xC3" ends in the middle of a UTF-8 character, and \xC2\xA0 is a no-break space, split
    // from "12" so that the digits do not join the hex escape.
    for (const char* text : {"Diesel",
                             "Holder 12",
                             "7800100000",
                             " 12",
                             "12 ",
                             "+5",
                             "-x",
                             ",5",
                             ".5",
                             "'007",
                             "=1+2",
                             "=",
                             "True",
                             " false ",
                             "ИСТИНА",
                             "ложь",
                             "Ложь ",
                             "TRUEX",
                             "10:30",
                             "01.02.2005",
                             "2/1/2005",
                             "5%",
                             "%5",
                             "  ",
                             "\t",
                             "Итого: 5",
                             "ab\xC3",
                             "\xC2\xA0"
                             "12",
                             "0",
                             "000",
                             "007",
                             "0012345678901234500",
                             "1234567890123456",
                             "999999999999999",
                             "0999999999999990",
                             "00000000000000000001",
                             "7800100000 "})
        values.emplace_back(std::string(text));
    // Day 1 and month 2 could be swapped unnoticed; a day past 12 cannot pass for a month.
    values.emplace_back(core::DateTime::fromDate(2005, 2, 1));
    values.emplace_back(core::DateTime::fromDate(2024, 4, 15));  // the day past 12
    values.emplace_back(core::DateTime::fromDateTime(2024, 4, 5, 10, 30, 15));
    values.emplace_back(core::DateTime::fromDateTime(2024, 4, 5, 23, 59, 59, 999));
    values.emplace_back(core::DateTime::fromDate(1900, 1, 1));
    values.emplace_back(core::DateTime::fromDate(1899, 12, 31));  // a text in a cell
    values.emplace_back(core::DateTime::fromTime(10, 30, 0));     // 30.12.1899: a text too

    for (const Profile& p : profiles)
        for (const core::Variant& value : values) {
            const std::string text = value.toString(*p.fs);
            const QuickTyped quick = typeLocalValue(value, *p.fs, *p.names);
            // Empty means that the quick route leaves the value to its text, so there is nothing
            // to compare. The loop at the end keeps this skip from hiding a route that decides
            // nothing.
            if (quick.kind == K::Empty) continue;
            const TypedInput typed = typeLocalInput(text, *p.fs, *p.names);
            SCOPED_TRACE("\"" + text + "\" typed under " + p.fs->decimalSeparator);
            // An ASSERT, because the number or text of two different kinds cannot be compared
            // usefully. It ends the whole test at the first such value.
            ASSERT_EQ(int(quick.kind), int(typed.kind));
            EXPECT_EQ(quick.numberFormat, typed.numberFormat);
            // For a text the quick result stands for the value's own text, so the slow route must
            // not have changed it, for example by dropping an apostrophe. Numbers are compared as
            // bits, which tells -0.0 from 0.0 and allows no difference in the last place.
            if (quick.kind == K::Text)
                EXPECT_EQ(typed.text, text);
            else
                EXPECT_EQ(std::bit_cast<std::uint64_t>(quick.number),
                          std::bit_cast<std::uint64_t>(typed.number));
        }
    // The common values are decided without their text.
    for (const core::Variant& common :
         {core::Variant(12.5), core::Variant(0.1 + 0.2), core::Variant(std::int64_t(42)),
          core::Variant(std::string("Diesel")), core::Variant(std::string("7800100000")),
          core::Variant(std::string("7826010000123456789")),
          core::Variant(core::Currency::fromScaled(15)),
          core::Variant(core::DateTime::fromDateTime(2024, 4, 5, 10, 30, 15))})
        for (const Profile& p : profiles)
            EXPECT_NE(int(typeLocalValue(common, *p.fs, *p.names).kind), int(K::Empty))
                << common.toString(*p.fs);
}
