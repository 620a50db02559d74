#pragma once

// What the cash-collection tests share: the terminal window opened as a plain login would open
// it, on the fixture's terminals and the server clock 20.03.2024 12:00:00, its controls found by
// their object names.

#include "CashFixture.h"
#include "ModuleHarness.h"
#include "TFrmTerminal.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "settings/FormSettings.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace cashtest {

using Window = framework::ReportWindow;

inline core::DateTime serverNow() {
    return core::DateTime::fromDateTime(2024, 3, 20, 12, 0, 0);
}

class CashTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        framework::ReportWindow::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
        addCollections(session_);
        signInAs("OPERATOR");
        windowSession().setStateValue("CLOCK", core::Variant(serverNow()));
    }
    void TearDown() override {
        framework::ReportWindow::setClock({});
        ModuleTest::TearDown();
    }

    Window* openTerminals() { return openReports("Cashpickup.so", cashpickup::kServiceGuid); }
    template <class T>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QTableView* terminals(Window* w) { return child<QTableView>(w, "DBGrd_Term"); }
    // The texts of a grid's column, row by row.
    std::vector<std::string> shown(QTableView* grid,
                                   const char* column = "[№ Терминала] Название") {
        std::vector<std::string> out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out.push_back(gridText(grid, row, column).toStdString());
        return out;
    }
    // The terminal numbers the list shows, in its order.
    std::vector<std::string> shownTerminals(Window* w) { return shown(terminals(w)); }
    // The background of a terminal's row (its name cell) as 0xRRGGBB; -1 for none.
    std::int64_t rowColour(QTableView* grid, const std::string& terminal) {
        const QAbstractItemModel* model = grid->model();
        int name = 0;
        while (name < model->columnCount() &&
               model->headerData(name, Qt::Horizontal).toString() != "[№ Терминала] Название")
            ++name;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (gridText(grid, row, "[№ Терминала] Название").toStdString() != terminal) continue;
            const QVariant v = model->index(row, name).data(Qt::BackgroundRole);
            if (!v.isValid()) return -1;
            return std::int64_t(v.value<QColor>().rgb() & 0xFFFFFF);
        }
        ADD_FAILURE() << terminal << " is not listed";
        return -2;
    }
    std::int64_t rowColour(Window* w, const std::string& terminal) {
        return rowColour(terminals(w), terminal);
    }
    // A setting of the window's section, as the workstation keeps it ("" when not stored).
    std::string storedSetting(const char* key) {
        settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Cashpickup.so");
        return gfg.file().readString(gfg.GetFormSection(schematest::kSchema, "Settings"), key, {});
    }
    std::string storedColour(const char* key) {
        settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Cashpickup.so");
        return gfg.file().readString(gfg.GetFormSection(schematest::kSchema, "CLORS"), key, {});
    }
    void storeSetting(const char* key, const std::string& value) {
        settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Cashpickup.so");
        gfg.SetSetting(schematest::kSchema, "", key, {}, core::Variant(value));
    }
    void chooseItem(Window* w, int item) {
        child<QRadioButton>(w, ("SelectBox_InkasItem" + std::to_string(item)).c_str())->click();
    }
};

}  // namespace cashtest
