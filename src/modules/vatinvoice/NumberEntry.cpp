/*
 * Sorts a typed invoice number into a NumberEntry kind. Total length is checked first, then the
 * text is read as a whole number; only a text that fails this is searched for separators, so "-5"
 * is NotPositive and not Typed.
 */
#include "NumberEntry.h"

#include "core/TextUtils.h"

#include <charconv>
#include <optional>

namespace vatinvoice {

namespace {

// A whole number as the system's integer reading takes it: an optional sign and digits that
// fit 32 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    // from_chars accepts a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The reading must use up the text, so "12a" gives nothing; 2147483648 overflows and gives
    // nothing either.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

NumberEntry readNumberEntry(std::string_view prefix, std::string_view text,
                            std::string_view suffix) {
    using Kind = NumberEntry::Kind;
    if (core::characterCount(prefix) + core::characterCount(text) + core::characterCount(suffix) >
        kMaxNumberLength)
        return {Kind::TooLong};
    const std::optional<std::int64_t> number = wholeNumber(text);
    if (!number) {
        if (text.find_first_of("/-_\\") != std::string_view::npos) return {Kind::Typed};
        return {Kind::NotANumber};
    }
    if (*number <= 0) return {Kind::NotPositive, *number};
    return {Kind::Write, *number};
}

}  // namespace vatinvoice
