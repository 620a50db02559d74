/*
 * Compiles a filter condition typed as text into SQL with binds, an optional row limit apart.
 * compileFilterCondition first cuts off a final ROWNUM limit, then tokenizeFilter splits the rest
 * and FilterParser rebuilds it as new SQL. Input text is not copied through: numbers and quoted
 * texts become binds, names must be listed columns, and functions must stand in a fixed table.
 * Whatever does not fit ends in refuseFilter, which throws, so a caller gets either a whole
 * statement or an exception.
 */
#include "db/FilterCondition.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace db {
namespace {

// Deeper nesting than any condition a person writes; it keeps the parser's stack bounded.
constexpr int kMaxDepth = 64;

// Marked noreturn because value-returning methods such as name() and primary() end with this call
// instead of a return.
[[noreturn]] void refuseFilter(const std::string& why) {
    throw core::Error(core::ErrorCategory::Input, "The filter condition is refused: " + why);
}

enum class FilterTokenKind { End, Name, Number, String, Op, Open, Close, Comma };

struct FilterToken {
    FilterTokenKind kind;
    std::string text;  // a name upper-cased; a string without its quotes
};

// The list ends with an End token, which the parser's peek() and next() rely on to stay inside it.
std::vector<FilterToken> tokenizeFilter(std::string_view s) {
    std::vector<FilterToken> out;
    std::size_t i = 0;
    auto isNameStart = [](char c) { return std::isalpha((unsigned char)c) || c == '_'; };
    auto isNameChar = [](char c) {
        return std::isalnum((unsigned char)c) || c == '_' || c == '$' || c == '#';
    };
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace((unsigned char)c)) {
            ++i;
        } else if (isNameStart(c)) {
            std::size_t j = i;
            while (j < s.size() && isNameChar(s[j])) ++j;
            out.push_back({FilterTokenKind::Name, core::upperCase(s.substr(i, j - i))});
            i = j;
        } else if (std::isdigit((unsigned char)c)) {
            std::size_t j = i;
            while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            // A dot belongs to the number only when a digit follows: "12.5" is one token, while
            // "12." leaves a dot that matches no operator and is refused.
            if (j + 1 < s.size() && s[j] == '.' && std::isdigit((unsigned char)s[j + 1])) {
                ++j;
                while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            }
            // Refuses "12AB" as a whole instead of splitting it into the number 12 and the name
            // AB.
            if (j < s.size() && isNameChar(s[j]))
                refuseFilter("\"" + std::string(s.substr(i, j - i + 1)) + "\"");
            out.push_back({FilterTokenKind::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == '\'') {
            const std::size_t close = core::closingQuote(s, i);
            if (close == std::string_view::npos) refuseFilter("a text without its closing quote");
            out.push_back({FilterTokenKind::String, core::quotedText(s, i, close)});
            i = close + 1;
        } else if (c == '(' || c == ')' || c == ',') {
            out.push_back({c == '('   ? FilterTokenKind::Open
                           : c == ')' ? FilterTokenKind::Close
                                      : FilterTokenKind::Comma,
                           {}});
            ++i;
        } else {
            // The first match wins, so the two-character operators must stand before the single
            // ones; otherwise "<=" would be read as "<" and "=".
            static const char* const ops[] = {"<=", ">=", "<>", "!=", "||", "**", "=",
                                              "<",  ">",  "+",  "-",  "*",  "/"};
            const char* found = nullptr;
            for (const char* op : ops)
                if (s.substr(i).starts_with(op)) {
                    found = op;
                    break;
                }
            if (!found) refuseFilter("the character \"" + std::string(1, c) + "\"");
            out.push_back({FilterTokenKind::Op, found});
            i += std::string_view(found).size();
        }
    }
    out.push_back({FilterTokenKind::End, {}});
    return out;
}

// A date of TO_DATE in an Oracle format: DD, MM, YYYY, YY, RR, HH24, HH, MI, SS and separators.
core::DateTime parseDate(const std::string& value, const std::string& format) {
    // Parts that the value or the format leaves out keep these defaults, except the year, which
    // must be read: "2024" with "YYYY" gives 30.12.2024.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    std::size_t v = 0, f = 0;
    const std::string fmt = core::upperCase(format);
    // Reads one to `most` digits after optional blanks. "5.3.2024" therefore fits "DD.MM.YYYY",
    // and "05032024" fits "DDMMYYYY" because each part stops at its width.
    auto number = [&](std::size_t most) {
        while (v < value.size() && value[v] == ' ') ++v;
        std::size_t start = v;
        while (v < value.size() && v - start < most && std::isdigit((unsigned char)value[v])) ++v;
        if (v == start)
            refuseFilter("the date \"" + value + "\" does not match \"" + format + "\"");
        return std::stoi(value.substr(start, v - start));
    };
    bool yearSeen = false;
    // The value may end early: what the format has left (the time) stays at its default.
    while (f < fmt.size() && v < value.size()) {
        auto take = [&](std::string_view token) {
            if (!std::string_view(fmt).substr(f).starts_with(token)) return false;
            f += token.size();
            return true;
        };
        // Longer tokens are tried before their own beginnings, YYYY before YY and HH24 before HH;
        // in the other order YYYY would be read as two years of two digits.
        if (take("YYYY")) {
            year = number(4);
            yearSeen = true;
        } else if (take("YY") || take("RR")) {
            const int yy = number(2);
            // 49 becomes 2049 and 50 becomes 1950, for YY and RR alike.
            year = yy < 50 ? 2000 + yy : 1900 + yy;
            yearSeen = true;
        } else if (take("MM")) {
            month = number(2);
        } else if (take("DD")) {
            day = number(2);
        } else if (take("HH24") || take("HH")) {
            hour = number(2);
        } else if (take("MI")) {
            minute = number(2);
        } else if (take("SS")) {
            second = number(2);
        } else if (std::isalpha((unsigned char)fmt[f])) {
            refuseFilter("the date format \"" + format + "\"");
        } else {
            // A separator of the format matches any one separator of the value, or none when
            // the value ends (the time may be left out).
            ++f;
            if (v < value.size() && !std::isdigit((unsigned char)value[v])) ++v;
        }
    }
    while (v < value.size() && value[v] == ' ') ++v;
    // Text left over in the value is refused as well. The time needs upper bounds only, because
    // number() reads digits without a sign.
    if (v != value.size() || !yearSeen || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour > 23 || minute > 59 || second > 59)
        refuseFilter("the date \"" + value + "\" does not match \"" + format + "\"");
    // The range test still lets 31 February through; what tryFromDateTime cannot turn into a date
    // is refused here.
    const auto date = core::DateTime::tryFromDateTime(year, month, day, hour, minute, second);
    if (!date) refuseFilter("the date \"" + value + "\"");
    return *date;
}

// A recursive-descent parser: each level consumes its tokens and returns finished SQL, from the
// loosest binding to the tightest: OR, AND, NOT, comparison, sum, product, power, sign, value.
// With no binds yet, "PRICE > 10 AND NOT NAME = 'A'" becomes "((PRICE > :FLT_1) AND (NOT (NAME =
// :FLT_2)))". The parentheses written around each operation fix the grouping, so the database's
// own precedence does not matter. Columns and binds are held by reference and must outlive the
// parser.
class FilterParser {
public:
    FilterParser(std::vector<FilterToken> tokens, const std::vector<std::string>& columns,
                 Binds& binds)
        : t_(std::move(tokens)), columns_(columns), binds_(binds) {}

    std::string condition() {
        std::string sql = orExpr();
        // orExpr stops at the first token it cannot use, so "A = 1 B" would lose its end without
        // this test.
        if (peek().kind != FilterTokenKind::End)
            refuseFilter("\"" + describe(peek()) + "\" after the condition");
        return sql;
    }

private:
    const FilterToken& peek(std::size_t ahead = 0) const {
        // Looking past the end gives the End token again, so callers need no range check.
        return t_[std::min(pos_ + ahead, t_.size() - 1)];
    }
    FilterToken next() {
        FilterToken t = peek();
        // The End token is handed out but not passed, so pos_ stays a valid index.
        if (pos_ < t_.size() - 1) ++pos_;
        return t;
    }
    bool isName(const char* word, std::size_t ahead = 0) const {
        // The kind is compared too, so the quoted text 'AND' is not taken for the keyword.
        return peek(ahead).kind == FilterTokenKind::Name && peek(ahead).text == word;
    }
    bool acceptName(const char* word) {
        if (!isName(word)) return false;
        next();
        return true;
    }
    bool acceptOp(const char* op) {
        if (peek().kind != FilterTokenKind::Op || peek().text != op) return false;
        next();
        return true;
    }
    void expect(FilterTokenKind kind, const char* what) {
        if (peek().kind != kind)
            refuseFilter(std::string(what) + " expected before \"" + describe(peek()) + "\"");
        next();
    }
    static std::string describe(const FilterToken& t) {
        switch (t.kind) {
            case FilterTokenKind::End:
                return "the end";
            case FilterTokenKind::Open:
                return "(";
            case FilterTokenKind::Close:
                return ")";
            case FilterTokenKind::Comma:
                return ",";
            case FilterTokenKind::String:
                return "'" + t.text + "'";
            default:
                return t.text;
        }
    }
    std::string bind(core::Variant value) {
        // The number comes from the size of the list, FLT_1 for the first bind. Names stay unique
        // as long as binds are removed only from the end, as function() does for TO_DATE.
        std::string name = "FLT_" + std::to_string(binds_.size() + 1);
        binds_.emplace_back(name, std::move(value));
        return ":" + name;
    }

    // Counts the guarded methods now on the stack, not the parentheses. One pair of parentheses
    // passes through orExpr, notExpr, sum, power and unary, so 11 pairs around a column reach 60
    // and pass, while 12 reach 65 and are refused.
    struct Depth {
        explicit Depth(int& d) : d_(d) {
            if (++d_ > kMaxDepth) refuseFilter("too deeply nested");
        }
        ~Depth() { --d_; }
        int& d_;
    };

    // Chains are read in a loop and group to the left, "((A OR B) OR C)", so a long list of
    // alternatives does not add to the depth.
    std::string orExpr() {
        Depth guard(depth_);
        std::string sql = andExpr();
        while (acceptName("OR")) sql = "(" + sql + " OR " + andExpr() + ")";
        return sql;
    }
    std::string andExpr() {
        std::string sql = notExpr();
        while (acceptName("AND")) sql = "(" + sql + " AND " + notExpr() + ")";
        return sql;
    }
    std::string notExpr() {
        Depth guard(depth_);
        // NOT stands above the comparison and so negates all of it: "NOT A = 1" gives "(NOT (A =
        // :FLT_1))".
        if (acceptName("NOT")) return "(NOT " + notExpr() + ")";
        return predicate();
    }
    // Reads a value and at most one test on it. Without a test the value is returned as it is,
    // which lets a condition in parentheses and a plain function argument pass through the same
    // methods.
    std::string predicate() {
        std::string left = sum();
        if (peek().kind == FilterTokenKind::Op) {
            // Only one comparison is taken: in "A < B < C" the second "<" is left over and refused
            // by the caller.
            static const char* const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
            for (const char* op : comparisons)
                if (acceptOp(op))
                    return "(" + left + " " + (std::string(op) == "!=" ? "<>" : op) + " " + sum() +
                           ")";
        }
        if (acceptName("IS")) {
            const bool negated = acceptName("NOT");
            if (!acceptName("NULL")) refuseFilter("NULL expected after IS");
            return "(" + left + (negated ? " IS NOT NULL)" : " IS NULL)");
        }
        // A NOT after the value must belong to BETWEEN, IN or LIKE; it is remembered here and
        // refused below when none of them follows.
        const bool negated = acceptName("NOT");
        const std::string no = negated ? " NOT" : "";
        if (acceptName("BETWEEN")) {
            // The bounds are read by sum(), which leaves AND alone. In "A BETWEEN 1 AND 5 AND B =
            // 2" the first AND thus separates the bounds and the second joins the conditions.
            std::string low = sum();
            if (!acceptName("AND")) refuseFilter("AND expected in BETWEEN");
            return "(" + left + no + " BETWEEN " + low + " AND " + sum() + ")";
        }
        if (acceptName("IN")) {
            expect(FilterTokenKind::Open, "(");
            // The first value is required: for "IN ()" the closing parenthesis reaches primary()
            // and is refused.
            std::string list = sum();
            while (peek().kind == FilterTokenKind::Comma) {
                next();
                list += ", " + sum();
            }
            expect(FilterTokenKind::Close, ")");
            return "(" + left + no + " IN (" + list + "))";
        }
        if (acceptName("LIKE")) {
            std::string sql = "(" + left + no + " LIKE " + sum();
            if (acceptName("ESCAPE")) sql += " ESCAPE " + sum();
            return sql + ")";
        }
        if (negated) refuseFilter("BETWEEN, IN or LIKE expected after NOT");
        return left;
    }
    // Groups to the left, because "A - B - C" has to mean "((A - B) - C)".
    std::string sum() {
        Depth guard(depth_);
        std::string sql = product();
        for (;;) {
            if (acceptOp("+"))
                sql = "(" + sql + " + " + product() + ")";
            else if (acceptOp("-"))
                sql = "(" + sql + " - " + product() + ")";
            else if (acceptOp("||"))
                sql = "(" + sql + " || " + product() + ")";
            else
                return sql;
        }
    }
    std::string product() {
        std::string sql = power();
        for (;;) {
            if (acceptOp("*"))
                sql = "(" + sql + " * " + power() + ")";
            else if (acceptOp("/"))
                sql = "(" + sql + " / " + power() + ")";
            else
                return sql;
        }
    }
    std::string power() {
        Depth guard(depth_);
        std::string base = unary();
        // Calling power() again for the exponent groups to the right: "A ** B ** C" gives
        // "POWER(A, POWER(B, C))". The base comes from unary(), so in "-A ** 2" the sign belongs
        // to the base.
        if (acceptOp("**")) return "POWER(" + base + ", " + power() + ")";
        return base;
    }
    std::string unary() {
        Depth guard(depth_);
        // The parentheses keep two signs apart: "--A" becomes "(-(-A))", where two adjacent minus
        // signs would start an SQL comment.
        if (acceptOp("-")) return "(-" + unary() + ")";
        if (acceptOp("+")) return unary();
        return primary();
    }
    // Returns the SQL of each argument; an empty pair of parentheses gives an empty list. When
    // `literals` is given, it receives the first token of each argument, so that the caller can
    // still see a text that has become a bind.
    std::vector<std::string> arguments(std::vector<FilterToken>* literals = nullptr) {
        std::vector<std::string> args;
        expect(FilterTokenKind::Open, "(");
        if (peek().kind == FilterTokenKind::Close) {
            next();
            return args;
        }
        for (;;) {
            if (literals) literals->push_back(peek());
            args.push_back(orExpr());
            if (peek().kind != FilterTokenKind::Comma) break;
            next();
        }
        expect(FilterTokenKind::Close, ")");
        return args;
    }
    std::string primary() {
        const FilterToken t = next();
        switch (t.kind) {
            case FilterTokenKind::Number: {
                const char* first = t.text.data();
                const char* last = first + t.text.size();
                if (t.text.find('.') == std::string::npos) {
                    std::int64_t n = 0;
                    // Whole numbers that fit 64 bits are bound as integers; 9223372036854775808 is
                    // one too large and goes on to the decimal reading.
                    if (std::from_chars(first, last, n).ec == std::errc()) return bind(n);
                }
                // Too many digits for a whole number: a decimal one, unless no double holds it.
                double d = 0;
                if (std::from_chars(first, last, d).ec != std::errc())
                    refuseFilter("the number " + t.text.substr(0, 20) + "... cannot be held");
                return bind(d);
            }
            case FilterTokenKind::String:
                // A quoted text reaches the statement only as a bound value, so no quotes have to
                // be escaped in the SQL.
                return bind(t.text);
            case FilterTokenKind::Open: {
                std::string sql = orExpr();
                expect(FilterTokenKind::Close, ")");
                return sql;
            }
            case FilterTokenKind::Name:
                return name(t.text);
            default:
                refuseFilter("\"" + describe(t) + "\" where a value is expected");
        }
    }
    std::string name(const std::string& word) {
        // NULL and SYSDATE are tested before the columns, so they keep their meaning even when a
        // column has the same name.
        if (word == "NULL") return "NULL";
        // The clock is read while compiling: a statement that is kept and run later still compares
        // with this moment.
        if (word == "SYSDATE") return bind(core::DateTime::now());
        // A name before "(" is looked up as a function even if a column has that name.
        if (peek().kind == FilterTokenKind::Open) return function(word);
        for (const std::string& c : columns_)
            if (core::upperCase(c) == word) return word;
        refuseFilter("\"" + word + "\" is not a column of the list");
    }
    std::string function(const std::string& fn) {
        if (fn == "TO_DATE") {
            std::vector<FilterToken> literals;
            // Remembered so that the binds made while reading the arguments can be counted and
            // then taken back.
            const std::size_t bindsBefore = binds_.size();
            std::vector<std::string> args = arguments(&literals);
            // `literals` holds only first tokens, so the binds are counted as well: '01.02.' ||
            // '2024' is one argument but leaves two binds, and is refused.
            if (args.empty() || args.size() > 2 || literals[0].kind != FilterTokenKind::String ||
                (args.size() == 2 && literals[1].kind != FilterTokenKind::String) ||
                binds_.size() != bindsBefore + args.size())
                refuseFilter("TO_DATE takes a quoted date and a quoted format");
            // The date replaces the texts just bound. With no earlier binds, FLT_1 and FLT_2 are
            // dropped and the date becomes :FLT_1.
            binds_.resize(bindsBefore);
            // Without a format the full date and time is assumed, but the value may stop early:
            // '05.03.2024' gives midnight.
            return bind(parseDate(literals[0].text,
                                  args.size() == 2 ? literals[1].text : "DD.MM.YYYY HH24:MI:SS"));
        }
        struct Function {
            const char* name;
            std::size_t least, most;
            const char* portable;  // the name written; empty for the special forms below
        };
        // The list of what a condition may call, with the least and most arguments. An entry with
        // an empty last text needs its own return below, or the SQL would get parentheses without
        // a function name.
        static const Function kFunctions[] = {
            {"UPPER", 1, 1, "UPPER"},  {"LOWER", 1, 1, "LOWER"},   {"LENGTH", 1, 1, "LENGTH"},
            {"ABS", 1, 1, "ABS"},      {"ROUND", 1, 2, "ROUND"},   {"LTRIM", 1, 2, "LTRIM"},
            {"RTRIM", 1, 2, "RTRIM"},  {"SUBSTR", 2, 3, "SUBSTR"}, {"REPLACE", 2, 3, "REPLACE"},
            {"CEIL", 1, 1, "CEIL"},    {"FLOOR", 1, 1, "FLOOR"},   {"EXP", 1, 1, "EXP"},
            {"LN", 1, 1, "LN"},        {"LOG", 2, 2, "LOG"},       {"POWER", 2, 2, "POWER"},
            {"SQRT", 1, 1, "SQRT"},    {"TRUNC", 1, 2, "TRUNC"},   {"CONCAT", 2, 2, ""},
            {"NVL", 2, 2, "COALESCE"}, {"MOD", 2, 2, ""},          {"TO_CHAR", 1, 1, ""},
            {"TO_NUMBER", 1, 1, ""},
        };
        const Function* f = nullptr;
        for (const Function& candidate : kFunctions)
            if (fn == candidate.name) f = &candidate;
        // Checked before the arguments are read, so an unknown function is reported ahead of
        // mistakes inside its parentheses.
        if (!f) refuseFilter("the function " + fn + " is not available");
        std::vector<std::string> args = arguments();
        if (args.size() < f->least || args.size() > f->most)
            refuseFilter("wrong number of arguments of " + fn);
        if (fn == "CONCAT") return "(" + args[0] + " || " + args[1] + ")";
        if (fn == "MOD") return "(" + args[0] + " % " + args[1] + ")";
        if (fn == "TO_CHAR") return "CAST(" + args[0] + " AS VARCHAR(4000))";
        if (fn == "TO_NUMBER") return "CAST(" + args[0] + " AS NUMERIC)";
        // Oracle's REPLACE without a replacement removes the searched text.
        if (fn == "REPLACE" && args.size() == 2) args.push_back(bind(std::string()));
        std::string sql = std::string(f->portable) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) sql += (i ? ", " : "") + args[i];
        return sql + ")";
    }

    std::vector<FilterToken> t_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    const std::vector<std::string>& columns_;
    Binds& binds_;
};

// Splits off a final "AND ROWNUM <= n" (inside the outer parentheses, as the filter dialog
// writes it) and returns the limit text; `text` keeps the rest.
std::optional<std::string> takeRowLimit(std::string& text) {
    // Positions found in this copy are used to cut `text`, so upperCase must keep the length.
    const std::string upper = core::upperCase(text);
    // Takes the last ROWNUM. Where the pattern does not fit, `text` stays as it was and the parser
    // treats ROWNUM like any other name, refused unless it is a column.
    const std::size_t at = upper.rfind("ROWNUM");
    if (at == std::string::npos) return std::nullopt;
    // Finds the last character before ROWNUM that is not blank, which must be the D of AND. A
    // condition that starts with ROWNUM has no AND and gives no limit.
    std::size_t andAt = upper.find_last_not_of(" \t\r\n", at == 0 ? 0 : at - 1);
    if (andAt == std::string::npos || andAt < 2 || upper.compare(andAt - 2, 3, "AND") != 0)
        return std::nullopt;
    if (andAt >= 3) {
        // AND must be a word of its own: in "BRAND ROWNUM <= 5" the R before it shows that it only
        // ends a name.
        const char before = upper[andAt - 3];
        if (std::isalnum((unsigned char)before) || before == '_' || before == '$' || before == '#')
            return std::nullopt;
    }
    std::size_t rest = upper.find_first_not_of(" \t\r\n", at + 6);
    if (rest == std::string::npos || upper.compare(rest, 2, "<=") != 0) return std::nullopt;
    const std::size_t close = upper.find_last_not_of(" \t\r\n");
    // For "(A = 1 AND ROWNUM <= 100)" the last parenthesis is kept out of the limit, "100", and
    // put back behind the rest, "(A = 1 )", so the pair stays complete.
    const bool wrapped = upper[close] == ')';
    const std::string limit =
        core::trim(text.substr(rest + 2, (wrapped ? close : close + 1) - (rest + 2)));
    text = text.substr(0, andAt - 2) + (wrapped ? ")" : "");
    return limit;
}

}  // namespace

// The limit has to be cut off before parsing, because the grammar knows no row limit and the
// caller gets it as a number of its own.
FilterStatement compileFilterCondition(std::string_view text,
                                       const std::vector<std::string>& columns) {
    FilterStatement result;
    std::string condition(text);
    if (auto limit = takeRowLimit(condition)) {
        std::int64_t n = 0;
        auto [end, ec] = std::from_chars(limit->data(), limit->data() + limit->size(), n);
        // The number must use up the whole text. In "A = 1 AND ROWNUM <= 5 OR B = 2" the limit
        // text is "5 OR B = 2", which is refused; so are zero and a number too large for 64 bits.
        if (ec != std::errc() || end != limit->data() + limit->size() || n <= 0)
            refuseFilter("the number of rows \"" + *limit + "\" is not a positive whole number");
        result.rowLimit = n;
    }
    // Nothing but a limit is allowed: "AND ROWNUM <= 10" gives rowLimit 10 and no condition, and a
    // blank text gives neither.
    if (core::trim(condition).empty()) return result;
    // The parser writes its values straight into result.binds, so they match the names in the
    // condition it returns.
    FilterParser parser(tokenizeFilter(condition), columns, result.binds);
    result.condition = parser.condition();
    return result;
}

}  // namespace db
