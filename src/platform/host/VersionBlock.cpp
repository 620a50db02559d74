#include "host/VersionBlock.h"

#include <algorithm>
#include <array>

namespace host {
namespace {

// The marker "\x7fTESSVER1\0", kept shifted by one so that this reader's own file does not carry
// it and pass for a version block.
std::array<std::uint8_t, 10> marker() {
    constexpr std::array<std::uint8_t, 10> shifted{0x80, 'U', 'F', 'T', 'T',
                                                   'W',  'F', 'S', '2', 0x01};
    std::array<std::uint8_t, 10> m{};
    std::transform(shifted.begin(), shifted.end(), m.begin(),
                   [](std::uint8_t b) { return std::uint8_t(b - 1); });
    return m;
}

}  // namespace

std::optional<std::map<std::string, std::string>> readVersionBlock(
    std::span<const std::uint8_t> file) {
    const auto m = marker();
    auto at = std::search(file.begin(), file.end(), m.begin(), m.end());
    if (at == file.end()) return std::nullopt;
    at += std::ptrdiff_t(m.size());
    std::map<std::string, std::string> block;
    for (std::size_t entries = 0; entries <= kVersionBlockMaxEntries; ++entries) {
        const auto limit =
            at + std::ptrdiff_t(std::min(kVersionBlockMaxText + 1, std::size_t(file.end() - at)));
        const auto end = std::find(at, limit, std::uint8_t(0));
        if (end == limit) return std::nullopt;  // cut short, or a text longer than any block has
        if (end == at) return block;
        const std::string text(at, end);
        if (const auto eq = text.find('='); eq != std::string::npos)
            block[text.substr(0, eq)] = text.substr(eq + 1);
        at = end + 1;
    }
    return std::nullopt;  // no end within the entries a block may have
}

}  // namespace host
