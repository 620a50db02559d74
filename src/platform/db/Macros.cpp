/*
 * Rewrites SQL statement text by replacing &NAME macros and :NAME binds, and lists the names of
 * both, while quoted text and comments are left as they are. The setters check a macro's value and
 * turn it into ready SQL when it is stored, so expanding mostly pastes that SQL in; identifier
 * lists are checked again there, against the fields known at that moment. One walker, scan, splits
 * the text for the expanding, replacing and listing functions, which differ only in their
 * callbacks. Macros are keyed by upper-case name, so setting a name again replaces its value
 * whatever kind it had.
 */
#include "db/Macros.h"

#include "db/SqlNames.h"

#include "core/Error.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace db {
namespace {

// The cast matters: std::isalnum is undefined for a negative value, which a plain char above 127
// can be.
bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the text and calls `onPlain` for every stretch outside literals, quoted names and
// comments; the callback returns how many characters it consumed (at least one).
void scan(std::string_view sql, const std::function<void(std::size_t)>& onCode,
          const std::function<void(std::size_t, std::size_t)>& onOther) {
    // Code is handed over one character at a time, but a literal, quoted name or comment as one
    // range [i, end). A callback that uses up several code characters has to remember that itself,
    // as expand does with skipUntil.
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        std::size_t end = i;
        if (c == '\'' || c == '"') {
            const std::size_t close = core::closingQuote(sql, i);
            // Without a closing quote the rest of the text counts as quoted, so nothing in it is
            // taken for a macro or bind.
            end = close == std::string_view::npos ? sql.size() : close + 1;
            onOther(i, end);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The line break is not part of the comment; it goes to onCode next and so stays in
            // the output.
            end = sql.find('\n', i);
            end = end == std::string_view::npos ? sql.size() : end;
            onOther(i, end);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            end = sql.find("*/", i + 2);
            end = end == std::string_view::npos ? sql.size() : end + 2;
            onOther(i, end);
        } else {
            onCode(i);
            end = i + 1;
        }
        i = end;
    }
}

// Returns the name without its "&", or an empty string when no macro starts at i. The name ends at
// the first character that is not a letter, digit or underscore, so "&shema.V" gives "shema".
// Unlike a bind name, it stops at "$" and "#".
std::string macroAt(std::string_view sql, std::size_t i) {
    if (sql[i] != '&' || i + 1 >= sql.size() || !identStart(sql[i + 1])) return {};
    std::size_t j = i + 1;
    while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
    return std::string(sql.substr(i + 1, j - i - 1));
}

// Setting a macro to the empty keyword is allowed: it is then set, yet expands to nothing. Entries
// must be upper case with single blanks, because setKeyword compares in that form.
const std::vector<std::string>& allowedKeywords() {
    static const std::vector<std::string> words = {
        "", "ORDER BY", "GROUP BY", "WHERE", "AND", "OR", "ASC", "DESC", "DISTINCT", "NOT"};
    return words;
}

// A run of white space is only remembered, and written as one space when the next visible
// character arrives: "order \n by" becomes "order by".
std::string normaliseBlanks(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : core::trim(text)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

[[noreturn]] void refuse(std::string_view macro, const std::string& why) {
    throw core::Error(core::ErrorCategory::Input,
                      "Macro \"" + std::string(macro) + "\": " + why);
}

}  // namespace

// The value is kept twice: as given, for value(), and as a literal, which is what expand writes.
void Macros::setText(std::string_view name, std::string_view text) {
    entries_[core::upperCase(name)] = Entry{Kind::Text, std::string(text), quoteLiteral(text), {}};
}

// Example: "q.name desc, id" stores the fields name and id, the sql "Q.NAME DESC, ID" and the
// bareSql "NAME DESC, ID". An empty list stores an entry that expands to nothing.
void Macros::setIdentifier(std::string_view name, std::string_view fields) {
    Entry entry{Kind::Identifier, std::string(fields), {}, {}};
    std::string text = normaliseBlanks(fields);
    std::size_t start = 0;
    // The "<=" lets an item after a trailing comma be seen: for "NAME," the second round starts at
    // 5, the text's size, and puts an empty item through the identifier check instead of dropping
    // it.
    while (!text.empty() && start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = core::trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::string field = item, direction;
        if (auto blank = item.find(' '); blank != std::string::npos) {
            field = item.substr(0, blank);
            // Everything after the first blank must be the direction, so "NAME desc x" is refused
            // as a whole.
            direction = core::upperCase(core::trim(item.substr(blank + 1)));
            if (direction != "ASC" && direction != "DESC")
                refuse(name, "\"" + item + "\" is not a field name with ASC or DESC");
        }
        // "Q.NAME" names the field NAME of the row source Q.
        std::string bare = field;
        if (auto dot = field.find('.'); dot != std::string::npos) {
            if (!isIdentifier(field.substr(0, dot)))
                refuse(name, "\"" + field + "\" is not a field name");
            bare = field.substr(dot + 1);
        }
        if (!isIdentifier(bare)) refuse(name, "\"" + field + "\" is not a field name");
        // The name goes in without its row source, because expand compares it with plain field
        // names.
        entry.fields.push_back(bare);
        if (!entry.sql.empty()) entry.sql += ", ";
        entry.sql += core::upperCase(field) + (direction.empty() ? "" : " " + direction);
        if (!entry.bareSql.empty()) entry.bareSql += ", ";
        entry.bareSql += core::upperCase(bare) + (direction.empty() ? "" : " " + direction);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Stored only after the whole list has passed, so a refused list leaves the macro's earlier
    // value in place.
    entries_[core::upperCase(name)] = std::move(entry);
}

void Macros::setKeyword(std::string_view name, std::string_view keyword) {
    std::string normal = core::upperCase(normaliseBlanks(keyword));
    const auto& allowed = allowedKeywords();
    if (std::find(allowed.begin(), allowed.end(), normal) == allowed.end())
        refuse(name, "\"" + std::string(keyword) + "\" is not an allowed keyword");
    entries_[core::upperCase(name)] = Entry{Kind::Keyword, std::string(keyword), normal, {}};
}

void Macros::setSchema(std::string_view name, std::string_view schema) {
    if (!schema.empty() && !isIdentifier(schema))
        refuse(name, "\"" + std::string(schema) + "\" is not a schema name");
    entries_[core::upperCase(name)] =
        Entry{Kind::Schema, std::string(schema), core::upperCase(schema), {}};
}

void Macros::clear(std::string_view name) {
    entries_.erase(core::upperCase(name));
}

bool Macros::isSet(std::string_view name) const {
    return entries_.count(core::upperCase(name)) > 0;
}

std::string Macros::value(std::string_view name) const {
    auto it = entries_.find(core::upperCase(name));
    return it == entries_.end() ? std::string() : it->second.value;
}

// Gives an empty string for a macro of another kind too, not only for an unset one.
std::string Macros::bareIdentifiers(std::string_view name) const {
    auto it = entries_.find(core::upperCase(name));
    return it == entries_.end() || it->second.kind != Kind::Identifier ? std::string()
                                                                       : it->second.bareSql;
}

std::string Macros::expand(std::string_view sql, const std::vector<std::string>& knownFields,
                           bool probe) const {
    std::string out;
    out.reserve(sql.size() + 32);
    // First position not yet used up. scan still steps through each character of a macro's name,
    // and without this the name would be copied behind its own replacement. Those characters
    // cannot open a literal or comment, so the two never disagree.
    std::size_t skipUntil = 0;
    scan(
        sql,
        [&](std::size_t i) {
            if (i < skipUntil) return;
            std::string name = macroAt(sql, i);
            if (name.empty()) {
                out += sql[i];
                return;
            }
            // Set before the lookup, so an unset macro's name disappears from the output as well.
            skipUntil = i + 1 + name.size();
            auto it = entries_.find(core::upperCase(name));
            if (it == entries_.end()) return;
            const Entry& e = it->second;
            switch (e.kind) {
            case Kind::Identifier:
                // Probing comes before the field check because the fields are what the probe is
                // meant to find out. Schema and text macros are still written, since the statement
                // needs them.
                if (probe) return;
                for (const std::string& field : e.fields) {
                    bool known =
                        std::any_of(knownFields.begin(), knownFields.end(),
                                    [&](const std::string& f) { return core::sameText(f, field); });
                    if (!known) refuse(name, "\"" + field + "\" is not a field of the query");
                }
                // What is pasted goes to out and is not scanned again, so an "&" inside a value is
                // not expanded.
                out += e.sql;
                return;
            case Kind::Keyword:
                if (!probe) out += e.sql;
                return;
            case Kind::Schema:
                out += e.sql;
                // Also uses up the dot, which would otherwise be left in front of the object name.
                if (e.sql.empty() && skipUntil < sql.size() && sql[skipUntil] == '.') ++skipUntil;
                return;
            case Kind::Text: out += e.sql; return;
            }
        },
        [&](std::size_t b, std::size_t e) { out.append(sql.substr(b, e - b)); });
    return out;
}

std::vector<std::string> macroNames(std::string_view sql) {
    std::vector<std::string> names;
    scan(
        sql,
        [&](std::size_t i) {
            std::string name = macroAt(sql, i);
            if (name.empty() || (i > 0 && sql[i - 1] == '&')) return;
            // Names are compared ignoring case, and the spelling seen first is the one returned.
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return core::sameText(n, name); }))
                names.push_back(name);
        },
        [](std::size_t, std::size_t) {});
    return names;
}

namespace {

// The name of the bind that starts at `i` (":NAME", not "::TYPE"); empty when none does.
std::string bindAt(std::string_view sql, std::size_t i) {
    if (sql[i] != ':' || i + 1 >= sql.size() || !identStart(sql[i + 1])) return {};
    // Rejects the second colon of "::DATE" and a colon that directly follows a name or digit, as
    // in "A:B".
    if (i > 0 && (sql[i - 1] == ':' || identChar(sql[i - 1]))) return {};
    std::size_t j = i + 1;
    while (j < sql.size() && identChar(sql[j])) ++j;
    return std::string(sql.substr(i + 1, j - i - 1));
}

}  // namespace

// Whole names are compared, so replacing ID by 5 in "A=:ID AND B=:ID2" gives "A=5 AND B=:ID2". The
// replacement is written as it stands, without quoting, and is not scanned for further binds.
std::string replaceBind(std::string_view sql, std::string_view name, std::string_view replacement) {
    std::string out;
    std::size_t skipUntil = 0;
    scan(
        sql,
        [&](std::size_t i) {
            if (i < skipUntil) return;
            const std::string bind = bindAt(sql, i);
            if (bind.empty() || !core::sameText(bind, name)) {
                out += sql[i];
                return;
            }
            skipUntil = i + 1 + bind.size();
            out += replacement;
        },
        [&](std::size_t b, std::size_t e) { out.append(sql.substr(b, e - b)); });
    return out;
}

std::vector<std::string> bindNames(std::string_view sql) {
    std::vector<std::string> names;
    scan(
        sql,
        [&](std::size_t i) {
            std::string name = bindAt(sql, i);
            if (name.empty()) return;
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return core::sameText(n, name); }))
                names.push_back(name);
        },
        [](std::size_t, std::size_t) {});
    return names;
}

}  // namespace db
