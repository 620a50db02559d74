// The report viewer service: loaded by the launcher through the older service contract, files
// collected from two folders and viewed in turn (page files in Pageglance's preview, other
// files through the desktop service).
#include "ScriptedPrompts.h"

#include "core/MessageService.h"
#include "framework/ITessaron.h"
#include "framework/LibraryBinding.h"
#include "framework/ServiceModule.h"
#include "host/RecordingDesktopService.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/Translation.h"
#include "pages/PreparedReport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
// Tests of the report viewer, loaded from its built library and driven through its buttons and
// lists. The fixture puts recorders in place of the message boxes and the desktop service before
// it loads the module, and the tests read from them what the viewer said and which files it handed
// over. A test opens the window first, since the helpers look up widgets by name inside it.
// Windows are freed by deferred deletion, so those events have to be run by hand before a test
// checks that a window is gone and before the module is unloaded.
constexpr const char* kGuid = "6634A05A-02D4-42F9-9FCC-20B6F6AD11FE";

// Empties the folder as well as creating it, so files left from an earlier run cannot turn up in
// the lists the tests compare. Removing a folder that does not exist is no error.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "out" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Writes a real prepared report with that many blank pages, so the preview has something it can
// open.
void pageFile(const fs::path& path, int pages) {
    pages::PreparedReport r;
    for (int i = 0; i < pages; ++i) r.addPage();
    r.save(path);
}

class Sheetshow : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorders go in before the module is loaded, so anything it reports from then on is
        // caught and no real message box can block the test.
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
        module = framework::ServiceModule::load(TESS_BIN_DIR, "Sheetshow.so");
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
    }
    void TearDown() override {
        // Closed windows go before their module is unloaded: their code lives in it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        module.reset();
        // Only a pointer was handed over, so it is taken back here, before the recorder it points
        // to is destroyed with the fixture.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
    }

    // The service's window, made through the older contract as the launcher makes it.
    QWidget* open() {
        // The result is kept because child and the tests work through it. It is null when the
        // service refuses the id, and open then returns null too.
        window = module->initServiceForm(kGuid, "", callback.callback());
        return window ? window->serviceWidget() : nullptr;
    }
    template <class T>
    T* child(const char* name) {
        return window->serviceWidget()->findChild<T*>(name);
    }
    // Lists every collected file from top to bottom, ticked or not, each with its full path.
    QStringList collected() {
        QStringList out;
        auto* list = child<QListWidget>("CheckListBox1");
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    QStringList offered() {
        QStringList out;
        auto* list = child<QListWidget>("FileListBox1");
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Walks the folder list by double clicks, as a user would, and so works from whatever folder
    // the window shows at the start.
    void setFolder(const fs::path& folder) {
        auto* dirs = child<QListWidget>("DirectoryListBox1");
        // From the current folder: up to the root, then down the path's parts.
        auto go = [&](const QString& name) {
            auto found = dirs->findItems(name, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << name.toStdString();
            // The item is made current before the signal is sent by hand, so the window finds the
            // same state as after a real double click.
            dirs->setCurrentItem(found.front());
            emit dirs->itemDoubleClicked(found.front());
        };
        while (child<QLabel>("Label21")->text() != "/") go("..");
        // relative_path drops the leading "/", so /tmp/out/a is entered as tmp, out and a.
        for (const auto& part : folder.relative_path()) go(QString::fromStdString(part.string()));
    }
    void choose(const char* list, const QString& text) {
        auto* w = child<QListWidget>(list);
        auto found = w->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // Only makes the item current; the move itself comes from the button the test clicks next.
        w->setCurrentItem(found.front());
    }

    struct RecordingCallback : framework::ServiceCallback {
        std::vector<std::pair<std::string, int>> calls;
        int ExecServiceCmd(const char* guid, const char* srvGuid, int cmd) override {
            // A null id is noted as empty text, so a call with no first id is recorded as "|"
            // followed by the second.
            calls.push_back({std::string(guid ? guid : "") + "|" + (srvGuid ? srvGuid : ""), cmd});
            return 0;
        }
    } callback;
    std::shared_ptr<core::RecordingMessageService> boxes = std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
    std::unique_ptr<framework::ServiceModule> module;
    // Not owned: the window frees itself after it is closed, so the pointer must not be used once
    // the deferred deletion has run.
    framework::ITessaron* window = nullptr;
};

TEST_F(Sheetshow, SpeaksTheOlderContract) {
    EXPECT_EQ(module->services(), std::vector<std::string>{kGuid});
    // Attributes are the same for any id asked, while making a window, checked further down, does
    // refuse an id it does not know.
    for (const char* asked : {kGuid, "UNKNOWN"}) {
        auto a = module->attributes(asked);
        EXPECT_EQ(a.name, "Просмотр отчетов");
        EXPECT_EQ(a.description, "Просмотр отчетов");
        EXPECT_EQ(a.iconName, "ICON1");
    }
    EXPECT_TRUE(module->canCreateWindows());

    EXPECT_EQ(module->initServiceForm("0000-UNKNOWN", "", callback.callback()), nullptr);
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Сервис 0000-UNKNOWN не найден");

    QWidget* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Просмотр отчетов");
    EXPECT_EQ(form->toolTip(), "Просмотр отчетов");
    // The viewer must accept the calls of the contract without a database session.
    window->SetSession(nullptr);
    window->SetShema("TESSARON5");
    window->RefreshData();
    form->show();
    // Closing frees the window, which tells the launcher with command 1.
    QTest::mouseClick(child<QPushButton>("BitBtn4"), Qt::LeftButton);
    // Deferred deletion waits for an event loop, and the test runs none here. Without this line
    // the window would still exist and the callback would have no call to show.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(callback.calls[0], std::make_pair(std::string("|") + kGuid, 1));
}

TEST_F(Sheetshow, CollectsFilesFromTwoFoldersAndTakesThemBack) {
    fs::path a = freshDir("sheetshow-a"), b = freshDir("sheetshow-b");
    // Both folders get files of the same names, so the collected list can tell them apart only by
    // full path.
    for (const fs::path& dir : {a, b}) {
        std::ofstream(dir / "same.xlsx") << "x";
        pageFile(dir / "rep.qrp", 1);
    }
    std::ofstream(a / "notes.txt") << "x";
    ASSERT_TRUE(open());
    window->serviceWidget()->show();

    setFolder(a);
    EXPECT_EQ(child<QLabel>("Label21")->text().toStdString(), a.string());
    // The first filter hides both rep.qrp and notes.txt; the third, chosen next, shows every file
    // in the folder.
    EXPECT_EQ(offered(), QStringList({"same.xlsx"}));
    child<QComboBox>("FilterComboBox1")->setCurrentIndex(2);
    EXPECT_EQ(offered(), QStringList({"notes.txt", "rep.qrp", "same.xlsx"}));
    child<QComboBox>("FilterComboBox1")->setCurrentIndex(0);
    choose("FileListBox1", "same.xlsx");
    QTest::mouseClick(child<QPushButton>("BitBtn3"), Qt::LeftButton);
    // The second click finds no file selected and must neither add the path again nor fail.
    QTest::mouseClick(child<QPushButton>("BitBtn3"), Qt::LeftButton);  // nothing left to move
    EXPECT_EQ(collected(), QStringList({QString::fromStdString((a / "same.xlsx").string())}));
    EXPECT_TRUE(offered().isEmpty());

    setFolder(b);
    child<QComboBox>("FilterComboBox1")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);
    // One file from the first folder and the two from the second, both of which the third filter
    // shows.
    EXPECT_EQ(collected().size(), 3);
    EXPECT_TRUE(collected().contains(QString::fromStdString((b / "same.xlsx").string())));
    EXPECT_TRUE(offered().isEmpty());

    // An item from the other folder goes away without appearing among the files shown.
    choose("CheckListBox1", QString::fromStdString((a / "same.xlsx").string()));
    QTest::mouseClick(child<QPushButton>("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(collected().size(), 2);
    // The window is showing the second folder, so a file given back to the first must not be
    // listed here.
    EXPECT_TRUE(offered().isEmpty());
    // Taking all back returns this folder's files.
    QTest::mouseClick(child<QPushButton>("BitBtn6"), Qt::LeftButton);
    EXPECT_TRUE(collected().isEmpty());
    // Only the two files of the second folder were still collected, and both belong to the folder
    // on show.
    EXPECT_EQ(offered().size(), 2);
    window->serviceWidget()->close();
}

TEST_F(Sheetshow, ViewsTheTickedFilesInTurn) {
    fs::path dir = freshDir("sheetshow-view");
    pageFile(dir / "a.qrp", 2);
    std::ofstream(dir / "b.xlsx") << "x";
    pageFile(dir / "c.qrp", 1);
    ASSERT_TRUE(open());
    window->serviceWidget()->show();
    setFolder(dir);
    child<QComboBox>("FilterComboBox1")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);

    // Files are collected but none is ticked, so the viewer must refuse with an error instead of
    // showing them all.
    QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Не выбраны отчеты для просмотра");
    EXPECT_EQ(boxes->messages[0].caption, "Ошибка просмотра");

    // The previews answer by their buttons; each caption is noted.
    std::vector<QString> captions;
    // Captions of the buttons still to be pressed, in order. The list has to be filled before
    // viewing starts.
    std::deque<QString> presses;
    // The click that starts viewing does not return while a preview is open. The timer still fires
    // inside the preview's own event loop, and that is how its buttons get pressed.
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || presses.empty()) return;
        for (auto* b : modal->findChildren<QToolButton*>()) {
            if (b->isVisible() && b->text() == presses.front()) {
                captions.push_back(modal->windowTitle());
                // The caption is noted and the entry removed before the click, because the click
                // may close this preview and lead to the next. The loop is left straight after, as
                // the buttons it holds may be gone.
                presses.pop_front();
                b->click();
                return;
            }
        }
    });
    driver.start();

    QTest::mouseClick(child<QToolButton>("CheckAllBtn"), Qt::LeftButton);
    // Two presses for three files: b.xlsx goes to the desktop service and opens no preview.
    presses = {"Продолжить просмотр", "Закрыть"};
    // Drops the earlier error, so the count below covers this viewing alone.
    boxes->messages.clear();
    QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_TRUE(captions[0].endsWith(". просмотрено 1 из 3")) << captions[0].toStdString();
    // Moving all files collects them from the last to the first.
    EXPECT_TRUE(captions[0].contains("c.qrp")) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].contains("a.qrp")) << captions[1].toStdString();
    // The counter jumps from 1 to 3 between the two previews, since b.xlsx was file 2 although it
    // had no preview.
    EXPECT_TRUE(captions[1].endsWith(". просмотрено 3 из 3")) << captions[1].toStdString();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].path, (dir / "b.xlsx").string());
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Просмотр выбранных отчетов завершен");

    // Stopping at the first file ends the list.
    captions.clear();
    presses = {"Прервать просмотр"};
    QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(captions.size(), 1u);
    // Still the one call from the full viewing: stopping at c.qrp means b.xlsx was not opened
    // again.
    EXPECT_EQ(desktop.calls().size(), 1u);

    // One ticked file: no closing message.
    QTest::mouseClick(child<QToolButton>("UnCheckAllBtn"), Qt::LeftButton);
    // The list runs c.qrp, b.xlsx, a.qrp, so item 2 is a.qrp, a page file that opens a preview.
    child<QListWidget>("CheckListBox1")->item(2)->setCheckState(Qt::Checked);
    presses = {"Закрыть"};
    boxes->messages.clear();
    QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(boxes->messages.empty());
    // An empty list proves that the preview did appear and was closed; without it the missing
    // message would prove little.
    EXPECT_TRUE(presses.empty());
    window->serviceWidget()->close();
}

TEST_F(Sheetshow, LauncherOpensItThroughItsServiceItem) {
    hostshell::test::ScriptedPrompts prompts;
    hostshell::TServiceManager manager(prompts);
    hostshell::TCallback launcherCallback;
    // Commands from the window travel through this callback to the manager. It is bound and set
    // before the item opens the window, so the command sent on closing has somewhere to go.
    launcherCallback.bind([&](const char* g, const char* s, int c) { return manager.DoServiceCmd(g, s, c); });
    manager.SetCallback(&launcherCallback);
    hostshell::TServiceItem item(TESS_BIN_DIR, "Sheetshow.so", kGuid, hostshell::Translation{});
    manager.Add(&item);
    // The caption is already there before any window is opened, and equals the name the module
    // gives in its attributes.
    EXPECT_EQ(item.SourceCaption(), "Просмотр отчетов");
    item.SrvAction();
    ASSERT_TRUE(item.window());
    EXPECT_TRUE(item.window()->isVisible());
    item.window()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the window has been freed the item must no longer hold it, or the launcher would be
    // left with a pointer to a deleted window.
    EXPECT_EQ(item.window(), nullptr);
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
