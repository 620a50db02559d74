/*
 * Presses F1 in a field of a window and checks what reaches the desktop service and the message
 * service. Both are replaced by recorders, so no viewer starts and no box waits for an answer. One
 * window serves all the cases, which build on each other: the help file is missing at first, the
 * second case writes it and the third finds it still there.
 */
#include "widgets/HelpFile.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "host/DesktopService.h"
#include "host/RecordingDesktopService.h"
#include "textbank/ComLanguages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A desktop without a program for the file's type.
class NoViewer : public host::RecordingDesktopService {
public:
    // Throws before anything is recorded, so the caller has to turn the error into a message.
    void openFile(const std::string& path) override {
        throw core::Error(core::ErrorCategory::External, "no program for " + path);
    }
};

// F1 anywhere in a window opens its help file with the desktop's viewer, or says what is
// missing: the file (no help texts ship) or a viewer.
TEST(HelpFile, F1OpensTheWindowsHelpFileOrSaysWhatIsMissing) {
    textbank::SetStartupLanguage(25);
    // The process number keeps test runs that share the help folder from using each other's file.
    const std::string name =
        "HelpFileTest-" + std::to_string(QCoreApplication::applicationPid()) + ".hlp";
    const std::filesystem::path file = std::filesystem::path(core::ExeDir()) / "help" / name;
    // A file left by an earlier run would spoil the "not installed" case.
    std::filesystem::remove(file);
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);

    QDialog window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    // The help belongs to the window while the key goes to the edit field, so the request has to
    // get from the child to its window.
    widgets::setHelp(&window, name, "TestForm");
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();

    struct Case {
        const char* what;
        bool installed;
        bool viewer;
        std::string said;  // empty: the file opened
    };
    const Case cases[] = {
        {"not installed", false, true,
         "Справка не установлена: нет файла \"" + file.string() +
             "\". Тексты справки с программой не поставляются."},
        {"installed", true, true, ""},
        {"no viewer", true, false,
         "Нет программы для просмотра файла справки \"" + file.string() + "\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes->messages.clear();
        // Nothing deletes the file between cases, so the case without it has to come first.
        if (c.installed) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "help";
        }
        host::RecordingDesktopService desktop;
        NoViewer noViewer;
        // The cast gives both branches one pointer type.
        host::DesktopService::setInstance(c.viewer ? static_cast<host::DesktopService*>(&desktop)
                                                   : &noViewer);
        QTest::keyClick(edit, Qt::Key_F1);
        // Both desktops end with this pass of the loop, so the global pointer is cleared before
        // they go.
        host::DesktopService::setInstance(nullptr);
        if (c.said.empty()) {
            EXPECT_TRUE(boxes->messages.empty());
            ASSERT_EQ(desktop.calls().size(), 1u);
            EXPECT_EQ(desktop.calls()[0].path, file.string());
        } else {
            ASSERT_EQ(boxes->messages.size(), 1u);
            EXPECT_EQ(boxes->messages[0].text, c.said);
            EXPECT_EQ(boxes->messages[0].caption, "Справка");
            EXPECT_TRUE(desktop.calls().empty());
        }
    }
    std::filesystem::remove(file);
    core::MessageService::install(nullptr);
}

}  // namespace
