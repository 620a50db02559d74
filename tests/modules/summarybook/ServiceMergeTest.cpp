// "Оборот по услугам-2" on the fixture (schema/seed/SummaryFixture.md, "Service turnover with the
// services as columns").
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

namespace summarytest {
namespace {

const char* const kServiceMergeSheet = "ComMerge";
const char* const kServiceMergeReport = "Оборот по услугам-2";

// Every active service a column from F on, in the order of their ids; firm 951, not served, kept
// with zeros; firm 901's sale of Керосин (not active, no column) left out of its total and named
// under the report.
TEST_F(SummaryAccounting, ServicesAsColumnsWithQuantitiesAndSums) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта", "[951] Каппа"}, {});
    ASSERT_TRUE(window);
    picturePage(window, kServiceMergeReport, "summarybook-servicemerge.png");
    const std::string book = runFromReportPage(window, kServiceMergeReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, kServiceMergeSheet,
                {{"F8", "Деньги"},
                 {"G8", "АИ-92"},
                 {"V8", "Пропан"},
                 {"W8", ""},
                 {"A9", "901"},
                 {"B9", "Альфа"},
                 {"G9", "86.25"},
                 {"H9", "8.00"},
                 {"J9", "5.00"},
                 {"N9", "1.00"},
                 {"D10", "4 966.69"},
                 {"G10", "4 206.44"},
                 {"H10", "450.25"},
                 {"J10", "300.00"},
                 {"N10", "10.00"},
                 {"A11", "905"},
                 {"F11", "500.00"},
                 {"G11", "65.00"},
                 {"J11", "40.00"},
                 {"D12", "6 671.00"},
                 {"F12", "500.00"},
                 {"J12", "2 352.00"},
                 {"A13", "951"},
                 {"G13", "0.00"},
                 {"D14", "0.00"},
                 {"B15", "Итого"},
                 {"G15", "151.25"},
                 {"H15", "18.00"},
                 {"D16", "11 637.69"},
                 {"G16", "7 486.44"},
                 {"H16", "989.25"},
                 {"A25", "Не показаны обороты по неактивным услугам: [901] Альфа - 17"}});
    close(window);
}

// Quantities only, clients without servicing dropped: one row per client, no sums, the sums'
// totals gone.
TEST_F(SummaryAccounting, ServicesAsColumnsQuantitiesOnly) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта", "[951] Каппа"}, {"chkAmountOnly"});
    ASSERT_TRUE(window);
    window->findChild<QCheckBox*>("chkShowClnNoSrv")->setChecked(false);
    const std::string book = runFromReportPage(window, kServiceMergeReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, kServiceMergeSheet,
                {{"A9", "901"},
                 {"G9", "86.25"},
                 {"A10", "905"},
                 {"G10", "65.00"},
                 {"E10", "кол-во"},
                 {"B11", "Итого"},
                 {"G11", "151.25"},
                 {"H11", "18.00"},
                 {"D12", ""},
                 {"G12", ""}});
    close(window);
}

TEST(SummaryServiceMergeTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kServiceMergeSheet,
                                           {{"F8", ""},
                                            {"F11", ""},
                                            {"F12", ""},
                                            {"F15", ""},
                                            {"F16", ""},
                                            {"D12", "#CLIENT_TOTAL"},
                                            {"D16", "#SUM(CLIENT_TOTAL)"},
                                            {"G8", ""}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
