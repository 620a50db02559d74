#pragma once

// The accounting reports of the general reports window (service turnover, balances, acts,
// settlements) on the fixture of schema/seed/SummaryFixture.md: the window for March 2024 with
// some firms marked, and the cells of a built sheet.

#include "SummaryTestSupport.h"

#include "widgets/TScrollDateTime.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

namespace summarytest {

class SummaryAccounting : public SummaryTest {
protected:
    // The firms `clients` marked for March 2024, the boxes `options` ticked.
    Window* openMarch(const std::vector<const char*>& clients,
                      const std::vector<const char*>& options) {
        Window* window = openSummary();
        if (!window) return nullptr;
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        click(window, "UnmarkAllBtn");
        for (const char* client : clients) mark(window->grid(), {rowOf(window->grid(), client)});
        for (const char* name : options) {
            auto* box = window->findChild<QCheckBox*>(name);
            EXPECT_TRUE(box) << name;
            if (box) box->setChecked(true);
        }
        return window;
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
    // Column B from row 8 on.
    static void expectColumnB(const std::string& book, const std::string& sheet,
                              const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(cell(book, sheet, "B" + std::to_string(8 + i)), texts[i])
                << "B" << 8 + i << "\n"
                << dump(book, sheet);
    }
};

}  // namespace summarytest
