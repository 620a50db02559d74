// The turnover by client category: the services met become blocks of four columns, the template
// widened by one block per service.
#include "StatTestSupport.h"

#include "db/Session.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace {

class StatCategory : public stattest::StatTest {
protected:
    void SetUp() override {
        StatTest::SetUp();
        // Альфа "Золото" all along; Бета "Серебро" in March and "Золото" only from April;
        // Петров without a category.
        for (const char* sql :
             {"DELETE FROM CATEGORY_HISTORY", "DELETE FROM CATEGORY",
              "INSERT INTO CATEGORY (ID, NAME) VALUES (1, 'Золото'), (2, 'Серебро')",
              "INSERT INTO CATEGORY_HISTORY (ID, ID_CLIENT, WHO, ID_CATEGORY, DATE_FROM) VALUES "
              "(1, 1, 1, 1, '2024-01-01 00:00:00.000'), (2, 2, 1, 2, '2024-01-01 00:00:00.000'), "
              "(3, 2, 1, 1, '2024-04-10 00:00:00.000')"})
            session_.execute(sql);
        session_.commit();
    }
    // A sale at the own point of sale `pos` in March.
    void sale(int id, int pos, int client, int who, int service, double price, double amount) {
        session_.execute(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
            "BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE) VALUES (:ID, :G, "
            "'2024-03-05 10:00:00.000', '2024-03-05 10:00:00.000', 101, :C, :W, 1, 1, :P, :S, 1, "
            "1, "
            ":A, :PR, :SUM, :PR, :SUM)",
            {{"ID", id},
             {"G", "C" + std::to_string(id)},
             {"C", client},
             {"W", who},
             {"P", pos},
             {"S", service},
             {"A", amount},
             {"PR", price},
             {"SUM", price * amount}});
        session_.commit();
    }
    std::string run() {
        framework::ReportWindow* window = openStat();
        if (!window) return {};
        return runFromReportPage(window, "Оборот по категориям с учетом смен на терминале");
    }
};

// Three services: money, АИ-92 and АИ-95 in blocks D..G, H..K and L..O, the row's sum in P; two
// sales of one point, category, service and price make one line; April's category change of
// Бета does not count.
TEST_F(StatCategory, ThreeServicesMakeThreeBlocksCheckedCellByCell) {
    sale(11, 1, 1, 0, 1, 1, 100);    // Петров, money
    sale(12, 1, 1, 1, 2, 48.75, 2);  // Альфа again at the fixture's price
    sale(13, 1, 1, 1, 3, 53.55, 1);  // Альфа, АИ-95
    const std::string book = run();
    ASSERT_FALSE(book.empty());
    const std::pair<const char*, const char*> cells[] = {
        {"D6", "Деньги"},    {"H6", "АИ-92"},   {"L6", "АИ-95"},
        {"P6", "Итого"},     {"A8", "АЗС №1"},  {"B10", "Без категории"},
        {"D11", "1.00"},     {"E11", "1"},      {"F11", "100.00"},
        {"G11", "100.00"},   {"P11", "100.00"}, {"B12", "Итого по категории"},
        {"G12", "100.00"},   {"B13", "Золото"}, {"H14", "48.75"},
        {"I14", "2"},        {"J14", "12.00"},  {"K14", "585.00"},
        {"L14", "53.55"},    {"M14", "1"},      {"N14", "1.00"},
        {"O14", "53.55"},    {"P14", "638.55"}, {"A16", "Итого по ТО"},
        {"K16", "585.00"},   {"P16", "738.55"}, {"A17", "АЗС №2"},
        {"B19", "Серебро"},  {"L20", "53.55"},  {"N20", "5.00"},
        {"O20", "267.75"},   {"P20", "267.75"}, {"A23", "Итого"},
        {"G23", "100.00"},   {"K23", "585.00"}, {"O23", "321.30"},
        {"P23", "1 006.30"}, {"Q23", ""}};
    for (auto [address, text] : cells)
        EXPECT_EQ(cell(book, "TurnoverByCategory", address), text) << address;
}

// The template keeps its design for one service and grows by four columns per further service:
// the last block starts in column 4n, the row's sum follows it in column 4n + 4.
TEST_F(StatCategory, TheSheetWidensByOneBlockPerService) {
    struct Row {
        int services;
        const char* lastBlock;
        const char* lastService;
        const char* sumColumn;
        const char* total;  // 10 × (1 + 2 + ... + n)
    };
    const Row rows[] = {{1, "D", "Деньги", "H", "10.00"},
                        {3, "L", "АИ-95", "P", "60.00"},
                        {12, "AV", "Омыватель", "AZ", "780.00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.services);
        session_.execute("DELETE FROM TRN");
        session_.commit();
        for (int s = 1; s <= row.services; ++s) sale(100 + s, 1, 1, 1, s, 10, s);
        const std::string book = run();
        ASSERT_FALSE(book.empty());
        auto at = [&](const std::string& column, int r) {
            return cell(book, "TurnoverByCategory", column + std::to_string(r));
        };
        EXPECT_EQ(at("D", 6), "Деньги");
        EXPECT_EQ(at(row.lastBlock, 6), row.lastService);
        EXPECT_EQ(at(row.sumColumn, 6), "Итого");
        EXPECT_EQ(at(row.sumColumn, 11), row.total);
        EXPECT_EQ(at(row.sumColumn, 14), row.total) << "the summary's sum";
    }
}

}  // namespace
