#include "sheet/FormulaValue.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace sheet;

namespace {

// A column of the kinds of cells the aggregates take or pass over, and a formula whose saved
// result is stale.
struct Cells {
    Workbook book;
    Worksheet& ws = book.addSheet("Data");
    Cells() {
        ws.setNumber(1, 1, 1);
        ws.setNumber(2, 1, 2);
        ws.setText(3, 1, "x");
        // A4 empty
        ws.setBoolean(5, 1, true);
        ws.setError(6, 1, "#N/A");
        ws.setFormula(1, 2, "SUM(A1:A2)", CellValue(99.0));
        ws.setFormula(2, 2, "B2+1");
        book.addSheet("Other").setNumber(1, 1, 5);
    }
};

}  // namespace

// Values are worked out as a spreadsheet program does where that is certain; anything that is
// not (texts or errors where numbers are taken, other sheets, unknown functions, errors) gives
// none rather than a guess.
TEST(FormulaValueTest, WorksOutWhatIsCertainAndNothingElse) {
    Cells c;
    const struct {
        const char* formula;
        std::optional<double> value;
    } cases[] = {
        {"=SUM(A1:A5)", 3},  // texts, Booleans and empty cells passed over
        {"COUNT(A1:A5)", 2},
        {"COUNTA(A1:A5)", 4},
        {"COUNT(A4)", 0},  // a reference alone is a range, not a 0
        {"COUNT(A1,A4,7)", 2},
        {"SUM($A$1:A2, 5) * 2", 16},
        {"MAX(A3:A4)", 0},
        {"AVERAGE(A2:A1)", 1.5},
        {"B1*2", 6},  // the stale saved result of B1 is not trusted
        {"ROUND(2.675,2)", 2.68},
        // A function's arguments are its own, whatever the functions among them took.
        {"SUM(1,MAX(A1:A2,5),A2)*2", 16},
        {"AVERAGE(MAX(A1,A2),A1)", 1.5},
        {"COUNT(SUM(A1:A2),A1:A2)", 3},
        {"min(A2, sum(A1,A2))", 2},
        {"1.5e+2+A1", 151},
        {"2E-1*10", 2},
        {"-(A1+A2)/4", -0.75},
        {"A1+A4", 1},
        {"AVERAGE(A3:A4)", std::nullopt},
        {"A1+A3", std::nullopt},
        {"A1+A5", std::nullopt},
        {"SUM(A1:A6)", std::nullopt},
        {"A1/A4", std::nullopt},
        {"B2", std::nullopt},  // takes itself
        {"Other!A1", std::nullopt},
        {"TODAY()", std::nullopt},
        {"A1&\"x\"", std::nullopt},
        {"A1>0", std::nullopt},
        {"SUM(A:A)", std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(formulaValue(c.ws, k.formula), k.value) << k.formula;
}

// Results are worked out from the cells as they are, saved or not before; one that is not
// certain is dropped, and a formula without one whose value is not certain stays without.
// Formulas over many rows, whose blocks are packed, are each worked out once in the order of
// their rows.
TEST(FormulaValueTest, ResultsAreWorkedOutOrDropped) {
    Cells c;
    c.ws.setFormula(3, 2, "TODAY()", CellValue(46000.0));
    c.ws.setFormula(4, 2, "C4+1", CellValue(1.0));
    c.ws.setFormula(4, 3, "D4", CellValue(1.0));
    c.ws.setFormula(4, 4, "C4", CellValue(1.0));
    c.ws.setFormula(5, 2, "COUNTA(A1:A5)", CellValue(std::string("stale")));
    c.ws.setFormula(6, 2, "(A1+A2)*B1");  // none saved
    // Texts joined from whole numbers; a fraction's text is the reader's.
    c.ws.setFormula(6, 3, "\"Count \"\"n\"\": \"&COUNT(A1:A5)&\" of \"&(A1-5)*2");
    c.ws.setFormula(6, 4, "A1/4&\"x\"", CellValue(std::string("0.25x")));
    c.ws.setFormula(6, 5, "A3&\"x\"");
    // Sums of every hundred rows, a running balance without saved results, and a grand total
    // of the sums.
    Worksheet& big = c.book.addSheet("Big");
    const int rows = 6000;
    for (int r = 1; r <= rows; ++r) {
        big.setNumber(r, 1, r % 7);
        big.setFormula(r, 3,
                       r == 1 ? "A1" : "C" + std::to_string(r - 1) + "+A" + std::to_string(r));
        if (r % 100 == 0)
            big.setFormula(r, 2, "SUM(A" + std::to_string(r - 99) + ":A" + std::to_string(r) + ")",
                           CellValue(-1.0));
    }
    big.setFormula(rows + 1, 2, "SUM(B1:B" + std::to_string(rows) + ")", CellValue(-1.0));
    // The same total from each sum by itself, as a report's total of its groups' totals.
    std::string sums;
    for (int r = 100; r <= rows; r += 100)
        sums += (sums.empty() ? "" : ",") + ("B" + std::to_string(r));
    big.setFormula(rows + 2, 2, "SUM(" + sums + ")");
    big.setNumber(1, 1, 100);  // after the results were given
    // Single cells holding formulas: certain ones add up, an uncertain one leaves none.
    c.ws.setFormula(7, 2, "SUM(B1,B6)");
    c.ws.setFormula(7, 3, "SUM(A1,B3)");

    workOutResults(c.book);
    EXPECT_EQ(c.ws.value(1, 2), CellValue(3.0));
    EXPECT_TRUE(c.ws.value(2, 2).isEmpty());  // takes itself
    EXPECT_TRUE(c.ws.value(3, 2).isEmpty());
    EXPECT_TRUE(c.ws.value(4, 2).isEmpty());  // a cycle
    EXPECT_TRUE(c.ws.value(4, 3).isEmpty());
    EXPECT_EQ(c.ws.value(5, 2), CellValue(4.0));
    EXPECT_EQ(c.ws.value(6, 2), CellValue(9.0));
    EXPECT_EQ(c.ws.value(6, 3), CellValue(std::string("Count \"n\": 2 of -8")));
    EXPECT_TRUE(c.ws.value(6, 4).isEmpty());
    EXPECT_TRUE(c.ws.value(6, 5).isEmpty());
    EXPECT_EQ(c.ws.formula(1, 2), "SUM(A1:A2)");

    double first = 0, total = 0;  // of the first hundred rows, of all
    for (int r = 1; r <= rows; ++r) {
        total += r == 1 ? 100 : r % 7;
        if (r == 100) first = total;
    }
    EXPECT_EQ(big.value(100, 2), CellValue(first));
    EXPECT_EQ(big.value(rows, 3), CellValue(total));
    EXPECT_EQ(big.value(rows + 1, 2), CellValue(total));
    EXPECT_EQ(big.value(rows + 2, 2), CellValue(total));
    EXPECT_EQ(c.ws.value(7, 2), CellValue(12.0));
    EXPECT_TRUE(c.ws.value(7, 3).isEmpty());
}

// A sheet of many formulas is worked out on two threads, with the results of one pass in the
// order of the rows: a running balance reaching back over the whole sheet is certain to its
// end, and a chain reaching forward is cut at the depth limit where one pass cuts it.
TEST(FormulaValueTest, ManyFormulasGiveTheResultsOfOnePass) {
    Workbook book;
    Worksheet& ws = book.addSheet("Data");
    const int rows = 30000;
    for (int r = 1; r <= rows; ++r) {
        ws.setNumber(r, 1, r % 5);
        ws.setFormula(r, 2, r == 1 ? "A1" : "B" + std::to_string(r - 1) + "+A" + std::to_string(r));
        ws.setFormula(r, 3, r == rows ? "1" : "C" + std::to_string(r + 1) + "+1");
        ws.setFormula(r, 4, "SUM(A" + std::to_string(r) + ":A" + std::to_string(r + 2) + ")");
    }
    workOutResults(book);

    const auto a = [&](int r) { return r <= rows ? double(r % 5) : 0.0; };
    double balance = 0;
    for (int r = 1; r <= rows; ++r) {
        balance += a(r);
        if (r % 997 == 0 || r >= rows - 1) {
            EXPECT_EQ(ws.value(r, 2), CellValue(balance)) << r;
            EXPECT_EQ(ws.value(r, 4), CellValue(a(r) + a(r + 1) + a(r + 2))) << r;
        }
    }
    // One pass from the first row cuts the forward chain every 65 formulas: only the last
    // run, from row 29966, reaches its end.
    EXPECT_TRUE(ws.value(29965, 3).isEmpty());
    EXPECT_TRUE(ws.value(15001, 3).isEmpty());
    EXPECT_EQ(ws.value(29966, 3), CellValue(35.0));
    EXPECT_EQ(ws.value(rows, 3), CellValue(1.0));
}
