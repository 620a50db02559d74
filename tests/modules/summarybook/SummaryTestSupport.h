#pragma once

// The general reports window on the fixture of schema/seed/SummaryFixture.md, opened as the
// seed's OPERATOR (a login with only its own rights).

#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "schema/seed/SummaryFixture.h"

#include "sheet/CellRef.h"

#include "widgets/TEditPanel.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace summarytest {

// Expected cells of a sheet: (cell, text) pairs.
using Cells = std::vector<std::pair<const char*, const char*>>;

inline constexpr const char* kService = "Общие Отчеты";
inline const QString kClientColumn = QStringLiteral("[№ Клиента] Название");

// A stand-in for Pickerlib's picker of point-of-sale groups (GetTOList1): the user's choice is
// `answer`; what the window asked with is kept.
struct PosGroupPick {
    std::string answer;
    std::string given;
    int kind = -1;
    int calls = 0;
};
inline PosGroupPick& posGroupPick() {
    static PosGroupPick pick;
    return pick;
}
inline bool pickPosGroups(db::Session*, const char*, std::uint8_t kind, std::string* ids) {
    PosGroupPick& p = posGroupPick();
    ++p.calls;
    p.kind = kind;
    p.given = *ids;
    *ids = p.answer;
    return true;
}
// Chooses the groups `ids` ("1, 2") in the window's "Группы ТО" through its button.
inline void choosePosGroups(QWidget* window, const char* ids) {
    posGroupPick() = {ids};
    framework::Pickerlib().standIn("GetTOList1", reinterpret_cast<void*>(&pickPosGroups));
    window->findChild<widgets::TEditPanel*>("pnlGrpTO")->ButtonAction()->click();
    framework::Pickerlib().standIn("GetTOList1", nullptr);
}

class SummaryTest : public moduletest::ModuleTest {
protected:
    using Window = framework::ReportWindow;

    SummaryTest() { startFrom("summary", &schema::seedSummaryFixture); }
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

    // The window as OPERATOR, every right unless `mode` says otherwise.
    Window* openSummary(const std::string& mode = {}) {
        signInAs("OPERATOR");
        return openReports("Summarybook.so", kService, mode);
    }

    // The captions of the fixture's clients (numbers 901 and up) the grid shows, in its order.
    std::vector<std::string> fixtureRows(QTableView* grid, const QString& column = kClientColumn) {
        std::vector<std::string> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = gridText(grid, r, column);
            if (text.startsWith(QStringLiteral("[90"))) rows.push_back(text.toStdString());
        }
        return rows;
    }
    int rowOf(QTableView* grid, const std::string& caption, const QString& column = kClientColumn) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (gridText(grid, r, column).toStdString() == caption) return r;
        ADD_FAILURE() << "no row " << caption;
        return -1;
    }
    // The list entry of the report of that caption; -1 when not listed.
    static int entryOf(Window* window, const std::string& caption) {
        for (int i = 0; i < window->ReportCount(); ++i)
            if (window->RepItemBox()->item(i)->text().toStdString() == caption) return i;
        return -1;
    }
    // Every non-empty cell of a sheet's first rows, "A1=text" one a line, for a failing
    // test's message (slow: read only on failure).
    static std::string dump(const std::string& book, const std::string& sheetName) {
        std::string out;
        for (int r = 1; r <= 30; ++r)
            for (int c = 1; c <= 22; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string v = cell(book, sheetName, a);
                if (!v.empty()) out += a + "=" + v + "\n";
            }
        return out;
    }
};

}  // namespace summarytest
