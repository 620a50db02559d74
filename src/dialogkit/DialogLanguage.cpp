#include "dialogkit/DialogLanguage.h"

#include "framework/DialogFieldTag.h"

#include "ini/IniFile.h"
#include "textbank/ComLanguages.h"

#include <QDir>

namespace dialogkit {

std::map<QString, QString> dialogTexts(const std::vector<DialogText>& texts, bool useIni,
                                       int langId) {
    std::map<QString, QString> result;
    for (const DialogText& t : texts) {
        if (useIni) {
            result[t.key] = t.russian;
        } else {
            std::string s = t.russian.toStdString();
            result[t.key] = QString::fromStdString(textbank::TranslateAplText(s));
        }
    }
    if (!useIni) return result;
    const QDir current = QDir::current();
    // In the order the file system lists them, as the dialogs always read them.
    const QStringList files = current.entryList(
        {"Dialogkit_*.ini"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : files) {
        const ini::IniFile file(current.filePath(name).toStdString());
        if (!file.exists() || file.readInteger("TITLE", "rstrLANGID", 25) != langId) continue;
        for (const DialogText& t : texts)
            result[t.key] = QString::fromStdString(
                file.readString("WORDS", t.key.toStdString(), t.russian.toStdString()));
    }
    return result;
}

bool FieldTagAllows(int tag, int kind) {
    const int low = tag & 0xFFFF;
    switch (kind) {
        case 1:
            return framework::offersFilter(low);
        case 2:
            return framework::offersSort(low);
        case 3:
            return framework::offersFind(low);
        default:
            return false;
    }
}

}  // namespace dialogkit
