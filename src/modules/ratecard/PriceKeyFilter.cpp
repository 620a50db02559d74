/*
 * Decides key by key what may be typed into a price, from the text and caret before the key is
 * applied.
 */
#include "PriceKeyFilter.h"

namespace ratecard {

std::optional<char> priceKey(const std::string& text, std::size_t caret, char key, char separator) {
    if (key == '\b') return key;
    const std::size_t at = text.find(separator);
    if (key == ',' || key == '.') {
        if (text.empty() || caret == 0 || at != std::string::npos) return std::nullopt;
        return separator;
    }
    if (key < '0' || key > '9') return std::nullopt;
    // In "12.34" a digit at caret 2 passes, at caret 3 it is refused.
    if (at != std::string::npos && caret > at && text.size() - at - 1 >= 2) return std::nullopt;
    return key;
}

}  // namespace ratecard
