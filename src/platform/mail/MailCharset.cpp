/*
 * Chooses the character set of a letter from the locale, the caller's wish and the texts
 * themselves, and converts UTF-8 into it. letterCharset() tries candidates by really converting
 * every text, while toCharset() does the final conversion and puts up with losses. Choosing the
 * set with the first before calling the second is what keeps characters from being replaced.
 */
#include "mail/MailCharset.h"

#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include "core/Error.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace mail {

namespace {

constexpr std::array<std::string_view, 7> cyrillicSets = {
    "Windows-1251", "koi8-r", "koi8-u", "ISO-8859-5", "ibm866", "KOI8-WIN", "WIN-KOI8"};

}  // namespace

bool IsCyrillicCharset(std::string_view name) {
    for (auto set : cyrillicSets)
        if (core::sameText(name, set)) return true;
    return false;
}

std::string GetDefaultCharset() {
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=ru_RU.UTF-8
    // gives ISO-8859-1. Only the first two letters count, so the locale's own codeset is ignored.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            const std::string_view lang = std::string_view(value).substr(0, 2);
            return lang == "ru" || lang == "uk" ? "Windows-1251" : "ISO-8859-1";
        }
    }
    return "ISO-8859-1";
}

void CheckCharset(std::string& name) {
    if (core::trim(name).empty()) name = GetDefaultCharset();
}

void GetHeaderEncoding(char& encoding, std::string& name) {
    CheckCharset(name);
    encoding = IsCyrillicCharset(name) || isUtf8(name) ? 'B' : 'Q';
}

bool isUtf8(std::string_view name) {
    return core::sameText(name, "UTF-8");
}

namespace {

std::optional<core::Codepage> codepageOf(std::string_view charset) {
    if (core::sameText(charset, "Windows-1251")) return core::Codepage::Windows1251;
    if (core::sameText(charset, "ISO-8859-1")) return core::Codepage::Latin1;
    return std::nullopt;
}

// The conversion serves only as a test and its result is dropped. A set without a codepage here,
// such as koi8-r, counts as not holding the texts, so letterCharset() passes over it.
bool holds(std::string_view charset, const std::vector<std::string_view>& texts) {
    if (isUtf8(charset)) return true;
    const auto page = codepageOf(charset);
    if (!page) return false;
    try {
        for (auto text : texts) core::TextCodec::fromUtf8(text, *page, core::InvalidInput::Throw);
        return true;
    } catch (const core::Error&) {
        return false;
    }
}

}  // namespace

std::string letterCharset(std::string_view fallback, const std::vector<std::string_view>& texts) {
    // With an ISO-8859-1 default and the fallback "Windows-1251", a Cyrillic text fails the first
    // set and takes the second. An empty list of texts fits the default at once.
    for (const std::string& set : {GetDefaultCharset(), core::trim(std::string(fallback))})
        if (!set.empty() && holds(set, texts)) return set;
    return "UTF-8";
}

std::string toCharset(std::string_view utf8, std::string_view charset) {
    if (isUtf8(charset)) return std::string(utf8);
    const auto page = core::sameText(charset, "Windows-1251") ? core::Codepage::Windows1251
                                                              : core::Codepage::Latin1;
    return core::TextCodec::fromUtf8(utf8, page);
}

}  // namespace mail
