#include "widgets/FileTypeByName.h"
#include "textbank/QtText.h"

#include "textbank/InterfaceTexts.h"
#include "widgets/InterfaceLocale.h"

#include <QFileInfo>
#include <QLocale>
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
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // The description comes in the default locale's language, which a machine without national
    // conventions has as none: the interface's language stands in for the call.
    const QLocale before;
    QLocale::setDefault(interfaceLocale());
    const QString comment = type.comment();
    QLocale::setDefault(before);
    return comment;
}

FileTypeByName& fileTypeByName() {
    static FileTypeByName provider;
    return provider;
}

}  // namespace widgets
