#pragma once

#include <string_view>

namespace textbank {

// Windows primary language ids, as the database and the language files store them.
inline constexpr int kLangRussian = 25;
inline constexpr int kLangEnglish = 9;

// Application texts (captions, hints, messages: names begin with "rstr") follow the user's
// application language; report texts ("rrstr") follow the user's report language.
enum class TextKind { Application, Report };

// One named text of the catalogue: its resource name, the placeholders its format takes
// ("ss" for two "%s", "d" for one "%d", empty for none) and its built-in Russian and English
// forms. Named texts are constants; lookups go through textbank::text and textbank::format.
struct NamedText {
    std::string_view name;
    TextKind kind;
    std::string_view placeholders;
    std::string_view russian;
    std::string_view english;
};

// A module's own application text in one line (use the catalogue's entry when it has the text):
//
//   constexpr auto rstrOutlets = textbank::appText("rstrOutlets", "Точки обслуживания",
//                                                  "Points of sale");
constexpr NamedText appText(std::string_view name, std::string_view russian,
                            std::string_view english) {
    return {name, TextKind::Application, "", russian, english};
}

}  // namespace textbank
