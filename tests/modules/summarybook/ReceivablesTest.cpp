// Receivables and payables on the fixture (schema/seed/SummaryFixture.md, "Receivables and
// payables").
#include "AccountingTestSupport.h"
#include "LibreOffice.h"

#include "TemplateCheck.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>

namespace summarytest {
namespace {

// Checks the debt reports by running them from the window and reading the workbooks they produce.
// Each windowed test opens the March window with chosen clients, sets the report's own date
// selector, runs the report from its page and compares the resulting sheet's cells; some also
// check column widths, fills or a printed copy. The inputs have to be set before the run, and one
// window can serve several runs in a row. A last test needs no window: it reads the template
// workbook and pins the markers at cells the other tests depend on.
class SummaryReceivables : public SummaryAccounting {
protected:
    static std::string dumpRows(const std::string& book, const std::string& sheet, int from,
                                int to) {
        std::string out;
        for (int r = from; r <= to; ++r)
            for (int c = 1; c <= 21; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string v = cell(book, sheet, a);
                if (!v.empty()) out += a + "=" + v + "\n";
            }
        return out;
    }
    // The name has to belong to a TDateTimeSelector: findChild matches both type and object name,
    // and its result is used at once. It searches nested children too, so the selector's page does
    // not matter. The reports have separate selectors, so setting one date leaves the others as
    // they were.
    void setDate(Window* window, const char* name, core::DateTime d) {
        window->findChild<widgets::TDateTimeSelector*>(name)->setDateTime(d);
    }
};

// Firms 951 .. 956: debts 29, 30, 60, 61, 366 and 367 days old on the 31st of March 2024, each
// in its bucket; firm 957's debt runs from the 10th of February under a credit period of 30
// days; firm 931 owes nothing and is left out. Without the current debt its columns J and K are
// hidden, and so is the card column for firms.
TEST_F(SummaryReceivables, DebtsByAgeOnTheReportDate) {
    Window* window = openMarch({"[951] Каппа", "[952] Лямбда", "[953] Мю", "[954] Ню", "[955] Кси",
                                "[956] Омикрон", "[957] Пи", "[931] Йота"},
                               {});
    ASSERT_TRUE(window);
    setDate(window, "dtsAccountsReceivable", core::DateTime::fromDate(2024, 3, 31));
    picturePage(window, "Дебиторская задолженность", "summarybook-receivables.png");
    const std::string book = runFromReportPage(window, "Дебиторская задолженность");
    ASSERT_FALSE(book.empty());
    const char* const kSheet = "AccountReceivable";
    struct Row {
        const char* client;
        const char* since;
        const char* debt;
        char bucket;  // L under 30 days .. Q over a year
        const char* creditPeriod;
    };
    // The first six rows sit in pairs on either side of a bucket's edge: 29 and 30 days part L
    // from M, 60 and 61 part M from N, 366 and 367 part P from Q. Firm 957's debt is 50 days old
    // (19 days left in February and 31 in March) and belongs in M; taking off its 30 days of
    // credit would leave 20 and move it to L, so the age is counted from the debt's date alone. No
    // row falls in column O.
    const Row rows[] = {{"[951] Каппа", "02.03.2024", "100.00", 'L', "0"},
                        {"[952] Лямбда", "01.03.2024", "200.00", 'M', "0"},
                        {"[953] Мю", "31.01.2024", "300.00", 'M', "0"},
                        {"[954] Ню", "30.01.2024", "400.00", 'N', "0"},
                        {"[955] Кси", "31.03.2023", "500.00", 'P', "0"},
                        {"[956] Омикрон", "30.03.2023", "600.00", 'Q', "0"},
                        {"[957] Пи", "10.02.2024", "1 300.00", 'M', "30"}};
    // Data starts at row 9, so the seven debtors fill rows 9 to 15 and the total stands in row 16.
    // A row for firm 931 would push the total down and fail the checks on row 16.
    int r = 9;
    for (const Row& row : rows) {
        const std::string n = std::to_string(r++);
        EXPECT_EQ(cell(book, kSheet, "A" + n), row.client) << n;
        EXPECT_EQ(cell(book, kSheet, "H" + n), row.since) << n;
        EXPECT_EQ(cell(book, kSheet, "I" + n), row.debt) << n;
        EXPECT_EQ(cell(book, kSheet, "R" + n), row.creditPeriod) << n;
        // The other five buckets must read "0.00", not blank, so a debt counted in two buckets
        // fails as surely as one put in the wrong bucket.
        for (char c = 'L'; c <= 'Q'; ++c)
            EXPECT_EQ(cell(book, kSheet, std::string(1, c) + n),
                      c == row.bucket ? row.debt : "0.00")
                << c << n;
    }
    // The totals follow from the rows above: M16 is 200 + 300 + 1300 = 1800, and the bucket totals
    // 100 + 1800 + 400 + 500 + 600 give the 3400 in I16, which leaves nothing for column O.
    expectCells(book, kSheet,
                {{"B2", "31.03.2024"},
                 {"B9", "Д-951"},
                 {"C9", "7701000951"},
                 {"D9", "770101001"},
                 {"F9", "г. Москва, ул. Мира, 1"},
                 {"E9", ""},
                 {"A16", "Итого"},
                 {"I16", "3 400.00"},
                 {"L16", "100.00"},
                 {"M16", "1 800.00"},
                 {"N16", "400.00"},
                 {"P16", "500.00"},
                 {"Q16", "600.00"},
                 {"U9", ""}});
    // Hidden columns do not show in the cell texts, so the saved workbook is opened again for its
    // column widths.
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet(kSheet);
    ASSERT_TRUE(ws);
    // Columns count from 1, so these are E, J and K; a hidden column has width 0.
    for (int column : {5, 10, 11}) EXPECT_EQ(ws->columnWidth(column), 0) << column;
    EXPECT_NE(ws->columnWidth(12), 0);
    // LibreOffice prints the report date and the debts' dates whole, not as "###".
    const std::string folder = std::string(TESS_TEST_SCRATCH_DIR) + "/printed-receivables";
    // The folder may remain from an earlier run: create_directories accepts that, and
    // overwrite_existing keeps copy_file from failing on the old copy.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(book, folder + "/receivables.xlsx",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string printed = lotest::printedText(folder, "receivables.xlsx");
    // An empty printout would pass this check, so the loop after it also asks for the report date
    // and the dates of firms 951 and 956.
    EXPECT_EQ(printed.find("###"), std::string::npos) << printed;
    for (const char* date : {"31.03.2024", "02.03.2024", "30.03.2023"})
        EXPECT_NE(printed.find(date), std::string::npos) << date;
    close(window);
}

// The current debt on the 30th of April 2024 for the period of March: firm 957's contract on the
// 31st of March allows 45 days, which reach the report date, so what it took from the 1st of
// March (300.00) is current and the rest (1000.00, from the 10th of February: 80 days) overdue;
// its contract changed in March, so its row is marked. Firm 951 has no contract: the window
// starts on the 1st of April and its whole debt is overdue. On the 20th of May the 45 days no
// longer reach: firm 957's whole debt is overdue too.
TEST_F(SummaryReceivables, CurrentDebtUnderTheContractsDelay) {
    Window* window = openMarch({"[951] Каппа", "[957] Пи"}, {"chbUseCurrentDebit"});
    ASSERT_TRUE(window);
    // The period is a different kind of widget from the report date, so setDate cannot find it. It
    // is set once and holds for both cases; only the report date moves. Counted from the period's
    // end, 45 days run to the 15th of May: the 30th of April lies before that day and the 20th of
    // May after it.
    auto* period = window->findChild<widgets::TScrollDateTime*>("dtsAccountsReceivablePeriod");
    period->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    period->setEndDate(core::DateTime::fromDate(2024, 3, 31));
    const char* const kSheet = "AccountReceivable";
    // The bucket depends on the age of the oldest debt, from the 10th of February: 80 days on the
    // 30th of April puts it in N, 100 days on the 20th of May in O. In both cases the current and
    // overdue parts add up to 1300.00.
    const struct {
        core::DateTime on;
        const char* current957;
        const char* overdue957;
        const char* bucket957;  // the overdue part's bucket
    } cases[] = {{core::DateTime::fromDate(2024, 4, 30), "300.00", "1 000.00", "N10"},
                 {core::DateTime::fromDate(2024, 5, 20), "0.00", "1 300.00", "O10"}};
    for (const auto& c : cases) {
        setDate(window, "dtsAccountsReceivable", c.on);
        const std::string book = runFromReportPage(window, "Дебиторская задолженность");
        ASSERT_FALSE(book.empty());
        expectCells(book, kSheet,
                    {{"A9", "[951] Каппа"},
                     {"I9", "100.00"},
                     {"J9", "0.00"},
                     {"K9", "100.00"},
                     {"A10", "[957] Пи"},
                     {"I10", c.overdue957},
                     {"J10", c.current957},
                     {"K10", "1 300.00"},
                     {c.bucket957, c.overdue957},
                     {"U10", ""}});
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(kSheet);
        ASSERT_TRUE(ws);
        // The reverse of the report without current debt: here L is hidden and J is visible.
        EXPECT_EQ(ws->columnWidth(12), 0) << "the bucket under 30 days";
        EXPECT_NE(ws->columnWidth(10), 0);
        // The row comes first, then the column: these are J10 and S10 of firm 957. J9 of firm 951
        // must stay without the solid fill, so a fill spread over the whole column would fail.
        EXPECT_EQ(ws->format(10, 10).fill.pattern, "solid") << "firm 957's contract changed";
        EXPECT_EQ(ws->format(10, 19).fill.pattern, "solid");
        EXPECT_NE(ws->format(9, 10).fill.pattern, "solid");
    }
    close(window);
}

// A private person's receivable names its card with the smallest printed number.
TEST_F(SummaryReceivables, APersonsDebtWithItsCard) {
    Window* window = openMarch({}, {});
    ASSERT_TRUE(window);
    // click() acts as a user's press and emits clicked, which setChecked would not. It comes
    // before the marking because rowOf looks for the person in the grid as it stands after the
    // switch.
    window->findChild<QRadioButton*>("rgWhoItem1")->click();
    mark(window->grid(), {rowOf(window->grid(), "[959] Сидоров С.С.")});
    setDate(window, "dtsAccountsReceivable", core::DateTime::fromDate(2024, 3, 31));
    const std::string book = runFromReportPage(window, "Дебиторская задолженность");
    ASSERT_FALSE(book.empty());
    // Column E, blank and hidden for firms, carries the card here. The debt is 16 days old on the
    // report date, hence bucket L.
    expectCells(book, "AccountReceivable",
                {{"A1", "Дебиторская задолженность (Частные лица)"},
                 {"A9", "[959] Сидоров С.С."},
                 {"E9", "7900900959"},
                 {"H9", "15.03.2024"},
                 {"I9", "250.00"},
                 {"L9", "250.00"}});
    close(window);
}

// The second receivable lists every client, firm 931 with nothing owed; the payable lists firm
// 931, which the issuer owes 560.00 since its top-up of the 10th of February.
TEST_F(SummaryReceivables, EveryClientsDebtAndThePayables) {
    Window* window = openMarch({"[931] Йота", "[951] Каппа"}, {});
    ASSERT_TRUE(window);
    setDate(window, "dtsAccountsReceivable2", core::DateTime::fromDate(2024, 3, 31));
    picturePage(window, "Дебиторская задолженность-2", "summarybook-receivables2.png");
    std::string book = runFromReportPage(window, "Дебиторская задолженность-2");
    ASSERT_FALSE(book.empty());
    expectCells(book, "AccountReceivable2",
                {{"A9", "[931] Йота"},
                 {"H9", ""},
                 {"I9", "0.00"},
                 {"L9", "0.00"},
                 {"A10", "[951] Каппа"},
                 {"H10", "02.03.2024"},
                 {"I10", "100.00"},
                 {"L10", "100.00"},
                 {"I11", "100.00"}});
    setDate(window, "dtsAccountsPayable", core::DateTime::fromDate(2024, 3, 31));
    picturePage(window, "Кредиторская задолженность", "summarybook-payables.png");
    book = runFromReportPage(window, "Кредиторская задолженность");
    ASSERT_FALSE(book.empty());
    // Firm 951 is selected too but is owed nothing, so the total follows directly in row 10. The
    // 560.00 has stood for 50 days, which puts it in M as on the receivables side.
    expectCells(book, "AccountsPayable",
                {{"A9", "[931] Йота"},
                 {"H9", "10.02.2024"},
                 {"I9", "560.00"},
                 {"M9", "560.00"},
                 {"A10", "Итого"},
                 {"I10", "560.00"}});
    close(window);
}

// The numbered breakdowns: the document's number, date, depot and moment; the number box moves
// on after each run.
TEST_F(SummaryReceivables, NumberedBreakdownsOfReceivablesAndPayables) {
    Window* window = openMarch({"[931] Йота", "[951] Каппа", "[957] Пи"}, {});
    ASSERT_TRUE(window);
    auto* number = window->findChild<QLineEdit*>("edtNumber1");
    number->setText("17");
    window->findChild<QLineEdit*>("edtNameVintraBase")->setText("Нефтебаза №1");
    // The two dates differ on purpose: the 31st of March is the day the debts are taken on and
    // appears in A5, while the 2nd of April is the document's own date in D2. Swapped selectors
    // would show up at once.
    setDate(window, "dtsAccountsReceivable3", core::DateTime::fromDate(2024, 3, 31));
    setDate(window, "dtsDateAccRec", core::DateTime::fromDate(2024, 4, 2));
    picturePage(window, "Дебиторская задолженность-3", "summarybook-receivables3.png");
    std::string book = runFromReportPage(window, "Дебиторская задолженность-3");
    ASSERT_FALSE(book.empty());
    // Rows start at 13 in this layout. Firm 931 owes nothing and is left out, so firms 951 and 957
    // take rows 13 and 14, and the total 100 + 1300 = 1400 stands in row 15.
    expectCells(book, "AccountReceivable3",
                {{"B2", "17"},
                 {"D2", "02.04.2024"},
                 {"A4", "Расшифровка дебиторской задолженности по Нефтебаза №1"},
                 {"A5", "Сформирована по состоянию на 31.03.2024"},
                 {"B6", "руб."},
                 {"A13", "[951] Каппа"},
                 {"B13", "100.00"},
                 {"C13", "02.03.2024"},
                 {"E13", "Д-951"},
                 {"A14", "[957] Пи"},
                 {"B14", "1 300.00"},
                 {"D14", "30"},
                 {"A15", "Итого"},
                 {"B15", "1 400.00"}});
    EXPECT_EQ(number->text(), "18");
    auto* payableNumber = window->findChild<QLineEdit*>("edtNumber2");
    payableNumber->setText("A-5");
    setDate(window, "dtsAccountsPayable2", core::DateTime::fromDate(2024, 3, 31));
    picturePage(window, "Кредиторская задолженность-2", "summarybook-payables2.png");
    book = runFromReportPage(window, "Кредиторская задолженность-2");
    ASSERT_FALSE(book.empty());
    // The title ends in "по " with its trailing space: the depot name typed for the receivables
    // does not carry over to this report. Firm 931 is the only row, so the total is in row 14.
    expectCells(book, "AccountsPayable3",
                {{"B2", "A-5"},
                 {"A4", "Расшифровка кредиторской задолженности по "},
                 {"A13", "[931] Йота"},
                 {"B13", "560.00"},
                 {"C13", "10.02.2024"},
                 {"A14", "Итого"}});
    EXPECT_EQ(payableNumber->text(), "A-5") << "not a whole number: left as it is";
    close(window);
}

// Uses plain TEST because it needs only the template file. The comparison gives back a list of
// strings, and an empty list is a pass; on failure gtest prints its entries along with the sheet's
// name.
TEST(SummaryReceivablesTemplate, CellsTheReportsRelyOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    // These three sheets share one layout: the date in B2, the data row at 9 and the buckets
    // between L and Q. Moving a marker in the template breaks the cell addresses used in the tests
    // above.
    for (const char* sheet : {"AccountReceivable", "AccountReceivable2", "AccountsPayable"})
        EXPECT_EQ(templates::compareFixedCells(book, sheet,
                                               {{"B2", "#date"},
                                                {"A9", "#clc_client_caption"},
                                                {"H9", "#DS.date"},
                                                {"I9", "#debt"},
                                                {"L9", "#debt_30"},
                                                {"Q9", "#debt_year"},
                                                {"U9", "#DebtState"}}),
                  std::vector<std::string>{})
            << sheet;
    EXPECT_EQ(templates::compareFixedCells(book, "AccountReceivable",
                                           {{"J9", "#CurrentDebt"}, {"E9", "#CardNum"}}),
              std::vector<std::string>{});
    // In the template the sum sits right under the single data row 13. In a filled report it moves
    // down with the rows: one client leaves it in row 14, two put it in row 15.
    for (const char* sheet : {"AccountReceivable3", "AccountsPayable3"})
        EXPECT_EQ(templates::compareFixedCells(book, sheet,
                                               {{"B2", "#Number"},
                                                {"D2", "#date"},
                                                {"A13", "#client_caption"},
                                                {"B13", "#debt"},
                                                {"C13", "#DS.date"},
                                                {"B14", "#SUM(debt)"}}),
                  std::vector<std::string>{})
            << sheet;
}

}  // namespace
}  // namespace summarytest
