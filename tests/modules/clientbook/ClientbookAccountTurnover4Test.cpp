// The account turnover-4 run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;

class ClientbookAccountTurnover4 : public ClientbookRunner {
protected:
    void SetUp() override {
        ClientbookRunner::SetUp();
        setParam("DIGITS_AFTER_POINT_AMOUNT", "3");
    }
    // Leaves active only the services listed (by id).
    void activeServices(const std::string& ids) {
        session_.execute("UPDATE SERVICE SET RACTIVE = 0 WHERE ID NOT IN (" + ids + ")");
        session_.commit();
    }
};

// Firms 1912 and 1910 in March: a line per operation in its service's pair, money's in the cost
// format; with three active services (money, АИ-92, Товары) or money alone, by date or by
// client; the operations of services without a column named under the report.
TEST_F(ClientbookAccountTurnover4, APairPerServiceByDateOrClient) {
    const Cells three = {{"F7", "Деньги"},
                         {"H7", "АИ-92"},
                         {"J7", "Товары"},
                         {"L7", "Примечание"},
                         {"F8", "Попол., руб."},
                         {"I8", "Спис., л"},
                         {"K8", "Спис., шт"},
                         {"D14", "Итого"},
                         {"F14", "1 000.00"},
                         {"G14", "50.00"},
                         {"H14", "50.000"},
                         {"K14", "5.000"},
                         {"A22", "Не показаны услуги (в скобках - операций): Керосин (1)"}};
    const Cells byDate = {{"A9", "1"},
                          {"B9", "02.03.2024"},
                          {"D9", "[1910] Омега"},
                          {"E9", "Оплата"},
                          {"F9", "1 000.00"},
                          {"A10", "2"},
                          {"H10", "50.000"},
                          {"D11", "[1912] Альфа"},
                          {"G11", "50.00"},
                          {"B12", "06.03.2024"},
                          {"K12", "2.000"},
                          {"A13", "5"},
                          {"D13", "[1910] Омега"},
                          {"K13", "3.000"}};
    const Cells byClient = {
        {"A9", "1"},           {"D9", "[1910] Омега"}, {"F9", "1 000.00"},      {"H10", "50.000"},
        {"B11", "07.03.2024"}, {"K11", "3.000"},       {"D12", "[1912] Альфа"}, {"G12", "50.00"},
        {"A13", "5"},          {"K13", "2.000"}};
    const Cells moneyAlone = {{"F7", "Деньги"},
                              {"H7", "Примечание"},
                              {"D9", "[1910] Омега"},
                              {"F9", "1 000.00"},
                              {"D10", "[1912] Альфа"},
                              {"G10", "50.00"},
                              {"D11", "Итого"},
                              {"F11", "1 000.00"},
                              {"A19",
                               "Не показаны услуги (в скобках - операций): АИ-92 (1), "
                               "Товары (2), Керосин (1)"}};
    struct Case {
        const char* name;
        const char* services;
        int sort;
        std::vector<const Cells*> cells;
    };
    const Case cases[] = {{"three services by date", "1, 2, 9", 0, {&three, &byDate}},
                          {"three services by client", "1, 2, 9", 1, {&three, &byClient}},
                          {"money alone", "1", 0, {&moneyAlone}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session_.execute("UPDATE SERVICE SET RACTIVE = 1 WHERE ID <> 17");
        activeServices(c.services);
        const std::string book = build(64, O{{"Sort", V(std::int64_t(c.sort))}},
                                       {{1912, 1}, {1910, 1}}, 1, "AccountClientBalanceTurnover");
        for (const Cells* cells : c.cells)
            expectCells(book, "AccountClientBalanceTurnover", *cells);
    }
}

// The chosen operations alone: reason 2 is firm 1910's АИ-92 top-up.
TEST_F(ClientbookAccountTurnover4, TheChosenOperationsAlone) {
    activeServices("1, 2, 9");
    const std::string book = build(64, O{{"Reasons", V(std::string("2"))}}, {{1912, 1}, {1910, 1}},
                                   1, "AccountClientBalanceTurnover");
    expectCells(book, "AccountClientBalanceTurnover",
                {{"A9", "1"}, {"B9", "03.03.2024"}, {"H9", "50.000"}, {"A10", ""}});
}

// Past the 49th active service a service has no pair: it is named under the report.
TEST_F(ClientbookAccountTurnover4, ServicesPastTheFortyNinthAreNamed) {
    // 17 active services of the seed and 35 more: 52.
    for (int id = 101; id <= 135; ++id)
        session_.execute("INSERT INTO SERVICE (ID, NAME, MEASUREMENT) VALUES (:I, :N, 'шт')",
                         {{"I", id}, {"N", "Услуга " + std::to_string(id)}});
    session_.commit();
    const std::string book = build(64, O{}, {{1910, 1}}, 1, "AccountClientBalanceTurnover");
    // The 49th pair ends the pairs (columns F + 96 and F + 97), the closing pair follows it.
    expectCells(book, "AccountClientBalanceTurnover",
                {{"CX7", "Услуга 132"},
                 {"CZ7", "Примечание"},
                 {"A20",
                  "Не показаны услуги (в скобках - операций): Услуга 133, Услуга 134, "
                  "Услуга 135, Керосин (1)"}});
}

}  // namespace
}  // namespace clientbooktest
