// The card operations (row 21) run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "CardOperations.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookCardOperations : public ClientbookRunner {
protected:
    // The row of the totals' heading ("Итоги по услугам" in D), 0 for none.
    static int totalsRow(const std::string& book, const char* sheet) {
        for (int r = 9; r <= 60; ++r)
            if (cell(book, sheet, "D" + std::to_string(r)) == "Итоги по услугам") return r;
        return 0;
    }
};

using O = clientbook::ReportOptions;

TEST(ClientbookVat, VatContainedInASum) {
    struct Case {
        double rate, sum, vat;
    } const cases[] = {{20, 120, 20}, {20, 500, 83.33}, {10, 110, 10}, {0, 500, 0}, {20, -60, -10}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(clientbook::VatOf(c.rate, c.sum), c.vat) << c.sum;
}

// Firms 905 and 1907 in March, each with its own opening money balance (0.00 and 2000.00). The
// moves of money onto the card and back have no point of sale; a sale from money fills M, one
// from the service's own purse N; the points of sale by number, their address column hidden
// and empty. The totals: one line per service and price, the VAT contained in what was paid.
TEST_F(ClientbookCardOperations, OperationsByCardWithTheirOpeningBalanceAndServiceTotals) {
    const char* sheet = "CardClientsOperations";
    const std::string book =
        build(21, O{{"ServiceTotals", V(true)}, {"Vat", V(true)}}, {{905, 1}, {1907, 1}}, 1, sheet);
    expectCells(book, sheet,
                {{"H7", "№ АЗС"},
                 {"A9", "[905] Дельта"},
                 {"M9", "0.00"},
                 {"C10", "7900900005"},
                 {"E10", "Держатель"},
                 {"H11", "1"},
                 {"I11", ""},
                 {"M11", "970.00"},
                 {"J13", "Деньги"},
                 {"L13", "500.00"},
                 {"N18", "750.00"},
                 {"M18", ""},
                 {"M23", "6 421.00"},
                 {"N23", "750.00"},
                 {"A24", "[1907] Сигма"},
                 {"M24", "2 000.00"},
                 {"E26", "Перевод на карту"},
                 {"F26", "300.00"},
                 {"H26", ""},
                 {"J26", ""},
                 {"H27", "1"},
                 {"E30", "Возврат на счёт"},
                 {"G30", "50.00"}});
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(sheet);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->columnWidth(sheet::columnNumber("I")), 0);
    // Sigma's card, its client, the report; then the totals from the summary's block on.
    const int totals = totalsRow(book, sheet);
    ASSERT_EQ(totals, 35) << dump(book, sheet);
    auto at = [&](const char* column, int offset) {
        return std::string(column) + std::to_string(totals + offset);
    };
    const std::pair<std::string, const char*> lines[] = {{at("C", -2), "Итого:"},
                                                         {at("F", -2), "300.00"},
                                                         {at("G", -2), "50.00"},
                                                         {at("M", -2), "7 921.00"},
                                                         {at("N", -2), "990.00"},
                                                         {at("D", 1), "Услуга"},
                                                         {at("E", 1), "Цена"},
                                                         {at("F", 1), "Количество"},
                                                         {at("G", 1), "Сумма деньгами"},
                                                         {at("H", 1), "Из кошелька услуги"},
                                                         {at("I", 1), "НДС"},
                                                         {at("J", 1), ""},
                                                         {at("D", 2), "Деньги"},
                                                         {at("E", 2), ""},
                                                         {at("E", 3), "1.00"},
                                                         {at("F", 3), "500.00"},
                                                         {at("I", 3), "83.33"},
                                                         {at("D", 4), "Итого:"},
                                                         {at("D", 5), "АИ-92"},
                                                         {at("E", 6), "0.00"},
                                                         {at("G", 6), "500.00"},
                                                         {at("E", 7), "48.50"},
                                                         {at("E", 8), "50.00"},
                                                         {at("F", 8), "45.00"},
                                                         {at("G", 8), "1 500.00"},
                                                         {at("H", 8), "750.00"},
                                                         {at("I", 8), "375.00"},
                                                         {at("E", 9), "52.00"},
                                                         {at("D", 10), "Итого:"},
                                                         {at("E", 10), ""},
                                                         {at("F", 10), "105.00"}};
    for (const auto& [address, text] : lines)
        EXPECT_EQ(cell(book, sheet, address), text) << address;
}

// With the discounts the sums of each sale are on the other sheet, the point of sale's own price
// splits a price's line (50.00 at 51.00 and at 52.00), a sale from the service's purse counts as
// paid, and the second sum is the value before the discount. The holder history puts each holder
// in its own group, none on the card's line; names and addresses of the points of sale.
TEST_F(ClientbookCardOperations, DiscountsSplitPricesByThePointOfSalesPrice) {
    const char* sheet = "CardClientsOperations2";
    expectCells(build(21,
                      O{{"ServiceTotals", V(true)},
                        {"Vat", V(true)},
                        {"Discounts", V(true)},
                        {"HolderHistory", V(true)},
                        {"PosNameAndAddress", V(true)},
                        {"ClientContract", V(true)}},
                      {{1907, 1}}, 1, sheet),
                sheet,
                {{"H7", "Название АЗС"},
                 {"E9", "Договор: С-1907"},
                 {"N9", "2 000.00"},
                 {"C10", "7900900013"},
                 {"E10", ""},
                 {"E11", "Иванов И.И."},
                 {"H13", "АЗС №1"},
                 {"I13", "Трасса М1, км 10"},
                 {"L13", "51.00"},
                 {"N13", "500.00"},
                 {"O13", "508.00"},
                 {"P13", "8.00"},
                 {"C15", "Итого по держателю:"},
                 {"O15", "1 528.00"},
                 {"E16", "Сигма"},
                 {"N17", "240.00"},
                 {"H18", ""},
                 {"N22", "1 740.00"},
                 {"D24", "Итоги по услугам"},
                 {"F25", "Цена на АЗС"},
                 {"I25", "Сумма на АЗС"},
                 {"L25", "НДС"},
                 {"D26", "АИ-92"},
                 {"F27", "51.00"},
                 {"K27", "510.00"},
                 {"L27", "83.33"},
                 {"F28", "52.00"},
                 {"L28", "166.67"},
                 {"D29", "Итого:"},
                 {"H29", "1 500.00"},
                 {"I29", "1 528.00"},
                 {"L29", "250.00"},
                 {"H31", "240.00"},
                 {"D33", "Итого за период:"},
                 {"H33", "1 740.00"},
                 {"I33", "1 768.00"},
                 {"J33", "28.00"},
                 {"K33", "1 790.00"},
                 {"L33", "290.00"}});
}

// The totals' columns follow the switches; without the totals their block goes.
TEST_F(ClientbookCardOperations, TotalsColumnsFollowTheSwitches) {
    struct Case {
        bool discount, vat;
        std::vector<std::string> captions;  // from D
    } const cases[] = {
        {false,
         false,
         {"Услуга", "Цена", "Количество", "Сумма деньгами", "Из кошелька услуги", ""}},
        {true,
         false,
         {"Услуга", "Цена", "Цена на АЗС", "Количество", "Сумма", "Сумма на АЗС", "Скидка",
          "Стоимость на АЗС", ""}},
    };
    for (const Case& c : cases) {
        const char* sheet = c.discount ? "CardClientsOperations2" : "CardClientsOperations";
        const std::string book = build(
            21, O{{"ServiceTotals", V(true)}, {"Vat", V(c.vat)}, {"Discounts", V(c.discount)}},
            {{1907, 1}}, 1, sheet);
        const int captions = totalsRow(book, sheet) + 1;
        ASSERT_GT(captions, 1) << dump(book, sheet);
        for (std::size_t i = 0; i < c.captions.size(); ++i)
            EXPECT_EQ(cell(book, sheet, sheet::columnName(4 + int(i)) + std::to_string(captions)),
                      c.captions[i])
                << c.discount << " " << i;
    }
    const char* sheet = "CardClientsOperations";
    expectCells(build(21, O{}, {{1907, 1}}, 1, sheet), sheet,
                {{"C18", "Итого:"},
                 {"D20", ""},
                 {"D21", ""},
                 {"A22", "Примечание"},
                 {"A24", "Суммы указаны в валюте: руб."}});
}

// Unconfirmed online operations only: the fixture has none, and the moves of money are not
// online operations, so there is nothing to report.
TEST_F(ClientbookCardOperations, UnconfirmedOnlineOnlyLeavesOutTheRest) {
    EXPECT_TRUE(tryBuild(21, O{{"OnlineTrnKind", V(std::int64_t(2))}}, {{1907, 1}}).empty());
    EXPECT_FALSE(tryBuild(21, O{{"OnlineTrnKind", V(std::int64_t(1))}}, {{1907, 1}}).empty());
}

}  // namespace
}  // namespace clientbooktest
