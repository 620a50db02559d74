/*
 * Renders a worksheet cell as text under the given format settings and function names. The cell's
 * type picks the path: a formula goes through one left-to-right scan that rewrites list
 * separators, decimal points, function names and the logical constants, while other contents are
 * fetched from the sheet and formatted directly. No state is kept between calls.
 */
#include "reportengine/TemplateCellText.h"

#include "reportengine/EXLReportProc.h"

#include "sheet/Formula.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "core/Variant.h"

namespace reportengine {

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// The dot counts as part of a name so that a function such as STDEV.S is looked up whole.
bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '.';
}
}  // namespace

std::string englishFormulaToLocal(std::string_view formula, const core::FormatSettings& fs,
                                  const sheet::FunctionNames& names) {
    const std::string listSeparator = EXLReportListSeparator(fs);
    std::string result;
    result.reserve(formula.size() + 8);
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            // Strings and quoted sheet names are copied as they are.
            const auto close = formula.find(c, i + 1);
            // A doubled quote needs no special case: "a""b" is copied as two strings side by side.
            // Without a closing quote the rest of the formula is copied.
            const std::size_t end = close == std::string_view::npos ? formula.size() : close + 1;
            result.append(formula.substr(i, end - i));
            i = end;
        } else if (c == ',') {
            result += listSeparator;
            ++i;
        } else if (sheet::isAsciiDigit(c) ||
                   (c == '.' && i + 1 < formula.size() && sheet::isAsciiDigit(formula[i + 1]))) {
            // A number: its decimal point becomes the local one.
            std::size_t end = i;
            // A sign belongs to the number only right after the exponent letter: "1.5E+3" is one
            // number, while "1+2" stops before the plus.
            while (end < formula.size() &&
                   (sheet::isAsciiDigit(formula[end]) || formula[end] == '.' ||
                    formula[end] == 'E' || formula[end] == 'e' ||
                    ((formula[end] == '+' || formula[end] == '-') && end > i &&
                     (formula[end - 1] == 'E' || formula[end - 1] == 'e'))))
                ++end;
            for (std::size_t k = i; k < end; ++k) {
                if (formula[k] == '.')
                    result += fs.decimalSeparator;
                else
                    result += formula[k];
            }
            i = end;
        } else if (isIdentStart(c) || c == '$') {
            std::size_t end = i;
            // Digits and "$" are taken along, so a reference such as $A$1 passes as one word and
            // its digits never reach the number branch.
            while (end < formula.size() && (isIdentChar(formula[end]) || formula[end] == '$'))
                ++end;
            const std::string_view word = formula.substr(i, end - i);
            // Only a word directly followed by "(" is looked up as a function, and one without a
            // local name is kept as written. A cell reference or a defined name therefore stays
            // unchanged.
            const bool call = end < formula.size() && formula[end] == '(';
            if (call) {
                result += names.toLocal(word).value_or(std::string(word));
            } else if (core::sameText(word, "TRUE")) {
                result += names.localTrue();
            } else if (core::sameText(word, "FALSE")) {
                result += names.localFalse();
            } else {
                result.append(word);
            }
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

std::string templateCellText(const sheet::Worksheet& sheet, int row, int column,
                             const core::FormatSettings& fs, const sheet::FunctionNames& names) {
    switch (sheet.type(row, column)) {
    case sheet::CellType::Empty:
        return {};
    case sheet::CellType::Formula:
        return "=" + englishFormulaToLocal(sheet.formula(row, column), fs, names);
    case sheet::CellType::Text:
        return sheet.value(row, column).text();
    case sheet::CellType::Boolean:
        return sheet.value(row, column).boolean() ? names.localTrue() : names.localFalse();
    case sheet::CellType::Error:
        return sheet.value(row, column).errorCode();
    case sheet::CellType::Number:
        break;
    }
    // The sheet has no cell type for dates, which arrive here as numbers; the variant tells the
    // two apart.
    const core::Variant value = sheet.variant(row, column);
    if (value.type() == core::VariantType::DateTime)
        return value.toString(fs);
    return core::FloatToStr(sheet.value(row, column).number(), fs);
}

}  // namespace reportengine
