#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

// The application texts as named constants. Show one with textbank::text or textbank::format:
//
//   core::showMessage(textbank::format(textbank::rstr_fmtmsg_FileIsNotFound, {path}), {},
//                     core::MessageKind::Error);
namespace textbank {
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    extern TEXTBANK_EXPORT const NamedText name;
#include "textbank/ComResources.inc"
#undef TEXTBANK_TEXT
}  // namespace textbank
