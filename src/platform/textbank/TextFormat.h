#pragma once

#include "textbank/textbank_export.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace textbank {

// One argument of a text format: a text for "%s" or an integer for "%d", "%u" and "%x".
// Numbers that need a locale (amounts, dates) are formatted by the caller and passed as text.
class TEXTBANK_EXPORT FormatArg {
public:
    FormatArg(std::string text) : value_(std::move(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const char* text) : value_(std::string(text)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T number) : value_(static_cast<std::int64_t>(number)) {}

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }
    std::int64_t number() const { return std::get<std::int64_t>(value_); }

private:
    std::variant<std::string, std::int64_t> value_;
};

// The conversions of a format text in order, one letter each ("ss" for "%s ... %s"); "%%" is a
// literal percent sign. Accepted: "%[-][width]s|d|u|x". nullopt for anything else.
TEXTBANK_EXPORT std::optional<std::string> placeholdersOf(std::string_view pattern);

// Formats `pattern` with `args`. A pattern that is not well formed, or arguments that do not match
// its conversions in number and kind, are programming errors: core::InternalError.
//
//   formatChecked("Каталог \"%s\" не создан", {"/tmp/x"});   // Каталог "/tmp/x" не создан
//   formatChecked("%d из %d", {1});                          // throws core::InternalError
TEXTBANK_EXPORT std::string formatChecked(std::string_view pattern,
                                          std::initializer_list<FormatArg> args);

}  // namespace textbank
