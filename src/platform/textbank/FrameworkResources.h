#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

// The messages of the module framework's base windows, kept apart from ComResources.h so that a
// change to them rebuilds only the framework. Shown like every named text (textbank::text,
// textbank::format).
namespace textbank {
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    extern TEXTBANK_EXPORT const NamedText name;
#include "textbank/FrameworkResources.inc"
#undef TEXTBANK_TEXT
}  // namespace textbank
