/*
 * Runs a BEGIN ... END block by interpreting it on the client side of a Session. The whole text is
 * cut into tokens first; the parser then walks them once and carries out each statement as it
 * reads it, with no tree in between. Statements ahead of a syntax error have therefore already run
 * when the error is raised, whereas an error in the cutting comes before anything runs. Routine
 * calls take values from the binds and put output values and function results back into them.
 */
#include "db/AnonymousBlock.h"

#include "core/QuotedText.h"
#include "core/TextUtils.h"
#include "db/RoutineRegistry.h"
#include "db/SqlNames.h"

#include <cctype>
#include <cstdlib>

namespace db {
namespace {

// End is not stored among the tokens; lookahead() supplies it past the last one.
enum class Tok { Word, Number, Text, Bind, Punct, End };

struct Token {
    Tok kind;
    std::string text;
};

// The dot counts, so a qualified routine name such as A.B is one token. The cast is needed because
// std::isalnum is undefined for negative char values.
bool wordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == '.';
}

// Serves one run: it keeps a view of the text and a reference to the caller's binds, so both must
// outlive it.
class Parser {
public:
    Parser(Session& session, std::string_view sql, Binds& binds, BlockCursors* cursors)
        : session_(session), sql_(sql), binds_(binds), cursors_(cursors) {
        tokenize();
    }

    void run() {
        expectWord("BEGIN");
        while (!atWord("END")) {
            if (peek().kind == Tok::End) fail("END expected");
            statement();
        }
        next();
        // The semicolon after END is optional, but nothing else may follow.
        if (peek().kind == Tok::Punct && peek().text == ";") next();
        if (peek().kind != Tok::End) fail("text after END");
    }

private:
    // Carries out one statement. Each branch stops in front of the closing semicolon, which is
    // checked here for all of them, after the statement has run.
    void statement() {
        if (atWord("NULL")) {
            next();
        } else if (atWord("COMMIT")) {
            next();
            session_.commit();
        } else if (atWord("ROLLBACK")) {
            next();
            session_.rollback();
        } else if (peek().kind == Tok::Bind) {
            // A bind at the start can only be the target of ":x := function(...)".
            std::string target = next().text;
            expectPunct(":=");
            call(&target);
        } else {
            call(nullptr);
        }
        expectPunct(";");
    }

    struct Arg {
        std::string name;     // "name => value"
        core::Variant value;
        std::string bind;     // the bind the value came from
    };

    // Reads the whole argument list, then looks up the routine and matches arguments to
    // parameters, and only then calls it. The parentheses may be left out. resultBind is null for
    // a plain call.
    void call(const std::string* resultBind) {
        if (peek().kind != Tok::Word) fail("a routine name expected");
        std::string name = next().text;
        std::vector<Arg> args;
        if (peek().kind == Tok::Punct && peek().text == "(") {
            next();
            while (true) {
                Arg arg;
                // Only the "=>" behind it tells a parameter name from a word that is itself a
                // value, such as NULL, hence the look at the second token.
                if (peek().kind == Tok::Word && lookahead(1).kind == Tok::Punct && lookahead(1).text == "=>") {
                    arg.name = next().text;
                    next();
                }
                value(arg);
                args.push_back(std::move(arg));
                if (peek().kind == Tok::Punct && peek().text == ",") {
                    next();
                    continue;
                }
                expectPunct(")");
                break;
            }
        }
        const RoutineDef& routine = resolveRoutine(session_, name);
        Params params(routine.params);
        std::vector<std::pair<Param*, std::string>> writeBack;
        std::size_t position = 0;
        for (Arg& arg : args) {
            Param* p = nullptr;
            if (!arg.name.empty()) {
                p = params.find(arg.name);
            } else {
                // RESULT holds a function's return value and takes no positional argument. With
                // parameters RESULT, P_A, P_B the call f(1, 2) sets P_A to 1 and P_B to 2.
                while (position < params.size() && routine.result &&
                       core::sameText(params[position].def.name, "RESULT"))
                    ++position;
                p = position < params.size() ? &params[position++] : nullptr;
            }
            // Reached for an unknown parameter name as well as for too many positional arguments.
            if (!p)
                session_.raise(ora::kWrongArguments,
                               "Wrong number or types of arguments in call to '" + routine.name + "'",
                               "anonymous block");
            p->value = arg.value;
            // Only an argument given as a bind can receive an output; a literal has nowhere to put
            // it. The pointer is to an element of params, which must stay in place until the
            // values are written back.
            if (!arg.bind.empty() && p->def.mode != ParamMode::In) writeBack.push_back({p, arg.bind});
        }
        callRoutine(session_, routine, params);
        // Done after the call, so a routine that throws leaves the binds untouched. The function
        // result is set last and wins if the same bind is also an output argument.
        for (auto& [p, bind] : writeBack) setBind(bind, p->value);
        if (resultBind) {
            if (!routine.result) fail(routine.name + " is not a function");
            const Param& result = params.byName("RESULT");
            // A cursor is handed over apart from the value, under the upper-cased bind name, and
            // only if the caller gave a map for cursors.
            if (result.cursor && cursors_)
                (*cursors_)[core::upperCase(*resultBind)] = result.cursor;
            setBind(*resultBind, result.value);
        }
    }

    // Reads one value into arg and notes the bind it came from, if any. The minus sign is a token
    // of its own and is accepted only before a number.
    void value(Arg& arg) {
        bool negative = false;
        if (peek().kind == Tok::Punct && peek().text == "-") {
            next();
            negative = true;
        }
        Token t = next();
        switch (t.kind) {
        case Tok::Number:
            // The dot decides the type: 5 becomes a 64-bit integer, 5.0 a double.
            if (t.text.find('.') != std::string::npos) {
                double d = std::strtod(t.text.c_str(), nullptr);
                arg.value = negative ? -d : d;
            } else {
                long long n = std::strtoll(t.text.c_str(), nullptr, 10);
                arg.value = std::int64_t(negative ? -n : n);
            }
            return;
        case Tok::Text:
            if (negative) fail("a number expected after '-'");
            arg.value = t.text;
            return;
        case Tok::Bind:
            if (negative) fail("a number expected after '-'");
            arg.bind = t.text;
            arg.value = bindValue(t.text);
            return;
        case Tok::Word:
            // NULL leaves arg.value as it was constructed.
            if (!negative && core::sameText(t.text, "NULL")) return;
            break;
        default: break;
        }
        fail("a value expected, found \"" + shown(t) + "\"");
    }

    // A bind that the caller did not supply reads as an empty Variant and is no error. Names are
    // compared without regard to case.
    core::Variant bindValue(const std::string& name) const {
        for (const auto& [n, v] : binds_)
            if (core::sameText(n, name)) return v;
        return {};
    }
    // Adds the bind if there is none of that name, so the caller also gets outputs it did not list
    // beforehand.
    void setBind(const std::string& name, const core::Variant& value) {
        for (auto& [n, v] : binds_)
            if (core::sameText(n, name)) {
                v = value;
                return;
            }
        binds_.emplace_back(name, value);
    }

    // The order of the tests matters: "--" must be tried before the single minus, or a comment
    // would turn into two minus signs.
    void tokenize() {
        std::size_t i = 0;
        while (i < sql_.size()) {
            char c = sql_[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '-' && i + 1 < sql_.size() && sql_[i + 1] == '-') {
                while (i < sql_.size() && sql_[i] != '\n') ++i;
            } else if (c == '/' && i + 1 < sql_.size() && sql_[i + 1] == '*') {
                auto end = sql_.find("*/", i + 2);
                // A comment that is not closed runs to the end of the text.
                i = end == std::string_view::npos ? sql_.size() : end + 2;
            } else if (c == '\'') {
                const std::size_t close = core::closingQuote(sql_, i);
                if (close == std::string_view::npos) fail("unterminated text");
                tokens_.push_back({Tok::Text, core::quotedText(sql_, i, close)});
                i = close + 1;
            } else if (c == ':' && i + 1 < sql_.size() && sql_[i + 1] == '=') {
                tokens_.push_back({Tok::Punct, ":="});
                i += 2;
            } else if (c == '=' && i + 1 < sql_.size() && sql_[i + 1] == '>') {
                tokens_.push_back({Tok::Punct, "=>"});
                i += 2;
            } else if (c == ':' && i + 1 < sql_.size() &&
                       (std::isalpha(static_cast<unsigned char>(sql_[i + 1])) || sql_[i + 1] == '_')) {
                // Unlike a word, a bind name ends at a dot. The token's text leaves out the colon,
                // so it can be compared with the names in binds_ directly.
                std::size_t j = i + 1;
                while (j < sql_.size() && wordChar(sql_[j]) && sql_[j] != '.') ++j;
                tokens_.push_back({Tok::Bind, std::string(sql_.substr(i + 1, j - i - 1))});
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t j = i;
                while (j < sql_.size() && (std::isdigit(static_cast<unsigned char>(sql_[j])) || sql_[j] == '.')) ++j;
                tokens_.push_back({Tok::Number, std::string(sql_.substr(i, j - i))});
                i = j;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t j = i;
                while (j < sql_.size() && wordChar(sql_[j])) ++j;
                tokens_.push_back({Tok::Word, std::string(sql_.substr(i, j - i))});
                i = j;
            } else if (c == '(' || c == ')' || c == ',' || c == ';' || c == '-') {
                tokens_.push_back({Tok::Punct, std::string(1, c)});
                ++i;
            } else {
                // Also reached for a colon followed by a digit, since a bind name must start with
                // a letter or an underscore.
                fail(std::string("unexpected character '") + c + "'");
            }
        }
    }

    const Token& peek() const { return lookahead(0); }
    // Past the last token it returns a shared End token, so callers can look ahead without
    // checking the range. The references stay valid because tokens_ does not change once the text
    // is cut.
    const Token& lookahead(std::size_t n) const {
        static const Token end{Tok::End, "end of text"};
        return pos_ + n < tokens_.size() ? tokens_[pos_ + n] : end;
    }
    Token next() {
        Token t = peek();
        // At the end the position stays put, and further calls keep returning End.
        if (pos_ < tokens_.size()) ++pos_;
        return t;
    }
    bool atWord(const char* word) const {
        return peek().kind == Tok::Word && core::sameText(peek().text, word);
    }
    void expectWord(const char* word) {
        if (!atWord(word)) fail(std::string(word) + " expected");
        next();
    }
    void expectPunct(const char* p) {
        if (peek().kind != Tok::Punct || peek().text != p)
            fail(std::string("\"") + p + "\" expected, found \"" + shown(peek()) + "\"");
        next();
    }
    // Literals may hold passwords: neither the message nor the detail shows them.
    static std::string shown(const Token& t) { return t.kind == Tok::Text ? "'***'" : t.text; }
    // Being [[noreturn]], it depends on Session::raise() throwing; callers go on as if nothing
    // after fail() could run.
    [[noreturn]] void fail(const std::string& why) const {
        session_.raise(ora::kWrongArguments, "The block cannot be run: " + why, "anonymous block",
                       maskLiterals(sql_, true));
    }

    Session& session_;
    std::string_view sql_;
    Binds& binds_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    BlockCursors* cursors_;
};

}  // namespace

bool isAnonymousBlock(std::string_view sql) {
    // Eight characters are enough to see BEGIN and the character behind it. "BEGIN" alone and
    // "begin x" pass; "BEGINNING" does not, as its sixth character continues the word.
    std::string head = core::upperCase(core::trim(sql).substr(0, 8));
    return head.starts_with("BEGIN") && (head.size() == 5 || !wordChar(head[5])) ;
}

// binds is changed in place, and cursors may be null when the caller wants none. The parser lives
// only for this statement, so its view of sql cannot outlast the text.
void runAnonymousBlock(Session& session, std::string_view sql, Binds& binds, BlockCursors* cursors) {
    Parser(session, sql, binds, cursors).run();
}

}  // namespace db
