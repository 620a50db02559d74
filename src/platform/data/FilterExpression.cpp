/*
 * Turns a filter text into a tree of nodes and writes such a tree back as text. The parser holds
 * one token of lookahead: advance() cuts the next one from the text, and expression(), term() and
 * factor() call each other recursively to build the logic and comparison nodes, with operands as
 * the leaves. FilterExpression keeps the root of that tree, or no root for a blank text, which
 * fieldNames() and toString() test before they walk it. The functions outside the unnamed
 * namespace give the value of a constant operand and the meaning of a comparison operator.
 */
#include "data/FilterExpression.h"

#include "data/DataSet.h"
#include "data/FilterNodes.h"
#include "data/RowStore.h"
#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace data {
namespace filter {
namespace {

// One lexical unit. The kind decides which other members count: op for CmpOp, text for Name and
// Text, number for Number, and integer only while isInteger is set. The position is the byte
// offset of its first character, counted from 1.
struct Token {
    enum Kind { End, LParen, RParen, CmpOp, Name, Text, Number, And, Or, Not, Null, True, False };
    Kind kind = End;
    Op op = Op::Eq;
    std::string text;
    double number = 0;
    bool isInteger = false;
    std::int64_t integer = 0;
    int position = 0;
};

// Bytes from 0x80 up are accepted, so a UTF-8 letter passes byte by byte without being decoded.
// The cast comes first because std::isalnum is undefined for a negative char. The dot lets a name
// such as T.NAME stay one token.
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || c == '.' || u >= 0x80;
}

class Parser {
public:
    // Reads the first token at once, because the parse methods expect tok_ to be loaded. A text
    // whose first token is malformed therefore throws from the constructor.
    explicit Parser(std::string_view s) : s_(s) { advance(); }

    std::shared_ptr<const Node> parseAll() {
        auto n = expression();
        // A complete expression may end before the text does: "A = 1 B" stops at B, and position 7
        // is reported instead of the rest being ignored.
        if (tok_.kind != Token::End) fail(tok_.position, "unexpected text '" + tokenText() + "'");
        return n;
    }

private:
    [[noreturn]] void fail(int position, const std::string& what) const {
        throw core::Error(core::ErrorCategory::Input,
                          "Malformed filter expression at position " + std::to_string(position) +
                              ": " + what,
                          std::string(s_));
    }

    std::string tokenText() const {
        switch (tok_.kind) {
            case Token::End: return "end of text";
            case Token::LParen: return "(";
            case Token::RParen: return ")";
            // pos_ stands just behind the current token, so the slice from its start to pos_ is
            // the token as written, with quotes or brackets. The position counts from 1, hence the
            // minus one.
            default: return std::string(s_.substr(tok_.position - 1, pos_ - (tok_.position - 1)));
        }
    }

    static bool nameChar(char c) { return isNameChar(c); }

    void advance() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        // A fresh token clears what the previous one left, such as isInteger, since the branches
        // below set only the members they need.
        tok_ = Token();
        tok_.position = int(pos_) + 1;
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        if (c == '(') { tok_.kind = Token::LParen; ++pos_; return; }
        if (c == ')') { tok_.kind = Token::RParen; ++pos_; return; }
        if (c == '=' || c == '<' || c == '>') {
            tok_.kind = Token::CmpOp;
            // The second character is looked at before an operator is chosen; otherwise "<=" would
            // be read as "<" followed by a stray "=". At the end of the text a zero character
            // takes its place and matches nothing.
            const char d = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
            if (c == '=') tok_.op = Op::Eq, pos_ += 1;
            else if (c == '<' && d == '>') tok_.op = Op::Ne, pos_ += 2;
            else if (c == '<' && d == '=') tok_.op = Op::Le, pos_ += 2;
            else if (c == '>' && d == '=') tok_.op = Op::Ge, pos_ += 2;
            else if (c == '<') tok_.op = Op::Lt, pos_ += 1;
            else tok_.op = Op::Gt, pos_ += 1;
            return;
        }
        if (c == '\'') {
            const std::size_t close = core::closingQuote(s_, pos_);
            if (close == std::string_view::npos) fail(tok_.position, "unterminated text constant");
            tok_.kind = Token::Text;
            tok_.text = core::quotedText(s_, pos_, close);
            pos_ = close + 1;
            return;
        }
        if (c == '[' || c == '"') {
            const char close = c == '[' ? ']' : '"';
            const auto end = s_.find(close, pos_ + 1);
            if (end == std::string_view::npos) fail(tok_.position, "unterminated field name");
            tok_.kind = Token::Name;
            tok_.text = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
            // Only a name made of blanks is refused. Other names keep the blanks inside their
            // brackets or quotes.
            if (core::trim(tok_.text).empty()) fail(tok_.position, "empty field name");
            pos_ = end + 1;
            return;
        }
        // A sign belongs to a number only directly before a digit or a dot. The grammar has no
        // arithmetic, so any other sign ends in the unexpected character error below.
        const bool sign = (c == '-' || c == '+') && pos_ + 1 < s_.size() &&
                          (std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])) || s_[pos_ + 1] == '.');
        if (std::isdigit(static_cast<unsigned char>(c)) || sign ||
            (c == '.' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
            std::size_t i = pos_ + (sign ? 1 : 0);
            bool integer = true;
            while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i]))) ++i;
            if (i < s_.size() && s_[i] == '.') {
                integer = false;
                ++i;
                while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i]))) ++i;
            }
            if (i < s_.size() && (s_[i] == 'e' || s_[i] == 'E')) {
                // The exponent is looked at through j and taken over into i only when a digit
                // follows. "1e5" becomes the non-integer number 100000, while "1e" leaves i at the
                // "e" and is refused just below as malformed at position 2.
                std::size_t j = i + 1;
                if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
                if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
                    integer = false;
                    i = j;
                    while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i]))) ++i;
                }
            }
            // Without this check "12AB" would split into the number 12 and the name AB, and the
            // error would come later and be less clear. Here it is reported at position 3.
            if (i < s_.size() && nameChar(s_[i]) && s_[i] != '.')
                fail(int(i) + 1, "malformed number");
            const std::string text(s_.substr(pos_, i - pos_));
            tok_.kind = Token::Number;
            tok_.number = std::strtod(text.c_str(), nullptr);
            // Fewer than 19 characters, sign included, means at most 18 digits, which fit a 64-bit
            // integer without overflow. A longer number keeps only its double value.
            if (integer && text.size() < 19) {
                tok_.isInteger = true;
                tok_.integer = std::strtoll(text.c_str(), nullptr, 10);
            }
            pos_ = i;
            return;
        }
        if (nameChar(c)) {
            std::size_t i = pos_;
            while (i < s_.size() && nameChar(s_[i])) ++i;
            tok_.text = std::string(s_.substr(pos_, i - pos_));
            pos_ = i;
            // Keywords are recognised only in this branch. A field that is named like one can be
            // written [NULL] or "NULL", which the branch above turns into a Name.
            const std::string up = core::upperCase(tok_.text);
            tok_.kind = up == "AND" ? Token::And
                      : up == "OR" ? Token::Or
                      : up == "NOT" ? Token::Not
                      : up == "NULL" ? Token::Null
                      : up == "TRUE" ? Token::True
                      : up == "FALSE" ? Token::False
                      : Token::Name;
            return;
        }
        fail(tok_.position, std::string("unexpected character '") + c + "'");
    }

    // Precedence comes from the nesting: OR chains terms and AND chains factors, so "A=1 OR B=2
    // AND C=3" becomes an Or whose right side is the And.
    std::shared_ptr<const Node> expression() { return chain(Token::Or, Op::Or, &Parser::term); }
    std::shared_ptr<const Node> term() { return chain(Token::And, Op::And, &Parser::factor); }

    // operand { keyword operand }, left to right
    std::shared_ptr<const Node> chain(Token::Kind keyword, Op op,
                                      std::shared_ptr<const Node> (Parser::*operand)()) {
        auto left = (this->*operand)();
        while (tok_.kind == keyword) {
            // The keyword's position is kept before advance() overwrites the token.
            const int p = tok_.position;
            advance();
            auto n = std::make_shared<Node>();
            n->op = op;
            n->position = p;
            n->left = left;
            n->right = (this->*operand)();
            // The node built so far becomes the left side of the next one: "A=1 OR B=2 OR C=3"
            // gives Or(Or(A, B), C).
            left = n;
        }
        return left;
    }

    std::shared_ptr<const Node> factor() {
        if (tok_.kind == Token::Not) {
            auto n = std::make_shared<Node>();
            n->op = Op::Not;
            n->position = tok_.position;
            advance();
            // NOT takes just the next factor, so "NOT A=1 AND B=2" negates only the first
            // comparison. Calling factor() again also allows NOT NOT.
            n->left = factor();
            return n;
        }
        if (tok_.kind == Token::LParen) {
            const int open = tok_.position;
            advance();
            auto n = expression();
            if (tok_.kind != Token::RParen)
                fail(tok_.position, "')' expected for the '(' at position " + std::to_string(open) +
                                        ", found " + tokenText());
            advance();
            // Parentheses leave no node of their own; the grouping lives on in the shape of the
            // tree.
            return n;
        }
        // What remains must be a full comparison. A bare Boolean field is not a factor: it has to
        // be written as ACTIVE = TRUE.
        auto n = std::make_shared<Node>();
        n->position = tok_.position;
        n->a = operand();
        if (tok_.kind != Token::CmpOp)
            fail(tok_.position, "comparison operator expected, found " + tokenText());
        n->op = tok_.op;
        advance();
        n->b = operand();
        return n;
    }

    // Takes exactly one token and moves past it. Both sides of a comparison come through here, so
    // a constant may stand on the left, as in "5 < X", or on both sides.
    Operand operand() {
        Operand o;
        o.position = tok_.position;
        switch (tok_.kind) {
            case Token::Name: o.kind = Operand::Field; o.text = tok_.text; break;
            case Token::Text: o.kind = Operand::Text; o.text = tok_.text; break;
            case Token::Number:
                o.kind = Operand::Number;
                o.number = tok_.number;
                o.isInteger = tok_.isInteger;
                o.integer = tok_.integer;
                break;
            case Token::Null: o.kind = Operand::Null; break;
            case Token::True: o.kind = Operand::Bool; o.boolean = true; break;
            case Token::False: o.kind = Operand::Bool; o.boolean = false; break;
            default: fail(tok_.position, "field name or value expected, found " + tokenText());
        }
        advance();
        return o;
    }

    // A view of the caller's text, which must outlive the parser.
    std::string_view s_;
    std::size_t pos_ = 0;
    Token tok_;
};

// A field name as the parser reads it back: plain when it lexes as one name, else in brackets
// (or quotes, when it holds a closing bracket).
std::string fieldText(const std::string& name) {
    // A leading digit would make the parser read a number, and a keyword would lose its meaning as
    // a name, so "2ND" is written [2ND] and "AND" is written [AND].
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) && name[0] != '.';
    for (char c : name) plain = plain && isNameChar(c);
    const std::string up = core::upperCase(name);
    for (const char* keyword : {"AND", "OR", "NOT", "NULL", "TRUE", "FALSE"}) plain = plain && up != keyword;
    if (plain) return name;
    if (name.find(']') == std::string::npos) return "[" + name + "]";
    return "\"" + name + "\"";
}

std::string operandText(const Operand& o) {
    switch (o.kind) {
        case Operand::Field: return fieldText(o.text);
        case Operand::Text: {
            std::string out = "'";
            // Each apostrophe is doubled, so that O'Brien becomes 'O''Brien' and the constant does
            // not end early when it is parsed again.
            for (char c : o.text) out += c == '\'' ? std::string("''") : std::string(1, c);
            return out + "'";
        }
        case Operand::Number: {
            if (o.isInteger) return std::to_string(o.integer);
            char buf[40];
            // Fifteen significant digits print 0.1 as 0.1, where seventeen would show
            // 0.10000000000000001. Integers go the exact way above.
            std::snprintf(buf, sizeof buf, "%.15g", o.number);
            return buf;
        }
        case Operand::Null: return "NULL";
        case Operand::Bool: return o.boolean ? "TRUE" : "FALSE";
    }
    return {};
}

const char* opText(Op op) {
    switch (op) {
        case Op::Eq: return " = ";
        case Op::Ne: return " <> ";
        case Op::Lt: return " < ";
        case Op::Gt: return " > ";
        case Op::Le: return " <= ";
        case Op::Ge: return " >= ";
        case Op::And: return " AND ";
        case Op::Or: return " OR ";
        case Op::Not: return "NOT ";
    }
    return "";
}

// Every node gets its own parentheses, so the text does not lean on precedence: "NOT A=1 AND B=2"
// comes out as "((NOT (A = 1)) AND (B = 2))".
std::string nodeText(const Node& n) {
    if (n.op == Op::Not) return "(NOT " + nodeText(*n.left) + ")";
    if (n.op == Op::And || n.op == Op::Or)
        return "(" + nodeText(*n.left) + opText(n.op) + nodeText(*n.right) + ")";
    return "(" + operandText(n.a) + opText(n.op) + operandText(n.b) + ")";
}

// Visiting the left side, then the right side, then the node's own operands yields the names in
// text order, because comparisons have no children. Logic nodes carry unused default operands,
// which the isComparison test passes over. A repeated name keeps its first spelling.
void collect(const Node& n, std::vector<std::string>& out) {
    if (n.left) collect(*n.left, out);
    if (n.right) collect(*n.right, out);
    for (const Operand* o : {&n.a, &n.b}) {
        if (o->kind != Operand::Field || !isComparison(n.op)) continue;
        bool seen = false;
        for (const auto& s : out) seen = seen || core::sameText(s, o->text);
        if (!seen) out.push_back(o->text);
    }
}

}  // namespace

// A whole number stays an integer, so a long id does not lose digits in a double. NULL gives a
// null Variant, and so does a Field operand, which has no constant value.
core::Variant constantValue(const Operand& o) {
    switch (o.kind) {
        case Operand::Text: return core::Variant(o.text);
        case Operand::Number:
            return o.isInteger ? core::Variant(o.integer) : core::Variant(o.number);
        case Operand::Bool: return core::Variant(o.boolean);
        default: return {};
    }
}

// Only the sign of c matters: negative when the left value orders first, zero when both are equal.
// The logic operators have no such reading and give false.
bool compareResult(Op op, int c) {
    switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Gt: return c > 0;
        case Op::Le: return c <= 0;
        case Op::Ge: return c >= 0;
        default: return false;
    }
}

// The operator to use once the two operands have changed places: 5 < X holds exactly when X > 5
// does. Eq and Ne are symmetric and come back unchanged.
Op mirror(Op op) {
    switch (op) {
        case Op::Lt: return Op::Gt;
        case Op::Gt: return Op::Lt;
        case Op::Le: return Op::Ge;
        case Op::Ge: return Op::Le;
        default: return op;
    }
}

}  // namespace filter

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
// A copy shares the parsed tree instead of cloning it; the nodes are held as const, so one copy
// cannot alter the filter of another through it.
FilterExpression::FilterExpression(const FilterExpression&) = default;
FilterExpression& FilterExpression::operator=(const FilterExpression&) = default;

FilterExpression FilterExpression::parse(std::string_view text) {
    FilterExpression f;
    f.text_ = std::string(text);
    // A blank text is kept in text_ but leaves the root null, which is what empty() reports.
    if (core::trim(text).empty()) return f;
    // The parser lives only for this statement, and the nodes own their strings, so the result
    // does not depend on the caller's buffer. A parse error leaves by exception before anything is
    // returned.
    f.root_ = filter::Parser(text).parseAll();
    return f;
}

std::vector<std::string> FilterExpression::fieldNames() const {
    std::vector<std::string> out;
    if (root_) filter::collect(*root_, out);
    return out;
}

std::string FilterExpression::toString() const { return root_ ? filter::nodeText(*root_) : ""; }

}  // namespace data
