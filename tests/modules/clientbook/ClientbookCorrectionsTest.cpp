// The corrections and compensations of service transactions (row 16) run without the window on
// the fixture (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "BalanceReports.h"

namespace clientbooktest {
namespace {

class ClientbookCorrections : public ClientbookRunner {};

using O = clientbook::ReportOptions;

TEST(ClientbookCorrectionKinds, KindNamesByTheRoundedKind) {
    const std::pair<double, const char*> cases[] = {
        {1, "Компенсация"},   {2, "Корректировка"},  {3, ""}, {0, ""},
        {0.6, "Компенсация"}, {1.6, "Корректировка"}};
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(clientbook::correctionKindName(kind), name) << kind;
}

// Firm 1907's three sales, each under its own line with its corrections and compensations of
// March; firm 905 has none and shows nothing. The switches choose the kinds, and the processing
// date leaves out the compensation the database took on 1 April.
TEST_F(ClientbookCorrections, TransactionsWithTheirCorrectionsAndCompensations) {
    const char* sheet = "CORR_AND_DISC";
    expectCells(build(16, O{{"Corrections", V(true)}, {"Compensations", V(true)}},
                      {{905, 1}, {1907, 1}}, 1, sheet),
                sheet, {{"A9", "[1907] Сигма"}, {"C10", "03.03.2024"}, {"D10", "7900900013"},
                        {"E10", "АЗС №1"},      {"I10", "АИ-92"},      {"L10", "Деньги"},
                        {"M10", "500.00"},      {"N11", "10.03.2024"}, {"O11", "Компенсация"},
                        {"R11", "-1.00"},       {"S11", "-10.00"},     {"T11", "Скидка за объём"},
                        {"U11", "2.00"},        {"S12", "-10.00"},     {"O14", "Корректировка"},
                        {"P14", "-2.00"},       {"S14", "-100.00"},    {"N15", "31.03.2024"},
                        {"S15", "-20.00"},      {"S16", "-120.00"},    {"L17", "ДТ"},
                        {"P18", "0.50"},        {"S18", "30.00"},      {"S20", "-100.00"},
                        {"N22", "Итого:"},      {"S22", "-100.00"}});
    struct Case {
        bool corrections, compensations, processing;
        std::vector<std::pair<const char*, const char*>> cells;
    } const cases[] = {
        // The compensation of 31 March was taken on 1 April.
        {true,
         true,
         true,
         {{"O14", "Корректировка"},
          {"N15", "Итого по транзакции:"},
          {"S15", "-100.00"},
          {"S19", "-80.00"}}},
        // Without compensations the first sale has nothing to show.
        {true,
         false,
         false,
         {{"C10", "04.03.2024"}, {"S11", "-100.00"}, {"C13", "20.03.2024"}, {"S16", "-70.00"}}},
        {false,
         true,
         false,
         {{"O11", "Компенсация"}, {"O14", "Компенсация"}, {"S14", "-20.00"}, {"S16", "-30.00"}}},
    };
    for (const Case& c : cases) {
        const std::string book = build(16,
                                       O{{"Corrections", V(c.corrections)},
                                         {"Compensations", V(c.compensations)},
                                         {"ByProcessingDate", V(c.processing)}},
                                       {{1907, 1}}, 1, sheet);
        for (const auto& [address, text] : c.cells)
            EXPECT_EQ(cell(book, sheet, address), text)
                << address << " " << c.corrections << c.compensations << c.processing;
    }
    EXPECT_TRUE(tryBuild(16, O{}, {{1907, 1}}).empty());
}

}  // namespace
}  // namespace clientbooktest
