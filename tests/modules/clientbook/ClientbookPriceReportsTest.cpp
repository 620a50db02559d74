// The reports of fixed service columns run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike. The seed has
// seventeen active services (ten blocks); with only money, АИ-92 and ДТ active three.
#include "ClientbookRunner.h"

namespace clientbooktest {
namespace {

class ClientbookPrices : public ClientbookRunner {
protected:
    void activeServices(bool three) {
        if (!three) return;
        session_.execute("UPDATE SERVICE SET RACTIVE = 0 WHERE ID NOT IN (1, 2, 5)");
        session_.commit();
    }
};

// Firm 1908's sales by day and price line (two prices of АИ-92 on 6 March), ДТ in its block,
// the line's totals; firm 1907 under its own heading. With three services ДТ takes the third
// block and the blocks past it are emptied and hidden.
TEST_F(ClientbookPrices, TurnoverByPricesByDay) {
    struct Case {
        const char* name;
        bool three;
        Cells cells;
    };
    const Case cases[] = {
        {"ten blocks",
         false,
         {{"F8", "Деньги"},       {"I8", "АИ-92"},       {"R8", "ДТ"},      {"AG8", "Услуги мойки"},
          {"A10", "[1908] Тау"},  {"A11", "06.03.2024"}, {"B11", "1"},      {"I11", "10.00"},
          {"J11", "51.00"},       {"K11", "510.00"},     {"AJ11", "10.00"}, {"AK11", "510.00"},
          {"B12", "2"},           {"I12", "5.00"},       {"J12", "52.00"},  {"K12", "260.00"},
          {"A13", "07.03.2024"},  {"R13", "2.00"},       {"T13", "24.69"},  {"AK13", "24.69"},
          {"A14", "08.03.2024"},  {"I14", "4.00"},       {"I15", "19"},     {"K15", "974"},
          {"A16", "[1907] Сигма"}}},
        {"three blocks",
         true,
         {{"L8", "ДТ"},
          {"O8", ""},
          {"A13", "07.03.2024"},
          {"L13", "2.00"},
          {"N13", "24.69"},
          {"O13", ""},
          {"AK13", "24.69"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activeServices(c.three);
        const std::string book = build(17, {{"Module", V(std::string("TEXLClientPrice"))}},
                                       {{1908, 1}, {1907, 1}}, 1, "ClientPrice");
        expectCells(book, "ClientPrice", c.cells);
    }
}

// The price lines over March, each client's under its own heading although both have a line 1;
// ДТ's row merged into firm 1908's line 1. With three services the blocks past ДТ's go.
TEST_F(ClientbookPrices, TurnoverByPricesTotals) {
    struct Case {
        const char* name;
        bool three;
        Cells cells;
    };
    const Case cases[] = {
        {"ten blocks",
         false,
         {{"J8", "АИ-92"},
          {"V8", "ДТ"},
          {"A10", "[1907] Сигма"},
          {"B11", "1"},
          {"J11", "30.00"},
          {"K11", "50.00"},
          {"L11", "1 500.00"},
          {"M11", "03.03.2024 - 04.03.2024"},
          {"V11", "4.00"},
          {"A13", "[1908] Тау"},
          {"B14", "1"},
          {"J14", "14.00"},
          {"K14", "51.00"},
          {"M14", "06.03.2024 - 08.03.2024"},
          {"V14", "2.00"},
          {"X14", "24.69"},
          {"Y14", "07.03.2024 - 07.03.2024"},
          {"B15", "2"},
          {"K15", "52.00"},
          {"V15", ""},
          {"J16", "19.00"},
          {"J18", "49.00"},
          {"L18", "2 474.00"}}},
        {"three blocks",
         true,
         {{"N8", "ДТ"},
          {"R8", ""},
          {"N11", "4.00"},
          {"P11", "240.00"},
          {"N14", "2.00"},
          {"O14", "12.35"},
          {"P14", "24.69"},
          {"Q14", "07.03.2024 - 07.03.2024"},
          {"R14", ""},
          {"P18", "264.69"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activeServices(c.three);
        const std::string book = build(17, {{"Module", V(std::string("TEXLClientPriceTotal"))}},
                                       {{1908, 1}, {1907, 1}}, 1, "ClientPriceTotal");
        expectCells(book, "ClientPriceTotal", c.cells);
    }
}

// Firm 1908's money movements of March (the postponed ones left out): with the time detail each
// with its totals, without it the client's totals alone; with three services the blocks past
// ДТ's go.
TEST_F(ClientbookPrices, AccountTurnoverWithAndWithoutTimeDetail) {
    struct Case {
        const char* name;
        bool detail, three;
        Cells cells;
    };
    const Case cases[] = {
        {"time detail",
         true,
         false,
         {{"F8", "Деньги"},
          {"N8", "ДТ"},
          {"A10", "[1908] Тау"},
          {"A13", "05.03.2024"},
          {"F13", "1 000.00"},
          {"F14", "250.50"},
          {"A15", "12.03.2024"},
          {"F15", "0.00"},
          {"G15", "300.00"},
          {"F16", "75.25"},
          {"F18", "1 325.75"},
          {"G18", "300.00"},
          {"A20", "Всего"},
          {"F20", "1 325.75"}}},
        {"totals only",
         false,
         false,
         {{"A10", "[1908] Тау"}, {"F13", ""}, {"F18", "1 325.75"}, {"G18", "300.00"}, {"A20", ""}}},
        {"three blocks",
         true,
         true,
         {{"H8", "АИ-92"}, {"J8", "ДТ"}, {"L8", ""}, {"F18", "1 325.75"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activeServices(c.three);
        const char* sheet = c.detail ? "Account" : "AccountShort";
        const std::string book = build(10, {{"TimeDetail", V(c.detail)}}, {{1908, 1}}, 1, sheet);
        expectCells(book, sheet, c.cells);
    }
}

}  // namespace
}  // namespace clientbooktest
