#include "db/SqlNames.h"

#include <cctype>

namespace db {

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool isIdentifier(std::string_view text) {
    if (text.empty() || text.size() > 128) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(text[0])) return false;
    for (char c : text)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '$' && c != '#') return false;
    return true;
}

std::string quoteLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string maskLiterals(std::string_view sql) {
    std::string out;
    std::size_t i = 0;
    while (i < sql.size()) {
        if (sql[i] != '\'') {
            out += sql[i++];
            continue;
        }
        // A doubled apostrophe inside a literal does not end it.
        for (++i; i < sql.size(); ++i)
            if (sql[i] == '\'') {
                if (i + 1 < sql.size() && sql[i + 1] == '\'') ++i;
                else break;
            }
        out += "'***'";
        ++i;
    }
    return out;
}

std::string sqlDateTimeText(core::DateTime value) {
    std::string iso = value.toIso();
    if (iso.size() > 10 && iso[10] == 'T') iso[10] = ' ';
    return iso;
}

std::string trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace db
