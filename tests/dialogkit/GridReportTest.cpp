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
#include "widgets/FileDialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace dialogkit::test;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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
    }
    void TearDown() override {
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
    EXPECT_EQ(form.fileNameEdit()->text(), "Report_from_DB.html");
    struct Case {
        QString typed;
        dialogkit::TFReportForm::Format format;
        QString expected;
    };
    const Case cases[] = {
        {"/tmp/my report.doc", dialogkit::TFReportForm::Text, "/tmp/my_report.txt"},
        {"  итоги за год  ", dialogkit::TFReportForm::Excel, "итоги_за_год.xls"},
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
    EXPECT_EQ(form.fileNameEdit()->text(), "/tmp/x.xls");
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
    EXPECT_EQ(messages.boxes->messages[0].text, "Отчет сохранен");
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
