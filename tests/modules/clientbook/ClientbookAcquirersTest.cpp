// The turnover by acquirers run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

namespace clientbooktest {
namespace {

class ClientbookAcquirers : public ClientbookRunner {
protected:
    void acquirers(const std::vector<std::pair<V, V>>& pairs) {
        fillPairs("REP_AMOUNT_TRN_ACQUIRER", pairs);
    }
};

// Firms 1908 and 1907 served at the same acquirer: one line per service with the sums of both,
// the acquirer's and the report's totals, and the totals by service only when asked.
TEST_F(ClientbookAcquirers, BothClientsInOneLinePerAcquirerAndService) {
    acquirers({{V(std::int64_t(1)), V(std::int64_t(1))}, {V(std::int64_t(2)), V(std::int64_t(1))}});
    const Cells lines = {{"A8", "[0001, 1] Центральный"},
                         {"B9", "Тессарон"},
                         {"C10", "АИ-92"},
                         {"D10", "49.00"},
                         {"E10", "2 502.00"},
                         {"F10", "2 474.00"},
                         {"C11", "ДТ"},
                         {"D11", "6.00"},
                         {"E11", "264.69"},
                         {"F11", "264.69"},
                         {"E12", "2 766.69"},
                         {"F12", "2 738.69"},
                         {"C13", "Всего"},
                         {"E13", "2766.69"},
                         {"F13", "2738.69"},
                         {"H10", ""}};
    struct Case {
        const char* name;
        bool totals;
        Cells cells;
    };
    const Case cases[] = {
        {"with the totals by service",
         true,
         {{"C14", "Итог по услугам"},
          {"C16", "АИ-92"},
          {"D16", "49.00"},
          {"E16", "2 502.00"},
          {"F16", "2 474.00"},
          {"C17", "ДТ"},
          {"F17", "264.69"}}},
        {"without them", false, {{"C14", ""}, {"C16", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(47, {{"ServiceTotals", V(c.totals)}}, {{1908, 1}, {1907, 1}},
                                       1, "TurnoverByAcquirer");
        expectCells(book, "TurnoverByAcquirer", lines);
        expectCells(book, "TurnoverByAcquirer", c.cells);
    }
}

}  // namespace
}  // namespace clientbooktest
