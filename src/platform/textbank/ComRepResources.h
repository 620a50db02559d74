#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

// The report texts, those of the report caption groups with them, as named constants; they
// follow the user's report language.
namespace textbank {
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    extern TEXTBANK_EXPORT const NamedText name;
#include "textbank/ComRepResources.inc"
#undef TEXTBANK_TEXT
}  // namespace textbank
