#pragma once

#include "textbank/textbank_export.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace textbank {

// The launcher's 46 built-in interface texts (listed in LauncherTexts.inc). They hold their Russian
// forms until the first successful login of a run and their translations after it; the English
// forms are those the launcher shows when the built-in language is not Russian.
//
//   textbank::LauncherTexts texts;
//   texts.text(45);                                 // "Конфигурация меню была изменена"
//   texts.translate([&](auto ru) { return bank.TranslateRu(ru); });
class TEXTBANK_EXPORT LauncherTexts {
public:
    static constexpr std::size_t Count = 46;

    LauncherTexts();

    // The current text of entry `index` (Russian or its translation); throws
    // core::InternalError for an index past the table.
    const std::string& text(std::size_t index) const;
    static std::string_view russian(std::size_t index);
    static std::string_view english(std::size_t index);

    // Replaces each entry by its translation, once per run; later calls change nothing.
    void translate(const std::function<std::string(std::string_view russian)>& translateRu);
    bool isTranslated() const { return translated_; }
    // Back to the Russian forms (the end of the program).
    void clear();

private:
    std::array<std::string, Count> texts_;
    bool translated_ = false;
};

}  // namespace textbank
