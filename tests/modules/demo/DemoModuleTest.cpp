#include "ModuleHarness.h"

#include "framework/ListWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QTableView>

#include <fstream>

namespace {

const char* kCardListReport = "3E8A1C5F-6B2D-4F7A-9C1E-2D3B4A5C6E7F";
const char* kMarkedCardsReport = "9A7B6C5D-4E3F-4A1B-8C2D-1E0F9A8B7C6D";

class DemoModule : public moduletest::ModuleTest {};

// Both declared reports run from the report command's choice; the marked cards also from the
// window's button. Each fills the module's own template, found beside the module.
TEST_F(DemoModule, TheCardsServiceBuildsItsDeclaredReports) {
    framework::ListWindow* cards = openList("Demo.so", "Демонстрация: карты");
    ASSERT_TRUE(cards);
    QTableView* grid = cards->grid();
    const int rows = grid->model()->rowCount();
    ASSERT_GT(rows, 3);
    mark(grid, {1, 3});
    auto number = [&](int row) { return gridText(grid, row, "Номер карты").toStdString(); };

    click(cards, "MarkedReportBtn");
    std::string book = shownReport();
    EXPECT_EQ(cell(book, "Cards", "A1"), "Отмеченные карты");
    EXPECT_EQ(cell(book, "Cards", "A3"), number(1));
    EXPECT_EQ(cell(book, "Cards", "A4"), number(3));
    EXPECT_EQ(cell(book, "Cards", "A5"), "");

    // The report command offers both; the person picks the list of every card.
    ASSERT_EQ(cards->reportMenu()->actions().size(), 2);
    cards->reportMenu()->findChild<QAction*>(kCardListReport)->trigger();
    book = shownReport();
    EXPECT_EQ(cell(book, "Cards", "A1"), "Список карт");
    EXPECT_EQ(cell(book, "Cards", "A3"), number(0));
    EXPECT_EQ(cell(book, "Cards", "A" + std::to_string(rows + 2)), number(rows - 1));
    EXPECT_EQ(cell(book, "Cards", "A" + std::to_string(rows + 3)), "");
    EXPECT_EQ(cell(book, "Cards", "B3"), gridText(grid, 0, "Состояние").toStdString());
    EXPECT_EQ(cell(book, "Cards", "C3"), gridText(grid, 0, "Дата выдачи").toStdString());

    // A report run by its tie writes where it is told.
    const std::string out = (server_ / "marked.xlsx").string();
    EXPECT_EQ(cards->runDeclaredReport(kMarkedCardsReport, out), out);
    EXPECT_EQ(cell(out, "Cards", "A4"), number(3));
    EXPECT_EQ(cell(out, "Cards", "A5"), "");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// Marks a user keeps on the client only (StoreSelect off) are the marks the report reads too:
// the report never looks for them where they are not.
TEST_F(DemoModule, TheReportReadsTheMarksTheListShowsWhereverTheyAreKept) {
    std::ofstream(server_ / "Settings.ini") << "[COM_SETTINGS]\nStoreSelect=0\n";
    framework::ListWindow* cards = openList("Demo.so", "Демонстрация: карты");
    ASSERT_TRUE(cards);
    mark(cards->grid(), {2});
    click(cards, "MarkedReportBtn");
    const std::string book = shownReport();
    EXPECT_EQ(cell(book, "Cards", "A3"), gridText(cards->grid(), 2, "Номер карты").toStdString());
    EXPECT_EQ(cell(book, "Cards", "A4"), "");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT_T").toInt64(), 0)
        << "nothing stored on the server";
}

// A report the service does not declare is an error the person is told about, not a silent
// nothing; the window stays usable.
TEST_F(DemoModule, AnUndeclaredReportIsRefused) {
    framework::ListWindow* clients = openList("Demo.so", "Демонстрация: клиенты");
    ASSERT_TRUE(clients);
    EXPECT_TRUE(clients->reportMenu()->actions().isEmpty());
    EXPECT_THROW(clients->runDeclaredReport(kMarkedCardsReport), std::exception);
    EXPECT_GT(clients->grid()->model()->rowCount(), 0);
}

}  // namespace
