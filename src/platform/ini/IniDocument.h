#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini::detail {

// The lines of one INI file as text, with the sections and keys found in them. Lines that are
// neither (comments, blank lines, damaged lines) are kept as they are, so that writing one key
// gives back every other line unchanged.
class IniDocument {
public:
    static IniDocument parse(std::string_view utf8Text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    void setValue(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;      // section or key name, trimmed, as spelled in the file
        std::string rawValue;  // text after "=", untouched
    };
    static Line parseLine(std::string text);
    // Index of the key's line: same-named sections are searched in file order.
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;

    std::vector<Line> lines_;
    bool crlf_ = false;
};

// What a stored value reads as: blanks around it removed, then one pair of enclosing double or
// single quotes removed.
std::string unquoteValue(std::string_view raw);
// The text to store so that unquoteValue gives the value back exactly.
std::string quoteValue(std::string_view value);

}  // namespace ini::detail
