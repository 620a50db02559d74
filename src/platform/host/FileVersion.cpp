/*
 * Turns dotted version texts into four numbers and back, so that versions compare by value; a text
 * that does not parse makes isVersionAtLeast false.
 */
#include "host/FileVersion.h"

#include <charconv>

namespace host {

std::optional<FileVersion> FileVersion::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    FileVersion version;
    std::size_t index = 0;
    for (;;) {
        // A fifth number is refused: "1.2.3.4.5" is no version.
        if (index == version.parts.size()) return std::nullopt;
        auto dot = text.find('.');
        auto piece = text.substr(0, dot);
        // Catches "4..1" and also a trailing dot, which leaves an empty rest for the next round.
        if (piece.empty()) return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Refuses a number too large for unsigned and a piece with trailing characters, such as
        // "1a".
        if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        version.parts[index++] = value;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return version;
}

std::string FileVersion::text() const {
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

bool isVersionAtLeast(std::string_view actual, std::string_view required) {
    auto a = FileVersion::parse(actual);
    auto r = FileVersion::parse(required);
    return a && r && *a >= *r;
}

}  // namespace host
