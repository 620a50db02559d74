// The grid report: its two formats against golden files, and its window driven as a person
// would (the file name, the format, only the marked rows, create and view).

#include "DialogkitTestSupport.h"

#include "dialogkit/GridReportWriter.h"
#include "dialogkit/TFReportForm.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

#include "data/Field.h"
#include "data/MemTable.h"
#include "host/RecordingDesktopService.h"
#include "ini/LocalFolders.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/FileDialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace dialogkit::test;

namespace {

// Compares with the golden file; TESS_REGENERATE_GOLDEN=1 writes it instead.
void expectGolden(const std::string& actual, const char* name) {
    const std::filesystem::path golden =
        std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" / name;
    if (const char* flag = std::getenv("TESS_REGENERATE_GOLDEN"); flag && *flag == '1') {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFile(golden)) << "golden file " << golden;
}

// Two clients, the second with a name that HTML must escape and a note over two lines; each
// client has three cards in the detail table, which follows the client.
struct Fixture {
    data::MemTable clients, cards;
    Fixture() {
        clients.setName("QClients");
        clients.addFieldDef({"RCHECK", data::FieldType::String, 1});
        clients.addFieldDef({"ID", data::FieldType::Integer});
        clients.addFieldDef(
            {"NAME", data::FieldType::String, 60, false, data::FieldKind::Data, "Клиент"});
        clients.addFieldDef(
            {"NOTE", data::FieldType::String, 60, false, data::FieldKind::Data, "Примечание"});
        clients.addFieldDef(
            {"SECRET", data::FieldType::String, 10, false, data::FieldKind::Data, "", false});
        clients.open();
        clients.appendRecord({"-", std::int64_t(1), "ООО \"Ромашка\"", "", "x"});
        clients.appendRecord({"+", std::int64_t(2), "Smith & <Sons>", "строка 1\r\nстрока 2", "y"});
        cards.setName("QCards");
        cards.addFieldDef(
            {"ID_CLIENT", data::FieldType::Integer, 0, false, data::FieldKind::Data, "", false});
        cards.addFieldDef(
            {"NUM", data::FieldType::Integer, 0, false, data::FieldKind::Data, "Номер карты"});
        cards.addFieldDef(
            {"STATE", data::FieldType::String, 20, false, data::FieldKind::Data, "Состояние"});
        cards.open();
        for (int client = 1; client <= 2; ++client)
            for (int n = 1; n <= 3; ++n)
                cards.appendRecord({std::int64_t(client), std::int64_t(client * 100 + n),
                                    n == 2 ? "заблокирована" : "в работе"});
        cards.setMasterSource(&clients, "ID", "ID_CLIENT");
        clients.first();
    }
};

const dialogkit::GridReportTexts kTexts{"Отчет", "Клиенты",  "Карты клиента", "время",
                                        "дата",  "12:30:00", "05.01.2024"};

}  // namespace

// Both formats, with and without the detail table and with only the marked rows, are the files
// a spreadsheet or a browser reads: byte for byte as kept.
TEST(GridReport, WritesTheGoldenFiles) {
    struct Case {
        const char* golden;
        bool html, withDetail, onlyMarked;
    };
    const Case cases[] = {
        {"clients-cards.html", true, true, false},
        {"clients-cards.txt", false, true, false},
        {"clients.html", true, false, false},
        {"clients.txt", false, false, false},
        {"clients-cards-marked.txt", false, true, true},
        {"clients-cards-marked.html", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Fixture f;
        std::ostringstream out;
        data::DataSet* detail = c.withDetail ? &f.cards : nullptr;
        if (c.html)
            dialogkit::writeHtmlReport(out, f.clients, detail, kTexts, c.onlyMarked);
        else
            dialogkit::writeTextReport(out, f.clients, detail, kTexts, c.onlyMarked);
        expectGolden(out.str(), c.golden);
    }
}

// The "MS Excel" form is a real workbook: an independent reader (openpyxl) finds the rows of the
// text form in cells, with the numbers as numbers.
TEST(GridReport, TheWorkbookFormHoldsTheRowsInCells) {
    const std::filesystem::path folder =
        std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "grid-workbook";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* file;
        bool withDetail;
        std::vector<std::pair<int, std::string>> rows;  // 1-based row, its cells as read
    };
    const Case cases[] = {
        {"clients.xlsx",
         false,
         {{1, "str:Отчет"},
          {2, "str:время / дата: 12:30:00 / 05.01.2024"},
          {4, "str:Клиенты"},
          {5, "str:ID|str:Клиент|str:Примечание"},
          {6, "int:1|str:ООО \"Ромашка\""},
          {8, ""}}},
        {"clients-cards.xlsx",
         true,
         {{6, "int:1|str:ООО \"Ромашка\""},
          {8, "str:Карты клиента"},
          {9, "str:Номер карты|str:Состояние"},
          {11, "int:102|str:заблокирована"},
          {14, "str:Клиенты"},
          {22, "int:203|str:в работе"},
          {23, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        const std::string path = (folder / c.file).string();
        dialogkit::writeWorkbookReport(path, f.clients, c.withDetail ? &f.cards : nullptr, kTexts,
                                       false);
        const std::string script =
            "import openpyxl, sys\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
            "for row in ws.iter_rows(min_row=1, max_row=ws.max_row + 1, values_only=True):\n"
            "    cells = [type(v).__name__ + ':' + str(v) for v in row if v not in (None, '')]\n"
            "    print('|'.join(cells).replace('\\r', '\\\\r').replace('\\n', '\\\\n'))\n";
        std::ofstream(folder / "read.py") << script;
        std::string lines;
        {
            FILE* pipe = popen(
                ("/usr/bin/python3 '" + (folder / "read.py").string() + "' '" + path + "'").c_str(),
                "r");
            ASSERT_NE(pipe, nullptr);
            char buffer[4096];
            while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) lines.append(buffer, n);
            ASSERT_EQ(pclose(pipe), 0) << lines;
        }
        std::vector<std::string> read;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) read.push_back(line);
        for (const auto& [row, expected] : c.rows) {
            ASSERT_LE(std::size_t(row), read.size()) << lines;
            EXPECT_EQ(read[row - 1], expected) << "row " << row;
        }
        // The note over two lines stays one cell.
        if (!c.withDetail) {
            EXPECT_EQ(read.at(6).rfind("int:2|str:Smith & <Sons>|str:строка 1", 0), 0u) << lines;
        }
    }
}

TEST(GridReport, AnEmptyGridGivesTheHeadingAlone) {
    Fixture f;
    f.clients.emptyDataSet();
    std::ostringstream out;
    dialogkit::writeTextReport(out, f.clients, nullptr, kTexts, false);
    EXPECT_EQ(out.str(), "Отчет\r\n");
}

namespace {

class GridReportWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { framework::Dialogkit().setFolder(TESS_BIN_DIR); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host::DesktopService::setInstance(&desktop);
        widgets::FileDialogService::setInstance(&files);
        const std::filesystem::path root = dir.path().toStdString();
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
    }
    void TearDown() override {
        ini::LocalFolders::setOverride(std::nullopt);
        host::DesktopService::setInstance(nullptr);
        widgets::FileDialogService::setInstance(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    Fixture f;
    QTemporaryDir dir;
    ScriptedMessages messages;
    host::RecordingDesktopService desktop;
    widgets::ScriptedFileDialogService files;
};

// A click on the box itself (a check box fills the width of the window, its label does not).
void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void typeName(dialogkit::TFReportForm* form, const QString& name) {
    form->fileNameEdit()->clear();
    QTest::keyClicks(form->fileNameEdit(), name);
}

}  // namespace

TEST_F(GridReportWindow, TheFileNameFollowsTheFormat) {
    dialogkit::TFReportForm form(&f.clients, nullptr, "Клиенты", {}, false, 25);
    // The report goes to the user's reports folder unless named elsewhere.
    EXPECT_EQ(form.fileNameEdit()->text(), path("Reports/Report_from_DB.html"));
    struct Case {
        QString typed;
        dialogkit::TFReportForm::Format format;
        QString expected;
    };
    const Case cases[] = {
        {"/tmp/my report.doc", dialogkit::TFReportForm::Text, "/tmp/my_report.txt"},
        {"  итоги за год  ", dialogkit::TFReportForm::Excel, "итоги_за_год.xlsx"},
        {"/tmp/", dialogkit::TFReportForm::Html, "/tmp/Отчет.html"},
        {"", dialogkit::TFReportForm::Text, "Отчет.txt"},
        {"a.b.c", dialogkit::TFReportForm::Html, "a.b.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QTest::mouseClick(form.formatButton(c.format), Qt::LeftButton);
        EXPECT_EQ(form.NormalizeFileName(c.typed), c.expected);
    }
    // A click on another format renames the file in the box at once.
    QTest::mouseClick(form.formatButton(dialogkit::TFReportForm::Html), Qt::LeftButton);
    typeName(&form, "/tmp/x.txt");
    QTest::mouseClick(form.formatButton(dialogkit::TFReportForm::Excel), Qt::LeftButton);
    EXPECT_EQ(form.fileNameEdit()->text(), "/tmp/x.xlsx");
}

// Create writes the file and says so; view opens it with the desktop's program; both leave the
// grids on the rows they were on.
TEST_F(GridReportWindow, CreateAndViewWriteTheFileAndKeepTheRows) {
    f.clients.last();
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFReportForm*>(w);
        EXPECT_FALSE(form->onlyMarkedBox()->isEnabled()) << "the mark column is hidden";
        typeName(form, path("clients and cards"));
        QTest::mouseClick(form->formatButton(dialogkit::TFReportForm::Text), Qt::LeftButton);
        keepPicture(form, "dialogkit-grid-report");
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
    });
    f.clients.fieldByName("RCHECK").setVisible(false);
    framework::GridReport(&f.clients, &f.cards, "Клиенты", "Карты клиента");
    const std::string text = readFile(path("clients_and_cards.txt").toStdString());
    EXPECT_NE(text.find("Карты клиента\r\nНомер карты\tСостояние\t\r\n201\tв работе\t"),
              std::string::npos)
        << text;
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text,
              "Отчет сохранен:\n" + path("clients_and_cards.txt").toStdString())
        << "the message names the file";
    EXPECT_EQ(f.clients.recNo(), 2);
    EXPECT_TRUE(desktop.calls().empty());

    // View, HTML, the detail table left out, only the marked client.
    f.clients.fieldByName("RCHECK").setVisible(true);
    f.clients.first();
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFReportForm*>(w);
        typeName(form, path("marked"));
        tick(form->detailBox());
        tick(form->onlyMarkedBox());
        QTest::keyClick(form, Qt::Key_Return);  // view is the default button
    });
    framework::GridReport(&f.clients, &f.cards, "Клиенты", "Карты клиента");
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].path, path("marked.html").toStdString());
    const std::string html = readFile(desktop.calls()[0].path);
    EXPECT_NE(html.find("Smith &amp; &lt;Sons&gt;"), std::string::npos);
    EXPECT_EQ(html.find("Ромашка"), std::string::npos);
    EXPECT_EQ(html.find("Карты клиента"), std::string::npos);
    EXPECT_EQ(f.clients.recNo(), 1);
}

// A name without a folder is a file of the user's reports folder, never of the working folder;
// "MS Excel" makes a workbook there.
TEST_F(GridReportWindow, ANameWithoutAFolderIsAWorkbookInTheReportsFolder) {
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFReportForm*>(w);
        QTest::mouseClick(form->formatButton(dialogkit::TFReportForm::Excel), Qt::LeftButton);
        typeName(form, "grid");
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
    });
    framework::GridReport(&f.clients, nullptr, "Клиенты", {});
    const QString written = path("Reports/grid.xlsx");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists("grid.xlsx"));
    const sheet::Workbook book = sheet::Workbook::open(written.toStdString());
    EXPECT_EQ(book.sheet(0).value(5, 2).text(), "Клиент");
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Отчет сохранен:\n" + written.toStdString());
}

// The file proposed is named after the grid's window, so that two windows' lists do not share
// one; a file that is there already is replaced only on "Да", and "Нет" writes beside it.
TEST_F(GridReportWindow, TheProposedFileIsTheWindowsAndAnExistingOneIsReplacedOnlyOnYes) {
    const QString proposed = path("Reports/Карты_клиентов_2_0.html");
    ASSERT_TRUE(QDir().mkpath(path("Reports")));
    std::ofstream(proposed.toStdString()) << "another window's report";
    const auto create = [&] {
        whenModal([&](QWidget* w) {
            auto* form = static_cast<dialogkit::TFReportForm*>(w);
            EXPECT_EQ(form->fileNameEdit()->text(), proposed);
            QTest::mouseClick(form->createButton(), Qt::LeftButton);
        });
        framework::GridReport(&f.clients, nullptr, "Клиенты", {}, " Карты клиентов 2.0 ");
    };
    messages.boxes->answers.push_back(false);
    create();
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].text,
              "Файл \"" + proposed.toStdString() +
                  "\" уже есть. Заменить его? (\"Нет\": отчет будет сохранен под свободным "
                  "именем.)");
    EXPECT_EQ(readFile(proposed.toStdString()), "another window's report");
    const QString beside = path("Reports/Карты_клиентов_2_00.html");
    EXPECT_NE(readFile(beside.toStdString()).find("Ромашка"), std::string::npos);
    EXPECT_EQ(messages.boxes->messages.back().text, "Отчет сохранен:\n" + beside.toStdString());

    messages.boxes->answers.push_back(true);
    create();
    EXPECT_EQ(messages.boxes->questions.size(), 2u);
    EXPECT_NE(readFile(proposed.toStdString()).find("Ромашка"), std::string::npos);

    // Without a window's caption the name is the dialog's own.
    dialogkit::TFReportForm form(&f.clients, nullptr, "Клиенты", {}, false, 25);
    EXPECT_EQ(form.fileNameEdit()->text(), path("Reports/Report_from_DB.html"));
}

TEST_F(GridReportWindow, AFileThatCannotBeWrittenIsToldAndTheWindowStays) {
    bool stillOpen = false;
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFReportForm*>(w);
        typeName(form, path("no such folder/report"));
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        stillOpen = form->isVisible();
        form->reject();
    });
    framework::GridReport(&f.clients, nullptr, "Клиенты", {});
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Файл отчета занят");
}

// A desktop that cannot show the written file: its reason is told at the error boundary, nothing
// escapes into the event loop, and the window stays for another try.
TEST_F(GridReportWindow, AViewTheDesktopRefusesIsToldAndTheWindowStays) {
    struct RefusingDesktop : host::RecordingDesktopService {
        void openFile(const std::string&) override {
            throw core::Error(core::ErrorCategory::External, "Нет программы для просмотра",
                              "xdg-open: not found");
        }
    } refusing;
    host::DesktopService::setInstance(&refusing);
    bool stillOpen = false;
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFReportForm*>(w);
        typeName(form, path("refused"));
        QTest::mouseClick(form->viewButton(), Qt::LeftButton);
        stillOpen = form->isVisible();
        form->reject();
    });
    EXPECT_NO_THROW(framework::GridReport(&f.clients, nullptr, "Клиенты", {}));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Нет программы для просмотра");
    EXPECT_EQ(QDir(dir.path()).entryList({"refused.*"}).size(), 1) << "the file was written";
}

TEST_F(GridReportWindow, TheBrowseButtonTakesTheChosenNameInTheFormatsExtension) {
    files.saveNames.push_back(path("chosen name.htm"));
    dialogkit::TFReportForm form(&f.clients, nullptr, "Клиенты", {}, false, 25);
    QTest::mouseClick(form.findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_EQ(form.fileNameEdit()->text(), path("chosen_name.html"));
}

TEST_F(GridReportWindow, AMissingOrClosedGridIsAnError) {
    EXPECT_THROW(framework::GridReport(nullptr, nullptr, "", ""), core::Error);
    f.clients.close();
    try {
        framework::GridReport(&f.clients, nullptr, "Клиенты", "");
        ADD_FAILURE() << "no error";
    } catch (const core::Error& e) {
        EXPECT_STREQ(e.what(), "Набор данных не открыт");
    }
}
