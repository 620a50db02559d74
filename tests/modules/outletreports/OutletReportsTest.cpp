#include "ModuleHarness.h"

#include "framework/ReportWindow.h"

#include <QRadioButton>
#include <QTableView>

namespace {

class OutletReports : public moduletest::ModuleTest {};

// Marked points grouped by issuer, not in the list's order, with counts: button and page alike.
TEST_F(OutletReports, GroupsTheMarkedPointsByIssuerWithTotalsFromTheButtonAndThePage) {
    framework::ReportWindow* window = openReports("Outletreports.so", "Отчеты по точкам");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Panel5()->isHidden()) << "no report takes a period";
    mark(window->grid(), {0, 5});  // АЗС №1 of Тессарон, АЗС №6 of Сосед
    picture(window, "module-kit-reports.png");
    click(window, "ReportBtn");
    for (const std::string& book :
         {shownReport(), runFromReportPage(window, "Точки по эмитентам")}) {
        const std::pair<const char*, const char*> cells[] = {
            {"A1", "Точки по эмитентам"}, {"A3", "Сосед"},  {"A4", "АЗС №6"}, {"C5", "1"},
            {"A6", "Тессарон"},           {"A7", "АЗС №1"}, {"C8", "1"},      {"C9", "2"}};
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, "ByIssuer", address), text) << address;
        EXPECT_EQ(formula(book, "ByIssuer", "C9"), "SUM(C5,C8)");
    }
    // The filter's choice narrows the list on the server: the points of other issuers.
    window->findChild<QRadioButton*>("OwnFilterItem1")->click();
    EXPECT_EQ(window->grid()->model()->rowCount(), 3);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
