#pragma once

#include "mail/mail_export.h"

#include <string>
#include <string_view>
#include <vector>

// The character set of outgoing letters and the encoding of their non-Latin header texts.
// A letter is written in the workstation's default set (Windows-1251 on a Russian or Ukrainian
// locale, ISO-8859-1 elsewhere) or else the caller's, the first that holds every character of
// it, else in UTF-8: no character is ever replaced. Header texts are Base64 encoded words in a
// Cyrillic set and in UTF-8, quoted-printable ones otherwise.
namespace mail {

// One of "Windows-1251", "koi8-r", "koi8-u", "ISO-8859-5", "ibm866", "KOI8-WIN", "WIN-KOI8",
// compared without regard to case.
MAIL_EXPORT bool IsCyrillicCharset(std::string_view name);
// "Windows-1251" when the locale (LC_ALL, LC_CTYPE, LANG) is Russian or Ukrainian, else
// "ISO-8859-1".
MAIL_EXPORT std::string GetDefaultCharset();
// A name that is empty after trimming becomes GetDefaultCharset().
MAIL_EXPORT void CheckCharset(std::string& name);
// CheckCharset on name, then 'B' for a Cyrillic set and UTF-8, else 'Q'.
MAIL_EXPORT void GetHeaderEncoding(char& encoding, std::string& name);
MAIL_EXPORT bool isUtf8(std::string_view name);

// The set a letter of these UTF-8 texts is written in: GetDefaultCharset(), else `fallback`
// (the caller's), the first of them that holds every character; else "UTF-8".
MAIL_EXPORT std::string letterCharset(std::string_view fallback,
                                      const std::vector<std::string_view>& texts);

// The bytes of a UTF-8 text in the given set (UTF-8, Windows-1251 or ISO-8859-1; other names
// are treated as ISO-8859-1); a character the set lacks becomes "?".
MAIL_EXPORT std::string toCharset(std::string_view utf8, std::string_view charset);

}  // namespace mail
