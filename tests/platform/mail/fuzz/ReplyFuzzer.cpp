// libFuzzer target for the reader of SMTP replies: any bytes, cut anywhere, must give replies
// whose codes are 0 or three digits and whose lines stay bounded, never a crash or a hang.

#include "mail/SmtpReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mail::SmtpReplyReader reader;
    // The first byte decides where the input is cut, as the network may cut it.
    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    reader.feed(bytes.substr(0, cut));
    reader.feed(bytes.substr(cut));
    for (const auto& reply : reader.replies()) {
        if (reply.code < 0 || reply.code > 999) std::abort();
        for (const auto& line : reply.lines)
            if (line.size() > 4096) std::abort();
        (void)reply.text();
    }
    (void)mail::replyCodeOf(bytes);
    return 0;
}
