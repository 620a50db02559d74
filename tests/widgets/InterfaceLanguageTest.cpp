// Qt's own dialogs as the program shows them: the file dialogs speak the interface's language
// whatever language the machine was set up in.
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"
#include "widgets/InterfaceLocale.h"

#include "textbank/ComLanguages.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using widgets::test::whenShown;

namespace {

struct Seen {
    QStringList buttons;  // the texts of the dialog's buttons
    QString fileNameLabel;
    bool native = true;
    QString qtText;  // a text of Qt's own that the program does not set
};

// Cancels the next file dialog and tells what it showed.
void cancelNextDialog(Seen& seen) {
    whenShown<QFileDialog>([&seen](QFileDialog& dialog) {
        seen.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        seen.buttons.clear();
        for (auto* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove('&');
        seen.fileNameLabel = dialog.labelText(QFileDialog::FileName);
        if (auto* back = dialog.findChild<QWidget*>("backButton")) seen.qtText = back->toolTip();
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
        QString fileName, back;
    };
    const Case cases[] = {
        {textbank::kLangRussian,
         {"Сохранить", "Отменить"},
         {"Выбрать", "Отменить"},
         "Имя файла:",
         "Назад"},
        {textbank::kLangEnglish, {"Save", "Cancel"}, {"Choose", "Cancel"}, "File name:", "Back"},
    };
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
        cancelNextDialog(seen);
        EXPECT_TRUE(widgets::FileDialogService::instance()
                        .browseDirectory(nullptr, "Папка отчетов", {}, dir.path())
                        .isNull());
        EXPECT_EQ(seen.buttons, c.folder);
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
    widgets::followInterfaceLanguage();
}
