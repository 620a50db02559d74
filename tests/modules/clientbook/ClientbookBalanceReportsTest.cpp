// What remains on the clients' accounts and cards (rows 32 and 38) run without the window on the
// fixture (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

class ClientbookBalances : public ClientbookRunner {};

// Firms 901, 902 and 905 in March: a service is listed when its opening remainder is more than
// the period's sales (901 and 902's money), not when the sales reach it (905's money, opening 0).
TEST_F(ClientbookBalances, RemaindersNotRealised) {
    const char* sheet = "NoRealizeAccountRest";
    expectCells(build(32, {}, {{901, 1}, {902, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A6", "[901] Альфа"},
                 {"B7", "Деньги"},
                 {"C7", "руб."},
                 {"D7", "7 299.50"},
                 {"E7", "5 000.00"},
                 {"F7", "2 044.56"},
                 {"G7", "5 254.94"},
                 {"I7", ""},
                 {"A9", "[902] Бета"},
                 {"D10", "2 000.00"},
                 {"E10", "230.00"},
                 {"F10", "0.00"},
                 {"A11", ""},
                 {"A14", "Примечание"}});
}

// Every card by purse with its balance at the start and the end and what it was served; the
// holder after its caption, none for a card without one.
TEST_F(ClientbookBalances, CardsOpeningAndClosingBalances) {
    const char* sheet = "CardBalanceClnt";
    session_.execute("UPDATE CARD SET OWNER = '  ' WHERE ID = 900007");
    session_.commit();
    expectCells(build(38, {}, {{901, 1}, {905, 1}}, 1, sheet), sheet,
                {{"A8", "[901] Альфа"},
                 {"B9", "7900900001"},
                 {"C9", "Держатель: Держатель"},
                 {"E10", "Деньги"},
                 {"F10", "2 000.00"},
                 {"G10", "2 044.56"},
                 {"H10", "2 250.00"},
                 {"J10", ""},
                 {"B11", "7900900007"},
                 {"C11", ""},
                 {"H12", "0.00"},
                 {"A13", "[905] Дельта"},
                 {"C16", "Держатель: Кузнецова К.К."},
                 {"G17", "3 912.00"},
                 {"G19", "500.00"}});
}

// Firm 901's fixed-price entries: at the end of March the chain A -> B -> C is used up and goes
// whole; D stays with the 5 litres given back by its last record (of type 2, taken as an
// ordinary one). On 9 March A still moves all it has left into B: a line linking them, without
// the money balance that stands on the entries' own lines.
TEST_F(ClientbookBalances, FixedPriceEntriesNotUsedUp) {
    using O = clientbook::ReportOptions;
    const char* sheet = "BalanceFP";
    auto at = [](int day) { return V(core::DateTime::fromDateTime(2024, 3, day, 12, 0, 0)); };
    expectCells(build(43, O{{"Date", at(31)}}, {{901, 1}}, 1, sheet), sheet,
                {{"A2", "На дату 31.03.2024 12:00:00"},
                 {"A9", "[901] Альфа"},
                 {"J9", "10 220.49"},
                 {"B10", "FP-D"},
                 {"C10", "АИ-95"},
                 {"D10", "12.03.2024"},
                 {"E10", "25.00"},
                 {"F10", "54.00"},
                 {"G10", "1 350.00"},
                 {"H10", "10.00"},
                 {"I10", "15.00"},
                 {"J10", "810.00"},
                 {"K10", ""},
                 {"I11", "Итого"},
                 {"J11", "810.00"},
                 {"B12", ""}});
    expectCells(build(43, O{{"Date", at(9)}}, {{901, 1}}, 1, sheet), sheet,
                {{"J9", "10 264.94"},
                 {"B10", "FP-A"},
                 {"I10", "60.00"},
                 {"J10", "3 000.00"},
                 {"B11", "FP-A"},
                 {"D11", "05.03.2024"},
                 {"G11", "-3 000.00"},
                 {"I11", ""},
                 {"J11", "-3 000.00"},
                 {"K11", "FP-B"},
                 {"B12", "FP-B"},
                 {"I12", "40.00"},
                 {"J12", "2 000.00"},
                 {"J13", "2 000.00"}});
}

// The card events of March: firm 1906's card 900012 uses the purses 1 and 3 (2 not): two purse
// columns headed 1 and 2; its states 0 and 5 only give two lines between its footer rows, and
// firm 905's lines follow the lines already inserted above; the purse 7 past the client's count
// is named under the report. Without the staff column F goes and the purses move left.
TEST_F(ClientbookBalances, CardEventsWithAColumnPerPurseAndStateLines) {
    using O = clientbook::ReportOptions;
    const char* sheet = "StatClientCard";
    expectCells(build(20, O{{"Staff", V(true)}}, {{1906, 1}, {905, 1}}, 1, sheet), sheet,
                {{"F6", "Сотрудник"},
                 {"G6", "Кошелек 1"},
                 {"H6", "Кошелек 2"},
                 {"I6", ""},
                 {"A7", "[1906] Омега"},
                 {"B8", "7900900012"},
                 {"C9", "02.03.2024"},
                 {"D9", "Добавлена"},
                 {"F9", "Кузнецова А.В."},
                 {"G9", "Деньги"},
                 {"H9", "АИ-95"},
                 {"G10", "Деньги"},
                 {"H10", ""},
                 {"G11", ""},
                 {"H11", "АИ-95"},
                 {"C12", "По состояниям:"},
                 {"D13", "Добавлена"},
                 {"E13", "1"},
                 {"D14", "Заблокирована"},
                 {"E14", "2"},
                 {"C15", "Всего событий"},
                 {"E15", "3"},
                 {"A16", "[905] Дельта"},
                 {"D20", "Добавлена"},
                 {"E20", "1"},
                 {"C21", "Всего событий"},
                 {"A25", "Не показаны кошельки вне счета клиента: 7 (7900900012)"}});
    expectCells(build(20, O{}, {{905, 1}}, 1, sheet), sheet,
                {{"F6", "Кошелек 1"},
                 {"G6", ""},
                 {"F9", "Деньги"},
                 {"D11", "Добавлена"},
                 {"E11", "1"},
                 {"C12", "Всего событий"}});
}

// Each client's services by price with a total line per service under "По услугам:", the next
// client's rows below the lines inserted above; the price table of all clients: a heading per
// service, its prices (ascending; a transaction without a price after the discount at 0.00) and
// its total. Without the table its rows go.
TEST_F(ClientbookBalances, ServicesByPriceWithTotals) {
    using O = clientbook::ReportOptions;
    const char* sheet = "ClientServices";
    expectCells(build(23, O{{"ServiceTotals", V(true)}}, {{905, 1}, {901, 1}}, 1, sheet), sheet,
                {{"A8", "Дельта"},
                 {"D9", "Деньги"},
                 {"F9", "1.00"},
                 {"D11", "АИ-92"},
                 {"F11", "48.50"},
                 {"G11", "970.00"},
                 {"D16", "По услугам:"},
                 {"D17", "Итого Деньги:"},
                 {"E17", "500.00"},
                 {"D18", "Итого АИ-92:"},
                 {"E18", "75.00"},
                 {"G18", "3 780.00"},
                 {"D20", "Итого ДТ:"},
                 {"G20", "2 352.00"},
                 {"D22", "Итого по клиенту"},
                 {"G22", "7 171.00"},
                 {"A24", "Альфа"},
                 {"D35", "Итого Керосин:"},
                 {"G37", "5 616.69"},
                 {"D41", "По ценам:"},
                 {"D42", "Деньги"},
                 {"E42", ""},
                 {"D43", ""},
                 {"F43", "1.00"},
                 {"D44", "Итого Деньги"},
                 {"G44", "500.00"},
                 {"D45", "АИ-92"},
                 {"F46", "0.00"},
                 {"G46", "4 706.44"},
                 {"F47", "48.50"},
                 {"E50", "161.25"},
                 {"G50", "7 986.44"},
                 {"D54", "Итого АИ-95"},
                 {"G54", "989.25"}});
    expectCells(
        build(23, O{}, {{905, 1}}, 1, sheet), sheet,
        {{"D20", "Итого ДТ:"}, {"G22", "7 171.00"}, {"D26", ""}, {"A28", "Условные обозначения"}});
}

// Card transactions by card, holder and service with a total line per service after each
// holder, card and client, each footer below moved by the lines inserted above it. With the
// holder history firm 1906's card shows its two holders, the contract under the client and no
// holder on the card's line; without it the holder group goes and the holder stands on the card.
TEST_F(ClientbookBalances, CardServicesWithTotalsPerHolderCardAndClient) {
    using O = clientbook::ReportOptions;
    const char* sheet = "ClientCardsServices";
    expectCells(build(22, O{{"HolderHistory", V(true)}, {"ClientContract", V(true)}}, {{1906, 1}},
                      1, sheet),
                sheet,
                {{"A7", "[1906] Омега"},
                 {"B8", "О-1906"},
                 {"C9", "7900900012"},
                 {"E9", ""},
                 {"C11", "Петров П.П."},
                 {"C13", "Деньги"},
                 {"E14", "1.00"},
                 {"C32", "Итого по держателю:"},
                 {"D33", "Деньги"},
                 {"E33", "1.00"},
                 {"D41", "Товары"},
                 {"E41", "9.00"},
                 {"C44", "Сидоров С.С."},
                 {"C47", "18.03.2024"},
                 {"E47", "7.00"}});
    expectCells(build(22, O{}, {{905, 1}}, 1, sheet), sheet,
                {{"A7", "[905] Дельта"},
                 {"B8", "Карта"},
                 {"E8", "Держатель"},
                 {"E11", "500.00"},
                 {"C17", "Итого по карте:"},
                 {"D18", "Деньги"},
                 {"E18", "500.00"},
                 {"D19", "АИ-92"},
                 {"E19", "20.00"},
                 {"E23", "Кузнецова К.К."},
                 {"D32", "АИ-92"},
                 {"E32", "45.00"},
                 {"E42", "10.00"},
                 {"C46", "Итого по клиенту:"},
                 {"D47", "Деньги"},
                 {"E47", "500.00"},
                 {"D48", "АИ-92"},
                 {"E48", "75.00"},
                 {"D50", "ДТ"},
                 {"E50", "40.00"},
                 {"G18", ""}});
}

// Charges by client and purse: firm 1906's account topped up in 16 purses, firm 901's money with
// its postponed top-up and the move onto the cards. The summary by purse: 14 lines, the 15th
// "Прочие" with the sums of the purses past them; with firm 901 alone one line, the other 14
// hidden. Write-offs and moves back count only when asked for.
TEST_F(ClientbookBalances, ChargesWithASummaryOfFifteenLines) {
    using O = clientbook::ReportOptions;
    const char* sheet = "CHARGE_CARDS";
    expectCells(build(15, O{}, {{1906, 1}, {901, 1}}, 1, sheet), sheet,
                {{"A9", "[1906] Омега"},
                 {"E10", "Деньги"},
                 {"F10", "100.00"},
                 {"E25", "AdBlue"},
                 {"F25", "1 600.00"},
                 {"A26", "[901] Альфа"},
                 {"E27", "Деньги"},
                 {"F27", "5 000.00"},
                 {"G27", "700.00"},
                 {"H27", "1 000.00"},
                 {"K27", "1 000.00"},
                 {"M27", ""},
                 {"E29", "Итого по услугам:"},
                 {"E31", "Деньги"},
                 {"F31", "5 100.00"},
                 {"E44", "Стоянка"},
                 {"F44", "1 400.00"},
                 {"E45", "Прочие"},
                 {"F45", "3 100.00"}});
    const std::string alone = build(
        15, O{{"AccountWriteOffs", V(true)}, {"CardWriteOffs", V(true)}}, {{901, 1}}, 1, sheet);
    expectCells(alone, sheet,
                {{"F10", "4 900.00"},
                 {"H10", "750.00"},
                 {"K10", "750.00"},
                 {"E14", "Деньги"},
                 {"F14", "4 900.00"},
                 {"E15", ""}});
    sheet::Workbook wb = sheet::Workbook::open(alone);
    const sheet::Worksheet* ws = wb.findSheet(sheet);
    ASSERT_NE(ws, nullptr);
    EXPECT_FALSE(ws->isRowHidden(14));
    for (int r = 15; r <= 28; ++r) EXPECT_TRUE(ws->isRowHidden(r)) << r;
    EXPECT_FALSE(ws->isRowHidden(29));
}

}  // namespace
}  // namespace clientbooktest
