#pragma once

#include "core/core_export.h"

#include <string>
#include <string_view>

namespace core {

// The 8-bit code pages that files and peers of the system still need: dBase files and zip
// entry names (CP866), Windows-1251 texts of older settings and mail bodies, Latin-1.
enum class Codepage { Windows1251, Cp866, Latin1 };

// What to do with input that cannot be converted.
enum class InvalidInput {
    Replace,  // UTF-8 -> 8-bit: "?" for a character the code page lacks and for each broken
              // UTF-8 sequence; 8-bit -> UTF-8: U+FFFD for a byte the code page leaves
              // undefined (0x98 in Windows-1251)
    Throw,    // core::Error (Format); the detail names the byte offset
};

// Conversion between the system's UTF-8 texts and an 8-bit code page, at the byte boundary
// where a file or a peer needs those bytes. Thread-safe.
//
//   std::string bytes = core::TextCodec::fromUtf8("Привет", core::Codepage::Cp866);
//   core::TextCodec::toUtf8(bytes, core::Codepage::Cp866);   // "Привет"
class CORE_EXPORT TextCodec {
public:
    static std::string fromUtf8(std::string_view utf8, Codepage target,
                                InvalidInput invalid = InvalidInput::Replace);
    static std::string toUtf8(std::string_view bytes, Codepage source,
                              InvalidInput invalid = InvalidInput::Replace);
    static bool isValidUtf8(std::string_view text);
    static const char* name(Codepage codepage);  // "Windows-1251", "CP866", "ISO-8859-1"
};

}  // namespace core
