// Qt's own dialogs as the program shows them: the file dialogs speak the interface's language
// whatever language the machine was set up in.
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"
#include "widgets/InterfaceLocale.h"

#include "textbank/ComLanguages.h"

#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

using widgets::test::whenShown;

namespace {

struct Seen {
    QStringList buttons;  // the texts of the dialog's buttons
    QString fileNameLabel;
    bool native = true;
    QString qtText;  // a text of Qt's own that the program does not set
    QString folderType;  // the type the list gives the folder "папка"
    QString fileDate;    // the date the list gives the file "старый.html"
    QString fileType;    // the type and size the list gives the file "старый.html"
    QString fileSize;
};

// The text the dialog's detailed list shows in `column` of the entry `name`, once the list has
// read the folder.
QString listed(QFileDialog& dialog, const QString& name, int column) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view) return {};
    QAbstractItemModel* model = view->model();
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->index(row, 0, root).data().toString() == name)
                return model->index(row, column, root).data().toString();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return {};
}

// Cancels the next file dialog and tells what it showed.
void cancelNextDialog(Seen& seen) {
    whenShown<QFileDialog>([&seen](QFileDialog& dialog) {
        seen.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        seen.buttons.clear();
        for (auto* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove('&');
        seen.fileNameLabel = dialog.labelText(QFileDialog::FileName);
        if (auto* back = dialog.findChild<QWidget*>("backButton")) seen.qtText = back->toolTip();
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            seen.folderType = listed(dialog, "папка", 2);
            seen.fileDate = listed(dialog, "старый.html", 3);
            seen.fileType = listed(dialog, "старый.html", 2);
            seen.fileSize = listed(dialog, "старый.html", 1);
        }
        dialog.reject();
    });
}

}  // namespace

TEST(InterfaceLanguage, FileDialogsSpeakIt) {
    widgets::FileDialogService::setInstance(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int language;
        QStringList save, folder;
        QString fileName, back, folderType, fileDate, fileType, fileSize;
    };
    const Case cases[] = {
        {textbank::kLangRussian,
         {"Сохранить", "Отменить"},
         {"Выбрать", "Отменить"},
         "Имя файла:",
         "Назад",
         "Папка",
         "07.03.2026 09:05",
         "Документ HTML",
         "2,00 кБ"},
        {textbank::kLangEnglish,
         {"Save", "Cancel"},
         {"Choose", "Cancel"},
         "File name:",
         "Back",
         "Folder",
         "3/7/26 9:05 AM",
         "HTML document",
         "2.00 kB"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("папка"));
    {
        QFile old(dir.filePath("старый.html"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(QByteArray(2048, 'x')), 2048);
        ASSERT_TRUE(old.flush());
        ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5)),
                                    QFileDevice::FileModificationTime));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        widgets::test::UserLocale locale("C");
        textbank::SetStartupLanguage(c.language);
        Seen seen;
        cancelNextDialog(seen);
        EXPECT_TRUE(widgets::FileDialogService::instance()
                        .saveFile(nullptr, "Отчет", dir.filePath("отчет.html"), "HTML (*.html)")
                        .isNull());
        EXPECT_FALSE(seen.native) << "the program's own dialog, never the desktop's";
        EXPECT_EQ(seen.buttons, c.save);
        EXPECT_EQ(seen.fileNameLabel, c.fileName);
        EXPECT_EQ(seen.qtText, c.back) << "Qt's own texts follow too";
        EXPECT_EQ(seen.folderType, c.folderType);
        EXPECT_EQ(seen.fileDate, c.fileDate) << "the list's dates in the interface's form";
        EXPECT_EQ(seen.fileType, c.fileType) << "file types in the interface's language";
        EXPECT_EQ(seen.fileSize, c.fileSize) << "sizes in the interface's units";
        cancelNextDialog(seen);
        EXPECT_TRUE(widgets::FileDialogService::instance()
                        .browseDirectory(nullptr, "Папка отчетов", {}, dir.path())
                        .isNull());
        EXPECT_EQ(seen.buttons, c.folder);
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
    widgets::followInterfaceLanguage();
}
