// The issuer transaction report ("Оборот по обслуживанию") over the fixture's month, for an
// issuer and for a group, in its sorts and options, read back cell by cell.
#include "IssuerTestSupport.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using namespace issuertest;

// Runs two transaction reports over a seeded month and compares the saved workbooks with expected
// text, row by row. Both fixtures add the month's transactions after the base set-up. The first
// then turns a small set of options into the shared Run description, while the second hands such a
// description straight to the base class. The shared run opens the window, sets it up and returns
// the saved workbook, which lines() flattens to strings. Row heights, column widths and formulas
// do not show in those strings, so the tests open the workbook again to look at them.
class IssuerTrnReport : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        // The month is added through the inherited session_, so the base set-up has to come first,
        // and the data has to be there before a test opens the window and runs a report.
        addIssuerMonth(session_);
    }

    // The defaults describe the plainest run, Сосед in sort 0 with every optional column on, so a
    // test names only what differs. Designated initializers must follow the order of declaration
    // here, so moving a field breaks the cases that use them.
    struct Options {
        bool group = false;  // the group Партнёры, else the issuer Сосед
        int sort = 0;
        bool showClients = true;
        bool amountTotals = true;
        bool priceWithoutDiscount = true;
        int issuerRow = 1;  // the issuer's row in the list (Тессарон 0, Сосед 1)
    };

    // Report 2 alone in the sort and options.
    std::string run(const Options& o) {
        // The radio items are found by object name, so sort 1 gives "RadioGroupSortItem1". The
        // string is a named local because Run keeps bare char pointers: it has to live until the
        // base run has clicked the item.
        const std::string sort = "RadioGroupSortItem" + std::to_string(o.sort);
        // The qualified name is needed, as this class's run hides the inherited one. All three
        // boxes are set on every run, ticked or not, so the outcome does not hang on the state the
        // window opens with.
        return IssuerTest::run(
            {.report = "Оборот по обслуживанию",
             .group = o.group,
             .issuerRow = o.issuerRow,
             .checks = {{"chbShowClients", o.showClients},
                        {"chkAmountTotals", o.amountTotals},
                        {"chShowPriceWithoutDiscont_EmPrice", o.priceWithoutDiscount}},
             .choices = {sort.c_str()}});
    }
};

// Quantities with three decimals and money with two, so the lines of the money service (1),
// which the template's flag column marks, show in the cost format.
void threeDigitQuantities(db::Session& s) {
    // Must be called before the report runs. Quantities then read 40.000 instead of 40.00, which
    // sets them apart from the money lines, whose quantity stays at 500.00.
    s.execute("UPDATE PARAM SET VALUE = '3' WHERE NAME = 'DIGITS_AFTER_POINT_AMOUNT'");
    s.commit();
}

// Сосед by the point of sale's issuer and date: every transaction, the totals of the issuer of
// the points of sale and of Сосед, the summary by service; the flag column is gone.
TEST_F(IssuerTrnReport, AnIssuerByDateToTheKopeck) {
    threeDigitQuantities(session_);
    const std::string book = run({});
    EXPECT_EQ(cell(book, "EmitentTrn", "A1"), "Оборот по обслуживанию (Эмитенты)");
    // The period's end is set to the last millisecond of 31 December, but the caption shows whole
    // seconds only.
    EXPECT_EQ(cell(book, "EmitentTrn", "A2"),
              "Период: с 01.12.2023 0:00:00 по 31.12.2023 23:59:59");
    // Each entry is one row, columns A to P, hence fifteen bars; adjacent literals without a comma
    // between them belong to the same row. The sale in row 10 is 40 units at 50.00, so 2 000.00,
    // and at 48.50 after the discount, so 1 940.00, leaving 60.00 of discount. The quantity total
    // 560.000 adds 40, 20 and the 500 of the money service. Rows 19 to 31 are missing because
    // lines() drops hidden and empty rows.
    const std::vector<std::string> expected = {
        "8:[2] Сосед|||||ООО \"Сосед\"||||||||||",
        "9:Эмитент ТО:|2||||||||||||||",
        "10:05.12.2023|7000000001|105|Продажа|2|Фирма 1||2|АИ-92|40.000|50.00|2 000.00|48.50|1 "
        "940.00|60.00|2 000.00",
        "11:12.12.2023|7000000005|106|Продажа|3|Фирма 2||2|АИ-95|20.000|55.00|1 100.00|53.35|1 "
        "067.00|33.00|1 100.00",
        "12:20.12.2023|7000000001|105|Продажа|1|Фирма "
        "1||2|Деньги|500.00|1.00|500.00|1.00|500.00|0.00|500.00",
        "13:Итого по эмитенту ТО:|||||||||560.000||3 600.00||3 507.00|93.00|3 600.00",
        "14:Итого по эмитенту:|||||||||560.000||3 600.00||3 507.00|93.00|3 600.00",
        "15:Итого по услугам:|||||||||||||||",
        "16:|||||||1|Деньги|500.00||500.00||500.00|0.00|500.00",
        "17:|||||||2|АИ-92|40.000||2 000.00||1 940.00|60.00|2 000.00",
        "18:|||||||3|АИ-95|20.000||1 100.00||1 067.00|33.00|1 100.00",
        "32:Всего:|||||||||560.000||3 600.00||3 507.00|93.00|3 600.00",
    };
    EXPECT_EQ(lines(book, "EmitentTrn"), expected);
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("EmitentTrn");
    // The fifteen summary slots are rows 16 to 30, and services fill 16 to 18. The comparison
    // works both ways: a filled row that is hidden fails just as an unused row that is visible
    // does.
    ASSERT_TRUE(ws);
    // The twelve slots without a service are hidden, the three with one are not.
    for (int row = 16; row <= 30; ++row) EXPECT_EQ(ws->rowHeight(row) == 0, row > 18) << row;
    // Column 17 is Q, one past the last column lines() reads by default, so the comparison above
    // would not notice text left there.
    for (int row = 1; row <= 60; ++row) EXPECT_EQ(ws->displayText(row, 17), "") << row;
    // N14, the issuer's total, has to be a live formula over the subtotal in N13 alone. Summing
    // the transaction rows as well would count them twice, and a plain number would look the same
    // in the text comparison.
    EXPECT_EQ(ws->formula(14, 14), "SUM(N13)");
    // Column 6 (F) holds the client and column 16 (P) the cost before the discount; both options
    // are on by default, so both must have a width.
    EXPECT_GT(ws->columnWidth(6), 0.0);
    EXPECT_GT(ws->columnWidth(16), 0.0);
}

// The options and sorts over an issuer and the group Партнёры (Сосед and Дальний): each sort
// groups by its fields, the group mode names the group and sums both issuers.
TEST_F(IssuerTrnReport, SortsOptionsAndTheGroupMode) {
    // The two flags are checked against column widths, since the text in lines cannot tell whether
    // a column is visible.
    struct Case {
        const char* what;
        Options options;
        const char* sheet;
        std::vector<std::string> lines;
        bool clientsShown, withoutDiscountShown;
    };
    // Each sort writes to a sheet of its own, and the group adds the sales at point of sale issuer
    // 3 to those at issuer 2: 3 600.00 + 500.00 = 4 100.00, with a discount of 93.00 + 15.00 =
    // 108.00. Without quantity totals the total rows leave that column empty, but the summary by
    // service keeps its quantities. The grand total stands 17 rows under the summary's caption
    // however many services there are, for instance 18 and 35 in the first case.
    const Case cases[] = {
        {"the group without clients, quantity totals and the cost before the discount",
         {.group = true,
          .showClients = false,
          .amountTotals = false,
          .priceWithoutDiscount = false},
         "EmitentTrn",
         {"8:[1] Партнёры|||||ООО \"Тессарон\"||||||||||", "9:Эмитент ТО:|2||||||||||||||",
          "10:05.12.2023|7000000001|105|Продажа|2|||2|АИ-92|40.00|50.00|2 000.00|48.50|1 "
          "940.00|60.00|2 000.00",
          "11:12.12.2023|7000000005|106|Продажа|3|||2|АИ-95|20.00|55.00|1 100.00|53.35|1 "
          "067.00|33.00|1 100.00",
          "12:20.12.2023|7000000001|105|Продажа|1|||2|Деньги|500.00|1.00|500.00|1.00|500.00|0.00|"
          "500.00",
          "13:Итого по эмитенту ТО:|||||||||||3 600.00||3 507.00|93.00|3 600.00",
          "14:Эмитент ТО:|3||||||||||||||",
          "15:07.12.2023|7000000005|107|Продажа|2|||3|АИ-92|10.00|50.00|500.00|48.50|485.00|15.00|"
          "500.00",
          "16:Итого по эмитенту ТО:|||||||||||500.00||485.00|15.00|500.00",
          "17:Итого по группе:|||||||||||4 100.00||3 992.00|108.00|4 100.00",
          "18:Итого по услугам:|||||||||||||||",
          "19:|||||||1|Деньги|500.00||500.00||500.00|0.00|500.00",
          "20:|||||||2|АИ-92|50.00||2 500.00||2 425.00|75.00|2 500.00",
          "21:|||||||3|АИ-95|20.00||1 100.00||1 067.00|33.00|1 100.00",
          "35:Всего:|||||||||||4 100.00||3 992.00|108.00|4 100.00"},
         false,
         false},
        {"by service, then the point of sale's issuer",
         {.sort = 1},
         "EmitTrnServicePOS",
         {"8:[2] Сосед|||||ООО \"Сосед\"||||||||||",
          "9:Услуга:|Деньги||||||||||||||",
          "10:Эмитент ТО:|2||||||||||||||",
          "11:20.12.2023|7000000001|105|Продажа|1|Фирма "
          "1|Обычная|2|Деньги|500.00|1.00|500.00|1.00|500.00|0.00|500.00",
          "12:Итого по эмитенту ТО:|||||||||500.00||500.00||500.00|0.00|500.00",
          "13:Итого по услуге:|||||||||500.00||500.00||500.00|0.00|500.00",
          "14:Услуга:|АИ-92||||||||||||||",
          "15:Эмитент ТО:|2||||||||||||||",
          "16:05.12.2023|7000000001|105|Продажа|2|Фирма 1|Обычная|2|АИ-92|40.00|50.00|2 "
          "000.00|48.50|1 940.00|60.00|2 000.00",
          "17:Итого по эмитенту ТО:|||||||||40.00||2 000.00||1 940.00|60.00|2 000.00",
          "18:Итого по услуге:|||||||||40.00||2 000.00||1 940.00|60.00|2 000.00",
          "19:Услуга:|АИ-95||||||||||||||",
          "20:Эмитент ТО:|2||||||||||||||",
          "21:12.12.2023|7000000005|106|Продажа|3|Фирма 2|Обычная|2|АИ-95|20.00|55.00|1 "
          "100.00|53.35|1 067.00|33.00|1 100.00",
          "22:Итого по эмитенту ТО:|||||||||20.00||1 100.00||1 067.00|33.00|1 100.00",
          "23:Итого по услуге:|||||||||20.00||1 100.00||1 067.00|33.00|1 100.00",
          "24:Итого по эмитенту:|||||||||560.00||3 600.00||3 507.00|93.00|3 600.00",
          "25:Итого по услугам:|||||||||||||||",
          "26:|||||||1|Деньги|500.00||500.00||500.00|0.00|500.00",
          "27:|||||||2|АИ-92|40.00||2 000.00||1 940.00|60.00|2 000.00",
          "28:|||||||3|АИ-95|20.00||1 100.00||1 067.00|33.00|1 100.00",
          "42:Всего:|||||||||560.00||3 600.00||3 507.00|93.00|3 600.00"},
         true,
         true},
        {"the group by the point of sale's issuer, then service",
         {.group = true, .sort = 2},
         "EmitTrnService",
         {"8:[1] Партнёры|||||ООО \"Тессарон\"||||||||||",
          "9:Эмитент ТО:|2||||||||||||||",
          "10:Услуга:|Деньги||||||||||||||",
          "11:20.12.2023|7000000001|105|Продажа|1|Фирма "
          "1|Обычная|2|Деньги|500.00|1.00|500.00|1.00|500.00|0.00|500.00",
          "12:Итого по услуге:|||||||||500.00||500.00||500.00|0.00|500.00",
          "13:Услуга:|АИ-92||||||||||||||",
          "14:05.12.2023|7000000001|105|Продажа|2|Фирма 1|Обычная|2|АИ-92|40.00|50.00|2 "
          "000.00|48.50|1 940.00|60.00|2 000.00",
          "15:Итого по услуге:|||||||||40.00||2 000.00||1 940.00|60.00|2 000.00",
          "16:Услуга:|АИ-95||||||||||||||",
          "17:12.12.2023|7000000005|106|Продажа|3|Фирма 2|Обычная|2|АИ-95|20.00|55.00|1 "
          "100.00|53.35|1 067.00|33.00|1 100.00",
          "18:Итого по услуге:|||||||||20.00||1 100.00||1 067.00|33.00|1 100.00",
          "19:Итого по эмитенту ТО:|||||||||560.00||3 600.00||3 507.00|93.00|3 600.00",
          "20:Эмитент ТО:|3||||||||||||||",
          "21:Услуга:|АИ-92||||||||||||||",
          "22:07.12.2023|7000000005|107|Продажа|2|Фирма "
          "2|Обычная|3|АИ-92|10.00|50.00|500.00|48.50|485.00|15.00|500.00",
          "23:Итого по услуге:|||||||||10.00||500.00||485.00|15.00|500.00",
          "24:Итого по эмитенту ТО:|||||||||10.00||500.00||485.00|15.00|500.00",
          "25:Итого по группе:|||||||||570.00||4 100.00||3 992.00|108.00|4 100.00",
          "26:Итого по услугам:|||||||||||||||",
          "27:|||||||1|Деньги|500.00||500.00||500.00|0.00|500.00",
          "28:|||||||2|АИ-92|50.00||2 500.00||2 425.00|75.00|2 500.00",
          "29:|||||||3|АИ-95|20.00||1 100.00||1 067.00|33.00|1 100.00",
          "43:Всего:|||||||||570.00||4 100.00||3 992.00|108.00|4 100.00"},
         true,
         true},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, as all of them fail on the same source lines.
        SCOPED_TRACE(c.what);
        const std::string book = run(c.options);
        EXPECT_EQ(lines(book, c.sheet), c.lines);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(c.sheet);
        ASSERT_TRUE(ws);
        // In the first case column P still holds 2 000.00 although the option is off: the column
        // is hidden, not emptied. Only the width shows that the option worked.
        EXPECT_EQ(ws->columnWidth(6) > 0, c.clientsShown);
        EXPECT_EQ(ws->columnWidth(16) > 0, c.withoutDiscountShown);
    }
}

// Тессарон served sixteen services: the summary shows the fourteen lowest ids and one line of
// the others (AdBlue and Керосин, two units, 233.00).
TEST_F(IssuerTrnReport, TheSummaryFoldsTheServicesBeyondTheFourteenth) {
    const std::vector<std::string> all = lines(run({.issuerRow = 0}), "EmitentTrn");
    // The sixteen sales above the summary are not compared. The caption's row number still ties
    // down how many rows precede it, since an extra or missing one would move it from 28.
    const auto at = std::find(all.begin(), all.end(), "28:Итого по услугам:|||||||||||||||");
    // This also guards the indexing below. If the caption is not found, the distance is 0 and the
    // test ends here instead of reading past the vector's end. It must stay an ASSERT for that
    // reason.
    ASSERT_TRUE(all.end() - at == 17) << "the caption, fifteen lines and the total";
    EXPECT_EQ(at[1], "29:|||||||2|АИ-92|1.00||102.00||102.00|0.00|102.00");
    // at[0] is the caption in row 28, so at[14] is row 42 and the last service with a line of its
    // own.
    EXPECT_EQ(at[14], "42:|||||||15|Шиномонтаж|1.00||115.00||115.00|0.00|115.00");
    // The folded line fills the fifteenth slot. Its very large id stands where the others have the
    // service's id, and its price cell reads 0.00 where theirs are empty.
    EXPECT_EQ(at[15], "43:|||||||999999999|Прочие|2.00|0.00|233.00||233.00|0.00|233.00");
    // The total includes the folded services: fourteen single units and 2.00 make 16.00. Of 1
    // 752.00, 233.00 is folded, leaving 1 519.00, the sum of 102.00 to 115.00 in steps of one.
    EXPECT_EQ(at[16], "45:Всего:|||||||||16.00||1 752.00||1 752.00|0.00|1 752.00");
}

}  // namespace

namespace {

using namespace issuertest;

// Seeds the same month as the fixture above but declares no run of its own, so its test calls the
// inherited one with a Run directly.
class IssuerTrn2Report : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
    }
};

// "Оборот по обслуживанию - 2" for the group Партнёры: by service, the transactions of both
// issuers with the prices before and after the discount, the totals per service and the summary
// by service.
TEST_F(IssuerTrn2Report, TheGroupByServiceWithPricesBeforeAndAfterTheDiscount) {
    // No boxes or sort are named, so the report runs with the settings the window opens with.
    const std::string book = run({.report = "Оборот по обслуживанию - 2", .group = true});
    EXPECT_EQ(cell(book, "EmitTrn", "A1"), "Оборот по обслуживанию - 2 (Группы эмитентов)");
    // The point of sale's issuer, in column B, is no grouping level here: under АИ-92 the sales at
    // issuers 2 and 3 follow each other by date and share one subtotal, 40.00 + 10.00 = 50.00
    // units and 1 940.00 + 485.00 = 2 425.00 after the discount.
    const std::vector<std::string> expected = {
        "8:[1] Партнёры||||ООО \"Тессарон\"||||||||||||||",
        "9:Услуга:|Деньги|||||||||||||||||",
        "10:20.12.2023|2|1|7000000001|Фирма "
        "1|Продажа|1|Обычная|Деньги|||500.00|1.00|500.00|1.00|0.00|500.00||",
        "11:Итого по услуге:|||||||||||500.00||500.00||0.00|500.00||",
        "12:Услуга:|АИ-92|||||||||||||||||",
        "13:05.12.2023|2|1|7000000001|Фирма 1|Продажа|2|Обычная|АИ-92|||40.00|50.00|2 "
        "000.00|48.50|60.00|1 940.00||",
        "14:07.12.2023|3|1|7000000005|Фирма "
        "2|Продажа|2|Обычная|АИ-92|||10.00|50.00|500.00|48.50|15.00|485.00||",
        "15:Итого по услуге:|||||||||||50.00||2 500.00||75.00|2 425.00||",
        "16:Услуга:|АИ-95|||||||||||||||||",
        "17:12.12.2023|2|2|7000000005|Фирма 2|Продажа|3|Обычная|АИ-95|||20.00|55.00|1 "
        "100.00|53.35|33.00|1 067.00||",
        "18:Итого по услуге:|||||||||||20.00||1 100.00||33.00|1 067.00||",
        "19:Итого по группе:|||||||||||||4100||108.00|3 992.00||",
        "21:Итого по услугам:||||||||||||||||||",
        "22:||||||||1|Деньги||500.00||500.00||0.00|500.00||",
        "23:||||||||2|АИ-92||50.00||2 500.00||75.00|2 425.00||",
        "24:||||||||3|АИ-95||20.00||1 100.00||33.00|1 067.00||",
        "38:Всего:|||||||||||||4100||108.00|3 992.00||"};
    // This sheet is wider than the default range. The cost after the discount is in column Q, so
    // reading only to P would leave it unchecked; R and S are read to show that they stay empty.
    EXPECT_EQ(lines(book, "EmitTrn", 'S'), expected);
}

}  // namespace
