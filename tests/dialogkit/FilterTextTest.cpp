// The filter window's condition text: built from the rows, read back into the same rows.

#include "dialogkit/FilterText.h"

#include "core/TextUtils.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogkit::FilterModel;
using dialogkit::FilterRow;

// The row-limit value that stands for no limit. model() starts with it and both functions get it
// as an argument, so a model still holding it builds a text without the RowNum part.
const std::string kAll = "Все";

// NAME (string), SUM (number), PAID (date), NOTE (string), CALC (calculated), RCHECK.
struct Fields {
    // The models made by model() hold pointers to this table's fields, so a Fields object has to
    // outlive them.
    data::MemTable t;
    Fields() {
        t.addFieldDef({"NAME", data::FieldType::String, 40});
        t.addFieldDef({"SUM", data::FieldType::Float});
        t.addFieldDef({"PAID", data::FieldType::DateTime});
        t.addFieldDef({"NOTE", data::FieldType::String, 40});
        t.addFieldDef({"CALC", data::FieldType::String, 10, false, data::FieldKind::Calculated});
        t.addFieldDef({"RCHECK", data::FieldType::String, 1});
        t.open();
    }
    FilterModel model() const {
        FilterModel m;
        // Each entry is a field pointer and three empty conditions, so a case fills in just the
        // rows it is about.
        for (int i = 0; i < t.fieldCount(); ++i) m.fields.push_back({&t.field(i), {}, {}, {}});
        m.rowLimit = kAll;
        return m;
    }
};

// Indexes for both m.fields and t.field(i). The order must match the addFieldDef calls above, or a
// case would set its condition on another field.
enum { Name, Sum, Paid, Note, Calc, RCheck };

}  // namespace

// Each case sets some rows of the window and gives the text; reading that text back into an
// empty window gives the same rows (values trimmed as written).
TEST(FilterText, BuildsTheTextAndReadsItBack) {
    // set() edits an empty model, and text is what that model must build, before the extra pair of
    // parentheses the reader is given.
    struct Case {
        const char* what;
        std::function<void(FilterModel&)> set;
        std::string text;
        // The connector expected after building as well as after reading. False in a case that
        // sets orConnector means the builder has to clear it.
        bool orAfter = false;
    };
    // The left side joins the field conditions with AND and the right side is the manual
    // condition; an empty side becomes (1=1). aNd or oR stands between the two.
    const Case cases[] = {
        {"nothing", [](FilterModel&) {}, "(1=1)aNd(1=1)"},
        {"a string with an apostrophe and blanks, a number",
         [](FilterModel& m) {
             // The string is trimmed, quoted, and its apostrophe doubled: "  O'Brien " becomes
             // 'O''Brien'. Reading has to undo the doubling.
             m.fields[Name].single = {"=", "  O'Brien "};
             m.fields[Sum].single = {">", "100"};
             m.rowLimit = "50";
         },
         "(NAME='O''Brien' AND SUM>100)aNd(1=1) aNd RowNum<= 50"},
        {"every operator",
         [](FilterModel& m) {
             m.fields[Name].single = {"<>", "a"};
             m.fields[Sum].single = {"<=", "5"};
             m.fields[Note].single = {">=", "b"};
         },
         "(NAME<>'a' AND SUM<=5 AND NOTE>='b')aNd(1=1)"},
        {"a number is written as typed",
         [](FilterModel& m) {
             m.fields[Sum].single = {"=", " 5"};
         },
         "(SUM= 5)aNd(1=1)"},
        {"an operator without a value",
         [](FilterModel& m) {
             m.fields[Sum].single = {">", ""};
         },
         "(SUM>)aNd(1=1)"},
        {"a date's two rows",
         [](FilterModel& m) {
             // The upper row writes the field name as PAID and the lower one as paid. When just
             // one of them is filled, as in the next case, nothing else in the text tells which
             // row it came from.
             m.fields[Paid].upper = {">=", "01.01.05"};
             m.fields[Paid].lower = {"<", "01.02.05"};
         },
         "(PAID>=TO_DATE ('01.01.05','DD.MM.YY HH24.MI.SS') AND "
         "paid<TO_DATE ('01.02.05','DD.MM.YY HH24.MI.SS'))aNd(1=1)"},
        {"only the lower row of a date",
         [](FilterModel& m) {
             m.fields[Paid].lower = {"=", "05.01.24 10.30.00"};
         },
         "(paid=TO_DATE ('05.01.24 10.30.00','DD.MM.YY HH24.MI.SS'))aNd(1=1)"},
        {"the mark and calculated fields never get a condition",
         [](FilterModel& m) {
             m.fields[RCheck].single = {"=", "+"};
             m.fields[Calc].single = {"=", "x"};
         },
         "(1=1)aNd(1=1)"},
        {"OR with conditions on both sides",
         [](FilterModel& m) {
             m.fields[Name].single = {"=", "a"};
             m.manual = "  SUM > 3 ";
             m.orConnector = true;
         },
         "(NAME='a')oR(SUM > 3)", true},
        {"OR without a manual condition is AND",
         [](FilterModel& m) {
             m.fields[Name].single = {"=", "a"};
             // With one side empty, OR would join the condition to (1=1) and let every row
             // through, so the builder falls back to aNd and resets the flag in the model.
             m.orConnector = true;
         },
         "(NAME='a')aNd(1=1)"},
        {"OR without field conditions is AND",
         [](FilterModel& m) {
             m.manual = "SUM IS NULL";
             m.orConnector = true;
         },
         "(1=1)aNd(SUM IS NULL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fields f;
        FilterModel built = f.model();
        c.set(built);
        // Building also changes the model: it trims manual and may clear orConnector. The checks
        // below compare against the model after this call.
        EXPECT_EQ(dialogkit::BuildFilterText(built, kAll), c.text);
        EXPECT_EQ(built.orConnector, c.orAfter);

        FilterModel read = f.model();
        dialogkit::ReadFilterText("(" + c.text + ")", read, kAll);
        EXPECT_EQ(read.orConnector, c.orAfter);
        // Holds for "  SUM > 3 " because the builder has already trimmed built.manual; the blanks
        // are not in the text to be read back.
        EXPECT_EQ(read.manual, built.manual);
        EXPECT_EQ(core::trim(read.rowLimit), built.rowLimit);
        // RCHECK and CALC are left out: one case gives them conditions that are not written to the
        // text, so they cannot come back.
        for (int i : {Name, Sum, Paid, Note}) {
            SCOPED_TRACE(f.t.field(i).name());
            const auto& b = built.fields[i];
            const auto& r = read.fields[i];
            const bool string = f.t.field(i).isString();
            EXPECT_EQ(r.single.op, b.single.op);
            // A string value loses its outer blanks when written, while a number keeps them: " 5"
            // is written as SUM= 5 and read back as " 5".
            EXPECT_EQ(r.single.value, string ? core::trim(b.single.value) : b.single.value);
            EXPECT_EQ(r.upper.op, b.upper.op);
            EXPECT_EQ(r.upper.value, b.upper.value);
            EXPECT_EQ(r.lower.op, b.lower.op);
            EXPECT_EQ(r.lower.value, b.lower.value);
        }
        // Built again from what was read, the text is the same but for the limit's blank.
        FilterModel again = read;
        // The builder puts its own blank after RowNum<=. The limit read back as " 50" would
        // otherwise give two.
        again.rowLimit = core::trim(again.rowLimit);
        EXPECT_EQ(dialogkit::BuildFilterText(again, kAll), c.text);
    }
}

// A text other code wrote is read by the same rules; what does not fit is dropped.
TEST(FilterText, ReadsForeignTextsWithoutFailing) {
    // Empty, cut-off and unbalanced texts, an unknown field, a condition without a value, a limit
    // without a number and empty operands. The loop asks just that reading them does not throw.
    const char* texts[] = {"",
                           "()",
                           "(",
                           "(x)",
                           "((NOPE=1 AND NAME=)aNd(1=1))",
                           "((name='a')oR(1=1) aNd RowNum<= )",
                           ")aNd(((",
                           "(( AND  AND )aNd())"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Fields f;
        FilterModel m = f.model();
        EXPECT_NO_THROW(dialogkit::ReadFilterText(text, m, kAll));
    }
    Fields f;
    FilterModel m = f.model();
    // The unknown NOPE is skipped without ending the reading: the two conditions after it still
    // reach their fields.
    dialogkit::ReadFilterText("((NOPE=1 AND name='a' AND SUM>2)aNd(1=1))", m, kAll);
    EXPECT_EQ(m.fields[Name].single.op, "=") << "the expression is compared upper-cased";
    EXPECT_EQ(m.fields[Sum].single.value, "2");
}
