#include "FileText.h"

#include "core/TextCodec.h"

namespace ini::detail {

std::string decodeFileText(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, 3) == bom) bytes.remove_prefix(3);
    if (core::TextCodec::isValidUtf8(bytes)) return std::string(bytes);
    // The one byte Windows-1251 leaves undefined (0x98) becomes U+FFFD; the rest of the file
    // is still read.
    return core::TextCodec::toUtf8(bytes, core::Codepage::Windows1251);
}

}  // namespace ini::detail
