#pragma once

// Datasets, the demonstration template and a scratch folder for the engine's tests.

#include "reportengine/TEXLReport.h"

#include "host/RecordingDesktopService.h"

#include "data/MemTable.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace reporttest {

inline std::string demoTemplate() { return std::string(TESS_BIN_DIR) + "/DemoReport.xlsx"; }
inline std::string demoSource(const std::string& sheet) {
    return std::string(TESS_TEST_SOURCE_DIR) + "/../../templates/demo/" + sheet + ".sheet";
}

// A fresh empty folder below the test's binary folder.
inline std::string scratchFolder(const std::string& name) {
    const auto path = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "out" / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

// Cards (master) and their transactions (detail), sorted by region and client:
//   North / Alpha: 7001 (two transactions), 7002 (one); North / ALPHA: 7003 (none);
//   North / Beta: 7004 (one); South / Gamma: 7005 (two).
struct DemoData {
    data::MemTable cards;
    data::MemTable trans;

    explicit DemoData(const core::FormatSettings& fs = core::FormatSettings::enUS()) {
        cards.setName("Cards");
        cards.setFormatSettings(fs);
        cards.addFieldDef({"CARD_ID", data::FieldType::Integer});
        cards.addFieldDef({"REGION", data::FieldType::String, 20});
        cards.addFieldDef({"CLIENT", data::FieldType::String, 40});
        cards.addFieldDef({"CARD_NO", data::FieldType::String, 20});
        cards.addFieldDef({"LIMIT", data::FieldType::Float});
        cards.open();
        cards.appendRecord({1, "North", "Alpha", "7001", 1000.0});
        cards.appendRecord({2, "North", "Alpha", "7002", 500.0});
        cards.appendRecord({3, "North", "ALPHA", "7003", 250.0});
        cards.appendRecord({4, "North", "Beta", "7004", 300.0});
        cards.appendRecord({5, "South", "Gamma", "7005", 2000.0});

        trans.setName("Trans");
        trans.setFormatSettings(fs);
        trans.addFieldDef({"CARD_ID", data::FieldType::Integer});
        trans.addFieldDef({"TDATE", data::FieldType::DateTime});
        trans.addFieldDef({"SERVICE", data::FieldType::String, 20});
        trans.addFieldDef({"QTY", data::FieldType::Float});
        trans.addFieldDef({"PRICE", data::FieldType::Float});
        trans.addFieldDef({"AMOUNT", data::FieldType::Float});
        trans.open();
        const auto day = [](int d) { return core::DateTime::fromDate(2024, 1, d); };
        trans.appendRecord({1, day(5), "Diesel", 10.0, 1.5, 15.0});
        trans.appendRecord({1, day(6), "Petrol", 4.0, 2.0, 8.0});
        trans.appendRecord({2, day(7), "Diesel", 3.0, 1.5, 4.5});
        trans.appendRecord({4, day(8), "Gas", 20.0, 0.75, 15.0});
        trans.appendRecord({5, day(9), "Diesel", 100.0, 1.4, 140.0});
        trans.appendRecord({5, day(10), "Petrol", 50.0, 1.9, 95.0});
        trans.setMasterSource(&cards, "CARD_ID", "CARD_ID");
    }
};

// The demonstration report's layout, as a report data module declares it.
inline void declareDemoBands(reportengine::TEXLReport& report) {
    using T = reportengine::TEXLReportBandType;
    report.Bands().Define({{T::Title, "A1:G3"},
                           {T::GroupHeader, "A4:G4", "REGION", "GroupFooter1"},
                           {T::GroupHeader, "A5:G5", "CLIENT", "GroupFooter2"},
                           {T::MasterData, "A6:G6"},
                           {T::DetailData, "A7:G7"},
                           {T::DetailFooter, "A8:G8"},
                           {T::GroupFooter, "A10:G10"},
                           {T::GroupFooter, "A9:G9"},
                           {T::Summary, "A11:G12"}});
}

// A report on the demonstration template with English formulas, no progress window and a
// desktop that records instead of starting programs.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::DesktopService::setInstance(&desktop);
        report.SetTemplate(demoTemplate());
        report.TemplSheet = "Transactions";
        report.Options.set(reportengine::TEXLReportOption::ShowProgress, false);
        report.SetLocale(core::FormatSettings::enUS(), sheet::FunctionNames::english());
        report.DataSet = &demo.cards;
        report.RegisterDataSet("Cards", &demo.cards);
        report.RegisterDataSet("Trans", &demo.trans);
        report.Dictionary().Add("Title", "Transactions");
        report.Dictionary().Add("DT1", "01.01.2024");
        report.Dictionary().Add("DT2", "31.01.2024");
        declareDemoBands(report);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out = scratchFolder(name);
        // Shown reports go to the user's reports folder: this test's own.
        if (const char* data = std::getenv("XDG_DATA_HOME")) savedDataHome = data;
        const std::string dataHome = scratchFolder(name + ".data");
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        shownFolder = dataHome + "/tessaron/Reports";
    }
    void TearDown() override {
        savedDataHome ? setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1)
                      : unsetenv("XDG_DATA_HOME");
        host::DesktopService::setInstance(nullptr);
    }

    // A one-column list, CARD_NO 1..rows, on the one-row band A3 of the CardList sheet.
    void listOfNumbers(data::MemTable& table, int rows) {
        table.setName("Many");
        table.addFieldDef({"CARD_NO", data::FieldType::Integer});
        table.open();
        for (int i = 1; i <= rows; ++i)
            table.appendRecord({i});
        report.DataSet = &table;
        report.TemplSheet = "CardList";
        report.Bands().Define({{reportengine::TEXLReportBandType::MasterData, "A3:A3"}});
    }

    // Makes the sheet `name` of `templ` (saved in the scratch folder) the template, with the
    // band layout `layout`.
    void useTemplate(const sheet::Workbook& templ, const std::string& name,
                     std::initializer_list<reportengine::BandDecl> layout) {
        templ.save(out + "/" + name + "Template.xlsx");
        report.SetTemplate(out + "/" + name + "Template.xlsx");
        report.TemplSheet = name;
        report.Bands().Clear();
        report.Bands().Define(layout);
    }
    // Builds into the scratch folder and opens the result.
    sheet::Workbook build(const std::string& name = "Report.xls") {
        report.Show(out + "/" + name);
        return sheet::Workbook::open(report.ReportFile());
    }

    host::RecordingDesktopService desktop;
    DemoData demo;
    reportengine::TEXLReport report;
    std::string out;
    std::string shownFolder;
    std::optional<std::string> savedDataHome;
};

// Runs /usr/bin/python3 with openpyxl on a script; returns its standard output.
std::string runPython(const std::string& script);

}  // namespace reporttest
