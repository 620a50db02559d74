// The file types a dialog offers: one entry per type, whichever form the caller's filter has.
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A filter comes in three forms: descriptions that hold their own pattern, split by bars; pairs of
// description and pattern; and Qt's form with double semicolons. A pair's pattern is added in
// brackets when the description lacks it, so "Файл HTML|*.html" gives "Файл HTML (*.html)", while
// "*.XML|*.XML" stays "*.XML". The semicolon between two patterns becomes a space, a closing bar
// adds no empty entry, and an empty filter gives an empty list.
TEST(FileDialogTypes, EveryFormOfFilterGivesOneEntryPerType) {
    struct Case {
        const char* filter;
        QStringList types;
    } const cases[] = {
        {"Файл отчета (*.qrp)|Текстовый файл (*.txt)|Формат BMP(*.bmp)",
         {"Файл отчета (*.qrp)", "Текстовый файл (*.txt)", "Формат BMP(*.bmp)"}},
        {"Файл HTML|*.html|Текстовый файл (*.txt)|*.txt",
         {"Файл HTML (*.html)", "Текстовый файл (*.txt)"}},
        {"MS Excel (*.xls)|*.xls|Отчеты (*.qrp)|*.qrp|Все (*.*)|*.*",
         {"MS Excel (*.xls)", "Отчеты (*.qrp)", "Все (*.*)"}},
        {"Страницы|*.qrp; *.tmp|", {"Страницы (*.qrp *.tmp)"}},
        {"HTML (*.html);;Text (*.txt)", {"HTML (*.html)", "Text (*.txt)"}},
        {"HTML (*.html)", {"HTML (*.html)"}},
        {"*.XML|*.XML|*.~XML|*.~XML", {"*.XML", "*.~XML"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(widgets::nameFilters(c.filter), c.types) << c.filter;
}

// Qt's save dialog shows the types one per line, starts in the folder given and gives a name
// typed without an extension the extension of the type the user picked.
TEST(FileDialogTypes, TheSaveDialogListsTheTypesAndStartsInTheFolderGiven) {
    // After this, instance() must still give a service, one that opens a real QFileDialog, since
    // the callback below works on that dialog's widgets.
    widgets::FileDialogService::setInstance(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList shown;
    QString startedIn;
    // The callback has to be in place before saveFile() is called, because saveFile() returns only
    // with the user's answer and the callback is what gives it.
    widgets::test::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        types->setFocus();
        // One step down goes from the first type, *.qrp, to the second, *.txt, which is why
        // "totals" comes back as totals.txt.
        QTest::keyClick(types, Qt::Key_Down);
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // The path passed in ends in a file name, so the field is emptied first and the result
        // depends on the typed name alone.
        name->clear();
        QTest::keyClicks(name, "totals");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = widgets::FileDialogService::instance().saveFile(
        nullptr, "Сохранить", dir.filePath("отчет"),
        "Файл отчета (*.qrp)|Текстовый файл (*.txt)|Формат PDF (*.pdf)");
    EXPECT_EQ(shown,
              (QStringList{"Файл отчета (*.qrp)", "Текстовый файл (*.txt)", "Формат PDF (*.pdf)"}));
    EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
    EXPECT_EQ(chosen, dir.filePath("totals.txt"));
}

// The open dialog offers the types it is given, one entry each, and gives back the files chosen.
TEST(FileDialogTypes, TheOpenDialogOffersTheTypesGiven) {
    widgets::FileDialogService::setInstance(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The names are all that matters here, so the files stay empty.
    for (const char* name : {"a.XML", "b.~XML"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QStringList shown;
    widgets::test::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "a.XML");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QStringList chosen = widgets::FileDialogService::instance().openFiles(
        nullptr, dir.path(), "*.XML|*.XML|*.~XML|*.~XML");
    EXPECT_EQ(shown, (QStringList{"*.XML", "*.~XML"}));
    EXPECT_EQ(chosen, QStringList{dir.filePath("a.XML")});
}

}  // namespace
