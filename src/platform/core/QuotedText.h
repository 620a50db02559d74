#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>

namespace core {

// Quoted text as SQL, filters and formulas write it: `text[open]` is the quote, and inside the
// quotes a doubled quote stands for one. closingQuote gives the position of the closing quote,
// or npos when the text ends first; quotedText what the quotes from `open` to `close` hold.
//   closingQuote("x = 'it''s' ", 4) -> 10;   quotedText("x = 'it''s' ", 4, 10) -> "it's"
CORE_EXPORT std::size_t closingQuote(std::string_view text, std::size_t open);
CORE_EXPORT std::string quotedText(std::string_view text, std::size_t open, std::size_t close);

}  // namespace core
