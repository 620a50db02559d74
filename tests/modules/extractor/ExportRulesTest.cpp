// The export's rules that need no window: file names by row, structure rows made dBase fields,
// the name maps both ways.
#include "Catalogue.h"
#include "ExportData.h"
#include "ExportRun.h"

#include "core/Error.h"

#include <gtest/gtest.h>

namespace {

using core::DateTime;
using extractor::FileNameInputs;

// One whole month, from its first midnight to its last second; both time parts show up in the
// names, as in 20240101000000_20240131235959.
const DateTime kJanFrom = DateTime::fromDateTime(2024, 1, 1, 0, 0, 0, 0);
const DateTime kJanTo = DateTime::fromDateTime(2024, 1, 31, 23, 59, 59, 0);

// The row number picks the name's pattern, and the inputs supply its numbers. The moment of the
// run is an input too (`now`, row 5), so the expected names don't depend on the clock.
TEST(ExportRules, FileNamesFollowTheRow) {
    struct Case {
        // Designated initialisers: a case sets the inputs that matter to its row, and the others
        // keep their defaults.
        FileNameInputs in;
        const char* main;
        // The second file's name for the kinds that write two files, otherwise empty.
        const char* detail;
    };
    // Row 4 names its file by days of the year: in leap year 2024, 5 March is day 31 + 29 + 5 = 65
    // and 7 March day 67, so 065, 067 and year 24 give 06506724.
    const DateTime mar5 = DateTime::fromDateTime(2024, 3, 5, 14, 0, 0, 0);
    const DateTime mar7 = DateTime::fromDateTime(2024, 3, 7, 9, 30, 0, 0);
    // Paired with a begin in March to show that row 18 takes month and year from the period's end:
    // 0524, not 0324.
    const DateTime may31 = DateTime::fromDateTime(2024, 5, 31, 23, 59, 59, 0);
    // Row 7 joins the branch in two digits with the begin and end days of the year, without the
    // year: 05, 001, 031. Branch 120 gives its bare number instead. `endDateOnly` drops the begin
    // from the name.
    const Case cases[] = {
        {{.row = 0, .begin = kJanFrom, .end = kJanTo}, "exp_20240101000000_20240131235959.dbf", ""},
        {{.row = 0, .begin = kJanFrom, .end = kJanTo, .endDateOnly = true},
         "exp_20240131235959.dbf",
         ""},
        {{.row = 1, .caption = "Оборот по клиентам-2", .begin = kJanFrom, .end = kJanTo},
         "exp_Оборот по клиентам-2_20240101000000_20240131235959.dbf",
         ""},
        // A caption names no other folder.
        {{.row = 2,
          .caption = "../Карты/клиентов",
          .begin = kJanFrom,
          .end = kJanTo,
          .endDateOnly = true},
         "exp_.._Карты_клиентов_20240131235959.dbf",
         ""},
        {{.row = 4, .begin = mar5, .end = mar7}, "06506724.dbf", ""},
        {{.row = 5, .now = DateTime::fromDateTime(2024, 2, 3, 4, 5, 6, 0)},
         "exp_cards_20240203040506.dbf",
         ""},
        {{.row = 7, .begin = kJanFrom, .end = kJanTo, .branch = 120}, "120.dbf", ""},
        {{.row = 7, .begin = kJanFrom, .end = kJanTo, .branch = 5},
         "exp_inter_branch_servicing_operations_05001031.dbf",
         ""},
        {{.row = 9, .begin = kJanFrom, .end = kJanTo}, "exp_turnover_balance_310124.dbf", ""},
        {{.row = 11, .balanceDate = DateTime::fromDateTime(2024, 1, 15, 8, 0, 0, 0)},
         "exp_purses_cards__20240115080000.dbf",
         ""},
        {{.row = 12, .begin = mar5, .end = DateTime::fromDate(2024, 3, 31)},
         "I0324.dbf",
         "AI0324.dbf"},
        {{.row = 17, .begin = mar5, .end = DateTime::fromDate(2024, 3, 31)},
         "I0324_S.dbf",
         "I0324_SDet.dbf"},
        {{.row = 18, .begin = mar5, .end = may31}, "kontr_0524.dbf", "rashodtk_0524.dbf"},
        {{.row = 16, .begin = kJanFrom, .end = kJanTo}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        const extractor::ExportFileNames names = extractor::exportFileNames(c.in);
        EXPECT_EQ(names.main, c.main);
        EXPECT_EQ(names.detail, c.detail);
    }
}

// Type and length text together choose the kind. Numbers and dates then get their kind's fixed
// width, and only text keeps the width it was given.
TEST(ExportRules, StructureRowsBecomeFieldsOfTheirKind) {
    using extractor::ValueKind;
    struct Case {
        const char* type;
        const char* length;
        ValueKind kind;
        int width, decimals;
    };
    // An N without a comma is an integer; 0 or 2 decimals make it currency, while 4 or an
    // unreadable count make it floating. A date ignores its length, and the unknown letter X falls
    // back to text.
    const Case cases[] = {
        {"N", "10", ValueKind::Integer, 19, 0},     {"N", "10,2", ValueKind::Currency, 19, 4},
        {"N", "10, 2", ValueKind::Currency, 19, 4}, {"N", "12,0", ValueKind::Currency, 19, 4},
        {"N", "15,4", ValueKind::Floating, 19, 6},  {"N", "12,x", ValueKind::Floating, 19, 6},
        {"D", "", ValueKind::Date, 8, 0},           {"D", "99", ValueKind::Date, 8, 0},
        {"C", "40", ValueKind::Text, 40, 0},        {"C", "40,0", ValueKind::Text, 40, 0},
        {"X", "7", ValueKind::Text, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.length);
        const extractor::StructureField f = extractor::structureField("F", c.type, c.length);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.file.width, c.width);
        EXPECT_EQ(f.file.decimals, c.decimals);
    }
    // Text has no fixed width to fall back on, so a length that is no number, or is empty, throws;
    // a date accepts the empty one.
    EXPECT_THROW(extractor::structureField("F", "C", "сорок"), core::Error);
    EXPECT_THROW(extractor::structureField("F", "C", ""), core::Error);
}

TEST(ExportRules, NameMapsTranslateBothWaysFirstMatchFirst) {
    // Each pair holds the source's name, then the file's. LIT stands twice so that the way back
    // has to choose: AMOUNT, the earlier pair, wins over X.
    const extractor::NameMap map = {
        {"POS_ID", "AZSCODE"}, {"AMOUNT", "LIT"}, {"DENSITY", "DENS"}, {"X", "LIT"}};
    EXPECT_EQ(extractor::fileFieldName(map, "POS_ID"), "AZSCODE");
    EXPECT_EQ(extractor::fileFieldName(map, "pos_id"), "pos_id");  // exact matches only
    // A name the map doesn't hold passes through unchanged, here and on the way back.
    EXPECT_EQ(extractor::fileFieldName(map, "SRV_ID"), "SRV_ID");
    EXPECT_EQ(extractor::sourceFieldName(map, "LIT"), "AMOUNT");
    EXPECT_EQ(extractor::sourceFieldName(map, "DENS"), "DENSITY");
    EXPECT_EQ(extractor::sourceFieldName(map, "SRV_ID"), "SRV_ID");
}

}  // namespace
