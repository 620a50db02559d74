/*
 * Turns printf-like patterns into text with type-checked arguments. placeholdersOf and
 * formatChecked both go through parse, so a pattern the first accepts is well formed for the
 * second. The whole pattern is parsed before output begins; formatChecked then walks conversions
 * and arguments side by side, copying the literal text between them.
 */
#include "textbank/TextFormat.h"

#include "core/Error.h"

#include <cstdio>
#include <vector>

namespace textbank {
namespace {

struct Conversion {
    std::size_t begin = 0;  // position of the '%'
    std::size_t end = 0;    // one past the conversion letter
    bool leftAlign = false;
    int width = 0;
    char letter = 0;        // 0 for "%%"
};

// Splits a pattern into its conversions; nullopt when a '%' starts nothing known.
std::optional<std::vector<Conversion>> parse(std::string_view pattern) {
    std::vector<Conversion> result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        Conversion c;
        c.begin = i++;
        if (i < pattern.size() && pattern[i] == '%') {
            c.end = i + 1;
            result.push_back(c);
            continue;
        }
        if (i < pattern.size() && pattern[i] == '-') {
            c.leftAlign = true;
            ++i;
        }
        // The bound ends the loop once the width reaches 1000, which keeps it below 10000. In
        // "%12345d" the width stops at 1234 and the "5" is then refused as a letter.
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && c.width < 1000)
            c.width = c.width * 10 + (pattern[i++] - '0');
        // A pattern that ends inside a conversion, such as "50%" or "%-8", is malformed.
        if (i >= pattern.size()) return std::nullopt;
        char letter = char(pattern[i] | 0x20);  // Format letters are case-insensitive
        if (letter != 's' && letter != 'd' && letter != 'u' && letter != 'x') return std::nullopt;
        c.letter = letter;
        c.end = i + 1;
        result.push_back(c);
        i = c.end - 1;
    }
    return result;
}

std::string render(const Conversion& c, const FormatArg& arg) {
    std::string body;
    if (c.letter == 's') {
        body = arg.text();
    } else if (c.letter == 'x') {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(arg.number()));
        body = buf;
    } else if (c.letter == 'u') {
        // Negative numbers wrap to 64 bits: -1 gives 18446744073709551615 here and
        // FFFFFFFFFFFFFFFF under "%x".
        body = std::to_string(static_cast<std::uint64_t>(arg.number()));
    } else {
        body = std::to_string(arg.number());
    }
    // The width is a minimum, so a longer body is kept whole: "%3s" leaves "abcd" as it is.
    if (int(body.size()) < c.width) {
        std::string pad(std::size_t(c.width) - body.size(), ' ');
        body = c.leftAlign ? body + pad : pad + body;
    }
    return body;
}

}  // namespace

// A pattern without conversions gives an empty string, not nullopt. Letters come out in lower
// case: "%-5S: 10%%" gives "s".
std::optional<std::string> placeholdersOf(std::string_view pattern) {
    auto conversions = parse(pattern);
    if (!conversions) return std::nullopt;
    std::string letters;
    for (const auto& c : *conversions)
        if (c.letter) letters += c.letter;
    return letters;
}

std::string formatChecked(std::string_view pattern, std::initializer_list<FormatArg> args) {
    auto conversions = parse(pattern);
    if (!conversions)
        throw core::InternalError("textbank.formatChecked",
                                  "malformed format \"" + std::string(pattern) + "\"");
    std::string out;
    std::size_t pos = 0;
    auto arg = args.begin();
    std::size_t argNo = 0;
    for (const auto& c : *conversions) {
        out.append(pattern.substr(pos, c.begin - pos));
        pos = c.end;
        if (!c.letter) {
            out += '%';
            continue;
        }
        if (arg == args.end())
            throw core::InternalError("textbank.formatChecked",
                                      "too few arguments for \"" + std::string(pattern) + "\"");
        // Must come before render, whose text() and number() calls throw std::bad_variant_access
        // on an argument of the other kind.
        if (arg->isText() != (c.letter == 's'))
            throw core::InternalError(
                "textbank.formatChecked",
                "argument " + std::to_string(argNo + 1) + " does not fit %" + c.letter + " in \"" +
                    std::string(pattern) + "\"");
        out += render(c, *arg);
        ++arg;
        ++argNo;
    }
    if (arg != args.end())
        throw core::InternalError("textbank.formatChecked",
                                  "too many arguments for \"" + std::string(pattern) + "\"");
    // The tail after the last conversion, or the whole pattern when it has none.
    out.append(pattern.substr(pos));
    return out;
}

}  // namespace textbank
