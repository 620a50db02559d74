#include "widgets/FileTypeByName.h"
#include "textbank/QtText.h"

#include "textbank/InterfaceTexts.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace widgets {

QIcon FileTypeByName::icon(const QFileInfo& info) const {
    if (info.isDir() || info.isRoot()) return QFileIconProvider::icon(info);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(type.iconName());
    return themed.isNull() ? QFileIconProvider::icon(QAbstractFileIconProvider::File) : themed;
}

QString FileTypeByName::type(const QFileInfo& info) const {
    if (info.isDir() || info.isRoot()) return textbank::qs(textbank::rstrDlgFolderType);
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}

FileTypeByName& fileTypeByName() {
    static FileTypeByName provider;
    return provider;
}

}  // namespace widgets
