// "Сверка расчетов" on the fixture (schema/seed/SummaryFixture.md, "Settlement check"): per client
// its top-ups and sales of March 2024 by kind and day, a quantity and a sum per active service
// (the first ten of the seventeen; firm 921's Масло, the eleventh, has no column).
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

namespace summarytest {
namespace {

const char* const kCheckSettlementSheet = "CheckSettlement";

TEST_F(SummaryAccounting, SettlementCheckByKindAndDay) {
    Window* window = openMarch({"[921] Эпсилон", "[922] Дзета"}, {});
    ASSERT_TRUE(window);
    picturePage(window, "Сверка расчетов", "summarybook-checksettlement.png");
    const std::string book = runFromReportPage(window, "Сверка расчетов");
    ASSERT_FALSE(book.empty());
    expectCells(book, kCheckSettlementSheet,
                {{"B1", "Сверка расчетов Тессарон с клиентами (Фирмы)"},
                 {"B9", "Эпсилон"},
                 {"D10", "Деньги"},
                 {"F10", "АИ-92"},
                 {"V10", "Услуги мойки"},
                 {"W11", "Сумма"},
                 {"X10", ""},
                 // The top-ups of the 1st: 100 units times the service's id, money 100.00.
                 {"B12", "Пополнение"},
                 {"C13", "01.03.2024"},
                 {"D13", "100.00"},
                 {"E13", "100.00"},
                 {"F13", "200.00"},
                 {"G13", "0.00"},
                 {"V13", "1 000.00"},
                 {"W13", "0.00"},
                 {"X13", ""},
                 {"B14", "Итого"},
                 {"D14", "100.00"},
                 {"V14", "1 000.00"},
                 // The sales: АИ-95 on the 10th, АИ-92 on the 11th.
                 {"B15", "Реализация"},
                 {"C16", "10.03.2024"},
                 {"F16", "0.00"},
                 {"H16", "10.00"},
                 {"I16", "520.00"},
                 {"C17", "11.03.2024"},
                 {"F17", "5.00"},
                 {"G17", "250.00"},
                 {"H17", "0.00"},
                 {"B18", "Итого"},
                 {"F18", "5.00"},
                 {"G18", "250.00"},
                 {"H18", "10.00"},
                 {"I18", "520.00"},
                 // Firm 922: the money paid in and the online sale not confirmed yet.
                 {"B19", "Дзета"},
                 {"B22", "Пополнение"},
                 {"C23", "01.03.2024"},
                 {"D23", "1 000.00"},
                 {"E23", "1 000.00"},
                 {"B25", "Реализация"},
                 {"C26", "20.03.2024"},
                 {"F26", "30.00"},
                 {"G26", "1 500.00"},
                 {"B27", "Итого"},
                 {"G27", "1 500.00"},
                 {"B28", "Примечание"}});
    close(window);
}

TEST(SummaryCheckSettlementTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kCheckSettlementSheet,
                                           {{"C14", "#DATEOF"},
                                            {"D14", "#AMOUNT_1"},
                                            {"E14", "#SUMPRICE_1"},
                                            {"V14", "#AMOUNT_10"},
                                            {"W14", "#SUMPRICE_10"},
                                            {"D10", "#NAME_SERVICE_1"},
                                            {"V10", "#NAME_SERVICE_10"},
                                            {"B18", "#SummaryDataInfo1"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
