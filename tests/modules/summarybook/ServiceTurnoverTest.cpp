// "Оборот по услугам" on the fixture (schema/seed/SummaryFixture.md, "Servicing of firm 905" and
// "Firm 921"), read back cell by cell: a row per service, by card or payment kind on request,
// the fixed-price rows apart, the report's totals by service, the clients' balance blocks and
// the debit-quantity range.
#include "AccountingTestSupport.h"

#include "ServiceTotals.h"
#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QSpinBox>
#include <QTest>

namespace summarytest {
namespace {

const char* const kServiceTurnoverReport = "Оборот по услугам";
// The sheet's name in the finished book and in the template alike; the constant above is the
// report's title as picked on the report page.
const char* const kServiceTurnoverSheet = "ComService";
// Column B of one balance block of a client's footer, over March 2024.
const std::vector<std::string> kBalanceBlock = {
    "Валюта", "Входящий остаток на 01.03.2024", "Пополнено", "Списано", "Обслужено", ""};

// Fixes the sheet for the inherited checks, so that the tests below pass only the book and the
// expectation. These overloads hide the base class's three-argument ones, which is why the bodies
// have to name SummaryAccounting explicitly.
class SummaryServiceTurnover : public SummaryAccounting {
protected:
    static void expectCells(const std::string& book, const Cells& cells) {
        SummaryAccounting::expectCells(book, kServiceTurnoverSheet, cells);
    }
    static void expectColumnB(const std::string& book, const std::vector<std::string>& texts) {
        SummaryAccounting::expectColumnB(book, kServiceTurnoverSheet, texts);
    }
};

// The cases regroup the same servicing, so their figures must agree. Firm 905's АИ-92 of 65.00 is
// 20.00 + 45.00 by card and 50.00 + 15.00 by payment kind, and its total of 6 671.00 is 2 009.00 +
// 4 662.00 by card and 5 921.00 + 750.00 by payment kind. A change to the fixture's sales of this
// firm therefore touches several cases at once.
TEST_F(SummaryServiceTurnover, RowsByServiceCardAndPayment) {
    struct Case {
        const char* name;
        std::vector<const char*> clients;
        std::vector<const char*> options;
        // An empty text stands for a row with nothing in B, such as a service row, whose name is
        // in D. The entries fix the row numbers used in the cells: in the first case the eighth
        // entry, "Итого", is row 15, where K15 is read.
        std::vector<std::string> columnB;  // from row 8 on
        Cells cells;
    };
    // K is H less J, for example 2 400.00 - 48.00 = 2 352.00 for ДТ. The two cases of firm 921
    // differ in what the discount is measured from: with chkUseDiscontFP it is 560.00 - 520.00 =
    // 40.00, without it 550.00 - 520.00 = 30.00, while H10 and K10 stay the same.
    const Case cases[] = {
        {"a row per service",
         {"[905] Дельта"},
         {},
         {"Дельта", "", "", "", "", "Итого по клиенту", "", "Итого"},
         {{"A8", "905"},       {"D8", "55555555"},  {"D9", "Деньги"},    {"F9", "-500.00"},
          {"G9", "500.00"},    {"K9", "500.00"},    {"D10", "АИ-92"},    {"F10", "-65.00"},
          {"G10", "3 310.00"}, {"H10", "3 310.00"}, {"J10", "30.00"},    {"K10", "3 280.00"},
          {"D11", "АИ-95"},    {"F11", "-10.00"},   {"J11", "11.00"},    {"K11", "539.00"},
          {"D12", "ДТ"},       {"F12", "-40.00"},   {"G12", "2 400.00"}, {"J12", "48.00"},
          {"K12", "2 352.00"}, {"F13", "-615.00"},  {"G13", "6 760.00"}, {"J13", "89.00"},
          {"K13", "6 671.00"}, {"K15", "6 671.00"}, {"L9", ""},          {"I9", ""}}},
        {"by card",
         {"[905] Дельта"},
         {"chkCardDetail1"},
         {"Дельта", "Карта", "", "", "", "Итого по карте", "Карта", "", "", "Итого по карте",
          "Итого по клиенту", "", "Итого"},
         {{"C9", "7900900005"},      {"D10", "Деньги"},
          {"E10", "Держатель"},      {"D11", "АИ-92"},
          {"F11", "-20.00"},         {"K11", "970.00"},
          {"D12", "АИ-95"},          {"G13", "2 050.00"},
          {"J13", "41.00"},          {"K13", "2 009.00"},
          {"C14", "7900900006"},     {"D15", "АИ-92"},
          {"E15", "Кузнецова К.К."}, {"F15", "-45.00"},
          {"K15", "2 310.00"},       {"D16", "ДТ"},
          {"K16", "2 352.00"},       {"K17", "4 662.00"},
          {"K18", "6 671.00"},       {"K20", "6 671.00"}}},
        {"by payment kind",
         {"[905] Дельта"},
         {"CheckBoxPAY"},
         {"Дельта", "Расчет", "", "", "", "", "Итого по расчету", "Расчет", "", "Итого по расчету",
          "Итого по клиенту", "", "Итого"},
         {{"C9", "Прямой расчет"},
          {"D10", "Деньги"},
          {"D11", "АИ-92"},
          {"F11", "-50.00"},
          {"K11", "2 530.00"},
          {"D12", "АИ-95"},
          {"D13", "ДТ"},
          {"K14", "5 921.00"},
          {"C15", "Пересчет"},
          {"D16", "АИ-92"},
          {"F16", "-15.00"},
          {"K16", "750.00"},
          {"K17", "750.00"},
          {"K18", "6 671.00"}}},
        {"fixed price apart, its discount against the point of sale's price",
         {"[921] Эпсилон"},
         {"chkSeparateFixPrice1", "chkUseDiscontFP"},
         {"Эпсилон", "", "", "Итого по клиенту", "", "Итого"},
         {{"D9", "АИ-92"},
          {"F9", "-5.00"},
          {"G9", "250.00"},
          {"H9", "250.00"},
          {"I9", ""},
          {"J9", "0.00"},
          {"K9", "250.00"},
          {"D10", "АИ-95 (ФЦ)"},
          {"F10", "-10.00"},
          {"G10", "550.00"},
          {"H10", "560.00"},
          {"I10", "52.00"},
          {"J10", "40.00"},
          {"K10", "520.00"},
          {"H11", "810.00"},
          {"J11", "40.00"},
          {"K11", "770.00"}}},
        {"the fixed price not apart",
         {"[921] Эпсилон"},
         {},
         {"Эпсилон", "", "", "Итого по клиенту", "", "Итого"},
         {{"D10", "АИ-95"}, {"H10", "560.00"}, {"J10", "30.00"}, {"K10", "520.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch(c.clients, c.options);
        ASSERT_TRUE(window);
        const std::string book = runFromReportPage(window, kServiceTurnoverReport);
        // Without a book the cell checks would mean nothing, so the assertion ends the whole test,
        // later cases included; the EXPECT on the title lets the others go on.
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, kServiceTurnoverSheet, "A1"), "Оборот по услугам (Фирмы)");
        expectColumnB(book, c.columnB);
        expectCells(book, c.cells);
        close(window);
    }
}

// The report's totals by service above its grand total; below each client's total a block per
// currency of its balance: two for firm 905, the first ten of firm 921's eleven (named under the
// report), the unused blocks gone.
TEST_F(SummaryServiceTurnover, ServiceTotalsAndBalanceBlocks) {
    Window* window =
        openMarch({"[905] Дельта", "[921] Эпсилон"}, {"CheckBoxCommonItog", "chkBalanceOfClient"});
    ASSERT_TRUE(window);
    picturePage(window, kServiceTurnoverReport, "summarybook-serviceturnover.png");
    const std::string book = runFromReportPage(window, kServiceTurnoverReport);
    ASSERT_FALSE(book.empty());
    // The list starts at row 8 and its lengths give the rows checked below. Firm 905 takes rows 8
    // to 14 and two blocks of six rows up to 26; firm 921 starts at 27, its ten blocks fill rows
    // 32 to 91, the tenth starting at 32 + 9 * 6 = 86.
    std::vector<std::string> columnB = {"Дельта", "", "", "", "", "Итого по клиенту", ""};
    for (int b = 0; b < 2; ++b)
        columnB.insert(columnB.end(), kBalanceBlock.begin(), kBalanceBlock.end());
    for (const char* text : {"Эпсилон", "", "", "Итого по клиенту", ""}) columnB.push_back(text);
    for (int b = 0; b < 10; ++b)
        columnB.insert(columnB.end(), kBalanceBlock.begin(), kBalanceBlock.end());
    // Rows 92 to 96 are the heading and the four services, whose texts are in D and so leave B
    // empty; "Итого" follows at 97.
    for (const char* text : {"", "", "", "", "", "Итого"}) columnB.push_back(text);
    expectColumnB(book, columnB);
    // In a block the closing balance is the opening one plus the movements: firm 921's money is
    // 100.00 - 520.00 = -420.00. Firm 905's blocks repeat its split by payment kind, -5 921.00 in
    // money and -15.00 in АИ-92. The totals by service add both firms, so АИ-92 is -65.00 - 5.00 =
    // -70.00, and their sums add up to the grand total: 500.00 + 3 530.00 + 1 059.00 + 2 352.00 =
    // 7 441.00.
    expectCells(book,
                {// Firm 905: money and АИ-92.
                 {"F15", "Деньги"},
                 {"F16", "0.00"},
                 {"G16", "Кредит на терминалах"},
                 {"G17", "Реализовано в других сетях"},
                 {"J17", "2 352.00"},
                 {"G18", "Отложенные пополнения"},
                 {"F19", "-5 921.00"},
                 {"G19", "Исходящий остаток на 31.03.2024"},
                 {"J19", "-5 921.00"},
                 {"F21", "АИ-92"},
                 {"F25", "-15.00"},
                 {"J25", "-15.00"},
                 // Firm 921: money, АИ-92, ..., Услуги мойки in the tenth block.
                 {"A27", "921"},
                 {"F32", "Деньги"},
                 {"F34", "100.00"},
                 {"F36", "-520.00"},
                 {"J36", "-420.00"},
                 {"F38", "АИ-92"},
                 {"F40", "200.00"},
                 {"F42", "-5.00"},
                 {"J42", "195.00"},
                 {"F86", "Услуги мойки"},
                 {"F88", "1 000.00"},
                 {"J90", "1 000.00"},
                 // The totals by service, then the grand total.
                 {"D92", "Итого по услугам:"},
                 {"D93", "Деньги"},
                 {"F93", "-500.00"},
                 {"K93", "500.00"},
                 {"D94", "АИ-92"},
                 {"F94", "-70.00"},
                 {"G94", "3 560.00"},
                 {"K94", "3 530.00"},
                 {"D95", "АИ-95"},
                 {"F95", "-20.00"},
                 {"G95", "1 100.00"},
                 {"H95", "1 110.00"},
                 {"J95", "41.00"},
                 {"K95", "1 059.00"},
                 {"D96", "ДТ"},
                 {"K96", "2 352.00"},
                 {"F97", "-630.00"},
                 {"K97", "7 441.00"}});
    bool named = false;
    // The note's exact row is left open: any row of column A from just below the grand total to
    // 119 will do. The text has to match in full, so it must name firm 921 and not firm 905, which
    // has only two currencies.
    for (int r = 98; r < 120; ++r)
        named = named || cell(book, kServiceTurnoverSheet, "A" + std::to_string(r)) ==
                             "Показаны только первые 10 валют клиентов: [921] Эпсилон";
    EXPECT_TRUE(named) << dump(book, kServiceTurnoverSheet);
    close(window);
}

// With no client of more than two currencies the footers hold two blocks each, the totals by
// service following the last client's second block.
TEST_F(SummaryServiceTurnover, BalanceBlocksAsManyAsTheClientsFill) {
    Window* window = openMarch({"[905] Дельта"}, {"CheckBoxCommonItog", "chkBalanceOfClient"});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, kServiceTurnoverReport);
    ASSERT_FALSE(book.empty());
    std::vector<std::string> columnB = {"Дельта", "", "", "", "", "Итого по клиенту", ""};
    for (int b = 0; b < 2; ++b)
        columnB.insert(columnB.end(), kBalanceBlock.begin(), kBalanceBlock.end());
    // The list ends at row 26, and the heading of the totals is expected in the very next row,
    // D27. A third block left in the footer, even an empty one, would push it down and fail the
    // check.
    expectColumnB(book, columnB);
    expectCells(book, {{"F15", "Деньги"},
                       {"F19", "-5 921.00"},
                       {"F21", "АИ-92"},
                       {"F25", "-15.00"},
                       {"J25", "-15.00"},
                       {"D27", "Итого по услугам:"},
                       {"D28", "Деньги"}});
    close(window);
}

// Only the clients whose summed quantity is a debit within the range; the debit is negative
// where the installation's setting MARK is 1.
TEST_F(SummaryServiceTurnover, DebitQuantityRange) {
    struct Case {
        const char* name;
        const char* mark;
        int from, to;
        const char* client;    // the one client left
        const char* quantity;  // its money row's quantity
    };
    // The ranges are given as positive debits whatever the sign in the report. Firm 905's
    // quantities make 500 + 65 + 10 + 40 = 615 and firm 921's 5 + 10 = 15, so each range holds
    // just one of them. The last case, 615 .. 615, also shows that both bounds are inclusive.
    const Case cases[] = {
        {"MARK 0: 605 .. 700 keeps firm 905 (615)", "0", 605, 700, "Дельта", "500.00"},
        {"MARK 0: 10 .. 20 keeps firm 921 (15)", "0", 10, 20, "Эпсилон", "5.00"},
        {"MARK 1: firm 905's -615", "1", 615, 615, "Дельта", "-500.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting first leaves one MARK row whether or not the setting was there before, and lets
        // each case replace the value of the one before it. The commit comes before the window
        // opens, so that the new value is also visible to any other database session.
        session_.execute("DELETE FROM PARAM WHERE NAME = 'MARK'");
        session_.execute(
            "INSERT INTO PARAM (NAME, PARAM_TYPE, VALUE) VALUES ('MARK', 'NUMBER', :V)",
            {{"V", c.mark}});
        session_.commit();
        Window* window =
            openMarch({"[905] Дельта", "[921] Эпсилон"}, {"chRangeCountService_ObPoUsl"});
        ASSERT_TRUE(window);
        // QSpinBox::setValue clamps to the box's own limits, so a case's bounds have to lie within
        // them to reach the report unchanged.
        window->findChild<QSpinBox*>("speBegin_RangeCountService_ObPoUsl")->setValue(c.from);
        window->findChild<QSpinBox*>("speEnd_RangeCountService_ObPoUsl")->setValue(c.to);
        const std::string book = runFromReportPage(window, kServiceTurnoverReport);
        ASSERT_FALSE(book.empty());
        // F9 is the client's first service row: money for Дельта, АИ-92 for Эпсилон. Its sign
        // shows that MARK took effect: the same 500.00 is positive with 0 and negative with 1.
        expectCells(book, {{"B8", c.client}, {"F9", c.quantity}});
        std::vector<std::string> names;
        // B8 alone would not show a second client further down, so the rows below are searched for
        // both names and exactly one may turn up.
        for (int r = 8; r < 30; ++r) {
            const std::string b = cell(book, kServiceTurnoverSheet, "B" + std::to_string(r));
            if (b == "Дельта" || b == "Эпсилон") names.push_back(b);
        }
        EXPECT_EQ(names, std::vector<std::string>{c.client});
        close(window);
    }
}

// The totals by service read in the order of the services' numbers, not of their texts.
TEST(SummaryServiceTurnoverTotals, InTheOrderOfTheServiceNumbers) {
    summarybook::ServiceTotals totals(summarybook::ServiceTotals::Key::Name,
                                      summarybook::ServiceTotals::Order::Number);
    // As texts the ids would come out as 1, 10, 2; as numbers they come out as 1, 2, 10. The
    // repeated "2" must merge into one row with the sum 1 + 1 = 2.
    for (const char* id : {"10", "2", "1", "2"}) totals.add({id, std::string("S") + id, {1}});
    std::vector<std::string> ids;
    for (const auto& row : totals.rows())
        ids.push_back(row.id + ":" + std::to_string(int(row.sums[0])));
    EXPECT_EQ(ids, (std::vector<std::string>{"1:1", "2:2", "10:1"}));
}

TEST(SummaryServiceTurnoverTemplate, CellsTheReportReliesOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    // Row 15 holds the placeholders of a service row and row 21 a sum over them. The empty texts
    // matter too: B22 and D24 are expected to hold nothing.
    EXPECT_EQ(templates::compareFixedCells(book, kServiceTurnoverSheet,
                                           {{"E15", "#OWNER"},
                                            {"F15", "#AMOUNT"},
                                            {"I15", "#AFTER_PRICE"},
                                            {"L15", "#ID_SERVICE"},
                                            {"F21", "#SUM(AMOUNT)"},
                                            {"B22", ""},
                                            {"B24", "Итого"},
                                            {"D24", ""}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
