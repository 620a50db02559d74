#pragma once

#include "host/host_export.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace host {

// The version block that the build puts into every library, module and program it makes: a
// marker followed by "key=value" texts (FileDescription, ProductVersion, ProductName, and
// SpecialBuild or PrivateBuild where a build says so), each ended by a zero byte, the block by
// an empty text. Read from the file's bytes without loading it.
//
//   auto block = host::readVersionBlock(bytes);
//   if (block) (*block)["ProductVersion"];   // "5.0.0.0"
//
// Empty for a file without a block or with a block cut short; keys are case-sensitive, a text
// without "=" is skipped, and at most kMaxEntries texts of kMaxText bytes are read.
HOST_EXPORT std::optional<std::map<std::string, std::string>> readVersionBlock(
    std::span<const std::uint8_t> file);

inline constexpr std::size_t kVersionBlockMaxEntries = 32;
inline constexpr std::size_t kVersionBlockMaxText = 1024;

}  // namespace host
