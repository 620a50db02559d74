/*
 * Takes the machine's own formats unless its locale is neutral; then the interface language,
 * probed through CaseMessageTxt, picks the Russian or the English set.
 */
#include "textbank/DisplayFormats.h"

#include "textbank/ComLanguages.h"

#include "core/FormatSettings.h"

#include <cstdlib>
#include <string_view>

namespace textbank {

bool neutralLocale() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        const std::string_view locale(value);
        // The first non-empty variable decides alone: LC_ALL=C is neutral even beside
        // LANG=ru_RU.UTF-8.
        return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    }
    return true;
}

const core::FormatSettings& displayFormats() {
    if (!neutralLocale()) return core::FormatSettings::system();
    return CaseMessageTxt("ru", "en") == "ru" ? core::FormatSettings::ruRU()
                                              : core::FormatSettings::enUS();
}

}  // namespace textbank
