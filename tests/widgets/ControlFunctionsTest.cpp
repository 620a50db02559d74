#include "WidgetTestSupport.h"

#include "widgets/ControlFunctions.h"
#include "widgets/FileDialogService.h"

#include "host/RecordingDesktopService.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace widgets;

namespace {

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
    messages.boxes->answers.push_back(false);
    OpenFolder(nullptr, path("new/reports/"), true, true);
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].text,
              "Создать каталог \"" + path("new/reports").toStdString() + "\"?");
    EXPECT_EQ(messages.boxes->questions[0].caption, "Несуществующий каталог");
    EXPECT_TRUE(messages.boxes->messages.empty()) << "No ends silently";
    EXPECT_FALSE(QDir(path("new")).exists());
    EXPECT_TRUE(dialogs.openedFolders.empty());
}

TEST_F(OpenFolderFixture, MissingFolderCreatedThenAFileOpened) {
    messages.boxes->answers.push_back(true);
    dialogs.files.push_back({path("new/reports/a.xlsx"), path("new/reports/b.xlsx")});
    OpenFolder(nullptr, path("new/reports/"), true, true);
    EXPECT_TRUE(QDir(path("new/reports")).exists());
    ASSERT_EQ(dialogs.openedFolders.size(), 1u);
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].path, path("new/reports/a.xlsx").toStdString())
        << "the first of several chosen files";
}

TEST_F(OpenFolderFixture, ExistingFolderGoesStraightToTheDialog) {
    OpenFolder(nullptr, temp.path(), true, true);
    EXPECT_TRUE(messages.boxes->questions.empty());
    EXPECT_EQ(dialogs.openedFolders.size(), 1u);
    EXPECT_TRUE(desktop.calls().empty()) << "a cancelled dialog opens nothing";
}

TEST_F(OpenFolderFixture, MissingOrUncreatableFoldersAreReported) {
    OpenFolder(nullptr, path("absent"), true, false);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text,
              "Каталог \"" + path("absent").toStdString() + "\" не существует");
    EXPECT_EQ(messages.boxes->messages[0].icon, core::MessageIcon::Error);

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
    EXPECT_EQ(FormatTextOfID(nullptr, 107, {"1"}), "Значение должно находиться между 1 и %s");

    QLabel label("Поиск");
    label.resize(200, 40);
    const QSize one = GetRectOfText(&label, true, false);
    const QSize two = GetRectOfText(&label, true, false, "Поиск Поиск");
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(two.width(), one.width());
    EXPECT_EQ(one.height(), two.height());
    const QSize wrapped = GetRectOfText(&label, false, true, QString(40, 'w') + " " + QString(40, 'w'));
    EXPECT_GT(wrapped.height(), one.height()) << "word break wraps within the client width";
}

TEST(ControlFunctions, BrowseDirectoryThroughTheService) {
    ScriptedFileDialogService dialogs;
    FileDialogService::setInstance(&dialogs);
    dialogs.folders.push_back("/srv/reports");
    dialogs.folders.push_back(QString());
    QString folder = "/start";
    EXPECT_TRUE(BrowseDirectory(nullptr, "Выбор каталога", "/", folder));
    EXPECT_EQ(folder, "/srv/reports");
    EXPECT_FALSE(BrowseDirectory(nullptr, "Выбор каталога", "/", folder));
    EXPECT_EQ(folder, "/srv/reports") << "a cancel keeps the folder";
    EXPECT_EQ(dialogs.browses[0].start, "/start");
    FileDialogService::setInstance(nullptr);
}
