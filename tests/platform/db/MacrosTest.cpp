/*
 * Checks how named macros in an SQL text are replaced by values of four kinds: schema, keyword,
 * identifier list and quoted text. A value's form is checked when it is set, while an identifier
 * is compared with the known fields later, in expand(), which receives them. The last test covers
 * the scanners that list macro and bind names without expanding anything.
 */
#include "db/Macros.h"

#include "core/Error.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kFields = {"ID", "NAME", "PRICE"};

// Keywords and identifiers are normalised, so " name desc ,  id " becomes "NAME DESC, ID". An
// unset macro expands to nothing and leaves both spaces around it; "&&" and names inside quotes or
// comments stay as written.
TEST(Macros, ExpandsEachKind) {
    db::Macros m;
    m.setSchema("Shema", "tessaron5");
    m.setKeyword("ORDER", "order   by");
    m.setIdentifier("FIELD", " name desc ,  id ");
    m.setText("GUID_SERVICE", "{A}'x");
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM &shema.V_ACCESS &ORDER &FIELD", "SELECT * FROM TESSARON5.V_ACCESS ORDER BY NAME DESC, ID"},
        {"select 1 from &SHEMA.DUAL", "select 1 from TESSARON5.DUAL"},
        {"WHERE G = &GUID_SERVICE", "WHERE G = '{A}''x'"},
        {"WHERE T = '&shema' -- &shema\n", "WHERE T = '&shema' -- &shema\n"},
        {"SELECT &UNSET_MACRO 1", "SELECT  1"},
        {"A && B", "A && B"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.expand(c.sql, kFields), c.expected) << c.sql;
    EXPECT_EQ(m.value("guid_service"), "{A}'x") << "a quoted text reads back without its quotes";
}

// PASSWORD is well formed, so setting it succeeds and expand() refuses it.
TEST(Macros, IdentifierMacroRefusesWhatIsNotAKnownField) {
    db::Macros m;
    m.setIdentifier("FIELD", "PASSWORD");
    EXPECT_THROW(m.expand("SELECT * FROM T ORDER BY &FIELD", kFields), core::Error);
    // Free text never becomes SQL: anything but "field [ASC|DESC], ..." is refused when set.
    for (const char* bad : {"NAME; DROP TABLE T", "NAME --", "(SELECT 1)", "NAME DESC NULLS", "1", "NAME,"})
        EXPECT_THROW(m.setIdentifier("FIELD", bad), core::Error) << bad;
    // A qualified name is matched by its last part, PRICE, but keeps its qualifier in the SQL.
    m.setIdentifier("FIELD", "q.price asc");
    EXPECT_EQ(m.expand("ORDER BY &FIELD", kFields), "ORDER BY Q.PRICE ASC");
    EXPECT_EQ(m.expand("ORDER BY &FIELD", kFields, true), "ORDER BY ") << "a probe leaves identifiers out";
}

TEST(Macros, KeywordsComeFromAFixedSet) {
    db::Macros m;
    EXPECT_NO_THROW(m.setKeyword("ORDER", "Group By"));
    EXPECT_NO_THROW(m.setKeyword("ORDER", ""));
    EXPECT_THROW(m.setKeyword("ORDER", "ORDER BY 1; DELETE"), core::Error);
    EXPECT_THROW(m.setSchema("Shema", "A.B"), core::Error);
}

TEST(Macros, EmptySchemaLeavesNamesUnqualified) {
    db::Macros m;
    m.setSchema("SHEMA", "");
    // The point after the macro goes too; otherwise ".V_ACCESS" would remain.
    EXPECT_EQ(m.expand("SELECT * FROM &shema.V_ACCESS", {}), "SELECT * FROM V_ACCESS");
}

// Names come in order of first appearance, repeats ignoring case dropped: :PA and :pa give one PA.
// Neither the cast "::TEXT" nor the assignment ":=" counts as a bind.
TEST(Macros, NamesOfMacrosAndBindsOutsideLiterals) {
    const char* sql = "SELECT * FROM &shema.X WHERE A = :PA AND B = ':NOT' AND C = :pa /* :NOR */ AND D = :P_2 "
                      "AND E::TEXT = 'x' &ORDER &FIELD";
    EXPECT_EQ(db::macroNames(sql), (std::vector<std::string>{"shema", "ORDER", "FIELD"}));
    EXPECT_EQ(db::bindNames(sql), (std::vector<std::string>{"PA", "P_2"}));
    EXPECT_EQ(db::bindNames("BEGIN :RESULT := F(:X); END;"), (std::vector<std::string>{"RESULT", "X"}));
}

}  // namespace
