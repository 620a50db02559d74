/*
 * Tests the free helper functions for controls: opening and choosing folders, measuring and
 * formatting texts, export paths, tracing and window placement. File dialogs and the desktop are
 * replaced by scripted doubles installed through setInstance, which hand out prepared answers and
 * record what was asked of them. A test queues the answers first, calls the function and then
 * reads the records. The doubles live in the fixture or the test, so they are uninstalled before
 * they are destroyed. Settings and folders are made in temporary directories.
 */
#include "WidgetTestSupport.h"

#include "widgets/ControlFunctions.h"
#include "widgets/FileDialogService.h"

#include "host/RecordingDesktopService.h"

#include "settings/LocalSettings.h"
#include "settings/SecretStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>

#include <gtest/gtest.h>

using namespace widgets;

namespace {

// The services hold plain pointers to members of this fixture. Members are built before the
// constructor's body and destroyed after the destructor's, so the pointers are set and taken back
// while the doubles exist.
struct OpenFolderFixture : ::testing::Test {
    OpenFolderFixture() {
        FileDialogService::setInstance(&dialogs);
        host::DesktopService::setInstance(&desktop);
    }
    ~OpenFolderFixture() override {
        FileDialogService::setInstance(nullptr);
        host::DesktopService::setInstance(nullptr);
    }
    QString path(const QString& name) const { return temp.filePath(name); }

    widgets::test::ScriptedMessages messages;
    ScriptedFileDialogService dialogs;
    host::RecordingDesktopService desktop;
    QTemporaryDir temp;
};

}  // namespace

TEST_F(OpenFolderFixture, MissingFolderAskedAndRefused) {
    // The scripted "No" to the question whether to create the folder.
    messages.boxes->answers.push_back(false);
    OpenFolder(nullptr, path("new/reports/"), true, true);
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    // The question names the folder without the trailing slash it was given with.
    EXPECT_EQ(messages.boxes->questions[0].text,
              "Создать каталог \"" + path("new/reports").toStdString() + "\"?");
    EXPECT_EQ(messages.boxes->questions[0].caption, "Несуществующий каталог");
    EXPECT_TRUE(messages.boxes->messages.empty()) << "No ends silently";
    // Not even the parent level "new" may be left behind after a refusal.
    EXPECT_FALSE(QDir(path("new")).exists());
    EXPECT_TRUE(dialogs.openedFolders.empty());
}

TEST_F(OpenFolderFixture, MissingFolderCreatedThenAFileOpened) {
    // A "Yes" this time: both missing levels, "new" and "reports", are created before the dialog
    // opens.
    messages.boxes->answers.push_back(true);
    dialogs.files.push_back({path("new/reports/a.xlsx"), path("new/reports/b.xlsx")});
    OpenFolder(nullptr, path("new/reports/"), true, true);
    EXPECT_TRUE(QDir(path("new/reports")).exists());
    // ASSERT, because the lines below index the recorded calls and must not run on an empty list.
    ASSERT_EQ(dialogs.openedFolders.size(), 1u);
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].path, path("new/reports/a.xlsx").toStdString())
        << "the first of several chosen files";
}

TEST_F(OpenFolderFixture, ExistingFolderGoesStraightToTheDialog) {
    // No files are queued, which the scripted dialog treats as a cancel.
    OpenFolder(nullptr, temp.path(), true, true);
    EXPECT_TRUE(messages.boxes->questions.empty());
    EXPECT_EQ(dialogs.openedFolders.size(), 1u);
    EXPECT_TRUE(desktop.calls().empty()) << "a cancelled dialog opens nothing";
}

TEST_F(OpenFolderFixture, MissingOrUncreatableFoldersAreReported) {
    // With the last flag false a missing folder is reported as an error and not offered for
    // creation.
    OpenFolder(nullptr, path("absent"), true, false);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text,
              "Каталог \"" + path("absent").toStdString() + "\" не существует");
    EXPECT_EQ(messages.boxes->messages[0].icon, core::MessageIcon::Error);

    // A plain file in the place of the parent folder makes the creation fail whatever rights the
    // test runs with.
    QFile file(path("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    OpenFolder(nullptr, path("plain/sub"), false, true);
    ASSERT_EQ(messages.boxes->messages.size(), 2u);
    const std::string text = messages.boxes->messages[1].text;
    EXPECT_NE(text.find("Проверьте корректность названия"), std::string::npos) << text;
    EXPECT_NE(text.find("не создан"), std::string::npos) << text;

    OpenFolder(nullptr, "   ", true, true);
    EXPECT_EQ(messages.boxes->messages.size(), 2u) << "a blank folder does nothing";
}

TEST(ControlFunctions, TextArgumentsAndMeasures) {
    EXPECT_EQ(FormatTextOfID(nullptr, 107, {"1", "10"}), "Значение должно находиться между 1 и 10");
    // A placeholder without an argument stays in the text as %s.
    EXPECT_EQ(FormatTextOfID(nullptr, 107, {"1"}), "Значение должно находиться между 1 и %s");

    QLabel label("Поиск");
    label.resize(200, 40);
    // No text is passed, so the label's own is measured; the longer text below must come out wider
    // on the same single line.
    const QSize one = GetRectOfText(&label, true, false);
    const QSize two = GetRectOfText(&label, true, false, "Поиск Поиск");
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(two.width(), one.width());
    EXPECT_EQ(one.height(), two.height());
    const QSize wrapped = GetRectOfText(&label, false, true, QString(40, 'w') + " " + QString(40, 'w'));
    EXPECT_GT(wrapped.height(), one.height()) << "word break wraps within the client width";
}

// Shift and Insert reach the control as Enter: Shift+Insert pastes nothing, other keys type.
TEST(ControlFunctions, ShiftAndInsertBecomeEnter) {
    QLineEdit edit;
    ShiftInsertAsEnter(&edit);
    QApplication::clipboard()->setText("77");
    edit.setText("3");
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "3");
    // A lower bound, since the simulated Shift modifier can arrive as a key press of its own and
    // count as another Enter.
    EXPECT_GE(enter.count(), 1);
    // From here on the count is exact: a lone Shift adds one Enter, and the digit 5 adds none and
    // is typed.
    const qsizetype before = enter.count();
    QTest::keyClick(&edit, Qt::Key_Shift);
    EXPECT_EQ(enter.count(), before + 1);
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(edit.text(), "35");
    EXPECT_EQ(enter.count(), before + 1);
}

TEST(ControlFunctions, BrowseDirectoryThroughTheService) {
    ScriptedFileDialogService dialogs;
    FileDialogService::setInstance(&dialogs);
    dialogs.folders.push_back("/srv/reports");
    // An empty folder stands for a cancelled dialog.
    dialogs.folders.push_back(QString());
    QString folder = "/start";
    EXPECT_TRUE(BrowseDirectory(nullptr, "Выбор каталога", "/", folder));
    EXPECT_EQ(folder, "/srv/reports");
    EXPECT_FALSE(BrowseDirectory(nullptr, "Выбор каталога", "/", folder));
    EXPECT_EQ(folder, "/srv/reports") << "a cancel keeps the folder";
    // The dialog starts from the folder passed in, not from the "/" given as the third argument.
    EXPECT_EQ(dialogs.browses[0].start, "/start");
    FileDialogService::setInstance(nullptr);
}

namespace {

struct ExportSettingsFixture : ::testing::Test {
    // Keeps the settings and the secrets file in the fixture's temporary folder, so a test starts
    // without stored values and does not touch the user's own.
    settings::LocalSettings make() const {
        const std::filesystem::path folder = temp.path().toStdString();
        return settings::LocalSettings(
            ini::LocalFolders{folder, folder},
            std::make_shared<settings::FileSecretStore>(folder / "secrets.ini"));
    }
    QTemporaryDir temp;
};

}  // namespace

TEST_F(ExportSettingsFixture, DocumentFolderAddsACleanNamedSubFolderAndCreatesIt) {
    auto settings = make();
    const QString base = temp.filePath("docs/acts/");
    settings.SetDocAutoSavePath(2, base.toStdString());

    EXPECT_EQ(DocumentFolder(settings, QStringLiteral("Акт [5]: ok?"), false, 2), base);
    // Cleaning turns spaces into underscores and square brackets into round ones, and drops the
    // colon and the question mark: "Акт [5]: ok?" gives "Акт_(5)_ok".
    const QString named = DocumentFolder(settings, QStringLiteral("Акт [5]: ok?"), true, 2);
    EXPECT_EQ(named, base + QStringLiteral("Акт_(5)_ok/"));
    EXPECT_TRUE(QDir(named).exists());
    // A name with nothing left after cleaning adds no empty level.
    EXPECT_EQ(DocumentFolder(settings, QStringLiteral("?*:"), true, 2), base);
}

TEST_F(ExportSettingsFixture, DocumentFolderFallsBackToHomeForARootOrBlankFolder) {
    auto settings = make();
    // HOME is pointed at the temporary folder, so the fallback creates nothing in the real home. A
    // failed EXPECT does not leave the loop, so the restoring line at the end is still reached.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", temp.path().toUtf8());
    for (const char* stored : {"/", "a"}) {
        // Written straight into the ini file, past SetDocAutoSavePath. Kind 0 here is the same 0
        // that DocumentFolder gets below.
        settings.GetSettingsIniFile().writeString(settings::LocalSettings::AutoSaveKinds[0],
                                                  "Path", stored);
        // The letter ё does not survive the cleaning, so "Отчёт" becomes the folder "Отчт".
        EXPECT_EQ(DocumentFolder(settings, QStringLiteral("Отчёт"), true, 0),
                  temp.path() + QStringLiteral("/Отчт/"))
            << stored;
    }
    qputenv("HOME", home);
}

TEST_F(ExportSettingsFixture, ChangeExcelExtFollowsTheExportType) {
    auto settings = make();
    struct Case {
        int exportType;
        const char* in;
        const char* out;
    };
    // Type 0 gives .xlsx, types 1 and 2 give .xlsm. What follows the last dot of the file name is
    // replaced, so "report.tar.xls" keeps ".tar", while the dot in the folder "/r.v1" is not taken
    // for an extension.
    for (const Case& c : {Case{0, "/r/report.xls", "/r/report.xlsx"},
                          Case{0, "/r/report", "/r/report.xlsx"},
                          Case{0, "/r.v1/report", "/r.v1/report.xlsx"},
                          Case{1, "/r/report.xlsx", "/r/report.xlsm"},
                          Case{2, "report.tar.xls", "report.tar.xlsm"}}) {
        settings.SetExport_Type(c.exportType);
        EXPECT_EQ(ChangeExcelExt(settings, QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    }
}

TEST(TraceMessage, ReachesTheHookOnlyWhileOneIsSet) {
    TraceMessage(QStringLiteral("nobody listens"));
    QStringList seen;
    SetTraceHook([&](const QString& text) { seen << text; });
    TraceMessage(QStringLiteral("step 1"));
    // An empty function removes the hook, which refers to the local list and must not outlive it.
    SetTraceHook({});
    TraceMessage(QStringLiteral("step 2"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("step 1")});
}

TEST(CenterOnForm, CentresAndTellsWhetherTheFormFitsTheScreen) {
    const QRect screen = QApplication::primaryScreen()->geometry();
    struct Case {
        QRect owner;
        QSize form;
        QPoint at;
        bool fits;
    };
    // The position is the owner's corner plus half the difference in size: 100 + (400 - 200) / 2 =
    // 200. The halving is integer division, so (100 - 201) / 2 is -50. The position is filled in
    // even when the form does not fit, as the last two cases check.
    for (const Case& c : {
             Case{{100, 100, 400, 300}, {200, 100}, {200, 200}, true},
             Case{{0, 0, 301, 301}, {100, 100}, {100, 100}, true},       // half of 201: 100
             Case{{0, 0, 100, 100}, {201, 50}, {-50, 25}, false},        // toward zero, not -51
             Case{{screen.width() - 100, 0, 100, 100}, {300, 50}, {screen.width() - 200, 25},
                  false},                                                 // past the right edge
         }) {
        QWidget owner, form;
        owner.setGeometry(c.owner);
        form.resize(c.form);
        QPoint at;
        EXPECT_EQ(CenterOnForm(&owner, &form, at), c.fits) << c.at.x();
        EXPECT_EQ(at, c.at);
    }
}

TEST(ActiveForm, IsTheActiveTopLevelWindow) {
    widgets::test::TestWindow window;
    auto* label = window.add<QLabel>(QStringLiteral("x"));
    window.showActive();
    EXPECT_EQ(ActiveForm(), &window);
    EXPECT_NE(ActiveForm(), label);
    window.close();
    // Clears the active window explicitly, so the check does not depend on when the platform
    // reports the closed window as inactive.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(ActiveForm(), nullptr);
}
