// The card turnover by electronic purses (row 14) run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookEpfp : public ClientbookRunner {};

using O = clientbook::ReportOptions;

// Firm 1907: its card's money and ДТ purses with their figures under each (put in, taken out,
// balance) and two purse blocks in the client's footer, the other fourteen hidden. Firm 1906: its
// money sold under two schemes is asked for each scheme on its own (10.00 and 70.00 taken out),
// the card's footer shows scheme 1's; its seventeen purses fill the sixteen blocks, the last
// with purses 16 and 17, nothing hidden. With MARK 0 what was taken out is negative.
TEST_F(ClientbookEpfp, CardPursesWithTheirFiguresAndTheClientsPurseBlocks) {
    const char* sheet = "EPFP";
    const std::string book = build(14, O{}, {{1907, 1}, {1906, 1}}, 1, sheet);
    expectCells(book, sheet, {{"A8", "[1907] Сигма"},  {"C10", "7900900013"}, {"D11", "Деньги"},
                              {"C12", "03.03.2024"},   {"K12", "500.00"},     {"K14", "1 500.00"},
                              {"G15", "300.00"},       {"I15", "1 550.00"},   {"K15", "-1 250.00"},
                              {"D17", "ДТ"},           {"I20", "4.00"},       {"K20", "-4.00"},
                              {"K22", "1 740.00"},     {"F24", "Деньги"},     {"G25", "300.00"},
                              {"I25", "1 550.00"},     {"K25", "-1 250.00"},  {"L25", "250.00"},
                              {"M25", "-1 000.00"},    {"F27", "ДТ"},         {"L28", "-4.00"},
                              {"M28", "-8.00"},        {"F30", ""},           {"G31", ""},
                              {"A71", "[1906] Омега"}, {"C75", "18.03.2024"}, {"L75", "Базовая"},
                              {"L76", "Обычная"},      {"G78", "0.00"},       {"I78", "10.00"},
                              {"K78", "-10.00"}});
    const std::pair<const char*, const char*> omega[] = {{"F162", "Деньги"},
                                                         {"I163", "80.00"},
                                                         {"K163", "-80.00"},
                                                         {"F204", "Шиномонтаж"},
                                                         {"F207", "AdBlue | Керосин | "},
                                                         {"I208", "33.00"},
                                                         {"K208", "-33.00"}};
    for (const auto& [address, text] : omega)
        EXPECT_EQ(cell(book, sheet, address), text) << address;
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(sheet);
    ASSERT_NE(ws, nullptr);
    for (int row : {29, 30, 70}) EXPECT_EQ(ws->isRowHidden(row), row != 29) << row;
    for (int row : {205, 207, 208}) EXPECT_FALSE(ws->isRowHidden(row)) << row;

    setParam("MARK", "0");
    expectCells(build(14, O{}, {{1907, 1}}, 1, sheet), sheet,
                {{"I15", "-1 550.00"}, {"K15", "-1 250.00"}, {"I25", "-1 550.00"}});
}

// A client without transactions in the period makes no report (firm 900's card was withdrawn,
// firm 902's were not served in March); a purse of a card without
// transactions in the period has a line of its own, without figures and hidden, under the card.
TEST_F(ClientbookEpfp, PursesWithoutTransactions) {
    EXPECT_TRUE(tryBuild(14, O{}, {{900, 1}, {902, 1}}).empty());
    const char* sheet = "EPFP";
    const std::string book = build(14, O{}, {{901, 1}}, 1, sheet);
    ASSERT_FALSE(book.empty());
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(sheet);
    ASSERT_NE(ws, nullptr);
    int idle = 0;
    for (int r = 9; r <= 120 && !idle; ++r)
        if (cell(book, sheet, "C" + std::to_string(r)) == "7900900007") idle = r;
    ASSERT_GT(idle, 0) << dump(book, sheet);
    EXPECT_EQ(cell(book, sheet, "D" + std::to_string(idle + 1)), "Деньги");
    EXPECT_EQ(cell(book, sheet, "C" + std::to_string(idle + 2)), "");
    EXPECT_EQ(cell(book, sheet, "F" + std::to_string(idle + 2)), "");
    EXPECT_TRUE(ws->isRowHidden(idle + 2));
}

}  // namespace
}  // namespace clientbooktest
