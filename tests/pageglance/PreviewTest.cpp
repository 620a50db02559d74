/*
 * Drives the preview window, the print dialog, saving by file extension and the library's entry
 * points as a user or caller would, and checks the windows, the files written and the texts shown.
 * The reports are built in memory with a numbered line on each page, so a page can be recognised
 * in the output. Message boxes go to a recorder that also supplies the yes and no answers, file
 * dialogs are scripted where a test needs them, and printers are replaced by ones that write PDF.
 * The poppler tools then read the page count, paper size and text back from those PDFs.
 */
#include "PageTestTools.h"

#include "pageglance/PageglanceEntries.h"
#include "pageglance/SaveReport.h"
#include "pageglance/TPreviewFrm.h"
#include "pageglance/TQRPreview.h"
#include "pageglance/TfmPrint.h"

#include "core/MessageService.h"
#include "framework/LibraryBinding.h"
#include "ini/LocalFolders.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "widgets/FileDialogService.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace pgtest;
namespace fs = std::filesystem;

// A report of `pages` pages, each with its number as text.
std::unique_ptr<pages::Report> numbered(int count, const std::string& title = "Отчет") {
    auto report = std::make_unique<pages::Report>();
    report->title = title;
    auto prepared = std::make_unique<pages::PreparedReport>();
    prepared->title = title;
    // The font is registered once and its index shared by the text items of all pages.
    std::int32_t f = prepared->fontIndex(prepared->font);
    for (int i = 1; i <= count; ++i)
        prepared->addPage().items.push_back(pages::TextItem{
            {200, 200, 800, 50}, f, pages::kNoColor, pages::Alignment::Left, "Страница " + std::to_string(i)});
    // The report takes over the prepared pages; with a count of 0 it would still have a page
    // store, only an empty one.
    report->setPrinter(std::move(prepared));
    return report;
}

// Puts a recording message service in place of real boxes, which would block a test waiting for a
// click. GoogleTest builds a new fixture object for each test, so the lists of messages, questions
// and answers start out empty. The suites named by alias below share this fixture.
class Boxes : public ::testing::Test {
protected:
    void SetUp() override { core::MessageService::install(boxes); }
    void TearDown() override { core::MessageService::install(nullptr); }
    std::shared_ptr<core::RecordingMessageService> boxes = std::make_shared<core::RecordingMessageService>();
};

int pdfPages(const fs::path& pdf) {
    std::string info = run("pdfinfo " + quoted(pdf));
    auto at = info.find("Pages:");
    // When pdfinfo prints no page count, for instance because the file is missing, -1 makes the
    // comparison fail with a readable value. stoi skips the blanks after the colon.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of a PDF page as poppler reads it.
std::string pdfText(const fs::path& pdf, int page) {
    // The same number as first and last page limits the output to one page; the final "-" sends
    // the text to standard output.
    const std::string n = std::to_string(page);
    return run("pdftotext -f " + n + " -l " + n + " " + quoted(pdf) + " -");
}

// The size of a PDF's first page as pdfinfo tells it ("595 x 842 pts (A4)").
std::string pdfPageSize(const fs::path& pdf) {
    const std::string info = run("pdfinfo " + quoted(pdf));
    const auto at = info.find("Page size:");
    if (at == std::string::npos) return {};
    // The value starts after the 10 characters of "Page size:" and the padding behind them, and
    // runs to the end of the line.
    const auto from = info.find_first_not_of(' ', at + 10);
    return info.substr(from, info.find('\n', from) - from);
}

// Windows that save: the settings in a folder of the test's own, whose saved reports go to
// `reports`; file dialogs answered by `dialogs`.
class SavingWindow : public Boxes {
protected:
    void SetUp() override {
        Boxes::SetUp();
        // The running test's name gives each test its own folder, so files saved by one can't
        // trigger the replace question in another.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = outDir(name);
        reports = folder / "Reports";
        ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder, reports});
        widgets::FileDialogService::setInstance(&dialogs);
    }
    // Undoes the set-up in reverse order. The dialog service is a member registered by address, so
    // it has to be withdrawn before the fixture is destroyed.
    void TearDown() override {
        widgets::FileDialogService::setInstance(nullptr);
        ini::LocalFolders::setOverride(std::nullopt);
        Boxes::TearDown();
    }
    fs::path folder, reports;
    widgets::ScriptedFileDialogService dialogs;
};

using PreviewWindow = Boxes;

TEST_F(PreviewWindow, NavigatesPagesAndZoomsAsTheButtonsSay) {
    auto report = numbered(3);
    // A zoom left over in the report must not carry into the window: SetupReport puts both the
    // report and the preview at 100.
    report->zoom = 150;
    pageglance::TPreviewFrm w;
    w.SetupReport(*report);
    // isVisible is true only for widgets whose window is shown, so the visibility checks need this
    // call.
    w.show();
    EXPECT_EQ(report->zoom, 100);
    EXPECT_EQ(w.QRPreview1->Zoom(), 100);
    EXPECT_EQ(w.windowTitle(), "Отчет");
    EXPECT_EQ(w.StaticText1->text(), " стр. 1 из 3 ");
    EXPECT_FALSE(w.PrevBtn->isEnabled());
    EXPECT_FALSE(w.FirstBtn->isEnabled());
    EXPECT_TRUE(w.NextBtn->isEnabled());

    QTest::mouseClick(w.NextBtn, Qt::LeftButton);
    EXPECT_EQ(w.QRPreview1->PageNumber(), 2);
    EXPECT_EQ(w.StaticText1->text(), " стр. 2 из 3 ");
    EXPECT_TRUE(w.PrevBtn->isEnabled());
    QTest::mouseClick(w.LastBtn, Qt::LeftButton);
    EXPECT_EQ(w.QRPreview1->PageNumber(), 3);
    EXPECT_FALSE(w.NextBtn->isEnabled());
    EXPECT_FALSE(w.LastBtn->isEnabled());
    QTest::mouseClick(w.FirstBtn, Qt::LeftButton);
    EXPECT_EQ(w.QRPreview1->PageNumber(), 1);

    w.PlusZoom->trigger();
    EXPECT_EQ(w.QRPreview1->Zoom(), 110);
    // The picture follows the zoom: A4 width at 96 dpi and 110 %.
    EXPECT_EQ(w.QRPreview1->pageLabel()->width(), qRound(2100 * 96 * 1.1 / 254));
    // Ten steps of 10 bring 110 down to 10; the two further ones must leave it there rather than
    // reach 0 or less.
    for (int i = 0; i < 12; ++i) w.MinusZoom->trigger();
    EXPECT_EQ(w.QRPreview1->Zoom(), 10);
    EXPECT_FALSE(w.Label1->isVisible());
    EXPECT_TRUE(boxes->messages.empty());
}

TEST_F(PreviewWindow, ReportWithoutPagesSaysNoDataAndOffersNothingToPrint) {
    // Built by hand rather than with numbered(0), so that the report has no prepared pages set at
    // all.
    auto report = std::make_unique<pages::Report>();
    report->title = "Пусто";
    pageglance::TPreviewFrm w;
    w.SetupReport(*report);
    w.show();
    EXPECT_TRUE(w.Label1->isVisible());
    EXPECT_EQ(w.Label1->text(), "Нет данных !");
    EXPECT_TRUE(w.Image1->isVisible());
    EXPECT_FALSE(w.Print->isEnabled());
    EXPECT_FALSE(w.PrinterCFG->isEnabled());
    EXPECT_FALSE(w.Save->isEnabled());
    // A report without a data set is saved only in the page formats and as text.
    EXPECT_EQ(w.saveFilter().count('|'), 3);
}

TEST_F(PreviewWindow, ListModeOffersContinueAndTerminate) {
    struct Case {
        int number, total;
        bool terminateShown;
        QString continueText, suffix;
    };
    const Case cases[] = {
        {1, 3, true, "Продолжить просмотр", ". просмотрено 1 из 3"},
        {3, 3, false, "Закрыть", ". просмотрено 3 из 3"},
        {0, 2, true, "Продолжить просмотр", ""},
    };
    // The progress text appears only once a report has been viewed, so number 0 gives no suffix.
    // At 3 of 3 nothing is left to break off: the terminate button goes and the continue button
    // reads as a closing one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        auto report = numbered(1, "Список");
        pageglance::TPreviewFrm w;
        w.SetListMode(c.number, c.total);
        w.SetupReport(*report);
        w.show();
        EXPECT_EQ(w.windowTitle(), "Список" + c.suffix);
        EXPECT_TRUE(w.ContinueBtn->isVisible());
        EXPECT_EQ(w.ContinueBtn->text(), c.continueText);
        EXPECT_EQ(w.TerminateBtn->isVisible(), c.terminateShown);
        EXPECT_FALSE(w.ExitBtn->isVisible());
    }
}

// The save dialog starts in the folder of saved reports on the report's title and offers one
// entry per type; the name chosen is cleaned, and a file there is replaced only when the user
// says so.
TEST_F(SavingWindow, PreviewSavesByTheChosenNameCleanedAndAsksBeforeReplacing) {
    // The title has a colon followed by a space on purpose. Each becomes an underscore of its own,
    // which gives the double underscore in the suggested file name.
    auto report = numbered(2, "Мой отчет: май");
    pageglance::TPreviewFrm w;
    w.SetupReport(*report);
    w.show();
    const QString answer = QString::fromStdString((folder / "my report.qrp").string());
    // The scripted dialog returns the queued name and records what it was asked, so the starting
    // folder and the filter can be checked afterwards.
    dialogs.saveNames = {answer};
    w.Save->trigger();
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].fileName.toStdString(), (reports / "Мой_отчет__май").string());
    EXPECT_EQ(widgets::nameFilters(dialogs.saves[0].filter),
              (QStringList{"Файл отчета (*.qrp)", "Текстовый файл (*.txt)",
                           "Текст с разделителями (*.csv)", "Документ HTML (*.htm)"}));
    // The blank in the chosen name is replaced as well: "my report.qrp" is written as
    // "my_report.qrp", and that cleaned name is the one the replace question must mention.
    ASSERT_TRUE(fs::exists(folder / "my_report.qrp"));
    pages::PreparedReport back;
    back.load(folder / "my_report.qrp");
    EXPECT_EQ(back.pageCount(), 2);

    // Saving again: "No" keeps the file, "Yes" replaces it.
    const auto written = fs::last_write_time(folder / "my_report.qrp");
    boxes->answers = {false};
    dialogs.saveNames = {answer};
    w.Save->trigger();
    ASSERT_EQ(boxes->questions.size(), 1u);
    EXPECT_EQ(boxes->questions[0].caption, "Подтверждение");
    EXPECT_EQ(boxes->questions[0].text,
              "Файл \"" + (folder / "my_report.qrp").string() + "\" уже существует\rЗаменить его?");
    // An unchanged write time shows that the file was not even rewritten with equal contents.
    EXPECT_EQ(fs::last_write_time(folder / "my_report.qrp"), written);
    boxes->answers = {true};
    dialogs.saveNames = {answer};
    // The file is swapped for one holding "old", so that replacement shows in the contents; a
    // second save of the same report might otherwise look no different.
    fs::remove(folder / "my_report.qrp");
    std::ofstream(folder / "my_report.qrp") << "old";
    w.Save->trigger();
    EXPECT_NE(readFile(folder / "my_report.qrp"), "old");

    // No name is queued any more, which counts as a cancelled dialog. The dialog is still
    // recorded, making four, while the questions stay at two.
    w.Save->trigger();  // cancelled: nothing asked
    EXPECT_EQ(boxes->questions.size(), 2u);
    EXPECT_EQ(dialogs.saves.size(), 4u);
}

TEST_F(PreviewWindow, LoadShowsAPageFileAndNamesAMissingOne) {
    fs::path dir = outDir("preview-load");
    numbered(4)->printer()->save(dir / "four.qrp");
    // One page here against four in the file, so the page count proves that the loaded pages took
    // the place of the report's own.
    auto report = numbered(1);
    pageglance::TPreviewFrm w;
    std::string chosen = (dir / "four.qrp").string();
    // The lambda captures chosen by reference, so assigning another path below changes the next
    // answer without a new handler.
    w.chooseOpenFile = [&](const QString&) { return chosen; };
    w.SetupReport(*report);
    w.Load->trigger();
    EXPECT_EQ(w.QRPreview1->pageCount(), 4);
    EXPECT_EQ(w.StaticText1->text(), " стр. 1 из 4 ");
    chosen = (dir / "none.qrp").string();
    w.Load->trigger();
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Файл \"" + chosen + "\" не существует");
}

TEST_F(PreviewWindow, PrintButtonPrintsEveryPageAtOnce) {
    fs::path pdf = outDir("preview-print") / "printed.pdf";
    auto report = numbered(3);
    pageglance::TPreviewFrm w;
    // The window obtains its printer through this hook. One that writes PDF lets the test count
    // the printed pages without a device.
    w.makePrinter = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf.string()));
        return p;
    };
    w.SetupReport(*report);
    QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
    EXPECT_EQ(pdfPages(pdf), 3);
}

using PrintDialog = Boxes;

TEST_F(PrintDialog, RangeFieldsWarnAndClampAndOkPrintsTheRange) {
    fs::path pdf = outDir("print-dialog") / "range.pdf";
    auto report = numbered(5);
    pageglance::TfmPrint d(*report);
    d.makePrinter = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf.string()));
        return p;
    };
    d.show();
    EXPECT_TRUE(d.AllPagesRb->isChecked());
    EXPECT_EQ(d.feTo->text(), "5");

    // Setting the text runs the field's check at once: 99 is reported and cut back to the last
    // page, 5, and touching the field also switches from all pages to the range.
    d.feTo->setText("99");
    EXPECT_EQ(d.feTo->text(), "5");
    ASSERT_FALSE(boxes->messages.empty());
    EXPECT_EQ(boxes->messages.back().caption, "Настройка печати");
    EXPECT_EQ(boxes->messages.back().text, "Страница 99 превышает число страниц ( 5 )");
    EXPECT_TRUE(d.RangeRb->isChecked());

    // With everything selected the typed letter replaces the old number, so the message quotes
    // just "x".
    d.feFrom->selectAll();
    QTest::keyClicks(d.feFrom, "x");
    EXPECT_EQ(boxes->messages.back().caption, "Ошибка ввода");
    EXPECT_EQ(boxes->messages.back().text, "\"x\": не число");

    d.feFrom->setText("2");
    d.feTo->setText("3");
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Both ends of the range are included, so 2 to 3 prints two pages. The range is also left in
    // the report's print settings.
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(report->printSettings.firstPage, 2);
    EXPECT_EQ(report->printSettings.lastPage, 3);
}

TEST_F(PrintDialog, BadRangeSaysSoAndPrintsNothing) {
    fs::path pdf = outDir("print-bad") / "none.pdf";
    auto report = numbered(2);
    pageglance::TfmPrint d(*report);
    d.makePrinter = [&] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf.string()));
        return p;
    };
    d.show();
    d.RangeRb->setChecked(true);
    // With signals blocked the field becomes empty without its change check running, so the bad
    // range is met only when OK is pressed.
    d.feFrom->blockSignals(true);
    d.feFrom->setText("");
    d.feFrom->blockSignals(false);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    // The dialog closes as accepted even though nothing was printed; the message and the absent
    // file are what tell the failure.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(boxes->messages.back().text, "Неверный диапазон");
    EXPECT_FALSE(fs::exists(pdf));
}

// A printer that will not start a document (here: one writing into a folder that does not
// exist): the preview's print button and the print dialog's OK say so in the interface
// language, from the text bank, and print nothing.
TEST_F(PrintDialog, APrinterThatCannotStartIsNamedInTheInterfaceLanguage) {
    const fs::path pdf = outDir("print-refused") / "no-such-folder" / "none.pdf";
    const auto refusing = [&] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf.string()));
        return p;
    };
    struct Case {
        int language;
        const char* text;
    };
    const Case cases[] = {{textbank::kLangRussian, "Принтер не может начать печать"},
                          {textbank::kLangEnglish, "The printer cannot start printing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is chosen before the windows are built, and both must then take their
        // message from the bank in that language.
        textbank::SetStartupLanguage(c.language);
        auto report = numbered(2);
        // The recorder lives for the whole test, so it is emptied each round; the count of 2 below
        // means one message from the preview and one from the dialog.
        boxes->messages.clear();
        pageglance::TPreviewFrm preview;
        preview.makePrinter = refusing;
        preview.SetupReport(*report);
        QTest::mouseClick(preview.PrintBtn, Qt::LeftButton);
        pageglance::TfmPrint dialog(*report);
        dialog.makePrinter = refusing;
        dialog.show();
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(boxes->messages.size(), 2u);
        for (const auto& box : boxes->messages) EXPECT_EQ(box.text, c.text);
        EXPECT_FALSE(fs::exists(pdf));
    }
    // Other tests compare Russian texts, so the language is put back.
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

using SaveByExtension = Boxes;

TEST_F(SaveByExtension, ExtensionChoosesTheWriterAndTheNameIsCleaned) {
    fs::path dir = outDir("save-ext");
    auto report = numbered(3);
    pageglance::TExportQR exporter;
    struct Case {
        std::string asked;
        std::vector<std::string> written;
    };
    // Picture formats write one file per page with a five-digit number before the extension, so
    // three pages give 00001 to 00003; the other formats write a single file. The .jpg extension
    // comes out in capitals, while .BMP and .XLS keep the case asked for. Cleaning replaces the
    // blank but leaves square brackets alone.
    const Case cases[] = {
        {"my report.pdf", {"my_report.pdf"}},
        {"[a] b.BMP", {"[a]_b00001.BMP", "[a]_b00002.BMP", "[a]_b00003.BMP"}},
        {"p.jpg", {"p00001.JPG", "p00002.JPG", "p00003.JPG"}},
        {"REP.XLS", {"REP.XLS"}},
        {"r.rtf", {"r.rtf"}},
        {"t.txt", {"t.txt"}},
        {"c.csv", {"c.csv"}},
        {"h.htm", {"h.htm"}},
        {"h2.html", {"h2.html"}},
        {"f.qrp", {"f.qrp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(pageglance::SaveReportToFile(*report, exporter, (dir / c.asked).string()));
        for (const std::string& name : c.written) EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    // The length is given because the expected bytes end in a zero, at which a plain string
    // literal would stop.
    EXPECT_EQ(readFile(dir / "REP.XLS").substr(0, 4), std::string("\x09\x08\x06\x00", 4));
    EXPECT_EQ(readFile(dir / "r.rtf").substr(0, 6), "{\\rtf1");
    EXPECT_EQ(readFile(dir / "my_report.pdf").substr(0, 5), "%PDF-");
    // Page pictures have the page's size at the screen's resolution (A4 at 96 dpi).
    QImage bmp(QString::fromStdString((dir / "[a]_b00002.BMP").string()));
    // Paper is measured in tenths of a millimetre, 254 to the inch: 2100 * 96 / 254 = 793.7 and
    // 2970 * 96 / 254 = 1122.5, rounded to 794 and 1123.
    EXPECT_EQ(bmp.size(), QSize(794, 1123));
    EXPECT_EQ(bmp.depth(), 8);
    EXPECT_EQ(QImage(QString::fromStdString((dir / "p00003.JPG").string())).size(), QSize(794, 1123));
    EXPECT_TRUE(boxes->messages.empty());

    // An unknown extension is refused with a message and a false result, and no file is left under
    // that name.
    EXPECT_FALSE(pageglance::SaveReportToFile(*report, exporter, (dir / "x.doc").string()));
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Save_CaseExport:\rрасширение \".doc\" не поддерживается");
    EXPECT_FALSE(fs::exists(dir / "x.doc"));
}

// A PDF has a page per report page on the report's paper, A4 unless the report says otherwise,
// with the page's texts as text.
TEST_F(SaveByExtension, PdfPagesHaveThePapersSizeAndTheirTextsAsText) {
    fs::path dir = outDir("save-pdf");
    struct Case {
        const char* name;
        pages::Paper paper;
        const char* size;
    } const cases[] = {
        {"tall.pdf", {}, "595 x 842 pts (A4)"},
        {"wide.PDF", {2970, 2100, 100, 100, 100, 100, true, 9}, "842 x 595 pts (A4)"},
        {"letter.pdf", {2159, 2794, 100, 100, 100, 100, false, 1}, "612 x 792 pts (letter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = numbered(2);
        // The paper is set on the prepared pages before saving. At 72 points to the inch, letter
        // gives 2159 * 72 / 254 = 612 by 2794 * 72 / 254 = 792, and the empty initialiser keeps
        // the default, A4.
        report->printer()->paper = c.paper;
        pageglance::TExportQR exporter;
        ASSERT_TRUE(pageglance::SaveReportToFile(*report, exporter, (dir / c.name).string()));
        // The writer puts the extension in small letters, so the file asked for as wide.PDF is
        // found as wide.pdf.
        const fs::path pdf = dir / fs::path(c.name).replace_extension(".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_EQ(pdfPages(pdf), 2);
        EXPECT_EQ(pdfPageSize(pdf), c.size);
        EXPECT_NE(pdfText(pdf, 1).find("Страница 1"), std::string::npos) << pdfText(pdf, 1);
        EXPECT_NE(pdfText(pdf, 2).find("Страница 2"), std::string::npos) << pdfText(pdf, 2);
    }
    EXPECT_FALSE(fs::exists(dir / "wide.PDF"));
}

// Printing where no printer is installed offers the pages as a PDF file: "No" prints nothing,
// "Yes" asks for the file in the folder of saved reports and writes it.
TEST_F(SavingWindow, PrintingWithoutAPrinterOffersAPdf) {
    auto report = numbered(2);
    pageglance::TPreviewFrm w;
    // Qt's printer where the system has none: a PDF printer without a file.
    w.makePrinter = [] {
        // PDF output with no file name is what marks a missing printer here; the printers in the
        // other tests have a name set and print without asking.
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        return p;
    };
    w.SetupReport(*report);
    w.show();
    boxes->answers = {false};
    QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(boxes->questions.size(), 1u);
    EXPECT_EQ(boxes->questions[0].text, "Принтер не установлен. Сохранить отчет в файл PDF?");
    // After "No" not even the file dialog may open.
    EXPECT_TRUE(dialogs.saves.empty());

    boxes->answers = {true};
    dialogs.saveNames = {QString::fromStdString((folder / "печать").string())};
    QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].fileName.toStdString(), (reports / "Отчет.pdf").string());
    EXPECT_EQ(widgets::nameFilters(dialogs.saves[0].filter), QStringList{"Формат PDF (*.pdf)"});
    // The name was given without an extension, so the window has to add .pdf itself.
    const fs::path pdf = folder / "печать.pdf";
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_NE(pdfText(pdf, 2).find("Страница 2"), std::string::npos);
    EXPECT_TRUE(boxes->messages.empty());
}

TEST(TempFiles, OnlyTheFilesOfThisRunAreDeleted) {
    fs::path tmp = fs::temp_directory_path();
    // The process id in both names keeps test runs going on at the same time from touching each
    // other's files.
    fs::path mine = tmp / ("pageglance-test-" + std::to_string(::getpid()) + ".tmp");
    fs::path foreign = tmp / ("someone-else-" + std::to_string(::getpid()) + ".tmp");
    auto report = numbered(1);
    pageglance::TExportQR exporter;
    // One temporary file comes from the library's own save, the other is written directly by the
    // test; the clean-up may remove only the first.
    ASSERT_TRUE(pageglance::SaveReportToFile(*report, exporter, mine.string()));
    { std::ofstream(foreign) << "keep"; }
    pageglance::DeleteTempFiles();
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(foreign));
    fs::remove(foreign);
}

using Entries = Boxes;

TEST_F(Entries, LibraryIsBoundByNameAndItsEntriesWork) {
    // The library is loaded from the build's output folder and its functions are looked up by
    // name, so this also covers the exported names and the signatures they are called with.
    framework::LibraryBinding library(PAGEGLANCE_FILE, TESS_BIN_DIR);
    auto autoSave = library.entry<pageglance::TfAutoSaveReport>(PAGEGLANCE_ENTRY_AUTOSAVEREPORT);
    auto listPreview = library.entry<pageglance::TfRunListPreview>(PAGEGLANCE_ENTRY_RUNLISTPREVIEW);
    ASSERT_TRUE(library.find(PAGEGLANCE_ENTRY_RUNPREVIEW));

    fs::path dir = outDir("entries");
    auto report = numbered(2);
    // The temporary path string lives until the end of the full expression, so the pointer stays
    // valid throughout the call.
    EXPECT_TRUE(autoSave(report.get(), (dir / "auto.csv").string().c_str()));
    EXPECT_NE(readFile(dir / "auto.csv").find("\"Страница 2\""), std::string::npos);
    EXPECT_FALSE(autoSave(report.get(), (dir / "auto.xyz").string().c_str()));

    // The list preview: the user presses "Прервать просмотр" in the modal window.
    auto press = [](const char* caption) {
        // listPreview does not return until its window closes, so the click is queued beforehand
        // and runs in the window's own event loop. Returning right after the click matters: it may
        // close the window, and the lists being walked would then be out of date.
        QTimer::singleShot(0, [caption] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* b : top->findChildren<QToolButton*>())
                    if (b->isVisible() && b->text() == caption) return b->click();
        });
    };
    // Should the press miss, the window is closed so that the test fails instead of hanging.
    QTimer guard;
    // The timer repeats, so it can also close a window opened by the second call.
    guard.setInterval(5000);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start();
    bool stop = false;
    press("Прервать просмотр");
    listPreview(report.get(), 1, 2, &stop);
    EXPECT_TRUE(stop);
    press("Продолжить просмотр");
    // stop is still true from the first call, so this also shows that continuing writes false
    // instead of leaving the variable alone.
    listPreview(report.get(), 1, 2, &stop);
    EXPECT_FALSE(stop);
}

}  // namespace
