/*
 * Shows the folder, open and save dialogs of the controls through one replaceable service. Callers
 * go through instance(), which gives the service set last or a Qt-backed one. The Qt-backed one
 * builds a fresh QFileDialog per request, sets its mode and types, and ends in chosen(), which
 * dresses and runs it. The scripted one shows nothing: it records the request, then answers from
 * the front of a queue.
 */
#include "widgets/FileDialogService.h"

#include "widgets/InterfaceLocale.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace widgets {
namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString browseDirectory(QWidget* parent, const QString& caption, const QString& root,
                            const QString& start) override {
        QFileDialog dialog(parent, caption, start.isEmpty() ? root : start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // chosen() gives an empty list on cancel; value(0) turns that into a null QString, where
        // indexing the list would be out of range.
        return chosen(dialog).value(0);
    }

    QStringList openFiles(QWidget* parent, const QString& folder, const QString& filter) override {
        QFileDialog dialog(parent, {}, folder);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (const QStringList types = nameFilters(filter); !types.isEmpty())
            dialog.setNameFilters(types);
        return chosen(dialog);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                     const QString& filter) override {
        QFileDialog dialog(parent, caption, fileName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QStringList types = nameFilters(filter);
        if (!types.isEmpty()) {
            dialog.setNameFilters(types);
            // A name typed without an extension takes the one of the type chosen.
            const auto followType = [&dialog](const QString& type) {
                // Takes the first plain extension of the type: "Pages (*.qrp *.tmp)" gives "qrp".
                // "All (*.*)" has none, so the suffix is cleared and a typed name stays as it is.
                static const QRegularExpression extension(R"(\*\.(\w+))");
                const auto match = extension.match(type);
                dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : QString());
            };
            // filterSelected comes only when a type is picked, so the type shown first has its
            // suffix set by hand.
            followType(types.front());
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followType);
        }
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

// Not owned: whoever sets a service must reset this before that service is destroyed.
FileDialogService* installed = nullptr;

// A part of a "|" filter that is a mask alone: "*.txt", "*.qrp;*.tmp", "*.*".
bool isMask(const QString& part) {
    // Only the first mask needs a * or ?; parentheses and spaces inside a mask do not match, so
    // "Text (*.txt)" counts as a name.
    static const QRegularExpression mask(R"(^\s*[^\s;()]*[*?][^\s;()]*(\s*;\s*[^\s;()]+)*\s*$)");
    return mask.match(part).hasMatch();
}

}  // namespace

QStringList nameFilters(const QString& filter) {
    if (filter.trimmed().isEmpty()) return {};
    if (!filter.contains('|')) return filter.split(";;", Qt::SkipEmptyParts);
    QStringList types;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString name = parts[i].trimmed();
        // With "|*.txt" the empty name is dropped and the mask, next in turn, becomes a type of
        // its own.
        if (name.isEmpty()) continue;
        if (i + 1 < parts.size() && isMask(parts[i + 1])) {
            QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
            for (QString& m : masks) m = m.trimmed();
            const QString joined = masks.join(' ');
            // A name that shows its masks already, or is its mask, keeps them once.
            types << (name == joined || name.endsWith("(" + joined + ")")
                          ? name
                          : name + " (" + joined + ")");
            // The mask is used up with its name; without this step it would be listed again as a
            // type.
            ++i;
        } else {
            types << name;
        }
    }
    return types;
}

FileDialogService& FileDialogService::instance() {
    static QtFileDialogService qtDialogs;
    return installed ? *installed : qtDialogs;
}

void FileDialogService::setInstance(FileDialogService* service) { installed = service; }

QString ScriptedFileDialogService::browseDirectory(QWidget*, const QString& caption,
                                                   const QString& root, const QString& start) {
    // Recorded before the queue is looked at, so a cancelled browse is recorded too.
    browses.push_back({caption, root, start});
    if (folders.empty()) return {};
    QString answer = folders.front();
    folders.pop_front();
    return answer;
}

QStringList ScriptedFileDialogService::openFiles(QWidget*, const QString& folder,
                                                 const QString& filter) {
    openedFolders.push_back(folder);
    openedFilters.push_back(filter);
    if (files.empty()) return {};
    auto answer = files.front();
    files.pop_front();
    return answer;
}

QString ScriptedFileDialogService::saveFile(QWidget*, const QString& caption,
                                            const QString& fileName, const QString& filter) {
    saves.push_back({caption, fileName, filter});
    if (saveNames.empty()) return {};
    auto answer = saveNames.front();
    saveNames.pop_front();
    return answer;
}

}  // namespace widgets
