#pragma once

// What a number typed into a number panel of the VAT invoice window means.

#include <cstdint>
#include <string_view>

namespace vatinvoice {

// The longest invoice number with its prefix and suffix.
inline constexpr std::size_t kMaxNumberLength = 20;

struct NumberEntry {
    enum class Kind {
        TooLong,      // prefix, text and suffix together are longer than kMaxNumberLength
        Typed,        // a text number ("12/1"): the next document's number, stored nowhere
        Write,        // the counter's next number becomes `number`
        NotPositive,  // a whole number of 0 or less
        NotANumber,   // no whole number
    };
    Kind kind;
    std::int64_t number = 0;
};

// The entry `text` between the window's prefix and suffix (lengths in characters). A text with
// "/", "-", "_" or "\" that is no whole number is a typed number.
NumberEntry readNumberEntry(std::string_view prefix, std::string_view text,
                            std::string_view suffix);

}  // namespace vatinvoice
