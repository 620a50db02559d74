#include "sheet/FormulaValue.h"

#include "sheet/CellRef.h"
#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/OrderedPipeline.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sheet {

namespace {

using detail::CellData;
using detail::CellKind;
using detail::WorksheetData;

// The formulas of one sheet worked out so far, each once, by its place in the sheet's table.
class Values {
public:
    explicit Values(const WorksheetData& sheet)
        : sheet_(sheet), state_(sheet.formulas.size(), kUnknown), value_(sheet.formulas.size()) {}

    const WorksheetData& sheet() const { return sheet_; }

    // The places of the sheet's formula cells (cellKey) in ascending order and the formula of
    // each, so that a reference to a formula cell (a total of totals) is found without reading
    // its row: a packed row is decoded whole, and a total's references lie in many blocks.
    void setFormulaCells(const std::vector<std::uint64_t>* keys,
                         const std::vector<std::uint32_t>* formulas) {
        cellKeys_ = keys;
        cellFormulas_ = formulas;
    }
    static std::uint64_t cellKey(int row, int column) {
        return (std::uint64_t(std::uint32_t(row)) << 16) | std::uint16_t(column);
    }
    // The formula of the cell at (row, column) when the cells are known and it holds one.
    std::optional<std::uint32_t> formulaCell(int row, int column) const {
        if (!cellKeys_) return std::nullopt;
        const std::uint64_t key = cellKey(row, column);
        const auto it = std::lower_bound(cellKeys_->begin(), cellKeys_->end(), key);
        if (it == cellKeys_->end() || *it != key) return std::nullopt;
        return (*cellFormulas_)[std::size_t(it - cellKeys_->begin())];
    }

    // The value of the formula `index`; nullopt where it is not certain.
    std::optional<double> formulaAt(std::uint32_t index, int depth);
    // Whether a chain of formulas was cut short at the depth limit: only then can what is
    // certain depend on the order the formulas were worked out in.
    bool cutShort() const { return cutShort_; }

private:
    // kBusy: being worked out (a formula that takes itself).
    enum : std::uint8_t { kUnknown, kBusy, kCertain, kUncertain };
    const WorksheetData& sheet_;
    std::vector<std::uint8_t> state_;
    std::vector<double> value_;
    const std::vector<std::uint64_t>* cellKeys_ = nullptr;
    const std::vector<std::uint32_t>* cellFormulas_ = nullptr;
    bool cutShort_ = false;
};

// A recursive descent over the formula text; `ok_` falls at the first thing it is not certain of.
class Evaluator {
public:
    Evaluator(Values& values, std::string_view text, int depth)
        : values_(values), text_(text), depth_(depth) {}

    std::optional<double> run() {
        const double v = expression();
        skipBlanks();
        if (!ok_ || pos_ != text_.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    // A text joined with "&" from quoted texts and whole numbers below 10^11, whose text is the
    // same in every reader (a fraction is written with the reader's decimal sign); nullopt for
    // anything else.
    std::optional<std::string> runJoined() {
        std::string joined;
        bool parts = false;
        for (;;) {
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] == '"') {
                if (!quoted(joined)) return std::nullopt;
            } else {
                const double v = expression();
                if (!ok_ || !(std::fabs(v) < 1e11) || v != std::trunc(v)) return std::nullopt;
                char digits[24];
                std::snprintf(digits, sizeof digits, "%.0f", v == 0 ? 0.0 : v);
                joined += digits;
            }
            if (!take('&')) break;
            parts = true;
        }
        skipBlanks();
        if (!ok_ || !parts || pos_ != text_.size()) return std::nullopt;
        return joined;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool take(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool next(char c) {
        skipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }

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
                if (d == 0) ok_ = false;
                v = d == 0 ? 0 : v / d;
            } else {
                break;
            }
        }
        return v;
    }

    // A quoted text at the position, its doubled quotes made single, added to `to`.
    bool quoted(std::string& to) {
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] != '"') {
                to += text_[pos_];
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                to += '"';
                ++pos_;
            } else {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    // A name: letters, digits, "$" (a reference or a function's name).
    std::string_view word() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '$'))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // A number's text at the position: what strtod may take of it lies within the letters,
    // digits and points that follow, with a sign after an exponent's letter.
    double number() {
        std::size_t end = pos_;
        while (end < text_.size()) {
            const char c = text_[end];
            const bool sign =
                (c == '+' || c == '-') &&
                std::string_view("eEpP").find(text_[end - 1]) != std::string_view::npos;
            if (!sign && !std::isalnum(static_cast<unsigned char>(c)) && c != '.') break;
            ++end;
        }
        char buffer[64];
        std::string longer;
        const std::string_view digits = text_.substr(pos_, end - pos_);
        const char* start = buffer;
        if (digits.size() < sizeof buffer) {
            digits.copy(buffer, digits.size());
            buffer[digits.size()] = 0;
        } else {
            longer.assign(digits);
            start = longer.c_str();
        }
        char* stop = nullptr;
        const double v = std::strtod(start, &stop);
        pos_ += std::size_t(stop - start);
        return v;
    }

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
            (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            return number();
        const std::string_view name = word();
        if (take('(')) return function(functionOf(name));
        const auto ref = CellRef::parse(name);
        if (!ref) {
            ok_ = false;
            return 0;
        }
        // A number is taken from the cell: an empty one is 0, anything but a number uncertain.
        if (const auto formula = values_.formulaCell(ref->row, ref->column)) {
            if (auto v = values_.formulaAt(*formula, depth_ + 1)) return *v;
            ok_ = false;
            return 0;
        }
        const CellData* cell = values_.sheet().cell(ref->row, ref->column);
        if (!cell || cell->kind == CellKind::Empty) return 0;
        if (cell->kind == CellKind::Number) return cell->number;
        if (cell->kind == CellKind::Formula)
            if (auto v = values_.formulaAt(cell->index, depth_ + 1)) return *v;
        ok_ = false;
        return 0;
    }

    // The cells of a range as the aggregates take them: numbers in `numbers`, each cell that
    // holds anything in `filled`; texts and Booleans passed over, an error uncertain.
    void takeRange(const CellRef& a, const CellRef& b, std::vector<double>& numbers,
                   std::size_t& filled) {
        if (a.row == b.row && a.column == b.column) {
            if (const auto formula = values_.formulaCell(a.row, a.column)) {
                if (auto v = values_.formulaAt(*formula, depth_ + 1)) {
                    numbers.push_back(*v);
                    ++filled;
                } else {
                    ok_ = false;
                }
                return;
            }
        }
        const WorksheetData& sheet = values_.sheet();
        const int firstColumn = std::min(a.column, b.column);
        const int lastColumn = std::max(a.column, b.column);
        const int lastRow = std::min(std::max(a.row, b.row), int(sheet.rows.size()));
        std::vector<CellData>& inRange = inRange_;
        for (int r = std::min(a.row, b.row); ok_ && r <= lastRow; ++r) {
            // A copy of the row's cells in the range: reading a packed row gives a copy that
            // lasts only until another packed row is read, as a formula of the range may do.
            const auto& cells = sheet.rows[std::size_t(r - 1)].cells;
            auto first =
                std::lower_bound(cells.begin(), cells.end(), firstColumn,
                                 [](const CellData& c, int col) { return c.column < col; });
            auto last = first;
            while (last != cells.end() && last->column <= lastColumn) ++last;
            inRange.assign(first, last);
            for (auto it = inRange.begin(); ok_ && it != inRange.end(); ++it) {
                switch (it->kind) {
                    case CellKind::Empty:
                        break;
                    case CellKind::Number:
                        numbers.push_back(it->number);
                        ++filled;
                        break;
                    case CellKind::Text:
                    case CellKind::Boolean:
                        ++filled;
                        break;
                    case CellKind::Error:
                        ok_ = false;
                        break;
                    case CellKind::Formula:
                        if (auto v = values_.formulaAt(it->index, depth_ + 1)) {
                            numbers.push_back(*v);
                            ++filled;
                        } else {
                            ok_ = false;
                        }
                        break;
                }
            }
        }
    }

    enum class Function { Other, Sum, Round, Count, CountA, Average, Min, Max };
    static Function functionOf(std::string_view name) {
        static constexpr std::pair<std::string_view, Function> kNames[] = {
            {"SUM", Function::Sum},         {"ROUND", Function::Round},
            {"COUNT", Function::Count},     {"COUNTA", Function::CountA},
            {"AVERAGE", Function::Average}, {"MIN", Function::Min},
            {"MAX", Function::Max}};
        for (const auto& [known, function] : kNames)
            if (known.size() == name.size() &&
                std::equal(known.begin(), known.end(), name.begin(), [](char k, char c) {
                    return k == std::toupper(static_cast<unsigned char>(c));
                }))
                return function;
        return Function::Other;
    }

    double function(Function name) {
        std::vector<double>& values = arguments_;
        const std::size_t first = values.size();
        // The arguments of a function inside this one's argument list go after this one's.
        struct Drop {
            std::vector<double>& values;
            std::size_t first;
            ~Drop() { values.resize(first); }
        } drop{values, first};
        std::size_t filled = 0;  // the cells that hold anything, for COUNTA
        bool ranges = false;
        do {
            const std::size_t start = pos_;
            const auto from = CellRef::parse(word());
            if (from && take(':')) {
                const auto to = CellRef::parse(word());
                if (!to) {
                    ok_ = false;
                    return 0;
                }
                takeRange(*from, *to, values, filled);
                ranges = true;
            } else if (from && (next(',') || next(')'))) {
                // A reference alone is taken as a range of one cell.
                takeRange(*from, *from, values, filled);
                ranges = true;
            } else {
                pos_ = start;
                values.push_back(expression());
                ++filled;
            }
        } while (ok_ && take(','));
        if (!take(')')) ok_ = false;
        if (!ok_) return 0;
        const auto begin = values.begin() + std::ptrdiff_t(first);
        const std::size_t count = values.size() - first;
        double sum = 0;
        for (auto it = begin; it != values.end(); ++it) sum += *it;
        switch (name) {
            case Function::Sum:
                return sum;
            case Function::Round:
                if (count != 2 || ranges) break;
                {
                    // Halves away from zero, on the value as a spreadsheet program shows it (15
                    // digits).
                    const double scale = std::pow(10.0, std::trunc(begin[1]));
                    char text[40];
                    std::snprintf(text, sizeof text, "%.15g", begin[0] * scale);
                    const double shown = std::strtod(text, nullptr);
                    return std::round(shown) / scale;
                }
            case Function::Count:
                return double(count);
            case Function::CountA:
                return double(filled);
            case Function::Average:
                if (count == 0) break;
                return sum / double(count);
            case Function::Min:
            case Function::Max:
                if (count == 0) return 0;
                return name == Function::Min ? *std::min_element(begin, values.end())
                                             : *std::max_element(begin, values.end());
            case Function::Other:
                break;
        }
        ok_ = false;
        return 0;
    }

    Values& values_;
    std::vector<double> arguments_;  // the numbers of the functions being worked out, inner last
    std::vector<CellData> inRange_;  // the cells of one row of a range
    std::string_view text_;
    int depth_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

std::optional<double> Values::formulaAt(std::uint32_t index, int depth) {
    if (index >= state_.size()) return std::nullopt;
    switch (state_[index]) {
        case kCertain:
            return value_[index];
        case kBusy:
        case kUncertain:
            return std::nullopt;
        default:
            break;
    }
    // Formulas are worked out in the order of their rows, so a chain of them (a running
    // balance) reaches back one step; a deeper one is left uncertain rather than overflow.
    if (depth > 64) {
        cutShort_ = true;
        return std::nullopt;
    }
    const detail::FormulaData& f = sheet_.formulas[index];
    state_[index] = kBusy;
    std::optional<double> value;
    if (!f.isArray) value = Evaluator(*this, f.text, depth).run();
    state_[index] = value ? kCertain : kUncertain;
    if (value) value_[index] = *value;
    return value;
}

}  // namespace

std::optional<double> formulaValue(const Worksheet& sheet, std::string_view formula) {
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    Values values(sheet.data());
    return Evaluator(values, formula, 0).run();
}

// Sheets of at least this many formulas are worked out on two threads.
constexpr std::size_t kSplitFormulas = 20000;

void workOutResults(Workbook& book) {
    for (auto& ws : book.data().sheets) {
        WorksheetData& sheet = ws->data();
        if (sheet.formulas.empty()) continue;
        // The formulas in the order of their rows, and the place of each.
        std::vector<std::uint32_t> formulas;
        std::vector<std::uint64_t> places;
        formulas.reserve(sheet.formulas.size());
        places.reserve(sheet.formulas.size());
        sheet.rows.read(0, sheet.rows.size(), [&](std::size_t i, const detail::RowData& row) {
            for (const CellData& c : row.cells)
                if (c.kind == CellKind::Formula) {
                    formulas.push_back(c.index);
                    places.push_back(Values::cellKey(int(i) + 1, c.column));
                }
        });
        std::vector<std::optional<double>> results(formulas.size());
        // Texts joined from numbers (`"Cards: "&COUNTA(A3:A7)`), by their place in `formulas`.
        using Texts = std::vector<std::pair<std::size_t, std::string>>;
        Texts texts;
        const auto workOut = [&](Values& values, std::size_t from, std::size_t to, Texts& joined) {
            for (std::size_t i = from; i < to; ++i) {
                results[i] = values.formulaAt(formulas[i], 0);
                const detail::FormulaData& f = sheet.formulas[formulas[i]];
                if (!results[i] && !f.isArray && f.text.find('&') != std::string::npos)
                    if (auto text = Evaluator(values, f.text, 0).runJoined())
                        joined.emplace_back(i, std::move(*text));
            }
        };
        Values values(sheet);
        values.setFormulaCells(&places, &formulas);
        if (formulas.size() < kSplitFormulas || core::availableCores() < 2) {
            workOut(values, 0, formulas.size(), texts);
        } else {
            // The later half on a second thread, with values of its own. What is certain and its
            // value do not depend on the order unless a chain was cut short at the depth limit
            // (then the later half is worked out again after the first, as in one pass).
            const std::size_t half = formulas.size() / 2;
            Values later(sheet);
            later.setFormulaCells(&places, &formulas);
            Texts laterTexts;
            std::exception_ptr failed;
            std::thread second([&] {
                try {
                    workOut(later, half, formulas.size(), laterTexts);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
            try {
                workOut(values, 0, half, texts);
            } catch (...) {
                second.join();
                throw;
            }
            second.join();
            if (failed) std::rethrow_exception(failed);
            if (values.cutShort() || later.cutShort())
                workOut(values, half, formulas.size(), texts);
            else
                texts.insert(texts.end(), std::make_move_iterator(laterTexts.begin()),
                             std::make_move_iterator(laterTexts.end()));
        }
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            detail::FormulaData& f = sheet.formulas[formulas[i]];
            if (results[i]) {
                f.cachedKind = CellKind::Number;
                f.cachedNumber = *results[i];
            } else {
                f.cachedKind = CellKind::Empty;
            }
        }
        for (auto& [i, text] : texts) {
            detail::FormulaData& f = sheet.formulas[formulas[i]];
            f.cachedKind = CellKind::Text;
            f.setCachedText(std::move(text));
        }
    }
}

}  // namespace sheet
