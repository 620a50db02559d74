/*
 * Checks names, builds or masks quoted text and formats dates for SQL strings; the functions keep
 * no state and do not depend on each other.
 */
#include "db/SqlNames.h"

namespace db {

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
    // The text it's comes out as 'it''s', which the server reads back as one apostrophe.
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string maskLiterals(std::string_view sql, bool alsoDoubleQuoted) {
    std::string out;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char quote = sql[i];
        if (quote != '\'' && !(alsoDoubleQuoted && quote == '"')) {
            out += sql[i++];
            continue;
        }
        // A doubled quote inside a literal does not end it.
        for (++i; i < sql.size(); ++i)
            if (sql[i] == quote) {
                // In 'a''b' the pair is stepped over, so the whole literal becomes a single '***'.
                if (i + 1 < sql.size() && sql[i + 1] == quote)
                    ++i;
                else break;
            }
        out += quote;
        out += "***";
        out += quote;
        ++i;
    }
    return out;
}

std::string sqlDateTimeText(core::DateTime value) {
    std::string iso = value.toIso();
    // The date takes positions 0 to 9, so just the separator before the time is replaced.
    if (iso.size() > 10 && iso[10] == 'T') iso[10] = ' ';
    return iso;
}

}  // namespace db
