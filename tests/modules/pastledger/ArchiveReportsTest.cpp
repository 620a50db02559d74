// The archive reports over the archived December 2022 of ArchiveFixture.h, read back cell by
// cell: the service turnover by client and service with the totals per service of all clients,
// and the client totals with their options.
#include "ArchiveTestSupport.h"

#include <QTabWidget>

namespace {

using namespace archivetest;

class ArchiveReports : public ArchiveTest {
protected:
    // Rows `first` on, each as "row:" and its columns A to `last` joined by "|", without the
    // empty ones.
    static std::vector<std::string> lines(const std::string& book, const char* sheet, int first,
                                          const char* last) {
        std::vector<std::string> out;
        const int lastColumn = sheet::columnNumber(last);
        for (int row = first; row <= 45; ++row) {
            std::string line;
            bool any = false;
            for (int column = 1; column <= lastColumn; ++column) {
                const std::string text =
                    cell(book, sheet, sheet::columnName(column) + std::to_string(row));
                any = any || !text.empty();
                line += (column == 1 ? "" : "|") + text;
            }
            if (any) out.push_back(std::to_string(row) + ":" + line);
        }
        return out;
    }
};

// Фирма 1 (two services), Фирма 2 and Фирма 3 (nothing archived): a block per client with
// transactions, the totals per service and client, and a line per service of all clients.
TEST_F(ArchiveReports, ServiceTurnoverByClientAndService) {
    const std::string book = run("Оборот по обслуживанию", {0, 1, 2});
    const char* sheet = "ComTrn";
    EXPECT_EQ(cell(book, sheet, "A1"), "Оборот по обслуживанию (Фирмы)");
    const std::vector<std::string> expected = {
        "8:Фирма 1||||||||||||||||",
        "9:|АИ-92|||||||||||||||",
        "10:|05.12.2022|7000000001|Держатель 1|[1, 1, 1] АЗС №1|Трасса М1, км "
        "10|Продажа|Обычная||АИ-92||40.00|50.00|2 000.00|48.50|60.00|1 940.00",
        "11:|12.12.2022|7000000001|Держатель 1|[1, 1, 2] АЗС №2|Трасса М2, км "
        "20|Продажа|Обычная||АИ-92||20.00|50.00|1 000.00|48.50|30.00|970.00",
        "12:|Итого по услуге:||||||||||60.000||3 000.00||90.00|2 910.00",
        "13:|АИ-95|||||||||||||||",
        "14:|20.12.2022|7000000001|Держатель 1|[1, 1, 1] АЗС №1|Трасса М1, км "
        "10|Продажа|Обычная||АИ-95||10.00|55.00|550.00|55.00|0.00|550.00",
        "15:|Итого по услуге:||||||||||10.000||550.00||0.00|550.00",
        "16:|Итого по клиенту:||||||||||||3 550.00||90.00|3 460.00",
        "17:Фирма 2||||||||||||||||",
        "18:|АИ-92|||||||||||||||",
        "19:|07.12.2022|7000000005|Держатель 5|[1, 1, 1] АЗС №1|Трасса М1, км "
        "10|Продажа|Обычная||АИ-92||10.00|50.00|500.00|48.50|15.00|485.00",
        "20:|Итого по услуге:||||||||||10.000||500.00||15.00|485.00",
        "21:|Итого по клиенту:||||||||||||500.00||15.00|485.00",
        "22:|Всего:||||||||||||4 050.00||105.00|3 945.00",
        "24:|||||||||Итого по услугам:|||||||",
        "25:|||||||||АИ-92||70.000||3 500.00||105.00|3 395.00",
        "26:|||||||||АИ-95||10.000||550.00||0.00|550.00",
    };
    EXPECT_EQ(lines(book, sheet, 8, "Q"), expected);
    EXPECT_EQ(formula(book, sheet, "Q22"), "SUM(Q16,Q21)");
}

// One line per client and service with a balance; a service without any figure has none, nor
// has a client without any; the options narrow the lines and take the details out.
TEST_F(ArchiveReports, ClientTotalsAndTheirOptions) {
    const std::string book = run("Итог по клиентам", {0, 1, 2}, {}, "pastledger-reports.png");
    const char* sheet = "ClientItog";
    EXPECT_EQ(cell(book, sheet, "A1"), "Итог по фирмам");
    EXPECT_EQ(cell(book, sheet, "B7"), "Фирма");
    const std::vector<std::string> expected = {
        "8:Деньги (руб.)|||||||||",
        "9:|ООО \"Фирма 1\"|К-1|0.00|0.00|3 460.00|0.00|0.00|0.00|-3 460.00",
        "10:|ООО \"Фирма 2\"|К-2|0.00|0.00|485.00|0.00|0.00|0.00|-485.00",
        "11:|Итого по услуге:||0.00|0.00|3 945.00|0.00|0.00|0.00|-3 945.00",
    };
    EXPECT_EQ(lines(book, sheet, 8, "J"), expected);
    // Clients with sales only: both stay.
    const std::string sales = run("Итог по клиентам", {0, 1, 2}, [&](Window* w) {
        child<QCheckBox>(w, "chkUseRealization")->setChecked(true);
    });
    EXPECT_EQ(lines(sales, sheet, 8, "J"), expected);
    // Totals only, with the cards apart.
    const std::string totals = run("Итог по клиентам", {0, 1}, [&](Window* w) {
        child<QCheckBox>(w, "chkTotalOnly")->setChecked(true);
        child<QCheckBox>(w, "chkPlusSelectRemainder")->setChecked(true);
    });
    EXPECT_EQ(lines(totals, "ClientItogPlusSelect", 8, "J"),
              (std::vector<std::string>{
                  "8:Деньги (руб.)|||||||||",
                  "9:|Итого по услуге:||0.00|0.00|3 945.00|0.00|0.00|0.00|-3 945.00"}));
}

// On the groups page the marked groups' members are the report's clients, under their group's
// heading when the report divides by groups: "Крупные" holds Фирма 1 and Фирма 2, "Сетевые"
// (Фирма 2 and Фирма 3) is not marked.
TEST_F(ArchiveReports, ClientTotalsOfTheMarkedGroupsMembers) {
    Window* w = openArchive();
    ASSERT_TRUE(w);
    allFirmTypes(w);
    child<QTabWidget>(w, "PageControlClient")->setCurrentIndex(1);
    QTableView* groups = child<QTableView>(w, "DBGridGroup");
    click(w, "UnmarkAllBtn");
    for (int row = 0; row < groups->model()->rowCount(); ++row)
        if (gridText(groups, row, "[№ Группы] Название") == "[1] Крупные") mark(groups, {row});
    child<QRadioButton>(w, "SelectionItem0")->click();
    ASSERT_EQ(groups->model()->rowCount(), 1);
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    december(w);
    child<QCheckBox>(w, "chkWithGroupClient")->setChecked(true);
    const std::string book = runFromReportPage(w, "Итог по клиентам");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_EQ(lines(book, "ClientItog", 8, "J"),
              (std::vector<std::string>{
                  "8:Деньги (руб.)|||||||||", "9:|Крупные||||||||",
                  "10:|ООО \"Фирма 1\"|К-1|0.00|0.00|3 460.00|0.00|0.00|0.00|-3 460.00",
                  "11:|ООО \"Фирма 2\"|К-2|0.00|0.00|485.00|0.00|0.00|0.00|-485.00",
                  "12:|Итого по группе:||0.00|0.00|3 945.00|0.00|0.00|0.00|-3 945.00",
                  "13:|Итого по услуге:||0.00|0.00|3 945.00|0.00|0.00|0.00|-3 945.00"}));
}

// Reports name clients by their names for reports; a firm without one is named by its name.
TEST_F(ArchiveReports, AFirmWithoutANameForReportsIsNamedByItsName) {
    session_.execute("UPDATE CLIENT SET NAME_FOR_REPORT = NULL WHERE NAME = 'Фирма 2'");
    if (session_.inTransaction()) session_.commit();
    const std::string book = run("Итог по клиентам", {0, 1, 2});
    const std::vector<std::string> firms = lines(book, "ClientItog", 9, "C");
    EXPECT_EQ(firms, (std::vector<std::string>{"9:|ООО \"Фирма 1\"|К-1", "10:|Фирма 2|К-2",
                                               "11:|Итого по услуге:|"}));
}

}  // namespace
