#include "widgets/FileDialogService.h"

#include "widgets/InterfaceLocale.h"

#include <QFileDialog>

namespace widgets {
namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString browseDirectory(QWidget* parent, const QString& caption, const QString& root,
                            const QString& start) override {
        QFileDialog dialog(parent, caption, start.isEmpty() ? root : start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return chosen(dialog).value(0);
    }

    QStringList openFiles(QWidget* parent, const QString& folder) override {
        QFileDialog dialog(parent, {}, folder);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return chosen(dialog);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                     const QString& filter) override {
        QFileDialog dialog(parent, caption, fileName, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        return chosen(dialog).value(0);
    }

private:
    // What the person chose in the dialog, shown in the interface language; empty when
    // cancelled.
    static QStringList chosen(QFileDialog& dialog) {
        dressFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles();
    }
};

FileDialogService* installed = nullptr;

}  // namespace

FileDialogService& FileDialogService::instance() {
    static QtFileDialogService qtDialogs;
    return installed ? *installed : qtDialogs;
}

void FileDialogService::setInstance(FileDialogService* service) { installed = service; }

QString ScriptedFileDialogService::browseDirectory(QWidget*, const QString& caption,
                                                   const QString& root, const QString& start) {
    browses.push_back({caption, root, start});
    if (folders.empty()) return {};
    QString answer = folders.front();
    folders.pop_front();
    return answer;
}

QStringList ScriptedFileDialogService::openFiles(QWidget*, const QString& folder) {
    openedFolders.push_back(folder);
    if (files.empty()) return {};
    auto answer = files.front();
    files.pop_front();
    return answer;
}

QString ScriptedFileDialogService::saveFile(QWidget*, const QString&, const QString&,
                                            const QString&) {
    if (saveNames.empty()) return {};
    auto answer = saveNames.front();
    saveNames.pop_front();
    return answer;
}

}  // namespace widgets
