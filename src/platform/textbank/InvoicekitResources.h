#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

// The texts of the document library Invoicekit.so, kept apart from ComResources.h so that a
// change to them rebuilds only the library. Shown like every named text (textbank::text,
// textbank::format).
namespace textbank {
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    extern TEXTBANK_EXPORT const NamedText name;
#include "textbank/InvoicekitResources.inc"
#undef TEXTBANK_TEXT
}  // namespace textbank
