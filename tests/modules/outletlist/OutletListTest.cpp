#include "ModuleHarness.h"

#include "framework/ListWindow.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

class OutletList : public moduletest::ModuleTest {};

// The marked rows, and only they, in the list's order: from the window's button, and from the
// launcher's report command in a window opened anew, since the server keeps the marks.
TEST_F(OutletList, ReportsTheMarkedRowsFromItsButtonAndTheReportCommand) {
    framework::ListWindow* outlets = openList("Outletlist.so", "Точки обслуживания");
    ASSERT_TRUE(outlets);
    ASSERT_GT(outlets->grid()->model()->rowCount(), 3);
    mark(outlets->grid(), {2, 0});
    const std::string first = gridText(outlets->grid(), 0, "Наименование").toStdString();
    const std::string third = gridText(outlets->grid(), 2, "Наименование").toStdString();
    picture(outlets, "module-kit-list.png");
    click(outlets, "ReportBtn");
    const std::string book = shownReport();
    EXPECT_EQ(cell(book, "Outlets", "A1"), "Отмеченные точки");
    EXPECT_EQ(cell(book, "Outlets", "A3"), first);
    EXPECT_EQ(cell(book, "Outlets", "A4"), third);
    EXPECT_EQ(cell(book, "Outlets", "A5"), "");

    close(outlets);
    outlets = openList("Outletlist.so", "Точки обслуживания");
    mark(outlets->grid(), {2});  // unmarked again
    outlets->Report();
    ASSERT_NE(shownReport(), book);
    EXPECT_EQ(cell(shownReport(), "Outlets", "A3"), first);
    EXPECT_EQ(cell(shownReport(), "Outlets", "A4"), "");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
