// The statistical reports of balances past a limit, on the fixture's purses (StatFixture.cpp):
// client balances Альфа -1300.00 (money) and -40 (АИ-92), Бета -250.50, Гамма -300.00, Петров
// -99.99, with the limits each test sets.
#include "StatTestSupport.h"

#include "db/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatProblemReports : public stattest::StatTest {
protected:
    void update(const char* sql) {
        session_.execute(sql);
        session_.commit();
    }
    void expectCells(const std::string& book, const char* sheet,
                     const std::vector<std::pair<const char*, const char*>>& cells) {
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << sheet << "!" << address;
    }
};

// Альфа's overdraft of 1000 is passed only by its money balance; the others have none, so any
// negative balance counts. Петров's details hold only his address, after rows with a VAT number.
TEST_F(StatProblemReports, BalancesPastTheOverdraftWithTheClientsDetails) {
    update(
        "UPDATE CLIENT SET OVERDRAFT = 1000, ADRESS = 'Тверская, 1', PASPORT = '45 01 123' "
        "WHERE ID = 1 AND WHO = 1");
    update("UPDATE CLIENT SET ADRESS = 'Москва' WHERE ID = 1 AND WHO = 0");
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Остатки на проблемных счетах");
    ASSERT_FALSE(book.empty());
    expectCells(book, "ProblemScores",
                {{"A8", "Отрицательный остаток"},
                 {"B10", "2"},
                 {"C10", "Бета"},
                 {"C11", "ИНН: 7701000022"},
                 {"E13", "Деньги"},
                 {"F13", "-250.50"},
                 {"C15", "Гамма"},
                 {"C20", "Петров"},
                 {"C21", "  адрес: Москва"},
                 {"F23", "-99.99"},
                 {"A25", "Итого"},
                 {"F25", "-650.49"},
                 {"A27", "Превышен овердрафт"},
                 {"C29", "Альфа"},
                 {"C30", "ИНН: 7701000011  адрес: Тверская, 1  паспорт: 45 01 123"},
                 {"F32", "-1 300.00"},
                 {"F34", "-1 300.00"},
                 {"A36", "Всего"},
                 {"F36", "-1 950.49"}});
}

// Бета passes its first threshold only, Альфа its second; Гамма none and Петров has none set.
TEST_F(StatProblemReports, MoneyBalancesPastTheFirstOrSecondThreshold) {
    update(
        "UPDATE CLIENT SET THRESHOLD_1 = 500, THRESHOLD_2 = 1000, BLOCK_DAY = 3, "
        "BLOCK_MONTH = 10, PHONE = '+7 900 1' WHERE ID = 1 AND WHO = 1");
    update("UPDATE CLIENT SET THRESHOLD_1 = 200, THRESHOLD_2 = 1000 WHERE ID = 2 AND WHO = 1");
    update("UPDATE CLIENT SET THRESHOLD_1 = 500 WHERE ID = 3 AND WHO = 1");
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Остатки на проблемных счетах-2");
    ASSERT_FALSE(book.empty());
    expectCells(book, "ProblemScores2",
                {{"A6", "Превышен первый порог"},
                 {"A9", "2"},
                 {"B9", "Бета"},
                 {"C9", "Деньги"},
                 {"D9", "-250.50"},
                 {"E9", "200.00"},
                 {"H9", "1 000.00"},
                 {"D10", "-250.50"},
                 {"A11", "Превышен второй порог"},
                 {"B14", "Альфа"},
                 {"D14", "-1 300.00"},
                 {"F14", "3"},
                 {"G14", "10"},
                 {"I14", "Иванов"},
                 {"J14", "+7 900 1"},
                 {"B17", "Всего"},
                 {"D17", "-1 550.50"}});
}

// Of March's sales only card 7000001001's of АИ-92 is in a negative purse (Бета's АИ-95 has none);
// the marking column is cleared.
TEST_F(StatProblemReports, TransactionsInNegativePurses) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    const std::string book =
        runFromReportPage(window, "Карты с отрицательными остатками по кошелькам ЭК/ЭКФЦ");
    ASSERT_FALSE(book.empty());
    expectCells(book, "TrnBlncMinus",
                {{"B8", "7000001001"},
                 {"C8", "Водитель 1"},
                 {"C9", "Рубль"},
                 {"A10", ""},
                 {"E10", "АЗС №1"},
                 {"F10", "АИ-92"},
                 {"G10", "Продажа"},
                 {"J10", "48.75"},
                 {"K10", "10.00"},
                 {"L10", "487.50"},
                 {"M10", "-40.00"},
                 {"B11", ""},
                 {"B12", "Итого"},
                 {"L12", "487.50"}});
}

}  // namespace
