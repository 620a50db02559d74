#include "db/PasswordHash.h"

#include "core/Error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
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

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length) {
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()),
                          iterations, EVP_sha256(), int(length), out.data()) != 1)
        throw core::InternalError("PasswordHash.hash", "PBKDF2 failed");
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

}  // namespace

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
    static const std::string nobody = std::string(kPrefix) + "$" + std::to_string(kIterations) + "$" +
                                      std::string(kSaltBytes * 2, '0') + "$" + std::string(kHashBytes * 2, '0');
    verify(password, nobody);
    return false;
}

bool PasswordHash::needsRehash(std::string_view stored) { return iterationsOf(splitHash(stored)) < kIterations; }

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
    if (!same && iterations < kIterations)
        derive(password, salt, kIterations - iterations, expected.size());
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
