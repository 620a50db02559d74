// The balance reports with their totals per service, on the fixture's purses and accounts
// (StatFixture.cpp), read back cell by cell.
#include "StatTestSupport.h"

#include "widgets/TNumberEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatBalanceReports : public stattest::StatTest {
protected:
    void expectCells(const std::string& book, const char* sheet,
                     const std::vector<std::pair<const char*, const char*>>& cells) {
        for (auto [address, text] : cells) EXPECT_EQ(cell(book, sheet, address), text) << address;
    }
};

// By cards, grouped by client: the negative purses under their client and card, the totals of
// the two services met (the money -1500 - 250.50 - 300 - 99.99), the other total rows hidden.
TEST_F(StatBalanceReports, DebtorsByCardsUnderTheirClientsWithServiceTotals) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Должники");
    ASSERT_FALSE(book.empty());
    expectCells(book, "CardDebtor",
                {{"A1", "Должники (Статистика).По картам."},
                 {"A8", "Фирмы"},
                 {"B9", "Альфа"},
                 {"C10", "7000001001"},
                 {"D10", "Водитель 1"},
                 {"E11", "Деньги"},
                 {"F11", "-1 500.00"},
                 {"E12", "АИ-92"},
                 {"F12", "-40.00"},
                 {"B13", "Бета"},
                 {"C14", "7000001003"},
                 {"F15", "-250.50"},
                 {"B16", "Гамма"},
                 {"F18", "-300.00"},
                 {"A19", "Частные лица"},
                 {"B20", "Петров"},
                 {"C21", "7000001004"},
                 {"F22", "-99.99"},
                 {"E24", "Итого по услугам:"},
                 {"E25", "Деньги"},
                 {"F25", "-2 150.49"},
                 {"E26", "АИ-92"},
                 {"F26", "-40.00"},
                 {"E27", ""}});
    // The total rows without a service are hidden.
    EXPECT_GT(rowHeight(book, "CardDebtor", 26), 0);
    for (int row : {27, 39}) EXPECT_EQ(rowHeight(book, "CardDebtor", row), 0) << row;
}

// By clients without client groups and with the manager: one line per client and service.
TEST_F(StatBalanceReports, DebtorsByClientsInLinesWithTheManager) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->findChild<QRadioButton*>("RadioGroupDebtorItem1")->setChecked(true);
    window->findChild<QCheckBox*>("chbDebtorsGroupByClient")->setChecked(false);
    window->findChild<QCheckBox*>("chbDebtorsShowManager")->setChecked(true);
    const std::string book = runFromReportPage(window, "Должники");
    ASSERT_FALSE(book.empty());
    // Альфа's money: -1500 on card 7000001001 and +200 on card 7000001002.
    expectCells(book, "ClientDebtor",
                {{"A1", "Должники (Статистика).По клиентам."},
                 {"A8", "Фирмы"},
                 {"C9", "Альфа"},
                 {"D9", "Деньги"},
                 {"E9", "-1 300.00"},
                 {"F9", "Иванов"},
                 {"C10", "Альфа"},
                 {"D10", "АИ-92"},
                 {"E10", "-40.00"},
                 {"C11", "Бета"},
                 {"E11", "-250.50"},
                 {"C12", "Гамма"},
                 {"E12", "-300.00"},
                 {"A13", "Частные лица"},
                 {"C14", "Петров"},
                 {"E14", "-99.99"},
                 {"D16", "Итого по услугам:"},
                 {"D17", "Деньги"},
                 {"E17", "-1 950.49"},
                 {"D18", "АИ-92"},
                 {"E18", "-40.00"}});
}

// Every client's purses and accounts; a purse without an account movement has no account date.
TEST_F(StatBalanceReports, AccountBalancesWithTheirLastMovement) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Остатки на счетах");
    ASSERT_FALSE(book.empty());
    expectCells(book, "BalanceAccount",
                {{"A8", "Фирмы"},
                 {"B9", "Альфа"},
                 {"F10", "Деньги"},
                 {"G10", "-1 300.00"},
                 {"H10", "600.00"},
                 {"I10", "20.03.2024"},
                 {"F11", "АИ-92"},
                 {"G11", "-40.00"},
                 {"H11", ""},
                 {"I11", ""},
                 {"B12", "Бета"},
                 {"G13", "-250.50"},
                 {"H13", "500.00"},
                 {"I13", "05.02.2024"},
                 {"B14", "Гамма"},
                 {"G15", "-300.00"},
                 {"H15", ""},
                 {"A16", "Частные лица"},
                 {"B17", "Петров"},
                 {"H18", "50.00"},
                 {"F19", "АИ-95"},
                 {"G19", "10.00"},
                 {"F21", "Итого по услугам:"},
                 {"F22", "Деньги"},
                 {"G22", "-1 950.49"},
                 {"H22", "1 150.00"},
                 {"F23", "АИ-92"},
                 {"G23", "-40.00"},
                 {"H23", "0.00"},
                 {"F24", "АИ-95"},
                 {"G24", "10.00"},
                 {"F25", ""}});
}

// The second debtors' report with its defaults: the debts from 0 to 99999999 by client kind and
// client, the client's details in its header, each kind's totals per service under it; the
// blocking date, the manager and the comment hidden, no report totals.
TEST_F(StatBalanceReports, SecondDebtorsUnderTheirClientsWithEachKindsTotals) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Должники-2");
    ASSERT_FALSE(book.empty());
    expectCells(book, "Debtor",
                {{"A2", "Диапазон дата с 0 до 99999999"},
                 {"A9", "Фирмы"},
                 {"C11", "Альфа"},
                 {"D11", "+7 900 1"},
                 {"D12", ""},
                 {"I12", "Деньги"},
                 {"J12", "-1 300.00"},
                 {"K12", "02.03.2024"},
                 {"M12", "1 000.00"},
                 {"I13", "АИ-92"},
                 {"J13", "-40.00"},
                 {"K13", ""},
                 {"M13", ""},
                 {"C14", "Бета"},
                 {"J15", "-250.50"},
                 {"K15", "05.02.2024"},
                 {"M15", "500.00"},
                 {"C16", "Гамма"},
                 {"J17", "-300.00"},
                 {"L17", "01.01.2024"},
                 {"B19", "Итого по группе"},
                 {"I20", "Деньги"},
                 {"J20", "-1 850.50"},
                 {"I21", "АИ-92"},
                 {"J21", "-40.00"},
                 {"I22", ""},
                 {"A36", "Частные лица"},
                 {"C38", "Петров"},
                 {"J39", "-99.99"},
                 {"K39", "10.03.2024"},
                 {"M39", "50.00"},
                 {"I42", "Деньги"},
                 {"J42", "-99.99"},
                 {"I43", ""}});
    // The hidden columns and the group's total rows without a service.
    EXPECT_EQ(columnWidth(book, "Debtor", 12), 0);
    EXPECT_EQ(columnWidth(book, "Debtor", 6), 0);
    EXPECT_EQ(columnWidth(book, "Debtor", 5), 0);
    EXPECT_GT(rowHeight(book, "Debtor", 21), 0);
    for (int row : {22, 34, 43, 56}) EXPECT_EQ(rowHeight(book, "Debtor", row), 0) << row;
}

// Debts from 100 to 1000 typed the other way round, one line per purse, with the manager, the
// blocking date and the report's totals: Бета's and Гамма's money.
TEST_F(StatBalanceReports, SecondDebtorsInLinesWithinTheRangeWithTheReportsTotals) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->findChild<widgets::TNumberEdit*>("nedBeginRange")->setValue(1000);
    window->findChild<widgets::TNumberEdit*>("nedEndRange")->setValue(100);
    for (const char* box : {"chbDebitors2NoGroupByClients", "chbDebitors2ShowManagerOfClients",
                            "chbDebitors2ShowBlockedDate", "chbDebitors2ShowTotalByReport"})
        window->findChild<QCheckBox*>(box)->setChecked(true);
    const std::string book = runFromReportPage(window, "Должники-2");
    ASSERT_FALSE(book.empty());
    expectCells(book, "Debtor",
                {{"A2", "Диапазон дата с 100 до 1000"},
                 {"A9", "Фирмы"},
                 {"C11", "Бета"},
                 {"I11", "Деньги"},
                 {"J11", "-250.50"},
                 {"C12", "Гамма"},
                 {"J12", "-300.00"},
                 {"L12", "01.01.2024"},
                 {"I15", "Деньги"},
                 {"J15", "-550.50"},
                 {"I31", "Итого по услугам:"},
                 {"I32", "Деньги"},
                 {"J32", "-550.50"},
                 {"I33", ""}});
    EXPECT_GT(columnWidth(book, "Debtor", 12), 0);
    EXPECT_GT(columnWidth(book, "Debtor", 6), 0);
    EXPECT_EQ(columnWidth(book, "Debtor", 5), 0);
    for (int row : {16, 33, 46}) EXPECT_EQ(rowHeight(book, "Debtor", row), 0) << row;
    EXPECT_GT(rowHeight(book, "Debtor", 32), 0);
}

}  // namespace
