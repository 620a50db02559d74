// A grid filter's condition made into SQL that runs: the grammar, the bound values, the row
// limit, and a table of hostile texts, none of which reaches the database as text.

#include "DbFixture.h"
#include "FuzzReplay.h"

#include "db/FilterCondition.h"
#include "db/Query.h"

#include "core/DateTime.h"
#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace dbtest {
namespace {

// The names a filter may use. Matching ignores case, and the SQL gets the spelling used here:
// "name" and "created" in the cases below come out as NAME and CREATED, while NOPE, which is not
// listed, is refused.
const std::vector<std::string> kColumns = {"ID",      "NAME",       "PRICE",
                                           "CREATED", "GROUP_NAME", "GROUP_ID"};

// Joins the binds in their stored order, so a comparison checks names, values and order at once.
// Values go through toString(), so the number 1 and the text "1" read the same here; a check on a
// value's type has to look at the bind itself, as the date check does.
std::string bindsText(const db::Binds& binds) {
    std::string out;
    for (const auto& [name, value] : binds) out += name + "=" + value.toString() + ";";
    return out;
}

}  // namespace

// Literals become :FLT_n, numbered from 1 as they occur, including the constants of the filler
// "1=1". Words are read in either case and a chain of ANDs groups from the left, so A AND B AND C
// gives ((A AND B) AND C). A trailing RowNum part leaves no trace in the condition or the binds:
// "RowNum<= 50" comes back as rowLimit 50.
TEST(FilterCondition, CompilesTheDialogsTextsWithBoundValues) {
    struct Case {
        const char* text;
        const char* sql;
        // Null skips the comparison of binds for that case; the SQL and the limit are still
        // compared.
        const char* binds;
        std::int64_t limit = 0;
    };
    // Some functions are rewritten and not copied: NVL becomes COALESCE, MOD becomes %, CONCAT
    // becomes || and ** becomes POWER. REPLACE with two arguments gains a third, bound one, which
    // is why the '' after it is :FLT_4 and not :FLT_3. The minus of -1 stays in the SQL as an
    // operator before the bound 1.
    const Case cases[] = {
        {"((1=1)aNd(1=1))", "((:FLT_1 = :FLT_2) AND (:FLT_3 = :FLT_4))",
         "FLT_1=1;FLT_2=1;FLT_3=1;FLT_4=1;"},
        {"((NAME='O''Brien' AND PRICE>100)aNd(1=1) aNd RowNum<= 50)",
         "(((NAME = :FLT_1) AND (PRICE > :FLT_2)) AND (:FLT_3 = :FLT_4))",
         "FLT_1=O'Brien;FLT_2=100;FLT_3=1;FLT_4=1;", 50},
        {"((name<>'a')oR(PRICE * 2 >= 1.5 OR GROUP_ID IS NOT NULL))",
         "((NAME <> :FLT_1) OR (((PRICE * :FLT_2) >= :FLT_3) OR (GROUP_ID IS NOT NULL)))",
         "FLT_1=a;FLT_2=2;FLT_3=1.5;"},
        {"((CREATED>=TO_DATE ('01.03.24','DD.MM.YY HH24.MI.SS') AND created<TO_DATE "
         "('02.03.24 12.00.00','DD.MM.YY HH24.MI.SS'))aNd(1=1))",
         "(((CREATED >= :FLT_1) AND (CREATED < :FLT_2)) AND (:FLT_3 = :FLT_4))", nullptr},
        {"(NAME LIKE '%e%' ESCAPE '\\' AND ID NOT IN (1, 2) AND PRICE NOT BETWEEN 1 AND 60)",
         "(((NAME LIKE :FLT_1 ESCAPE :FLT_2) AND (ID NOT IN (:FLT_3, :FLT_4))) AND "
         "(PRICE NOT BETWEEN :FLT_5 AND :FLT_6))",
         nullptr},
        {"(NVL(PRICE, 0) > MOD(ID, 2) AND CONCAT(NAME, 'x') = UPPER(NAME) AND PRICE ** 2 > 0)",
         "(((COALESCE(PRICE, :FLT_1) > (ID % :FLT_2)) AND ((NAME || :FLT_3) = UPPER(NAME))) AND "
         "(POWER(PRICE, :FLT_4) > :FLT_5))",
         nullptr},
        {"(NOT (ID = -1) AND REPLACE(NAME, 'a') <> '')",
         "((NOT (ID = (-:FLT_1))) AND (REPLACE(NAME, :FLT_2, :FLT_3) <> :FLT_4))", nullptr},
        {"((1=1)aNd(1=1) aNd RowNum<=  7)", "((:FLT_1 = :FLT_2) AND (:FLT_3 = :FLT_4))", nullptr,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const db::FilterStatement f = db::compileFilterCondition(c.text, kColumns);
        EXPECT_EQ(f.condition, c.sql);
        if (c.binds) {
            EXPECT_EQ(bindsText(f.binds), c.binds);
        }
        // Zero stands for "no limit expected". It cannot hide a real limit, because a filter with
        // "RowNum<= 0" is refused, as the next test shows.
        EXPECT_EQ(f.rowLimit.value_or(0), c.limit);
    }
    // TO_DATE is worked out while compiling: the text and its format together give one bind that
    // holds a date, with the two-digit year 24 read as 2024. The format is not bound, so the count
    // of binds must be 1.
    const db::FilterStatement dates = db::compileFilterCondition(
        "(CREATED>=TO_DATE ('02.03.24 12.30.15','DD.MM.YY HH24.MI.SS'))", kColumns);
    ASSERT_EQ(dates.binds.size(), 1u);
    EXPECT_EQ(dates.binds[0].second.toDateTime(),
              core::DateTime::fromDateTime(2024, 3, 2, 12, 30, 15));
}

// Hostile or broken texts are refused, or their text is a bound value: the SQL that would run
// never holds anything of them but the column names and the fixed words.
TEST(FilterCondition, NothingOfAHostileTextReachesTheSql) {
    struct Case {
        // A std::string and not a char pointer, because the last case carries a zero byte inside
        // its literal; its length of 12 is given explicitly so that the text is not cut at that
        // byte.
        std::string text;
        bool refused;
    };
    // Doubled quotes keep a text inside its literal, so those cases compile. Numbers of 400
    // digits, too large or too small for a double, are refused, yet 99999999999999999999.5, which
    // is past a 64-bit integer, is accepted. The case "(NAME='a')) OR ((1=1)" has equal counts of
    // both brackets but closes the outer one too early, and 500 nested brackets are refused for
    // their depth.
    const Case cases[] = {
        {"(NAME='x'' OR ''1''=''1')", false},
        {"(NAME='Ромашка'' --')", false},
        {"(NAME='a'; DROP TABLE ITEM)", true},
        {"(NAME='a' -- comment)", true},
        {"(NAME='a' /* c */)", true},
        {"(1=1 UNION SELECT LOGIN FROM DB_ACCOUNT)", true},
        {"(NAME IN (SELECT NAME FROM DB_ACCOUNT))", true},
        {"(NOPE=1)", true},
        {"(\"NAME\"='a')", true},
        {"(I.NAME='a')", true},
        {"(ROWNUM<=5 OR 1=1)", true},
        {"((1=1)aNd(1=1) aNd RowNum<= 1; DELETE FROM ITEM)", true},
        {"((1=1)aNd(1=1) aNd RowNum<= abc)", true},
        {"((1=1)aNd(1=1) aNd RowNum<= 0)", true},
        {"((1=1)aNd(1=1) aNd RowNum<= -5)", true},
        {"((1=1)aNd(1=1) aNd RowNum<= 99999999999999999999999)", true},
        {"(NAME=CHR(39))", true},
        {"(NAME=USER)", true},
        {"(ADD_MONTHS(CREATED, 1) > SYSDATE)", true},
        {"(CREATED>TO_DATE('01.01.05''); DROP TABLE ITEM; --','DD.MM.YY'))", true},
        {"(CREATED>TO_DATE(NAME,'DD.MM.YY'))", true},
        {"(NAME='unterminated)", true},
        {"(NAME=1e5)", true},
        {"(NAME=" + std::string(400, '9') + ")", true},
        {"(NAME=0." + std::string(400, '0') + "1)", true},
        {"(NAME=99999999999999999999.5)", false},
        {"(NAME=)", true},
        {"(NAME='a')) OR ((1=1)", true},
        {std::string(500, '(') + "1=1" + std::string(500, ')'), true},
        {std::string("(NAME='a\0b')", 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        db::FilterStatement f;
        try {
            f = db::compileFilterCondition(c.text, kColumns);
        } catch (const core::Error& e) {
            EXPECT_TRUE(c.refused) << e.what();
            // A refusal has to be an input error, the kind caused by what was typed. An exception
            // that is not a core::Error is not caught here and fails the test.
            EXPECT_EQ(e.category(), core::ErrorCategory::Input);
            continue;
        }
        EXPECT_FALSE(c.refused) << f.condition;
        // What is left after the fixed words, the columns and the binds is punctuation.
        std::string rest = f.condition;
        for (const char* word : {"AND", "OR", "NOT", "NAME", ":FLT_"})
            for (std::size_t at; (at = rest.find(word)) != std::string::npos;)
                rest.erase(at, std::string_view(word).size());
        // For "(NAME = :FLT_1)" the erasing leaves "( = 1)", the digit being the number of the
        // bind. A new accepted case that uses another column or word, such as ID or LIKE, needs
        // that word in the list above, or its letters fail this check.
        EXPECT_EQ(rest.find_first_not_of("()=<> 0123456789"), std::string::npos) << f.condition;
    }
}

// On the database: the filter restricts the query's rows, keeps its order and limit, and a
// hostile value finds nothing and changes nothing.
TEST_F(DbTest, AFilteredQueryRunsTheConditionWithBoundValues) {
    db::Query q(&session_, nullptr, "qItems");
    q.setSql("SELECT * FROM &shema.V_ITEM &ORDER &FIELD");
    q.setSchema(session_.schema());
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "PRICE DESC");
    // Joins the names in row order, so a comparison covers the sorting as well as the choice of
    // rows.
    auto names = [&] {
        std::string out;
        for (std::size_t r = 0; r < q.rows().size(); ++r)
            out += q.rows().value(r, "NAME").toString() + ";";
        return out;
    };
    struct Case {
        const char* filter;
        const char* names;
    };
    // The rows come dearest first. The limit counts rows after that sorting: "RowNum<= 2" gives
    // Coffee and O'Brien's tea, the two dearest, and not the first two stored.
    const Case cases[] = {
        {"", "Coffee;O'Brien's tea;Diesel;Petrol;"},
        {"((GROUP_ID=1)aNd(1=1))", "Diesel;Petrol;"},
        {"((1=1)aNd(1=1) aNd RowNum<= 2)", "Coffee;O'Brien's tea;"},
        {"((NAME='O''Brien''s tea')aNd(1=1))", "O'Brien's tea;"},
        {"((CREATED>=TO_DATE ('02.03.24','DD.MM.YY HH24.MI.SS'))aNd(1=1))", "Diesel;"},
        {"((PRICE<100)oR(UPPER(NAME) LIKE '%TEA%'))", "O'Brien's tea;Diesel;Petrol;"},
        {"((NAME='x'' OR ''1''=''1')aNd(1=1))", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        q.setFilterSQL(c.filter);
        q.open();
        EXPECT_EQ(names(), c.names);
    }
    // Setting the filter does not throw, even for a broken text; the refusal comes from open(),
    // where the condition is compiled.
    q.setFilterSQL("((1=1)aNd(1=1)) ; DELETE FROM ITEM");
    EXPECT_THROW(q.open(), core::Error);
    // The same query opens again after the refusal, and four rows show that the DELETE behind the
    // semicolon never ran.
    q.setFilterSQL("");
    q.open();
    EXPECT_EQ(q.rows().size(), 4u);
}

// Inputs that once crashed the parser under the fuzzer are read on every run.
TEST(FilterCondition, FuzzRegressions) {
    testsupport::replayFuzzInputs(std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" /
                                  "regressions");
}

}  // namespace dbtest
