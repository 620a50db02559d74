// The derivation below hashes single blocks into SHA-256 states (SHA256_Transform), a call
// OpenSSL 3 keeps but marks as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "db/PasswordHash.h"

#include "core/Error.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace db {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr std::string_view kPrefix = "pbkdf2-sha256";

std::string toHex(const unsigned char* data, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

bool fromHex(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || p != text.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

void putBigEndian(unsigned char* out, std::uint32_t value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

std::uint32_t readBigEndian(const unsigned char* in) {
    return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 |
           std::uint32_t(in[3]);
}

// PBKDF2-HMAC-SHA256 (RFC 8018). Every iteration is HMAC(password, previous result): its inner
// and outer hashes start from the same two states, the password's padded key hashed once, and
// each hashes a single block of 32 bytes and their padding. So the states are made once and an
// iteration is two block transforms on copies of them, where the library's general route
// allocates and copies hash contexts several times an iteration (three to four times the work).
std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length) {
    constexpr std::size_t kBlock = SHA256_CBLOCK;
    constexpr std::size_t kDigest = SHA256_DIGEST_LENGTH;
    unsigned char key[kBlock] = {};
    if (password.size() > kBlock)
        SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    else
        std::memcpy(key, password.data(), password.size());
    unsigned char pad[kBlock];
    SHA256_CTX inner, outer;
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, kBlock);

    std::vector<unsigned char> out(length);
    // The block an iteration hashes: the digest of the one before, the padding's 0x80 and the
    // length in bits of the key block and the digest.
    unsigned char block[kBlock] = {};
    block[kDigest] = 0x80;
    putBigEndian(block + kBlock - 4, std::uint32_t((kBlock + kDigest) * 8));
    // The state's words after a transform are the digest's, big-endian.
    const auto digestIntoBlock = [&block](const SHA256_CTX& state) {
        for (int w = 0; w < 8; ++w) putBigEndian(block + 4 * w, state.h[w]);
    };
    std::uint32_t sum[8];  // the XOR of every iteration's digest, as words
    SHA256_CTX ctx;
    for (std::uint32_t index = 1; (index - 1) * kDigest < length; ++index) {
        unsigned char counter[4];
        putBigEndian(counter, index);
        ctx = inner;
        SHA256_Update(&ctx, salt.data(), salt.size());
        SHA256_Update(&ctx, counter, sizeof counter);
        SHA256_Final(block, &ctx);
        ctx = outer;
        SHA256_Update(&ctx, block, kDigest);
        SHA256_Final(block, &ctx);
        for (int w = 0; w < 8; ++w) sum[w] = readBigEndian(block + 4 * w);
        for (int i = 1; i < iterations; ++i) {
            ctx = inner;
            SHA256_Transform(&ctx, block);
            digestIntoBlock(ctx);
            ctx = outer;
            SHA256_Transform(&ctx, block);
            digestIntoBlock(ctx);
            for (int w = 0; w < 8; ++w) sum[w] ^= ctx.h[w];
        }
        unsigned char t[kDigest];
        for (int w = 0; w < 8; ++w) putBigEndian(t + 4 * w, sum[w]);
        const std::size_t from = (index - 1) * kDigest;
        std::memcpy(out.data() + from, t, std::min(kDigest, length - from));
        OPENSSL_cleanse(t, sizeof t);
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(sum, sizeof sum);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&ctx, sizeof ctx);
    return out;
}

// "pbkdf2-sha256", iterations, salt, hash: the four parts of a stored hash.
std::vector<std::string_view> splitHash(std::string_view stored) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= stored.size(); ++i) {
        if (i == stored.size() || stored[i] == '$') {
            parts.push_back(stored.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The iteration count of a stored hash of this kind; 0 when the text is not one.
int iterationsOf(const std::vector<std::string_view>& parts) {
    if (parts.size() != 4 || parts[0] != kPrefix) return 0;
    int iterations = 0;
    auto [p, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (ec != std::errc() || p != parts[1].data() + parts[1].size() || iterations < 1 || iterations > 10'000'000)
        return 0;
    return iterations;
}

std::atomic<int> currentWork{PasswordHash::kIterations};

}  // namespace

int PasswordHash::work() {
    return currentWork.load(std::memory_order_relaxed);
}

void PasswordHash::setWork(int iterations) {
    if (iterations < 1) throw core::InternalError("PasswordHash.setWork", "no work");
    currentWork.store(iterations, std::memory_order_relaxed);
}

std::string PasswordHash::hash(std::string_view password, int iterations) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1)
        throw core::InternalError("PasswordHash.hash", "no random bytes");
    auto key = derive(password, salt, iterations, kHashBytes);
    return std::string(kPrefix) + "$" + std::to_string(iterations) + "$" +
           toHex(salt.data(), salt.size()) + "$" + toHex(key.data(), key.size());
}

bool PasswordHash::verifyNobody(std::string_view password) {
    // No password derives to all zero bytes, so this never matches.
    const std::string nobody = std::string(kPrefix) + "$" + std::to_string(work()) + "$" +
                               std::string(kSaltBytes * 2, '0') + "$" +
                               std::string(kHashBytes * 2, '0');
    verify(password, nobody);
    return false;
}

bool PasswordHash::needsRehash(std::string_view stored) {
    return iterationsOf(splitHash(stored)) < work();
}

bool PasswordHash::verify(std::string_view password, std::string_view stored) {
    const std::vector<std::string_view> parts = splitHash(stored);
    const int iterations = iterationsOf(parts);
    std::vector<unsigned char> salt, expected;
    if (iterations == 0 || !fromHex(parts[2], salt) || !fromHex(parts[3], expected) ||
        expected.empty())
        return verifyNobody(password);
    auto actual = derive(password, salt, iterations, expected.size());
    const bool same = CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
    // A refusal costs the current work whatever the stored hash's, so the time of the answer
    // does not tell an account still on a lighter hash from an unknown login.
    const int due = work();
    if (!same && iterations < due) derive(password, salt, due - iterations, expected.size());
    return same;
}

std::string PasswordHash::generate(int length) {
    static const std::string_view alphabet =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::string out;
    std::vector<unsigned char> bytes(std::size_t(length) * 2);
    while (int(out.size()) < length) {
        if (RAND_bytes(bytes.data(), int(bytes.size())) != 1)
            throw core::InternalError("PasswordHash.generate", "no random bytes");
        for (unsigned char b : bytes) {
            // Rejection sampling keeps every character equally likely.
            if (b >= 256 - 256 % alphabet.size()) continue;
            out += alphabet[b % alphabet.size()];
            if (int(out.size()) == length) break;
        }
    }
    return out;
}

}  // namespace db
