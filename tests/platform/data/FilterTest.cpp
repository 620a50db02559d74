/*
 * Exercises filter expressions from two sides: as text parsed on its own, and as the filter of an
 * in-memory table. A fixture loads four rows with nulls, mixed letter case and Cyrillic text.
 * Tests that filter the table compare the IDs left visible with an expected list, so both the text
 * and the filtered switch must be set before reading. Others look at error messages, at the
 * printed form of a parsed expression, and at how the view follows edits.
 */
#include "TestTables.h"

#include "data/FilterExpression.h"
#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using data::FieldType;
using data::FilterExpression;
using data::MemTable;
using datatest::column;
using datatest::Strings;

namespace {

// Rows: ID, NAME, WHO, IN_WORK, RCHECK, D (date), S (string, may be null)
class Filters : public ::testing::Test {
protected:
    void SetUp() override {
        // The case that writes a date as 31.01.2024 depends on these settings.
        t.setFormatSettings(core::FormatSettings::ruRU());
        t.addFieldDef({"ID", FieldType::Integer});
        t.addFieldDef({"NAME", FieldType::String, 30});
        t.addFieldDef({"WHO", FieldType::Integer});
        t.addFieldDef({"IN_WORK", FieldType::Integer});
        t.addFieldDef({"RCHECK", FieldType::String, 1});
        t.addFieldDef({"D", FieldType::DateTime});
        t.addFieldDef({"AMOUNT", FieldType::Currency});
        t.addFieldDef({"OK", FieldType::Boolean});
        t.open();
        const auto d = [](int y, int m, int day) { return core::DateTime::fromDate(y, m, day); };
        // Values go by position, in the order the fields were defined above.
        t.appendRecord({1, "O'Brien", 1, 1, "+", d(2024, 1, 31), 10, true});
        t.appendRecord({2, "Smith", 1, 0, "-", d(2024, 2, 1), 20.5, false});
        // Row 3 is the only one with a null date, amount and flag, and row 4 the only one with a
        // null mark, so each null case below has one known row to find or lose.
        t.appendRecord({3, "smith", 2, 1, "+", core::Variant(), core::Variant(), core::Variant()});
        t.appendRecord({4, "Иванов", 2, 0, core::Variant(), d(2023, 12, 31), 0, true});
    }
    MemTable t;
};

}  // namespace

TEST_F(Filters, ExpressionsSelectTheRightRows) {
    struct Case {
        const char* text;
        Strings ids;
    };
    // The precedence cases are picked so that a wrong grouping changes the answer. In "WHO=2 OR
    // WHO=1 AND IN_WORK=0" the AND gives row 2 and the OR adds 3 and 4; grouped the other way, row
    // 3 would drop out because its IN_WORK is 1. Likewise NOT taken over the whole AND would give
    // 2, 3 and 4 instead of 3.
    const std::vector<Case> cases = {
        {"RCHECK='+'", {"1", "3"}},
        {"(WHO=1) AND (IN_WORK=1)", {"1"}},
        {"WHO=1 OR IN_WORK=1", {"1", "2", "3"}},
        {"NOT (WHO = 1)", {"3", "4"}},
        {"not WHO=1 and IN_WORK=1", {"3"}},  // NOT binds tighter than AND
        {"WHO=2 OR WHO=1 AND IN_WORK=0", {"2", "3", "4"}},  // AND binds tighter than OR
        {"NAME = 'O''Brien'", {"1"}},
        {"name='Smith'", {"2"}},  // field names without regard to case, values with it
        {"[NAME] <> 'Smith'", {"1", "3", "4"}},
        {"NAME = 'Ив*'", {"4"}},  // a trailing star matches the beginning
        {"NAME > 'S'", {"2", "3", "4"}},
        {"D = NULL", {"3"}},
        {"D <> NULL", {"1", "2", "4"}},
        {"RCHECK = NULL OR RCHECK = '-'", {"2", "4"}},
        {"RCHECK <> '+'", {"2"}},  // a null takes part in no comparison but NULL
        {"D >= '2024-01-31'", {"1", "2"}},
        {"D < '31.01.2024'", {"4"}},  // the dataset's own date form
        {"D > '31.12.2023' AND D <= '2024-02-01'", {"1", "2"}},
        {"AMOUNT >= 10.5", {"2"}},
        {"AMOUNT = 0", {"4"}},
        {"ID >= -1 AND ID < 3", {"1", "2"}},
        {"OK = TRUE", {"1", "4"}},
        {"OK = 1", {"1", "4"}},
        {"1 = WHO", {"1", "2"}},  // constant on the left
        {"3 > ID", {"1", "2"}},
        {"WHO = IN_WORK", {"1"}},  // field with field
        {"1 = 1", {"1", "2", "3", "4"}},
        {"NULL = NULL", {"1", "2", "3", "4"}},
        {"WHO < NULL", {}},
        {"  ", {"1", "2", "3", "4"}},  // blank: every row
    };
    // Filtering is on before the first text is set, so each setFilter in the loop must take effect
    // at once.
    t.setFiltered(true);
    for (const auto& c : cases) {
        t.setFilter(c.text);
        EXPECT_EQ(column(t, "ID"), c.ids) << c.text;
        // The slow path over the current row agrees with the compiled one.
        const auto expr = FilterExpression::parse(c.text);
        // The slow walk has to see all four rows. With the filter on it would be asked only about
        // rows already let through, and a row wrongly left out would go unnoticed.
        t.setFiltered(false);
        Strings slow;
        for (t.first(); !t.eof(); t.next())
            if (expr.matches(t, t.filterOptions())) slow.push_back(t.fieldByName("ID").asString());
        EXPECT_EQ(slow, c.ids) << c.text;
        t.setFiltered(true);
    }
}

TEST_F(Filters, OptionsChangeCaseAndPartialMatching) {
    t.setFilter("NAME = 'smith'");
    t.setFiltered(true);
    EXPECT_EQ(column(t, "ID"), (Strings{"3"}));
    // The filter text is not set again here: new options must apply to the filter already in
    // place.
    t.setFilterOptions({.caseInsensitive = true});
    EXPECT_EQ(column(t, "ID"), (Strings{"2", "3"}));
    t.setFilter("NAME = 'Sm*'");
    EXPECT_EQ(column(t, "ID"), (Strings{"2", "3"}));
    // Case matters again, yet a prefix match on "Sm" would still find Smith in row 2. The empty
    // result therefore shows that the star is now an ordinary character, which no name contains.
    t.setFilterOptions({.caseInsensitive = false, .noPartialCompare = true});
    EXPECT_EQ(column(t, "ID"), (Strings{}));
}

// Positions count from 1. An unexpected end is reported one past the last character, so the four
// characters of "WHO=" give 5. An unclosed text constant is reported at its opening quote, and a
// malformed number at the first character that does not belong to it, the 'a' of "12abc" at 9.
TEST_F(Filters, MalformedTextIsRefusedWithThePosition) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"(WHO=1", "Malformed filter expression at position 7: ')' expected for the '(' at position 1, found end of text"},
        {"WHO=", "Malformed filter expression at position 5: field name or value expected, found end of text"},
        {"WHO 1", "Malformed filter expression at position 5: comparison operator expected, found 1"},
        {"NAME = 'abc", "Malformed filter expression at position 8: unterminated text constant"},
        {"WHO=1 AND", "Malformed filter expression at position 10: field name or value expected, found end of text"},
        {"WHO=1)", "Malformed filter expression at position 6: unexpected text ')'"},
        {"WHO == 1", "Malformed filter expression at position 6: field name or value expected, found ="},
        {"WHO=1 ; DROP", "Malformed filter expression at position 7: unexpected character ';'"},
        {"WHO = 12abc", "Malformed filter expression at position 9: malformed number"},
        {"[] = 1", "Malformed filter expression at position 1: empty field name"},
    };
    for (const auto& c : cases) {
        try {
            FilterExpression::parse(c.text);
            // Reached only when parse returns normally; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const core::Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
            EXPECT_EQ(e.category(), core::ErrorCategory::Input);
        }
    }
}

// A refused filter must change nothing: the earlier text and the rows it selects both stay in
// force.
TEST_F(Filters, UnknownFieldsAndBadConstantsAreRefusedAndTheOldFilterStays) {
    t.setFilter("WHO=2");
    t.setFiltered(true);
    try {
        t.setFilter("WHO=1 AND NOPE=2");
        ADD_FAILURE();
    } catch (const core::Error& e) {
        // "WHO=1 AND " takes ten characters, so the unknown name starts at 11.
        EXPECT_STREQ(e.what(), "Malformed filter expression at position 11: field 'NOPE' not found");
    }
    // A constant must convert to the type of the field it is compared with: D holds dates and WHO
    // integers.
    EXPECT_THROW(t.setFilter("D = 'not a date'"), core::Error);
    EXPECT_THROW(t.setFilter("WHO = 'x'"), core::Error);
    EXPECT_EQ(t.filter(), "WHO=2");
    EXPECT_EQ(column(t, "ID"), (Strings{"3", "4"}));
}

TEST_F(Filters, ParsedFormAndFieldNames) {
    const auto f = FilterExpression::parse("(WHO=1) AND NOT (name = 'O''B' or who <> NULL)");
    // The printed form puts parentheses around each comparison and operation, writes keywords in
    // capitals and keeps the quote doubled, while field names keep the spelling they were given.
    EXPECT_EQ(f.toString(), "((WHO = 1) AND (NOT ((name = 'O''B') OR (who <> NULL))))");
    // WHO and who count as one field, listed under the spelling met first.
    EXPECT_EQ(f.fieldNames(), (Strings{"WHO", "name"}));
    EXPECT_TRUE(FilterExpression::parse("").empty());
    // The text form reads back to the same filter, whatever the field names hold.
    for (const char* text : {"[Card number] = '1'", "[1st] = 1", "[Null] = NULL", "\"a]b\" <> 2", "[x-y] > 0",
                             "[.5] = 1", "name = 'O''B'"}) {
        // The first printing may differ from the source by its added parentheses, so the stable
        // form is compared with itself. Field names are also compared with those of the source,
        // since a badly quoted name could print the same twice and still mean another field.
        const std::string once = FilterExpression::parse(text).toString();
        EXPECT_EQ(FilterExpression::parse(once).toString(), once) << text;
        EXPECT_EQ(FilterExpression::parse(once).fieldNames(), FilterExpression::parse(text).fieldNames()) << text;
    }
    EXPECT_EQ(FilterExpression::parse("[Card number] = '1'").toString(), "([Card number] = '1')");
}

TEST_F(Filters, PredicateAndExpressionCombineAndFollowEdits) {
    t.setFilter("WHO=1");
    // The expression passes rows 1 and 2 and the callback turns down 2; a row shows only if both
    // accept it.
    t.setOnFilterRecord([](data::DataSet& ds) { return ds.fieldByName("ID").asInteger() != 2; });
    t.setFiltered(true);
    EXPECT_EQ(column(t, "ID"), (Strings{"1"}));
    t.setOnFilterRecord(nullptr);
    EXPECT_EQ(column(t, "ID"), (Strings{"1", "2"}));
    t.appendRecord({5, "new", 1, 1});  // a new row that fits shows
    t.appendRecord({6, "other", 3, 1});  // one that does not stays out
    EXPECT_EQ(column(t, "ID"), (Strings{"1", "2", "5"}));
    t.first();
    t.edit();
    t.fieldByName("WHO").setValue(3);  // edited out of the filter
    t.post();
    EXPECT_EQ(column(t, "ID"), (Strings{"2", "5"}));
    // The current row has left the view, so the cursor settles on the row that followed it.
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 2);
    t.setFiltered(false);
    // Four rows from the fixture plus two appended: the filter only hid the edited row and row 6.
    EXPECT_EQ(t.recordCount(), 6);
}
