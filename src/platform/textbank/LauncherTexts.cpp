/*
 * Keeps a constant table of both languages and, in each object, a working copy that starts out
 * Russian. translate overwrites that copy once, and clear restores it and allows another
 * translation.
 */
#include "textbank/LauncherTexts.h"

#include "core/Error.h"

namespace textbank {
namespace {

struct Forms {
    std::string_view ru;
    std::string_view en;
};

// A list longer than Count does not compile; a shorter one leaves empty forms at the end.
constexpr std::array<Forms, LauncherTexts::Count> builtIn = {{
#define LAUNCHER_TABLE_TEXT(russian, english) {russian, english},
#include "textbank/LauncherTexts.inc"
#undef LAUNCHER_TABLE_TEXT
}};

const Forms& entry(std::size_t index) {
    if (index >= builtIn.size()) {
        throw core::InternalError("LauncherTexts.text",
                                  "index " + std::to_string(index) + " past the table");
    }
    return builtIn[index];
}

}  // namespace

LauncherTexts::LauncherTexts() {
    clear();
}

const std::string& LauncherTexts::text(std::size_t index) const {
    // Called only for its range check: 45 passes, 46 throws.
    entry(index);
    return texts_[index];
}

std::string_view LauncherTexts::russian(std::size_t index) {
    return entry(index).ru;
}
std::string_view LauncherTexts::english(std::size_t index) {
    return entry(index).en;
}

void LauncherTexts::translate(const std::function<std::string(std::string_view)>& translateRu) {
    if (translated_) return;
    for (std::size_t i = 0; i < Count; ++i) texts_[i] = translateRu(builtIn[i].ru);
    // Set after the loop, so if translateRu throws, the next call starts over from the Russian
    // table.
    translated_ = true;
}

void LauncherTexts::clear() {
    for (std::size_t i = 0; i < Count; ++i) texts_[i] = std::string(builtIn[i].ru);
    translated_ = false;
}

}  // namespace textbank
