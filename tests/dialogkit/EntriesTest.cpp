// Dialogkit.so as its callers reach it: loaded by name through the framework's binding, every
// entry looked up, and the entries run on the offscreen platform with scripted answers.

#include "DialogkitTestSupport.h"

#include "dialogkit/TShowDataSet.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"
#include "framework/TDBGridIntObj.h"

#include "core/Error.h"
#include "data/DataSetModel.h"
#include "data/MemTable.h"
#include "host/RecordingDesktopService.h"
#include "pages/PreparedReport.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace dialogkit::test;

namespace {

// Fixture for the tests that load the library by name. gtest builds a new object for each test, so
// messages belongs to one test, while the library folder is set once for the suite. Being a
// member, messages also outlives the local variables of a test body, such as a wait window that
// beeps when it is destroyed.
class DialogkitEntries : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The folder has to be known before an entry is
    // looked up by name, and the tests rely on it without setting it themselves.
    static void SetUpTestSuite() { framework::Dialogkit().setFolder(TESS_BIN_DIR); }
    ScriptedMessages messages;
};

// Runs the call and turns a core::Error into its text. A call that returns normally gives an empty
// string, so a caller that searches the result for a word also fails when nothing was thrown.
// Exceptions of other types pass through to gtest.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const core::Error& e) {
        return e.what();
    }
    return {};
}

}  // namespace

// The names are looked up but not called, so this checks the exports and not the signatures. The
// list is kept by hand: an entry added to the library is checked here once its name is added.
TEST_F(DialogkitEntries, ExportsEveryEntryOfItsContract) {
    const char* entries[] = {"ShowDataSet",
                             "ShowDataSetRC",
                             "ShowDataSetDesc",
                             "ShowDataSetDescRC",
                             "ShowDataSetA",
                             "GetDesc",
                             "GetDescEx",
                             "GetDescNotEmpty",
                             "GetDescNotEmptyEx",
                             "GetCurrency",
                             "GetCurrencyStr",
                             "qmvInputQuery",
                             "_GetPeriod",
                             "_GetPeriodEx",
                             "_SelectDir",
                             "ShowFileList",
                             "ShowFileList1",
                             "ShowErrorList",
                             "EditStringList",
                             "ShowJPG",
                             "ShowGIF",
                             "ShowGIFEx",
                             "GetIProgress",
                             "GetIProgressEx",
                             "GetIProgress_1",
                             "ShowProgress",
                             "ShowProgressEx",
                             "AdvanceProgress",
                             "SetProgressName",
                             "SetProgressCaption",
                             "ResetProgress",
                             "ResetProgressEx",
                             "SetProgress",
                             "_GetIGifProgress",
                             "_ShowMsg",
                             "RepView",
                             "RepViewListBox",
                             "RepPrint",
                             "GetFileName",
                             "GetSHFileName",
                             "RSelect",
                             "RSelectEx",
                             "RunSelectDS",
                             "RunSelectGrid",
                             "RunMySelect",
                             "_ShowGifProgressConvModal",
                             "_SetApplicationHandle",
                             "SortDBGrid",
                             "_SortDBGridB",
                             "_SortDBGridBIni",
                             "SortDBGridIni",
                             "GridReport",
                             "GridReportIni",
                             "FilterByDBGrid",
                             "_FilterByDBGridB",
                             "_FilterByDBGridC",
                             "_FilterByDBGridD",
                             "_FilterByDBGridBIni",
                             "FilterByDBGridIni",
                             "_DialogkitLastError"};
    // EXPECT rather than ASSERT lets the loop go on after a missing name, and the streamed entry
    // tells which one it was, so one run reports the whole set of missing exports.
    for (const char* entry : entries)
        EXPECT_NE(framework::Dialogkit().find(entry), nullptr) << entry;
}

// The look-up itself has to throw, since the returned function is not called here. The function
// type given to entry does not matter for the outcome; the error text must carry the name that was
// asked for.
TEST_F(DialogkitEntries, AnEntryTheLibraryLacksIsNamedToTheCaller) {
    const std::string message =
        errorOf([&] { framework::Dialogkit().entry<framework::TDkSortDBGridB>("_SortDBGridX"); });
    EXPECT_NE(message.find("_SortDBGridX"), std::string::npos) << message;
}

// A failure in an entry does not arrive as an exception here: the entry answers false, and
// _DialogkitLastError gives a record with the message. The record pointer is null when the last
// call succeeded, which is why it is asserted before it is read.
TEST_F(DialogkitEntries, AFailureInsideTheLibraryReachesTheCallerAsAnError) {
    auto edit = framework::Dialogkit().entry<framework::TDkEditStringList>("EditStringList");
    EXPECT_FALSE(edit(nullptr, "Список"));
    auto last = framework::Dialogkit().entry<framework::TDkLastError>("_DialogkitLastError");
    ASSERT_NE(last(), nullptr);
    EXPECT_NE(std::string(last()->message).find("List = nil"), std::string::npos);
    // A call that succeeds clears it.
    std::string name;
    // Which file name comes back is of no interest; the call just has to succeed after the failed
    // one. The folder in the path need not exist for that.
    framework::Dialogkit().entry<framework::TDkGetFileName>("GetFileName")(&name,
                                                                           "/nonexistent/a.xls");
    EXPECT_EQ(last(), nullptr);
}

// No whenModal handler is set up, because the viewer must not open in these cases: each refusal is
// a single message box recorded by messages.
TEST_F(DialogkitEntries, DataSetViewerRefusesWhatItCannotShow) {
    auto empty = markedList(0, [](int) { return false; });
    // Three records are put in before closing, so the refusal can come from the closed state and
    // not from a lack of rows.
    auto closed = markedList(3, [](int) { return false; });
    closed->close();
    struct Case {
        const char* name;
        data::DataSet* dataSet;
        std::string text;
        // An empty caption means the case does not check it, as for the dataset without records,
        // where just the text is compared.
        std::string caption;
    } cases[] = {
        {"nil", nullptr, "ShowDataSet: ds are not assigned", "Dialogkit.so"},
        {"closed", closed.get(), "ShowDataSet: ds не открыт", "Dialogkit.so"},
        {"empty", empty.get(), textbank::text(textbank::rstrNoRecords), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps its messages from one case to the next, so it is emptied here;
        // otherwise the second case would find two messages and the size check would stop the
        // test.
        messages.boxes->messages.clear();
        framework::ShowDataSet(c.dataSet, "Клиенты");
        ASSERT_EQ(messages.boxes->messages.size(), 1u);
        EXPECT_EQ(messages.boxes->messages[0].text, c.text);
        if (!c.caption.empty()) {
            EXPECT_EQ(messages.boxes->messages[0].caption, c.caption);
        }
    }
}

// The handler is set up first because ShowDataSetA blocks until its window closes, and it has to
// close the window itself or the call would not return. The shown flag proves that the handler
// ran: without it, a viewer that failed to open would skip the expectations unnoticed.
TEST_F(DialogkitEntries, DataSetViewerShowsTheRowsWithCaptionDescriptionAndSize) {
    auto t = markedList(5, [](int i) { return i % 2 == 1; });
    bool shown = false;
    whenModal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Клиенты");
        EXPECT_EQ(w->findChild<QLabel*>("panDesc")->text(), "Отмеченные клиенты");
        EXPECT_EQ(w->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 5);
        // The width is the 300 passed by the caller, while -1 asks for no particular height. It
        // must be read before the resize below, which just sets a size for the picture.
        EXPECT_EQ(w->width(), 300);
        w->resize(520, 260);
        keepPicture(w, "dialogkit-dataset-viewer");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    framework::ShowDataSetA(t.get(), "Клиенты", "Отмеченные клиенты", -1, 300);
    EXPECT_TRUE(shown);

    // ShowDataSetA shows an empty dataset too.
    auto empty = markedList(0, [](int) { return false; });
    // Cleared so that the flag left true by the first window cannot stand in for the second one.
    shown = false;
    whenModal([&](QWidget* w) {
        shown = true;
        QTest::keyClick(w, Qt::Key_Return);
    });
    framework::ShowDataSetA(empty.get(), "Пусто", "", -1, -1);
    EXPECT_TRUE(shown);
    // ShowDataSet answers an empty dataset with a message; this entry opens the window and says
    // nothing.
    EXPECT_TRUE(messages.boxes->messages.empty());
}

// The same edit is made twice, first left with Escape and then with OK. The list is compared after
// both calls, so a window that wrote into the caller's list while typing, or before being
// accepted, would fail at the first comparison.
TEST_F(DialogkitEntries, EditStringListChangesTheListOnlyOnAccept) {
    auto edit = framework::Dialogkit().entry<framework::TDkEditStringList>("EditStringList");
    QStringList lines{"первая", "вторая"};
    whenModal([](QWidget* w) {
        auto* ok = w->findChild<QPushButton*>("OkBtn");
        EXPECT_FALSE(ok->isEnabled()) << "nothing changed yet";
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        // The cursor goes to the end first, so the inserted line break starts a third line after
        // the existing two instead of splitting the text at the top.
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText("\nтретья");  // typed; QTest types ASCII only
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(edit(&lines, "Строки"));
    EXPECT_EQ(lines, (QStringList{"первая", "вторая"}));

    whenModal([](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText("\nтретья");  // typed; QTest types ASCII only
        // The click reaches the button because the inserted text has already enabled it; QTest
        // clicks on a disabled button do not trigger it.
        QTest::mouseClick(w->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(edit(&lines, "Строки"));
    EXPECT_EQ(lines, (QStringList{"первая", "вторая", "третья"}));
}

TEST_F(DialogkitEntries, ListWindowShowsFilesAndErrors) {
    // ShowErrorList takes the same arguments as ShowFileList1, so it is bound through the same
    // function type. The two cases differ in the text colour of the memo.
    auto errors = framework::Dialogkit().entry<framework::TDkShowFileList1>("ShowErrorList");
    const QStringList lines{"Счет 12: нет договора"};
    struct Case {
        const char* name;
        bool errors;
        const QStringList* list;
    } cases[] = {{"file list", false, nullptr}, {"error list", true, &lines}};
    const QStringList files{"/home/oc/Отчеты/Баланс клиентов 2024-05-01.xlsx",
                            "/home/oc/Отчеты/Обороты по картам 2024-05-01.xlsx"};
    // The first case gets its list here because files is declared after the table. The pointers
    // stay valid for the loop, as both lists live to the end of the test.
    cases[0].list = &files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        whenModal([&](QWidget* w) {
            shown = true;
            EXPECT_EQ(w->windowTitle(), "Отчеты");
            EXPECT_TRUE(w->findChild<QWidget*>("CloseBtn")->isVisible());
            // isVisibleTo asks whether the label would show together with its window, so false
            // means that the label itself is hidden and not merely that its parent is not on
            // screen yet.
            EXPECT_FALSE(w->findChildren<QLabel*>().front()->isVisibleTo(w));
            auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
            EXPECT_EQ(memo->toPlainText(), c.list->join('\n'));
            // Comparing two truth values checks both directions at once: the error list must be
            // red, and the file list must not be.
            EXPECT_EQ(memo->palette().color(QPalette::Text) == Qt::red, c.errors);
            keepPicture(w, c.errors ? "dialogkit-error-list" : "dialogkit-file-list");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        if (c.errors)
            errors(c.list, "Отчеты");
        else
            framework::ShowFileList1(c.list, "Отчеты");
        EXPECT_TRUE(shown);
    }
}

// A free name comes back unchanged. With Rep.xls and Rep0.xls taken, GetFileName puts a number
// before the extension, counting from 0, and arrives at Rep1.xls. GetSHFileName puts its prefix
// before the file name and not before the folder, counting from 1: copy 1 is free at first, and
// once that file exists copy 2 is given.
TEST_F(DialogkitEntries, FreeFileNames) {
    QTemporaryDir dir;
    // Creates an empty file, closed when f goes out of scope. The assertion inside leaves just
    // this lambda, though it still marks the test as failed.
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    auto getName = framework::Dialogkit().entry<framework::TDkGetFileName>("GetFileName");
    auto getShName = framework::Dialogkit().entry<framework::TDkGetFileName>("GetSHFileName");
    // Both entries write their answer into a std::string through a pointer. The UTF-8 bytes of the
    // path live until the end of the full expression, which covers the call.
    auto call = [&](framework::TDkGetFileName fn, const QString& base) {
        std::string result;
        fn(&result, base.toUtf8().constData());
        return QString::fromStdString(result);
    };
    EXPECT_EQ(call(getName, dir.filePath("Rep.xls")), dir.filePath("Rep.xls"));
    touch("Rep.xls");
    touch("Rep0.xls");
    EXPECT_EQ(call(getName, dir.filePath("Rep.xls")), dir.filePath("Rep1.xls"));
    EXPECT_EQ(call(getShName, dir.filePath("Rep.xls")), dir.filePath("Копия (1) Rep.xls"));
    touch("Копия (1) Rep.xls");
    EXPECT_EQ(call(getShName, dir.filePath("Rep.xls")), dir.filePath("Копия (2) Rep.xls"));
}

// A null list is accepted here, unlike in EditStringList, which answers it with an error: the
// window opens with an empty memo under the caption passed in.
TEST_F(DialogkitEntries, FileListWithoutAListIsAnEmptyWindowWithTheCallersCaption) {
    bool shown = false;
    whenModal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Отправленные файлы");
        EXPECT_TRUE(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    framework::ShowFileList1(nullptr, "Отправленные файлы");
    EXPECT_TRUE(shown);
}

// The second line of the text is the longer one, so the width must follow it and not the first
// line. The 75 pixels are the least that the window must add to the measured text. The caller owns
// the returned window, hence the unique_ptr.
TEST_F(DialogkitEntries, WaitWindowWidensToItsLongestLine) {
    std::unique_ptr<QWidget> wait(
        framework::ShowGIFEx("Отбор\nклиентов с картами за период отчета", 100, true));
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->y(), 100);
    auto* label = wait->findChild<QLabel*>("Label1");
    EXPECT_GE(wait->width(),
              label->fontMetrics().horizontalAdvance("клиентов с картами за период отчета") + 75);
    keepPicture(wait.get(), "dialogkit-wait");
    // Destroys the window now, so that its beep is counted before the check on the next line; the
    // picture has to be taken earlier for the same reason.
    wait.reset();
    EXPECT_EQ(messages.boxes->beeps, 1) << "a wait window beeps when it goes";
}

TEST_F(DialogkitEntries, PageFilesArePreviewedThroughPageglanceAndOtherFilesOpenedByTheDesktop) {
    QTemporaryDir dir;
    // Writes a real one-page report and returns its full path, so the preview has a file it can
    // load.
    auto pageFile = [&](const QString& name) {
        pages::PreparedReport report;
        report.title = "Клиенты";
        report.addPage();
        report.save(dir.filePath(name).toStdString());
        return dir.filePath(name);
    };
    // Takes the place of the desktop service for this test, so files handed to the desktop are
    // noted in calls() and no outside program is started.
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    // Closes every preview as it opens, noting its title.
    QStringList titles;
    // Remembers the window just closed, so a later tick that still finds it does not note its
    // title twice. QPointer turns null when the window is deleted, so a new preview that happens
    // to get the same address is still handled.
    QPointer<QWidget> handled;
    QTimer closer;
    // The timer fires from the event loop that the modal preview runs, which lets one closer serve
    // several previews opened in turn by a single call.
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == handled) return;
        handled = modal;
        titles << modal->windowTitle();
        modal->close();
    });
    closer.start();

    const QString report = pageFile("a.QRP");
    framework::Dialogkit().entry<framework::TDkRepView>("RepView")(report.toUtf8().constData(), 0);
    ASSERT_EQ(titles.size(), 1);
    // The title ends with the full path. The upper-case extension also shows that page files are
    // recognised in either letter case, as a.QRP is previewed here and the .qrp files are further
    // down.
    EXPECT_TRUE(titles[0].endsWith(report)) << titles[0].toStdString();
    framework::Dialogkit().entry<framework::TDkRepView>("RepView")("/tmp/Report.XLS", 0);
    framework::Dialogkit().entry<framework::TDkRepPrint>("RepPrint")("/tmp/Report.xlsx");
    // Two calls for the two workbooks: the page file before them went to the preview and left no
    // trace at the desktop. The size is asserted because the next line reads element 1.
    ASSERT_EQ(desktop.calls().size(), 2u);
    EXPECT_EQ(desktop.calls()[1].kind, host::RecordingDesktopService::Call::Kind::Open)
        << "a workbook is opened, not printed";

    // The checked files in turn: the workbook by the desktop, each page file as n of total.
    desktop.clear();
    titles.clear();
    QListWidget list;
    // Just the page files are written to disk. The workbook is a bare path, which is enough
    // because the desktop service records the request without opening anything.
    for (const QString& name :
         {pageFile("1.qrp"), dir.filePath("2.xlsx"), pageFile("3.qrp"), pageFile("4.qrp")}) {
        auto* item = new QListWidgetItem(name, &list);
        item->setCheckState(name.endsWith("3.qrp") ? Qt::Unchecked : Qt::Checked);
    }
    // The 7 is a total given by the caller, not a count of the four rows. 1.qrp is number 1, the
    // workbook takes number 2 without a preview, the unchecked 3.qrp takes none, and so 4.qrp is
    // number 3 of 7.
    framework::Dialogkit().entry<framework::TDkRepViewListBox>("RepViewListBox")(&list, 0, 7);
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(desktop.calls()[0].path).endsWith("2.xlsx"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles[0].contains("1") && titles[0].contains("7")) << titles[0].toStdString();
    EXPECT_TRUE(titles[1].contains("3") && titles[1].contains("7")) << titles[1].toStdString();

    // A null list box ends in a recorded message, and control returns to the caller.
    framework::Dialogkit().entry<framework::TDkRepViewListBox>("RepViewListBox")(nullptr, 0, 1);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "ChLstBx=nil");
    host::DesktopService::setInstance(nullptr);
}

TEST_F(DialogkitEntries, ProgressObjectsAndInterfacesFromEveryCreator) {
    auto showProgress = framework::Dialogkit().entry<framework::TDkShowProgress>("ShowProgress");
    auto setProgress = framework::Dialogkit().entry<framework::TDkSetProgress>("SetProgress");
    auto resetEx = framework::Dialogkit().entry<framework::TDkResetProgressEx>("ResetProgressEx");
    auto setCaption =
        framework::Dialogkit().entry<framework::TDkSetProgressCaption>("SetProgressCaption");
    // The caller owns the progress window. Before a caption is set the title starts with a default
    // word, followed by two spaces and a bracket; SetProgressCaption later replaces that word and
    // keeps the rest of the form.
    std::unique_ptr<QWidget> ind(showProgress("Карты", 10));
    ASSERT_TRUE(ind);
    EXPECT_TRUE(ind->windowTitle().startsWith("Загрузка  (")) << ind->windowTitle().toStdString();
    EXPECT_TRUE(setProgress(ind.get(), "седьмая", 7));
    // Puts the position back after the 7 set above, which is why the gauge is expected at 0 at the
    // end.
    EXPECT_TRUE(resetEx(ind.get(), "Клиенты", "первый", 4, 0));
    setCaption(ind.get(), "Обороты");
    // The window follows its state at most every 50 ms; a loaded machine may take longer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ind->windowTitle().startsWith("Обороты  ("); }, 5000))
        << ind->windowTitle().toStdString();
    EXPECT_EQ(ind->findChild<QProgressBar*>("Gauge1")->value(), 0);

    // These creators answer true and hand the interface back through the pointer argument. It is
    // wrapped in an InterfacePtr at once, and raw is set to null before the second creator so that
    // an old pointer cannot pass for a new result.
    framework::IProgress_001* raw = nullptr;
    EXPECT_TRUE(
        framework::Dialogkit().entry<framework::TDkGetIProgress>("GetIProgress")(&raw, "Карты", 0));
    framework::InterfacePtr<framework::IProgress_001> plain(raw);
    EXPECT_TRUE(plain->SetProgressName("без шкалы"));
    raw = nullptr;
    EXPECT_TRUE(framework::Dialogkit().entry<framework::TDkGetIProgress_1>("GetIProgress_1")(
        &raw, 0, "Счета", "Счет", 3, 1));
    framework::InterfacePtr<framework::IProgress_001> unhooked(raw);
    EXPECT_TRUE(unhooked->AdvanceProgress("первый"));
}

// One handler checks four entries that differ in what they let the caller give. An entry without a
// description must hide the panel, and one without sizes must leave the window as designed.
TEST_F(DialogkitEntries, EveryViewerEntryPassesCaptionDescriptionAndSize) {
    auto t = markedList(3, [](int) { return false; });
    auto rc = framework::Dialogkit().entry<framework::TDkShowDataSetRC>("ShowDataSetRC");
    auto desc = framework::Dialogkit().entry<framework::TDkShowDataSetDesc>("ShowDataSetDesc");
    struct Case {
        const char* name;
        // The calls are stored and run later, inside the loop, once the handler for the window has
        // been set up. They capture by reference, which holds because t, rc and desc outlive the
        // table.
        std::function<void()> call;
        QString description;
        int height, width;  // -1: the designed one
    } cases[] = {
        {"ShowDataSet", [&] { framework::ShowDataSet(t.get(), "Карты"); }, {}, -1, -1},
        {"ShowDataSetRC", [&] { rc(t.get(), "Карты", -1, 300); }, {}, -1, 300},
        {"ShowDataSetDesc", [&] { desc(t.get(), "Карты", "Новые"); }, "Новые", -1, -1},
        {"ShowDataSetDescRC",
         [&] { framework::ShowDataSetDescRC(t.get(), "Карты", "Новые", 250, 350); }, "Новые", 250,
         350},
    };
    // Taken from a viewer that is built but not shown, so the expected size follows the design
    // instead of being written here as numbers. ShowDataSetRC, for example, must give this height
    // with a width of 300.
    const QSize designed = dialogkit::TShowDataSet(*t).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        whenModal([&](QWidget* w) {
            shown = true;
            EXPECT_EQ(w->windowTitle(), "Карты");
            auto* panel = w->findChild<QLabel*>("panDesc");
            EXPECT_EQ(panel->isVisible(), !c.description.isEmpty());
            EXPECT_EQ(panel->text(), c.description);
            EXPECT_EQ(w->height(), c.height < 0 ? designed.height() : c.height);
            EXPECT_EQ(w->width(), c.width < 0 ? designed.width() : c.width);
            QTest::keyClick(w, Qt::Key_Return);
        });
        c.call();
        EXPECT_TRUE(shown);
    }
}

// Record numbers count from 1 and grid rows from 0. Two notches towards the user go from record 1
// to 3, one notch back gives record 2, which is row 1, and the Last action ends at record 4.
TEST_F(DialogkitEntries, ViewerWheelAndButtonsMoveTheCurrentRecord) {
    auto t = markedList(4, [](int) { return false; });
    dialogkit::TShowDataSet window(*t);
    window.show();
    // One notch is a delta of 120. sendEvent delivers straight to the viewport and returns after
    // the event is handled, so recNo can be read on the next line.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.grid()->viewport(), &event);
    };
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(t->recNo(), 3) << "towards the user: the next record";
    wheel(120);
    EXPECT_EQ(t->recNo(), 2);
    EXPECT_EQ(window.grid()->currentIndex().row(), 1) << "the grid follows";
    // The action is found by object name and triggered directly. If none matched, the record would
    // stay at 2 and the check below would fail.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->objectName() == "Last") action->trigger();
    EXPECT_EQ(t->recNo(), 4);
}

// The viewer fits its columns to their captions and texts: a client's caption is read whole,
// and a text longer than half the grid takes half the grid.
TEST_F(DialogkitEntries, ViewerColumnsFitTheirTextsUpToHalfTheGrid) {
    data::MemTable t;
    t.addFieldDef({"CAPTION", data::FieldType::String, 512, false, data::FieldKind::Data,
                   "[№ клиента] Название"});
    t.addFieldDef({"NOTE", data::FieldType::String, 0});
    t.addFieldDef({"AMOUNT", data::FieldType::Float, 0, false, data::FieldKind::Data, "Сумма"});
    t.open();
    // The 400 characters are far wider than half the grid, so the second column meets the limit,
    // while the first one has to fit both its text and its longer-lettered header.
    t.appendRecord({core::Variant("[1] Частное лицо с длинным названием"),
                    core::Variant(std::string(400, 'x')), core::Variant(2400.0)});
    dialogkit::TShowDataSet window(t);
    window.show();
    QTableView* grid = window.grid();
    const QFontMetrics metrics(grid->font());
    EXPECT_GT(grid->columnWidth(0),
              metrics.horizontalAdvance("[1] Частное лицо с длинным названием"));
    EXPECT_GT(grid->columnWidth(0),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance("[№ клиента] Название"));
    // Exact equality, with the same integer division: the limit is half of the viewport, not of
    // the whole grid widget. The window is shown before this so that the viewport has its laid-out
    // width.
    EXPECT_EQ(grid->columnWidth(1), grid->viewport()->width() / 2);
}

// This entry takes no caption, so the window keeps its own and leaves the label visible;
// ShowFileList1 replaces the caption and hides the label.
TEST_F(DialogkitEntries, FileListKeepsItsDesignedCaptionAndLabel) {
    const QStringList files{"/home/oc/Отчеты/Баланс.xlsx"};
    bool shown = false;
    whenModal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Список сохраненных файлов");
        EXPECT_TRUE(w->findChildren<QLabel*>().front()->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    framework::Dialogkit().entry<framework::TDkShowFileList>("ShowFileList")(&files);
    EXPECT_TRUE(shown);
}

TEST_F(DialogkitEntries, GridMarkingAndTheCentredWaitWindow) {
    auto t = markedList(5, [](int i) { return i == 2; });
    data::DataSetModel model(*t);
    QTableView view;
    view.setModel(&model);
    framework::TDBGridIntObj grid(&view);
    framework::RunSelectGrid(&grid, 3, "RCHECK", true);
    int marked = 0;
    for (t->first(); !t->eof(); t->next()) marked += t->fieldByName("RCHECK").asString() == "+";
    // One row of five was marked before the call and four are afterwards, 5 - 1. Marking the whole
    // table would have given 5 and clearing it 0, so the count tells these outcomes apart.
    EXPECT_EQ(marked, 4);

    std::unique_ptr<QWidget> wait(framework::ShowGIF("Подождите"));
    ASSERT_TRUE(wait);
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // The tolerance of one pixel allows for rounding when the free width is odd.
    EXPECT_NEAR(wait->x(), (screen.width() - wait->width()) / 2, 1);
}

TEST_F(DialogkitEntries, RequiredDescriptionWithItsOwnGroupCaption) {
    auto getDesc = framework::Dialogkit().entry<framework::TDkGetDescEx>("GetDescNotEmptyEx");
    std::string text;
    // The memo is filled before OK is clicked, so the entry answers true and writes the memo's
    // text into the caller's string, which was empty before the call.
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->findChild<QGroupBox*>("GroupBox1")->title(), "Комментарий");
        w->findChild<QPlainTextEdit*>("Memo1")->setPlainText("Возврат");
        QTest::mouseClick(w->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(getDesc(&text, "Причина", 0, "Комментарий"));
    EXPECT_EQ(text, "Возврат");
}
