#include "widgets/FileDialogService.h"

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
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }

    QStringList openFiles(QWidget* parent, const QString& folder) override {
        return QFileDialog::getOpenFileNames(parent, {}, folder);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                     const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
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
