// The turnovers by fixed-price contract and by card limit run without the window on the
// fixture (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "ContractTurnover.h"
#include "LimitTurnover.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using clientbook::TEXLTurnoverByContract;
using clientbook::TEXLTurnoverByLimit;
using O = clientbook::ReportOptions;

TEST(ClientbookLimitRules, TheMonthRunsToItsLastMoment) {
    struct Case {
        core::DateTime moment;
        const char *first, *last;
    };
    const Case cases[] = {{core::DateTime::fromDateTime(2024, 2, 15, 12, 0, 0),
                           "2024-02-01T00:00:00.000", "2024-02-29T23:59:59.999"},
                          {core::DateTime::fromDateTime(2023, 2, 28, 23, 59, 59, 999),
                           "2023-02-01T00:00:00.000", "2023-02-28T23:59:59.999"},
                          {core::DateTime::fromDate(2023, 12, 1), "2023-12-01T00:00:00.000",
                           "2023-12-31T23:59:59.999"}};
    for (const Case& c : cases) {
        const auto [first, last] = TEXLTurnoverByLimit::monthOf(c.moment);
        EXPECT_EQ(first.toIso(), c.first);
        EXPECT_EQ(last.toIso(), c.last);
    }
}

TEST(ClientbookContractRules, TheKindOfContractsInTheTitle) {
    EXPECT_EQ(TEXLTurnoverByContract::typeOfContracts(0), "Вид договоров: все");
    EXPECT_EQ(TEXLTurnoverByContract::typeOfContracts(2), "Вид договоров: с частичной предоплатой");
    EXPECT_EQ(TEXLTurnoverByContract::typeOfContracts(7), "Вид договоров: ");
}

// The workbook's sheet as built: which columns are zero wide and which rows hidden.
class ClientbookLimitsRunner : public ClientbookRunner {
protected:
    static std::string zeroWide(const std::string& book, const char* name) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(name);
        std::string columns;
        for (int c = 1; c <= 23; ++c)
            if (ws->columnWidth(c) == 0) columns += sheet::columnName(c);
        return columns;
    }
    static std::vector<int> hiddenRows(const std::string& book, const char* name) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(name);
        std::vector<int> rows;
        for (int r = 1; r <= 60; ++r)
            if (ws->isRowHidden(r)) rows.push_back(r);
        return rows;
    }
};

class ClientbookContracts : public ClientbookLimitsRunner {};

// Firm 2200's contracts over March: a contract's sum and payments on its first service line
// only (its footer and the client's add them once), the second contract's on its own first
// line; the group level only for clients with a group; one kind of contract, or the contracts
// not served as well; the payment and served columns zero wide and the quantity totals empty
// unless asked for.
TEST_F(ClientbookContracts, SumsOnceGroupsKindsAndColumns) {
    const V yes(true);
    const Cells firstContract = {{"E11", "АИ-92"},
                                 {"K11", "50.00"},
                                 {"L11", "100.00"},
                                 {"M11", "5 000.00"},
                                 {"N11", "20.00"},
                                 {"O11", "1 000.00"},
                                 {"P11", "30.00"},
                                 {"Q11", "1 500.00"},
                                 {"R11", "70.00"},
                                 {"S11", "3 500.00"},
                                 {"T11", "5.00"},
                                 {"U11", "20.00"},
                                 {"V11", "50.00"},
                                 {"E12", "АИ-95"},
                                 {"M12", "1 080.00"},
                                 {"N12", "0.00"},
                                 {"R12", "20.00"},
                                 {"S12", "1 080.00"},
                                 {"E13", "ДТ"},
                                 {"N13", "5.00"},
                                 {"S13", "2 700.00"},
                                 {"T13", "2.00"},
                                 {"B14", "Итого по договору"}};
    struct Case {
        const char* name;
        O options;
        V group;
        Cells cells;
        const char* zeroWide;
    };
    const Case cases[] = {
        {"every kind, no group",
         {{"ContractPayment", yes}, {"ContractTotals", yes}, {"QuantityTotals", yes}},
         V(),
         {{"A3", "Вид договоров: все"},
          {"B9", "[2200] Контракт"},
          {"B10", "ФЦ-1"},
          {"C10", "01.02.2024"},
          {"D10", "30.04.2024"},
          {"F10", "9 080.00"},
          {"G10", "5 000.00"},
          {"H10", "3 000.00"},
          {"I10", "6 080.00"},
          {"F14", "9 080.00"},
          {"O14", "1 300.00"},
          {"B15", "ФЦ-2"},
          {"F15", "2 080.00"},
          {"I15", "0.00"},
          {"E16", "АИ-98"},
          {"Q16", "780.00"},
          {"R16", "25.00"},
          {"B18", "Итого по клиенту"},
          {"F18", "11 160.00"},
          {"G18", "7 080.00"},
          {"H18", "5 080.00"},
          {"I18", "6 080.00"},
          {"L18", "210.00"},
          {"M18", "11 160.00"},
          {"N18", "40.00"},
          {"O18", "2 080.00"},
          {"P18", "50.00"},
          {"Q18", "2 580.00"},
          {"R18", "160.00"},
          {"S18", "8 580.00"},
          {"B20", "Всего"},
          {"F20", "11 160.00"}},
         ""},
        {"the group's, not served too, columns hidden",
         {{"WithoutServicing", yes}},
         V(7.0),
         {{"B9", "Сводные"},
          {"B10", "[2200] Контракт"},
          {"B11", "ФЦ-1"},
          {"F11", "9 080.00"},
          {"F15", "9 080.00"},
          {"B16", "ФЦ-2"},
          {"B19", "ФЦ-3"},
          {"C19", "10.03.2024"},
          {"D19", ""},
          {"F19", "1 500.00"},
          {"I19", "1 500.00"},
          {"E20", "Услуги мойки"},
          {"N20", "0.00"},
          {"S20", "1 500.00"},
          {"B22", "Итого по клиенту"},
          {"F22", "12 660.00"},
          {"I22", "7 580.00"},
          {"L22", ""},
          {"N22", ""},
          {"M22", "12 660.00"},
          {"B24", "Итого по группе"},
          {"F24", "12 660.00"},
          {"L24", ""},
          {"S24", "10 080.00"}},
         "GHIPQ"},
        {"partly prepaid",
         {{"PrepaymentKind", V(std::int64_t(2))}, {"QuantityTotals", yes}},
         V(),
         {{"A3", "Вид договоров: с частичной предоплатой"},
          {"B10", "ФЦ-1"},
          {"B15", "Итого по клиенту"},
          {"F15", "9 080.00"},
          {"L15", "170.00"}},
         "GHIPQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clientGroup = {c.group, V(std::string(c.group.isNull() ? "" : "Сводные"))};
        const std::string book = build(46, c.options, {{2200, 1}}, 1, "TurnoverByContract");
        expectCells(book, "TurnoverByContract", c.cells);
        const int shift = c.group.isNull() ? 0 : 1;
        Cells contract;
        std::vector<std::string> addresses;
        for (auto [address, text] : firstContract) {
            const sheet::CellRef at = *sheet::CellRef::parse(address);
            addresses.push_back(sheet::columnName(at.column) + std::to_string(at.row + shift));
        }
        for (std::size_t i = 0; i < addresses.size(); ++i)
            contract.emplace_back(addresses[i].c_str(), firstContract[i].second);
        expectCells(book, "TurnoverByContract", contract);
        EXPECT_EQ(zeroWide(book, "TurnoverByContract"), c.zeroWide);
    }
    // Contracts without prepayment are only the one never served.
    EXPECT_TRUE(tryBuild(46, {{"PrepaymentKind", V(std::int64_t(1))}}, {{2200, 1}}).empty());
}

class ClientbookLimits : public ClientbookLimitsRunner {};

// Firm 2201's limits over a month, to its last moment: the money limit's services in one line;
// grouped by holder with both summaries (the holder "Д'Арк" found by value, its apostrophe
// kept), each footer as long as the largest summary and the lines a holder does not need hidden;
// not grouped, without summaries and the purses' limits, the holder column zero wide.
TEST_F(ClientbookLimits, MonthHoldersAndSummaries) {
    const V yes(true);
    auto month = [](int m, int day) { return V(core::DateTime::fromDate(2024, m, day)); };
    struct Case {
        const char* name;
        O options;
        Cells cells;
        std::vector<int> hidden;
        const char* zeroWide;
    };
    const Case cases[] = {
        {"February, by holder, both summaries",
         {{"Month", month(2, 15)},
          {"GroupByHolder", yes},
          {"ClientTotals", yes},
          {"HolderTotals", yes},
          {"PurseLimits", yes}},
         {{"A2", "Февраль 2024"},
          {"A9", "[2201] Лимит"},
          {"C11", "Бонд"},
          {"B12", "7900922012"},
          {"F14", "Деньги"},
          {"G14", "Недельный"},
          {"I14", "5 000.00"},
          {"K14", "5 000.00"},
          {"B17", "Итого по держателю"},
          {"C17", "Бонд"},
          {"A17", ""},
          {"F18", "Деньги"},
          {"K18", "5 000.00"},
          {"E19", ""},
          {"E20", ""},
          {"C22", "Д'Арк"},
          {"B23", "7900922011"},
          {"E25", "Денежный"},
          {"F25", "АИ-92, ДТ"},
          {"G25", "Месячный"},
          {"H25", "10 000.00"},
          {"J25", "2 100.00"},
          {"K25", "7 900.00"},
          {"F28", "АИ-92"},
          {"G28", "Суточный"},
          {"I28", "1 450.00"},
          {"J28", "12.00"},
          {"K28", "1 438.00"},
          {"F29", "ДТ"},
          {"K29", "300.00"},
          {"C32", "Д'Арк"},
          {"F33", "АИ-92, ДТ"},
          {"J33", "2 100.00"},
          {"F34", "АИ-92"},
          {"J34", "12.00"},
          {"F35", "ДТ"},
          {"B37", "Итого по клиенту"},
          {"F38", "АИ-92, ДТ"},
          {"F39", "АИ-92"},
          {"F40", "ДТ"},
          {"F41", "Деньги"},
          {"G41", "Недельный"},
          {"I41", "5 000.00"},
          {"M14", ""},
          {"M33", ""}},
         {19, 20},
         ""},
        {"January, not grouped, money alone",
         {{"Month", month(1, 31)}},
         {{"A2", "Январь 2024"},
          {"B11", "7900922011"},
          {"F13", "Деньги"},
          {"G13", "Месячный"},
          {"J13", "0.00"},
          {"K13", "10 000.00"},
          {"B16", "7900922012"},
          {"F18", "Деньги"},
          {"I18", "5 000.00"},
          {"B20", ""},
          {"A21", ""}},
         {},
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book = build(49, c.options, {{2201, 1}}, 1, "TurnoverByLimit");
        expectCells(book, "TurnoverByLimit", c.cells);
        EXPECT_EQ(hiddenRows(book, "TurnoverByLimit"), c.hidden);
        EXPECT_EQ(zeroWide(book, "TurnoverByLimit"), c.zeroWide);
    }
}

// The АИ-92 purse's daily limit at the month's edges: January takes the sale of its last
// millisecond, February its first moment and the sale of its last second, March its first
// moment; a month ended a second early would give February 5 litres.
TEST_F(ClientbookLimits, TheMonthsEdges) {
    struct Case {
        int month, day;
        const char *limitSum, *realized, *rest;
    };
    const Case cases[] = {{1, 31, "1 550.00", "100.00", "1 450.00"},
                          {2, 15, "1 450.00", "12.00", "1 438.00"},
                          {2, 29, "1 450.00", "12.00", "1 438.00"},
                          {3, 1, "1 550.00", "100.00", "1 450.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        const std::string book =
            build(49,
                  {{"Month", V(core::DateTime::fromDate(2024, c.month, c.day))},
                   {"PurseLimits", V(true)}},
                  {{2201, 1}}, 1, "TurnoverByLimit");
        expectCells(book, "TurnoverByLimit",
                    {{"F16", "АИ-92"}, {"I16", c.limitSum}, {"J16", c.realized}, {"K16", c.rest}});
    }
}

}  // namespace
}  // namespace clientbooktest
