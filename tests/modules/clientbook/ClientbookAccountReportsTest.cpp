// The client account reports run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

namespace clientbooktest {
namespace {

class ClientbookAccounts : public ClientbookRunner {};

// Running sums per service restart with each service; an informational line shows whatever the
// boxes say, a compensation only when asked for and in neither sum; corrections and the reasons'
// names only when asked for.
TEST_F(ClientbookAccounts, TurnoverWithRunningSums) {
    auto options = [](bool topUps, bool writeOffs, bool compensations, bool corrections,
                      bool reasons) {
        return clientbook::ReportOptions{{"PaymentNames", V(reasons)},
                                         {"TopUps", V(topUps)},
                                         {"WriteOffs", V(writeOffs)},
                                         {"Compensations", V(compensations)},
                                         {"AccountCorrections", V(corrections)}};
    };
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        std::vector<std::pair<int, int>> clients;
        Cells cells;
    };
    const Case cases[] = {
        {"firm 902, money then ДТ",
         options(true, true, true, false, false),
         {{902, 1}},
         {{"A8", "[902] Бета"}, {"A10", "Деньги"},     {"A13", "01.03.2024"}, {"B13", "Списание"},
          {"H13", "500.00"},    {"G13", "0.00"},       {"I13", "500.00"},     {"B14", "Списание"},
          {"I14", "600.00"},    {"B15", "Пополнение"}, {"G15", "200.00"},     {"I15", "600.00"},
          {"G16", "200.00"},    {"I16", "600.00"},     {"K13", ""},           {"K16", ""},
          {"A17", "ДТ"},        {"B20", "Пополнение"}, {"G20", "300.00"},     {"I20", "0.00"},
          {"G21", "300.00"}}},
        {"with corrections and the reasons' names",
         options(true, true, true, true, true),
         {{902, 1}},
         {{"B14", "Ошибка оператора"},
          {"B16", "Пополнение"},
          {"G16", "230.00"},
          {"G17", "230.00"}}},
        {"firm 901 without top-ups and compensations",
         options(false, true, false, false, false),
         {{901, 1}},
         {{"B13", "Списание"},
          {"I13", "100.00"},
          {"B14", "Перевод на карты"},
          {"I14", "1 100.00"},
          {"B15", "Информация"},
          {"H15", "999.00"},
          {"I15", "1 100.00"},
          {"G16", "0.00"},
          {"I16", "1 100.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(build(2, c.options, c.clients, 1, "AmountClientBalance"), "AmountClientBalance",
                    c.cells);
    }
}

// The remainders now of the services listed; the contact and the crossed threshold only when
// asked for; without thresholds their six columns go.
TEST_F(ClientbookAccounts, RemaindersOfTheAccountsNow) {
    fillList("BLNC_ACC_SECOND", {V(std::int64_t(1))});
    auto options = [](bool thresholds, bool contact) {
        return clientbook::ReportOptions{{"Thresholds", V(thresholds)},
                                         {"HideZeroRests", V(false)},
                                         {"ContactInfo", V(contact)}};
    };
    expectCells(build(8, options(true, true), {{901, 1}}, 1, "BalanceOfAccount"),
                "BalanceOfAccount",
                {{"B6",
                  "[901] Альфа\nПревышен сигнальный порог \nКонтактное лицо: Сидоров С.С. тел.: "
                  "+7 495 000-00-09 факс: +7 495 000-00-98"},
                 {"C7", "Деньги"},
                 {"D7", "7 183.49"},
                 {"G7", "6 500.50"},
                 {"H5", "ДЛ ИП"},
                 {"H7", "10 000.00"},
                 {"I7", "8 000.00"},
                 {"O6", ""},
                 {"O7", ""}});
    expectCells(build(8, options(false, false), {{901, 1}}), "BalanceOfAccount",
                {{"B6", "[901] Альфа"}, {"G5", "Временный кредит"}, {"H5", ""}, {"H7", ""}});
}

// Runs of one operation in one currency become one line with their sum and dates; money comes
// back after ДТ and keeps its own balances.
TEST_F(ClientbookAccounts, TurnoverThreeMergesRunsAndKeepsEachCurrencysBalances) {
    expectCells(build(19, {}, {{902, 1}}, 1, "AmountClientBalance3"), "AmountClientBalance3",
                {{"A8", "[902] Бета"},
                 {"A9", "Деньги"},
                 {"A10", "01.03.2024 10:00:00 - 02.03.2024 10:00:00"},
                 {"C10", "Списание"},
                 {"F10", "-600.00"},
                 {"A11", "05.03.2024 10:00:00 - 06.03.2024 10:00:00"},
                 {"C11", "Пополнение"},
                 {"F11", "230.00"},
                 {"D12", "2 000.00"},
                 {"F12", "1 630.00"},
                 {"F13", "-370.00"},
                 {"H10", ""},
                 {"A15", "ДТ"},
                 {"A16", "03.03.2024"},
                 {"F16", "300.00"},
                 {"D17", "0.00"},
                 {"F17", "300.00"}});
}

// Per service the clients' top-ups and write-offs; corrections only when asked for.
TEST_F(ClientbookAccounts, TopUpsAndWriteOffsPerService) {
    const std::vector<std::pair<int, int>> clients = {{901, 1}, {902, 1}};
    expectCells(build(27, {{"AccountCorrections", V(false)}}, clients, 1, "AmountClientBalance4"),
                "AmountClientBalance4",
                {{"A8", "Деньги"},
                 {"A9", "[901] Альфа"},
                 {"D9", "5 305.55"},
                 {"E9", "1 100.00"},
                 {"A10", "[902] Бета"},
                 {"D10", "200.00"},
                 {"E10", "600.00"},
                 {"D11", "5 505.55"},
                 {"E11", "1 700.00"},
                 {"A12", "ДТ"},
                 {"A13", "[902] Бета"},
                 {"D13", "300.00"},
                 {"H9", ""}});
    expectCells(build(27, {{"AccountCorrections", V(true)}}, clients), "AmountClientBalance4",
                {{"D10", "230.00"}, {"D11", "5 535.55"}});
}

// Firm 905's March transactions by the point of sale's issuer (own network "Тессарон", the
// neighbour "Сосед") and point of sale, summed per point of sale, issuer and client; totals alone
// lose the date, operation and price columns and keep a line per service; the issuers chosen
// narrow it down.
TEST_F(ClientbookAccounts, TransactionsByIssuerOfThePointOfSale) {
    const std::vector<std::pair<int, int>> clients = {{905, 1}};
    const char* sheet = "ClientEmitentPosBalance";
    expectCells(build(18, {}, clients, 1, sheet), sheet,
                {{"A8", "[905] Дельта"}, {"B9", "Тессарон"},
                 {"C10", "АЗС №1"},      {"F11", "04.03.2024"},
                 {"G11", "АИ-92"},       {"H11", "Продажа"},
                 {"I11", "20.00"},       {"J11", "48.50"},
                 {"K11", "970.00"},      {"F14", "20.03.2024"},
                 {"K14", "500.00"},      {"E15", "Итого по ТО"},
                 {"I15", "75.00"},       {"K15", "3 780.00"},
                 {"C16", "АЗС №2"},      {"G18", "Деньги"},
                 {"K19", "1 039.00"},    {"B20", "Итого по эмитенту"},
                 {"K20", "4 819.00"},    {"B21", "Сосед"},
                 {"K23", "2 352.00"},    {"A26", "Итого по клиенту"},
                 {"I26", "625.00"},      {"K26", "7 171.00"},
                 {"K27", "7 171.00"}});
    expectCells(build(18, {{"TotalsOnly", V(true)}}, clients, 1, sheet), sheet,
                {{"F7", "Услуга"},
                 {"G7", "Количество"},
                 {"H7", "Сумма"},
                 {"I7", ""},
                 {"E11", "АЗС №1"},
                 {"F11", "АИ-92"},
                 {"G11", "75.00"},
                 {"H11", "3 780.00"},
                 {"F14", "Деньги"},
                 {"H14", "500.00"},
                 {"F15", "АИ-95"},
                 {"H15", "539.00"},
                 {"H17", "4 819.00"},
                 {"F20", "ДТ"},
                 {"H23", "7 171.00"}});
    fillList("REP_CL_EMIT_POS_BLC", {V(std::int64_t(2))});
    expectCells(build(18, {{"IssuersChosen", V(true)}}, clients, 1, sheet), sheet,
                {{"B9", "Сосед"},
                 {"F11", "07.03.2024"},
                 {"K11", "2 352.00"},
                 {"A14", "Итого по клиенту"},
                 {"K14", "2 352.00"}});
}

// Firm 902's movements of March by date, the client on every line; the correction of 6 March
// only when asked for.
TEST_F(ClientbookAccounts, TurnoverTwoByDate) {
    const char* sheet = "ClientTurnOver2";
    expectCells(build(28, {}, {{902, 1}}, 1, sheet), sheet,
                {{"B8", "[902] Бета"},
                 {"C8", "01.03.2024"},
                 {"D8", "Списание"},
                 {"E8", "Деньги"},
                 {"G8", "0.00"},
                 {"H8", "500.00"},
                 {"H9", "100.00"},
                 {"E10", "ДТ"},
                 {"G10", "300.00"},
                 {"G11", "200.00"},
                 {"B12", ""},
                 {"J8", ""}});
    expectCells(build(28, {{"AccountCorrections", V(true)}}, {{902, 1}}, 1, sheet), sheet,
                {{"C12", "06.03.2024"}, {"G12", "30.00"}});
}

}  // namespace
}  // namespace clientbooktest
