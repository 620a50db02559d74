/*
 * Makes Qt's file dialogs speak the interface's language rather than the machine's.
 * interfaceLocale() picks the locale, followInterfaceLanguage() keeps Qt's translation in step,
 * and dressFileDialog() uses both, adding icons, labels and a proxy model that rewrites the size
 * and date columns. dressFileDialog() chooses labels by the file mode and accept mode, so these
 * must be set before it is called.
 */
#include "widgets/InterfaceLocale.h"
#include "textbank/QtText.h"
#include "widgets/FileTypeByName.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/InterfaceTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace widgets {
namespace {

// The text bank picks one of the two words by the interface language, so the word that comes back
// tells which it is.
bool russianInterface() {
    return textbank::CaseMessageTxt("ru", "en") == "ru";
}

using textbank::qs;

// The file list of a file dialog with its sizes and dates in the interface's form: Qt writes
// them in the machine's, which may be another language's ("17 Dec", "2.00 KiB").
class InterfaceDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kSizeColumn = 1;
        constexpr int kModifiedColumn = 3;
        // With a source other than a QFileSystemModel this is null and every cell passes through
        // unchanged.
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kSizeColumn) {
            const QModelIndex source = mapToSource(index);
            if (files->isDir(source)) return QString();
            // Units of 1024 with two decimals: 2048 bytes read "2.00 kB" in English.
            return interfaceLocale().formattedDataSize(files->size(source), 2,
                                                       QLocale::DataSizeTraditionalFormat);
        }
        if (files && role == Qt::DisplayRole && index.column() == kModifiedColumn) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            return modified.isValid() ? interfaceLocale().toString(modified, QLocale::ShortFormat)
                                      : QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

QLocale interfaceLocale() {
    if (!textbank::neutralLocale()) return QLocale();
    return russianInterface() ? QLocale(QLocale::Russian, QLocale::Russia)
                              : QLocale(QLocale::English, QLocale::UnitedStates);
}

void followInterfaceLanguage() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    // The translation installed, and the language it is for ("" while none is).
    static std::unique_ptr<QTranslator> installed;
    static QString installedFor;
    // Empty unless Russian: Qt's built-in texts are English and need no translation file.
    const QString wanted = russianInterface() ? QStringLiteral("ru") : QString();
    if (wanted == installedFor) return;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    // Noted even when loading fails below, so a missing translation file is not tried again at
    // each dialog, only after the language changes.
    installedFor = wanted;
    if (!wanted.isEmpty()) {
        // Qt does not own an installed translator, hence the static holder; one that fails to load
        // or install is dropped at the end of this block.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_") + wanted,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator.get()))
            installed = std::move(translator);
    }
    // Widgets hear of the change now, not in the middle of a dialog that set texts of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void dressFileDialog(QFileDialog& dialog) {
    followInterfaceLanguage();
    // A native dialog would not use the icon provider or the proxy model set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&fileTypeByName());
    // A dialog dressed a second time keeps its proxy. The class has no Q_OBJECT, so dynamic_cast
    // tells it apart where qobject_cast could not; the dialog, as parent, deletes it.
    if (!dynamic_cast<InterfaceDates*>(dialog.proxyModel()))
        dialog.setProxyModel(new InterfaceDates(&dialog));
    dialog.setLocale(interfaceLocale());
    const bool folders = dialog.fileMode() == QFileDialog::Directory;
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setLabelText(QFileDialog::LookIn, qs(textbank::rstrDlgLookIn));
    dialog.setLabelText(QFileDialog::FileName,
                        qs(folders ? textbank::rstrDlgFolderName : textbank::rstrDlgFileName));
    dialog.setLabelText(QFileDialog::FileType, qs(textbank::rstrDlgFileType));
    dialog.setLabelText(QFileDialog::Accept, qs(saving    ? textbank::rstrDlgSave
                                                : folders ? textbank::rstrDlgChoose
                                                          : textbank::rstrDlgOpen));
    dialog.setLabelText(QFileDialog::Reject, qs(textbank::rstr_to_Cancel));
}

}  // namespace widgets
