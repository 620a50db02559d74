// The turnover reports on the fixture (schema/seed/SummaryFixture.md, "Servicing of firm 905"),
// read back cell by cell: by point-of-sale group, by currency, and the flat servicing list.
#include "SummaryTestSupport.h"

#include "ModalReader.h"

#include "host/RecordingDesktopService.h"
#include "widgets/TEditPanel.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/CellFormat.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace summarytest {
namespace {

// Drives the turnover reports through the summary window and compares the built workbooks with the
// fixture's figures as displayed text, such as "5 266.94". A test opens the window with
// openForMarch, sets the report's options, runs it by its caption and gets the path of the book,
// which cell and expectCells then read. Options have to be set before the run. Tests with several
// cases open a window for each case and close it at the end, so that the next case starts from a
// new one.
class SummaryTurnover : public SummaryTest {
protected:
    // The window for March 2024 with the firms `clients` (of every type and state) marked.
    Window* openForMarch(const std::vector<const char*>& clients) {
        // A window that did not open comes back as null, and the tests stop on it with ASSERT_TRUE
        // before touching any control.
        Window* window = openSummary();
        if (!window) return nullptr;
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        // The period runs to the last millisecond of 31 March, so that sales made during that day
        // still fall within it.
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        // The state filter and the firm types are set before any marking, because rowOf looks a
        // client up among the rows the grid shows at that moment. click() is used since, unlike
        // setChecked(), it also emits clicked.
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        // The firm types are remembered from the window before: ticked, not toggled.
        for (const char* box : {"chkCT1", "chkCT2"})
            if (!window->findChild<QCheckBox*>(box)->isChecked())
                window->findChild<QCheckBox*>(box)->click();
        // Clears whatever is marked when the window opens; without it, firms other than the named
        // ones could enter the report and change its totals.
        click(window, "UnmarkAllBtn");
        for (const char* client : clients) mark(window->grid(), {rowOf(window->grid(), client)});
        return window;
    }
    // Sets the state instead of toggling it, so a box that is already ticked stays ticked. A wrong
    // name ends only this helper: ASSERT_TRUE returns from the function it stands in, and the test
    // itself goes on.
    void tick(Window* window, const std::vector<const char*>& boxes) {
        for (const char* name : boxes) {
            auto* box = window->findChild<QCheckBox*>(name);
            ASSERT_TRUE(box) << name;
            box->setChecked(true);
        }
    }
    widgets::TEditPanel* panel(Window* window, const char* name) {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; a wrong name is recorded as a failure and null is returned.
        auto* p = window->findChild<widgets::TEditPanel*>(name);
        EXPECT_TRUE(p) << name;
        return p;
    }
    // Marks or unmarks the services of those rows of the service picker (0 is money, 1 АИ-92
    // ...; every row is marked while the list means all) and takes them.
    void pickServices(Window* window, const char* picker, std::initializer_list<int> rows) {
        // The handler has to be in place before the click below opens the picker. As every row
        // starts out marked, passing {0} takes money away and leaves all the other services
        // chosen.
        whenModal([&](QWidget* dialog) {
            auto* grid = dialog->findChild<QTableView*>("DBGrid1");
            ASSERT_TRUE(grid);
            mark(grid, rows);
            click(dialog, "OkBtn");
        });
        QTest::mouseClick(panel(window, picker)->ButtonAction(), Qt::LeftButton);
    }
    // The report's parameter page shown, pictured for the documentation.
    void picturePage(Window* window, const char* caption, const char* fileName) {
        // The report's entry is made current so that its own parameters are the ones pictured. The
        // first page is put back afterwards, so that taking a picture does not leave the window on
        // the parameter page for the run that follows.
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        window->RepItemBox()->setCurrentRow(entryOf(window, caption));
        picture(window, fileName);
        window->MainPageControl()->setCurrentIndex(0);
    }
    static void expectCells(const std::string& book, const std::string& sheet, const Cells& cells) {
        // An expected "" checks that the cell is empty. A mismatch does not stop the loop, and
        // each one prints the whole sheet, which shows whether a value is wrong or its row has
        // only moved.
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << address << "\n" << dump(book, sheet);
    }
};

// By point-of-sale group, one call per client and group in the order of the list: a row per
// group, or per card and group, or per point of sale of the group.
TEST_F(SummaryTurnover, PosGroupsByClientCardAndPointOfSale) {
    // One set of options with its expected sheet. The groups are given as the text for
    // choosePosGroups, with or without a space after the comma. Column B carries the outline of
    // the table, and its blank entries are checked too, so an extra or missing row shows up there
    // even where the amounts agree.
    struct Case {
        const char* name;
        std::vector<const char*> options;
        const char* groups;
        std::vector<std::string> columnB;  // from row 8 on
        Cells cells;
    };
    // The totals can be followed by hand. In the first case firm 901 has 5 266.94 + 349.75 = 5
    // 616.69, and firm 905 has 4 360.00 + 2 400.00 = 6 760.00 less a discount of 41.00 + 48.00 =
    // 89.00, which gives 6 671.00; the report ends on 12 376.69 before and 12 287.69 after
    // discount. Group 0 puts the same turnover into one row per client. The last case takes group
    // 1 alone, so its total is 5 266.94 + 4 360.00 = 9 626.94.
    const Case cases[] = {
        {"a row per group, the group's firm beside it",
         {},
         "1, 2",
         {"Альфа", "", "", "", "Итого по клиенту", "Дельта", "", "", "", "Итого по клиенту",
          "Итого"},
         {{"A8", "901"},
          {"D9", "[1] Свои АЗС    ООО \"Тессарон\" 7701000001"},
          {"G9", "5 266.94"},
          {"I9", "5 266.94"},
          {"D10", "[2] Чужие АЗС     "},
          {"G10", "349.75"},
          {"G12", "5 616.69"},
          {"A13", "905"},
          {"G14", "4 360.00"},
          {"H14", "41.00"},
          {"I14", "4 319.00"},
          {"G15", "2 400.00"},
          {"H15", "48.00"},
          {"I15", "2 352.00"},
          {"G17", "6 760.00"},
          {"H17", "89.00"},
          {"I17", "6 671.00"},
          {"G18", "12 376.69"},
          {"I18", "12 287.69"}}},
        {"every point of sale (group 0)",
         {},
         "0",
         {"Альфа", "", "", "Итого по клиенту", "Дельта", "", "", "Итого по клиенту", "Итого"},
         {{"D9", "[0] Все АЗС     "}, {"G9", "5 616.69"}, {"I13", "6 671.00"}}},
        {"by card",
         {"chkCardDetail3"},
         "1,2",
         {"Альфа",
          "Карта",
          "",
          "",
          "",
          "Итого по карте",
          "",
          "Итого по клиенту",
          "Дельта",
          "Карта",
          "",
          "",
          "Итого по карте",
          "Карта",
          "",
          "",
          "",
          "Итого по карте",
          "",
          "Итого по клиенту",
          "Итого"},
         {{"C9", "7900900001"},
          {"G13", "5 616.69"},
          {"C17", "7900900005"},
          {"D18", "[1] Свои АЗС    ООО \"Тессарон\" 7701000001"},
          {"G18", "2 050.00"},
          {"H18", "41.00"},
          {"I18", "2 009.00"},
          {"C21", "7900900006"},
          {"G22", "2 310.00"},
          {"I22", "2 310.00"},
          {"G23", "2 400.00"},
          {"I23", "2 352.00"},
          {"G25", "4 710.00"},
          {"H25", "48.00"},
          {"I25", "4 662.00"},
          {"I27", "6 671.00"},
          {"I28", "12 287.69"}}},
        {"by point of sale, the group a header with its firm",
         {"chkPOSDetail"},
         "1",
         {"Альфа", "[1] Свои АЗС", "", "", "Итого по группе ТО", "", "Итого по клиенту", "Дельта",
          "[1] Свои АЗС", "", "", "", "Итого по группе ТО", "", "Итого по клиенту", "Итого"},
         {{"D9", "ООО \"Тессарон\""},
          {"F9", "7701000001"},
          {"E10", "АЗС №1"},
          {"F10", "Трасса М1, км 10"},
          {"G10", "5 266.94"},
          {"E17", "АЗС №1"},
          {"G17", "3 310.00"},
          {"H17", "30.00"},
          {"I17", "3 280.00"},
          {"E18", "АЗС №2"},
          {"F18", "Трасса М2, км 20"},
          {"G18", "1 050.00"},
          {"H18", "11.00"},
          {"I18", "1 039.00"},
          {"G20", "4 360.00"},
          {"I20", "4 319.00"},
          {"G23", "9 626.94"},
          {"I23", "9 585.94"}}},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message below; the checks are shared by all cases, so
        // their line alone would not tell which one failed.
        SCOPED_TRACE(c.name);
        Window* window = openForMarch({"[901] Альфа", "[905] Дельта"});
        ASSERT_TRUE(window);
        // Without the service detail the report is built on the sheet ComPosGrpPOS, which is the
        // one read below.
        window->findChild<QCheckBox*>("chkServDetail")->setChecked(false);
        tick(window, c.options);
        choosePosGroups(window, c.groups);
        if (c.options.empty())
            picturePage(window, "Оборот по группам ТО", "summarybook-posgroups.png");
        const std::string book = runFromReportPage(window, "Оборот по группам ТО");
        // An empty path means that no book was built, so the case stops here instead of trying to
        // read one.
        ASSERT_FALSE(book.empty());
        const std::string s = "ComPosGrpPOS";
        EXPECT_EQ(cell(book, s, "A1"), "Оборот по группам ТО (Фирмы)");
        // Entry i belongs to row 8 + i: in the first case the entry 4, the client's total, is
        // expected in B12, on the same row as G12.
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, s, "B" + std::to_string(8 + i)), c.columnB[i])
                << "B" << 8 + i << "\n"
                << dump(book, s);
        expectCells(book, s, c.cells);
        close(window);
    }
}

// No group chosen: the report is refused with its text before anything is read.
TEST_F(SummaryTurnover, PosGroupsWithoutAGroupAreRefused) {
    Window* window = openForMarch({"[905] Дельта"});
    ASSERT_TRUE(window);
    window->findChild<QCheckBox*>("chkServDetail")->setChecked(false);
    // Goes through the whole list and sets each entry, so that this report is checked and any
    // other is unchecked; the refusal can then come from this report only.
    for (int i = 0; i < window->ReportCount(); ++i)
        window->SetReportChecked(
            i, window->RepItemBox()->item(i)->text() == QStringLiteral("Оборот по группам ТО"));
    // Counted just before the click, so that calls made earlier, while the window opened, are not
    // taken for the report's.
    const std::size_t shown = desktop().calls().size();
    ModalReader results;
    // The button is clicked directly, since this run has no book whose path could be returned.
    QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    // No new call on the recording desktop service means that no report was handed over to be
    // shown.
    EXPECT_EQ(desktop().calls().size(), shown);
    // Has to be fatal: front() on an empty container is undefined behaviour.
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.front().text.find("Не выбраны группы ТО"), std::string::npos)
        << messages().messages.front().text;
}

// By currency (the purse paid from): every currency, or only the chosen ones; a card left
// without a row of a chosen currency is not shown.
TEST_F(SummaryTurnover, PointsOfSaleByCurrency) {
    Window* window = openForMarch({"[905] Дельта"});
    ASSERT_TRUE(window);
    const std::string s = "ComPosOfCurrency";
    std::string book = runFromReportPage(window, "Оборот по ТО в разрезе валют");
    ASSERT_FALSE(book.empty());
    // The outline nests client, card, point of sale and currency, and closes each level with its
    // total. Entry i stands in row 8 + i, so the last one, the report's total, is in row 38. The
    // second card has two currency blocks at the same point of sale (rows 24 to 29), as it paid
    // there once from the money purse and once from the АИ-92 purse.
    const std::vector<std::string> columnB = {"Дельта",
                                              "Карта",
                                              "ТО",
                                              "Валюта",
                                              "",
                                              "Итого по валюте",
                                              "Итого по ТО",
                                              "ТО",
                                              "Валюта",
                                              "",
                                              "",
                                              "Итого по валюте",
                                              "Итого по ТО",
                                              "Итого по карте",
                                              "Карта",
                                              "ТО",
                                              "Валюта",
                                              "",
                                              "Итого по валюте",
                                              "Валюта",
                                              "",
                                              "Итого по валюте",
                                              "Итого по ТО",
                                              "ТО",
                                              "Валюта",
                                              "",
                                              "Итого по валюте",
                                              "Итого по ТО",
                                              "Итого по карте",
                                              "Итого по клиенту",
                                              "Итого"};
    for (std::size_t i = 0; i < columnB.size(); ++i)
        EXPECT_EQ(cell(book, s, "B" + std::to_string(8 + i)), columnB[i]) << "B" << 8 + i;
    // At the second card's first point of sale 1 560.00 paid in money and 750.00 from the АИ-92
    // purse make the 2 310.00 of K30. The quantity total adds up units of every service, money
    // included: 20 + 500 + 10 + 30 + 15 + 40 = 615. M17 lies in the technical column, which must
    // be empty in the finished sheet.
    expectCells(
        book, s,
        {{"A8", "905"},       {"C9", "7900900005"}, {"C10", "АЗС №1"},   {"C11", "Деньги"},
         {"D12", "2"},        {"E12", "АИ-92"},     {"H12", "20.00"},    {"I12", "1 000.00"},
         {"J12", "30.00"},    {"K12", "970.00"},    {"C15", "АЗС №2"},   {"D17", "1"},
         {"E17", "Деньги"},   {"H17", "500.00"},    {"K17", "500.00"},   {"D18", "3"},
         {"H18", "10.00"},    {"I18", "550.00"},    {"J18", "11.00"},    {"K18", "539.00"},
         {"K19", "1 039.00"}, {"I21", "2 050.00"},  {"K21", "2 009.00"}, {"C22", "7900900006"},
         {"K25", "1 560.00"}, {"C27", "АИ-92"},     {"H28", "15.00"},    {"K28", "750.00"},
         {"K30", "2 310.00"}, {"C31", "АЗС №6"},    {"E33", "ДТ"},       {"H33", "40.00"},
         {"I33", "2 400.00"}, {"J33", "48.00"},     {"K33", "2 352.00"}, {"K36", "4 662.00"},
         {"H37", "615.00"},   {"I37", "6 760.00"},  {"J37", "89.00"},    {"K37", "6 671.00"},
         {"K38", "6 671.00"}, {"M17", ""}});

    // Every currency but money: one row of the second card is left.
    pickServices(window, "edtpnlSelCurrency24", {0});
    picturePage(window, "Оборот по ТО в разрезе валют", "summarybook-currencies.png");
    // Run again in the same window, so the period and the firm are unchanged and the currency
    // choice is the only difference from the first run.
    book = runFromReportPage(window, "Оборот по ТО в разрезе валют");
    ASSERT_FALSE(book.empty());
    // The first card paid from the money purse alone, so it drops out with its header and totals,
    // and the second card moves up to row 9. What is left is its one sale of 15.00 for 750.00, and
    // the client's and the report's totals are both that sum.
    expectCells(book, s,
                {{"B9", "Карта"},
                 {"C9", "7900900006"},
                 {"C10", "АЗС №1"},
                 {"C11", "АИ-92"},
                 {"E12", "АИ-92"},
                 {"H12", "15.00"},
                 {"I12", "750.00"},
                 {"K12", "750.00"},
                 {"B16", "Итого по клиенту"},
                 {"K16", "750.00"},
                 {"B17", "Итого"},
                 {"K17", "750.00"}});
}

// The flat list of transactions in date order, the client as "[id] name"; the technical
// column cleared.
TEST_F(SummaryTurnover, ServicingList) {
    Window* window = openForMarch({"[905] Дельта"});
    ASSERT_TRUE(window);
    picturePage(window, "Оборот по обслуживанию-2", "summarybook-servicing2.png");
    const std::string book = runFromReportPage(window, "Оборот по обслуживанию-2");
    ASSERT_FALSE(book.empty());
    const std::string s = "ComTrn2";
    // Rows 8 .. 13, one per transaction: date, card, holder, point of sale, terminal, service,
    // quantity, price and sum before the discount, price, discount, sum.
    const std::vector<std::vector<std::string>> rows = {
        {"04.03.2024", "7900900005", "Держатель", "АЗС №1", "100", "АИ-92", "20.00", "50.00",
         "1 000.00", "48.50", "30.00", "970.00"},
        {"05.03.2024", "7900900005", "Держатель", "АЗС №2", "101", "АИ-95", "10.00", "55.00",
         "550.00", "53.90", "11.00", "539.00"},
        {"06.03.2024", "7900900006", "Кузнецова К.К.", "АЗС №1", "100", "АИ-92", "30.00", "52.00",
         "1 560.00", "52.00", "0.00", "1 560.00"},
        {"07.03.2024", "7900900006", "Кузнецова К.К.", "АЗС №6", "105", "ДТ", "40.00", "60.00",
         "2 400.00", "58.80", "48.00", "2 352.00"},
        {"08.03.2024", "7900900005", "Держатель", "АЗС №2", "101", "Деньги", "500.00", "1.00",
         "500.00", "1.00", "0.00", "500.00"},
        {"09.03.2024", "7900900006", "Кузнецова К.К.", "АЗС №1", "100", "АИ-92", "15.00", "50.00",
         "750.00", "50.00", "0.00", "750.00"}};
    // Runs parallel to the twelve values of each row above, so a value added there needs its
    // column here at the same position. G and H are only sampled below, and J holds the same text
    // in every row.
    const char* columns[] = {"B", "C", "D", "E", "F", "I", "L", "M", "N", "O", "P", "Q"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(8 + r);
        EXPECT_EQ(cell(book, s, "A" + row), "[905] Дельта");
        EXPECT_EQ(cell(book, s, "J" + row), "Продажа");
        // S holds the technical value in the template and has to be blank in each finished row.
        EXPECT_EQ(cell(book, s, "S" + row), "");
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(cell(book, s, columns[c] + row), rows[r][c]) << columns[c] << row;
    }
    // The six rows end at 13 and the totals stand in row 15. H12 belongs to the fifth row, the
    // money sale of 8 March. The sums close: 6 760.00 - 89.00 = 6 671.00.
    expectCells(book, s,
                {{"G8", "Трасса М1, км 10"},
                 {"H12", "1"},
                 {"A15", "Итого"},
                 {"L15", "615.00"},
                 {"N15", "6 760.00"},
                 {"P15", "89.00"},
                 {"Q15", "6 671.00"}});
}

// With the terminal shifts: by point of sale, shift and service, and every transaction by
// point of sale and shift.
TEST_F(SummaryTurnover, TerminalShifts) {
    Window* window = openForMarch({"[905] Дельта"});
    ASSERT_TRUE(window);
    std::string book = runFromReportPage(window, "Оборот по ТО с учетом смен на терминалах");
    ASSERT_FALSE(book.empty());
    // Shift 9001 adds up the АИ-92 sales of 4 and 6 March: 20 + 30 = 50.00 and 1 000.00 + 1 560.00
    // = 2 560.00. Shift 9002 holds the sale of 9 March for 750.00, so the point of sale comes to 3
    // 310.00. K20 is in the technical column and must be blank.
    expectCells(book, "ComPosWorkLine",
                {{"A8", "905"},          {"C9", "АЗС №1"},       {"C10", "Смена №9001"},
                 {"C11", "100"},         {"E12", "АИ-92"},       {"F12", "50.00"},
                 {"G12", "2 560.00"},    {"H12", "30.00"},       {"I12", "2 530.00"},
                 {"C13", "Смена №9002"}, {"F15", "15.00"},       {"I15", "750.00"},
                 {"B16", "Итого по ТО"}, {"G16", "3 310.00"},    {"I16", "3 280.00"},
                 {"C17", "АЗС №2"},      {"C18", "Смена №9003"}, {"C19", "101"},
                 {"D20", "1"},           {"E20", "Деньги"},      {"F20", "500.00"},
                 {"D21", "3"},           {"F21", "10.00"},       {"I21", "539.00"},
                 {"I22", "1 039.00"},    {"C23", "АЗС №6"},      {"C24", "Смена №9004"},
                 {"C25", "105"},         {"E26", "ДТ"},          {"G26", "2 400.00"},
                 {"H26", "48.00"},       {"I26", "2 352.00"},    {"B28", "Итого по клиенту"},
                 {"G28", "6 760.00"},    {"H28", "89.00"},       {"I28", "6 671.00"},
                 {"B30", "Итого"},       {"I30", "6 671.00"},    {"K20", ""}});
    book = runFromReportPage(window, "Оборот по обслуживанию с учетом смен на терминалах");
    ASSERT_FALSE(book.empty());
    // The same sales listed singly, so the point-of-sale totals have to agree with the report
    // before: 970.00 + 1 560.00 + 750.00 = 3 280.00 in N17 equals its I16, and 539.00 + 500.00 = 1
    // 039.00 in N23 equals its I22.
    expectCells(book, "ComTrnWorkLine",
                {{"C9", "АЗС №1"},       {"C10", "Смена №9001"}, {"B12", "04.03.2024"},
                 {"C12", "7900900005"},  {"G12", "АИ-92"},       {"H12", "Продажа"},
                 {"I12", "20.00"},       {"J12", "50.00"},       {"K12", "1 000.00"},
                 {"L12", "48.50"},       {"M12", "30.00"},       {"N12", "970.00"},
                 {"B13", "06.03.2024"},  {"C13", "7900900006"},  {"N13", "1 560.00"},
                 {"C14", "Смена №9002"}, {"B16", "09.03.2024"},  {"N16", "750.00"},
                 {"B17", "Итого по ТО"}, {"K17", "3 310.00"},    {"M17", "30.00"},
                 {"N17", "3 280.00"},    {"C18", "АЗС №2"},      {"C19", "Смена №9003"},
                 {"B21", "05.03.2024"},  {"N21", "539.00"},      {"G22", "Деньги"},
                 {"I22", "500.00"},      {"N23", "1 039.00"}});
}

// With the VAT invoices: only the invoiced transactions, only the others (the invoice column
// gone), or all with the invoiced rows coloured.
TEST_F(SummaryTurnover, ServicingByInvoice) {
    // The dates show which transactions were selected, and the last entry, the client's total,
    // shows that no more follow. An empty list of coloured rows means that no row may carry the
    // fill, not that colours go unchecked.
    struct Case {
        const char* choice;
        std::vector<std::string> dates;  // column B from row 9 on, to the client's total
        Cells cells;
        std::vector<int> coloured;  // report rows filled from B to O
    };
    // The first two choices split the third between them. The invoiced sales of 4 to 6 March come
    // to 3 110.00 - 41.00 = 3 069.00, the others to 2 352.00 + 500.00 + 750.00 = 3 602.00, and
    // together they make the 6 671.00 of the full list. Only the full list colours rows, namely
    // the three invoiced ones.
    const Case cases[] = {
        {"rgInvoiceTrnItem0",
         {"04.03.2024", "05.03.2024", "06.03.2024", "Итого по клиенту"},
         {{"O9", "№ СФ-17 от 31.03.2024"},
          {"O11", "№ СФ-17 от 31.03.2024"},
          {"F9", "АИ-92"},
          {"E9", "Деньги"},
          {"G9", "Продажа по карте"},
          {"J12", "3 110.00"},
          {"M12", "41.00"},
          {"N12", "3 069.00"}},
         {}},
        {"rgInvoiceTrnItem1",
         {"07.03.2024", "08.03.2024", "09.03.2024", "Итого по клиенту"},
         {{"N9", "2 352.00"},
          {"E11", "АИ-92"},
          {"N12", "3 602.00"},
          {"O9", ""},
          {"B13", "Итого"},
          {"N13", "3 602.00"}},
         {}},
        {"rgInvoiceTrnItem2",
         {"04.03.2024", "05.03.2024", "06.03.2024", "07.03.2024", "08.03.2024", "09.03.2024",
          "Итого по клиенту"},
         {{"O9", "№ СФ-17 от 31.03.2024"}, {"O12", ""}, {"N15", "6 671.00"}},
         {9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Window* window = openForMarch({"[905] Дельта"});
        ASSERT_TRUE(window);
        window->findChild<QRadioButton*>(c.choice)->click();
        if (c.choice == std::string("rgInvoiceTrnItem2"))
            picturePage(window, "Обслуживания в разрезе счетов-фактур", "summarybook-invoices.png");
        const std::string book = runFromReportPage(window, "Обслуживания в разрезе счетов-фактур");
        ASSERT_FALSE(book.empty());
        const std::string s = "ServicingInvoiceTrn";
        EXPECT_EQ(cell(book, s, "B8"), "Дельта");
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            EXPECT_EQ(cell(book, s, "B" + std::to_string(9 + i)), c.dates[i]) << 9 + i;
        expectCells(book, s, c.cells);
        // Cell texts say nothing of formats, so the book is opened once more for the fills. The
        // workbook must stay in scope as long as the worksheet reference taken from it is used.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(s);
        // The bound leaves out the last entry, the client's total: seven entries give the rows 9
        // to 14. Columns 2, 8 and 15 are B, H and O, that is both ends and the middle of the
        // filled stretch.
        for (int row = 9; row < 9 + int(c.dates.size()) - 1; ++row)
            for (int column : {2, 8, 15}) {
                const sheet::Fill& fill = workbook.format(ws.style(row, column)).fill;
                const bool coloured =
                    std::find(c.coloured.begin(), c.coloured.end(), row) != c.coloured.end();
                // Compares two truth values, so the check works both ways: an invoiced row without
                // the fill fails, and so does any other row that has it.
                EXPECT_EQ(fill == sheet::Fill::solid(0xE3B54F), coloured) << row << ":" << column;
            }
        close(window);
    }
}

// By client with a block of columns per active service (1 .. 16 and 20), by settlement: direct
// (paid from the money purse) and recalculation (from a purse in the service's unit), or one of
// them, which drops the clients without it. A sale of an inactive service is named under the
// report.
TEST_F(SummaryTurnover, ClientsWithAColumnBlockPerService) {
    // The firms are part of the case here, because a settlement without turnover removes a client
    // and moves the rows below it up. The final "" of column B belongs to the total's row, whose
    // label stands in column A.
    struct Case {
        const char* name;
        const char* calculation;
        std::vector<const char*> clients;
        std::vector<std::string> columnB;  // from row 10 on
        Cells cells;
    };
    // The blocks start in F, one for each of 17 services. Both settlements need 17 x 4 = 68
    // columns, F to BU, so BV is empty; one settlement needs 17 x 2 = 34, F to AM, so AN is empty.
    // A service's columns therefore depend on the choice: АИ-92 begins in J in the first case and
    // in H in the others. Firm 905's 65.00 of АИ-92 splits into 50.00 direct and 15.00
    // recalculated.
    const Case cases[] = {
        {"both settlements, four columns a service",
         "rgpCalculationItem0",
         {"[903] Гамма", "[905] Дельта"},
         {"Гамма", "Дельта", ""},
         {{"A3", "Оборот по клиентам (Фирмы)"},
          {"A12", "Итого"},
          {"F8", "Прямой расчет"},
          {"H8", "Пересчет"},
          {"F9", "Количество"},
          {"G9", "Сумма"},
          {"F7", "Деньги"},
          {"J7", "АИ-92"},
          {"V7", "ДТ"},
          {"BR7", "Пропан"},
          {"BU11", "0.00"},
          {"BV11", ""},
          {"A10", "903"},
          {"R10", "6.00"},
          {"S10", "400.00"},
          {"T10", "0.00"},
          {"U10", "0.00"},
          {"F11", "500.00"},
          {"G11", "500.00"},
          {"H11", "0.00"},
          {"J11", "50.00"},
          {"K11", "2 530.00"},
          {"L11", "15.00"},
          {"M11", "750.00"},
          {"N11", "10.00"},
          {"O11", "539.00"},
          {"V11", "40.00"},
          {"W11", "2 352.00"},
          {"K12", "2 530.00"},
          {"S12", "400.00"},
          {"M12", "750.00"}}},
        {"recalculation only: the client without it goes",
         "rgpCalculationItem2",
         {"[903] Гамма", "[905] Дельта"},
         {"Дельта", ""},
         {{"A4", "Пересчет"},
          {"A11", "Итого"},
          {"H7", "АИ-92"},
          {"H10", "15.00"},
          {"I10", "750.00"},
          {"F10", "0.00"},
          {"AM10", "0.00"},
          {"AN10", ""},
          {"I11", "750.00"}}},
        {"direct only, an inactive service named under the report",
         "rgpCalculationItem1",
         {"[901] Альфа", "[905] Дельта"},
         {"Альфа", "Дельта", ""},
         {{"A4", "Прямой расчет"},
          {"A12", "Итого"},
          {"H10", "26.00"},
          {"I10", "1 284.31"},
          {"J10", "8.00"},
          {"K10", "450.25"},
          {"N10", "5.00"},
          {"O10", "300.00"},
          {"V7", "Товары"},
          {"V10", "1.00"},
          {"W10", "10.00"},
          {"H11", "50.00"},
          {"I11", "2 530.00"},
          {"I12", "3 814.31"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openForMarch(c.clients);
        ASSERT_TRUE(window);
        // Item 0 asks for both settlements, item 1 for direct and item 2 for recalculation; the
        // cases list them in the order 0, 2, 1.
        window->findChild<QRadioButton*>(c.calculation)->click();
        if (c.calculation == std::string("rgpCalculationItem0"))
            picturePage(window, "Оборот по клиентам", "summarybook-clientturnover.png");
        const std::string book = runFromReportPage(window, "Оборот по клиентам");
        ASSERT_FALSE(book.empty());
        const std::string s = "ComCLNT3";
        // Checks the clients in order and then the blank beside the total; a client that should
        // have been dropped would push the total down and fail here.
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, s, "B" + std::to_string(10 + i)), c.columnB[i])
                << "B" << 10 + i << "\n"
                << dump(book, s);
        expectCells(book, s, c.cells);
        // The inactive Керосин of firm 901 is named under the report, once.
        int notes = 0;
        // Searches a stretch of rows because the note's place depends on the length of the table,
        // and counts the matches, so that a note written twice fails as well.
        for (int row = 12; row <= 40; ++row)
            if (cell(book, s, "A" + std::to_string(row)) ==
                "Не показаны обороты по неактивным услугам: [901] Альфа - Керосин")
                ++notes;
        // Firm 901, whose sale the note names, is chosen in the direct case only; in the other two
        // the note must not appear at all.
        EXPECT_EQ(notes, c.calculation == std::string("rgpCalculationItem1") ? 1 : 0);
        close(window);
    }
}

// By point of sale with a column per active service, in the order of their ids: a quantity and
// a sum line per point of sale, a service without turnover there at 0, rows of inactive services
// left out (a point of sale with only such rows gets no line).
TEST_F(SummaryTurnover, PointsOfSaleWithAColumnPerActiveService) {
    // The cases depend on their order. A service made inactive is not made active again between
    // them, so each case starts from what the one before left, and a case that needs more services
    // has to come earlier.
    struct Case {
        const char* name;
        const char* inactive;  // services made inactive for this case and the next, or none
        std::vector<std::string> columnB;  // from row 9 on
        std::string lastServiceColumn;
        Cells cells;
    };
    // Columns close up as services go: 17 active ones fill F to V, three fill F to H, and ДТ moves
    // from J to H. The sum line stands under the quantity line, so АИ-92 at the first point of
    // sale is 20 + 30 + 15 = 65.00 in G10 and 3 280.00 in G11. With АИ-92 alone, two points of
    // sale have no row left, and the report's sum line rises from row 19 to row 15.
    const Case cases[] = {
        {"every active service",
         nullptr,
         {"Дельта", "АЗС №1", "", "АЗС №2", "", "АЗС №6", "", "Итого по клиенту", "", "Итого"},
         "V",
         {{"A1", "Оборот по ТО-2 (Фирмы)"},
          {"F7", "Услуги"},
          {"F8", "Деньги"},
          {"G8", "АИ-92"},
          {"H8", "АИ-95"},
          {"J8", "ДТ"},
          {"A9", "905"},
          {"E10", "Количество"},
          {"E11", "Сумма"},
          {"F10", "0.00"},
          {"G10", "65.00"},
          {"G11", "3 280.00"},
          {"H10", "0.00"},
          {"F12", "500.00"},
          {"F13", "500.00"},
          {"H12", "10.00"},
          {"H13", "539.00"},
          {"J14", "40.00"},
          {"J15", "2 352.00"},
          {"G16", "65.00"},
          {"F17", "500.00"},
          {"G17", "3 280.00"},
          {"J17", "2 352.00"},
          {"J19", "2 352.00"}}},
        {"three active services",
         "ID NOT IN (1, 2, 5)",
         {"Дельта", "АЗС №1", "", "АЗС №2", "", "АЗС №6", "", "Итого по клиенту", "", "Итого"},
         "H",
         {{"F8", "Деньги"},
          {"G8", "АИ-92"},
          {"H8", "ДТ"},
          {"I8", ""},
          {"G10", "65.00"},
          {"F12", "500.00"},
          {"G12", "0.00"},
          {"H14", "40.00"},
          {"H15", "2 352.00"},
          {"H17", "2 352.00"}}},
        {"one active service",
         "ID <> 2",
         {"Дельта", "АЗС №1", "", "Итого по клиенту", "", "Итого"},
         "F",
         {{"F8", "АИ-92"}, {"G8", ""}, {"F10", "65.00"}, {"F11", "3 280.00"}, {"F15", "3 280.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inactive) {
            session_.execute(std::string("UPDATE SERVICE SET RACTIVE = 0 WHERE ") + c.inactive);
            // Committed before the window opens, so that the report runs against the reduced set
            // of services.
            session_.commit();
        }
        Window* window = openForMarch({"[905] Дельта"});
        ASSERT_TRUE(window);
        const std::string book = runFromReportPage(window, "Оборот по ТО-2");
        ASSERT_FALSE(book.empty());
        const std::string s = "ComPos2";
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, s, "B" + std::to_string(9 + i)), c.columnB[i])
                << "B" << 9 + i << "\n"
                << dump(book, s);
        expectCells(book, s, c.cells);
        // The header over the services spans them all.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const int last = sheet::columnNumber(c.lastServiceColumn);
        // The area is given as first row, first column, last row, last column. Row 7 from column 6
        // (F) to V is {7, 6, 7, 22}; with one service it shrinks to the single cell F7.
        EXPECT_EQ(workbook.findSheet(s)->mergeArea(7, 6), (sheet::Range{7, 6, 7, last}));
        close(window);
    }
}

// Servicing a row per transaction, one list or by card and service, in the order of the dates
// or of the points of sale; the client's and the report's turnover by service below, their
// empty lines hidden.
TEST_F(SummaryTurnover, ServicingByCardAndServiceWithBreakdowns) {
    // Besides texts, a case lists rows that must be visible and rows that must be hidden, because
    // the unused lines of a breakdown stay in the sheet and are blank in either case; only their
    // height tells the difference.
    struct Case {
        const char* name;
        std::vector<const char*> ticked;
        std::vector<const char*> unticked;
        const char* sheet;
        std::vector<std::string> columnB;  // from row 9 on
        Cells cells;
        std::vector<int> shown, hidden;  // report rows
        bool withoutMoney = false;       // every service but money chosen
    };
    // Each breakdown has fifteen lines. In the first case the client's take rows 18 to 32 and four
    // are used, so 22 to 32 are hidden; the report's take 35 to 49, with 39 to 49 hidden. Deleting
    // the card number's column moves everything right of it one to the left: the holder from F to
    // E, the final sum from U to T. Without breakdowns the client's lines stay as hidden rows
    // while the report's are gone, so the total rises from row 51 to 34.
    const Case cases[] = {
        {"one list by date, both breakdowns",
         {"CheckBoxTotalService", "CheckBoxClientService"},
         {},
         "ComTrn",
         {"04.03.2024", "05.03.2024", "06.03.2024", "07.03.2024", "08.03.2024", "09.03.2024",
          "Итого по клиенту"},
         {{"B8", "905"},
          {"C8", "Дельта"},
          {"C9", "АЗС №1"},
          {"D9", "100"},
          {"E9", "7900900005"},
          {"F9", "Держатель"},
          {"N9", "АИ-92"},
          {"O9", "Продажа"},
          {"P9", "20.00"},
          {"Q9", "50.00"},
          {"R9", "1 000.00"},
          {"S9", "48.50"},
          {"T9", "30.00"},
          {"U9", "970.00"},
          {"J14", "АИ-92"},
          {"R15", "6 760.00"},
          {"T15", "89.00"},
          {"U15", "6 671.00"},
          {"N17", "Итого, в том числе по услугам:"},
          {"N18", "АИ-92"},
          {"P18", "65.00"},
          {"R18", "3 310.00"},
          {"T18", "30.00"},
          {"U18", "3 280.00"},
          {"N19", "АИ-95"},
          {"N20", "ДТ"},
          {"N21", "Деньги"},
          {"U21", "500.00"},
          {"N22", ""},
          {"N34", "Итого по услугам:"},
          {"N35", "Деньги"},
          {"N36", "АИ-92"},
          {"P36", "65.00"},
          {"U36", "3 280.00"},
          {"N38", "ДТ"},
          {"U38", "2 352.00"},
          {"N39", ""},
          {"B51", "Итого"},
          {"R51", "6 760.00"},
          {"U51", "6 671.00"}},
         {15, 17, 18, 21, 35, 38, 51},
         {22, 32, 39, 49}},
        {"one list by point of sale, the card number's column deleted, no breakdowns",
         {"rdgrpOrder6Item1"},
         {"chkShowCrdGrafNum"},
         "ComTrn",
         {"04.03.2024", "06.03.2024", "09.03.2024", "05.03.2024", "08.03.2024", "07.03.2024",
          "Итого по клиенту"},
         {{"C9", "АЗС №1"},
          {"E9", "Держатель"},
          {"M9", "АИ-92"},
          {"T9", "970.00"},
          {"C14", "АЗС №6"},
          {"M14", "ДТ"},
          {"T15", "6 671.00"},
          {"B34", "Итого"},
          {"T34", "6 671.00"}},
         {15, 34},
         {17, 18, 32}},
        // The client's last row by point of sale is one of its earlier transactions: its
        // breakdown still names every service the client had.
        {"one list by point of sale, the client's breakdown",
         {"rdgrpOrder6Item1", "CheckBoxClientService"},
         {},
         "ComTrn",
         {"04.03.2024", "06.03.2024", "09.03.2024", "05.03.2024", "08.03.2024", "07.03.2024",
          "Итого по клиенту"},
         {{"N18", "АИ-92"},
          {"P18", "65.00"},
          {"U18", "3 280.00"},
          {"N19", "АИ-95"},
          {"N20", "ДТ"},
          {"N21", "Деньги"},
          {"U21", "500.00"},
          {"N22", ""}},
         {17, 18, 19, 20, 21},
         {22, 32}},
        {"by card and service, the holder in the card's header",
         {"CheckBox1", "chkCardHolder2"},
         {},
         "ComTrnCardDetail",
         {"Карта",           "Услуга",          "04.03.2024", "Итого по услуге", "Услуга",
          "05.03.2024",      "Итого по услуге", "Услуга",     "08.03.2024",      "Итого по услуге",
          "Итого по карте",  "Карта",           "Услуга",     "06.03.2024",      "09.03.2024",
          "Итого по услуге", "Услуга",          "07.03.2024", "Итого по услуге", "Итого по карте",
          "Итого по клиенту"},
         {{"C9", "7900900005"},
          {"E9", "Держатель: "},
          {"F9", "Держатель"},
          {"C10", "АИ-92"},
          {"M11", "АИ-92"},
          {"O11", "20.00"},
          {"T11", "970.00"},
          {"T12", "970.00"},
          {"C16", "Деньги"},
          {"O18", "500.00"},
          {"T19", "2 009.00"},
          {"C20", "7900900006"},
          {"F20", "Кузнецова К.К."},
          {"O24", "45.00"},
          {"T24", "2 310.00"},
          {"T28", "4 662.00"},
          {"Q29", "6 760.00"},
          {"S29", "89.00"},
          {"T29", "6 671.00"}},
         {29},
         {31, 32}},
        {"only the chosen services",
         {},
         {},
         "ComTrn",
         {"04.03.2024", "05.03.2024", "06.03.2024", "07.03.2024", "09.03.2024", "Итого по клиенту"},
         {{"N13", "АИ-92"}, {"R14", "6 260.00"}, {"U14", "6 171.00"}},
         {14},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = openForMarch({"[905] Дельта"});
        ASSERT_TRUE(window);
        // The names cover check boxes and radio buttons, hence the common base class. A click
        // toggles a check box, so this works only for boxes that are unticked when the window
        // opens; those to be cleared are set outright in the next loop.
        for (const char* name : c.ticked) window->findChild<QAbstractButton*>(name)->click();
        for (const char* name : c.unticked) window->findChild<QCheckBox*>(name)->setChecked(false);
        // Leaves out the money sale of 8 March: five rows remain, and the total falls from 6
        // 760.00 to 6 260.00.
        if (c.withoutMoney) pickServices(window, "edpComTrnService", {0});
        // The loop variable is a reference into the array, so comparing addresses singles out the
        // first case; with a copy this would never be true.
        if (&c == &cases[0])
            picturePage(window, "Оборот по обслуживанию", "summarybook-servicing.png");
        const std::string book = runFromReportPage(window, "Оборот по обслуживанию");
        ASSERT_FALSE(book.empty());
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, c.sheet, "B" + std::to_string(9 + i)), c.columnB[i])
                << "B" << 9 + i << "\n"
                << dump(book, c.sheet);
        expectCells(book, c.sheet, c.cells);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(c.sheet);
        // A hidden row is recognised by a height of 0. The lists name mostly the first and last
        // rows of each stretch, where a wrong count of used lines would show.
        for (int row : c.shown) EXPECT_GT(ws.rowHeight(row), 0) << row;
        for (int row : c.hidden) EXPECT_EQ(ws.rowHeight(row), 0) << row;
        // The option to start each client on a new page is off in these cases, so the sheet may
        // not contain any break.
        EXPECT_TRUE(ws.rowBreaks().empty());
        close(window);
    }
}

// Each client from a new page: a break after every client's footer but the last. Each footer
// breaks down its own client's turnover by service.
TEST_F(SummaryTurnover, ServicingClientsFromNewPages) {
    // The single firm checks the end of the rule: its footer is also the last one, so no break may
    // follow it. With two firms exactly one break is due, between them.
    for (const auto& clients : {std::vector<const char*>{"[905] Дельта"},
                                std::vector<const char*>{"[901] Альфа", "[905] Дельта"}}) {
        Window* window = openForMarch(clients);
        ASSERT_TRUE(window);
        tick(window, {"CheckBox1", "chkClientNewPageTurnover", "CheckBoxClientService"});
        const std::string book = runFromReportPage(window, "Оборот по обслуживанию");
        ASSERT_FALSE(book.empty());
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet("ComTrnCardDetail");
        if (clients.size() == 1) {
            EXPECT_TRUE(ws.rowBreaks().empty());
        } else {
            // Firm 901's footer ends on row 45; firm 905 begins on the next page.
            EXPECT_EQ(ws.rowBreaks(), std::vector<int>{46});
            // The break carries the number of the row that begins the new page, and that row has
            // to be firm 905's header.
            EXPECT_EQ(cell(book, "ComTrnCardDetail", "B46"), "905");
            // The second footer must start afresh: firm 905 shows its own 65.00 of АИ-92 and not
            // that plus firm 901's 86.25. Firm 901 uses five of its fifteen lines (31 to 35) and
            // firm 905 four (70 to 73); the next line of each is blank.
            expectCells(book, "ComTrnCardDetail",
                        {{"M31", "АИ-92"},
                         {"O31", "86.25"},
                         {"T31", "4 206.44"},
                         {"M33", "ДТ"},
                         {"T33", "300.00"},
                         {"M34", "Керосин"},
                         {"T34", "650.00"},
                         {"M36", ""},
                         {"M70", "АИ-92"},
                         {"O70", "65.00"},
                         {"T70", "3 280.00"},
                         {"M73", "Деньги"},
                         {"T73", "500.00"},
                         {"M74", ""}});
            for (int row : {31, 35, 70, 73}) EXPECT_GT(ws.rowHeight(row), 0) << row;
            // Row 36 is the first unused line of firm 901's breakdown and 45 its last; 74 is the
            // first unused one of firm 905's.
            for (int row : {36, 45, 74}) EXPECT_EQ(ws.rowHeight(row), 0) << row;
        }
        close(window);
    }
}

// Servicing by contract (on request), card and service with the recalculated part of each sum
// (firm 905's sale from the АИ-92 purse); the client's and the report's turnover by service,
// their empty lines hidden.
TEST_F(SummaryTurnover, ServicingWithRecalculationByContract) {
    struct Case {
        bool byContract;
        std::vector<std::string> columnB;  // from row 9 on
        Cells cells;
        std::vector<int> shown, hidden;  // report rows
    };
    // The part both cases have in common: two cards, each broken down by service. Within a card
    // the services begin with money here, so the dates do not run in order.
    const std::vector<std::string> cards = {
        "Карта",           "Услуга",          "08.03.2024", "Итого по услуге", "Услуга",
        "04.03.2024",      "Итого по услуге", "Услуга",     "05.03.2024",      "Итого по услуге",
        "Итого по карте",  "Карта",           "Услуга",     "06.03.2024",      "09.03.2024",
        "Итого по услуге", "Услуга",          "07.03.2024", "Итого по услуге", "Итого по карте"};
    std::vector<std::string> byContract = {"Без договора"};
    // Grouping by contract only wraps the cards in a heading and a total. The twenty lines of the
    // cards then stand in rows 10 to 29 and the total in row 30; without grouping they begin in
    // row 9.
    byContract.insert(byContract.end(), cards.begin(), cards.end());
    byContract.push_back("Итого без договора");
    // Only the sale of 9 March was paid from the АИ-92 purse, so the recalculated part is 750.00
    // at each level, while the full sum grows from 2 310.00 for the service to 6 760.00 for the
    // client. The client's fifteen breakdown lines take rows 33 to 47 with grouping and 30 to 44
    // without, as the heading, the total and one more row are gone. V12 is in the flag column and
    // must be blank.
    const Case cases[] = {
        {true,
         byContract,
         {{"B8", "905"},         {"C8", "Дельта"},
          {"C10", "7900900005"}, {"E10", "Держатель"},
          {"F12", "Обычная"},    {"I12", "Деньги"},
          {"K12", "500.00"},     {"Q12", "500.00"},
          {"K24", "15.00"},      {"N24", "50.00"},
          {"O24", "750.00"},     {"R24", "50.00"},
          {"S24", "750.00"},     {"K25", "45.00"},
          {"M25", "2 310.00"},   {"O25", "750.00"},
          {"S25", "750.00"},     {"M30", "6 760.00"},
          {"O30", "750.00"},     {"Q30", "6 671.00"},
          {"T30", "89.00"},      {"B32", "Итого, в том числе по услугам:"},
          {"Q32", "6 671.00"},   {"I33", "АИ-92"},
          {"K33", "65.00"},      {"O33", "750.00"},
          {"S33", "750.00"},     {"I36", "Деньги"},
          {"I37", ""},           {"I51", "Итого по услугам:"},
          {"I52", "Деньги"},     {"I53", "АИ-92"},
          {"O53", "750.00"},     {"T53", "30.00"},
          {"I55", "ДТ"},         {"Q55", "2 352.00"},
          {"I56", ""},           {"V12", ""}},
         {33, 36, 52, 55},
         {37, 47, 56, 66}},
        {false,
         cards,
         {{"B9", "Карта"}, {"B29", "Итого, в том числе по услугам:"}, {"I30", "АИ-92"}},
         {30, 33},
         {34, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byContract ? "by contract" : "without contracts");
        Window* window = openForMarch({"[905] Дельта"});
        ASSERT_TRUE(window);
        // The case without contracts sets nothing, so it also expects a new window to open with
        // this box unticked, although the case before ticked it.
        if (c.byContract) {
            tick(window, {"chkGroupByContractTrnReport3"});
            picturePage(window, "Оборот по обслуживанию-3", "summarybook-servicing3.png");
        }
        const std::string book = runFromReportPage(window, "Оборот по обслуживанию-3");
        ASSERT_FALSE(book.empty());
        const std::string s = "ComTrn3";
        for (std::size_t i = 0; i < c.columnB.size(); ++i)
            EXPECT_EQ(cell(book, s, "B" + std::to_string(9 + i)), c.columnB[i])
                << "B" << 9 + i << "\n"
                << dump(book, s);
        expectCells(book, s, c.cells);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(s);
        for (int row : c.shown) EXPECT_GT(ws.rowHeight(row), 0) << row;
        // Covers the first and last unused line of each breakdown listed: with four services in
        // use, 37 and 47 for the client and 56 and 66 for the report.
        for (int row : c.hidden) EXPECT_EQ(ws.rowHeight(row), 0) << row;
        close(window);
    }
}

}  // namespace
}  // namespace summarytest
