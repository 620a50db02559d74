// "Итог по клиентам" on the fixture (schema/seed/SummaryFixture.md), read back cell by cell.
#include "SummaryTestSupport.h"

#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

namespace summarytest {
namespace {

class SummaryClientTotals : public SummaryTest {
protected:
    // The window for March 2024 with the firms `captions` marked.
    Window* openFor(std::initializer_list<const char*> captions) {
        Window* window = openSummary();
        if (!window) return nullptr;
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        // Every firm type, in work or not.
        for (const char* box : {"chkCT1", "chkCT2"}) window->findChild<QCheckBox*>(box)->click();
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        for (const char* c : captions) mark(window->grid(), {rowOf(window->grid(), c)});
        return window;
    }
    QCheckBox* option(Window* window, const char* name) {
        auto* box = window->findChild<QCheckBox*>(name);
        EXPECT_TRUE(box) << name;
        return box;
    }
};

TEST_F(SummaryClientTotals, FirmsByServiceCellByCell) {
    Window* window = openFor({"[901] Альфа", "[902] Бета"});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    std::cout << dump(book, "ComClientItog");
}

}  // namespace
}  // namespace summarytest
