#include "IniDocument.h"

#include "core/TextUtils.h"

namespace ini::detail {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only blanks, unlike core::trim: a value keeps a carriage return or other control character at
// its end.
std::string_view stripBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isQuotePair(std::string_view s) {
    return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

}  // namespace

std::string unquoteValue(std::string_view raw) {
    std::string_view v = stripBlanks(raw);
    if (isQuotePair(v)) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string quoteValue(std::string_view value) {
    // A value with blanks at either end (a divider that is one TAB) or one that is itself
    // enclosed in quotes would change on reading; one more pair of quotes keeps it intact.
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()) || isQuotePair(value))) {
        return "\"" + std::string(value) + "\"";
    }
    return std::string(value);
}

IniDocument::Line IniDocument::parseLine(std::string text) {
    Line line;
    const std::string_view t = stripBlanks(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        // comment or blank line
    } else if (t.front() == '[') {
        // A header without its closing bracket is a damaged line, not a section: the keys
        // under it stay with the section before, as the profile functions read them.
        const auto close = t.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = std::string(stripBlanks(t.substr(1, close - 1)));
        }
    } else if (const auto eq = t.find('='); eq != std::string_view::npos) {
        line.kind = Kind::Key;
        line.name = std::string(stripBlanks(t.substr(0, eq)));
        const auto rawStart = text.find('=') + 1;
        line.rawValue = text.substr(rawStart);
    }
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    std::size_t pos = 0;
    // The first line tells the file's line ends. In a file with bare line feeds a carriage
    // return at the end of a line belongs to it (a value that ends in one), as does a second
    // one in a file with CR LF ends; dropping it would change lines a write does not touch.
    const auto firstEnd = text.find('\n');
    doc.crlf_ = firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        const bool last = nl == std::string_view::npos;
        std::string_view raw = text.substr(pos, last ? std::string_view::npos : nl - pos);
        if (doc.crlf_ && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        doc.lines_.push_back(parseLine(std::string(raw)));
        pos = last ? text.size() : nl + 1;
    }
    return doc;
}

std::string IniDocument::serialize() const {
    const char* eol = crlf_ ? "\r\n" : "\n";
    std::string out;
    for (const auto& line : lines_) {
        out += line.text;
        out += eol;
    }
    return out;
}

std::optional<std::size_t> IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && core::sameText(lines_[i].name, section)) return i;
    }
    return std::nullopt;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

std::optional<std::size_t> IniDocument::findKey(std::string_view section,
                                                std::string_view key) const {
    for (std::size_t h = 0; h < lines_.size(); ++h) {
        if (lines_[h].kind != Kind::Section || !core::sameText(lines_[h].name, section)) continue;
        const std::size_t end = sectionEnd(h);
        for (std::size_t i = h + 1; i < end; ++i) {
            if (lines_[i].kind == Kind::Key && core::sameText(lines_[i].name, key)) return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    if (const auto i = findKey(section, key)) return unquoteValue(lines_[*i].rawValue);
    return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.kind != Kind::Section) continue;
        bool seen = false;
        for (const auto& s : out) seen = seen || core::sameText(s, line.name);
        if (!seen) out.push_back(line.name);
    }
    return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (std::size_t h = 0; h < lines_.size(); ++h) {
        if (lines_[h].kind != Kind::Section || !core::sameText(lines_[h].name, section)) continue;
        const std::size_t end = sectionEnd(h);
        for (std::size_t i = h + 1; i < end; ++i) {
            if (lines_[i].kind != Kind::Key) continue;
            bool seen = false;
            for (const auto& k : out) seen = seen || core::sameText(k, lines_[i].name);
            if (!seen) out.push_back(lines_[i].name);
        }
    }
    return out;
}

void IniDocument::setValue(std::string_view section, std::string_view key,
                           std::string_view value) {
    const std::string stored = quoteValue(value);
    if (const auto i = findKey(section, key)) {
        // The key keeps the spelling it has in the file; only its value changes.
        Line& line = lines_[*i];
        line.rawValue = stored;
        line.text = line.name + "=" + stored;
        return;
    }
    Line line;
    line.kind = Kind::Key;
    line.name = std::string(key);
    line.rawValue = stored;
    line.text = line.name + "=" + stored;
    if (const auto h = findSection(section)) {
        // After the last key of the section, so that blank lines and comments that lead into
        // the next section stay where they are.
        std::size_t at = *h + 1;
        const std::size_t end = sectionEnd(*h);
        for (std::size_t i = *h + 1; i < end; ++i) {
            if (lines_[i].kind == Kind::Key) at = i + 1;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return;
    }
    if (!lines_.empty() && !stripBlanks(lines_.back().text).empty())
        lines_.push_back(parseLine(""));
    Line header;
    header.kind = Kind::Section;
    header.name = std::string(section);
    header.text = "[" + header.name + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    bool removed = false;
    while (const auto i = findKey(section, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(std::string_view section) {
    bool removed = false;
    while (const auto h = findSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*h)));
        removed = true;
    }
    return removed;
}

}  // namespace ini::detail
