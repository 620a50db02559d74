#pragma once

// What the archive tests share: the window opened as a plain login would open it, on the
// archived month of ArchiveFixture.h, its controls found by their object names.

#include "ArchiveFixture.h"
#include "ModalReader.h"
#include "ModuleHarness.h"
#include "TPastledgerFrm.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "sheet/CellRef.h"
#include "widgets/TSettingsFrame.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>
#include <functional>

#include <gtest/gtest.h>

namespace archivetest {

using Window = framework::ReportWindow;

class ArchiveTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
        addArchivedMonth(session_);
        signInAs("OPERATOR");
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }
    Window* openArchive() { return openReports("Pastledger.so", pastledger::kServiceGuid); }
    template <class T>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QTableView* clients(Window* w) { return child<QTableView>(w, "DBGrid1"); }
    std::vector<std::string> shownClients(Window* w) {
        std::vector<std::string> out;
        QTableView* grid = clients(w);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out.push_back(gridText(grid, row, "[№ Клиента] Название").toStdString());
        return out;
    }
    // Every firm type ticked, so that the list holds Фирма 1 (a consignee) and Фирма 2 (a buyer).
    void allFirmTypes(Window* w) {
        for (const char* box : {"chkCT0", "chkCT1", "chkCT2"})
            if (!child<QCheckBox>(w, box)->isChecked()) child<QCheckBox>(w, box)->click();
    }
    static void december(Window* w) {
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2022, 12, 1));
        w->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2022, 12, 31, 23, 59, 59, 999));
    }
    // Marks the list's rows (every firm type ticked: Фирма 1, 2, 3 ... by number), sets
    // December 2022 and runs the report alone.
    std::string run(const char* report, std::initializer_list<int> rows,
                    const std::function<void(Window*)>& options = {},
                    const char* screenshot = nullptr) {
        Window* w = openArchive();
        if (!w) return {};
        allFirmTypes(w);
        click(w, "UnmarkAllBtn");
        mark(clients(w), rows);
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        december(w);
        if (options) options(w);
        const std::string book = runFromReportPage(w, report);
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        if (screenshot) picture(w, screenshot);
        return book;
    }
};

}  // namespace archivetest
