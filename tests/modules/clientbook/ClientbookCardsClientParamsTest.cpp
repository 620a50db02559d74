// The card parameters run without the window on the fixture (schema/seed/ClientbookFixture.md),
// read cell by cell by its options; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;

// Builds report 57 for two firms under nine option sets and compares the finished sheet with fixed
// expectations. A table of cases drives the single test: the options go into the build, and the
// resulting book is then read for cell texts, hidden rows, zero-width columns and, in one case,
// fills. The helpers open the book anew on each call, so they share no state and can run in any
// order. Most expectations are tied to exact row numbers, so a fixture change that adds a card or
// a limit shifts the rows below it in several lists at once.
class ClientbookCardsClientParams : public ClientbookRunner {
protected:
    // The columns from R to Z without width.
    static std::string narrowColumns(const std::string& book) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("CardsClientParams");
        std::string narrow;
        // Letters are added in column order, so the result compares directly with a string such as
        // "RUVWXYZ", which means that S and T kept their width. The loop handles single letters
        // only and stops before AA.
        for (char c = 'R'; c <= 'Z'; ++c)
            if (ws->columnWidth(sheet::columnNumber(std::string(1, c))) == 0) narrow += c;
        return narrow;
    }
    static sheet::Fill fillOf(const std::string& book, const char* cell) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        // A single address parses as a range of one cell, whose first row and column are the cell
        // itself.
        const sheet::Range at = sheet::Range::parse(cell);
        return workbook.findSheet("CardsClientParams")->format(at.firstRow, at.firstColumn).fill;
    }
};

// Firms 2100 "Онлайн" (online since 01.03.2024) and 2102 "Параметры" by the nine options: per card
// a line per limit, an unnamed row replaced by the card's next (the card's last row listed
// unnamed), a row without a limit of its own showing the card's first row's type, requests and
// hours, the first-limit mark choosing what goes without the purses.
TEST_F(ClientbookCardsClientParams, LinesAndLayoutsByTheirOptions) {
    const V no(false);
    // Six of the nine cases share these texts, because their options hide rows or narrow columns
    // and leave the cells filled. Limits start six rows below the card number (10 to 16, 38 to
    // 44), and the day mask stands two rows below the last limit, so card 10 with two limits has
    // it in row 19 and card 23 with one in row 31. Each mask digit marks one column from E on:
    // "1010000" gives a plus in E20 and G20 and nothing in F20.
    const Cells every = {{"C7", "[2100] Онлайн"},
                         {"E7", "01.03.2024"},
                         {"F7", ""},
                         {"G7", "1000"},
                         {"H7", "Y"},
                         {"I7", "N"},
                         {"B10", "7900902100"},
                         {"C10", "A"},
                         {"D10", "1"},
                         {"B12", "Онлайн А"},
                         {"K14", "05.03.2024"},
                         {"B16", "Топливо"},
                         {"E16", "Да"},
                         {"G16", "08:00 - 20:00"},
                         {"H16", "+"},
                         {"J16", "+"},
                         {"K16", "1"},
                         {"L16", "Кол"},
                         {"R16", "12.50"},
                         {"T16", "0.00"},
                         {"U16", "10.00"},
                         {"X16", "50.00"},
                         {"Z16", "1 000.00"},
                         {"AA16", ""},
                         {"B17", ""},
                         {"E17", "Нет"},
                         {"G17", " - "},
                         {"H17", ""},
                         {"Z17", "200.00"},
                         {"D19", "1010000"},
                         {"E20", "+"},
                         {"F20", ""},
                         {"G20", "+"},
                         {"B23", "7900902101"},
                         {"C23", "B"},
                         {"B29", ""},
                         {"I29", "+"},
                         {"K29", "0"},
                         {"L29", "Сум"},
                         {"X29", "500.00"},
                         {"P29", "500.00"},
                         {"D31", "1111111"},
                         {"K32", "+"},
                         {"C35", "[2102] Параметры"},
                         {"E35", ""},
                         {"H35", "N"},
                         {"B38", "7900902103"},
                         {"C38", "D"},
                         {"B44", "Лимит А"},
                         {"F44", "D"},
                         {"G44", "00:00 - 23:00"},
                         {"H44", ""},
                         {"K44", "0"},
                         {"T44", "0.00"},
                         {"W44", "90.00"},
                         {"Z44", "3 000.00"},
                         {"B45", "Лимит Б"},
                         {"F45", "D"},
                         {"G45", "07:00 - 19:00"},
                         {"H45", "+"},
                         {"I45", "+"},
                         {"J45", ""},
                         {"K45", "1"},
                         {"T45", ""},
                         {"D47", "11111"},
                         {"I48", "+"},
                         {"J48", ""},
                         {"M48", "+"},
                         {"B51", "7900902104"},
                         {"C51", ""},
                         {"D51", "0"},
                         {"B57", "Сумма"},
                         {"O57", "25.50"},
                         {"P57", "50.00"},
                         {"B58", ""},
                         {"G58", "06:00 - 22:00"},
                         {"H58", "+"},
                         {"J58", ""},
                         {"K58", "1"},
                         {"B59", "Дебеты"},
                         {"T59", "1.00"},
                         {"Z59", "12.00"},
                         {"D61", "1111100"}};
    // The mask in D47 stays when the servicing time is off; the day marks from E48 and the hours
    // in L48 go, while the request mark in M48 remains.
    const Cells noTime = {{"D47", "11111"}, {"E48", ""}, {"I48", ""}, {"L48", ""}, {"M48", "+"}};
    const Cells noRequests = {{"E48", "+"}, {"L48", "07:00 - 19:00"}, {"M48", ""}, {"N48", ""}};
    // These are the third and fourth rows below the card number, for example 26 and 27 for the
    // card in row 23. The first card shows a date in K14, so its rows 13 and 14 are not listed.
    // Every case expects at least these rows hidden.
    const std::vector<int> noTransaction = {26, 27, 41, 42, 54, 55};
    // Sorting is needed because the lists are compared element by element: {29, 44, 57} becomes
    // 26, 27, 29, 41, 42, 44, 54, 55, 57. Duplicates are not removed, so pass only rows that are
    // not already in the common list.
    auto with = [&](std::vector<int> more) {
        more.insert(more.end(), noTransaction.begin(), noTransaction.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    const Cells none;
    // The cells are held by reference, so a case keeps the identity of its expectation set, which
    // the loop uses to recognise the case without servicing time.
    struct Case {
        const char* name;
        O options;
        const Cells& cells;
        std::vector<int> hidden;
        std::string narrow;
    };
    // The cases by sum and by debits split the eight limit rows between them: 29, 44, 57 and 16,
    // 17, 45, 58, 59. Without purses, a card that loses all its limit rows also loses the first,
    // second and fifth rows below its number: card 23 loses 24, 25 and 28 with its only limit 29.
    // Card 51 loses just row 58, since 57 and 59 remain.
    const Case cases[] = {
        {"every part", {}, every, noTransaction, ""},
        {"no servicing time", {{"chkServTime", no}}, noTime, noTransaction, ""},
        {"no servicing requests", {{"chkServQuery", no}}, noRequests, noTransaction, ""},
        {"neither time nor requests",
         {{"chkServTime", no}, {"chkServQuery", no}},
         none,
         with({19, 20, 21, 31, 32, 33, 47, 48, 49, 61, 62, 63}),
         ""},
        {"no limits by sum", {{"chkLimitForSumm", no}}, every, with({29, 44, 57}), ""},
        {"no limits by debits", {{"chkLimitForDebet", no}}, every, with({16, 17, 45, 58, 59}), ""},
        {"no purses", {{"chkEK", no}}, every, with({24, 25, 28, 29, 39, 40, 43, 44, 45, 58}), ""},
        {"no balance nor limit sizes",
         {{"chkBalance", no}, {"chkLimitSize", no}},
         every,
         noTransaction,
         "RUVWXYZ"},
        {"no overdraft nor limit kind",
         {{"chkOverdraft", no}, {"chkLimitType", no}},
         every,
         noTransaction,
         "ST"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book =
            build(57, c.options, {{2100, 1}, {2102, 1}}, 1, "CardsClientParams");
        expectCells(book, "CardsClientParams", c.cells);
        // The whole list is compared, so a row hidden in excess fails the case just as one left
        // visible does.
        EXPECT_EQ(hiddenRows(book, "CardsClientParams", 80), c.hidden);
        EXPECT_EQ(narrowColumns(book), c.narrow);
        // This compares addresses, not contents: a copy of the same cells would skip the fill
        // checks. E19 lies in the first firm's mask row and F48 in the second firm's row of marks,
        // so both firms and both kinds of row are covered.
        if (&c.cells == &noTime) {
            // The days and hours print as paper in every card's block.
            EXPECT_EQ(fillOf(book, "F48"), sheet::Fill::solid(0xFFFFFF));
            EXPECT_EQ(fillOf(book, "E19"), sheet::Fill::solid(0xFFFFFF));
        }
    }
}

}  // namespace
}  // namespace clientbooktest
