// "Оборотно-сальдовая ведомость" on the fixture (schema/seed/SummaryFixture.md, "Turnover-balance
// sheet"): a row per client, the optional columns deleted, the grand total on request, the
// closing balance without the pending online sale crossing zero.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

namespace summarytest {
namespace {

// Names the sheet both in the finished book and in the template ComReport.xlsx, so a rename has to
// reach the report and the template together.
const char* const kSaldoSheet = "SaldoForPeriod";

// The closing balance follows from the rest of the row: for Альфа the opening credit 7 299.50 less
// 2 144.56 plus 5 055.55 gives the credit 10 210.49. Дзета opens at zero, so 0 - 1 500.00 + 1
// 000.00 lands in the debit column as 500.00.
TEST_F(SummaryAccounting, TurnoverBalanceSheet) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        Cells cells;
    };
    // The same figure sits under different letters in the two cases: the client number in D pushes
    // the later columns one to the right, so the opening credit is F8 without options and G8 with
    // them. The total row adds debits and credits apart instead of netting them: L10 keeps 500.00
    // beside M10's 10 210.49.
    const Case cases[] = {
        {"no option: the client's number, the online and overdraft columns deleted",
         {},
         {{"A8", "1"},
          {"C8", "Альфа"},
          {"D8", ""},
          {"E8", "0.00"},
          {"F8", "7 299.50"},
          {"G8", "2 144.56"},
          {"H8", "5 055.55"},
          {"I8", "0.00"},
          {"J8", "10 210.49"},
          {"K8", ""},
          {"A9", "2"},
          {"C9", "Дзета"},
          {"F9", "0.00"},
          {"G9", "1 500.00"},
          {"H9", "1 000.00"},
          {"I9", "500.00"},
          {"J9", "0.00"}}},
        {"every option",
         {"chkRepSaldoForPeriodTotalSumm", "chkShowNumClient", "chShowOverdraf",
          "chkShowOnlineData"},
         {{"C8", "Альфа"},
          {"D8", "901"},
          {"G8", "7 299.50"},
          {"K8", "10 210.49"},
          {"L8", "0.00"},
          {"M8", "10 210.49"},
          {"N8", "0.00"},
          {"D9", "922"},
          // The pending online sale of 1500.00 turns the debit of 500.00 into a credit of
          // 1000.00; the closing with it stays beside.
          {"J9", "0.00"},
          {"K9", "1 000.00"},
          {"L9", "500.00"},
          {"M9", "0.00"},
          {"N9", "3 000.00"},
          {"C10", "Итого"},
          {"F10", "0.00"},
          {"G10", "7 299.50"},
          {"H10", "3 644.56"},
          {"I10", "6 055.55"},
          {"J10", "0.00"},
          {"K10", "11 210.49"},
          {"L10", "500.00"},
          {"M10", "10 210.49"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[901] Альфа", "[922] Дзета"}, c.options);
        ASSERT_TRUE(window);
        // The picture has one fixed name, so only the case without options takes it.
        if (c.options.empty())
            picturePage(window, "Оборотно-сальдовая ведомость", "summarybook-saldo.png");
        const std::string book = runFromReportPage(window, "Оборотно-сальдовая ведомость");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, kSaldoSheet, "A1"), "Оборотно-сальдовая ведомость (Фирмы)");
        expectCells(book, kSaldoSheet, c.cells);
        close(window);
    }
}

TEST(SummarySaldoTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    // The result lists the mismatches, so an empty vector means that each listed cell holds its
    // placeholder.
    EXPECT_EQ(templates::compareFixedCells(book, kSaldoSheet,
                                           {{"D8", "#ID"},
                                            {"L8", "#debet_online_end"},
                                            {"M8", "#credit_online_end"},
                                            {"N8", "#limit_overdraft"},
                                            {"C16", "#SummaryDataInfo4"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
