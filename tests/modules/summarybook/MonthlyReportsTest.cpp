// "Месячные обороты по услугам" and "Накопленные бонусы" on the fixture
// (schema/seed/SummaryFixture.md, "Monthly turnover and bonuses").
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace summarytest {
namespace {

// Runs the report twice for one firm over a whole year, with and without the option to hide empty
// months, and holds both runs to the same cell values. The option may therefore change column
// widths only: D10 must still read 0.00 for January even when its column is hidden.
TEST_F(SummaryAccounting, MonthlyTurnoverByService) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "empty months hidden" : "every month shown");
        // Both arms of the conditional must have the same type. The braced name deduces
        // std::vector<const char*>, while an empty list gives nothing to deduce from and has to
        // spell the type out.
        Window* window = openMarch({"[901] Альфа"},
                                   hide ? std::vector{"chkHideMonth"} : std::vector<const char*>{});
        ASSERT_TRUE(window);
        // The period is widened to the full year before the run, since the expected cells cover
        // February to April. The end carries the last millisecond of 31 December, so that day
        // counts in full.
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 12, 31, 23, 59, 59, 999));
        if (hide) picturePage(window, "Месячные обороты по услугам", "summarybook-monthly.png");
        const std::string book = runFromReportPage(window, "Месячные обороты по услугам");
        ASSERT_FALSE(book.empty());
        // Firm 901's sales of 2024: February, March and the 1st of April.
        expectCells(book, "SRVTurnoverByMonth",
                    {{"B9", "Альфа"},
                     {"F7", "Февраль"},
                     {"AB7", "Итого"},
                     {"B10", "АИ-92"},
                     {"D10", "0.00"},
                     {"F10", "150.50"},
                     {"G10", "7 344.75"},
                     {"H10", "86.25"},
                     {"I10", "4 206.44"},
                     {"J10", "15.00"},
                     {"K10", "777.00"},
                     {"AB10", "251.75"},
                     {"AC10", "12 328.19"},
                     {"AE10", ""},
                     {"B11", "АИ-95"},
                     {"F11", "18.00"},
                     {"H11", "8.00"},
                     {"AC11", "1 450.25"},
                     {"B12", "ДТ"},
                     {"H12", "5.00"},
                     {"B13", "Товары"},
                     {"I13", "10.00"},
                     {"B14", "Керосин"},
                     {"I14", "650.00"},
                     {"B16", "Итого по клиенту"},
                     {"G16", "8 344.75"},
                     {"I16", "5 616.69"},
                     {"K16", "777.00"},
                     {"AC16", "14 738.44"},
                     {"B18", "Всего"},
                     {"AC18", "14 738.44"}});
        // Without servicing in the run: January (D:E) and May to December (L:AA).
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("SRVTurnoverByMonth");
        ASSERT_TRUE(ws);
        // Twelve months take two columns each, quantity then amount, which makes columns 4 to 27.
        // With hiding on, column 6 (F, February) gives false and must have a width, while column
        // 12 (L, May) gives true and must be 0. With hiding off the right side is false
        // throughout, so no column may be 0.
        for (int column = 4; column <= 27; ++column)
            EXPECT_EQ(ws->columnWidth(column) == 0, hide && (column < 6 || column > 11)) << column;
        close(window);
    }
}

// Runs one report in its two groupings and checks that regrouping moves the rows but not the
// firm's totals, 615.00 units and 89.00 of bonus.
TEST_F(SummaryAccounting, BonusesByServiceAndPointOfSale) {
    for (bool byPos : {false, true}) {
        SCOPED_TRACE(byPos ? "by point of sale" : "by service");
        Window* window = openMarch({"[905] Дельта"}, byPos ? std::vector{"chPOS_BonusOfCard"}
                                                           : std::vector<const char*>{});
        ASSERT_TRUE(window);
        if (byPos) picturePage(window, "Накопленные бонусы", "summarybook-bonuses.png");
        const std::string book = runFromReportPage(window, "Накопленные бонусы");
        ASSERT_FALSE(book.empty());
        // The stand-in's bonus is the discount: firm 905's 89.00 on 615 units.
        const Cells byService = {
            {"B6", "[905] Дельта"}, {"B7", "Деньги"}, {"E7", "500.00"}, {"F7", "0.00"},
            {"B8", "АИ-92"},        {"E8", "65.00"},  {"F8", "30.00"},  {"B9", "АИ-95"},
            {"F9", "11.00"},        {"B10", "ДТ"},    {"F10", "48.00"}, {"B11", "Итого по клиенту"},
            {"E11", "615.00"},      {"F11", "89.00"}, {"B12", "Всего"}, {"F12", "89.00"}};
        // By point of sale the units split as 65.00, 510.00 and 40.00 and the bonus as 30.00,
        // 11.00 and 48.00, again 615.00 and 89.00. The money service adds 500.00 units but no
        // bonus, which is why the second point's footer shows 510.00 against 11.00.
        const Cells byPointOfSale = {{"B6", "[905] Дельта"}, {"B7", "АЗС №1"},
                                     {"B8", "АИ-92"},        {"E8", "65.00"},
                                     {"F8", "30.00"},        {"B9", "Итого по ТО"},
                                     {"B10", "АЗС №2"},      {"B11", "Деньги"},
                                     {"B12", "АИ-95"},       {"B13", "Итого по ТО"},
                                     {"E13", "510.00"},      {"F13", "11.00"},
                                     {"B14", "АЗС №6"},      {"B15", "ДТ"},
                                     {"F16", "48.00"},       {"B17", "Итого по клиенту"},
                                     {"E17", "615.00"},      {"F17", "89.00"},
                                     {"B18", "Всего"}};
        expectCells(book, "BonusOfClientOnPOS", byPos ? byPointOfSale : byService);
        close(window);
    }
}

}  // namespace
}  // namespace summarytest
