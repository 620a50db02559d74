/*
 * Runs reports, mostly from the demonstration template, and looks at what is left behind: the file
 * and its name, its sheets, the calls the recording desktop got and the error that came out. A
 * test changes the settings of the fixture's report and then calls Show or build. Handlers hung on
 * the report, such as OnSetCellValue, let a test act in the middle of a run. The message service
 * and the progress display are installed for the whole process, so a test that installs one takes
 * it out again at its end.
 */
#include "ReportTestSupport.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/ReportProgress.h"

#include "reportwindow/TEXLReportSplFrm.h"

#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/MessageService.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace reportengine;
using namespace reportwindow;
using reporttest::ReportTest;
namespace fs = std::filesystem;

namespace {

// Turns the outcome of a call into text, so that a build that unexpectedly succeeds shows up as
// "no error" in the comparison. A cancelled run has a text of its own; an exception of another
// type is not caught and fails the test by itself.
std::string failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const core::UserBreak&) {
        return "user break";
    } catch (const EEXLReportError& e) {
        return e.what();
    }
    return "no error";
}

// Folders are listed by name too, without their contents. The order of a directory is unspecified,
// so the names are sorted before tests compare them.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(ReportTest, TemplateIsFoundByTheNameTheReportAsks) {
    report.ProgramFolder = TESS_BIN_DIR;
    report.SetTemplate("DemoReport.xls");
    EXPECT_EQ(report.TemplSheet, "");  // another template: the sheet is chosen anew
    EXPECT_EQ(report.GetTemplateFileName(), std::string(TESS_BIN_DIR) + "/DemoReport.xlsx");
    EXPECT_EQ(report.FileFormat, 56);

    report.TemplSheet = "Transactions";
    // Apart from the spaces this is the template already set, so the chosen sheet is kept.
    report.SetTemplate("  DemoReport.xls ");
    EXPECT_EQ(report.TemplSheet, "Transactions");

    fs::copy_file(reporttest::demoTemplate(), out + "/Macro.xlsm");
    report.ProgramFolder = out;
    // The leading backslash does no harm, and Macro.xls finds Macro.xlsm, whose extension the
    // report takes over: R.xls is written as R.xlsm.
    report.SetTemplate("\\Macro.xls");
    EXPECT_EQ(report.GetTemplateFileName(), out + "/Macro.xlsm");
    EXPECT_EQ(report.FileFormat, 52);
    // Set again, because the new template has cleared it.
    report.TemplSheet = "Transactions";
    report.Show(out + "/R.xls");
    EXPECT_EQ(report.ReportFile(), out + "/R.xlsm");
}

// A relative template name is looked up in the declaring module's folder, else beside the
// program; TESS_TEMPLATE_DIR overrides both. Report names stay relative to the program.
TEST_F(ReportTest, TemplatesAreLookedUpBesideTheDeclaringModule) {
    const std::string module = out + "/module", program = out + "/program", tests = out + "/tests";
    for (const std::string& folder : {module, program, tests}) {
        fs::create_directories(folder);
        fs::copy_file(reporttest::demoTemplate(), folder + "/DemoReport.xlsx");
    }
    struct Case {
        const char* templateFolder;
        const char* override;
        std::string expected;
    } cases[] = {
        {"", nullptr, program},
        {"module", nullptr, module},
        {"module", "tests", tests},
        {"", "tests", tests},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateFolder) + " / " + (c.override ? c.override : "-"));
        report.ProgramFolder = program;
        report.TemplateFolder = *c.templateFolder ? out + "/" + c.templateFolder : "";
        // The variable is set before the template is looked up and removed in the same round, or
        // it would override the folders of the cases after it.
        if (c.override) setenv("TESS_TEMPLATE_DIR", (out + "/" + c.override).c_str(), 1);
        report.SetTemplate("DemoReport.xls");
        EXPECT_EQ(report.GetTemplateFileName(), c.expected + "/DemoReport.xlsx");
        unsetenv("TESS_TEMPLATE_DIR");
    }
    report.TemplateFolder = module;
    report.TemplSheet = "CardList";
    report.Bands().Clear();
    // ProgramFolder is still the one set in the last round, and that is where a relative report
    // name goes, although the template comes from the module's folder.
    report.Show("R.xls");
    EXPECT_EQ(report.ReportFile(), program + "/R.xlsx");
}

TEST_F(ReportTest, ReportFileNamesAreAdjustedAndNeverOverwritten) {
    report.ProgramFolder = out;
    fs::create_directories(out + "/Out");
    // The backslash is taken as a folder separator and .xls becomes .xlsx. With Report.xlsx there,
    // the next names get 0 and then 1, also when the name is given without an extension.
    report.Show("Out\\Report.xls");
    EXPECT_EQ(report.ReportFile(), out + "/Out/Report.xlsx");
    report.Show("Out\\Report.xls");
    EXPECT_EQ(report.ReportFile(), out + "/Out/Report0.xlsx");
    report.Show(out + "/Out/Report");
    EXPECT_EQ(report.ReportFile(), out + "/Out/Report1.xlsx");
    EXPECT_THAT(filesIn(out + "/Out"), ::testing::ElementsAre("Report.xlsx", "Report0.xlsx", "Report1.xlsx"));
}

TEST_F(ReportTest, ShowOpensTheReportWithTheDesktop) {
    report.Show();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].kind, host::RecordingDesktopService::Call::Kind::Open);
    const std::string shown = desktop.calls()[0].path;
    EXPECT_EQ(shown, report.ReportFile());
    EXPECT_EQ(sheet::Workbook::open(shown).sheet(0).value(1, 1).text(), "Transactions");
    // A report that gives no name is shown under its title, else its template's name; a
    // second one of the same name does not replace the first.
    const std::string templateStem = fs::path(reporttest::demoTemplate()).stem().string();
    EXPECT_EQ(fs::path(shown).filename().string(), templateStem + ".xlsx");
    // The spaces at the ends are dropped, while .2024 belongs to the title and is not taken for an
    // extension. The second file gets 0 after the stem, hence 01.20240.
    report.Title = " Обороты 01.2024 ";
    report.Show();
    report.Show();
    report.Title = {};
    ASSERT_EQ(desktop.calls().size(), 3u);
    EXPECT_EQ(fs::path(desktop.calls()[1].path).filename().string(), "Обороты 01.2024.xlsx");
    EXPECT_EQ(fs::path(desktop.calls()[2].path).filename().string(), "Обороты 01.20240.xlsx");

    // The report may name the shown file; the name stays one file in the reports folder.
    report.OnGetReportFileName = [](TEXLReport&, std::string& name) { name = " Balance 2024/Q1 "; };
    report.Show();
    const std::string named = desktop.calls()[3].path;
    // A slash left in the name would lead into another folder, so it becomes an underscore; the
    // pattern allows for a number after the name.
    EXPECT_THAT(fs::path(named).filename().string(), ::testing::MatchesRegex(R"(Balance 2024_Q1[0-9]*\.xlsx)"));

    // All are in a folder of shown reports inside the user's own reports folder, apart from
    // the reports the user saved; nobody else may enter or read either.
    const auto permissions = [](const std::string& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    const std::string previews = shownFolder + "/Просмотр";
    for (const auto& call : desktop.calls()) {
        SCOPED_TRACE(call.path);
        EXPECT_EQ(fs::path(call.path).parent_path(), fs::path(previews));
        EXPECT_EQ(permissions(call.path), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(filesIn(shownFolder), std::vector<std::string>{"Просмотр"});
    EXPECT_EQ(permissions(shownFolder), fs::perms::owner_all);
    EXPECT_EQ(permissions(previews), fs::perms::owner_all);

    // A folder the user opened to others is closed again before a report goes into it.
    fs::permissions(previews, fs::perms::all, fs::perm_options::replace);
    report.OnGetReportFileName = nullptr;
    report.Show();
    EXPECT_EQ(permissions(previews), fs::perms::owner_all);
}

TEST_F(ReportTest, PrintingGoesThroughTheOfficeSuite) {
    report.PrintOnBuild = true;
    report.PrinterName = "Office";
    report.PrintCopies = 2;
    report.Show(out + "/Printed.xls");
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].kind, host::RecordingDesktopService::Call::Kind::Print);
    EXPECT_EQ(desktop.calls()[0].path, out + "/Printed.xlsx");
    EXPECT_EQ(desktop.calls()[0].printer, "Office");
    EXPECT_EQ(desktop.calls()[0].copies, 2);

    // Without an office suite a report that is to be printed ends in an error the user can read,
    // rather than passing in silence.
    desktop.setOfficeInstalled(false);
    try {
        report.Show(out + "/NotPrinted.xls");
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_THAT(e.userMessage(), ::testing::HasSubstr("No office suite is installed"));
    }
}

TEST_F(ReportTest, FailuresEndTheBuildAndLeaveNoReport) {
    // The message names the file with .xlsx, though .xls was asked for.
    report.SetTemplate(out + "/Missing.xls");
    EXPECT_EQ(failure([&] { report.Show(out + "/A.xls"); }),
              "Файл \"" + out + "/Missing.xlsx\" не найден. ");

    std::ofstream(out + "/Broken.xlsx") << "not a workbook";
    report.SetTemplate(out + "/Broken.xlsx");
    EXPECT_THAT(failure([&] { report.Show(out + "/B.xls"); }),
                ::testing::StartsWith("Ошибка при открытии шаблона \"" + out + "/Broken.xlsx\". "));

    report.SetTemplate(reporttest::demoTemplate());

    // A dataset that fails while the report reads it.
    report.TemplSheet = "Transactions";
    // The fourth scroll fails and no other, so the counter goes back to zero before the second
    // run; without that the count would already be past 4 and the second run would not fail.
    int scrolls = 0;
    demo.cards.events().afterScroll = [&](data::DataSet&) {
        if (++scrolls == 4)
            throw core::Error(core::ErrorCategory::Database, "ORA-03113: end-of-file on communication channel");
    };
    EXPECT_EQ(failure([&] { report.Show(out + "/D.xls"); }),
              "ORA-03113: end-of-file on communication channel");

    // Under the progress window the failure names its class.
    scrolls = 0;
    report.Options.set(TEXLReportOption::ShowProgress);
    EXPECT_EQ(failure([&] { report.Show(out + "/E.xls"); }),
              "Error. ORA-03113: end-of-file on communication channel");

    // The broken template is the test's own file; that it is alone shows that none of the four
    // failed builds left a report, whole or partial.
    EXPECT_THAT(filesIn(out), ::testing::ElementsAre("Broken.xlsx"));
    EXPECT_TRUE(desktop.calls().empty());
}

TEST_F(ReportTest, ProgressWindowShowsTheRunAndCanBeCancelled) {
    report.Options.set(TEXLReportOption::ShowProgress);
    report.Title = "Transactions report";
    // Answers the cancel question in place of the user. With no answers given it counts as "No";
    // the two true values further down serve the two cancelled runs.
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    SplWindowState seen;
    report.OnSetCellValue = [&](TEXLReport&, TEXLReportBand&, int, int row, int column, core::Variant&) {
        // A fixed point in the middle of the fill. The window's state is read here because the
        // window is closed once the run is over.
        if (row == 10 && column == 1) {
            seen = EXLReportSplState();
            EXLReportSplPressCancel();
        }
    };

    // "No": the run goes on and the report is written.
    report.Show(out + "/Kept.xls");
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.caption, "Transactions report");
    EXPECT_EQ(seen.status, "Получение данных");
    ASSERT_EQ(boxes->questions.size(), 1u);
    EXPECT_EQ(boxes->questions[0].caption, "Подтверждение");
    EXPECT_EQ(boxes->questions[0].text, "Вы действительно хотите остановить процесс?");
    EXPECT_TRUE(fs::exists(out + "/Kept.xlsx"));

    // "Yes": the build stops, writes nothing and shows nothing.
    boxes->answers = {true, true};
    EXPECT_EQ(failure([&] { report.Show(out + "/Cancelled.xls"); }), "user break");
    EXPECT_FALSE(fs::exists(out + "/Cancelled.xlsx"));
    EXPECT_EQ(failure([&] { report.Show(); }), "user break");
    EXPECT_TRUE(desktop.calls().empty());
    EXPECT_FALSE(EXLReportSplState().open);
    core::MessageService::install(nullptr);
}

// The engine knows its progress display only through the interface: a program's own display
// follows the run and stops it.
TEST_F(ReportTest, AnInstalledProgressDisplayFollowsTheRunAndCanStopIt) {
    // Records what it is told. The engine hands its work to execute, which has to run it and pass
    // on the result; through cancelled the engine learns that it should stop.
    struct Recording : ReportProgress {
        std::string caption;
        std::vector<std::string> statuses;
        int rows = 0;
        bool stop = false;
        bool execute(const std::string& c, const std::function<bool()>& work) override {
            caption = c;
            return work();
        }
        void progress(int r) override { rows = r; }
        void status(const std::string& text) override { statuses.push_back(text); }
        bool cancelled() override { return stop; }
    };
    auto display = std::make_shared<Recording>();
    ReportProgress::install(display);
    report.Options.set(TEXLReportOption::ShowProgress);
    report.Title = "Transactions report";

    report.Show(out + "/Followed.xls");
    EXPECT_EQ(display->caption, "Transactions report");
    EXPECT_FALSE(display->statuses.empty());
    EXPECT_GE(display->rows, 12);
    EXPECT_FALSE(EXLReportSplState().open);  // the window stood aside

    // Set before the run, so the engine finds the stop as soon as it asks; the outcome is the same
    // user break as with the window, and no file.
    display->stop = true;
    EXPECT_EQ(failure([&] { report.Show(out + "/Stopped.xls"); }), "user break");
    EXPECT_FALSE(fs::exists(out + "/Stopped.xlsx"));
    // The display is shared by the whole process; left installed with stop set, it would end later
    // builds that show progress.
    ReportProgress::install(nullptr);
}

// A picture of the progress window in the middle of a run, for the documentation:
// TESS_SCREENSHOTS=<folder> build/ci/tests/test_reportengine --gtest_filter='*Screenshot*'
TEST_F(ReportTest, ProgressWindowScreenshot) {
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    report.Options.set(TEXLReportOption::ShowProgress);
    report.Title = "Транзакции по картам";
    bool saved = false;
    report.OnSetCellValue = [&](TEXLReport&, TEXLReportBand&, int, int row, int column,
                                core::Variant&) {
        // Takes one picture: the first successful save ends further tries.
        if (row != 10 || column != 1 || saved) return;
        EXLReportSplProgress(9);  // the counters as they stand after a block
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Транзакции по картам"))
                saved = w->grab().save(
                    QString::fromStdString((fs::path(dir) / "report-progress.png").string()));
    };
    report.Show(out + "/Shot.xls");
    EXPECT_TRUE(saved);
}

TEST(ReportProgress, SpeedAndTime) {
    EXPECT_EQ(EXLReportSplSpeed(120, 2.0), 60);
    // No time passed gives a speed of 0 instead of a division by zero.
    EXPECT_EQ(EXLReportSplSpeed(120, 0.0), 0);
    EXPECT_EQ(EXLReportSplTime(2.0), "0:00:02");
    // 3725.5 seconds are 3600 + 120 + 5.5, that is 1 hour, 2 minutes and 5 seconds with the
    // fraction cut off.
    EXPECT_EQ(EXLReportSplTime(3725.5), "1:02:05");
}

TEST_F(ReportTest, SubReportFillsItsOwnSheetOfTheSameWorkbook) {
    // Both reports keep the other sheets, since each fills its own sheet of one workbook and would
    // otherwise delete the other's.
    report.DeleteOtherSheets = false;
    TEXLReport cardList;
    cardList.SetTemplate(reporttest::demoTemplate());
    cardList.TemplSheet = "CardList";
    cardList.DeleteOtherSheets = false;
    cardList.Options.set(TEXLReportOption::ShowProgress, false);
    cardList.Options.set(TEXLReportOption::TotalsAsFormula, false);
    cardList.SetLocale(core::FormatSettings::enUS(), sheet::FunctionNames::english());
    cardList.DataSet = &demo.cards;
    cardList.Dictionary().Add("Title", "Cards");
    std::vector<std::string> order;
    report.OnAfterBuild = [&](TEXLReport&, sheet::Worksheet&, int, int) { order.push_back("main"); };
    // The sub-report starts after the main report's after-build handler has run, which the order
    // main, sub pins down.
    cardList.OnBeforeBuild = [&](TEXLReport&) { order.push_back("sub"); };
    report.SetSubReport(&cardList);
    report.SetSubReport(&report);  // a report is never its own sub-report
    EXPECT_EQ(report.SubReport(), &cardList);
    report.HiddenSheets = {"cardlist"};  // names of hidden sheets match exactly

    sheet::Workbook book = build();
    EXPECT_THAT(order, ::testing::ElementsAre("main", "sub"));
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheet(0).value(30, 1).text(), "Всего");
    EXPECT_EQ(book.sheet(1).value(1, 1).text(), "Cards");
    EXPECT_EQ(book.sheet(1).value(8, 3).number(), 4050);
    EXPECT_FALSE(book.sheet(1).isHidden());
    EXPECT_EQ(book.activeSheet(), 0);
}

TEST_F(ReportTest, ANamedSheetTheTemplateLacksBuildsFromTheFirstWorksheet) {
    // With either value of DeleteOtherSheets the book keeps both sheets in view when the named
    // sheet is missing, so a misspelt name does not cost the template its sheets. The report is
    // then built in the first one.
    for (const bool deleteOthers : {true, false}) {
        SCOPED_TRACE(deleteOthers);
        report.TemplSheet = "NoSuchSheet";
        report.DeleteOtherSheets = deleteOthers;
        sheet::Workbook book = build();
        ASSERT_EQ(book.sheetCount(), 2);         // no sheet deleted ...
        EXPECT_FALSE(book.sheet(1).isHidden());  // ... or hidden
        EXPECT_EQ(book.activeSheet(), 0);
        EXPECT_EQ(book.sheet(0).value(1, 1).text(), "Transactions");
        EXPECT_EQ(book.sheet(0).value(30, 1).text(), "Всего");
    }
}

// A value that cannot be written (a formula that does not parse) ends the build with the
// engine's error and leaves no report, also when the fill's second thread meets it.
TEST_F(ReportTest, AValueThatCannotBeWrittenEndsTheBuild) {
    data::MemTable many;
    many.setName("Many");
    many.addFieldDef({"CARD_NO", data::FieldType::String, 20});
    many.open();
    // Record 2500 of 3000 carries a formula without its closing bracket, so the failure is met
    // deep in the fill and not at its start.
    for (int i = 1; i <= 3000; ++i)
        many.appendRecord({i == 2500 ? std::string("=SUM(1") : std::to_string(i)});
    report.DataSet = &many;
    report.TemplSheet = "CardList";
    report.Bands().Define({{reportengine::TEXLReportBandType::MasterData, "A3:A3"}});

    const std::string twoStage = failure([&] { report.Show(out + "/TwoStage.xls"); });
    EXPECT_THAT(twoStage, ::testing::StartsWith("Error writing report data to the Excel sheet: "));
    // The handler does nothing, but with it the same data goes through the fill in one stage; both
    // ways must give the same error text.
    report.OnSetCellValue = [](TEXLReport&, TEXLReportBand&, int, int, int, core::Variant&) {};
    EXPECT_EQ(failure([&] { report.Show(out + "/OneStage.xls"); }), twoStage);
    EXPECT_TRUE(filesIn(out).empty());
}
