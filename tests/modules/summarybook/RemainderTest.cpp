// "Остаток на р/счетах клиентов" on the fixture (schema/seed/SummaryFixture.md, "Account
// remainders"): each client's account on the date as debit or credit, its average monthly
// spending over the three months up to that day's end, and the totals.
#include "AccountingTestSupport.h"

#include "widgets/TDateTimeSelector.h"

namespace summarytest {
namespace {

TEST_F(SummaryAccounting, AccountRemaindersOnADate) {
    Window* window = openMarch({"[901] Альфа", "[905] Дельта"}, {});
    ASSERT_TRUE(window);
    // The day's last sale (10.00 at 23:59:59) counts.
    window->findChild<widgets::TDateTimeSelector*>("dtsRemainder")
        ->setDate(core::DateTime::fromDate(2024, 3, 31));
    picturePage(window, "Остаток на р/счетах клиентов", "summarybook-remainder.png");
    const std::string book = runFromReportPage(window, "Остаток на р/счетах клиентов");
    ASSERT_FALSE(book.empty());
    expectCells(book, "ComRemainder",
                {{"B2", "31.03.2024"},
                 {"F5", "Средний расход в месяц (за 3 мес.)"},
                 {"A6", "901"},
                 {"B6", "Альфа"},
                 {"D6", "0.00"},
                 {"E6", "7 960.49"},
                 {"F6", "1 515.02"},
                 {"A7", "905"},
                 {"D7", "5 921.00"},
                 {"E7", "0.00"},
                 {"F7", "1 973.67"},
                 {"B8", "Итого"},
                 {"D8", "5 921.00"},
                 {"E8", "7 960.49"}});
    close(window);
}

}  // namespace
}  // namespace summarytest
