// "Отчет по видам платежей", "Оборот по счетам клиентов за наличный расчет" and "Тарифы
// компенсаций" on the fixture (schema/seed/SummaryFixture.md, "Payments, cash and tariffs"):
// firms 921 and 922 in March 2024.
#include "AccountingTestSupport.h"

#include "TemplateCheck.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QLineEdit>
#include <QSpinBox>

namespace summarytest {
namespace {

// Opens the saved book anew on each call and returns the width by value, as the sheet belongs to a
// workbook that ends with the call. A missing sheet gives -1, which differs from 0, the width of a
// hidden column.
double columnWidth(const std::string& book, const char* sheetName, int column) {
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(sheetName);
    return ws ? ws->columnWidth(column) : -1;
}

// Each case makes a different choice and must yield different rows: the first lists both firms, 1
// 000.00 + 100.00 = 1 100.00, the second only the 100.00 of firm 921, with the number and date of
// its payment order.
TEST_F(SummaryAccounting, PaymentsByType) {
    struct Case {
        const char* name;
        const char* mark;  // the "Учитывать" choice
        // Decides three things together: whether the payment option is ticked, whether the page is
        // pictured and whether columns J and K are expected to show.
        bool byOrder;
        Cells cells;
    };
    const Case cases[] = {
        {"top-ups and write-offs: by the kind of their payment document",
         "rgMarkItem2",
         false,
         {{"B9", "Без платежного документа"},
          // The KPP of blanks: the INN alone.
          {"B10", "[922] Дзета"},
          {"C10", "7701000922"},
          {"D10", "01.03.2024"},
          {"E10", ""},
          {"H10", "1 000.00"},
          {"I10", "Внесено НАЛ в кассу"},
          {"B11", "Итого"},
          {"H11", "1 000.00"},
          {"B12", "Безналичный"},
          {"B13", "[921] Эпсилон"},
          {"C13", "7701000921/770101001"},
          {"D13", "01.03.2024"},
          {"E13", "01.03.2024"},
          {"H13", "100.00"},
          {"I13", "Оплата по счёту 17"},
          {"H14", "100.00"},
          {"B15", "Всего"},
          {"H15", "1 100.00"}}},
        {"by payment order: the order's number and date",
         "rgMarkItem0",
         true,
         {{"B9", "Безналичный"},
          {"B10", "[921] Эпсилон"},
          {"J10", "17"},
          {"K10", "29.02.2024"},
          {"B12", "Всего"},
          {"H12", "100.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window =
            openMarch({"[921] Эпсилон", "[922] Дзета"},
                      c.byOrder ? std::vector{"chkLinkPayment"} : std::vector<const char*>{});
        ASSERT_TRUE(window);
        window->findChild<QRadioButton*>(c.mark)->click();
        if (!c.byOrder) picturePage(window, "Отчет по видам платежей", "summarybook-payments.png");
        const std::string book = runFromReportPage(window, "Отчет по видам платежей");
        ASSERT_FALSE(book.empty());
        expectCells(book, "PaymentTypes", c.cells);
        // Columns 10 and 11 are J and K, the order's number and date. They must have a width when
        // payments are linked to their orders and none otherwise.
        for (int column : {10, 11})
            EXPECT_EQ(columnWidth(book, "PaymentTypes", column) > 0, c.byOrder) << column;
        close(window);
    }
}

// Filters the account's changes by a text found in their comment. A client without a match drops
// out with its header and footer, so in the first case 922 starts at row 7; when 921 comes first
// with its three rows, header, change and footer, 922 moves down to row 10.
TEST_F(SummaryAccounting, CashTurnoverByComment) {
    struct Case {
        const char* comment;
        Cells cells;
    };
    const Case cases[] = {
        // "нал" is in 922's comment, ignoring case.
        {"нал",
         {{"B7", "[922] Дзета"},
          {"C8", "01.03.2024"},
          {"E8", "1 000.00"},
          {"B9", "Итого по клиенту"},
          {"E9", "1 000.00"},
          {"B11", "Всего"},
          {"E11", "1 000.00"}}},
        // An empty text takes every change of the account.
        {"",
         {{"B7", "[921] Эпсилон"},
          {"E8", "100.00"},
          {"B10", "[922] Дзета"},
          {"E11", "1 000.00"},
          {"B12", "Итого по клиенту"},
          {"B14", "Всего"},
          {"E14", "1 100.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        Window* window = openMarch({"[921] Эпсилон", "[922] Дзета"}, {});
        ASSERT_TRUE(window);
        auto* comment = window->findChild<QLineEdit*>("edComment");
        ASSERT_TRUE(comment);
        comment->setText(QString::fromUtf8(c.comment));
        if (c.comment[0] == 0)
            picturePage(window, "Оборот по счетам клиентов за наличный расчет",
                        "summarybook-cash.png");
        const std::string book =
            runFromReportPage(window, "Оборот по счетам клиентов за наличный расчет");
        ASSERT_FALSE(book.empty());
        expectCells(book, "AmountClientCash", c.cells);
        close(window);
    }
}

TEST_F(SummaryAccounting, CompensationTariffsAboveACount) {
    struct Case {
        const char* name;
        bool active, inactive;
        // An exclusive lower limit on a firm's tariffs: with 1, firm 921 stays because 2 > 1 and
        // 922 goes because 1 is not more than 1; with 0 a single tariff is enough.
        int count;
        Cells cells;
    };
    // A firm takes its header, a row per tariff and one more row before the next firm. With two
    // tariffs 921 fills rows 5 to 7 and 922 starts at row 9; with one, 922 starts at row 8. The
    // empty B9 and B8 are thus where 922 would stand if it were not left out.
    const Case cases[] = {
        {"both kinds, any count: 921 with two tariffs, 922 with one",
         true,
         true,
         0,
         {{"B5", "Эпсилон"},
          {"B6", "1"},
          {"C6", "Скидка постоянным"},
          {"D6", "+"},
          {"B7", "9210"},
          {"C7", "Скидка 'Оптовая'"},
          {"D7", "-"},
          {"B9", "Дзета"},
          {"C10", "Скидка постоянным"},
          {"D10", "+"}}},
        {"more than one: 922 left out", true, true, 1, {{"B5", "Эпсилон"}, {"B9", ""}}},
        {"neither box: the inactive ones",
         false,
         false,
         0,
         {{"B5", "Эпсилон"}, {"C6", "Скидка 'Оптовая'"}, {"D6", "-"}, {"B8", ""}}},
        {"active only", true, false, 0, {{"C6", "Скидка постоянным"}, {"B8", "Дзета"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openMarch({"[921] Эпсилон", "[922] Дзета"}, {});
        ASSERT_TRUE(window);
        // Both boxes and the counter are set in every case, so no case depends on the state the
        // window opens with.
        window->findChild<QCheckBox*>("chkClientActiveInTarif")->setChecked(c.active);
        window->findChild<QCheckBox*>("chkClientNoActiveInTarif")->setChecked(c.inactive);
        window->findChild<QSpinBox*>("seTarifCounter")->setValue(c.count);
        if (c.count == 1) picturePage(window, "Тарифы компенсаций", "summarybook-tariffs.png");
        const std::string book = runFromReportPage(window, "Тарифы компенсаций");
        ASSERT_FALSE(book.empty());
        expectCells(book, "ClientDTarif", c.cells);
        close(window);
    }
}

// Needs no fixture: it checks the template workbook itself and expects an empty list of
// differences. The addresses are the template's, not the finished report's: the cash amount's
// marker sits in E10 while the report shows its first amount in E8, and the marker in D7 is filled
// in at D6.
TEST(SummaryPaymentReportsTemplate, CellsTheReportsRelyOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    EXPECT_EQ(templates::compareFixedCells(book, "PaymentTypes",
                                           {{"H10", "#SUMPRICE"},
                                            {"J10", "#NUM"},
                                            {"K10", "#PAYMENT_DATE"},
                                            {"H12", "#SUM(SUMPRICE)"}}),
              std::vector<std::string>{});
    EXPECT_EQ(templates::compareFixedCells(
                  book, "AmountClientCash",
                  {{"E10", "#SUMPRICE"}, {"E12", "#SUM(SUMPRICE)"}, {"E15", "#SUM(SUMPRICE)"}}),
              std::vector<std::string>{});
    EXPECT_EQ(templates::compareFixedCells(book, "ClientDTarif", {{"D7", "#DTARIF_ACTIVE"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace summarytest
