#include "dialogkit/DialogLanguage.h"
#include "textbank/QtText.h"

#include "framework/DialogFieldTag.h"

#include "ini/IniFile.h"
#include "textbank/ComLanguages.h"

#include <QDir>

namespace dialogkit {

namespace {

// The texts in the order given: the built-in Russian ones, then every matching language file's
// (a file without a key gives the built-in text again).
std::vector<QString> textValues(const std::vector<DialogText>& texts, bool useIni, int langId) {
    std::vector<QString> values;
    for (const DialogText& t : texts) {
        if (useIni) {
            values.push_back(t.russian);
        } else {
            std::string s = t.russian.toStdString();
            values.push_back(QString::fromStdString(textbank::TranslateAplText(s)));
        }
    }
    if (!useIni) return values;
    const QDir current = QDir::current();
    // In the order the file system lists them, as the dialogs always read them.
    const QStringList files = current.entryList(
        {"Dialogkit_*.ini"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : files) {
        const ini::IniFile file(current.filePath(name).toStdString());
        if (!file.exists() || file.readInteger("TITLE", "rstrLANGID", 25) != langId) continue;
        for (std::size_t i = 0; i < texts.size(); ++i)
            values[i] = QString::fromStdString(file.readString("WORDS", texts[i].key.toStdString(),
                                                               texts[i].russian.toStdString()));
    }
    return values;
}

}  // namespace

std::map<QString, QString> dialogTexts(const std::vector<DialogText>& texts, bool useIni,
                                       int langId) {
    const std::vector<QString> values = textValues(texts, useIni, langId);
    std::map<QString, QString> result;
    for (std::size_t i = 0; i < texts.size(); ++i) result[texts[i].key] = values[i];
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
    for (const KeyedText& t : texts_) keys.push_back({t.key, QString::fromUtf8(t.named->russian)});
    values_ = textValues(keys, true, langId);
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (texts_[i].shared) sharedTable()[texts_[i].key] = values_[i];
}

QString DialogTextSet::operator()(const textbank::NamedText& named) const {
    if (useIni_)
        for (std::size_t i = 0; i < texts_.size(); ++i)
            if (texts_[i].named == &named && *texts_[i].key) return values_[i];
    return textbank::qs(named);
}

QString sharedText(const char* key, const textbank::NamedText& named, bool useIni) {
    if (!useIni) return textbank::qs(named);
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
