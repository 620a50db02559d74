// Every report row of the card turnover, account, purse, card and client families run from the
// window's report page with its page as it opens, over firms of the fixture, and each workbook
// opened by the spreadsheet program (headless LibreOffice).
#include "ClientbookTestSupport.h"

#include "Catalogue.h"

#include "LibreOffice.h"

#include "widgets/TScrollDateTime.h"

#include <QCheckBox>

#include <algorithm>
#include <filesystem>

namespace clientbooktest {
namespace {

class ClientbookOpened : public ClientbookTest {};

TEST_F(ClientbookOpened, EveryRowOfTheFamiliesOpensInTheSpreadsheetProgram) {
    struct Case {
        int row;
        bool purseTurnover;  // row 7 with top-ups: the purse turnover
    };
    const Case cases[] = {
        {0, false},  {1, false},  {2, false},  {3, false},  {4, false},  {5, false},  {6, false},
        {7, false},  {7, true},   {8, false},  {12, false}, {13, false}, {14, false}, {15, false},
        {16, false}, {18, false}, {19, false}, {20, false}, {21, false}, {22, false}, {23, false},
        {27, false}, {28, false}, {32, false}, {36, false}, {38, false}, {39, false}, {40, false},
        {43, false}, {44, false}, {45, false}, {48, false}};
    Window* window = openClients();
    ASSERT_TRUE(window);
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    window->findChild<QCheckBox*>("chkCT1")->click();
    for (const char* client : {"[901] Альфа", "[902] Бета", "[905] Дельта", "[1907] Сигма"})
        mark(window->grid(), {rowOf(window->grid(), client)});
    const std::filesystem::path opened = std::filesystem::path(server_) / "opened";
    std::filesystem::create_directories(opened);
    std::vector<std::string> books;
    std::vector<std::string> names;
    for (const Case& c : cases) {
        const std::string report = clientbook::catalogueRow(c.row).name.russian;
        SCOPED_TRACE(std::to_string(c.row) + " " + report);
        auto* topUps = window->findChild<QCheckBox*>("chkCardExpense_WrittenOn");
        ASSERT_TRUE(topUps);
        if (topUps->isChecked() != c.purseTurnover) topUps->click();
        const std::string book = runFromReportPage(window, report);
        if (book.empty()) continue;
        const std::string copy = "book" + std::to_string(books.size() + 1) + ".xlsx";
        std::filesystem::copy_file(book, opened / copy);
        books.push_back(copy);
        names.push_back(std::to_string(c.row) + " " + report);
    }
    ASSERT_EQ(books.size(), std::size(cases));
    const std::vector<std::vector<std::string>> lines =
        lotest::recalculatedLines(opened.string(), books);
    ASSERT_EQ(lines.size(), books.size());
    for (std::size_t i = 0; i < books.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Some line shows text: the sheet was read, not an empty or broken file.
        EXPECT_TRUE(std::any_of(lines[i].begin(), lines[i].end(), [](const std::string& line) {
            return line.find_first_not_of(", \"") != std::string::npos;
        }));
    }
}

}  // namespace
}  // namespace clientbooktest
