// The turnover reports on the fixture (schema/seed/SummaryFixture.md, "Servicing of firm 905"),
// read back cell by cell: by point-of-sale group, by currency, and the flat servicing list.
#include "SummaryTestSupport.h"

#include "ModalReader.h"

#include "host/RecordingDesktopService.h"
#include "widgets/TEditPanel.h"
#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace summarytest {
namespace {

using Cells = std::vector<std::pair<const char*, const char*>>;

class SummaryTurnover : public SummaryTest {
protected:
    // The window for March 2024 with the firms `clients` marked.
    Window* openForMarch(std::initializer_list<const char*> clients) {
        Window* window = openSummary();
        if (!window) return nullptr;
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        click(window, "UnmarkAllBtn");
        for (const char* client : clients) mark(window->grid(), {rowOf(window->grid(), client)});
        return window;
    }
    void tick(Window* window, const std::vector<const char*>& boxes) {
        for (const char* name : boxes) {
            auto* box = window->findChild<QCheckBox*>(name);
            ASSERT_TRUE(box) << name;
            box->setChecked(true);
        }
    }
    widgets::TEditPanel* panel(Window* window, const char* name) {
        auto* p = window->findChild<widgets::TEditPanel*>(name);
        EXPECT_TRUE(p) << name;
        return p;
    }
    // Marks or unmarks the services of those rows of the service picker (0 is money, 1 АИ-92
    // ...; every row is marked while the list means all) and takes them.
    void pickServices(Window* window, const char* picker, std::initializer_list<int> rows) {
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
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        window->RepItemBox()->setCurrentRow(entryOf(window, caption));
        picture(window, fileName);
        window->MainPageControl()->setCurrentIndex(0);
    }
    static void expectCells(const std::string& book, const std::string& sheet, const Cells& cells) {
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << address << "\n" << dump(book, sheet);
    }
};

// By point-of-sale group, one call per client and group in the order of the list: a row per
// group, or per card and group, or per point of sale of the group.
TEST_F(SummaryTurnover, PosGroupsByClientCardAndPointOfSale) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        const char* groups;
        std::vector<std::string> columnB;  // from row 8 on
        Cells cells;
    };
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
        SCOPED_TRACE(c.name);
        Window* window = openForMarch({"[901] Альфа", "[905] Дельта"});
        ASSERT_TRUE(window);
        window->findChild<QCheckBox*>("chkServDetail")->setChecked(false);
        tick(window, c.options);
        panel(window, "pnlGrpTO")->EditBox()->setText(QString::fromUtf8(c.groups));
        if (c.options.empty())
            picturePage(window, "Оборот по группам ТО", "summarybook-posgroups.png");
        const std::string book = runFromReportPage(window, "Оборот по группам ТО");
        ASSERT_FALSE(book.empty());
        const std::string s = "ComPosGrpPOS";
        EXPECT_EQ(cell(book, s, "A1"), "Оборот по группам ТО (Фирмы)");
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
    for (int i = 0; i < window->ReportCount(); ++i)
        window->SetReportChecked(
            i, window->RepItemBox()->item(i)->text() == QStringLiteral("Оборот по группам ТО"));
    const std::size_t shown = desktop().calls().size();
    ModalReader results;
    QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    EXPECT_EQ(desktop().calls().size(), shown);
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
    book = runFromReportPage(window, "Оборот по ТО в разрезе валют");
    ASSERT_FALSE(book.empty());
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
    const char* columns[] = {"B", "C", "D", "E", "F", "I", "L", "M", "N", "O", "P", "Q"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(8 + r);
        EXPECT_EQ(cell(book, s, "A" + row), "[905] Дельта");
        EXPECT_EQ(cell(book, s, "J" + row), "Продажа");
        EXPECT_EQ(cell(book, s, "S" + row), "");
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(cell(book, s, columns[c] + row), rows[r][c]) << columns[c] << row;
    }
    expectCells(book, s,
                {{"G8", "Трасса М1, км 10"},
                 {"H12", "1"},
                 {"A15", "Итого"},
                 {"L15", "615.00"},
                 {"N15", "6 760.00"},
                 {"P15", "89.00"},
                 {"Q15", "6 671.00"}});
}

}  // namespace
}  // namespace summarytest
