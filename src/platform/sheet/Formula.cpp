/*
 * Reads, checks and rewrites worksheet formulas without evaluating them. scan splits a formula
 * into plain text, quoted text and references; checkFormula consumes these pieces directly, while
 * tokenize stores them so that transform can change the references and join can write the formula
 * again. Offsets, sheet renames, sheet removals and row or column edits are callbacks given to
 * transform. Edits pass through adjustReferences, which leaves the arithmetic to mapEditSpan or
 * mapDeletedSpan. A reference that loses its cells is marked invalid and written as "#REF!".
 * formulaFromR1C1 has its own reader, as scan knows A1 notation only.
 */
#include "sheet/Formula.h"

#include "sheet/FormulaLocal.h"

#include "core/Error.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <vector>

namespace sheet {

namespace {

// Words are cut out whole before they are classified, so "$" and "." belong to them, and bytes
// from 0x80 up keep UTF-8 names in one piece.
bool isWordChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '\\' || c >= 0x80;
}
enum class RefKind { Cell, Area, Rows, Columns };

// For Cell, b repeats a. Rows uses just the row parts of a and b, Columns just the column parts.
// The corners stay in their written order, so a may lie below or to the right of b.
struct Ref {
    std::string sheet;  // as written, quotes included; empty when the reference has none
    RefKind kind = RefKind::Cell;
    CellRef a, b;
    bool invalid = false;  // "#REF!"
    std::string name;      // a name local to the sheet ("Data!Rates") instead of cells
    // Broken references and sheet-local names have no coordinates to move, though their sheet can
    // still be renamed or removed.
    bool movable() const { return !invalid && name.empty(); }
};

// Text and String tokens keep their source characters in text; a Reference fills ref and leaves
// text empty.
struct Token {
    enum class Kind { Text, String, Reference } kind = Kind::Text;
    std::string text;
    Ref ref;
};

[[noreturn]] void fail(std::string_view formula, const std::string& why) {
    throw core::Error(core::ErrorCategory::Format, "Formula does not parse: " + why,
                      "formula: " + std::string(formula));
}

// The result is empty when f[i] is no word character or i is the end of `f`, and callers test for
// that. i must not lie past the end, where substr throws.
std::string_view wordAt(std::string_view f, size_t i) {
    size_t j = i;
    while (j < f.size() && isWordChar(static_cast<unsigned char>(f[j]))) ++j;
    return f.substr(i, j - i);
}

// Parses a reference (cell, area, rows, columns) at f[i]; on success advances i.
std::optional<Ref> parseRef(std::string_view f, size_t& i) {
    const std::string_view first = wordAt(f, i);
    if (first.empty()) return std::nullopt;
    size_t j = i + first.size();
    // A name followed by "(" is a function, never a reference ("LOG10(").
    if (j < f.size() && f[j] == '(') return std::nullopt;
    Ref ref;
    const auto cellA = CellRef::parse(first);
    const bool colon = j < f.size() && f[j] == ':';
    const std::string_view second = colon ? wordAt(f, j + 1) : std::string_view{};
    // A cell followed by ":" without a second cell stands alone: in "A1:B" the reference is A1 and
    // ":B" stays plain text.
    if (cellA) {
        ref.a = ref.b = *cellA;
        if (colon) {
            if (auto cellB = CellRef::parse(second)) {
                ref.kind = RefKind::Area;
                ref.b = *cellB;
                j += 1 + second.size();
            }
        }
        i = j;
        return ref;
    }
    if (!colon) return std::nullopt;
    bool absA = false, absB = false;
    // Whole rows and whole columns need both ends to be of the same kind; otherwise i is left
    // untouched and the word is no reference.
    if (int ra = rowNumber(first, &absA)) {
        if (int rb = rowNumber(second, &absB)) {
            ref.kind = RefKind::Rows;
            ref.a.row = ra; ref.a.absRow = absA;
            ref.b.row = rb; ref.b.absRow = absB;
            i = j + 1 + second.size();
            return ref;
        }
    }
    if (int ca = columnNumber(first, &absA)) {
        if (int cb = columnNumber(second, &absB)) {
            ref.kind = RefKind::Columns;
            ref.a.column = ca; ref.a.absColumn = absA;
            ref.b.column = cb; ref.b.absColumn = absB;
            i = j + 1 + second.size();
            return ref;
        }
    }
    return std::nullopt;
}

// The position of the quote that closes the one at f[open]; a doubled quote inside stands for
// one and does not close.
size_t closingQuote(std::string_view f, size_t open, const char* unterminated) {
    const size_t close = core::closingQuote(f, open);
    if (close == std::string_view::npos) fail(f, unterminated);
    return close;
}

// Walks the tokens of `f` in order without copying it: each run of plain text as one view of
// `f` (`onText`), each text in quotes with its quotes (`onQuoted`) and each reference (`onRef`).
template <class OnText, class OnQuoted, class OnRef>
void scan(std::string_view f, OnText&& onText, OnQuoted&& onQuoted, OnRef&& onRef) {
    // The plain text since `run` is handed on whole when a token of another kind comes.
    size_t run = 0;
    // Empty runs are skipped, so onText gets at least one character.
    auto endRun = [&](size_t at) {
        if (at > run) onText(f.substr(run, at - run));
    };
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"') {
            const size_t j = closingQuote(f, i, "unterminated text in quotes");
            endRun(i);
            onQuoted(f.substr(i, j + 1 - i));
            // run moves together with i whenever a token has been handed on. Where i moves alone,
            // the characters passed over stay in the pending plain text.
            i = run = j + 1;
            continue;
        }
        std::string_view sheetPrefix;
        size_t afterSheet = i;
        if (c == '\'') {
            const size_t j = closingQuote(f, i, "unterminated sheet name in quotes");
            if (j + 1 >= f.size() || f[j + 1] != '!') fail(f, "a quoted sheet name must be followed by \"!\"");
            sheetPrefix = f.substr(i, j + 1 - i);
            afterSheet = j + 2;
        } else if (isWordChar(static_cast<unsigned char>(c))) {
            const std::string_view w = wordAt(f, i);
            const size_t end = i + w.size();
            if (end < f.size() && f[end] == '!') {
                sheetPrefix = w;
                afterSheet = end + 1;
            } else if (end < f.size() && f[end] == ':' && !CellRef::parse(w)) {
                // The sheets of a 3-D reference, "Data:Data2!A1".
                const std::string_view last = wordAt(f, end + 1);
                // The first word was tested to be no cell, so the "A1:" in "A1:Data!B2" is not
                // taken for the start of a sheet span.
                const size_t lastEnd = end + 1 + last.size();
                if (!last.empty() && lastEnd < f.size() && f[lastEnd] == '!') {
                    sheetPrefix = f.substr(i, lastEnd - i);
                    afterSheet = lastEnd + 1;
                }
            }
        }
        if (!sheetPrefix.empty()) {
            size_t j = afterSheet;
            if (auto ref = parseRef(f, j)) {
                ref->sheet = std::string(sheetPrefix);
                endRun(i);
                onRef(std::move(*ref));
                i = run = j;
            } else {
                // A reference broken earlier ("Data!#REF!") or a name local to the sheet still
                // carries the sheet's name, which renames and deletions must reach.
                Ref named;
                named.sheet = std::string(sheetPrefix);
                size_t next = 0;
                if (f.compare(afterSheet, 5, "#REF!") == 0) {
                    named.invalid = true;
                    next = afterSheet + 5;
                } else if (const auto w = wordAt(f, afterSheet); !w.empty()) {
                    named.name = std::string(w);
                    next = afterSheet + w.size();
                } else {
                    // Nothing usable follows the "!". Error literals also pass here: the "REF!" of
                    // "#REF!" and the "0!" of "#DIV/0!" look like a sheet prefix. As run stays
                    // put, the literal remains one piece with its "#".
                    i = afterSheet;  // plain text
                    continue;
                }
                endRun(i);
                onRef(std::move(named));
                i = run = next;
            }
            continue;
        }
        if (isWordChar(static_cast<unsigned char>(c))) {
            size_t j = i;
            if (auto ref = parseRef(f, j)) {
                endRun(i);
                onRef(std::move(*ref));
                i = run = j;
            } else {
                // The whole word is skipped. Going on by one character would find the cell "A1" at
                // the end of a name such as "MyRate_A1".
                i += wordAt(f, i).size();
            }
            continue;
        }
        ++i;
    }
    endRun(f.size());
}

// Copies each piece out of `f`, so the tokens stay valid after it is gone.
std::vector<Token> tokenize(std::string_view f) {
    std::vector<Token> tokens;
    scan(
        f,
        [&](std::string_view text) {
            tokens.push_back({Token::Kind::Text, std::string(text), {}});
        },
        [&](std::string_view quoted) {
            tokens.push_back({Token::Kind::String, std::string(quoted), {}});
        },
        [&](Ref&& ref) {
            tokens.push_back({Token::Kind::Reference, {}, std::move(ref)});
        });
    return tokens;
}

// Writes a normal form and not the source spelling: "b05" comes back as "B5". The sheet prefix is
// put back as it stands in the token. invalid is tested before the coordinates, which may be half
// changed by then.
std::string refToString(const Ref& r) {
    std::string out;
    if (!r.sheet.empty()) out = r.sheet + "!";
    if (r.invalid) return out + "#REF!";
    if (!r.name.empty()) return out + r.name;
    auto row = [](int n, bool abs) { return (abs ? "$" : "") + std::to_string(n); };
    auto col = [](int n, bool abs) { return (abs ? "$" : "") + columnName(n); };
    switch (r.kind) {
    case RefKind::Cell: return out + r.a.toString();
    case RefKind::Area: return out + r.a.toString() + ":" + r.b.toString();
    case RefKind::Rows: return out + row(r.a.row, r.a.absRow) + ":" + row(r.b.row, r.b.absRow);
    case RefKind::Columns:
        return out + col(r.a.column, r.a.absColumn) + ":" + col(r.b.column, r.b.absColumn);
    }
    return out;
}

std::string join(const std::vector<Token>& tokens) {
    std::string out;
    for (const auto& t : tokens) out += t.kind == Token::Kind::Reference ? refToString(t.ref) : t.text;
    return out;
}

// Passes the references to `change` one by one and rebuilds the formula; plain and quoted text
// come back byte for byte. A quote that is not closed throws, as scan does.
std::string transform(std::string_view formula, const std::function<void(Ref&)>& change) {
    auto tokens = tokenize(formula);
    for (auto& t : tokens)
        if (t.kind == Token::Kind::Reference) change(t.ref);
    return join(tokens);
}

// The name in quotes, an apostrophe in it doubled.
std::string quoted(std::string_view name) {
    std::string out = "'";
    for (char c : name) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string unquote(std::string_view sheet) {
    if (sheet.size() >= 2 && sheet.front() == '\'')
        return core::quotedText(sheet, 0, sheet.size() - 1);
    return std::string(sheet);
}


}  // namespace

// Maps the span first..last through one edit. False means that the reference is lost, and the two
// values must then not be used. Inserting 2 rows at 5 widens 3..8 to 3..10, but shifts 5..8 to
// 7..10.
bool mapEditSpan(int& first, int& last, const SheetEdit& e) {
    const int limit = e.axis == SheetEdit::Axis::Rows ? kMaxRows : kMaxColumns;
    if (e.insert) {
        if (first >= e.at) first += e.count;
        if (last >= e.at) last += e.count;
        return last <= limit;
    }
    const int end = e.at + e.count - 1;
    if (first >= e.at && last <= end) return false;
    // An end that falls inside the deleted part moves to the edge of the gap. Rows 5..10 become
    // 3..6 when 3..6 are deleted, and 5..7 when 8..12 are deleted.
    const int f = first < e.at ? first : (first > end ? first - e.count : e.at);
    const int l = last < e.at ? last : (last > end ? last - e.count : e.at - 1);
    first = f;
    last = l;
    return true;
}

// Adds quotes where a bare name could be read as something else: it starts with a digit, looks
// like a cell ("AB12"), or holds a character such as a space or a dot. An empty name is quoted
// too.
std::string quoteSheetName(std::string_view name) {
    bool plain = !name.empty() && !isAsciiDigit(name.front());
    for (unsigned char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80))
            plain = false;
    if (plain && CellRef::parse(name)) plain = false;
    if (plain && (name.size() >= 2 && (name[0] == 'R' || name[0] == 'r' || name[0] == 'C' || name[0] == 'c')))
        plain = plain && !isAsciiDigit(name[1]);  // "R1C1"-like names confuse the other notation
    return plain ? std::string(name) : quoted(name);
}

// Throws core::Error (Format) at the first structural fault; function names and argument counts
// are not looked at. The text must come without its leading "=", which would be refused as an
// operator without a left operand. depth and braces may not fall below zero and must end at zero.
// lastSignificant is carried from piece to piece, so an operator and the reference after it are
// seen together.
void checkFormula(std::string_view f) {
    int depth = 0, braces = 0;
    char lastSignificant = 0;
    bool any = false;
    // A text in quotes or a reference is an operand.
    auto operand = [&](auto&&) {
        any = true;
        // 'x' records that an operand came last; it matches none of the operator sets tested
        // below.
        lastSignificant = 'x';
    };
    auto text = [&](std::string_view t) {
        for (size_t i = 0; i < t.size(); ++i) {
            const char c = t[i];
            // Blanks leave lastSignificant alone, so the operator in "(A1 + )" is still seen at
            // the bracket.
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
            any = true;
            if (c == '(') {
                ++depth;
                lastSignificant = c;
                continue;
            }
            if (c == ')') {
                if (--depth < 0) fail(f, "\")\" without \"(\"");
                // A comma is let through, because a call may leave its last argument empty, as in
                // "IF(A1,1,)".
                if (lastSignificant && std::string_view("+-*/^&=<>,;").find(lastSignificant) != std::string_view::npos &&
                    lastSignificant != ',')
                    fail(f, "operator before \")\"");
                lastSignificant = c;
                continue;
            }
            if (c == '{') {
                ++braces;
                lastSignificant = c;
                continue;
            }
            if (c == '}') {
                if (--braces < 0) fail(f, "\"}\" without \"{\"");
                lastSignificant = c;
                continue;
            }
            if (c == '#') {  // an error literal: #REF!, #N/A, #DIV/0! ...
                size_t j = i + 1;
                while (j < t.size() &&
                       (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '/'))
                    ++j;
                if (j < t.size() && (t[j] == '!' || t[j] == '?')) ++j;
                if (j == i + 1) fail(f, "stray \"#\"");
                // The loop's own ++i then steps past the literal. Consuming it whole keeps the "?"
                // of "#NAME?" away from the test for unexpected characters.
                i = j - 1;
                lastSignificant = 'x';
                continue;
            }
            // A ";" is accepted only inside braces, where it parts the rows of an array constant.
            if (std::string_view("`~\\?@").find(c) != std::string_view::npos || (c == ';' && braces == 0))
                fail(f, std::string("unexpected character \"") + c + "\"");
            // "+" and "-" are not listed because they may be signs. "<" and ">" do not count as a
            // missing left operand, which lets "<=", ">=" and "<>" pass.
            if (std::string_view("*/^&=<>").find(c) != std::string_view::npos &&
                (lastSignificant == 0 || lastSignificant == '(' || lastSignificant == ',') &&
                !(c == '=' && (lastSignificant == '<' || lastSignificant == '>')))
                fail(f, std::string("operator \"") + c + "\" without a left operand");
            lastSignificant = c;
        }
    };
    scan(f, text, operand, operand);
    if (!any) fail(f, "empty formula");
    if (depth != 0) fail(f, "unbalanced brackets");
    if (braces != 0) fail(f, "unbalanced braces");
    // "%" is not in the list, as it follows its operand: "5%" is complete.
    if (lastSignificant && std::string_view("+-*/^&=<>,(:").find(lastSignificant) != std::string_view::npos)
        fail(f, "the formula ends with an operator");
}

// Moves the relative parts as copying a formula to another cell does: 3 rows down and 1 column
// right turn "A5+$B$2" into "B8+$B$2". Parts with "$" stay, but are still checked against the
// sheet's limits.
std::string offsetFormula(std::string_view formula, int rows, int columns) {
    if (rows == 0 && columns == 0) return std::string(formula);
    return transform(formula, [&](Ref& r) {
        if (!r.movable()) return;
        auto moveRow = [&](CellRef& c) {
            if (!c.absRow) c.row += rows;
            return c.row >= 1 && c.row <= kMaxRows;
        };
        auto moveColumn = [&](CellRef& c) {
            if (!c.absColumn) c.column += columns;
            return c.column >= 1 && c.column <= kMaxColumns;
        };
        bool ok = true;
        switch (r.kind) {
        case RefKind::Cell: ok = moveRow(r.a) && moveColumn(r.a); break;
        case RefKind::Area:
            // "&&" stops at the first part that leaves the sheet, so later parts may be unmoved.
            // That does no harm, as the reference is then written as "#REF!".
            ok = moveRow(r.a) && moveColumn(r.a) && moveRow(r.b) && moveColumn(r.b);
            break;
        case RefKind::Rows: ok = moveRow(r.a) && moveRow(r.b); break;
        case RefKind::Columns: ok = moveColumn(r.a) && moveColumn(r.b); break;
        }
        r.invalid = !ok;
    });
}

namespace {

// A reference moved along an edited axis of `editedSheet` by `move` (the span of the axis in,
// false when it goes), within the cross span [crossFirst, crossLast] of the edit.
template <class Move>
std::string adjustReferences(std::string_view formula, std::string_view formulaSheet,
                             std::string_view editedSheet, bool rowsAxis, int crossFirst,
                             int crossLast, const Move& move) {
    return transform(formula, [&](Ref& r) {
        if (!r.movable()) return;
        // A reference without a sheet means the sheet of the formula itself. A 3-D prefix such as
        // "Data:Data2" equals no single sheet name, so those references stay as they are.
        const std::string target = r.sheet.empty() ? std::string(formulaSheet) : unquote(r.sheet);
        if (!core::sameText(target, editedSheet)) return;
        // Whole rows do not depend on column edits, nor whole columns on row edits.
        if ((r.kind == RefKind::Rows && !rowsAxis) || (r.kind == RefKind::Columns && rowsAxis)) return;
        // The span across the edited axis must lie within the edit's cross span.
        int crossA, crossB;
        if (r.kind == RefKind::Rows) { crossA = 1; crossB = kMaxColumns; }
        else if (r.kind == RefKind::Columns) { crossA = 1; crossB = kMaxRows; }
        else if (rowsAxis) { crossA = std::min(r.a.column, r.b.column); crossB = std::max(r.a.column, r.b.column); }
        else { crossA = std::min(r.a.row, r.b.row); crossB = std::max(r.a.row, r.b.row); }
        // An area that reaches outside the edited strip keeps its address. When the edit covers
        // columns 2..4, A1:C3 spans columns 1..3 and is left alone.
        if (crossA < crossFirst || crossB > crossLast) return;
        int& a = rowsAxis ? r.a.row : r.a.column;
        int& b = rowsAxis ? r.b.row : r.b.column;
        int first = std::min(a, b), last = std::max(a, b);
        if (!move(first, last)) {
            r.invalid = true;
            return;
        }
        // `move` works on an ordered span; the ends then return to their written order, so "B9:B3"
        // keeps its direction. For a single cell both ends are equal and stay so.
        if (a <= b) { a = first; b = last; } else { a = last; b = first; }
    });
}

}  // namespace

namespace {

// Whether a run of digits in `formula` (a row of a reference among them) reads as `row` or more.
bool numberReaches(std::string_view formula, int row) {
    long value = -1;  // -1: not within a run of digits
    for (const char c : formula) {
        if (!isAsciiDigit(c)) {
            value = -1;
            continue;
        }
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        // Leaving as soon as `row` is reached also keeps value small, so a long run of digits
        // cannot overflow it.
        if (value >= row) return true;
    }
    return false;
}

}  // namespace

// A cheap test that saves parsing. Rows before the edit keep their numbers, so with e.at = 10
// "A5+B9" gives false. True is no promise of a change: "A5+12" gives it as well and just costs the
// full pass. Column edits give true at once, because columns are written as letters.
bool editMayChange(std::string_view formula, const SheetEdit& e) {
    return e.axis != SheetEdit::Axis::Rows || numberReaches(formula, e.at);
}

bool editMayChange(std::string_view formula, const SheetDeletions& d) {
    if (d.runs.empty()) return false;
    // The runs must be in ascending order, so that the front one holds the lowest deleted row.
    return d.axis != SheetEdit::Axis::Rows || numberReaches(formula, d.runs.front().first);
}

std::string adjustFormula(std::string_view formula, std::string_view formulaSheet,
                          std::string_view editedSheet, const SheetEdit& e) {
    // The text is returned without parsing, so on this path a formula with an unclosed quote does
    // not throw.
    if (!editMayChange(formula, e)) return std::string(formula);
    return adjustReferences(formula, formulaSheet, editedSheet, e.axis == SheetEdit::Axis::Rows,
                            e.crossFirst, e.crossLast,
                            [&](int& first, int& last) { return mapEditSpan(first, last, e); });
}

// Maps a span through many deletions at once. Runs are pairs of first and count; they must be
// sorted, must not overlap, and are numbered as before any deletion. With runs {2,1} and {5,2} and
// span 4..10, the second run cuts into the span and gives 4..8; the first lies before it and
// shifts it by 1 to 3..7.
bool mapDeletedSpan(int& first, int& last, const SheetDeletions& d) {
    const auto& runs = d.runs;
    // The runs that begin at or before `last`; those ending before `first` only shift the span.
    auto end =
        std::upper_bound(runs.begin(), runs.end(), last,
                         [](int row, const std::pair<int, int>& run) { return row < run.first; });
    int shift = 0;
    // Walks back over the runs that reach into the span. As the runs are sorted, all those before
    // the first one that ends ahead of `first` do so too.
    auto touching = end;
    while (touching != runs.begin() &&
           std::prev(touching)->first + std::prev(touching)->second > first)
        --touching;
    // The last run is applied first: deleting later rows leaves the numbers of earlier ones alone,
    // so the remaining runs still fit the span. False comes out once a run swallows what is left.
    for (auto it = end; it != touching;) {
        --it;
        if (!mapEditSpan(first, last,
                         {d.axis, false, it->first, it->second, 1,
                          d.axis == SheetEdit::Axis::Rows ? kMaxColumns : kMaxRows}))
            return false;
    }
    // These runs lie wholly before the span, so the sum of their counts is enough.
    for (auto it = runs.begin(); it != touching; ++it) shift += it->second;
    first -= shift;
    last -= shift;
    return true;
}

std::string adjustFormula(std::string_view formula, std::string_view formulaSheet,
                          std::string_view editedSheet, const SheetDeletions& d) {
    if (!editMayChange(formula, d)) return std::string(formula);
    const bool rowsAxis = d.axis == SheetEdit::Axis::Rows;
    // The deletions take the full width or height of the sheet, so no reference falls outside the
    // cross span.
    return adjustReferences(formula, formulaSheet, editedSheet, rowsAxis, 1,
                            rowsAxis ? kMaxColumns : kMaxRows,
                            [&](int& first, int& last) { return mapDeletedSpan(first, last, d); });
}

std::string renameSheetInFormula(std::string_view formula, std::string_view oldName,
                                 std::string_view newName) {
    // movable() is not asked here, so "Data!#REF!" and "Data!Rates" follow the new name too.
    return transform(formula, [&](Ref& r) {
        if (r.sheet.empty()) return;
        const std::string sheets = unquote(r.sheet);
        if (core::sameText(sheets, oldName)) {
            r.sheet = quoteSheetName(newName);
            return;
        }
        // A 3-D reference names its first and last sheet ("'Data 1:Data2'!A1"); a sheet name
        // holds no ":", so the colon parts them. Either end may be the renamed sheet.
        const size_t colon = sheets.find(':');
        if (colon == std::string::npos) return;
        std::string first = sheets.substr(0, colon), last = sheets.substr(colon + 1);
        const bool renameFirst = core::sameText(first, oldName),
                   renameLast = core::sameText(last, oldName);
        if (!renameFirst && !renameLast) return;
        if (renameFirst) first = std::string(newName);
        if (renameLast) last = std::string(newName);
        const std::string span = first + ":" + last;
        // One pair of quotes encloses the whole span, so it is needed as soon as either name needs
        // it: renaming Data2 to "My Data" turns "Data:Data2!A1" into "'Data:My Data'!A1".
        if (quoteSheetName(first) == first && quoteSheetName(last) == last) {
            r.sheet = span;
        } else {
            r.sheet = quoted(span);
        }
    });
}

std::string removeSheetFromFormula(std::string_view formula, std::string_view sheetName) {
    // Only a reference with its sheet ("Sheet!A1") can name the sheet.
    if (formula.find('!') == std::string_view::npos) return std::string(formula);
    return transform(formula, [&](Ref& r) {
        if (!r.sheet.empty() && core::sameText(unquote(r.sheet), sheetName)) {
            // The prefix goes along with the sheet, so a bare "#REF!" is written.
            r.sheet.clear();
            r.name.clear();
            r.invalid = true;
        }
    });
}

// Relative parts become distances from the cell (row, column) that holds the formula; absolute
// parts keep their numbers. For C5, "B5+$A$1+C7" gives "RC[-1]+R1C1+R[2]C".
std::string formulaToR1C1(std::string_view formula, int row, int column) {
    auto tokens = tokenize(formula);
    std::string out;
    auto rowPart = [&](const CellRef& c) {
        if (c.absRow) return "R" + std::to_string(c.row);
        const int d = c.row - row;
        return d == 0 ? std::string("R") : "R[" + std::to_string(d) + "]";
    };
    auto colPart = [&](const CellRef& c) {
        if (c.absColumn) return "C" + std::to_string(c.column);
        const int d = c.column - column;
        return d == 0 ? std::string("C") : "C[" + std::to_string(d) + "]";
    };
    for (const auto& t : tokens) {
        if (t.kind != Token::Kind::Reference) { out += t.text; continue; }
        const Ref& r = t.ref;
        if (!r.sheet.empty()) out += r.sheet + "!";
        if (r.invalid) { out += "#REF!"; continue; }
        if (!r.name.empty()) { out += r.name; continue; }
        switch (r.kind) {
        case RefKind::Cell: out += rowPart(r.a) + colPart(r.a); break;
        case RefKind::Area: out += rowPart(r.a) + colPart(r.a) + ":" + rowPart(r.b) + colPart(r.b); break;
        case RefKind::Rows: out += rowPart(r.a) + ":" + rowPart(r.b); break;
        case RefKind::Columns: out += colPart(r.a) + ":" + colPart(r.b); break;
        }
    }
    return out;
}

// Turns R1C1 references back into A1 text for the cell (row, column): for C5, "R[2]C[-1]" gives
// "B7" and "R1C1" gives "$A$1". It works in one pass over the characters and copies whatever is no
// reference.
std::string formulaFromR1C1(std::string_view f, int row, int column) {
    std::string out;
    auto isIdent = [](char c) { return isWordChar(static_cast<unsigned char>(c)); };
    // Reads "R", "R5" or "R[-2]" (letter given) at f[i]; returns the number and whether absolute.
    auto part = [&](size_t& i, char letter, int base, int& value, bool& absolute) {
        // Adding 32 gives the lower-case letter in ASCII. On failure i is not moved, so the caller
        // can try the other letter at the same place.
        if (i >= f.size() || (f[i] != letter && f[i] != letter + 32)) return false;
        size_t j = i + 1;
        if (j < f.size() && f[j] == '[') {
            size_t k = j + 1;
            bool neg = k < f.size() && f[k] == '-';
            if (neg) ++k;
            const size_t digits = k;
            // The loop stops once v reaches 10000000, which keeps it within int. Digits still left
            // then fail the test for "]", and the text is not taken as a reference.
            long v = 0;
            while (k < f.size() && isAsciiDigit(f[k]) && v < 10000000) v = v * 10 + (f[k++] - '0');
            if (k == digits || k >= f.size() || f[k] != ']') return false;
            value = base + int(neg ? -v : v);
            absolute = false;
            i = k + 1;
            return true;
        }
        long v = 0;
        size_t k = j;
        while (k < f.size() && isAsciiDigit(f[k]) && v < 10000000) v = v * 10 + (f[k++] - '0');
        // A letter without a number means the formula's own row or column, as a relative part.
        value = k == j ? base : int(v);
        absolute = k != j;
        i = k;
        return true;
    };
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            // Copies a text or a sheet name with its quotes. A doubled quote reads as two quoted
            // pieces side by side, which gives the same output. Without a closing quote the rest
            // is copied.
            size_t j = i + 1;
            while (j < f.size() && f[j] != c) ++j;
            out.append(f.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        // No reference can begin right after a word character. This branch takes, for example, the
        // "+" in "RC+1".
        if (i > 0 && isIdent(f[i - 1]) && f[i - 1] != '$') {
            out += c;
            ++i;
            continue;
        }
        size_t j = i;
        int r = row, col = column;
        bool absR = false, absC = false;
        const bool hasR = part(j, 'R', row, r, absR);
        const bool hasC = part(j, 'C', column, col, absC);
        // Words that just begin with R or C must not match: in "ROUND" a letter follows the "R",
        // and "C(" is a call.
        const bool ends = j >= f.size() || (!isIdent(f[j]) && f[j] != '(' && f[j] != '[');
        if ((hasR || hasC) && ends && j > i) {
            // A part that the text does not name still holds the formula's own row or column here.
            if (r < 1 || r > kMaxRows || col < 1 || col > kMaxColumns)
                throw core::Error(core::ErrorCategory::Format, "Reference leaves the sheet in formula",
                                  std::string(f));
            if (hasR && hasC) out += CellRef{r, col, absR, absC}.toString();
            else if (hasR) out += (absR ? "$" : "") + std::to_string(r);
            else out += (absC ? "$" : "") + columnName(col);
            i = j;
            continue;
        }
        // The word is copied to its end, so an R or C inside it is not tried as a reference.
        if (isIdent(c)) {
            while (i < f.size() && isIdent(f[i])) out += f[i++];
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace sheet
