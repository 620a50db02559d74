#pragma once

#include <QFileIconProvider>

namespace widgets {

// Icons and type names of the files a file dialog lists, told by the files' names alone. Qt's own
// provider reads a file whose name says nothing (a database, its "-shm" and "-wal") to guess its
// type, and closing that read drops every POSIX lock the process holds on the file: the
// session's SQLite locks on a database in the listed folder would be gone while the session
// still reads and writes it, and another process could then remove its write-ahead log.
class FileTypeByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider every file dialog of the program uses.
FileTypeByName& fileTypeByName();

}  // namespace widgets
