// Feeds the page-file reader both the input as it is and the input with its length and checksum
// made right, so that the fuzzer gets past the checksum into the body.
#include "core/Error.h"
#include "pages/PreparedReport.h"

#include <zlib.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        pages::PreparedReport::deserialize(bytes);
    } catch (const core::Error&) {
    }
    if (bytes.size() >= 20) {
        std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 20);
        std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 20), length));
        for (int i = 0; i < 4; ++i) {
            bytes[12 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
            bytes[16 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
        }
        try {
            pages::PreparedReport::deserialize(bytes);
        } catch (const core::Error&) {
        }
    }
    return 0;
}
