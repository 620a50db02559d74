// The service turnover and the fixed-price top-ups run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "ServiceTurnovers.h"

namespace clientbooktest {
namespace {

class ClientbookServiceTurnovers : public ClientbookRunner {
protected:
    void SetUp() override {
        ClientbookRunner::SetUp();
        // Quantities with three decimals, money with two: the two formats tell apart.
        setParam("DIGITS_AFTER_POINT_AMOUNT", "3");
    }
};

TEST(ClientbookServiceTurnoverName, IsTheCaptionPastItsNumber) {
    const std::pair<const char*, const char*> cases[] = {{"[12] Firm", "Firm"},
                                                         {"Firm", "Firm"},
                                                         {"[12]Firm", "[12]Firm"},
                                                         {"[1] a] b", "a] b"},
                                                         {"[7] ", ""}};
    for (const auto& [caption, name] : cases)
        EXPECT_EQ(clientbook::TdmEXLClientServicesTrn::nameOfCaption(caption), name) << caption;
}

// Firms 1910 and 1908 over March: a line per service, money's quantity in the cost format and
// the others' in the amount format, the helper column empty, the legend's third line.
TEST_F(ClientbookServiceTurnovers, ServiceTurnoverALinePerClientAndService) {
    const std::string book = build(60, {}, {{1910, 1}, {1908, 1}}, 1, "ClientServicesTrn");
    expectCells(book, "ClientServicesTrn",
                {{"A8", "1910"},      {"B8", "Омега"},
                 {"C8", "1"},         {"D8", "Деньги"},
                 {"E8", "150.00"},    {"F8", "150.00"},
                 {"D9", "АИ-92"},     {"E9", "20.000"},
                 {"F9", "1 000.00"},  {"D10", "ДТ"},
                 {"E10", "3.000"},    {"F10", "180.00"},
                 {"A11", "1908"},     {"B11", "Тау"},
                 {"D11", "АИ-92"},    {"E11", "19.000"},
                 {"F11", "974.00"},   {"D12", "ДТ"},
                 {"E12", "2.000"},    {"F12", "24.69"},
                 {"F13", "2 328.69"}, {"A16", "\"+\" - пополнение счета, \"-\" - расход со счета;"},
                 {"H8", ""},          {"H9", ""},
                 {"H12", ""},         {"A17", "№ - номер клиента"}});
}

// Firm 1910's top-ups over March: a block per service, a line per price, the top-up of service
// 99 (no name) left out and April's past the period; with every service or with the list of
// money and ДТ.
TEST_F(ClientbookServiceTurnovers, FixedPriceTopUpsByServiceAndPrice) {
    const Cells all = {
        {"A8", "[1910] Омега"}, {"B10", "Деньги"},  {"C11", "руб."},     {"D11", "1.00"},
        {"E11", "300.00"},      {"G11", "300.00"},  {"E12", "300.00"},   {"B13", "АИ-92"},
        {"D14", "50.00"},       {"E14", "100.000"}, {"F14", "20.000"},   {"G14", "5 000.00"},
        {"H14", "1 000.00"},    {"D15", "52.00"},   {"F15", "10.000"},   {"H15", "520.00"},
        {"E16", "100.000"},     {"F16", "30.000"},  {"H16", "1 520.00"}, {"B17", "ДТ"},
        {"E18", "10.000"},      {"G18", "600.00"},  {"G20", "5 900.00"}, {"H20", "1 520.00"},
        {"G23", "5 900.00"},    {"J11", ""},        {"J12", ""},         {"J16", ""}};
    const Cells chosen = {
        {"B10", "Деньги"}, {"E11", "300.00"}, {"B13", "ДТ"},     {"E14", "10.000"},
        {"G16", "900.00"}, {"H16", "0.00"},   {"G19", "900.00"}, {"A22", "[0] - номер клиента"}};
    struct Case {
        const char* name;
        bool all;
        const Cells& cells;
    };
    const Case cases[] = {{"every service", true, all}, {"money and ДТ", false, chosen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillList("REP_FP_RECHARGE", {V(std::int64_t(1)), V(std::int64_t(5))});
        const std::string book =
            build(62, {{"AllServices", V(c.all)}}, {{1910, 1}}, 1, "FixedPriceRecharge");
        expectCells(book, "FixedPriceRecharge", c.cells);
    }
}

}  // namespace
}  // namespace clientbooktest
