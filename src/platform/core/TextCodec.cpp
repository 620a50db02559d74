#include "core/TextCodec.h"

#include "core/Error.h"
#include "Utf8Internal.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace core {
namespace {

const char* iconvName(Codepage cp) {
    switch (cp) {
        case Codepage::Windows1251: return "CP1251";
        case Codepage::Cp866: return "IBM866";
        case Codepage::Latin1: return "ISO-8859-1";
    }
    return "ISO-8859-1";
}

// One iconv descriptor per thread and direction: descriptors keep state and are not
// thread-safe, and opening one per call is needlessly slow for per-field conversions.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Error(ErrorCategory::External, "Text conversion is not available",
                        std::string("iconv_open(") + to + ", " + from + ") failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns false at an unconvertible or broken sequence,
    // leaving `in`/`left` on it.
    bool run(const char*& in, std::size_t& left, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &left, &dst, &room);
            out.append(buf, sizeof buf - room);
            if (rc == std::size_t(-1)) {
                if (errno == E2BIG) continue;
                return false;  // EILSEQ or EINVAL (incomplete at the end)
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& converter(Codepage cp, bool toUtf8) {
    thread_local std::unique_ptr<Converter> cache[3][2];
    std::unique_ptr<Converter>& slot = cache[int(cp)][toUtf8 ? 1 : 0];
    if (!slot)
        slot = toUtf8 ? std::make_unique<Converter>("UTF-8", iconvName(cp))
                      : std::make_unique<Converter>(iconvName(cp), "UTF-8");
    return *slot;
}

[[noreturn]] void fail(const std::string& message, std::size_t offset) {
    throw Error(ErrorCategory::Format, message, "at byte " + std::to_string(offset));
}

}  // namespace

const char* TextCodec::name(Codepage codepage) {
    switch (codepage) {
        case Codepage::Windows1251: return "Windows-1251";
        case Codepage::Cp866: return "CP866";
        case Codepage::Latin1: return "ISO-8859-1";
    }
    return "";
}

bool TextCodec::isValidUtf8(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = detail::utf8SequenceAt(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string TextCodec::fromUtf8(std::string_view utf8, Codepage target, InvalidInput invalid) {
    std::string out;
    out.reserve(utf8.size());
    Converter& c = converter(target, false);
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (!c.run(in, left, out)) {
        const std::size_t offset = utf8.size() - left;
        char32_t cp;
        std::size_t n = detail::utf8SequenceAt(utf8, offset, cp);
        if (invalid == InvalidInput::Throw) {
            if (n == 0) fail("The text is not valid UTF-8", offset);
            fail(std::string("The text has a character that ") + name(target) + " cannot hold",
                 offset);
        }
        out += '?';
        if (n == 0) n = 1;
        in += n;
        left -= n;
    }
    return out;
}

std::string TextCodec::toUtf8(std::string_view bytes, Codepage source, InvalidInput invalid) {
    std::string out;
    out.reserve(bytes.size() * 2);
    Converter& c = converter(source, true);
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!c.run(in, left, out)) {
        if (invalid == InvalidInput::Throw)
            fail(std::string("The text has a byte that is undefined in ") + name(source),
                 bytes.size() - left);
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
    }
    return out;
}

}  // namespace core
