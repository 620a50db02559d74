// "Оборот по обслуживанию-4" on the fixture (schema/seed/SummaryFixture.md, "Servicing of firm
// 905"): every transaction with its point of sale, by client and card or by client.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

namespace summarytest {
namespace {

const char* const kReport = "Оборот по обслуживанию-4";

// By client and card, every point-of-sale column shown, the report's turnover by service at the
// end; no quantity totals in the footers.
TEST_F(SummaryAccounting, ServicingWithPointsOfSaleByCard) {
    Window* window = openMarch({"[905] Дельта"}, {"chkGroupCard", "chkServiceSummary35"});
    ASSERT_TRUE(window);
    picturePage(window, kReport, "summarybook-servicing4.png");
    const std::string book = runFromReportPage(window, kReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, "CardTrnPOS",
                {{"B9", "Дельта"},
                 {"F9", "Договор: Д-905"},
                 {"D10", "7900900005"},
                 {"E10", "Держатель: Держатель"},
                 // date, time, service, price, quantity, sum, point of sale, address, issuer
                 {"B11", "04.03.2024"},
                 {"F11", "АИ-92"},
                 {"G11", "48.50"},
                 {"H11", "20.00"},
                 {"I11", "970.00"},
                 {"J11", "100001"},
                 {"K11", "Трасса М1, км 10"},
                 {"L11", "Тессарон"},
                 {"F13", "Деньги"},
                 {"H13", "500.00"},
                 {"O13", ""},
                 {"B14", "Итого по карте"},
                 {"H14", ""},
                 {"I14", "2 009.00"},
                 {"E15", "Держатель: Кузнецова К.К."},
                 {"J17", "200001"},
                 {"L17", "Сосед"},
                 {"I19", "4 662.00"},
                 {"B20", "Итого по клиенту"},
                 {"I20", "6 671.00"},
                 {"I21", "6 671.00"},
                 // the turnover by service, in the order of the ids
                 {"F24", "Деньги"},
                 {"H24", "500.00"},
                 {"F25", "АИ-92"},
                 {"G25", "30.00"},
                 {"H25", "65.00"},
                 {"I25", "3 280.00"},
                 {"F27", "ДТ"},
                 {"I27", "2 352.00"},
                 {"F28", ""}});
    close(window);
}

// By client: the number and address columns off are deleted, right to left, the name shown; the
// client footer's quantity total on; without the turnover by service the summary starts below
// its block.
TEST_F(SummaryAccounting, ServicingWithPointsOfSaleByClient) {
    Window* window = openMarch({"[905] Дельта"}, {"chkServiceCount35", "chkPOSName"});
    ASSERT_TRUE(window);
    window->findChild<QCheckBox*>("chkGroupCard")->setChecked(false);
    window->findChild<QCheckBox*>("chkPOSNum")->setChecked(false);
    window->findChild<QCheckBox*>("chkAddressPOS")->setChecked(false);
    const std::string book = runFromReportPage(window, kReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, "CardTrnPOS2",
                {{"K8", "Название ТО"},
                 {"L8", "Эмитент"},
                 {"M8", ""},
                 {"G9", "Договор: Д-905"},
                 {"B10", "04.03.2024"},
                 {"D10", "7900900005"},
                 {"E10", "Держатель"},
                 {"I10", "20.00"},
                 {"K10", "АЗС №1"},
                 {"L10", "Тессарон"},
                 {"E12", "Кузнецова К.К."},
                 {"L13", "Сосед"},
                 {"G14", "Деньги"},
                 {"N14", ""},
                 {"B16", "Итого по клиенту"},
                 {"I16", "615.00"},
                 {"J16", "6 671.00"},
                 {"B17", ""},
                 {"J17", ""}});
    close(window);
}

TEST(SummaryCardTrnPosTemplate, CellsTheReportsRelyOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, "CardTrnPOS",
                                           {{"H12", "#AMOUNT"},
                                            {"O12", "#ID_SERVICE"},
                                            {"H13", "#SUM(AMOUNT)"},
                                            {"H14", "#SUM(AMOUNT)"},
                                            {"F18", "##DS_2.SERVICE"},
                                            {"I18", "##DS_2.SUMPRICE"}}),
              std::vector<std::string>{});
    EXPECT_EQ(templates::compareFixedCells(book, "CardTrnPOS2",
                                           {{"I11", "#AMOUNT"},
                                            {"P11", "#ID_SERVICE"},
                                            {"I12", "#SUM(AMOUNT)"},
                                            {"G16", "##DS_2.SERVICE"},
                                            {"J16", "##DS_2.SUMPRICE"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
