// "Анализ расходов клиентов за периоды" on the fixture (schema/seed/SummaryFixture.md, "Spending
// by periods"): February 2024 (the window's period) against March (the page's), each client's
// spending or, by service, its quantities and sums, with the differences.
#include "AccountingTestSupport.h"

#include "widgets/TScrollDateTime.h"

namespace summarytest {
namespace {

// Runs the report once per layout, each time in a newly opened window: the window's period is the
// base, the page's own period is compared with it, and the built sheet is checked cell by cell.
TEST_F(SummaryAccounting, SpendingByPeriods) {
    struct Case {
        const char* name;
        bool byService;
        // Must agree with byService, since each layout fills its own sheet.
        const char* sheet;
        std::vector<const char*> clients;
        Cells cells;
    };
    // Differences are current minus first, percentages relative to the first: 2 044.56 - 2 500.50
    // = -455.94, and -455.94 / 2 500.50 gives -18.23. A first period of 0.00 leaves the percentage
    // empty, as in H8. By service with one client, each service takes three rows (title, client,
    // total), so titles fall on 7, 10, 13, 16 and 19 and the grand total on 22.
    const Case cases[] = {
        {"a row per client",
         false,
         "ComAnalysis",
         {"[901] Альфа", "[905] Дельта"},
         {{"A2", "Первый период: с 01.02.2024 по 29.02.2024"},
          {"A3", "Текущий период: с 01.03.2024 по 31.03.2024"},
          {"A7", "901"},
          {"E7", "2 500.50"},
          {"F7", "2 044.56"},
          {"G7", "-455.94"},
          {"H7", "-18.23"},
          {"A8", "905"},
          {"E8", "0.00"},
          {"F8", "5 921.00"},
          {"G8", "5 921.00"},
          {"H8", ""},
          {"B9", "Итого"},
          {"E9", "2 500.50"},
          {"F9", "7 965.56"},
          {"G9", "5 465.06"}}},
        {"by service",
         true,
         "ComDetalSrvAnalysis",
         {"[901] Альфа"},
         {{"B7", "АИ-92"},
          {"B8", "Альфа"},
          {"C8", "150.50"},
          {"D8", "86.25"},
          {"E8", "-64.25"},
          {"F8", "-42.69"},
          {"G8", "7 344.75"},
          {"H8", "4 206.44"},
          {"I8", "-3 138.31"},
          {"J8", "-42.73"},
          {"B9", "Итого по услуге"},
          {"B10", "АИ-95"},
          {"G11", "1 000.00"},
          {"H11", "450.25"},
          {"B13", "ДТ"},
          {"C14", "0.00"},
          {"D14", "5.00"},
          {"F14", ""},
          {"H14", "300.00"},
          {"J14", ""},
          {"B16", "Керосин"},
          {"H17", "650.00"},
          {"B19", "Товары"},
          {"H20", "10.00"},
          {"B22", "Итого"},
          {"G22", "8 344.75"},
          {"H22", "5 616.69"},
          {"I22", "-2 728.06"},
          {"O8", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch(c.clients, {});
        ASSERT_TRUE(window);
        // Has to follow openMarch, which sets this same period to March.
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 2, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999));
        auto* current = window->findChild<widgets::TScrollDateTime*>("sdtAnilysis");
        ASSERT_TRUE(current);
        current->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        // The end reaches the last millisecond, so sales late on the 31st still count.
        current->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window->findChild<QCheckBox*>("chkDetalSrv")->setChecked(c.byService);
        // One picture is enough, so only the per-client case takes it; picturePage returns to the
        // first tab afterwards.
        if (!c.byService)
            picturePage(window, "Анализ расходов клиентов за периоды", "summarybook-analysis.png");
        const std::string book = runFromReportPage(window, "Анализ расходов клиентов за периоды");
        // A fatal failure here leaves the whole test, so the remaining cases don't run.
        ASSERT_FALSE(book.empty());
        expectCells(book, c.sheet, c.cells);
        close(window);
    }
}

}  // namespace
}  // namespace summarytest
