// The client record lists run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "RecordLists.h"

namespace clientbooktest {
namespace {

class ClientbookRecords : public ClientbookRunner {};

// Firm 1908's postponed operations 50 to 62 and firm 1909's top-up, by kind first whichever
// client the run names first: each operation's sum in the column of what it did (formed 50/60,
// realised 52/62, returned 51/61, the other steps in none), the service's totals under it.
TEST_F(ClientbookRecords, PostponedOperationsByKindWithTheirSums) {
    struct Case {
        const char* name;
        int kind;
        Cells cells;
    };
    const Case cases[] = {
        {"both kinds",
         clientbook::TEXLClientOP::kBoth,
         {{"A8", "Отложенные пополнения"},
          {"A10", "[1908] Тау"},
          {"A12", "Деньги"},
          {"A13", "02.03.2024"},
          {"B13", "7900900014"},
          {"C13", "50"},
          {"D13", "ОП сформирована"},
          {"E13", "100"},
          {"F13", "100.00"},
          {"G13", "0.00"},
          {"H13", "0.00"},
          {"B14", ""},
          {"C14", "51"},
          {"F14", "0.00"},
          {"H14", "20.00"},
          {"C15", "52"},
          {"G15", "60.00"},
          {"C16", "53"},
          {"D16", "ОП отправлена"},
          {"E16", "1"},
          {"F16", "0.00"},
          {"G16", "0.00"},
          {"H16", "0.00"},
          {"C22", "59"},
          {"E22", "7"},
          {"D23", "Итого по услуге"},
          {"F23", "100.00"},
          {"G23", "60.00"},
          {"H23", "20.00"},
          {"A28", "[1909] Ипсилон"},
          {"A30", "Деньги"},
          {"A31", "15.03.2024"},
          {"C31", "50"},
          {"F31", "40.00"},
          {"F32", "40.00"},
          {"A37", "Отложенное списание"},
          {"A39", "[1908] Тау"},
          {"A41", "АИ-92"},
          {"C42", "60"},
          {"F42", "30.00"},
          {"C43", "61"},
          {"H43", "5.00"},
          {"C44", "62"},
          {"G44", "25.00"},
          {"F45", "30.00"},
          {"G45", "25.00"},
          {"H45", "5.00"},
          {"I13", ""},
          {"I45", ""}}},
        {"write-offs only",
         clientbook::TEXLClientOP::kWriteOffs,
         {{"A8", "Отложенное списание"},
          {"A10", "[1908] Тау"},
          {"A12", "АИ-92"},
          {"A13", "12.03.2024"},
          {"B13", "7900900014"},
          {"D13", "ОС сформировано"},
          {"E13", "30"},
          {"F13", "30.00"},
          {"D15", "ОС реализовано"},
          {"F16", "30.00"},
          {"G16", "25.00"},
          {"H16", "5.00"},
          {"A21", "Примечание"}}},  // firm 1909 wrote nothing off: the legend follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(37, {{"PostponedKind", V(std::int64_t(c.kind))}},
                                       {{1909, 1}, {1908, 1}}, 1, "ClientOP");
        expectCells(book, "ClientOP", c.cells);
    }
}

// Firm 1908's OIL records of March by the state boxes and the deadline (the February one is
// outside the period, firm 1909 has none); the limits of money in the cost format.
TEST_F(ClientbookRecords, OilRecordsByStateAndDeadline) {
    auto options = [](bool generated, bool sent, bool realized, bool deleted, int deadline) {
        return clientbook::ReportOptions{{"Generated", V(generated)},
                                         {"Sent", V(sent)},
                                         {"Realized", V(realized)},
                                         {"Deleted", V(deleted)},
                                         {"Deadline", V(std::int64_t(deadline))}};
    };
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        Cells cells;
    };
    const Case cases[] = {
        {"every state",
         options(true, true, true, true, 0),
         {{"A8", "[1908] Тау"},
          {"A9", "7900900014"},
          {"B10", "Тау"},
          {"C10", "2"},
          {"D10", "АИ-92"},
          {"G10", "50.00"},
          {"H10", "Суточный"},
          {"I10", "03.03.2024"},
          {"J10", "300.00"},
          {"K10", "Реализован"},
          {"L10", "03.03.2024"},
          {"M10", "31.03.2024"},
          {"N10", "03.03.2024"},
          {"D11", "ДТ"},
          {"H11", "Месячный"},
          {"J11", "500.00"},
          {"K11", "Отправлен"},
          {"N11", ""},
          {"D12", "Деньги"},
          {"G12", "1 000.00"},
          {"H12", "Недельный"},
          {"J12", "5 000.00"},
          {"K12", "Удален"},
          {"O10", ""},
          {"A13", ""}}},
        {"overdue only: the sent record past its end",
         options(true, true, true, true, 2),
         {{"A9", "7900900014"}, {"D10", "ДТ"}, {"K10", "Отправлен"}, {"D11", ""}}},
        {"not overdue",
         options(true, true, true, true, 1),
         {{"D10", "АИ-92"}, {"D11", "Деньги"}, {"D12", ""}}},
        {"neither realised nor deleted",
         options(true, true, false, false, 0),
         {{"D10", "ДТ"}, {"D11", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(11, c.options, {{1908, 1}, {1909, 1}}, 1, "OIL");
        expectCells(book, "OIL", c.cells);
    }
}

// One line per client with its transactions of the chosen types (an empty list: every type),
// a client without any at 0.
TEST_F(ClientbookRecords, TransactionCountOfTheChosenTypes) {
    struct Case {
        const char* name;
        std::vector<V> types;
        const char* sigma;
        const char* total;
    };
    const Case cases[] = {
        {"every type", {}, "3", "3"},
        {"sales", {V(std::int64_t(1))}, "3", "3"},
        {"returns to the account", {V(std::int64_t(2))}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillList("REP_AMOUNT_TRN_TYPE2", c.types);
        const std::string book = build(26, {}, {{1907, 1}, {1909, 1}}, 1, "AmountTrnCount");
        expectCells(book, "AmountTrnCount",
                    {{"C7", "Транзакций"},
                     {"A8", "1907"},
                     {"B8", "[1907] Сигма"},
                     {"C8", c.sigma},
                     {"A9", "1909"},
                     {"B9", "[1909] Ипсилон"},
                     {"C9", "0"},
                     {"C10", c.total}});
    }
}

// The documents of both reason lists, every client's together by date (firm 1909's between
// firm 1908's), a write-off below 0, a reason in neither list left out, each date's and the
// report's sums.
TEST_F(ClientbookRecords, PaySheetByDateOverClients) {
    fillList("ACC_CNG_RSN_FIRST", {V(std::int64_t(1))});
    fillList("ACC_CNG_RSN_SECOND", {V(std::int64_t(2))});
    const std::string book = build(30, {}, {{1908, 1}, {1909, 1}}, 1, "PaySheet");
    expectCells(book, "PaySheet",
                {{"A5", "05.03.2024"},      {"A7", "[1908] Тау"},  {"C7", "п/п 15"},
                 {"D7", "1 000.00"},        {"E7", "0.00"},        {"A8", "[1908] Тау"},
                 {"C8", "Возврат средств"}, {"D8", "0.00"},        {"E8", "250.50"},
                 {"A9", "[1909] Ипсилон"},  {"C9", "п/п 21"},      {"D9", "700.00"},
                 {"D11", "1 700.00"},       {"D12", "250.50"},     {"E13", "3"},
                 {"A15", "12.03.2024"},     {"A17", "[1908] Тау"}, {"C17", "Ошибка зачисления"},
                 {"D17", "-300.00"},        {"A18", ""},           {"D19", "-300.00"},
                 {"D20", "0.00"},           {"E21", "1"},          {"D23", "1 400.00"},
                 {"D24", "250.50"},         {"E25", "4"}});
}

}  // namespace
}  // namespace clientbooktest
