// The balance reports with their totals per service, on the fixture's purses and accounts
// (StatFixture.cpp), read back cell by cell.
#include "StatTestSupport.h"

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
                 {"C10", "1001"},
                 {"D10", "Водитель 1"},
                 {"E11", "Деньги"},
                 {"F11", "-1 500.00"},
                 {"E12", "АИ-92"},
                 {"F12", "-40.00"},
                 {"B13", "Бета"},
                 {"C14", "1003"},
                 {"F15", "-250.50"},
                 {"B16", "Гамма"},
                 {"F18", "-300.00"},
                 {"A19", "Частные лица"},
                 {"B20", "Петров"},
                 {"C21", "1004"},
                 {"F22", "-99.99"},
                 {"E24", "Итого по услугам:"},
                 {"E25", "Деньги"},
                 {"F25", "-2 150.49"},
                 {"E26", "АИ-92"},
                 {"F26", "-40.00"},
                 {"E27", ""}});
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
    // Альфа's money: -1500 on card 1001 and +200 on card 1002.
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

}  // namespace
