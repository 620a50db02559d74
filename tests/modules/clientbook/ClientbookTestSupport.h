#pragma once

// The client reports window on its fixture (schema/seed/ClientbookFixture.md),
// opened as the seed's OPERATOR (a login with only its own rights).

#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "schema/seed/ClientbookFixture.h"

#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clientbooktest {

inline constexpr const char* kService = "Клиентские отчеты";
inline const QString kClientColumn = QStringLiteral("[№ Клиента] Название");

// Cells of a sheet ("B3") and the texts a person sees there.
using Cells = std::vector<std::pair<const char*, const char*>>;

class ClientbookTest : public moduletest::ModuleTest {
protected:
    using Window = framework::ReportWindow;

    ClientbookTest() { startFrom("clientbook", &schema::seedClientbookFixture); }
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    Window* openClients(const std::string& mode = {}) {
        signInAs("OPERATOR");
        return openReports("Clientbook.so", kService, mode);
    }
    // Sets a server setting, adding its row where the schema has none (IS_VUZIR).
    void setParam(const char* name, const char* value) {
        const db::Binds binds = {{"V", std::string(value)}, {"N", std::string(name)}};
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N", binds);
        session_.execute(
            "INSERT INTO PARAM (NAME, PARAM_TYPE, VALUE) SELECT :N, 'NUMBER', :V\n"
            " WHERE NOT EXISTS (SELECT 1 FROM PARAM WHERE NAME = :N)",
            binds);
        session_.commit();
    }

    // The captions of the fixture's clients (numbers 901 and up) the grid shows, in its order.
    std::vector<std::string> fixtureRows(QTableView* grid) {
        std::vector<std::string> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = gridText(grid, r, kClientColumn);
            if (text.startsWith(QStringLiteral("[90"))) rows.push_back(text.toStdString());
        }
        return rows;
    }
    int rowOf(QTableView* grid, const std::string& caption) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (gridText(grid, r, kClientColumn).toStdString() == caption) return r;
        ADD_FAILURE() << "no row " << caption;
        return -1;
    }
    // The list entry of the report of that caption; -1 when not listed.
    static int entryOf(Window* window, const std::string& caption) {
        for (int i = 0; i < window->ReportCount(); ++i)
            if (window->RepItemBox()->item(i)->text().toStdString() == caption) return i;
        return -1;
    }
    // Checks the cells; on a difference lists the sheet.
    void expectCells(const std::string& book, const char* sheet, const Cells& cells) {
        ASSERT_FALSE(book.empty());
        bool failed = false;
        for (auto [address, text] : cells) {
            EXPECT_EQ(cell(book, sheet, address), text) << address;
            failed = failed || cell(book, sheet, address) != text;
        }
        if (failed) ADD_FAILURE() << dump(book, sheet);
    }
    // The hidden rows of a sheet, up to `last`.
    static std::vector<int> hiddenRows(const std::string& book, const char* sheet, int last) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        std::vector<int> rows;
        for (int r = 1; r <= last; ++r)
            if (ws->isRowHidden(r)) rows.push_back(r);
        return rows;
    }
    // Every non-empty cell of a sheet's first 60 rows and 16 columns, one a line.
    static std::string dump(const std::string& book, const std::string& sheetName) {
        std::string out;
        for (int r = 1; r <= 60; ++r)
            for (int c = 1; c <= 16; ++c) {
                const std::string a = sheet::columnName(c) + std::to_string(r);
                const std::string v = cell(book, sheetName, a);
                if (!v.empty()) out += a + "=" + v + "\n";
            }
        return out;
    }
    // The page breaks of a saved sheet: the rows they stand before.
    static std::vector<int> rowBreaks(const std::string& book, const char* name) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(name);
        return ws ? ws->rowBreaks() : std::vector<int>{};
    }
    static bool entryEnabled(Window* window, const std::string& caption) {
        const int i = entryOf(window, caption);
        return i >= 0 && (window->RepItemBox()->item(i)->flags() & Qt::ItemIsEnabled);
    }
};

}  // namespace clientbooktest
