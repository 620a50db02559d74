#pragma once

#include <QString>

#include <map>
#include <span>
#include <vector>

namespace textbank {
struct NamedText;
}

namespace dialogkit {

// One text of a dialog: its key in a language text file and its built-in Russian form.
struct DialogText {
    QString key;
    QString russian;
};

// The texts of a dialog by key. With `useIni`, every file "Dialogkit_*.ini" of the process's
// current directory whose [TITLE] rstrLANGID (default 25) equals `langId` is applied in turn
// ([WORDS] <key>, the built-in Russian text when a key is missing), so the last such file of
// the directory listing decides; no such file gives the built-in Russian texts. Files are read
// as UTF-8 or Windows-1251. Without `useIni` the texts are the Russian ones translated into
// the user's language by the text catalogue, and `langId` is not read.
std::map<QString, QString> dialogTexts(const std::vector<DialogText>& texts, bool useIni,
                                       int langId);

// A text of a dialog that a language text file may replace under `key` (empty: the catalogue's
// text always). A `shared` text also goes into the library's shared text table, which the
// dialogs' messages read while they run on the language files. A key may be read more than once
// with different built-in texts; a text is looked up by its first entry with a key.
struct KeyedText {
    const char* key;
    const textbank::NamedText* named;
    bool shared = false;
};

// The texts of one dialog run: with `useIni`, those of the language files (dialogTexts), whose
// shared entries are put into the shared table; otherwise the catalogue's in the user's language.
class DialogTextSet {
public:
    DialogTextSet(std::span<const KeyedText> texts, bool useIni, int langId);
    QString operator()(const textbank::NamedText& named) const;
    bool useIni() const { return useIni_; }

private:
    std::span<const KeyedText> texts_;
    bool useIni_;
    std::vector<QString> values_;  // one per text, with useIni
};

// A text of the shared table: with `useIni` the table's entry under `key` as the last dialog
// on the language files left it (the built-in Russian text before any did); otherwise the
// catalogue's text in the user's language.
QString sharedText(const char* key, const textbank::NamedText& named, bool useIni);

// Whether a field's tag lets a tagged dialog offer it: kind 1 filter, 2 sort, 3 find (only the
// low bits count); any other kind gives false.
bool FieldTagAllows(int tag, int kind);

}  // namespace dialogkit
