// "Остатки на картах" on the fixture (schema/seed/SummaryFixture.md): the cards' opening
// balance, what was served from them and their closing balance, a column per active service,
// the columns whose totals are all 0 hidden.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace summarytest {
namespace {

const char* const kCardBalanceSheet = "ComCardBalance";

TEST_F(SummaryAccounting, CardBalancesByService) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
    ASSERT_TRUE(window);
    picturePage(window, "Остатки на картах", "summarybook-cardbalances.png");
    const std::string book = runFromReportPage(window, "Остатки на картах");
    ASSERT_FALSE(book.empty());
    // Firm 901's money: 2000.00 on its card at the start, 1000.00 moved onto it, 250.00 back,
    // 500.00 served (450.25 and 49.75); firm 905 paid every sale from its account.
    const std::vector<std::string> kinds = {"Остаток на картах на начало", "Выбрано с карт",
                                            "Остаток на конец"};
    std::vector<std::string> columnB = {"Альфа", ""};
    columnB.insert(columnB.end(), kinds.begin(), kinds.end());
    columnB.insert(columnB.end(), {"Дельта", ""});
    columnB.insert(columnB.end(), kinds.begin(), kinds.end());
    columnB.push_back("Итого");
    columnB.insert(columnB.end(), kinds.begin(), kinds.end());
    expectColumnB(book, kCardBalanceSheet, columnB);
    expectCells(book, kCardBalanceSheet,
                {{"A1", "Остатки на картах (Фирмы)"},
                 {"B7", "Фирма"},
                 {"C7", "Деньги"},
                 {"D7", "АИ-92"},
                 {"R7", "AdBlue"},
                 {"S7", "Пропан"},
                 {"A8", "901"},
                 {"C10", "2 000.00"},
                 {"C11", "500.00"},
                 {"C12", "2 250.00"},
                 {"D12", "0.00"},
                 {"A13", "905"},
                 {"C15", "0.00"},
                 {"C17", "0.00"},
                 {"C19", "2 000.00"},
                 {"C20", "500.00"},
                 {"C21", "2 250.00"},
                 {"S21", "0.00"},
                 {"T7", ""}});
    // Only money moved on the cards: every other service's column is hidden.
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kCardBalanceSheet);
    ASSERT_TRUE(ws);
    EXPECT_GT(ws->columnWidth(3), 0.0);
    for (int column = 4; column <= 19; ++column) EXPECT_EQ(ws->columnWidth(column), 0.0) << column;
    close(window);
}

TEST(SummaryCardBalanceTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kCardBalanceSheet,
                                           {{"B7", "#ClientTitle"},
                                            {"C7", ""},
                                            {"C11", ""},
                                            {"B14", "#TypeName1"},
                                            {"C16", ""},
                                            {"D7", ""}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
