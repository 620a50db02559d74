/*
 * Tests the parser that splits a cell's text into plain parts and marked fields, and the joining
 * of both into a result. Text parts and fields alternate, beginning and ending with a part that
 * may be empty. Two small helpers turn a parse into comparable lists or into its error message, so
 * that the tests can be written mostly as tables of input and expected output.
 */
#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLReportFieldParser.h"

#include <gtest/gtest.h>

#include <vector>

using namespace reportengine;

namespace {

// For n fields there are n names, n functions and n + 1 parts.
struct Parsed {
    std::vector<std::string> parts;
    std::vector<std::string> names;
    std::vector<TotalFunction> functions;
};

Parsed parseFields(const std::string& text, char sign = '#') {
    TEXLReportFieldParser p(sign);
    p.Parse(text);
    Parsed result;
    // The bound is inclusive because there is one more part than there are fields: the text after
    // the last one.
    for (int i = 0; i <= p.GetFieldCount(); ++i)
        result.parts.push_back(p.GetTextPart(i));
    for (int i = 0; i < p.GetFieldCount(); ++i) {
        result.names.push_back(p.GetFieldName(i));
        result.functions.push_back(p.GetFieldFunc(i));
    }
    return result;
}

// Only the parser's own error type is turned into text; another exception would escape and fail
// the test.
std::string parseError(const std::string& text) {
    try {
        parseFields(text);
    } catch (const EEXLReportFieldParserError& e) {
        return e.what();
    }
    return "no error";
}

using F = TotalFunction;
using Strings = std::vector<std::string>;

}  // namespace

TEST(FieldParser, MarkUpGrammar) {
    struct Case {
        std::string text;
        Strings parts;
        Strings names;
        std::vector<F> functions;
    };
    // A doubled sign stands for one literal sign, so "###Name" is "#" followed by the field Name.
    // A lone sign at the end disappears, as does one directly before "=". Quotes allow blanks in a
    // name, and dots belong to it. Function names ignore case, and brackets are matched in pairs:
    // "#SUM((A))+1" sums a field called "(A)" and leaves "+1" as text.
    const Case cases[] = {
        {"Total: ##5", {"Total: #5"}, {}, {}},
        {"###Name", {"#", ""}, {"Name"}, {F::None}},
        {"abc#", {"abc"}, {}, {}},
        {"#\"Client name\"", {"", ""}, {"Client name"}, {F::None}},
        {"#'Client name'", {"", ""}, {"Client name"}, {F::None}},
        {"#Qty.", {"", ""}, {"Qty."}, {F::None}},
        {"#sum(Qty)", {"", ""}, {"Qty"}, {F::Sum}},
        {"#Price*#Qty", {"", "*", ""}, {"Price", "Qty"}, {F::None, F::None}},
        {"#Price.Qty", {"", ""}, {"Price.Qty"}, {F::None}},
        {"=B5*#Rate", {"=B5*", ""}, {"Rate"}, {F::None}},
        {"#=#Rate*B5", {"=", "*B5"}, {"Rate"}, {F::None}},
        {"(#AVG(Data.Amount))", {"(", ")"}, {"Data.Amount"}, {F::Avg}},
        {"#COUNT(X)#MAX(Y)#min(Z)", {"", "", "", ""}, {"X", "Y", "Z"}, {F::Count, F::Max, F::Min}},
        {"#\"SUM(Some field)\"!", {"", "!"}, {"Some field"}, {F::Sum}},
        {"Итого: #Сумма", {"Итого: ", ""}, {""}, {F::None}},
        {"a#'", {"a"}, {}, {}},
        {"#Name: Иванов", {"", ": Иванов"}, {"Name"}, {F::None}},
        {"#SUM((A))+1", {"", "+1"}, {"(A)"}, {F::Sum}},
    };
    for (const auto& c : cases) {
        // This row is only checked for an error; its expected columns are never compared.
        if (c.text == "Итого: #Сумма") {
            // A Cyrillic letter cannot begin a plain name.
            EXPECT_NE(parseError(c.text), "no error");
            continue;
        }
        const Parsed p = parseFields(c.text);
        EXPECT_EQ(p.parts, c.parts) << c.text;
        EXPECT_EQ(p.names, c.names) << c.text;
        EXPECT_EQ(p.functions, c.functions) << c.text;
    }
}

// The message quotes the whole cell, not just the faulty spot. A digit, a blank, an unclosed quote
// and an empty quoted name all lead to the same error.
TEST(FieldParser, ErrorsNameTheCellAndTheSign) {
    const std::string undetermined = "but field name cannot be determined. ";
    EXPECT_EQ(parseError("#5"),
              "Cell value (#5) contains field sign (#), but field name cannot be determined. ");
    EXPECT_EQ(parseError("# 5"),
              "Cell value (# 5) contains field sign (#), but field name cannot be determined. ");
    EXPECT_EQ(parseError("#\"Client name"),
              "Cell value (#\"Client name) contains field sign (#), " + undetermined);
    EXPECT_EQ(parseError("x #'' y"),
              "Cell value (x #'' y) contains field sign (#), " + undetermined);
    // Once an opening bracket has been read, the complaint is about the bracket or the function
    // and names the field instead of the cell.
    EXPECT_EQ(parseError("#SUM(Qty"), "The last symbol of the field \"SUM(Qty\" must be a bracket \")\". ");
    EXPECT_EQ(parseError("#TOTAL(Qty)"), "Unknown function name: TOTAL(Qty). ");
    // A blank before the bracket is enough to make "sum" unknown, although quotes allow blanks in
    // a plain field name.
    EXPECT_EQ(parseError("#'sum (Qty)'"), "Unknown function name: sum (Qty). ");
}

// The sign passed to the constructor takes over every role of "#", including doubling: "@@" after
// the field becomes the text part "@".
TEST(FieldParser, AnotherSignWorksTheSameWay) {
    const Parsed p = parseFields("=B5*@Rate@@", '@');
    EXPECT_EQ(p.parts, (Strings{"=B5*", "@"}));
    EXPECT_EQ(p.names, (Strings{"Rate"}));
}

TEST(FieldParser, BuildTextJoinsPartsAndValues) {
    TEXLReportFieldParser p;
    // The parts are "", "*" and "=", so the values 2 and 3 are joined as "2*3=".
    p.Parse("#Price*#Qty=");
    p.SetFieldValue(0, "2");
    p.SetFieldValue(1, "3");
    EXPECT_EQ(p.BuildText(), "2*3=");
    // The function is set as a raw number and read back as an enum value.
    p.SetFieldFunc(0, 0x81);
    EXPECT_EQ(p.GetFieldFunc(0), TotalFunction::Sum);
    // Parsing again on the same object replaces the earlier parts, fields and values.
    p.Parse("##");
    EXPECT_EQ(p.BuildText(), "#");
}
