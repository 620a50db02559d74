// A baseline JPEG writer made for page pictures: mostly white paper, black or grey text, thin
// lines. The file is what libjpeg writes at its defaults (JFIF, quality 75 tables, the standard
// Huffman codes, 4:2:0), so readers see no difference; the work is what changes:
// - a 16 x 16 unit of one colour has only DC terms, known without a transform, and after the
//   first such unit its 32 bits are a fixed pattern;
// - a unit of grey pixels has flat colour difference blocks (Cb = Cr = 128 exactly), so only its
//   luminance blocks need a transform, and a flat 8 x 8 block inside a unit needs none;
// - the other blocks take a float AAN transform whose output scale is folded into the
//   quantisation, written as plain loops over eight lanes so that the compiler vectorises them.
#include "pageglance/JpegEncoder.h"

#include "core/Error.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pageglance {

namespace {

// Zig-zag position -> natural (row-major) position in an 8 x 8 block.
constexpr std::array<std::uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard (natural order), scaled for quality 75 below.
constexpr std::array<std::uint8_t, 64> kLuminanceBase = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<std::uint8_t, 64> kChrominanceBase = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The standard Huffman codes: the count of codes of each length 1..16, then the symbols.
struct HuffmanSpec {
    std::array<std::uint8_t, 16> counts;
    std::vector<std::uint8_t> symbols;
};

const HuffmanSpec kLuminanceDc{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanSpec kChrominanceDc{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffmanSpec kLuminanceAc{
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
     0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
     0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
     0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
     0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
     0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
     0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
     0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
     0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
     0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
const HuffmanSpec kChrominanceAc{
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
     0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
     0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
     0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
     0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
     0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
     0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
     0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
     0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
     0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};

// The code of each symbol, its bits right-aligned.
struct HuffmanCodes {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
    // code << 8 | length, one load in the coder's inner loop.
    std::array<std::uint32_t, 256> codeAndLength{};

    explicit HuffmanCodes(const HuffmanSpec& spec) {
        unsigned next = 0;
        std::size_t k = 0;
        for (int bits = 1; bits <= 16; ++bits) {
            for (int i = 0; i < spec.counts[std::size_t(bits - 1)]; ++i, ++k, ++next) {
                code[spec.symbols[k]] = static_cast<std::uint16_t>(next);
                length[spec.symbols[k]] = static_cast<std::uint8_t>(bits);
            }
            next <<= 1;
        }
        for (std::size_t i = 0; i < 256; ++i)
            codeAndLength[i] = std::uint32_t(code[i]) << 8 | length[i];
    }
};

// AAN's output of frequency k is the true coefficient times kAanScale[k] * sqrt(8).
constexpr std::array<double, 8> kAanScale = {1.0, 1.387039845, 1.306562965, 1.175875602,
                                             1.0, 0.785694958, 0.541196100, 0.275899379};

struct Tables {
    // Quantisation steps in natural order, as written in the file (quality 75).
    std::array<std::uint8_t, 64> luminanceSteps, chrominanceSteps;
    // The factors that take the transform's output to quantised values, in zig-zag order.
    alignas(32) std::array<float, 64> luminanceFactors, chrominanceFactors;
    // Zig-zag position -> position in the transposed layout.
    std::array<std::uint8_t, 64> zigzagTransposed;
    HuffmanCodes luminanceDc{kLuminanceDc}, chrominanceDc{kChrominanceDc};
    HuffmanCodes luminanceAc{kLuminanceAc}, chrominanceAc{kChrominanceAc};

    Tables() {
        // libjpeg's scaling of the example tables: quality 75 is 50 %, rounded, 1 to 255.
        constexpr int kScale = 200 - 2 * 75;
        const auto scale = [](const std::array<std::uint8_t, 64>& base) {
            std::array<std::uint8_t, 64> steps{};
            for (std::size_t i = 0; i < 64; ++i)
                steps[i] =
                    static_cast<std::uint8_t>(std::clamp((base[i] * kScale + 50) / 100, 1, 255));
            return steps;
        };
        luminanceSteps = scale(kLuminanceBase);
        chrominanceSteps = scale(kChrominanceBase);
        for (std::size_t i = 0; i < 64; ++i) {
            const std::size_t natural = kZigzag[i];
            const double aan = kAanScale[natural / 8] * kAanScale[natural % 8] * 8.0;
            luminanceFactors[i] = float(1.0 / (luminanceSteps[natural] * aan));
            chrominanceFactors[i] = float(1.0 / (chrominanceSteps[natural] * aan));
        }
        for (std::size_t i = 0; i < 64; ++i)
            zigzagTransposed[i] = static_cast<std::uint8_t>(kZigzag[i] % 8 * 8 + kZigzag[i] / 8);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// Bits into bytes, a 0x00 stuffed after every 0xFF as the entropy-coded data requires. The
// caller makes room (ensureRoom) before each unit. It is a small value: the block coder works on
// a copy in registers and stores it back.
class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char>& out)
        : out_(&out), begin_(out.data()), next_(out.data() + out.size()) {}

    void ensureRoom(std::size_t bytes) {
        const auto used = static_cast<std::size_t>(next_ - begin_);
        if (out_->size() - used >= bytes) return;
        out_->resize(std::max(out_->size() * 2, used + bytes));
        begin_ = out_->data();
        next_ = begin_ + used;
    }

    // `bits` holds `count` (at most 32) bits, right-aligned, nothing above them.
    void put(std::uint32_t bits, int count) {
        accumulator_ = accumulator_ << count | bits;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            writeWord(static_cast<std::uint32_t>(accumulator_ >> pending_));
        }
    }

    // Pads the last byte with one bits and returns the size written.
    std::size_t finish() {
        const int pad = (8 - pending_ % 8) % 8;
        accumulator_ = accumulator_ << pad | ((1u << pad) - 1);
        pending_ += pad;
        while (pending_ > 0) {
            pending_ -= 8;
            writeByte(static_cast<unsigned char>(accumulator_ >> pending_));
        }
        return static_cast<std::size_t>(next_ - begin_);
    }

private:
    void writeByte(unsigned char byte) {
        *next_++ = byte;
        if (byte == 0xFF) *next_++ = 0;
    }

    void writeWord(std::uint32_t word) {
        // Some byte is 0xFF exactly when some byte of the complement is zero.
        const std::uint32_t inverse = ~word;
        if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {
            const unsigned char bytes[4] = {
                static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
                static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
            std::memcpy(next_, bytes, 4);
            next_ += 4;
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            writeByte(static_cast<unsigned char>(word >> shift));
    }

    std::vector<unsigned char>* out_;
    unsigned char* begin_;
    unsigned char* next_;
    std::uint64_t accumulator_ = 0;
    int pending_ = 0;
};

// A value's magnitude category and its bits as the entropy coder writes them (a negative value
// as its one's complement in that many bits).
struct Magnitude {
    int category;
    std::uint32_t bits;
};

inline Magnitude magnitude(int value) {
    const int sign = value >> 31;
    const auto absolute = static_cast<unsigned>((value ^ sign) - sign);
    const int category = static_cast<int>(std::bit_width(absolute));
    return {category, static_cast<unsigned>(value + sign) & ((1u << category) - 1)};
}

inline int roundHalfAway(float value) {
    return static_cast<int>(value + (value < 0 ? -0.5f : 0.5f));
}

// One 8 x 8 block of samples minus 128, row-major; the transform replaces it in place by its
// coefficients transposed (frequency (v, u) at u * 8 + v), which the tables take into account.
using Block = std::array<float, 64>;

// The 1-D AAN transform of the eight sequences a[0][i] .. a[7][i], one per lane i.
inline void aan(Block& a) {
    for (std::size_t i = 0; i < 8; ++i) {
        const float t0 = a[0 * 8 + i] + a[7 * 8 + i], t7 = a[0 * 8 + i] - a[7 * 8 + i];
        const float t1 = a[1 * 8 + i] + a[6 * 8 + i], t6 = a[1 * 8 + i] - a[6 * 8 + i];
        const float t2 = a[2 * 8 + i] + a[5 * 8 + i], t5 = a[2 * 8 + i] - a[5 * 8 + i];
        const float t3 = a[3 * 8 + i] + a[4 * 8 + i], t4 = a[3 * 8 + i] - a[4 * 8 + i];

        const float e10 = t0 + t3, e13 = t0 - t3;
        const float e11 = t1 + t2, e12 = t1 - t2;
        a[0 * 8 + i] = e10 + e11;
        a[4 * 8 + i] = e10 - e11;
        const float z1 = (e12 + e13) * 0.707106781f;
        a[2 * 8 + i] = e13 + z1;
        a[6 * 8 + i] = e13 - z1;

        const float o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
        const float z5 = (o10 - o12) * 0.382683433f;
        const float z2 = 0.541196100f * o10 + z5;
        const float z4 = 1.306562965f * o12 + z5;
        const float z3 = o11 * 0.707106781f;
        const float z11 = t7 + z3, z13 = t7 - z3;
        a[5 * 8 + i] = z13 + z2;
        a[3 * 8 + i] = z13 - z2;
        a[1 * 8 + i] = z11 + z4;
        a[7 * 8 + i] = z11 - z4;
    }
}

inline void forwardDct(Block& block) {
    aan(block);  // down each column
    Block t;
    for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t c = 0; c < 8; ++c) t[c * 8 + r] = block[r * 8 + c];
    aan(t);  // along each row
    block = t;
}

// One colour component's coder state: its tables and the previous block's DC.
struct Component {
    const std::array<float, 64>* factors;
    const HuffmanCodes* dc;
    const HuffmanCodes* ac;
    int previousDc = 0;
};

inline void writeDc(BitWriter& out, Component& c, int dc) {
    const Magnitude m = magnitude(dc - c.previousDc);
    c.previousDc = dc;
    out.put(std::uint32_t(c.dc->code[std::size_t(m.category)]) << m.category | m.bits,
            c.dc->length[std::size_t(m.category)] + m.category);
}

inline void writeEndOfBlock(BitWriter& out, const Component& c) {
    out.put(c.ac->code[0], c.ac->length[0]);
}

// A block of one value (samples minus 128): only its DC term.
inline void writeFlatBlock(BitWriter& out, Component& c, float sample) {
    writeDc(out, c, roundHalfAway(sample * 64.0f * (*c.factors)[0]));
    writeEndOfBlock(out, c);
}

// The entropy-coded bits of a block's AC terms (end of block included), 32 to a word, first bit
// highest, the last `tailCount` bits in `tail`.
struct AcBits {
    std::array<std::uint32_t, 56> words;
    int wordCount = 0;
    std::uint32_t tail = 0;
    int tailCount = 0;
};

inline void writeAcBits(BitWriter& writer, const AcBits& ac) {
    BitWriter out = writer;
    for (int i = 0; i < ac.wordCount; ++i) out.put(ac.words[std::size_t(i)], 32);
    if (ac.tailCount) out.put(ac.tail, ac.tailCount);
    writer = out;
}

// Transforms and quantises a block, codes its AC terms into `ac` and returns its quantised DC.
int codeBlock(const Component& c, Block& block, AcBits& ac) {
    forwardDct(block);
    const auto& order = tables().zigzagTransposed;
    alignas(16) std::array<float, 64> zigzag;
    for (std::size_t i = 0; i < 64; ++i) zigzag[i] = block[order[i]];
    // Each quantised coefficient's magnitude category and bits (see magnitude()), for all 64 at
    // once: the category from the exponent of its magnitude as a float, 2 ^ category likewise.
    const float* factors = c.factors->data();
    alignas(16) std::array<std::int32_t, 64> values, categories, bits;
    alignas(16) std::array<std::uint8_t, 64> isSet;
    for (std::size_t i = 0; i < 64; ++i) {
        const float scaled = zigzag[i] * factors[i];
        const auto value = static_cast<std::int32_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
        const std::int32_t sign = value >> 31;
        const std::int32_t absolute = (value ^ sign) - sign;
        const std::int32_t exponent =
            static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(float(absolute)) >> 23);
        const std::int32_t category = std::max(exponent - 126, 0);
        const auto power = static_cast<std::int32_t>(
            std::bit_cast<float>(static_cast<std::uint32_t>(category + 127) << 23));
        values[i] = value;
        categories[i] = category;
        bits[i] = (value + sign) & (power - 1);
        isSet[i] = value != 0;
    }
    // The bytes of isSet gathered eight at a time into a bit mask.
    std::uint64_t nonZero = 0;
    for (std::size_t i = 0; i < 64; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, isSet.data() + i, 8);
        if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
        nonZero |= (eight * 0x0102040810204080u) >> 56 << i;
    }
    nonZero &= ~std::uint64_t(1);
    const std::uint32_t* codes = c.ac->codeAndLength.data();
    std::uint64_t accumulator = 0;
    int pending = 0, words = 0;
    const auto put = [&](std::uint32_t value, int count) {
        accumulator = accumulator << count | value;
        pending += count;
        if (pending >= 32) {
            pending -= 32;
            ac.words[std::size_t(words++)] = static_cast<std::uint32_t>(accumulator >> pending);
        }
    };
    int last = 0;
    while (nonZero) {
        const int at = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        int run = at - last - 1;
        for (; run >= 16; run -= 16) put(codes[0xF0] >> 8, int(codes[0xF0] & 0xFF));
        const auto k = std::size_t(at);
        const std::uint32_t code = codes[std::size_t(run << 4 | categories[k])];
        put((code >> 8) << categories[k] | std::uint32_t(bits[k]),
            int(code & 0xFF) + categories[k]);
        last = at;
    }
    if (last != 63) put(codes[0] >> 8, int(codes[0] & 0xFF));
    ac.wordCount = words;
    ac.tailCount = pending;
    ac.tail = static_cast<std::uint32_t>(accumulator & ((std::uint64_t(1) << pending) - 1));
    return values[0];
}

void writeBlock(BitWriter& out, Component& c, Block& block) {
    AcBits ac;
    const int dc = codeBlock(c, block, ac);
    writeDc(out, c, dc);
    writeAcBits(out, ac);
}

// The coded luminance blocks of grey pixels this thread has met, by their pixels: a page of
// text repeats its glyphs at the same places of the 8 x 8 grid, row after row and page after
// page, and a repeated block is then copied instead of transformed and coded again. Bounded:
// full, it starts again empty (about 650 kB a thread).
class BlockCache {
public:
    using Key = std::array<std::uint8_t, 64>;

    struct Entry {
        Key key;
        std::uint32_t hash;
        int dc;
        AcBits ac;
    };

    static std::uint32_t hashOf(const Key& key) {
        std::uint64_t h = 0;
        for (std::size_t i = 0; i < 64; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            h = (h ^ word) * 0x9E3779B97F4A7C15u;
        }
        return static_cast<std::uint32_t>(h >> 32);
    }

    // The entry of `key`, or null.
    const Entry* find(const Key& key, std::uint32_t hash) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t s = hash & kSlotMask;; s = (s + 1) & kSlotMask) {
            const std::int32_t at = slots_[s];
            if (at < 0) return nullptr;
            const Entry& e = entries_[std::size_t(at)];
            if (e.hash == hash && e.key == key) return &e;
        }
    }

    void add(const Key& key, std::uint32_t hash, int dc, const AcBits& ac) {
        if (slots_.empty() || entries_.size() == kMaxEntries) {
            slots_.assign(kSlotMask + 1, -1);
            entries_.clear();
            entries_.reserve(kMaxEntries);
        }
        std::size_t s = hash & kSlotMask;
        while (slots_[s] >= 0) s = (s + 1) & kSlotMask;
        slots_[s] = static_cast<std::int32_t>(entries_.size());
        entries_.push_back({key, hash, dc, ac});
    }

private:
    static constexpr std::size_t kMaxEntries = 2048;
    static constexpr std::size_t kSlotMask = 4 * kMaxEntries - 1;
    std::vector<Entry> entries_;
    std::vector<std::int32_t> slots_;
};

thread_local BlockCache blockCache;

// Samples minus 128 of a pixel 0x..RRGGBB.
inline float luminance(std::uint32_t p) {
    return 0.299f * float(p >> 16 & 0xFF) + 0.587f * float(p >> 8 & 0xFF) +
           0.114f * float(p & 0xFF) - 128.0f;
}
inline float blueDifference(float r, float g, float b) {
    return -0.168735892f * r - 0.331264108f * g + 0.5f * b;
}
inline float redDifference(float r, float g, float b) {
    return 0.5f * r - 0.418687589f * g - 0.081312411f * b;
}

// The pixels of a 16 x 16 unit as its four 8 x 8 luminance blocks one after the other (top left,
// top right, bottom left, bottom right), each row-major, so that every loop over a block runs
// over 64 pixels in a row and vectorises.
using Unit = std::array<std::uint32_t, 256>;

inline std::size_t unitIndex(std::size_t row, std::size_t column) {
    return (row / 8 * 2 + column / 8) * 64 + row % 8 * 8 + column % 8;
}

// The bits in which some of `count` pixels differ from the first, and in which some pixel's red
// differs from its green or its green from its blue (bits 8..15 and 0..7).
struct Variation {
    std::uint32_t fromFirst = 0, fromGrey = 0;
};

inline Variation variation(const std::uint32_t* pixels, std::size_t count) {
    Variation v;
    const std::uint32_t first = pixels[0];
    for (std::size_t i = 0; i < count; ++i) {
        v.fromFirst |= pixels[i] ^ first;
        v.fromGrey |= pixels[i] ^ pixels[i] >> 8;
    }
    v.fromFirst &= 0xFFFFFF;
    v.fromGrey &= 0xFFFF;
    return v;
}

// Sets varies[i] to the bits in which the 16 rows differ from the first at column left + i, for
// `count` (at most 64) columns. Column by column, so that the compiler vectorises it across
// columns with nothing stored but the result.
inline void columnsVariation(const std::array<const std::uint32_t*, 16>& rows, std::size_t left,
                             std::size_t count, std::array<std::uint32_t, 64>& varies) {
    std::array<const std::uint32_t*, 16> at;
    for (std::size_t r = 0; r < 16; ++r) at[r] = rows[r] + left;
    std::array<std::uint32_t, 64> v{};
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint32_t top = at[0][x];
        std::uint32_t differs = 0;
        for (std::size_t r = 1; r < 16; ++r) differs |= at[r][x] ^ top;
        v[x] = differs;
    }
    varies = v;
}

// Whether 16 columns of a band are all of the colour `first`, given their top pixels and how
// each column varies.
inline bool isOneColour(const std::uint32_t* top, const std::uint32_t* varies,
                        std::uint32_t first) {
    std::uint32_t differs = 0;
    for (std::size_t c = 0; c < 16; ++c) differs |= varies[c] | (top[c] ^ first);
    return (differs & 0xFFFFFF) == 0;
}

// The encoder of one picture: markers, then the scan unit by unit.
class Encoder {
public:
    Encoder(const QImage& image, std::vector<unsigned char>& out) : image_(image), out_(out) {}

    std::size_t run() {
        writeHeaders();
        BitWriter bits(out_);
        const Tables& t = tables();
        Component y{&t.luminanceFactors, &t.luminanceDc, &t.luminanceAc};
        Component cb{&t.chrominanceFactors, &t.chrominanceDc, &t.chrominanceAc};
        Component cr = cb;
        const int width = image_.width(), height = image_.height();
        std::array<const std::uint32_t*, 16> rows{};
        Unit unit;
        // The bits of a unit of one colour after one of that colour: every DC difference 0.
        const std::uint32_t sameFlat = flatPattern(y, cb);
        const int sameFlatLength =
            4 * (y.dc->length[0] + y.ac->length[0]) + 2 * (cb.dc->length[0] + cb.ac->length[0]);
        // Where each column of a band of 16 rows differs from its top pixel, for four units at
        // once: most units of a page are paper, and this finds them in a pass over the rows.
        std::array<std::uint32_t, 64> columnVaries;
        const int wholeUnitsWidth = width / 16 * 16;
        for (int top = 0; top < height; top += 16) {
            for (std::size_t r = 0; r < 16; ++r)
                rows[r] = reinterpret_cast<const std::uint32_t*>(
                    image_.constScanLine(std::min(top + int(r), height - 1)));
            for (int left = 0; left < width; left += 16) {
                if (left % 64 == 0 && left < wholeUnitsWidth)
                    columnsVariation(rows, std::size_t(left),
                                     std::size_t(std::min(64, wholeUnitsWidth - left)),
                                     columnVaries);
                bits.ensureRoom(kMaxUnitBytes);
                const std::uint32_t first = rows[0][left];
                if (left < wholeUnitsWidth &&
                    isOneColour(rows[0] + left, columnVaries.data() + left % 64, first)) {
                    writeFlatUnit(bits, y, cb, cr, first, sameFlat, sameFlatLength);
                    continue;
                }
                if (left < wholeUnitsWidth) {
                    for (std::size_t r = 0; r < 8; ++r) {
                        const std::uint32_t* upper = rows[r] + left;
                        const std::uint32_t* lower = rows[r + 8] + left;
                        std::memcpy(&unit[r * 8], upper, 8 * 4);
                        std::memcpy(&unit[64 + r * 8], upper + 8, 8 * 4);
                        std::memcpy(&unit[128 + r * 8], lower, 8 * 4);
                        std::memcpy(&unit[192 + r * 8], lower + 8, 8 * 4);
                    }
                } else {
                    // A unit over the right edge repeats the last column.
                    for (std::size_t r = 0; r < 16; ++r)
                        for (std::size_t c = 0; c < 16; ++c)
                            unit[unitIndex(r, c)] = rows[r][std::min(left + int(c), width - 1)];
                    if (variation(unit.data(), unit.size()).fromFirst == 0) {
                        writeFlatUnit(bits, y, cb, cr, unit[0], sameFlat, sameFlatLength);
                        continue;
                    }
                }
                if (!writeGreyUnit(bits, y, cb, cr, unit)) writeColourUnit(bits, y, cb, cr, unit);
            }
        }
        bits.ensureRoom(16);
        std::size_t size = bits.finish();
        out_[size++] = 0xFF;
        out_[size++] = 0xD9;
        return size;
    }

private:
    // Six blocks of 63 coefficients of at most 16 + 10 bits and a DC, every byte stuffed.
    static constexpr std::size_t kMaxUnitBytes = 6 * 2 * (64 * 27 / 8 + 1) + 16;

    static std::uint32_t flatPattern(const Component& y, const Component& c) {
        std::uint32_t pattern = 0;
        const auto add = [&](unsigned code, int length) { pattern = pattern << length | code; };
        for (int i = 0; i < 4; ++i) {
            add(y.dc->code[0], y.dc->length[0]);
            add(y.ac->code[0], y.ac->length[0]);
        }
        for (int i = 0; i < 2; ++i) {
            add(c.dc->code[0], c.dc->length[0]);
            add(c.ac->code[0], c.ac->length[0]);
        }
        return pattern;
    }

    void writeFlatUnit(BitWriter& bits, Component& y, Component& cb, Component& cr,
                       std::uint32_t colour, std::uint32_t sameFlat, int sameFlatLength) {
        colour &= 0xFFFFFF;
        if (colour != flatColour_) {
            flatColour_ = colour;
            const float r = float(colour >> 16), g = float(colour >> 8 & 0xFF),
                        b = float(colour & 0xFF);
            flatY_ = roundHalfAway(luminance(colour) * 64.0f * (*y.factors)[0]);
            flatCb_ = roundHalfAway(blueDifference(r, g, b) * 64.0f * (*cb.factors)[0]);
            flatCr_ = roundHalfAway(redDifference(r, g, b) * 64.0f * (*cr.factors)[0]);
        }
        if (y.previousDc == flatY_ && cb.previousDc == flatCb_ && cr.previousDc == flatCr_) {
            bits.put(sameFlat, sameFlatLength);
            return;
        }
        for (int i = 0; i < 4; ++i) {
            writeDc(bits, y, flatY_);
            writeEndOfBlock(bits, y);
        }
        writeDc(bits, cb, flatCb_);
        writeEndOfBlock(bits, cb);
        writeDc(bits, cr, flatCr_);
        writeEndOfBlock(bits, cr);
    }

    // A unit whose pixels have R = G = B: luminance is that value and both colour differences
    // are 0. Returns false, having written nothing, when some pixel is not grey.
    bool writeGreyUnit(BitWriter& bits, Component& y, Component& cb, Component& cr,
                       const Unit& unit) {
        std::array<BlockCache::Key, 4> keys;
        std::array<std::uint32_t, 4> varies{};
        std::uint32_t notGrey = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint32_t* pixels = unit.data() + k * 64;
            const std::uint32_t first = pixels[0];
            std::uint32_t v = 0, g = 0;
            for (std::size_t i = 0; i < 64; ++i) {
                const std::uint32_t p = pixels[i];
                keys[k][i] = static_cast<std::uint8_t>(p);
                v |= p ^ first;
                g |= p ^ p >> 8;
            }
            varies[k] = v;
            notGrey |= g;
        }
        if ((notGrey & 0xFFFF) != 0) return false;
        BlockCache& cache = blockCache;
        for (std::size_t k = 0; k < 4; ++k) {
            if ((varies[k] & 0xFF) == 0) {
                writeFlatBlock(bits, y, float(keys[k][0]) - 128.0f);
                continue;
            }
            const std::uint32_t hash = BlockCache::hashOf(keys[k]);
            if (const BlockCache::Entry* known = cache.find(keys[k], hash)) {
                writeDc(bits, y, known->dc);
                writeAcBits(bits, known->ac);
                continue;
            }
            Block block;
            for (std::size_t i = 0; i < 64; ++i) block[i] = float(keys[k][i]) - 128.0f;
            AcBits ac;
            const int dc = codeBlock(y, block, ac);
            cache.add(keys[k], hash, dc, ac);
            writeDc(bits, y, dc);
            writeAcBits(bits, ac);
        }
        writeFlatBlock(bits, cb, 0.0f);
        writeFlatBlock(bits, cr, 0.0f);
        return true;
    }

    void writeColourUnit(BitWriter& bits, Component& y, Component& cb, Component& cr,
                         const Unit& unit) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint32_t* pixels = unit.data() + k * 64;
            Block block;
            for (std::size_t i = 0; i < 64; ++i) block[i] = luminance(pixels[i]);
            if (variation(pixels, 64).fromFirst == 0)
                writeFlatBlock(bits, y, block[0]);
            else
                writeBlock(bits, y, block);
        }
        // Each chroma sample is the mean of a 2 x 2 square, as libjpeg takes it.
        Block blue, red;
        for (std::size_t r = 0; r < 8; ++r)
            for (std::size_t c = 0; c < 8; ++c) {
                const std::size_t at = unitIndex(2 * r, 2 * c);
                const std::uint32_t p0 = unit[at], p1 = unit[at + 1], p2 = unit[at + 8],
                                    p3 = unit[at + 9];
                const float red4 = float((p0 >> 16 & 0xFF) + (p1 >> 16 & 0xFF) + (p2 >> 16 & 0xFF) +
                                         (p3 >> 16 & 0xFF));
                const float green4 = float((p0 >> 8 & 0xFF) + (p1 >> 8 & 0xFF) + (p2 >> 8 & 0xFF) +
                                           (p3 >> 8 & 0xFF));
                const float blue4 = float((p0 & 0xFF) + (p1 & 0xFF) + (p2 & 0xFF) + (p3 & 0xFF));
                blue[r * 8 + c] = 0.25f * blueDifference(red4, green4, blue4);
                red[r * 8 + c] = 0.25f * redDifference(red4, green4, blue4);
            }
        writeBlock(bits, cb, blue);
        writeBlock(bits, cr, red);
    }

    void append(std::initializer_list<unsigned> bytes) {
        for (unsigned b : bytes) out_.push_back(static_cast<unsigned char>(b));
    }
    void appendWord(unsigned value) { append({value >> 8 & 0xFF, value & 0xFF}); }

    // The markers in libjpeg's order: SOI, JFIF, DQT, SOF0, DHT, SOS.
    void writeHeaders() {
        out_.clear();
        append({0xFF, 0xD8});
        writeJfif();
        const Tables& t = tables();
        writeQuantisation(0, t.luminanceSteps);
        writeQuantisation(1, t.chrominanceSteps);
        writeFrame();
        writeHuffman(0x00, kLuminanceDc);
        writeHuffman(0x10, kLuminanceAc);
        writeHuffman(0x01, kChrominanceDc);
        writeHuffman(0x11, kChrominanceAc);
        writeScanHeader();
    }

    // The picture's resolution as dots per inch; none known is the unitless aspect 1:1.
    void writeJfif() {
        unsigned unit = 0, x = 1, y = 1;
        if (image_.dotsPerMeterX() > 0 || image_.dotsPerMeterY() > 0) {
            unit = 1;
            x = unsigned(std::clamp(qRound(image_.dotsPerMeterX() * 0.0254), 1, 0xFFFF));
            y = unsigned(std::clamp(qRound(image_.dotsPerMeterY() * 0.0254), 1, 0xFFFF));
        }
        append({0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, unit});
        appendWord(x);
        appendWord(y);
        append({0, 0});
    }

    void writeQuantisation(unsigned id, const std::array<std::uint8_t, 64>& steps) {
        append({0xFF, 0xDB, 0, 67, id});
        for (std::uint8_t natural : kZigzag) out_.push_back(steps[natural]);
    }

    void writeFrame() {
        append({0xFF, 0xC0, 0, 17, 8});
        appendWord(unsigned(image_.height()));
        appendWord(unsigned(image_.width()));
        append({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    }

    void writeHuffman(unsigned classAndId, const HuffmanSpec& spec) {
        append({0xFF, 0xC4});
        appendWord(unsigned(2 + 1 + 16 + spec.symbols.size()));
        out_.push_back(static_cast<unsigned char>(classAndId));
        out_.insert(out_.end(), spec.counts.begin(), spec.counts.end());
        out_.insert(out_.end(), spec.symbols.begin(), spec.symbols.end());
    }

    void writeScanHeader() { append({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}); }

    const QImage& image_;
    std::vector<unsigned char>& out_;
    std::uint32_t flatColour_ = 0xFFFFFFFF;  // none yet: real colours have no bits above 24
    int flatY_ = 0, flatCb_ = 0, flatCr_ = 0;
};

// Each thread keeps its output buffer for its next picture (an export encodes page after page on
// every thread).
thread_local std::vector<unsigned char> threadBuffer;

}  // namespace

std::string encodeJpeg(const QImage& picture) {
    const bool direct =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage image = direct ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw core::Error(core::ErrorCategory::External, "Cannot encode an empty picture as JPEG");
    // The frame header holds each side in 16 bits; readers refuse more than 65500.
    constexpr int kLargestSide = 65500;
    if (image.width() > kLargestSide || image.height() > kLargestSide)
        throw core::Error(core::ErrorCategory::External, "Cannot encode the picture as JPEG",
                          "a side is larger than 65500 pixels");
    std::vector<unsigned char>& buffer = threadBuffer;
    if (buffer.capacity() < (std::size_t(1) << 18)) buffer.reserve(std::size_t(1) << 18);
    const std::size_t size = Encoder(image, buffer).run();
    return std::string(reinterpret_cast<const char*>(buffer.data()), size);
}

}  // namespace pageglance
