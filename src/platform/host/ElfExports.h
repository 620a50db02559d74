#pragma once

#include "host/host_export.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace host {

// The names a shared library file exports, read from its dynamic symbol table without
// loading it (loading runs the library's start-up code): every defined global, weak or
// unique symbol of default or protected visibility. A file without a dynamic symbol table
// exports nothing.
//
//   auto names = host::elfExports(bytes);
//   bool isModule = names.count("GetServiceList") != 0;
//
// Throws core::Error (Format) for a file that is not a little-endian ELF file of 32 or 64
// bits, or whose tables reach outside the file.
HOST_EXPORT std::set<std::string> elfExports(std::span<const std::uint8_t> file);

}  // namespace host
