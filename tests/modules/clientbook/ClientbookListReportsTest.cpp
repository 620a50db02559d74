// The client list reports run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "ClientListReports.h"

namespace clientbooktest {
namespace {

class ClientbookLists : public ClientbookRunner {};

V yes() {
    return V(true);
}
V no() {
    return V(false);
}

// Cards numbered per client, the count in work running over the client's cards in the server's
// order (a state heading again whenever the state changes), an empty withdrawal date while held.
TEST_F(ClientbookLists, ClientCardsByNumberAndByWithdrawal) {
    struct Case {
        const char* name;
        const char* order;
        std::vector<std::pair<int, int>> clients;
        Cells cells;
    };
    const Case cases[] = {
        {"by number, two clients",
         clientbook::TEXLAmountCardsClient::kByCard,
         {{901, 1}, {902, 1}},
         {{"A1", "Отчет 0 (Фирмы)"},
          {"A8", "[901] Альфа"},
          {"B10", "В работе"},
          {"A12", "1"},
          {"B12", "7900900001"},
          {"C12", "Собственной эмиссии"},
          {"D12", "10.01.2024"},
          {"E12", ""},
          {"F12", "1"},
          {"B13", "Добавлена"},
          {"A15", "2"},
          {"B15", "7900900007"},
          {"C15", "Другой эмиссии"},
          {"F15", "1"},
          {"C16", "2"},
          {"A17", "[902] Бета"},
          {"B19", "В работе"},
          {"A21", "1"},
          {"F21", "1"},
          {"B22", "Заблокирована"},
          {"A24", "2"},
          {"B24", "7900900009"},
          {"F24", "1"},
          {"B25", "В работе"},
          {"A27", "3"},
          {"B27", "7900900011"},
          {"E27", "20.03.2024"},
          {"F27", "2"},
          {"C28", "3"},
          {"C29", "5"}}},
        {"by withdrawal, the withdrawn card first",
         clientbook::TEXLAmountCardsClient::kByWithdrawal,
         {{902, 1}},
         {{"A8", "[902] Бета"},
          {"B10", "В работе"},
          {"B12", "7900900011"},
          {"F12", "1"},
          {"B13", "7900900002"},
          {"A13", "2"},
          {"F13", "2"},
          {"B14", "Заблокирована"},
          {"B16", "7900900009"},
          {"A16", "3"},
          {"F16", "2"},
          {"C17", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book =
            build(0, {{"CardOrder", V(std::string(c.order))}}, c.clients, 1, "AmountCardsClient");
        expectCells(book, "AmountCardsClient", c.cells);
    }
}

// Postponed changes of firm 905's cards: a realized change done in part, a write-off, an
// overdue one, a returned one; the flags narrow them, the service chooses the quantity's format.
TEST_F(ClientbookLists, PostponedChangesByStateKindAndDeadline) {
    auto options = [](bool realized, bool writeOffs, int deadline) {
        return clientbook::ReportOptions{{"Generated", yes()},
                                         {"Sent", yes()},
                                         {"Realized", V(realized)},
                                         {"Returned", yes()},
                                         {"PostponedTopUps", V(std::int64_t(1))},
                                         {"PostponedWriteOffs", V(std::int64_t(writeOffs ? 1 : 0))},
                                         {"Deadline", V(std::int64_t(deadline))}};
    };
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
    };
    const Case cases[] = {
        {"everything",
         options(true, true, 0),
         {{"A8", "[905] Дельта"},
          {"A10", "7900900005"},
          {"B11", "02.03.2024"},
          {"C11", "Реализована (частично)"},
          {"D11", "02.03.2024"},
          {"E11", "30.03.2024"},
          {"F11", ""},
          {"G11", "АИ-92"},
          {"H11", "ОП"},
          {"I11", "20.00"},
          {"J11", "04.03.2024"},
          {"C12", "Отправлена"},
          {"G12", "Деньги"},
          {"H12", "ОС"},
          {"I12", "-150.00"},
          {"C13", "2"},
          {"A14", "7900900006"},
          {"C15", "Сформирована"},
          {"F15", "(просрочено)"},
          {"I15", "200.00"},
          {"C16", "Возвращена"},
          {"F16", ""},
          {"C18", "4"},
          {"C19", "4"},
          {"N11", ""},
          {"N15", ""}}},
        {"overdue only",
         options(true, true, 2),
         {{"A10", "7900900006"}, {"C11", "Сформирована"}, {"C14", "1"}}},
        {"no realized changes, no write-offs",
         options(false, false, 0),
         {{"A10", "7900900006"}, {"C11", "Сформирована"}, {"C12", "Возвращена"}, {"C15", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(4, c.options, {{905, 1}}, 1, "AmountPostponedAdditions");
        expectCells(book, "AmountPostponedAdditions", c.cells);
    }
}

// Only the kinds chosen, empty ones dropped unless asked for, the cards under one caption.
TEST_F(ClientbookLists, ClientDataOfTheChosenKinds) {
    auto kinds = [](std::initializer_list<const char*> chosen, bool skipEmpty) {
        clientbook::ReportOptions o{{"chkNotEmpty", V(skipEmpty)}};
        for (const char* box : chosen) o.emplace_back(box, yes());
        return o;
    };
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        std::vector<std::pair<int, int>> clients;
        Cells cells;
    };
    const Case cases[] = {
        {"requisites, the empty note dropped",
         kinds({"chkClientFullName", "chkClientContract", "chkClientKPP", "chkClientBank",
                "chkClientComent"},
               true),
         {{901, 1}},
         {{"A5", "[901] Альфа"},
          {"B6", "Название для отчета :"},
          {"C6", "ООО \"Альфа\""},
          {"B7", "Договор :"},
          {"C7", "А-901"},
          {"B8", "КПП :"},
          {"C8", "770101001"},
          {"B9", "Банк :"},
          {"C9", "Банк Запад, БИК 044525000"},
          {"B10", ""}}},
        {"the empty note kept",
         kinds({"chkClientComent"}, false),
         {{901, 1}},
         {{"B6", "Примечание :"}, {"C6", ""}}},
        {"three cards under one caption",
         kinds({"chkClientCard"}, true),
         {{905, 1}},
         {{"A5", "[905] Дельта"},
          {"B6", "Карта :"},
          {"C6", "7900900005"},
          {"B7", ""},
          {"C7", "7900900006"},
          {"B8", ""},
          {"C8", "7900900008"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(build(6, c.options, c.clients, 1, "DataOnClients"), "DataOnClients", c.cells);
    }
}

// Active clients numbered without gaps; chosen transaction types narrow what counts as active.
TEST_F(ClientbookLists, RegisterOfActiveClients) {
    const std::vector<std::pair<int, int>> clients = {{900, 1}, {901, 1}, {902, 1}, {905, 1}};
    expectCells(build(36, {{"TypesChosen", no()}}, clients, 1, "ClientList"), "ClientList",
                {{"A2", "1"},
                 {"B2", "901"},
                 {"C2", "Альфа"},
                 {"A3", "2"},
                 {"B3", "905"},
                 {"C3", "Дельта"},
                 {"A4", ""}});
    // Of them only firm 901 used operation 24 in March (firm 905 only sold).
    fillList("REP_AMOUNT_TRN_TYPE", {V(std::int64_t(24))});
    expectCells(build(36, {{"TypesChosen", yes()}}, clients), "ClientList",
                {{"A2", "1"}, {"B2", "901"}, {"A3", ""}});
    // Types chosen but none listed: nobody counts, and an empty register is not made.
    fillList("REP_AMOUNT_TRN_TYPE", {});
    messages().messages.clear();
    EXPECT_EQ(tryBuild(36, {{"TypesChosen", yes()}}, clients), "");
    EXPECT_FALSE(messages().messages.empty());
}

// A client in fewer groups than the minimum is left out.
TEST_F(ClientbookLists, ClientGroupsByMinimumCount) {
    const std::vector<std::pair<int, int>> clients = {{901, 1}, {902, 1}};
    expectCells(build(44, {{"MinimumGroups", V(2.0)}}, clients, 1, "ClnGroup"), "ClnGroup",
                {{"A8", "[902] Бета"},
                 {"B9", "901"},
                 {"C9", "Сводные А"},
                 {"B10", "902"},
                 {"C10", "Сводные Б"},
                 {"A11", ""}});
    expectCells(build(44, {{"MinimumGroups", V(0.0)}}, clients), "ClnGroup",
                {{"A8", "[901] Альфа"}, {"C9", "Сводные А"}, {"A10", "[902] Бета"}});
}

// Cards held at the start, issued, withdrawn, the difference and held at the end; a client that
// held no card in the period only when every client is asked for.
TEST_F(ClientbookLists, CardCountsOverThePeriod) {
    const std::vector<std::pair<int, int>> clients = {{900, 1}, {901, 1}, {902, 1}, {905, 1}};
    expectCells(build(48, {{"AllClients", no()}}, clients, 1, "PurseCard2"), "PurseCard2",
                {{"A8", "[901] Альфа"},
                 {"B8", "1"},
                 {"C8", "1"},
                 {"D8", "0"},
                 {"E8", "1"},
                 {"F8", "2"},
                 {"A9", "[902] Бета"},
                 {"B9", "3"},
                 {"C9", "0"},
                 {"D9", "1"},
                 {"E9", "-1"},
                 {"F9", "2"},
                 {"A10", "[905] Дельта"},
                 {"B10", "2"},
                 {"C10", "1"},
                 {"F10", "3"},
                 {"B11", "6"},
                 {"C11", "2"},
                 {"D11", "1"},
                 {"E11", "1"},
                 {"F11", "7"}});
    expectCells(build(48, {{"AllClients", yes()}}, clients), "PurseCard2",
                {{"A8", "[900] Д'Артаньян / .."},
                 {"B8", "0"},
                 {"F8", "0"},
                 {"A9", "[901] Альфа"},
                 {"F12", "7"}});
}

}  // namespace
}  // namespace clientbooktest
