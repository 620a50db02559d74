/*
 * Opens the card turnover window, checks that the report is refused while nothing is marked, then
 * marks two clients and runs it for February 2024. The report is produced once by the button and
 * once from the report page, and both workbooks go through the same cell checks.
 */
#include "ModuleHarness.h"

#include "framework/ReportWindow.h"

namespace {

class CardTurnover : public moduletest::ModuleTest {};

// Each card of the marked clients with its sales in February (none: a row of zeros), by client
// with totals: button and page alike; nothing marked is refused.
TEST_F(CardTurnover, SumsTheMarkedClientsCardsOverThePeriodFromTheButtonAndThePage) {
    framework::ReportWindow* window = openReports("Cardturnover.so", "Обороты карт");
    ASSERT_TRUE(window);
    click(window, "ReportBtn");
    // This click has to come before the marking below, as the refusal depends on no client being
    // marked.
    EXPECT_EQ(messages().messages.at(0).text, "Не выделены записи для отчетов");
    // February 2024 has 29 days, and the query's BETWEEN includes both ends, so the last
    // millisecond of the 29th takes in that whole day.
    setPeriod(window, core::DateTime::fromDate(2024, 2, 1),
              core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999));
    mark(window->grid(), {0, 1});  // Фирма 1 and Фирма 2, four cards each
    click(window, "ReportBtn");
    // A braced list is evaluated from left to right, so the button's workbook is fetched before
    // the page runs the report again.
    for (const std::string& book :
         {shownReport(), runFromReportPage(window, "Обороты карт клиентов")}) {
        // Rows 4 to 7 hold the first client's cards and row 8 its total; rows 10 to 13 and 14 do
        // the same for the second, and row 15 is the grand total.
        const std::pair<const char*, const char*> cells[] = {{"A1", "Обороты карт клиентов"},
                                                             {"A3", "Фирма 1"},
                                                             {"A4", "7000000001"},
                                                             {"B4", "9"},
                                                             {"C4", "82418.4"},
                                                             {"B6", "0"},
                                                             {"C6", "0"},
                                                             {"B8", "20"},
                                                             {"A9", "Фирма 2"},
                                                             {"A13", "7000000008"},
                                                             {"B15", "40"},
                                                             {"C15", "265103.24"}};
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, "Turnover", address), text) << address;
        // The grand total adds the two client totals, not the card rows: 20 + 20 = 40.
        EXPECT_EQ(formula(book, "Turnover", "B15"), "SUM(B8,B14)");
    }
}

}  // namespace
