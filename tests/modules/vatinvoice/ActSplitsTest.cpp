// The long-cell splits of the reconciliation acts: which column a template row splits, and the
// splits made once the act is built, from the last row up.
#include "ActSplits.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <gtest/gtest.h>

#include <map>

namespace vatinvoice {
namespace {

// A template row with the values of its cells by column, and the E-larger flag before and after.
struct Case {
    bool second, shortForm;
    int row, column;
    std::map<char, int> cells;  // the row's values by column
    bool eLargerBefore;
    char split;
    bool eLargerAfter;
};

TEST(ActSplits, EachTemplateRowSplitsItsColumnAndTheLargerValueChoosesIt) {
    const Case cases[] = {
        // The first act, full form.
        {false, false, 3, 2, {}, false, 'B', false},
        {false, false, 4, 2, {}, false, 'B', false},
        {false, false, 4, 3, {}, false, 0, false},  // once per row, at column 2
        {false, false, 5, 2, {{'E', 9}, {'G', 1}}, false, 'G', true},
        {false, false, 5, 2, {{'E', 1}, {'G', 9}}, true, 'E', false},
        {false, false, 17, 2, {}, true, 'F', true},  // after a larger E in row 5
        {false, false, 17, 2, {}, false, 'B', false},
        {false, false, 12, 2, {}, false, 0, false},
        // The short form splits nothing.
        {false, true, 3, 2, {}, false, 0, false},
        {false, true, 17, 2, {}, true, 0, true},
        // The second act.
        {true, false, 5, 2, {}, false, 'B', false},
        {true, false, 9, 2, {{'E', 9}, {'G', 1}}, false, 'G', false},
        {true, false, 9, 2, {{'E', 1}, {'G', 9}}, false, 'E', false},
        {true, false, 18, 2, {{'B', 9}, {'G', 1}}, false, 'G', false},
        {true, false, 18, 2, {{'B', 1}, {'G', 9}}, false, 'B', false},
        {true, false, 22, 2, {{'B', 9}, {'F', 1}}, false, 'F', false},
        {true, false, 22, 2, {{'B', 1}, {'F', 9}}, false, 'B', false},
        {true, false, 17, 2, {}, false, 0, false},
    };
    for (const Case& c : cases) {
        bool eLarger = c.eLargerBefore;
        const auto greater = [&](char a, char b) {
            const auto va = c.cells.find(a), vb = c.cells.find(b);
            return (va == c.cells.end() ? 0 : va->second) > (vb == c.cells.end() ? 0 : vb->second);
        };
        EXPECT_EQ(actSplitColumn(c.second, c.shortForm, c.row, c.column, greater, eLarger), c.split)
            << (c.second ? "act 2" : "act 1") << " row " << c.row;
        EXPECT_EQ(eLarger, c.eLargerAfter) << "row " << c.row;
    }
}

// A text of `pieces` parts of 1 000 characters, each but the last ending with ",".
std::string longText(char letter, int pieces) {
    std::string text;
    for (int i = 0; i < pieces; ++i) text += std::string(999, letter) + (i + 1 < pieces ? "," : "");
    return text;
}

// Two long cells on following rows, each split in two: the lower is split first, so the rows
// inserted under the upper one do not move the lower one's text away from its split.
TEST(ActSplits, SplitsFromTheLastRowUpKeepEveryTextInItsOwnRows) {
    sheet::Workbook book;
    sheet::Worksheet& s = book.addSheet("CheckAct");
    for (int row = 3; row <= 4; ++row) s.merge({row, 2, row, 7});
    s.setText(3, 2, longText('a', 2));
    s.setText(4, 2, longText('b', 2));
    s.setText(5, 2, "Сальдо начальное");
    s.setValue(5, 4, 12.5);
    ActSplits splits;
    splits.add(3, 'B');  // in the order the handler meets them
    splits.add(4, 'B');
    splits.apply(s);
    EXPECT_EQ(s.displayText(3, 2), std::string(999, 'a') + ",");
    EXPECT_EQ(s.displayText(4, 2), std::string(999, 'a'));
    EXPECT_EQ(s.displayText(5, 2), std::string(999, 'b') + ",");
    EXPECT_EQ(s.displayText(6, 2), std::string(999, 'b'));
    EXPECT_EQ(s.displayText(7, 2), "Сальдо начальное");
    EXPECT_EQ(s.value(7, 4).number(), 12.5);
    // The inserted rows are merged as the cell they continue.
    EXPECT_EQ(s.mergeArea(4, 2).columnCount(), 6);
    EXPECT_EQ(s.mergeArea(6, 2).columnCount(), 6);
}

// A cell of the cell's size is left as it is.
TEST(ActSplits, AShortTextStaysInItsCell) {
    sheet::Workbook book;
    sheet::Worksheet& s = book.addSheet("CheckAct");
    s.setText(3, 2, "между ООО Ромашка, Москва");
    s.setText(4, 2, "и Фирма 1");
    ActSplits splits;
    splits.add(3, 'B');
    splits.apply(s);
    EXPECT_EQ(s.displayText(3, 2), "между ООО Ромашка, Москва");
    EXPECT_EQ(s.displayText(4, 2), "и Фирма 1");
}

}  // namespace
}  // namespace vatinvoice
