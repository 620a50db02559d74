#pragma once

#include <optional>
#include <string>

namespace ratecard {

// The key filter of the terminal price: a plain number with at most two decimals, never
// negative. Backspace (U+0008) passes; "," and "." become `separator` unless the text is empty,
// the caret stands at its start or it has a separator already; a digit passes except at or
// after the separator when two decimals are there already; every other key is refused.
// Returns the character to type, or nothing when the key is refused. `caret` counts
// characters of `text` (UTF-8 of one byte each: digits and separators).
std::optional<char> priceKey(const std::string& text, std::size_t caret, char key, char separator);

}  // namespace ratecard
