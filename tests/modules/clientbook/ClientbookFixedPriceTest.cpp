// The servicing at fixed prices run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike. Firm 921 sold
// 10 litres of АИ-95 at the fixed price 52.00 (56.00 at the point of sale) on 10 March and 5 of
// АИ-92 at an ordinary price; firm 1907 has no sale at a fixed price.
#include "ClientbookRunner.h"

namespace clientbooktest {
namespace {

class ClientbookFixedPrice : public ClientbookRunner {};

// A line per sale at a fixed price under its client, service and price, with totals of each; the
// point of sale's price and cost only when asked (their columns taken away otherwise).
TEST_F(ClientbookFixedPrice, SalesAtFixedPricesWithOrWithoutThePointOfSalesFigures) {
    struct Case {
        bool posFigures;
        Cells cells;
    };
    const Case cases[] = {
        {true,
         {{"B9", "[921] Эпсилон"},
          {"B11", "АИ-95"},
          {"E11", "л"},
          {"C12", "52.0000"},
          {"D12", "52.00"},
          {"B13", "10.03.2024"},
          {"C13", "9002101"},
          {"H13", "Продажа по карте"},
          {"I8", "Цена ТО"},
          {"I13", "56.00"},
          {"J13", "10.00"},
          {"K13", "560.00"},
          {"L13", "520.00"},
          {"J14", "10.00"},
          {"L15", "520.00"},
          {"K16", "560.00"},
          {"L16", "520.00"},
          {"B17", ""},
          {"B26", "Условные обозначения"}}},
        {false,
         {{"I8", "Количество"},
          {"J8", "Стоимость"},
          {"K8", ""},
          {"I13", "10.00"},
          {"J13", "520.00"},
          {"K13", ""},
          {"L13", ""},
          {"J16", "520.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posFigures);
        expectCells(build(25, {{"PosPriceAndCost", V(c.posFigures)}}, {{921, 1}, {1907, 1}}, 1,
                          "AmountFixedPrice"),
                    "AmountFixedPrice", c.cells);
    }
}

// The services chosen narrow the sales: АИ-92 alone leaves nothing to report.
TEST_F(ClientbookFixedPrice, ChosenServicesNarrowTheSales) {
    fillList("REP_AMOUNT_FP", {V(std::int64_t(3))});
    expectCells(build(25, {{"ServicesChosen", V(true)}}, {{921, 1}}, 1, "AmountFixedPrice"),
                "AmountFixedPrice", {{"B11", "АИ-95"}, {"J13", "520.00"}});
    fillList("REP_AMOUNT_FP", {V(std::int64_t(2))});
    EXPECT_EQ(tryBuild(25, {{"ServicesChosen", V(true)}}, {{921, 1}}), "");
}

}  // namespace
}  // namespace clientbooktest
