#pragma once

#include "mail/mail_export.h"

#include <string>
#include <string_view>

// The character set of outgoing letters and the encoding of their non-Latin header texts.
// Letters always declare the workstation's default set: Windows-1251 on a Russian or Ukrainian
// locale, ISO-8859-1 elsewhere; header texts are Base64 encoded words in a Cyrillic set and
// quoted-printable ones otherwise.
namespace mail {

// One of "Windows-1251", "koi8-r", "koi8-u", "ISO-8859-5", "ibm866", "KOI8-WIN", "WIN-KOI8",
// compared without regard to case.
MAIL_EXPORT bool IsCyrillicCharset(std::string_view name);
// "Windows-1251" when the locale (LC_ALL, LC_CTYPE, LANG) is Russian or Ukrainian, else
// "ISO-8859-1".
MAIL_EXPORT std::string GetDefaultCharset();
// A name that is empty after trimming becomes GetDefaultCharset().
MAIL_EXPORT void CheckCharset(std::string& name);
// CheckCharset on name, then 'B' for a Cyrillic set, else 'Q'.
MAIL_EXPORT void GetHeaderEncoding(char& encoding, std::string& name);

// The bytes of a UTF-8 text in the given set (Windows-1251 or ISO-8859-1; other names are
// treated as ISO-8859-1); a character the set lacks becomes "?".
MAIL_EXPORT std::string toCharset(std::string_view utf8, std::string_view charset);

}  // namespace mail
