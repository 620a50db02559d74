/*
 * Converts text between UTF-8 and three 8-bit code pages through iconv, and checks UTF-8 with a
 * decoder of its own. Both directions fetch a cached converter and let it run until it stops at
 * input it cannot convert; then they throw, or write a substitute, step past that input and run
 * again. The output and the input position carry over between these rounds. When writing to a code
 * page, the decoder also tells a broken sequence from a character the page lacks.
 */
#include "core/TextCodec.h"

#include "core/Error.h"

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

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is broken (overlong forms,
// surrogates and values above U+10FFFF count as broken).
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned int min, cp;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    // Must come before the loop, which reads p[1] to p[n - 1] without looking at the end of the
    // text.
    if (left < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // `min` is the smallest value that needs n bytes. The bytes C0 80 decode to 0, below 0x80, so
    // this overlong form is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// One iconv descriptor per thread and direction: descriptors keep state and are not
// thread-safe, and opening one per call is needlessly slow for per-field conversions.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor does not
        // run, so that value never reaches iconv_close.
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
        // Returns the descriptor to its initial state, because it is reused and an earlier run may
        // have stopped at an error.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &left, &dst, &room);
            // Appended before the result is checked: what was converted ahead of a failure is
            // still wanted.
            out.append(buf, sizeof buf - room);
            if (rc == std::size_t(-1)) {
                // The buffer is full, not the input bad. iconv has already advanced `in` and
                // `left`, so the next pass goes on from there with an empty buffer.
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
    // The first index is the numeric value of Codepage, so a new code page needs a larger array as
    // well as a name in iconvName.
    thread_local std::unique_ptr<Converter> cache[3][2];
    std::unique_ptr<Converter>& slot = cache[int(cp)][toUtf8 ? 1 : 0];
    // If the constructor throws, the slot stays empty and the next call tries again.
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
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        const std::size_t n = utf8SequenceLength(p, left);
        if (n == 0) return false;
        p += n;
        left -= n;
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
        // 0 means broken UTF-8; otherwise it is the length of a sound character that the target
        // page cannot hold, to be skipped whole.
        std::size_t n = utf8SequenceLength(reinterpret_cast<const unsigned char*>(in), left);
        if (invalid == InvalidInput::Throw) {
            if (n == 0) fail("The text is not valid UTF-8", offset);
            fail(std::string("The text has a character that ") + name(target) + " cannot hold",
                 offset);
        }
        out += '?';
        // Moving a single byte past broken input keeps a good character right behind it, and
        // `left` shrinks in each round, so the loop ends.
        if (n == 0) n = 1;
        in += n;
        left -= n;
    }
    return out;
}

std::string TextCodec::toUtf8(std::string_view bytes, Codepage source, InvalidInput invalid) {
    std::string out;
    // Cyrillic letters take two bytes each in UTF-8; the string still grows if longer characters
    // need more.
    out.reserve(bytes.size() * 2);
    Converter& c = converter(source, true);
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!c.run(in, left, out)) {
        if (invalid == InvalidInput::Throw)
            fail(std::string("The text has a byte that is undefined in ") + name(source),
                 bytes.size() - left);
        // U+FFFD in UTF-8. It replaces one input byte, as each character is one byte in these code
        // pages.
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
    }
    return out;
}

}  // namespace core
