// The odometer control run without the window on the fixture (schema/seed/ClientbookFixture.md),
// read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "OdometrControl.h"

#include "sheet/CellFormat.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;
using clientbook::TEXLOdometrControl;

// Both rules are static, so they are checked on bare values without building a workbook. A null
// rate, a null maximum or a null tank gives not over, so a missing figure cannot put a row on the
// report or colour it.
TEST(ClientbookOdometrRules, OverIsStrictlyAboveAndNothingWithoutANorm) {
    const V none;
    struct Case {
        V rate;
        bool cardMaximum;
        V maximum;
        bool over;
    };
    // With the card's maximum switched on, it replaces the norm of 10 and the norm is no fallback:
    // 12 against a maximum of 12 is not over although it is above 10, and 99 with no maximum is
    // not over either.
    const Case rates[] = {{V(10.5), false, none, true},    {V(10.0), false, none, false},
                          {none, false, none, false},      {V(16.0), true, V(10.0), true},
                          {V(12.0), true, V(12.0), false}, {V(99.0), true, none, false}};
    for (const Case& c : rates)
        EXPECT_EQ(TEXLOdometrControl::overRate(c.rate, 10.0, c.cardMaximum, c.maximum), c.over)
            << c.rate.toString() << " " << c.maximum.toString();
    // Only the size of the quantity counts, not its sign: -60 is over a tank of 50.
    EXPECT_TRUE(TEXLOdometrControl::overTank(V(-60.0), V(50.0)));
    EXPECT_FALSE(TEXLOdometrControl::overTank(V(50.0), V(50.0)));
    EXPECT_FALSE(TEXLOdometrControl::overTank(V(500.0), none));
}

class ClientbookOdometr : public ClientbookRunner {
protected:
    // Gives the solid fill of a cell as RGB, the alpha byte masked off so that marks compare as
    // plain 0xRRGGBB. 0 means no solid fill. The address must parse, as the result is dereferenced
    // directly.
    static std::uint32_t fillOf(const std::string& book, const char* address) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("OdometrControl");
        const sheet::CellRef at = *sheet::CellRef::parse(address);
        const sheet::Fill& fill = ws->format(at.row, at.column).fill;
        return fill.pattern == "solid" ? fill.foreground.argb & 0xFFFFFFu : 0;
    }
    // Columns count from 1, so 8 is H; a width of 0 is how a hidden column shows itself here.
    static double widthOfH(const std::string& book) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        return workbook.findSheet("OdometrControl")->columnWidth(8);
    }
};

// Firm 1913's two cards in March against a norm of 10 litres per 100 km: every transaction, the
// rates over the norm or the card's maximum, the quantities over the tank, grouped by service, or
// the chosen card alone; the rate above the norm marked red, the quantity above the tank yellow.
TEST_F(ClientbookOdometr, FiltersGroupingAndChosenCards) {
    const V yes(true);
    const Cells every = {
        {"B8", "[1913] Каппа"}, {"B9", "7900900016"}, {"E9", "Петров П."}, {"B10", "11.03.2024"},
        {"I10", "1000"},        {"J10", ""},          {"L10", ""},         {"H11", "ДТ"},
        {"J11", "100"},         {"L11", "3"},         {"L12", "16"},       {"K13", "60.00"},
        {"L13", "10"},          {"G13", ""},          {"K14", "83.00"},    {"B15", "7900900017"},
        {"K16", "70.00"},       {"L17", "20"},        {"A10", ""},         {"A13", ""}};
    const Cells overRate = {
        {"B9", "7900900016"}, {"B10", "14.03.2024"},       {"G10", "Максимальный расход: 10"},
        {"L10", "16"},        {"B11", "Итого по клиенту"}, {"K11", "8.00"}};
    const Cells overTank = {{"B10", "15.03.2024"}, {"K10", "60.00"}, {"B11", "Итого по клиенту"}};
    // The service subtotals add up to the ungrouped figures: 80.00 and 3.00 make the 83.00 of the
    // first card in K14 of the full list, and with the second card's 90.00 they make 173.00.
    const Cells bySrv = {{"B10", "АИ-92"}, {"B11", "11.03.2024"}, {"K14", "80.00"},
                         {"B15", "ДТ"},    {"K17", "3.00"},       {"B18", "7900900017"},
                         {"K22", "90.00"}, {"K23", "173.00"},     {"A14", ""}};
    const Cells chosen = {
        {"B9", "7900900017"}, {"B10", "16.03.2024"}, {"K12", "90.00"}, {"B13", "Итого по клиенту"}};
    struct Case {
        const char* name;
        O options;
        const Cells& cells;
        // Cell and expected colour; 0 demands that the cell is not marked, which pins the limits:
        // L13 holds a rate of exactly 10 and stays plain.
        std::vector<std::pair<const char*, std::uint32_t>> marks;
        bool hIsHidden;
    };
    const Case cases[] = {
        {"every transaction",
         {},
         every,
         {{"L12", 0xFF7979},
          {"L13", 0},
          {"L11", 0},
          {"K13", 0xFFFF9B},
          {"K12", 0},
          {"K16", 0},
          {"L17", 0xFF7979}},
         false},
        {"over the card's maximum",
         {{"OnlyOverRate", yes}, {"CardMaximum", yes}},
         overRate,
         {{"L10", 0xFF7979}},
         false},
        {"over the tank",
         {{"OnlyOverTank", yes}},
         overTank,
         {{"K10", 0xFFFF9B}, {"L10", 0}},
         false},
        {"by service", {{"GroupByService", V(std::int64_t(1))}}, bySrv, {}, true},
        {"the chosen card", {{"ByCards", V(std::int64_t(1))}}, chosen, {{"L11", 0xFF7979}}, false}};
    // Filled once for all the cases, yet only the last one passes ByCards. The first case still
    // expects both cards, so a filled list without the option must not narrow the report.
    fillList("ODOMETR", {V(std::int64_t(900017))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        O options = c.options;
        // The norm goes to every case, so even the one with no options of its own has 10 to mark
        // its rates against.
        options.emplace_back("Norm", V(10.0));
        const std::string book = build(54, options, {{1913, 1}}, 1, "OdometrControl");
        expectCells(book, "OdometrControl", c.cells);
        for (const auto& [address, colour] : c.marks)
            EXPECT_EQ(fillOf(book, address), colour) << address;
        EXPECT_EQ(widthOfH(book) == 0, c.hIsHidden);
    }
}

}  // namespace
}  // namespace clientbooktest
