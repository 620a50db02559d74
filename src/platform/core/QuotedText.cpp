/*
 * Reads quoted text in two steps: closingQuote finds the end, and quotedText needs that position
 * to unescape what lies between.
 */
#include "core/QuotedText.h"

namespace core {

std::size_t closingQuote(std::string_view text, std::size_t open) {
    const char quote = text[open];
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i;
    }
    return std::string_view::npos;
}

std::string quotedText(std::string_view text, std::size_t open, std::size_t close) {
    const char quote = text[open];
    std::string out;
    out.reserve(close - open);
    for (std::size_t i = open + 1; i < close; ++i) {
        out += text[i];
        // The second quote of a pair is skipped, since the first was already copied.
        if (text[i] == quote) ++i;
    }
    return out;
}

}  // namespace core
