// "Итог по клиентам" on the fixture (schema/seed/SummaryFixture.md), read back cell by cell:
// the variants, the client options, totals only, client groups and the client kind.
#include "SummaryTestSupport.h"

#include "ClientTotalsOptions.h"

#include "widgets/TScrollDateTime.h"

#include "core/Error.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

namespace summarytest {
namespace {

// Shares the steps of the two client reports: openForMarch gives a window with known filters and
// no marks, tick and markGroups choose options and clients, and column reads the row captions back
// from the finished workbook. Tests that open several windows rely on openForMarch undoing what
// the previous one left behind.
class SummaryClientTotals : public SummaryTest {
protected:
    // The window for March 2024, every firm type in work or not.
    Window* openForMarch() {
        Window* window = openSummary();
        if (!window) return nullptr;
        // The period runs to the last millisecond of the 31st, so operations during that day still
        // count as March.
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        // The firm types are remembered from the window before: ticked, not toggled.
        for (const char* box : {"chkCT1", "chkCT2"})
            if (!window->findChild<QCheckBox*>(box)->isChecked())
                window->findChild<QCheckBox*>(box)->click();
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        // The marks of an earlier window of the test are kept on the server.
        click(window, "UnmarkAllBtn");
        return window;
    }
    // Sets the boxes instead of toggling them, so ticking one twice does no harm. A missing box
    // ends this helper alone; the calling test runs on with the failure recorded.
    void tick(Window* window, std::initializer_list<const char*> boxes) {
        for (const char* name : boxes) {
            auto* box = window->findChild<QCheckBox*>(name);
            ASSERT_TRUE(box) << name;
            box->setChecked(true);
        }
    }
    // The groups tab with the groups of those captions marked.
    void markGroups(Window* window, std::initializer_list<const char*> captions) {
        // The groups grid is on the second tab, which is left open; a test that goes on to mark
        // clients has to switch back to the first.
        window->findChild<QTabWidget*>("pgcClients")->setCurrentIndex(1);
        QTableView* groups = window->findChild<QTableView*>("DBGrid2");
        ASSERT_TRUE(groups);
        for (const char* g : captions)
            mark(groups, {rowOf(groups, g, QStringLiteral("[№ Группы] Название"))});
    }
    // Column `column` of rows `first` .. as a person reads them, up to the legend.
    std::vector<std::string> column(const std::string& book, const std::string& sheet,
                                    const char* column, int first, int count) {
        // Reads exactly `count` cells, blank ones as empty strings. The callers pass the size of
        // the expected list, so rows further down are not compared here.
        std::vector<std::string> texts;
        for (int r = first; r < first + count; ++r)
            texts.push_back(cell(book, sheet, column + std::to_string(r)));
        return texts;
    }
};

// The standard layout over the three firms, with the client options as a table.
TEST_F(SummaryClientTotals, FirmsByServiceUnderEachClientOption) {
    // One run of the report: the boxes to tick, the captions expected down column A, and single
    // cells checked by address. The captions show which rows survived the options, the cells that
    // the figures stand in the right columns.
    struct Case {
        const char* name;
        std::vector<const char*> options;
        std::vector<std::string> columnA;  // from row 8 on
        Cells cells;
    };
    // Row 9 shows how the closing balance is made up: 7 299.50 + 5 000.00 - 2 044.56 - 100.00 +
    // 55.55 = 10 210.49 in N9, without K9 and O9. The total in row 12 adds the firms: 10 210.49 +
    // 2 000.00 - 400.00 = 11 810.49. Two options must both hold for a row to stay: firm 903 has
    // sales but no opening balance, so it drops out of the third case. Totals only repeats the
    // first case's total rows, with H12 moved up to H9.
    const Case cases[] = {
        {"every client with a figure",
         {},
         {"Деньги (руб.)", "901", "902", "903", "Итого по услуге", "АИ-92 (л)", "901",
          "Итого по услуге", "ДТ (л)", "902", "Итого по услуге"},
         {{"B9", "Альфа"},     {"C9", "А-901"},     {"D9", "7701000901"}, {"F9", "11111111"},
          {"H9", "7 299.50"},  {"I9", "5 000.00"},  {"J9", "2 044.56"},   {"K9", "349.75"},
          {"L9", "100.00"},    {"M9", "55.55"},     {"N9", "10 210.49"},  {"O9", "700.00"},
          {"H10", "2 000.00"}, {"N10", "2 000.00"}, {"J11", "400.00"},    {"N11", "-400.00"},
          {"H12", "9 299.50"}, {"J12", "2 444.56"}, {"N12", "11 810.49"}, {"H14", "379.50"},
          {"J14", "60.25"},    {"N14", "319.25"},   {"I17", "300.00"},    {"N18", "300.00"},
          {"P9", ""},          {"P12", ""}}},
        {"top-ups only",
         {"chkUseIncomes"},
         {"Деньги (руб.)", "901", "Итого по услуге", "ДТ (л)", "902", "Итого по услуге"},
         {{"I9", "5 000.00"}, {"N10", "10 210.49"}, {"I12", "300.00"}}},
        {"sales and an opening balance",
         {"chkUseRealization", "chkUseInRemainder"},
         {"Деньги (руб.)", "901", "Итого по услуге", "АИ-92 (л)", "901", "Итого по услуге"},
         {{"J9", "2 044.56"}, {"H12", "379.50"}}},
        {"totals only",
         {"chkTotalOnly"},
         {"Деньги (руб.)", "Итого по услуге", "АИ-92 (л)", "Итого по услуге", "ДТ (л)",
          "Итого по услуге"},
         {{"H9", "9 299.50"},
          {"J9", "2 444.56"},
          {"N9", "11 810.49"},
          {"N11", "319.25"},
          {"I13", "300.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that the period, filters and marks start the same each
        // time.
        Window* window = openForMarch();
        ASSERT_TRUE(window);
        // Each call adds to the marks already set, so all three firms are in the report.
        for (const char* firm : {"[901] Альфа", "[902] Бета", "[903] Гамма"})
            mark(window->grid(), {rowOf(window->grid(), firm)});
        for (const char* o : c.options) tick(window, {o});
        const std::string book = runFromReportPage(window, "Итог по клиентам");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, "ComClientItog", "A1"), "Итог по клиентам (Фирмы)");
        EXPECT_EQ(cell(book, "ComClientItog", "B7"), "Фирма");
        EXPECT_EQ(column(book, "ComClientItog", "A", 8, int(c.columnA.size())), c.columnA)
            << dump(book, "ComClientItog");
        // The addresses depend on the rows checked just above; if a row is missing there, the
        // cells below it fail as well, and the dump shows why.
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "ComClientItog", address), text) << address;
        close(window);
    }
}

// The account and the cards apart, on the wider sheet; the client options keep their rows here
// too.
TEST_F(SummaryClientTotals, CardRemaindersApartKeepTheClientOptions) {
    Window* window = openForMarch();
    ASSERT_TRUE(window);
    for (const char* firm : {"[901] Альфа", "[902] Бета", "[903] Гамма"})
        mark(window->grid(), {rowOf(window->grid(), firm)});
    // The second option drops the rows without a top-up: firm 902 loses its money row, where it
    // only had an opening balance, and keeps the one for ДТ.
    tick(window, {"chkPlusSelectRemainder", "chkUseIncomes"});
    const std::string book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    const std::string s = "ComClientItogPlusSelect";
    EXPECT_EQ(column(book, s, "A", 8, 6),
              (std::vector<std::string>{"Деньги (руб.)", "901", "Итого по услуге", "ДТ (л)", "902",
                                        "Итого по услуге"}))
        << dump(book, s);
    // The narrow sheet's figures split in two. Opening: 5 299.50 on the account and 2 000.00 on
    // the cards make 7 299.50. The account closes at 5 299.50 + 5 000.00 - 1 000.00 + 250.00 - 1
    // 544.56 - 100.00 + 55.55 = 7 960.49, and the cards at 2 000.00 + 1 000.00 - 250.00 - 500.00 =
    // 2 250.00, where 500.00 is M9 less N9. Together they give the narrow sheet's 10 210.49. V9 is
    // past the last column in use.
    const Cells cells = {{"H9", "5 299.50"}, {"I9", "2 000.00"}, {"J9", "5 000.00"},
                         {"K9", "1 000.00"}, {"L9", "250.00"},   {"M9", "2 044.56"},
                         {"N9", "1 544.56"}, {"O9", "100.00"},   {"P9", "55.55"},
                         {"Q9", "7 960.49"}, {"R9", "2 250.00"}, {"S9", "700.00"},
                         {"T9", "80.00"},    {"U9", "300.00"},   {"V9", ""},
                         {"J12", "300.00"},  {"Q12", "300.00"}};
    for (auto [address, text] : cells) EXPECT_EQ(cell(book, s, address), text) << address;
}

// Over the members of marked groups, split by group; and a private person's report.
TEST_F(SummaryClientTotals, ClientGroupsSplitAndPrivatePersons) {
    Window* window = openForMarch();
    ASSERT_TRUE(window);
    markGroups(window, {"[901] Сводные А", "[902] Сводные Б"});
    // Without this box, the members would not be divided under their groups' names.
    tick(window, {"chkWithGroupClient"});
    picture(window, "summarybook-groups.png");
    std::string book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    // Nine rows cover the money service alone: group А with two firms and its total, group Б with
    // one, then the service's total. The services below it are not compared.
    EXPECT_EQ(
        column(book, "ComClientItog", "A", 8, 9),
        (std::vector<std::string>{"Деньги (руб.)", "Сводные А", "901", "902", "Итого по группе",
                                  "Сводные Б", "903", "Итого по группе", "Итого по услуге"}))
        << dump(book, "ComClientItog");
    // A client's row repeats its group's name in column E, in addition to the heading row above
    // it.
    EXPECT_EQ(cell(book, "ComClientItog", "E10"), "Сводные А");
    EXPECT_EQ(cell(book, "ComClientItog", "H12"), "9 299.50");
    EXPECT_EQ(cell(book, "ComClientItog", "N15"), "-400.00");
    // The service's total adds the totals of both groups: 12 210.49 for А and -400.00 for Б.
    EXPECT_EQ(cell(book, "ComClientItog", "N16"), "11 810.49");

    // Private persons: their own groups and list, "Клиент" over the names.
    window->findChild<QTabWidget*>("pgcClients")->setCurrentIndex(0);
    // Switching the kind swaps the client list, so the person is looked up only after this click.
    // Numbers are not unique across kinds: 901 is a firm and also a private person.
    window->findChild<QRadioButton*>("rgWhoItem1")->click();
    // The firm types mean nothing for private persons, so their box must be hidden.
    EXPECT_FALSE(window->findChild<QWidget*>("gbFirmType")->isVisibleTo(window));
    EXPECT_EQ(fixtureRows(window->grid()),
              (std::vector<std::string>{"[901] Иванов И.И.", "[904] Петров П.П."}));
    mark(window->grid(), {rowOf(window->grid(), "[901] Иванов И.И.")});
    book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    // The closing balance is again the top-up less the sales: 1 000.00 - 250.40 = 749.60, with
    // column B now headed for clients.
    const Cells cells = {{"A1", "Итог по клиентам (Частные лица)"},
                         {"B7", "Клиент"},
                         {"A8", "Деньги (руб.)"},
                         {"B9", "Иванов И.И."},
                         {"I9", "1 000.00"},
                         {"J9", "250.40"},
                         {"N9", "749.60"}};
    for (auto [address, text] : cells)
        EXPECT_EQ(cell(book, "ComClientItog", address), text) << address << "\n"
                                                              << dump(book, "ComClientItog");
}

// A report per client in group mode: each member's report still names its group.
TEST_F(SummaryClientTotals, AReportPerClientOfAGroupNamesTheGroup) {
    Window* window = openForMarch();
    ASSERT_TRUE(window);
    // The group has a single member, firm 903, so the only report made is the one whose rows are
    // checked.
    markGroups(window, {"[902] Сводные Б"});
    tick(window, {"chkWithGroupClient", "CB_NewPage"});
    const std::string book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    // The group's heading and total must both stand around the client, even though the report is
    // for that client alone.
    EXPECT_EQ(column(book, "ComClientItog", "A", 8, 5),
              (std::vector<std::string>{"Деньги (руб.)", "Сводные Б", "903", "Итого по группе",
                                        "Итого по услуге"}))
        << dump(book, "ComClientItog");
}

// "Итоги клиентов по периодам": March beside February (or beside itself), each layout as a case:
// a row per client, service and period with a figure, the footers' first and second periods.
TEST_F(SummaryClientTotals, TwoPeriodsInEachLayout) {
    // Describes one layout: where the clients come from (`groups` or `firms`), the boxes, the
    // second period's month and the sheet that this combination of options must fill.
    struct Case {
        const char* name;
        bool groups;  // over the members of both marked groups, split by group
        std::vector<const char*> firms;
        std::vector<const char*> options;
        int secondMonth;  // of 2024
        const char* sheet;
        std::vector<std::string> columnA;  // from row 8 on
        Cells cells;
    };
    // In the standard layout a client takes a name row, a row for each period with a figure and a
    // blank one: four rows for firm 901, three for 903, which has March alone. The change is the
    // second period less the first: 9 299.50 - 11 810.49 = -2 510.99 in K22. E38 adds the openings
    // across services, 9 299.50 + 379.50 = 9 679.00. February's closing 7 299.50 in K11 equals
    // March's opening in E10. In the last case, February's cards close at 3 000.00 - 1 000.00 = 2
    // 000.00 in O16.
    const Case cases[] = {
        {"standard, three firms",
         false,
         {"[901] Альфа", "[902] Бета", "[903] Гамма"},
         {},
         2,
         "TotalBalanceForPeriod",
         {"Деньги (руб.)",
          "901",
          "",
          "",
          "",
          "902",
          "",
          "",
          "",
          "903",
          "",
          "",
          "Итого за первый период",
          "Итого за второй период",
          "Изменение",
          "АИ-92 (л)",
          "901",
          "",
          "",
          "",
          "Итого за первый период",
          "Итого за второй период",
          "Изменение",
          "ДТ (л)",
          "902",
          "",
          "",
          "Итого за первый период",
          "Итого за второй период",
          "Изменение"},
         {// Firm 901, money: March, then February.
          {"B9", "Альфа"},
          {"C9", "А-901"},
          {"D10", "1"},
          {"E10", "7 299.50"},
          {"F10", "5 000.00"},
          {"G10", "2 044.56"},
          {"H10", "349.75"},
          {"I10", "100.00"},
          {"J10", "55.55"},
          {"K10", "10 210.49"},
          {"L10", "700.00"},
          {"M10", ""},
          {"D11", "2"},
          {"E11", "0.00"},
          {"F11", "10 000.00"},
          {"G11", "2 500.50"},
          {"I11", "200.00"},
          {"K11", "7 299.50"},
          // Firm 902 in both, firm 903 in March alone.
          {"E14", "2 000.00"},
          {"D15", "2"},
          {"F15", "2 000.00"},
          {"D18", "1"},
          {"K18", "-400.00"},
          // The service's periods and the change from the first to the second.
          {"E20", "9 299.50"},
          {"F20", "5 000.00"},
          {"G20", "2 444.56"},
          {"K20", "11 810.49"},
          {"E21", "0.00"},
          {"F21", "12 000.00"},
          {"G21", "2 500.50"},
          {"K21", "9 299.50"},
          {"E22", "-9 299.50"},
          {"F22", "7 000.00"},
          {"K22", "-2 510.99"},
          {"F26", "500.00"},
          {"G28", "60.25"},
          {"G29", "120.50"},
          {"F35", "300.00"},
          {"F36", "0.00"},
          {"F37", "-300.00"},
          // The opening balances of every row shown.
          {"B38", "Входящие остатки за оба периода"},
          {"E38", "9 679.00"}}},
        {"totals only, by period and client group",
         true,
         {},
         {"chkSecondPeriodTotalOnly", "chkSecondPeriodWithGroupClient"},
         2,
         "TotalBalanceForPeriod_TotalOnly",
         {"Период 1",        "Деньги (руб.)",
          "Сводные А",       "Итого по группе",
          "Сводные Б",       "Итого по группе",
          "Итого по услуге", "АИ-92 (л)",
          "Сводные А",       "Итого по группе",
          "Итого по услуге", "ДТ (л)",
          "Сводные А",       "Итого по группе",
          "Итого по услуге", "",
          "Период 2",        "Деньги (руб.)",
          "Сводные А",       "Итого по группе",
          "Итого по услуге", "АИ-92 (л)",
          "Сводные А",       "Итого по группе",
          "Итого по услуге", ""},
         {{"E11", "9 299.50"},
          {"F11", "5 000.00"},
          {"K11", "12 210.49"},
          {"K13", "-400.00"},
          {"K14", "11 810.49"},
          {"F22", "300.00"},
          {"F27", "12 000.00"},
          {"G27", "2 500.50"},
          {"K28", "9 299.50"},
          {"G32", "120.50"},
          {"M11", ""}}},
        // Equal periods give equal rows; the client options keep rows here too (the litres of
        // March had no top-up).
        {"card remainders apart, a period beside itself, top-ups only",
         false,
         {"[901] Альфа"},
         {"chkSecondPeriodPlusSelectRemainder", "chkSecondPeriodUseIncomes"},
         3,
         "TotalBalanceForPeriodPlusSelect",
         {"Деньги (руб.)", "901", "", "", "", "Итого за первый период", "Итого за второй период"},
         {{"E10", "5 299.50"}, {"F10", "2 000.00"}, {"G10", "5 000.00"}, {"H10", "1 000.00"},
          {"I10", "250.00"},   {"J10", "2 044.56"}, {"K10", "1 544.56"}, {"L10", "100.00"},
          {"M10", "55.55"},    {"N10", "7 960.49"}, {"O10", "2 250.00"}, {"P10", "700.00"},
          {"Q10", "80.00"},    {"R10", "300.00"},   {"S10", ""},         {"D11", "2"},
          {"E11", "5 299.50"}, {"R11", "300.00"},   {"E13", "5 299.50"}, {"E14", "5 299.50"},
          {"N14", "7 960.49"}}},
        {"card remainders apart, totals only",
         false,
         {"[901] Альфа"},
         {"chkSecondPeriodPlusSelectRemainder", "chkSecondPeriodTotalOnly"},
         2,
         "TBForPeriodPS_TO",
         {"Период 1", "Деньги (руб.)", "Итого по услуге", "АИ-92 (л)", "Итого по услуге", "",
          "Период 2", "Деньги (руб.)", "Итого по услуге", "АИ-92 (л)", "Итого по услуге", ""},
         // February: 10000.00 in, 3000.00 onto the cards, 1500.50 sold from the account and
         // 1000.00 from the cards, 200.00 written off.
         {{"E10", "5 299.50"},
          {"N10", "7 960.49"},
          {"E16", "0.00"},
          {"G16", "10 000.00"},
          {"H16", "3 000.00"},
          {"J16", "2 500.50"},
          {"K16", "1 500.50"},
          {"L16", "200.00"},
          {"N16", "5 299.50"},
          {"O16", "2 000.00"},
          {"T16", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openForMarch();
        ASSERT_TRUE(window);
        // Groups and firms are alternatives: a case with groups leaves `firms` empty, so the loop
        // after it marks nothing.
        if (c.groups) markGroups(window, {"[901] Сводные А", "[902] Сводные Б"});
        for (const char* firm : c.firms) mark(window->grid(), {rowOf(window->grid(), firm)});
        for (const char* o : c.options) tick(window, {o});
        // The second period has its own control; openForMarch sets only the first.
        auto* second = window->findChild<widgets::TScrollDateTime*>("sdtSecondPeriod");
        ASSERT_TRUE(second);
        second->setBeginDate(core::DateTime::fromDate(2024, c.secondMonth, 1));
        // One millisecond before the next month begins, which finds the month's last day by
        // itself: for February 2024, a leap year, that is the 29th at 23:59:59.999. It holds for
        // months up to November, as the next month has to be in the same year.
        second->setEndDate(
            core::DateTime::fromDate(2024, c.secondMonth + 1, 1).addDays(-1.0 / 86400000.0));
        const std::string book = runFromReportPage(window, "Итоги клиентов по периодам");
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(cell(book, c.sheet, "A1"), "Итоги клиентов по периодам (Фирмы)");
        EXPECT_EQ(cell(book, c.sheet, "A2"),
                  "Первый период: с 01.03.2024 0:00:00 по 31.03.2024 23:59:59");
        // The zero before the month is fixed text and the last day is one of two, so a case with
        // any month but February or March needs a change here too.
        EXPECT_EQ(cell(book, c.sheet, "A3"),
                  "Второй период: с 01.0" + std::to_string(c.secondMonth) + ".2024 0:00:00 по " +
                      (c.secondMonth == 2 ? "29.02" : "31.03") + ".2024 23:59:59");
        // Blank captions are part of the check: they stand for the period and spacer rows, and so
        // prove how many rows each client takes.
        EXPECT_EQ(column(book, c.sheet, "A", 8, int(c.columnA.size())), c.columnA)
            << dump(book, c.sheet);
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, c.sheet, address), text) << address;
        close(window);
    }
}

// Tests the options by themselves, without window or server: the filter built from the three row
// conditions, and the reading of options from "name=value" lines.
TEST(SummaryClientTotalsOptions, FilterTextAndOptionLines) {
    summarybook::ClientTotalsOptions o;
    EXPECT_EQ(o.filterText(), "");
    o.useIncomes = o.useRealization = o.useInRemainder = true;
    // The exact text is pinned, letter case and spaces included. The spelling depends on the
    // position: the sales condition is "Obsl<>0" after another one and "OBSL<>0" when it comes
    // first.
    EXPECT_EQ(o.filterText(), "INCOM <> 0 AND Obsl<>0 AND Saldo1<>0");
    o.useIncomes = false;
    EXPECT_EQ(o.filterText(), "OBSL<>0 AND Saldo1<>0");
    // OnlyTotal 1 asks for the totals only (the stored form inverted it).
    o.apply({"OnlyTotal=1", "Incomes=0", "Realization= 1 ", "InRemainder=0"}, "Итог");
    EXPECT_TRUE(o.onlyTotal);
    EXPECT_FALSE(o.useIncomes);
    EXPECT_TRUE(o.useRealization);
    // Every value is the opposite of the first call's, so an option that merely kept its old state
    // would show.
    o.apply({"OnlyTotal=0", "Incomes=1", "Realization=0", "InRemainder=1"}, "Итог");
    EXPECT_FALSE(o.onlyTotal);
    EXPECT_TRUE(o.useInRemainder);
    try {
        o.apply({"OnlyTotal=1", "Incomes=", "Realization=0", "InRemainder=0"}, "Итог");
        // Reached only if nothing was thrown; without it, accepting the empty value would pass
        // unnoticed.
        ADD_FAILURE() << "an empty option passed";
    } catch (const core::Error& e) {
        // An option with an empty value is reported in the same words as one that is not there,
        // with its name, so the user can tell which one to fill in.
        EXPECT_EQ(std::string(e.what()), "Итог: parameter \"Incomes\" not found");
    }
    // A value that is present but not a number is refused too, not read as 0.
    EXPECT_THROW(o.apply({"OnlyTotal=x", "Incomes=1", "Realization=0", "InRemainder=0"}, "Итог"),
                 core::Error);
}

}  // namespace
}  // namespace summarytest
