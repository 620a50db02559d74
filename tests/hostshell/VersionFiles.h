/*
 * Builds version records in memory as byte strings, one layout of 80 bytes with 32-bit numbers and
 * one of 64 bytes with single-byte numbers. Both start from zeros and have the put helpers
 * overwrite fixed offsets; the helpers never grow the string, so it must already reach past the
 * last byte written.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace hostshell::test {

// The bytes of product version files (Data/*.ver) in their two layouts.

inline void putInt32(std::string& bytes, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
}

inline void putDouble(std::string& bytes, std::size_t at, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

inline std::string file80(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c,
                          std::int32_t d, double date) {
    std::string bytes(80, '\0');
    // A name of 52 bytes or more fills the field and leaves no terminating zero.
    std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 52));
    putInt32(bytes, 52, a);
    putInt32(bytes, 56, b);
    putInt32(bytes, 60, c);
    putInt32(bytes, 64, d);
    putInt32(bytes, 68, 777);
    putDouble(bytes, 72, date);
    return bytes;
}

inline std::string file64(const std::string& name, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                          std::uint8_t d, double date) {
    std::string bytes(64, '\0');
    // The name gets 51 bytes here because the four numbers follow at 51 to 54.
    std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 51));
    bytes[51] = char(a);
    bytes[52] = char(b);
    bytes[53] = char(c);
    bytes[54] = char(d);
    putDouble(bytes, 56, date);
    return bytes;
}

}  // namespace hostshell::test
