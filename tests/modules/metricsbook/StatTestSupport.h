#pragma once

#include "ModuleHarness.h"
#include "StatFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "widgets/TScrollDateTime.h"

#include "core/DateTime.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace stattest {

inline constexpr const char* kModule = "Metricsbook.so";
inline constexpr const char* kService = "Статистические отчеты";

// The statistical window on the fixture's figures, its period March 2024.
class StatTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        loadStatFixture(session_);
    }
    // The text a person sees in a cell, a date with the time its format shows as printed
    // ("25.03.2024 12:00:00"); any other cell as ModuleTest::cell gives it.
    static std::string cell(const std::string& book, const std::string& sheet,
                            const std::string& address) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        const auto ref = sheet::CellRef::parse(address);
        if (ws && ref && ws->dateTime(ref->row, ref->column))
            return ws->printedText(ref->row, ref->column);
        return ModuleTest::cell(book, sheet, address);
    }
    // A row's height and a column's width (1 = A) of a workbook's sheet: 0 when hidden.
    static double rowHeight(const std::string& book, const char* sheet, int row) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        return ws ? ws->rowHeight(row) : -1;
    }
    static double columnWidth(const std::string& book, const char* sheet, int column) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet(sheet);
        return ws ? ws->columnWidth(column) : -1;
    }
    framework::ReportWindow* openStat() {
        framework::ReportWindow* window = openReports(kModule, kService);
        if (window) {
            window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
            window->ScrollDateTime()->setEndDate(
                core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59));
        }
        return window;
    }
};

}  // namespace stattest
