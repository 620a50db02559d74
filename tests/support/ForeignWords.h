#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

// A word of the other language in a text a person reads: Cyrillic letters under English; under
// Russian a Latin word that is not a name the system keeps in every language.
inline bool foreign(const std::string& text, bool russian) {
    // Key names, product names and the language menu's names, each in its own language.
    // JRW: the cash-collection system, named so in its service's name. Abbreviations Russian
    // accounting writes in Latin letters (a card's PAN, an RFID tag, a POS, a DOS code page, the
    // Esc key, "online" cards) are its words too; so is XML, a file's kind.
    static const QStringList names = {
        "Oracle", "Home", "GUID", "Tessaron", "Hostshell", "Default", "Alt",    "English", "JRW",
        "ID",     "RFID", "PAN",  "POS",      "DOS",       "Esc",     "online", "XML"};
    // Values in quotes are data (the user's name, the server), and so are a folder's path.
    const QString s = QString::fromStdString(text)
                          .remove(QRegularExpression("'[^']*'"))
                          .remove(QRegularExpression("(?<!\\S)/\\S+"));
    if (!russian) return s != "Русский" && s.contains(QRegularExpression("[\\x{0400}-\\x{04FF}]"));
    auto words = QRegularExpression("[A-Za-z]{2,}").globalMatch(s);
    while (words.hasNext()) {
        const QString word = words.next().captured();
        if (!names.contains(word) && !word.startsWith("Home")) return true;
    }
    return false;
}
