#pragma once

#include "host/host_export.h"

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// A file version "major.minor.release.build". Versions are compared number by number, so
// "10.0.0.0" is newer than "4.0.1.0" (a comparison of the texts would say otherwise).
struct HOST_EXPORT FileVersion {
    std::array<unsigned, 4> parts{};

    // One to four dot-separated decimal numbers, blanks around the text ignored; missing
    // numbers count as 0. Empty for anything else.
    static std::optional<FileVersion> parse(std::string_view text);
    std::string text() const;

    auto operator<=>(const FileVersion&) const = default;
};

// Whether `actual` is at least `required`; false when either is not a version.
HOST_EXPORT bool isVersionAtLeast(std::string_view actual, std::string_view required);

}  // namespace host
