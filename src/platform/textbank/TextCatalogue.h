#pragma once

#include "textbank/NamedText.h"
#include "textbank/textbank_export.h"

#include <span>
#include <string_view>

namespace textbank {

// Every named text of the system, application and report texts alike, for lookups by resource
// name (language files are keyed by it) and by Russian text (free texts of forms that happen to
// be the Russian form of a named text get its built-in English).
class TEXTBANK_EXPORT TextCatalogue {
public:
    static std::span<const NamedText* const> all();
    // Null when no text has that name (exact comparison).
    static const NamedText* findByName(std::string_view name);
    // The first text of the kind whose Russian form is exactly `russian`; null when none.
    static const NamedText* findByRussian(TextKind kind, std::string_view russian);
};

}  // namespace textbank
