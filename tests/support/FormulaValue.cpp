/*
 * Works out a formula by parsing and calculating in one pass, with no tree kept. Sums call
 * products, products call single factors, and a factor may be a number, a bracket, a function or a
 * cell. A cell that holds a formula gets an evaluator of its own one level deeper, while a plain
 * cell gives its stored number. A failure anywhere lowers a shared flag, and parsing goes on with
 * harmless zeros until the callers unwind and the flag turns the result into nullopt.
 */
#include "FormulaValue.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace moduletest {

namespace {

// A recursive descent over the formula text; `ok` falls at the first thing it does not know.
class Evaluator {
public:
    Evaluator(const sheet::Worksheet& sheet, std::string_view text, int depth)
        : sheet_(sheet), text_(text), depth_(depth) {}

    // Text left over after a complete expression is a failure too: "1 2" reads the 1, stops before
    // the 2 and gives nullopt.
    std::optional<double> run() {
        const double v = expression();
        skipBlanks();
        if (!ok_ || pos_ != text_.size()) return std::nullopt;
        return v;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    // Moves past the character only when it matches, so callers can try one sign after another;
    // blanks before it are skipped either way.
    bool take(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // The loop works from left to right, so 10-4-3 is 6-3 = 3. Products are finished inside term()
    // first, which makes 2+3*4 come to 14.
    double expression() {
        double v = term();
        while (ok_) {
            if (take('+'))
                v += term();
            else if (take('-'))
                v -= term();
            else
                break;
        }
        return v;
    }

    double term() {
        double v = factor();
        while (ok_) {
            if (take('*')) {
                v *= factor();
            } else if (take('/')) {
                const double d = factor();
                // A zero divisor fails the whole formula; the 0 below is only a filler that keeps
                // the division from being carried out.
                if (d == 0) ok_ = false;
                v = d == 0 ? 0 : v / d;
            } else {
                break;
            }
        }
        return v;
    }

    // A name: letters, digits, "$" (a reference or a function's name).
    std::string word() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '$'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // A sign takes just the next factor and may repeat: -2*3 is (-2)*3, and 2--3 is 5.
    double factor() {
        if (take('-')) return -factor();
        if (take('+')) return factor();
        if (take('(')) {
            const double v = expression();
            if (!take(')')) ok_ = false;
            return v;
        }
        skipBlanks();
        if (pos_ < text_.size() &&
            (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            char* end = nullptr;
            // strtod needs a terminated string, which a string_view does not promise, hence the
            // copy; its end pointer tells how far to advance.
            const std::string rest(text_.substr(pos_));
            const double v = std::strtod(rest.c_str(), &end);
            pos_ += std::size_t(end - rest.c_str());
            return v;
        }
        const std::string name = word();
        // The bracket after the name decides: with it the name is a function, in either case of
        // letters, without it a cell reference.
        if (take('(')) return function(core::upperCase(name));
        const auto ref = sheet::CellRef::parse(name);
        if (!ref) {
            ok_ = false;
            return 0;
        }
        const auto v = cellValue(ref->row, ref->column);
        // In arithmetic an empty or text cell counts as 0. A cell whose formula failed also lands
        // here, but cellValue() has already lowered the flag.
        if (!v) return 0;
        return *v;
    }

    // A cell's number; nullopt for an empty or text cell (which aggregates pass over).
    std::optional<double> cellValue(int row, int column) {
        const std::string f = sheet_.formula(row, column);
        if (!f.empty()) {
            // The limit ends formulas that refer to each other in a circle, which would otherwise
            // recurse until the stack ran out.
            if (depth_ > 50) {
                ok_ = false;
                return std::nullopt;
            }
            auto v = Evaluator(sheet_, f, depth_ + 1).run();
            // The inner evaluator has its own flag, so its failure must be passed on here;
            // otherwise the range loop would take the cell for an empty one and skip it.
            if (!v) ok_ = false;
            return v;
        }
        const sheet::CellValue v = sheet_.value(row, column);
        if (v.type() == sheet::CellType::Number) return v.number();
        return std::nullopt;
    }

    double function(const std::string& name) {
        std::vector<double> values;
        std::size_t filled = 0;  // the cells that hold anything, for COUNTA
        do {
            // An argument is tried as a range first. When no colon follows the first word, as in
            // SUM(A1+2), the position goes back and the whole argument is read as an expression.
            const std::size_t start = pos_;
            const std::string first = word();
            const auto from = sheet::CellRef::parse(first);
            if (from && take(':')) {
                const auto to = sheet::CellRef::parse(word());
                if (!to) {
                    ok_ = false;
                    return 0;
                }
                for (int r = from->row; r <= to->row; ++r)
                    for (int c = from->column; c <= to->column; ++c) {
                        // Counted apart from the numbers: a text cell in the range raises COUNTA
                        // but adds nothing to the values that SUM, COUNT or AVERAGE use.
                        if (!sheet_.value(r, c).isEmpty() || !sheet_.formula(r, c).empty())
                            ++filled;
                        if (auto v = cellValue(r, c)) values.push_back(*v);
                    }
            } else {
                pos_ = start;
                values.push_back(expression());
                ++filled;
            }
        } while (ok_ && take(','));
        if (!take(')')) ok_ = false;
        double sum = 0;
        for (double v : values) sum += v;
        if (name == "SUM") return sum;
        if (name == "ROUND" && values.size() == 2) {
            // Halves away from zero, on the value as a spreadsheet program shows it (15 digits).
            const double scale = std::pow(10.0, values[1]);
            char text[40];
            // For ROUND(1.005, 2) the product is 100.49999999999999 in binary; 15 digits make it
            // 100.5, which rounds to 101 and gives 1.01 instead of 1.
            std::snprintf(text, sizeof text, "%.15g", values[0] * scale);
            const double shown = std::strtod(text, nullptr);
            return std::round(shown) / scale;
        }
        if (name == "COUNT") return double(values.size());
        if (name == "COUNTA") return double(filled);
        // With no numbers AVERAGE falls through to the failure at the end, as it would divide by
        // zero, while MIN and MAX give 0.
        if (name == "AVERAGE" && !values.empty()) return sum / double(values.size());
        if ((name == "MIN" || name == "MAX") && !values.empty()) {
            double m = values.front();
            for (double v : values) m = name == "MIN" ? std::min(m, v) : std::max(m, v);
            return m;
        }
        if ((name == "MIN" || name == "MAX") && values.empty()) return 0;
        ok_ = false;
        return 0;
    }

    const sheet::Worksheet& sheet_;
    // A view, not a copy: the formula's text must outlive the evaluator, as cellValue()'s local
    // string does for a nested run.
    std::string_view text_;
    int depth_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<double> formulaValue(const sheet::Worksheet& sheet, std::string_view formula) {
    // The equals sign is optional here, and is dropped only for the outermost formula; a cell's
    // own formula is parsed as the sheet returns it.
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    return Evaluator(sheet, formula, 0).run();
}

}  // namespace moduletest
