// The issuer turnover reports ("Оборот по услугам", "Оборот по ценам") over the fixture's month,
// for an issuer and for a group, in their options, read back cell by cell.
#include "IssuerTestSupport.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace {

using namespace issuertest;

// Checks the turnover by service and the turnover by price against expected rows for a seeded
// month. Each test describes a run by its report, its scope (issuer or group) and its parameter
// boxes, passes it to the inherited run and compares the saved sheet through lines(). The service
// report's main test also reads row heights and column widths, because an option can hide a part
// whose cells still hold text. One test adds a sale of its own before running, so its totals
// differ from the others'.
class IssuerTurnoverReport : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// Each line is a service at a point of sale's issuer (optionally per branch and card): quantity,
// cost after the discount, discount, the point of sale's cost and the cost before the discount;
// the summary by service (by name) sums both issuers of the group.
TEST_F(IssuerTurnoverReport, ServiceTurnoverByItsOptions) {
    // The two flags hold what the expected lines cannot express: whether the summary's rows and
    // the column of the cost before the discount have any size.
    struct Case {
        const char* what;
        Run run;
        std::vector<std::string> lines;
        bool summaryShown, beforeDiscountShown;
    };
    // The arguments are bare booleans, so their order matters: options(true, false, true, true,
    // false) means per card, not per branch, with the summary and quantity totals, without the
    // cost before the discount. All five boxes are set in every case, whatever state the window
    // opens with.
    auto options = [](bool cards, bool branches, bool summary, bool totals, bool beforeDiscount) {
        return std::vector<std::pair<const char*, bool>>{
            {"CheckBoxDetailCard", cards},
            {"CheckBoxDiffFilial", branches},
            {"chbServiceSummary", summary},
            {"chkTotalAmount", totals},
            {"chShowPriceWithoutDiscont_EmService", beforeDiscount}};
    };
    // Columns A to K, so ten bars a row. Quantity totals appear for branches, issuers, the group
    // and the grand total, but card totals leave the quantity empty even with the option on.
    // Services run Деньги, АИ-92, АИ-95 in the body, while the summary goes by name and puts
    // Деньги last. For the group it joins both points of sale's issuers: АИ-92 is 40.00 + 10.00 =
    // 50.00 units and 1 940.00 + 485.00 = 2 425.00.
    const Case cases[] = {
        {"an issuer without options: no quantity totals, no summary",
         {.report = "Оборот по услугам", .checks = options(false, false, false, false, false)},
         {"8:[2] Сосед||||ООО \"Сосед\"||||||", "9:Эмитент ТО:|2|||||||||",
          "10:||||Деньги|500.00|500.00|0.00|500.00|500.00|",
          "11:||||АИ-92|40.00|1 940.00|60.00|2 000.00|2 000.00|",
          "12:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
          "14:Итого по эмитенту ТО:||||||3 507.00|93.00|3 600.00|3 600.00|",
          "16:Итого по эмитенту:||||||3 507.00|93.00|3 600.00|3 600.00|",
          "18:Всего:||||||3 507.00|93.00|3 600.00|3 600.00|"},
         false,
         false},
        {"the group per branch and card with every total",
         {.report = "Оборот по услугам",
          .group = true,
          .checks = options(true, true, true, true, true)},
         {"8:[1] Партнёры||||ООО \"Тессарон\"||||||",
          "9:Эмитент ТО:|2|||||||||",
          "10:Филиал:|1|||||||||",
          "12:Карта:|7000000001|||||||||",
          "13:||||Деньги|500.00|500.00|0.00|500.00|500.00|",
          "14:||||АИ-92|40.00|1 940.00|60.00|2 000.00|2 000.00|",
          "15:Итого по карте:||||||2 440.00|60.00|2 500.00|2 500.00|",
          "17:Карта:|7000000005|||||||||",
          "18:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
          "19:Итого по карте:||||||1 067.00|33.00|1 100.00|1 100.00|",
          "21:Итого по филиалу:|||||560.00|3 507.00|93.00|3 600.00|3 600.00|",
          "23:Итого по эмитенту ТО:|||||560.00|3 507.00|93.00|3 600.00|3 600.00|",
          "24:Эмитент ТО:|3|||||||||",
          "25:Филиал:|1|||||||||",
          "27:Карта:|7000000005|||||||||",
          "28:||||АИ-92|10.00|485.00|15.00|500.00|500.00|",
          "29:Итого по карте:||||||485.00|15.00|500.00|500.00|",
          "31:Итого по филиалу:|||||10.00|485.00|15.00|500.00|500.00|",
          "33:Итого по эмитенту ТО:|||||10.00|485.00|15.00|500.00|500.00|",
          "35:Итого по группе:|||||570.00|3 992.00|108.00|4 100.00|4 100.00|",
          "37:Всего:|||||570.00|3 992.00|108.00|4 100.00|4 100.00|",
          "39:||||Итого по услугам:||||||",
          "40:||||АИ-92|50.00|2 425.00|75.00|2 500.00|2 500.00|",
          "41:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
          "42:||||Деньги|500.00|500.00|0.00|500.00|500.00|"},
         true,
         true},
        {"an issuer per card without branches, with the summary",
         {.report = "Оборот по услугам", .checks = options(true, false, true, true, false)},
         {"8:[2] Сосед||||ООО \"Сосед\"||||||", "9:Эмитент ТО:|2|||||||||",
          "11:Карта:|7000000001|||||||||", "12:||||Деньги|500.00|500.00|0.00|500.00|500.00|",
          "13:||||АИ-92|40.00|1 940.00|60.00|2 000.00|2 000.00|",
          "14:Итого по карте:||||||2 440.00|60.00|2 500.00|2 500.00|",
          "16:Карта:|7000000005|||||||||", "17:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
          "18:Итого по карте:||||||1 067.00|33.00|1 100.00|1 100.00|",
          "20:Итого по эмитенту ТО:|||||560.00|3 507.00|93.00|3 600.00|3 600.00|",
          "22:Итого по эмитенту:|||||560.00|3 507.00|93.00|3 600.00|3 600.00|",
          "24:Всего:|||||560.00|3 507.00|93.00|3 600.00|3 600.00|",
          "26:||||Итого по услугам:||||||", "27:||||АИ-92|40.00|1 940.00|60.00|2 000.00|2 000.00|",
          "28:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
          "29:||||Деньги|500.00|500.00|0.00|500.00|500.00|"},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string book = run(c.run);
        // Hidden rows are skipped but hidden columns are not, so column J's amounts are expected
        // even in the cases that switch the cost before the discount off.
        EXPECT_EQ(lines(book, "EmitentService", 'K'), c.lines);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("EmitentService");
        ASSERT_TRUE(ws);
        // The summary's caption and lines stand under the grand total ("Всего:").
        int total = 0;
        // The grand total's row depends on the grouping (18, 37 and 24 in the three cases), so it
        // is searched for. Zero can stand for "not found" because the search starts at row 8, and
        // the first match ends the loop.
        for (int row = 8; row <= 60 && !total; ++row)
            if (ws->displayText(row, 1) == "Всего:") total = row;
        // Without this stop a missing total would send the checks below to rows 2 and 3, in the
        // sheet's heading.
        ASSERT_GT(total, 0);
        // The caption is two rows under the total and the first service three, as 37, 39 and 40 in
        // the group case. Without the summary both rows must have no height.
        EXPECT_EQ(ws->rowHeight(total + 2) > 0, c.summaryShown);
        EXPECT_EQ(ws->rowHeight(total + 3) > 0, c.summaryShown);
        // Column 10 is J, the cost before the discount.
        EXPECT_EQ(ws->columnWidth(10) > 0, c.beforeDiscountShown);
        // Starts at row 1 and takes hidden rows too, both of which lines() passes over, so text
        // left in column K shows up wherever it stands.
        for (int row = 1; row <= 60; ++row) EXPECT_EQ(ws->displayText(row, 11), "") << row;
    }
}

// A sale the point of sale gave no price of its own for counts in the point of sale's cost at its
// sum before the discount, not as nothing: Сосед's АИ-92 of 10 units more (505.00 before a
// discount of 15.00) stands at 2 505.00 in the line and in every total above it.
TEST_F(IssuerTurnoverReport, ASaleWithoutThePointOfSalesPriceCountsAtItsPriceBeforeTheDiscount) {
    // The sale belongs to issuer 2 and service 2 and falls inside December. Its figures agree with
    // each other: 10 × 50.5 = 505, less 15 is 490, or 49 a unit. The price of 50.5, unlike the
    // other sales' 50.00, makes the result telling: counted as nothing the point of sale's cost
    // would stay at 2 000.00, and at the price after the discount it would be 2 490.00.
    session_.execute(
        "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
        "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE) "
        "VALUES (900006, '2023-12-15 10:00:00', '2023-12-15 10:05:00', 1, 1, 1, 2, 1, 1, 105, 0, "
        "2, 1, 1, 1, 10, 50.5, 505, 15, 49, 490)");
    // The sale has to be in place before the run below reads the month.
    session_.commit();
    const std::string book = run({.report = "Оборот по услугам",
                                  .checks = {{"CheckBoxDetailCard", false},
                                             {"CheckBoxDiffFilial", false},
                                             {"chbServiceSummary", false},
                                             {"chkTotalAmount", false},
                                             {"chShowPriceWithoutDiscont_EmService", true}}});
    // The new sale is merged into the АИ-92 line: 1 940.00 + 490.00 = 2 430.00, 60.00 + 15.00 =
    // 75.00 and 2 000.00 + 505.00 = 2 505.00. The totals move by the same amounts, from 3 600.00
    // to 4 105.00. The parentheses around the vector are required, since braces do not keep the
    // preprocessor from splitting macro arguments at commas.
    EXPECT_EQ(lines(book, "EmitentService", 'K'),
              (std::vector<std::string>{
                  "8:[2] Сосед||||ООО \"Сосед\"||||||", "9:Эмитент ТО:|2|||||||||",
                  "10:||||Деньги|500.00|500.00|0.00|500.00|500.00|",
                  "11:||||АИ-92|50.00|2 430.00|75.00|2 505.00|2 505.00|",
                  "12:||||АИ-95|20.00|1 067.00|33.00|1 100.00|1 100.00|",
                  "14:Итого по эмитенту ТО:||||||3 997.00|108.00|4 105.00|4 105.00|",
                  "16:Итого по эмитенту:||||||3 997.00|108.00|4 105.00|4 105.00|",
                  "18:Всего:||||||3 997.00|108.00|4 105.00|4 105.00|"}));
}

// Each line is a service at one price: quantity, the point of sale's cost, the price, the cost
// after the discount and the discount; the service's footer shows the average price.
TEST_F(IssuerTurnoverReport, PriceTurnoverByItsOptions) {
    struct Case {
        const char* what;
        Run run;
        std::vector<std::string> lines;
    };
    // Average prices bring a heading and a footer for each service; without them only the price
    // lines remain. Each service sells at a single price here, so the footer repeats it: 1 940.00
    // / 40.00 = 48.50. Quantities are totalled in the service footers and the grand total only,
    // 560.00 for the issuer and 570.00 for the group, and the levels between leave that column
    // empty.
    const Case cases[] = {
        {"an issuer without cards and average prices",
         {.report = "Оборот по ценам",
          .checks = {{"CheckBoxDetailCards1", false}, {"CheckBoxAveragePrice", false}}},
         {"8:[2] Сосед||||ООО \"Сосед\"|||||||", "9:Эмитент ТО:|2||||||||||",
          "10:||||Деньги|500.00|500.00|1.00|500.00|0.00||",
          "11:||||АИ-92|40.00|2 000.00|48.50|1 940.00|60.00||",
          "12:||||АИ-95|20.00|1 100.00|53.35|1 067.00|33.00||",
          "13:Итого по эмитенту ТО:||||||3 600.00||3 507.00|93.00||",
          "14:Итого по эмитенту:||||||3 600.00||3 507.00|93.00||",
          "16:Всего:|||||560.00|3 600.00||3 507.00|93.00||"}},
        {"the group per card with average prices",
         {.report = "Оборот по ценам",
          .group = true,
          .checks = {{"CheckBoxDetailCards1", true}, {"CheckBoxAveragePrice", true}}},
         {"8:[1] Партнёры||||ООО \"Тессарон\"|||||||",
          "9:Эмитент ТО:|2||||||||||",
          "10:Карта:|7000000001||||||||||",
          "11:Услуга:|Деньги||||||||||",
          "12:||||Деньги|500.00|500.00|1.00|500.00|0.00||",
          "13:Итого по услуге:|||||500.00|500.00|1.00|500.00|0.00||",
          "14:Услуга:|АИ-92||||||||||",
          "15:||||АИ-92|40.00|2 000.00|48.50|1 940.00|60.00||",
          "16:Итого по услуге:|||||40.00|2 000.00|48.50|1 940.00|60.00||",
          "17:Итого по карте:||||||2 500.00||2 440.00|60.00||",
          "18:Карта:|7000000005||||||||||",
          "19:Услуга:|АИ-95||||||||||",
          "20:||||АИ-95|20.00|1 100.00|53.35|1 067.00|33.00||",
          "21:Итого по услуге:|||||20.00|1 100.00|53.35|1 067.00|33.00||",
          "22:Итого по карте:||||||1 100.00||1 067.00|33.00||",
          "23:Итого по эмитенту ТО:||||||3 600.00||3 507.00|93.00||",
          "24:Эмитент ТО:|3||||||||||",
          "25:Карта:|7000000005||||||||||",
          "26:Услуга:|АИ-92||||||||||",
          "27:||||АИ-92|10.00|500.00|48.50|485.00|15.00||",
          "28:Итого по услуге:|||||10.00|500.00|48.50|485.00|15.00||",
          "29:Итого по карте:||||||500.00||485.00|15.00||",
          "30:Итого по эмитенту ТО:||||||500.00||485.00|15.00||",
          "31:Итого по группе:||||||4 100.00||3 992.00|108.00||",
          "33:Всего:|||||570.00|4 100.00||3 992.00|108.00||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string book = run(c.run);
        // This sheet is read to L, one column further than the service report; K and L are
        // expected to be empty in every row.
        EXPECT_EQ(lines(book, "EmitentPrice", 'L'), c.lines);
        // The title follows the mode: the same report names groups of issuers when a group was
        // marked and issuers otherwise.
        EXPECT_EQ(cell(book, "EmitentPrice", "A1"), c.run.group
                                                        ? "Оборот по ценам (Группы эмитентов)"
                                                        : "Оборот по ценам (Эмитенты)");
    }
}

}  // namespace
