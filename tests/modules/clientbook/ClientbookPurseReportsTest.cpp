// The purses of the clients' cards (rows 3, 5, 7 and 45) run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;

class ClientbookPurses : public ClientbookRunner {
protected:
    // Card 7900900001 (firm 901): its money purse holds 1500.50 with a day limit of 3000 by sum,
    // and an АИ-92 purse of 120.5 litres without a day limit (0) is added, limited by quantity.
    void limitsAndFuel() {
        session_.execute(
            "UPDATE CARD_PURSE SET BALANCE = 1500.5, DAY_LIMIT = 3000 WHERE ID_KARTY = 900001 "
            "AND ID_PURSE = 1");
        session_.execute(
            "INSERT INTO CARD_PURSE (ID_KARTY, ID_PURSE, ID_SCHEME, LIMIT_NAME, LIMIT_KIND, "
            "DAY_LIMIT, BALANCE) VALUES (900001, 2, 1, 'Топливо', 1, 0, 120.5)");
        session_.commit();
    }
    static V yes() { return V(true); }
};

// Every option on: the client header with its contract, each card's state, the purses with the
// day limit printed only when not 0, money in the cost format and litres in the amount format,
// and the client's footer; the marker column ends empty.
TEST_F(ClientbookPurses, PursesOfCardsWithEverythingShown) {
    limitsAndFuel();
    const char* sheet = "AmountCashsCardClient";
    expectCells(build(3,
                      O{{"CardStates", yes()},
                        {"ClientTotals", yes()},
                        {"Limit", yes()},
                        {"ClientContract", yes()}},
                      {{901, 1}, {905, 1}}, 1, sheet),
                sheet,
                {{"A8", "[901] Альфа"},
                 {"A9", "Договор:А-901"},
                 {"B10", "7900900001"},
                 {"C10", "Держатель"},
                 {"D10", "В работе"},
                 {"E11", "Деньги"},
                 {"F11", "Обычная"},
                 {"H11", "1 500.50"},
                 {"I11", "3 000.00"},
                 {"J11", "Сум"},
                 {"L11", ""},
                 {"E12", "АИ-92"},
                 {"H12", "120.50"},
                 {"I12", ""},
                 {"J12", "Кол"},
                 {"B13", "7900900007"},
                 {"D13", "Добавлена"},
                 {"H14", "0.00"},
                 {"A15", "Итого по клиенту"},
                 {"A16", "[905] Дельта"},
                 {"A17", "Договор:Д-905"}});
}

// Every option off: the header without the contract line, no states, no footer, and the limit
// columns gone (the sheet's columns from K shift two to the left).
TEST_F(ClientbookPurses, PursesOfCardsWithNothingShown) {
    limitsAndFuel();
    const char* sheet = "AmountCashsCardClient";
    expectCells(build(3, {}, {{901, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A8", "[901] Альфа"},
                 {"A9", ""},
                 {"B10", "7900900001"},
                 {"D10", ""},
                 {"H11", "1 500.50"},
                 {"H7", "Остаток"},
                 {"I7", ""},
                 {"I11", ""},
                 {"J11", ""},
                 {"H12", "120.50"},
                 {"B13", "7900900007"},
                 {"A15", "[905] Дельта"},
                 {"B17", "7900900005"},
                 {"A24", ""}});
}

// The services chosen in the panel narrow the purses; no client with such a purse gives the
// no-data message and no workbook.
TEST_F(ClientbookPurses, PursesOfCardsOfTheChosenServicesOnly) {
    limitsAndFuel();
    const char* sheet = "AmountCashsCardClient";
    fillList("REP_AMOUNT_SRV_CRD", {V(std::int64_t(2))});
    expectCells(build(3, {}, {{901, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A8", "[901] Альфа"},
                 {"B10", "7900900001"},
                 {"E11", "АИ-92"},
                 {"H11", "120.50"},
                 {"A12", ""}});
    fillList("REP_AMOUNT_SRV_CRD", {V(std::int64_t(3))});
    messages().messages.clear();
    EXPECT_EQ(tryBuild(3, {}, {{901, 1}, {905, 1}}), "");
    EXPECT_FALSE(messages().messages.empty());
}

// The cards-2: each card held with its state and the date of its last event; without the
// states the state columns go, without the contract its line.
TEST_F(ClientbookPurses, CardsTwoWithAndWithoutStatesAndContract) {
    const char* sheet = "SmallFormatCashsCardClnt";
    expectCells(build(45, O{{"CardStates", yes()}, {"ClientContract", yes()}}, {{902, 1}, {905, 1}},
                      1, sheet),
                sheet,
                {{"A8", "[902] Бета"},
                 {"A9", "Договор:Б-902"},
                 {"B10", "7900900002"},
                 {"F10", "В работе"},
                 {"B11", "7900900009"},
                 {"F11", "Заблокирована"},
                 {"A12", "[905] Дельта"},
                 {"B14", "7900900005"},
                 {"G14", "03.03.2024"},
                 {"C15", "Кузнецова К.К."},
                 {"G15", ""}});
    expectCells(build(45, {}, {{902, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A8", "[902] Бета"},
                 {"A9", ""},
                 {"B10", "7900900002"},
                 {"C10", "Держатель"},
                 {"F10", ""},
                 {"F7", ""},
                 {"A12", "[905] Дельта"},
                 {"B15", "7900900006"}});
}

// The cards issued in March with their purses as at the report's date; a purse named "()"
// prints no name, "( )" keeps it; a day limit of 0 empties the limit's kind too.
TEST_F(ClientbookPurses, CardsIssuedInThePeriod) {
    const char* sheet = "PurseCard";
    session_.execute(
        "UPDATE CARD_PURSE SET DAY_LIMIT = 500 WHERE ID_KARTY = 900008 AND ID_PURSE = 1");
    session_.commit();
    for (const auto& [name, shown] : {std::pair{" () ", ""}, {"( )", "( )"}}) {
        session_.execute("UPDATE SERVICE SET NAME = :N WHERE ID = 1", {{"N", std::string(name)}});
        session_.commit();
        SCOPED_TRACE(name);
        expectCells(build(5, {}, {{901, 1}, {902, 1}, {905, 1}}, 1, sheet), sheet,
                    {{"A8", "[901] Альфа"},
                     {"B10", "7900900007"},
                     {"C10", "Атос"},
                     {"D10", "12.03.2024"},
                     {"K10", "Выдача карты"},
                     {"E11", shown},
                     {"H11", "0.00"},
                     {"I11", ""},
                     {"J11", ""},
                     {"L11", ""},
                     {"A12", "[905] Дельта"},
                     {"B14", "7900900008"},
                     {"D14", "01.03.2024"},
                     {"I15", "500.00"},
                     {"J15", "Сум"},
                     {"A19", "Данные карт на дату отчета;"}});
    }
}

// The purses with their expense: the client's outgoing money balance once per client in its
// header when asked for (the balance core's closing at the period's end, written down in the
// fixture's figures), empty cells otherwise; the card withdrawn on 20 March (firm 902's
// 7900900011) only with the cards' history.
TEST_F(ClientbookPurses, PursesWithTheirExpense) {
    const char* sheet = "CardExpense";
    const O module{{"Module", V(std::string("TEXLCardExpense"))}};
    O rest = module;
    rest.emplace_back("OutRestOfFirstService", yes());
    expectCells(build(7, rest, {{901, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A8", "[901] Альфа"},
                 {"I9", "Исходящий остаток счета:"},
                 {"J9", "10 210.49"},
                 {"B10", "7900900001"},
                 {"E11", "Деньги"},
                 {"J11", "2 044.56"},
                 {"K11", "Сум"},
                 {"M11", ""},
                 {"B12", "7900900007"},
                 {"J13", "0.00"},
                 {"A14", "[905] Дельта"},
                 {"J15", "-6 421.00"},
                 {"J17", "2 009.00"},
                 {"J19", "3 912.00"},
                 {"J21", "500.00"},
                 {"A25", "Данные карт на дату отчета;"}});
    expectCells(
        build(7, module, {{902, 1}}, 1, sheet), sheet,
        {{"I9", ""}, {"J9", ""}, {"B10", "7900900002"}, {"B12", "7900900009"}, {"B14", ""}});
    O history = module;
    history.emplace_back("CardHistory", yes());
    expectCells(build(7, history, {{902, 1}}, 1, sheet), sheet,
                {{"B12", "7900900009"}, {"B14", "7900900011"}});
    // The outgoing balance is money: the digits of money, not those of prices.
    setParam("DIGITS_AFTER_POINT_CURRENCY", "3");
    setParam("DIGITS_AFTER_POINT_COST", "1");
    expectCells(build(7, rest, {{901, 1}}, 1, sheet), sheet, {{"J9", "10 210.490"}});
}

// The purse turnover with top-ups: each purse's turnover (the expense only of money: АИ-92's
// 60.25 litres sold are no expense), the card counted in its client, and after each client a line
// per service of the system with the client's own totals, the lines of services it did not use
// hidden. Firm 900 has no card: no footer, and firm 905's footer still takes its own totals.
TEST_F(ClientbookPurses, PurseTurnoverWithEachClientsServiceLines) {
    limitsAndFuel();
    const char* sheet = "PurseTurnoverOfClient";
    const O module{{"Module", V(std::string("TEXLPurseTurnoverOfClient"))}};
    O rest = module;
    rest.emplace_back("OutRestOfFirstService", yes());
    const std::string book = build(7, rest, {{901, 1}, {900, 1}, {905, 1}}, 1, sheet);
    expectCells(book, sheet,
                {{"A8", "[901] Альфа"},
                 {"O9", "10 210.49"},
                 {"B10", "7900900001"},
                 {"D10", "1"},
                 {"F11", "Деньги"},
                 {"H11", "1 500.50"},
                 {"I11", "499.50"},
                 {"L11", "2 044.56"},
                 {"M11", "-795.06"},
                 {"N11", "80.00"},
                 {"P11", "2 044.56"},
                 {"S11", ""},
                 {"F12", "АИ-92"},
                 {"L12", "0.00"},
                 {"M12", "-180.75"},
                 {"P12", "60.25"},
                 {"B13", "7900900007"},
                 {"D13", "2"},
                 {"A15", "Итого по клиенту по услугам"},
                 {"S15", ""},
                 {"F16", "Деньги"},
                 {"H16", "1 500.50"},
                 {"L16", "2 044.56"},
                 {"M16", "-795.06"},
                 {"N16", "80.00"},
                 {"S16", ""},
                 {"F17", "АИ-92"},
                 {"H17", "120.50"},
                 {"I17", "-120.50"},
                 {"F18", "АИ-95"},
                 {"H18", ""},
                 {"A36", "[905] Дельта"},
                 {"O37", "-6 421.00"},
                 {"O39", "-150.00"},
                 {"N41", "200.00"},
                 {"A44", "Итого по клиенту по услугам"},
                 {"L45", "6 421.00"},
                 {"N45", "200.00"},
                 {"O45", "-150.00"},
                 {"H46", ""}});
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = wb.findSheet(sheet);
    ASSERT_NE(ws, nullptr);
    for (int r : {15, 16, 17, 44, 45}) EXPECT_FALSE(ws->isRowHidden(r)) << r;
    for (int r : {18, 35, 46}) EXPECT_TRUE(ws->isRowHidden(r)) << r;
    expectCells(build(7, module, {{901, 1}}, 1, sheet), sheet,
                {{"N9", ""}, {"O9", ""}, {"H16", "1 500.50"}});
}

}  // namespace
}  // namespace clientbooktest
