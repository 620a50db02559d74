// "Оборот по счетам и картам" on the fixture (schema/seed/SummaryFixture.md, "Turnover on
// accounts and cards"): the accounts section from row 9, the card purses with their
// transactions and figures, the money purse's own operations by service below the total.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QRadioButton>

namespace summarytest {
namespace {

const char* const kClientTurnoverSheet = "ClientTurnOver";
const char* const kClientTurnoverReport = "Оборот по счетам и картам";

// Firm 931: two accounts (three movements with the compensation on the main one, one on the
// ДТ account), a card with a money purse (a sale above its price and two purse write-offs of one
// service), an АИ-92 purse without transactions (its zero-date row hidden) and a ДТ purse of
// scheme 2 (the second row of its header and the last two of its footer gone).
TEST_F(SummaryAccounting, AccountsAndCardsWithTwoAccountsAndThreePurses) {
    Window* window = openMarch({"[931] Йота"}, {});
    ASSERT_TRUE(window);
    picturePage(window, kClientTurnoverReport, "summarybook-accountsandcards.png");
    const std::string book = runFromReportPage(window, kClientTurnoverReport);
    ASSERT_FALSE(book.empty());
    expectCells(
        book, kClientTurnoverSheet,
        {// The accounts section: the header once, the main account's block with its movements,
         // sales negated and compensation, then the ДТ account's block after a spacer row.
         {"C4", "Йота"},
         {"C9", "Счет"},
         {"I9", "Реализ."},
         {"C10", ""},
         {"C11", "Основной счёт"},
         {"D12", "Остаток на начало: "},
         {"G12", "500.00"},
         {"D13", "02.03.2024"},
         {"E13", "Пополнение"},
         {"G13", "1 000.00"},
         {"I13", "Да"},
         {"E14", "Компенсация"},
         {"G14", "20.00"},
         {"E15", "На карту"},
         {"G15", "-300.00"},
         {"H15", "7900900031"},
         {"D16", "Итого"},
         {"E16", "Пополнение кошелька"},
         {"G16", "-560.00"},
         {"E17", "Компенсация"},
         {"G17", "20.00"},
         {"D18", "Итого пополнено:"},
         {"G18", "1 000.00"},
         {"D19", "Остаток на конец:"},
         {"G19", "660.00"},
         {"C20", ""},
         {"C21", "Счёт ДТ"},
         {"G22", "0.00"},
         {"D23", "05.03.2024"},
         {"G23", "100.00"},
         {"E24", "Пополнение кошелька"},
         {"G24", "-20.00"},
         {"D25", "Итого пополнено:"},
         {"G25", "100.00"},
         {"G26", "80.00"},
         {"C27", ""},
         // The transactions' head (row 11 of the template), the card, the money purse.
         {"B29", "Дата"},
         {"J29", "Сумма до скидки"},
         {"C30", "7900900031"},
         {"E30", "В работе"},
         {"C31", "Деньги"},
         {"G32", "0.00"},
         {"B33", "06.03.2024"},
         {"C33", "Продажа"},
         {"D33", "АИ-95"},
         {"G33", "10.00"},
         {"H33", "56.00"},
         {"I33", "560.00"},
         {"J33", "550.00"},
         {"C35", "Списание с кошелька"},
         {"I35", "150.00"},
         {"G36", "18.00"},
         {"I36", "960.00"},
         {"J36", "950.00"},
         {"G37", "300.00"},
         {"G38", "-100.00"},
         // The АИ-92 purse: moved onto the card before March, no transaction in it.
         {"C39", "АИ-92"},
         {"G40", "40.00"},
         {"G42", "0.00"},
         {"G44", "40.00"},
         // The ДТ purse of scheme 2: its header's and footer's first rows only.
         {"C45", "ДТ"},
         {"B46", "09.03.2024"},
         {"I46", "1 200.00"},
         {"B47", "Итого по кошельку"},
         {"G47", "20.00"},
         {"B48", "Итого"},
         {"I48", "2 160.00"},
         {"J48", "2 150.00"},
         // The money purse's write-offs by service: one line for the two of АИ-92.
         {"G51", "АИ-92"},
         {"H51", "8.00"},
         {"I51", "400.00"},
         {"J51", "400.00"},
         {"G52", ""},
         {"M33", ""}});
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kClientTurnoverSheet);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->rowHeight(41), 0) << "the zero-date row of the purse without transactions";
    EXPECT_NE(ws->rowHeight(40), 0);
    EXPECT_EQ(formula(book, kClientTurnoverSheet, "G42"), "SUM(G41)");
    close(window);
}

// Firm 901: one account with a postponed top-up and the moves onto and back from the card; no
// sale above its price, so column J (the sum before the discount) goes.
TEST_F(SummaryAccounting, AccountsAndCardsWithoutASurcharge) {
    Window* window = openMarch({"[901] Альфа"}, {});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, kClientTurnoverReport);
    ASSERT_FALSE(book.empty());
    expectCells(
        book, kClientTurnoverSheet,
        {{"G12", "5 299.50"},  {"I14", "Нет"},       {"G14", "700.00"},   {"G15", "-100.00"},
         {"G16", "55.55"},     {"G17", "-1 000.00"}, {"E18", "С карты"},  {"G18", "250.00"},
         {"G19", "-1 544.56"}, {"G20", "55.55"},     {"G21", "5 000.00"}, {"G22", "7 960.49"},
         {"C23", ""},          {"I25", "Сумма"},     {"J25", ""},         {"G28", "2 000.00"},
         {"I33", "10.00"},     {"G34", "40.00"},     {"I34", "2 044.56"}, {"G35", "750.00"},
         {"G36", "2 250.00"},  {"C43", "Керосин"},   {"I49", "5 616.69"}, {"G52", "АИ-92"},
         {"H52", "1.00"},      {"I52", "49.75"},     {"G53", "АИ-95"},    {"I53", "450.25"},
         {"G54", ""}});
    close(window);
}

// Firm 922 with only the confirmed transactions: its one sale is an unconfirmed online one, so
// the table is empty; the report is still made for the account's movement, without the table's
// head and the service block.
TEST_F(SummaryAccounting, AccountsAndCardsWithoutTransactions) {
    Window* window = openMarch({"[922] Дзета"}, {});
    ASSERT_TRUE(window);
    window->findChild<QRadioButton*>("rgOnlineTrnType6Item1")->click();
    const std::string book = runFromReportPage(window, kClientTurnoverReport);
    ASSERT_FALSE(book.empty());
    expectCells(book, kClientTurnoverSheet,
                {{"C11", "Основной счёт"},
                 {"G12", "0.00"},
                 {"D13", "01.03.2024"},
                 {"G13", "1 000.00"},
                 {"G14", "-1 500.00"},
                 {"D15", "Итого пополнено:"},
                 {"G16", "-500.00"},
                 {"B18", ""},
                 {"B19", "Итого"},
                 {"I19", "0.00"},
                 {"B20", ""},
                 {"G21", ""}});
    close(window);
}

TEST(SummaryClientTurnOverTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, kClientTurnoverSheet,
                                           {{"B11", "Дата"},
                                            {"B14", "Кошелек"},
                                            {"B16", "#dateof"},
                                            {"B17", "Итого по кошельку"},
                                            {"M16", "#id_purse"},
                                            {"G23", "##DSSrvTotal.service"},
                                            {"J23", "##DSSrvTotal.before_sumprice"},
                                            {"A27", "#SummaryDataInfo4"},
                                            {"A28", ""}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
