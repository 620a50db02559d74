#pragma once

#include <QString>

#include <map>
#include <vector>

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

// Whether a field's tag lets a tagged dialog offer it: kind 1 filter, 2 sort, 3 find (only the
// low bits count); any other kind gives false.
bool FieldTagAllows(int tag, int kind);

}  // namespace dialogkit
