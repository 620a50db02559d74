#pragma once

#include "widgets/widgets_export.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace widgets {

// The folder-browse and file-open dialogs of the controls. Replaceable, so that tests script the
// user's choice and never show a real dialog:
//
//   widgets::ScriptedFileDialogService dialogs;
//   widgets::FileDialogService::setInstance(&dialogs);
//   dialogs.folders.push_back("/tmp/reports");        // the next browse answers this
//   ... the control under test browses ...
//   dialogs.browses.front().caption;
//   widgets::FileDialogService::setInstance(nullptr);  // back to the real dialogs
class WIDGETS_EXPORT FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // The chosen folder; a null QString when the user cancels. `root` limits where the user may
    // go (empty: anywhere), `start` is the folder shown first.
    virtual QString browseDirectory(QWidget* parent, const QString& caption,
                                                   const QString& root, const QString& start) = 0;
    // The files the user chose in `folder` (several may be chosen); empty when cancelled.
    // `filter`: the types offered, in either form saveFile takes; empty: every file.
    virtual QStringList openFiles(QWidget* parent, const QString& folder,
                                  const QString& filter = {}) = 0;
    // The name of a file to write, starting from `fileName` (a folder, or a file in it);
    // `filter` as Qt's dialogs take it ("HTML (*.html)") or in the older form of types joined
    // by "|" (nameFilters). A null QString when the user cancels.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                             const QString& filter) = 0;

    // The service in use: the one set last, else Qt's dialogs.
    static FileDialogService& instance();
    // nullptr returns to Qt's dialogs. The caller keeps ownership.
    static void setInstance(FileDialogService* service);
};

// The file types of a dialog, one entry per type. A filter with types joined by "|", each a
// name followed by its mask ("Text (*.txt)|*.txt|Pages|*.qrp;*.tmp") or a name alone that
// holds its mask ("Text (*.txt)|Pages (*.qrp)"), becomes the list Qt's dialogs take
// ("Text (*.txt)", "Pages (*.qrp *.tmp)"); a name that is its mask stays as it is ("*.XML|*.XML"
// gives "*.XML"). A filter in Qt's own form is split at ";;".
WIDGETS_EXPORT QStringList nameFilters(const QString& filter);

// Answers from queues and records every request: a browse takes the front of `folders` (cancel
// when empty or when the entry is a null QString), a file-open the front of `files`, a save the
// front of `saveNames`.
class WIDGETS_EXPORT ScriptedFileDialogService : public FileDialogService {
public:
    struct Browse {
        QString caption, root, start;
    };
    std::deque<QString> folders;
    std::deque<QStringList> files;
    std::deque<QString> saveNames;  // answers of saveFile, like `folders`
    struct Save {
        QString caption, fileName, filter;
    };
    std::vector<Browse> browses;
    std::vector<Save> saves;
    std::vector<QString> openedFolders;
    std::vector<QString> openedFilters;  // the filter of each file-open, as given

    QString browseDirectory(QWidget* parent, const QString& caption,
                                           const QString& root, const QString& start) override;
    QStringList openFiles(QWidget* parent, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                     const QString& filter) override;
};

}  // namespace widgets
