#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

// The texts of the selection dialogs (the selection base form and Pickerlib.so), kept apart
// from ComResources.h so that a change to them rebuilds only the pickers. Shown like every
// named text (textbank::text, textbank::format).
namespace textbank {
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    extern TEXTBANK_EXPORT const NamedText name;
#include "textbank/PickerResources.inc"
#undef TEXTBANK_TEXT
}  // namespace textbank
