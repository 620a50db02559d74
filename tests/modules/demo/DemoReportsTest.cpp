// The demonstration module's report window opened as the launcher opens it, on the seeded
// stand-in database: its reports made in every mode from marked clients.
#include "ModalReader.h"
#include "ModuleHarness.h"
#include "UserLocale.h"

#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"
#include "framework/QueryDataSet.h"
#include "framework/TDecoratedMainBaseForm_1.h"
#include "framework/TFilesForEMail.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "host/RecordingDesktopService.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using framework::TDecoratedMainBaseForm_1;

class DemoReports : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        // The report data modules find their templates below the program folder.
        fs::create_directory_symlink(fs::path(TESS_BIN_DIR) / "ReportTemplates",
                                     server_ / "ReportTemplates");
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's
        // second.
        TDecoratedMainBaseForm_1::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
        widgets::TSettingsFrame::setPrinterSource([] {
            return widgets::PrinterChoice{true, {"Бухгалтерия"}, 0};
        });
    }
    void TearDown() override {
        widgets::TSettingsFrame::setPrinterSource({});
        TDecoratedMainBaseForm_1::setClock({});
        ModuleTest::TearDown();
    }

    TDecoratedMainBaseForm_1* openReports() {
        auto* window = dynamic_cast<TDecoratedMainBaseForm_1*>(
            open("Demo.so", "Демонстрация: отчеты по клиентам"));
        if (!window) ADD_FAILURE() << "not a report window";
        return window;
    }
    QTableView* grid(QWidget* window) { return window->findChild<QTableView*>(); }
    void choose(TDecoratedMainBaseForm_1* window, std::initializer_list<int> reports,
                widgets::TRepMode mode) {
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        for (int i = 0; i < window->ReportCount(); ++i) window->SetReportChecked(i, false);
        for (int r : reports) window->SetReportChecked(r, true);
        window->ReportSettings1()->frame()->setRepMode(mode);
    }
    void run(TDecoratedMainBaseForm_1* window) {
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    }
    static std::string today() {
        return core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(),
                                    core::FormatSettings::system());
    }
};

// A same-named file the window did not save (another module's report of that caption) is never
// overwritten unasked: "No" saves under a free name and leaves the file, "Yes" replaces it; the
// window's own file of this session is replaced without a question.
TEST_F(DemoReports, ASameNamedFileOfAnotherReportIsReplacedOnlyWhenTheUserSaysSo) {
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    mark(grid(window), {0});
    ModalReader results;
    const fs::path saved = server_ / "saved";
    fs::create_directories(saved);
    const fs::path file = saved / "Карты_клиентов.xlsx";
    auto write = [](const fs::path& path, const char* text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write(file, "another module's report");
    window->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(saved.string()));
    choose(window, {0}, widgets::TRepMode::rmdSave);

    messages().answers.push_back(false);
    run(window);
    ASSERT_EQ(messages().questions.size(), 1u);
    EXPECT_NE(messages().questions[0].text.find("Карты_клиентов.xlsx\" уже есть"),
              std::string::npos)
        << messages().questions[0].text;
    EXPECT_EQ(read(file), "another module's report");
    EXPECT_EQ(cell((saved / "Карты_клиентов0.xlsx").string(), "Cards", "A1"), "Карты клиентов");

    messages().answers.push_back(true);
    run(window);
    EXPECT_EQ(messages().questions.size(), 2u);
    EXPECT_EQ(cell(file.string(), "Cards", "A1"), "Карты клиентов");
    EXPECT_FALSE(fs::exists(saved / "Карты_клиентов1.xlsx"));

    run(window);  // the window's own file now: no question
    EXPECT_EQ(messages().questions.size(), 2u);
    EXPECT_FALSE(fs::exists(saved / "Карты_клиентов1.xlsx"));
}

TEST_F(DemoReports, EachReportIsMadeInEveryModeFromTheMarkedClients) {
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 4);
    EXPECT_EQ(window->RepItemBox()->item(0)->text(), "Карты клиентов");
    mark(grid(window), {0, 2});
    // The seeded transactions lie in the first quarter of 2024.
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    ModalReader results;

    // Show: the report goes to the desktop; a page's title reaches the workbook.
    window->RepItemBox()->setCurrentRow(2);
    auto* title = window->findChild<QLineEdit*>("TitleEdit2");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Обороты клиентов");
    title->setText("Обороты за месяц");
    for (int report = 0; report < 4; ++report) {
        SCOPED_TRACE(report);
        choose(window, {report}, widgets::TRepMode::rmdPreview);
        run(window);
        const std::string book = shownReport();
        ASSERT_TRUE(fs::exists(book));
        desktop().clear();
    }
    EXPECT_TRUE(results.texts.empty()) << results.texts.front();
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;

    // Save: every ticked report under its name in the save folder.
    const fs::path saved = server_ / "saved";
    window->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(saved.string()));
    choose(window, {0, 1, 2, 3}, widgets::TRepMode::rmdSave);
    run(window);
    for (const char* name :
         {"Карты_клиентов", "Операции_клиентов", "Обороты_клиентов", "Итоги_по_клиентам"})
        EXPECT_TRUE(fs::exists(saved / (std::string(name) + ".xlsx"))) << name;
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_NE(results.texts[0].find("Сохраненные отчеты:"), std::string::npos) << results.texts[0];
    EXPECT_EQ(cell((saved / "Карты_клиентов.xlsx").string(), "Cards", "A1"), "Карты клиентов");

    // Print: on the chosen printer when an office suite is there, else a clear message.
    widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
    frame.setAutoPrint(true);
    frame.setCopies(2);
    choose(window, {0}, widgets::TRepMode::rmdPreview);
    run(window);
    const auto& calls = desktop().calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& call) {
        return call.kind == host::RecordingDesktopService::Call::Kind::Print && call.copies == 2;
    }));
    desktop().clear();
    desktop().setOfficeInstalled(false);
    results.texts.clear();
    run(window);
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_NE(results.texts[0].find("No office suite is installed"), std::string::npos)
        << results.texts[0];
    frame.setAutoPrint(false);

    // Mail: one folder per client's address and day in the send folder, and the queue.
    const fs::path send = server_ / "send";
    frame.setFldrSendRep(QString::fromStdString(send.string()));
    choose(window, {0}, widgets::TRepMode::rmdByEmail);
    window->FilesForEMail().Clear();
    run(window);
    const framework::TFilesForEMail& queue = window->FilesForEMail();
    ASSERT_GE(queue.Count(), 1);
    for (int i = 0; i < queue.Count(); ++i)
        for (const std::string& file : queue.GetFileList(i)) {
            EXPECT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(fs::path(file).parent_path(), send / queue.GetAddress(i) / today());
        }
    EXPECT_TRUE(window->pnlEmailOperation()->isVisible());
    picture(window, "report-window-mail.png");
}

// On a machine whose locale is C the period reads as the grids do in the Russian interface, and
// a date typed into it takes.
TEST_F(DemoReports, ThePeriodReadsAndTakesDatesAsTheGridsDo) {
    testsupport::UserLocale locale("C");
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    widgets::TScrollDateTime* period = window->ScrollDateTime();
    period->setBeginDate(core::DateTime::fromDate(2023, 9, 3));
    period->setEndDate(core::DateTime::fromDateTime(2023, 9, 30, 23, 59, 59));
    QDateTimeEdit* begin = period->SelectorBegin();
    EXPECT_TRUE(begin->text().startsWith("03.09.2023")) << begin->text().toStdString();
    EXPECT_TRUE(period->SelectorEnd()->text().startsWith("30.09.2023"));

    window->activateWindow();
    QApplication::setActiveWindow(window);
    begin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(begin, "15082023");
    QTest::keyClick(begin, Qt::Key_Tab);
    EXPECT_EQ(period->BeginDate().datePart().toIso(), core::DateTime::fromDate(2023, 8, 15).toIso())
        << begin->text().toStdString();
    close(window);
}

// Several reports ticked in "Просмотр" are all made and shown; one that cannot be shown is
// listed with its reason, and the others are still made.
TEST_F(DemoReports, EveryTickedReportIsShownOrListedWithItsReason) {
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    mark(grid(window), {0, 2});
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 1, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    ModalReader results;
    choose(window, {0, 1, 2, 3}, widgets::TRepMode::rmdPreview);
    run(window);
    std::vector<std::string> shown;
    for (const auto& call : desktop().calls()) {
        EXPECT_TRUE(fs::exists(call.path)) << call.path;
        shown.push_back(call.path);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::unique(shown.begin(), shown.end()) - shown.begin(), 4) << "four workbooks";
    EXPECT_TRUE(results.texts.empty()) << results.texts.front();

    // Without the program that opens files, each report is listed with the reason, in one
    // window after the run; every workbook is still made.
    desktop().clear();
    desktop().setOpenerInstalled(false);
    run(window);
    ASSERT_EQ(results.texts.size(), 1u);
    for (const char* caption :
         {"Карты клиентов", "Операции клиентов", "Обороты клиентов", "Итоги по клиентам"})
        EXPECT_NE(results.texts[0].find(caption), std::string::npos) << caption;
    std::size_t reasons = 0;
    for (std::size_t at = 0; (at = results.texts[0].find("xdg-open", at)) != std::string::npos;
         ++at)
        ++reasons;
    EXPECT_EQ(reasons, 4u) << results.texts[0];
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// In mail mode a report without data for the client is listed as such and never queued.
TEST_F(DemoReports, AnEmptyReportIsNotMailed) {
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    mark(grid(window), {0, 1, 2, 3});
    // A period without transactions.
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2030, 1, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2030, 1, 31, 23, 59, 59, 999));
    ModalReader results;
    widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
    frame.setFldrSendRep(QString::fromStdString((server_ / "send").string()));
    choose(window, {1, 2, 3}, widgets::TRepMode::rmdByEmail);
    window->FilesForEMail().Clear();
    run(window);
    EXPECT_EQ(window->FilesForEMail().Count(), 0);
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_NE(results.texts[0].find("Нет данных"), std::string::npos) << results.texts[0];
    EXPECT_EQ(results.texts[0].find("Сохраненные отчеты"), std::string::npos) << results.texts[0];
}

TEST_F(DemoReports, TheReportsPageWithItsParameterPages) {
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    picture(window, "report-window-list.png");
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    window->SetReportChecked(1, true);
    window->RepItemBox()->setCurrentRow(1);
    EXPECT_EQ(window->ParamPageControl()->currentIndex(), 1);
    EXPECT_EQ(window->stSelectedRep()->text(), "Операции отмеченных клиентов за период");
    picture(window, "report-window.png");
    // Closing with no mail jobs asks nothing.
    close(window);
    EXPECT_TRUE(messages().questions.empty());
}

// Marks belong to the service they were made in: the documents list of the same clients shows
// none of the report window's marks, and the report window finds its own again when reopened.
TEST_F(DemoReports, MarksStayWithTheServiceTheyWereMadeIn) {
    auto markedRows = [](framework::TMainBaseForm* window) {
        data::DataSet& ds = *window->OraQuery1();
        std::vector<int> rows;
        for (int row = 0; row < ds.recordCount(); ++row)
            if (ds.valueAt(row, ds.fieldByName("RCHECK").index()).toString() == "+")
                rows.push_back(row);
        return rows;
    };
    TDecoratedMainBaseForm_1* reports = openReports();
    ASSERT_TRUE(reports);
    mark(grid(reports), {0, 2});
    EXPECT_EQ(markedRows(reports), (std::vector<int>{0, 2}));
    close(reports);

    framework::ListWindow* documents = openList("Demo.so", "Демонстрация: документы");
    ASSERT_TRUE(documents);
    EXPECT_EQ(markedRows(documents), std::vector<int>{}) << "the report window's marks";
    mark(documents->grid(), {1});
    close(documents);

    reports = openReports();
    ASSERT_TRUE(reports);
    EXPECT_EQ(markedRows(reports), (std::vector<int>{0, 2}));
    close(reports);
    documents = openList("Demo.so", "Демонстрация: документы");
    EXPECT_EQ(markedRows(documents), std::vector<int>{1});
}

// "All" into the report with no client marked makes the report of every client of the list,
// the same as with every client marked, and leaves no mark behind.
TEST_F(DemoReports, AllRowsWithNothingMarkedReportEveryClient) {
    auto texts = [](const std::string& book) {
        std::string cells;
        const sheet::Workbook workbook = sheet::Workbook::open(book);
        for (int i = 0; i < workbook.sheetCount(); ++i) {
            const sheet::Worksheet& ws = workbook.sheet(i);
            for (int row = 1; row <= ws.lastRow(); ++row)
                for (int column = 1; column <= 16; ++column)
                    if (const sheet::CellValue v = ws.value(row, column);
                        v.type() == sheet::CellType::Text)
                        cells += v.text() + "\n";
        }
        return cells;
    };
    TDecoratedMainBaseForm_1* window = openReports();
    ASSERT_TRUE(window);
    const int clients = grid(window)->model()->rowCount();
    ASSERT_GT(clients, 2);
    ModalReader results;
    const std::string unmarked = texts(runFromReportPage(window, "Карты клиентов"));
    data::DataSet& ds = *window->OraQuery1();
    for (int row = 0; row < ds.recordCount(); ++row)
        EXPECT_EQ(ds.valueAt(row, ds.fieldByName("RCHECK").index()).toString(), "-") << row;

    mark(grid(window), {0});
    const std::string first = texts(runFromReportPage(window, "Карты клиентов"));
    std::vector<int> rest;
    for (int row = 1; row < clients; ++row) rest.push_back(row);
    for (int row : rest) mark(grid(window), {row});
    const std::string every = texts(runFromReportPage(window, "Карты клиентов"));
    EXPECT_EQ(unmarked, every);
    EXPECT_NE(first, every) << "the report tells one client from all";
    EXPECT_TRUE(results.texts.empty()) << results.texts.front();
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
