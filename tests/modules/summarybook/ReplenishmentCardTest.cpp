// "Пополнения и списания кошельков карт в ОЦ" on the fixture (schema/seed/SummaryFixture.md,
// "Card purse top-ups and write-offs").
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

namespace summarytest {
namespace {

const char* const kReplenishmentSheet = "ReplenishmentCard";
const char* const kReplenishmentReport = "Пополнения и списания кошельков карт в ОЦ";

// Firm 901's money purse: two purse write-offs, a move onto the card and one back, the running
// sums restarting at firm 931's purse; each purse's figures from the card balance package.
TEST_F(SummaryAccounting, PurseTopUpsAndWriteOffsWithRunningSums) {
    Window* window = openMarch({"[901] Альфа", "[931] Йота"}, {});
    ASSERT_TRUE(window);
    picturePage(window, kReplenishmentReport, "summarybook-replenishment.png");
    const std::string book = runFromReportPage(window, kReplenishmentReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, kReplenishmentSheet,
                {{"B8", "Альфа"},
                 {"C9", "7900900001"},
                 {"C10", "Деньги"},
                 {"E10", "руб."},
                 // date, operation, money, running top-ups and write-offs
                 {"B11", "08.03.2024"},
                 {"F11", "Списание с кошелька"},
                 {"I11", "-450.25"},
                 {"J11", "0.00"},
                 {"K11", "450.25"},
                 {"I12", "-49.75"},
                 {"K12", "500.00"},
                 {"F13", "Перевод на карту"},
                 {"I13", "1 000.00"},
                 {"J13", "1 000.00"},
                 {"K13", "500.00"},
                 {"F14", "Перевод на счёт"},
                 {"I14", "-250.00"},
                 {"J14", "1 000.00"},
                 {"K14", "750.00"},
                 {"I15", "250.00"},
                 // the card balance package's top-ups and write-offs of March and the purse's
                 // rest before and after it (March's sales of 1 544.56 taken from it)
                 {"E16", "1 000.00"},
                 {"G16", "750.00"},
                 {"E17", "499.50"},
                 {"G17", "-795.06"},
                 {"B18", "Йота"},
                 {"C19", "7900900031"},
                 {"I21", "300.00"},
                 {"J21", "300.00"},
                 {"K21", "0.00"},
                 {"J23", "300.00"},
                 {"K23", "400.00"},
                 {"I24", "-100.00"},
                 {"E25", "300.00"},
                 {"G25", "400.00"},
                 {"E26", "0.00"},
                 {"G26", "-660.00"},
                 {"L13", ""}});
    close(window);
}

TEST(SummaryReplenishmentCardTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kReplenishmentSheet,
                                           {{"B13", "#DATEOF"},
                                            {"G13", "#AMOUNT"},
                                            {"I13", "#SUMPRICE"},
                                            {"L13", "#PURSE_ID"},
                                            {"E16", "#Additional"},
                                            {"G17", "#Out_rest"},
                                            {"L17", "#PURSE_ID"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
