/*
 * Expands the launcher's list into a static array of pointers, so the returned span stays valid
 * throughout the run.
 */
#include "textbank/LauncherResources.h"

namespace textbank {

std::span<const LauncherText* const> launcherTexts() {
    static constexpr const LauncherText* all[] = {
#define LAUNCHER_TEXT(id, key, kind, placeholders, russian, english) &launcher::id,
#include "textbank/LauncherResources.inc"
#undef LAUNCHER_TEXT
    };
    return all;
}

}  // namespace textbank
