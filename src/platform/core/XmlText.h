#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>

namespace core {

// Texts made fit for an XML 1.0 document, the one place the system's writers of XML (the
// spreadsheet and the Word document) decide what XML cannot hold: a C0 control other than tab,
// line feed and carriage return, a byte that starts no well-formed UTF-8 sequence, an encoded
// surrogate, U+FFFE and U+FFFF. No XML 1.0 reader takes them, not even as "&#11;".
//
//   Spreadsheet  the text as element content or an attribute value: "&", "<", ">" and '"'
//                escaped; a control in the spreadsheet's own "_xHHHH_" escape, which its readers
//                turn back into the character (and the "_" of a literal "_xHHHH_" escaped as
//                "_x005F_", so the text reads back as it was); the rest replaced by U+FFFD.
//   Characters   only the characters, for an XML library that escapes markup itself: a control
//                becomes a blank, the rest U+FFFD.
//
//   core::appendXmlText(out, "a\vb<", core::XmlTextForm::Spreadsheet);  // "a_x000B_b&lt;"
//   core::xmlText("a\vb", core::XmlTextForm::Characters);                // "a b"
enum class XmlTextForm { Spreadsheet, Characters };

CORE_EXPORT void appendXmlText(std::string& out, std::string_view text, XmlTextForm form);
CORE_EXPORT std::string xmlText(std::string_view text, XmlTextForm form);

// True when text[i] begins the spreadsheet's escape of one UTF-16 unit: "_x", four hex digits,
// "_".
CORE_EXPORT bool isSpreadsheetEscape(std::string_view text, std::size_t i);

}  // namespace core
