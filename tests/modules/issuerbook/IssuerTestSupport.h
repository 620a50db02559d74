#pragma once

// What the issuer module's tests share: the window opened as the launcher opens it, with the
// dialog and picker libraries in reach, and its widgets found by their object names.

#include "IssuerCatalogue.h"
#include "IssuerFixture.h"
#include "ModalReader.h"
#include "ModuleHarness.h"
#include "PickerDriver.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "widgets/TEditPanel.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace issuertest {

using Window = framework::ReportWindow;

class IssuerTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    Window* openIssuers(const std::string& mode = {}) {
        return openReports("Issuerbook.so", issuerbook::kServiceGuid, mode);
    }
    template <class T>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QTableView* issuers(Window* w) { return child<QTableView>(w, "DBGrid1"); }
    static QTableView* groups(Window* w) { return child<QTableView>(w, "DBGrid3"); }
    static QTabWidget* lists(Window* w) { return child<QTabWidget>(w, "PageControl2"); }
    // An item chosen as the user chooses it: the panel's button opens its picker, which shows
    // everything marked while the panel holds everything; the marks are removed, the filter
    // control clicked, the row whose caption holds `caption` marked, and OK.
    struct Pick {
        const char* panel;
        const char* picker;  // the picker window's class
        const char* caption;
        const char* filter = nullptr;
        const char* picture = nullptr;  // docs/ picture of the picker with the item marked
    };
    // What a report run marks and chooses on the window.
    struct Run {
        const char* report;  // the catalogue row's caption
        bool group = false;  // the group Партнёры (first in its list), else an issuer
        int issuerRow = 1;   // the issuer's row in the list (Тессарон 0, Сосед 1)
        std::vector<int> moreIssuers = {};                      // rows marked besides
        std::vector<std::pair<const char*, bool>> checks = {};  // parameter boxes by name
        std::vector<const char*> choices = {};  // radio items by name ("RadioGroupSortItem1")
        std::vector<std::pair<const char*, const char*>> panels = {};  // chosen texts by panel
        std::vector<Pick> picks = {};  // items chosen through the panels' pickers
    };

    // Marks the issuer or group alone, sets December 2023, the boxes and choices, and runs the
    // report alone from the report page; the shown workbook.
    std::string run(const Run& r) {
        Window* w = openIssuers();
        if (!w) return {};
        // Marks are the user's and stay from one run to the next: each run starts from none.
        if (r.group) {
            lists(w)->setCurrentIndex(1);
            click(w, "ToolButton20");
            mark(groups(w), {0});
        } else {
            lists(w)->setCurrentIndex(0);
            click(w, "UnmarkAllBtn");
            mark(issuers(w), {r.issuerRow});
            for (int row : r.moreIssuers) mark(issuers(w), {row});
        }
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 12, 1));
        w->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59, 999));
        for (const char* choice : r.choices) child<QRadioButton>(w, choice)->click();
        for (auto [name, on] : r.checks) child<QCheckBox>(w, name)->setChecked(on);
        for (auto [name, text] : r.panels)
            child<widgets::TEditPanel>(w, name)->EditBox()->SetText(QString::fromUtf8(text));
        for (const Pick& pick : r.picks) choose(w, pick);
        // A run that fails lists its reports in a modal window: read, closed and reported.
        ModalReader results;
        const std::string book = runFromReportPage(w, r.report);
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        EXPECT_TRUE(results.texts.empty()) << results.texts.front();
        if (!book.empty()) {
            EXPECT_EQ(templateMarks(book), std::vector<std::string>{}) << r.report;
        }
        return book;
    }

    // The cells of a saved workbook, hidden ones too, that still hold template markup (a text
    // starting with "#" and a letter, as "#DS_2.SERVICE" does), each as "sheet!row,column: text".
    static std::vector<std::string> templateMarks(const std::string& book) {
        const sheet::Workbook workbook = sheet::Workbook::open(book);
        std::vector<std::string> marks;
        for (int s = 0; s < workbook.sheetCount(); ++s) {
            const sheet::Worksheet& ws = workbook.sheet(s);
            const std::optional<sheet::Range> used = ws.usedRange();
            if (!used) continue;
            for (int row = used->firstRow; row <= used->lastRow; ++row)
                for (int column = used->firstColumn; column <= used->lastColumn; ++column) {
                    const std::string text = ws.displayText(row, column);
                    if (text.size() > 1 && text[0] == '#' &&
                        std::isalpha(static_cast<unsigned char>(text[1])))
                        marks.push_back(ws.name() + "!" + std::to_string(row) + "," +
                                        std::to_string(column) + ": " + text);
                }
        }
        return marks;
    }

    void choose(Window* w, const Pick& pick) {
        pickertest::whenShown(pick.picker, [&](QWidget& picker) {
            pickertest::child<QAction>(picker, "actRemSelection").trigger();
            if (pick.filter) pickertest::click(picker, pick.filter);
            const std::vector<std::string> captions = pickertest::column(picker, "CAPTION");
            const auto at = std::find_if(captions.begin(), captions.end(), [&](const auto& c) {
                return c.find(pick.caption) != std::string::npos;
            });
            EXPECT_NE(at, captions.end()) << pick.caption;
            if (at != captions.end()) pickertest::markRows(picker, {int(at - captions.begin())});
            if (pick.picture) picture(&picker, pick.picture);
            pickertest::click(picker, "OkBtn");
        });
        child<widgets::TEditPanel>(w, pick.panel)->ButtonAction()->click();
    }

    // The lines of a sheet from row 8 (the first under the title) to the legend, each as "row:"
    // and its columns A to `last` joined by "|"; lines without any text, and hidden ones (of no
    // height), are left out.
    static std::vector<std::string> lines(const std::string& book, const char* sheet,
                                          char last = 'P') {
        std::vector<std::string> out;
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        for (int row = 8; row <= 60; ++row) {
            if (ws && (ws->isRowHidden(row) || ws->rowHeight(row) <= 0)) continue;
            std::string line;
            bool any = false;
            for (char column = 'A'; column <= last; ++column) {
                const std::string text = cell(book, sheet, column + std::to_string(row));
                any = any || !text.empty();
                line += (column == 'A' ? "" : "|") + text;
            }
            if (line.starts_with("Примечание")) break;
            if (any) out.push_back(std::to_string(row) + ":" + line);
        }
        return out;
    }

    // The report list's entry of a catalogue row; -1 when it is not listed.
    static int entryOf(Window* w, int row) {
        for (int e = 0; e < w->ReportCount(); ++e)
            if (w->ReportObject(e) && w->GetReportPageIndex(e) == row) return e;
        return -1;
    }
};

}  // namespace issuertest
