#include "mail/MailCharset.h"

#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include <array>
#include <cstdlib>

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
    encoding = IsCyrillicCharset(name) ? 'B' : 'Q';
}

std::string toCharset(std::string_view utf8, std::string_view charset) {
    const auto page = core::sameText(charset, "Windows-1251") ? core::Codepage::Windows1251
                                                              : core::Codepage::Latin1;
    return core::TextCodec::fromUtf8(utf8, page);
}

}  // namespace mail
