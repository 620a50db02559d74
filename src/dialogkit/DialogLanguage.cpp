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

namespace {
// The shared text table: what the find, filter, sort and report dialogs read from the last
// language file they applied. One per library; the user-interface thread only.
std::map<QString, QString>& sharedTable() {
    static std::map<QString, QString> table;
    return table;
}
}  // namespace

DialogTextSet::DialogTextSet(std::span<const KeyedText> texts, bool useIni, int langId)
    : texts_(texts), useIni_(useIni) {
    if (!useIni_) return;
    std::vector<DialogText> keys;
    for (const KeyedText& t : texts_)
        if (*t.key) keys.push_back({t.key, QString::fromUtf8(t.named->russian)});
    byKey_ = dialogTexts(keys, true, langId);
    for (const KeyedText& t : texts_)
        if (t.shared) sharedTable()[t.key] = byKey_[t.key];
}

QString DialogTextSet::operator()(const textbank::NamedText& named) const {
    if (useIni_)
        for (const KeyedText& t : texts_)
            if (t.named == &named && *t.key) {
                auto it = byKey_.find(t.key);
                if (it != byKey_.end()) return it->second;
            }
    return QString::fromStdString(textbank::text(named));
}

QString sharedText(const char* key, const textbank::NamedText& named, bool useIni) {
    if (!useIni) return QString::fromStdString(textbank::text(named));
    auto it = sharedTable().find(key);
    return it != sharedTable().end() ? it->second : QString::fromUtf8(named.russian);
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
