// The online parameters run without the window on the fixture (schema/seed/ClientbookFixture.md),
// read cell by cell by its options; each built twice alike.
#include "ClientbookRunner.h"

#include "OnlineParams.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;
using clientbook::TEXLAmountOnlineParams;

TEST(ClientbookOnlineParamsRules, DaysDatesAndEmptyLimitRows) {
    using Flags = std::vector<std::string>;
    // The answer has seven entries whatever the length of the text: a 1 gives a plus, a 0 gives an
    // empty text, and a short or empty text is filled up with empty entries, so the seven day
    // columns can be written without a length check.
    EXPECT_EQ(TEXLAmountOnlineParams::dayFlags("1010000"), (Flags{"+", "", "+", "", "", "", ""}));
    EXPECT_EQ(TEXLAmountOnlineParams::dayFlags("01"), (Flags{"", "+", "", "", "", "", ""}));
    EXPECT_EQ(TEXLAmountOnlineParams::dayFlags(""), Flags(7));
    // 1 January 1900 stands for no date and prints as empty, just as a null does.
    EXPECT_EQ(TEXLAmountOnlineParams::dateText(V(core::DateTime::fromDate(1900, 1, 1))), "");
    EXPECT_EQ(TEXLAmountOnlineParams::dateText(V()), "");
    EXPECT_EQ(TEXLAmountOnlineParams::dateText(V(core::DateTime::fromDate(2024, 3, 5))),
              "05.03.2024");
    // The time is written only when there is one: the same day at midnight, checked above, gives
    // the date alone.
    EXPECT_EQ(
        TEXLAmountOnlineParams::dateText(V(core::DateTime::fromDateTime(2024, 3, 5, 12, 0, 0, 0))),
        "05.03.2024 12:00:00");
    const V zero(0.0);
    EXPECT_FALSE(TEXLAmountOnlineParams::anyFigure(std::vector<V>(10, zero)));
    // Ten figures with only the last one set, and that one negative: a check that stopped short of
    // the end, or looked for figures above zero, would fail here.
    std::vector<V> one(10, zero);
    one[9] = V(-0.5);
    EXPECT_TRUE(TEXLAmountOnlineParams::anyFigure(one));
}

class ClientbookOnlineParams : public ClientbookRunner {
protected:
    // The border is returned by value, so it stays valid after the workbook opened here is gone.
    // Rows and columns count from 1.
    static sheet::Border bordersOf(const std::string& book, int row, int column) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        return workbook.findSheet("OnlineParams")->format(row, column).border;
    }
};

// Firms 2100 "Онлайн" and 2101 "О'Нил" by the four options: the account's state, its limit rows
// (one non-zero row: the limit part hidden; the apostrophe's firm's rows inserted under it), the
// cards' parameters and limit lines (days, hours, the service's name for an unnamed limit), or one
// block per client.
TEST_F(ClientbookOnlineParams, LayoutsByTheirOptions) {
    const V no(false);
    // The second firm starts at row 25 and its inserted limit rows five rows below, from 30. Most
    // of the expected rows in the tables that follow are these ones moved up by what an option
    // removes.
    const Cells every = {{"C7", "[2100] Онлайн"},
                         {"E7", "01.03.2024"},
                         {"F7", ""},
                         {"G7", "1000"},
                         {"H7", "Y"},
                         {"I7", "N"},
                         {"B14", "7900902100"},
                         {"C14", "A"},
                         {"D14", "Да"},
                         {"E14", "+"},
                         {"F14", ""},
                         {"G14", "+"},
                         {"H14", "05.03.2024"},
                         {"B17", "+"},
                         {"C17", ""},
                         {"D17", "+"},
                         {"I17", "08:00 - 20:00"},
                         {"J17", "Кол"},
                         {"L17", "Топливо"},
                         {"P17", "12.50"},
                         {"L18", "Керосин"},
                         {"B18", "+"},
                         {"C18", "+"},
                         {"D18", ""},
                         {"B20", "7900902101"},
                         {"D20", "Нет"},
                         {"F20", "+"},
                         {"H20", ""},
                         {"H23", "+"},
                         {"J23", "Сум"},
                         {"L23", "Деньги"},
                         {"C25", "[2101] О'Нил"},
                         {"E25", ""},
                         {"H25", "N"},
                         {"J30", "2101"},
                         {"K30", "[2101] О'Нил"},
                         {"M30", "Нил АИ-92"},
                         {"P30", "10.00"},
                         {"M31", ""},
                         {"L32", "Неактивна"},
                         {"M32", "Нил керосин"},
                         {"B34", "7900902102"},
                         {"L37", "Дизель"}};
    // Without the cards the second firm follows at row 14, and its limit rows keep their distance
    // of five: 14 + 5 = 19. The empty B22 and J22 show that nothing comes after them.
    const Cells perClient = {{"C7", "[2100] Онлайн"}, {"E7", "01.03.2024"}, {"B9", ""},
                             {"C14", "[2101] О'Нил"}, {"J19", "2101"},      {"M19", "Нил АИ-92"},
                             {"M21", "Нил керосин"},  {"B22", ""},          {"J22", ""}};
    // A card now takes two rows, 14 to 16, instead of the six from 14 to 20 that its heading and
    // two limit lines needed.
    const Cells noCardLimits = {
        {"B14", "7900902100"},  {"D14", "Да"},           {"B16", "7900902101"},
        {"F16", "+"},           {"C18", "[2101] О'Нил"}, {"M23", "Нил АИ-92"},
        {"M25", "Нил керосин"}, {"B27", "7900902102"},   {"L27", ""}};
    // The five account limit rows are not made at all here, rather than hidden, so the first card
    // moves from row 14 to 9 and the second firm from 25 to 20. That is why this case expects no
    // hidden rows.
    const Cells noAccountLimits = {
        {"C7", "[2100] Онлайн"}, {"B9", "7900902100"},  {"L12", "Топливо"},    {"U12", "50.00"},
        {"W12", "1 000.00"},     {"L13", "Керосин"},    {"B15", "7900902101"}, {"U18", "500.00"},
        {"C20", "[2101] О'Нил"}, {"B22", "7900902102"}, {"J22", ""},           {"L25", "Дизель"}};
    // One limit line of an inactive service falls out of the first card, so the second card moves
    // from row 20 to 19 and the second firm from 25 to 24. M31 is empty because the firm's own
    // inactive row is gone too.
    const Cells activeOnly = {{"L17", "Топливо"},   {"B19", "7900902101"}, {"C24", "[2101] О'Нил"},
                              {"M29", "Нил АИ-92"}, {"Q30", "5"},          {"M31", ""},
                              {"B32", "7900902102"}};
    struct Case {
        const char* name;
        O options;
        const Cells& cells;
        std::vector<int> hidden;
    };
    // The first case passes no options, so it also fixes the defaults: each part is on unless its
    // option is given as false. The other cases switch off one part each.
    const Case cases[] = {
        {"every part", {}, every, {8, 9, 10, 11, 12}},
        {"a block per client", {{"CardInfo", no}}, perClient, {8, 9, 10, 11, 12}},
        {"no card limits", {{"CardLimits", no}}, noCardLimits, {8, 9, 10, 11, 12}},
        {"no account limits", {{"AccountLimits", no}}, noAccountLimits, {}},
        {"active services", {{"InactiveServices", no}}, activeOnly, {8, 9, 10, 11, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(53, c.options, {{2100, 1}, {2101, 1}}, 1, "OnlineParams");
        expectCells(book, "OnlineParams", c.cells);
        EXPECT_EQ(hiddenRows(book, "OnlineParams", 60), c.hidden);
        // The case is known by the address of its table, which works only while Case holds a
        // reference; a copied table would never match and the border checks would be skipped
        // silently. The row numbers below hold for this layout alone.
        if (&c.cells == &every) {
            // The inserted rows: the id and name columns open over the heading's row and under
            // the last row, a thin line over the first row's figures.
            const int j = sheet::columnNumber("J"), k = sheet::columnNumber("K");
            // Row 29 is the heading above the first inserted row, 30, and row 32 is the last
            // inserted one.
            EXPECT_EQ(bordersOf(book, 29, j).top.style, sheet::BorderStyle::None);
            EXPECT_EQ(bordersOf(book, 32, k).bottom.style, sheet::BorderStyle::None);
            EXPECT_EQ(bordersOf(book, 30, sheet::columnNumber("N")).top.style,
                      sheet::BorderStyle::Thin);
        }
    }
}

}  // namespace
}  // namespace clientbooktest
