#include "reportengine/EXLReportProc.h"

#include "reportengine/EXLReportError.h"

#include "core/FormatSettings.h"

#include <QString>

#include <cctype>
#include <charconv>

namespace reportengine {

namespace {

bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(char c) { return isUpperLetter(c) || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

[[noreturn]] void wrongRange(std::string_view text) {
    throw EEXLReportError("Wrong range: \"" + std::string(text) + "\". ");
}

// Parses a run of decimal digits; nullopt-like -1 when it overflows an int.
long long parseDigits(std::string_view digits) {
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 0x7fffffffLL)
            return -1;
    }
    return value;
}

// Column number of one or two letters (case-insensitive), 0 when the text is not that.
int lettersToColumn(std::string_view letters) {
    if (letters.empty() || letters.size() > 2)
        return 0;
    int column = 0;
    for (char c : letters) {
        if (!isLetter(c))
            return 0;
        column = column * 26 + (toUpper(c) - 'A' + 1);
    }
    return column;
}

std::string shiftToken(std::string_view token, int rowDelta, int columnDelta) {
    const std::string original(token);
    std::size_t p = std::string_view::npos;
    for (std::size_t i = token.size(); i-- > 0;) {
        if (!isDigit(token[i])) {
            p = i;
            break;
        }
    }
    if (p == std::string_view::npos || p == token.size() - 1)
        return original;
    const long long parsedRow = parseDigits(token.substr(p + 1));
    if (parsedRow < 0 || parsedRow > kMaxSheetRow)
        return original;
    int row = int(parsedRow);
    const bool absoluteRow = token[p] == '$';
    if (!absoluteRow) {
        row += rowDelta;
        if (row < 1 || row > kMaxSheetRow)
            return original;
    }
    std::string_view columnPart = token.substr(0, absoluteRow ? p : p + 1);
    std::string columnText;
    if (!columnPart.empty() && columnPart.front() == '$') {
        const std::string_view letters = columnPart.substr(1);
        // An absolute column must lie within the old sheet's columns A..IV.
        const bool valid =
            (letters.size() == 1 && isUpperLetter(letters[0])) ||
            (letters.size() == 2 && letters[0] >= 'A' && letters[0] <= 'I' &&
             isUpperLetter(letters[1]) && (letters[0] != 'I' || letters[1] <= 'V'));
        if (!valid)
            return original;
        columnText = std::string(columnPart);
    } else {
        const int column = lettersToColumn(columnPart);
        if (column == 0 || column > 256)
            return original;
        const int shifted = column + columnDelta;
        if (shifted < 1 || shifted > 256)
            return original;
        columnText = EXLReportColumnLetters(shifted);
    }
    return columnText + (absoluteRow ? "$" : "") + std::to_string(row);
}

}  // namespace

std::string EXLReportColumnLetters(int column) {
    std::string letters;
    if (column > 26)
        letters += char('A' + (column - 1) / 26 - 1);
    letters += char('A' + (column - 1) % 26);
    return letters;
}

std::string EXLReportGetRange(int row, int column) {
    return EXLReportColumnLetters(column) + std::to_string(row);
}

int EXLReportGetRangeColumn(std::string_view cell) {
    std::string_view text = cell;
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    if (text.empty() || !isUpperLetter(toUpper(text[0])))
        wrongRange(cell);
    int column = toUpper(text[0]) - 'A' + 1;
    if (text.size() > 1 && isUpperLetter(toUpper(text[1])))
        column = column * 26 + (toUpper(text[1]) - 'A' + 1);
    return column;
}

int EXLReportGetRangeRow(std::string_view cell) {
    std::size_t first = 0;
    while (first < cell.size() && !isDigit(cell[first]))
        ++first;
    if (first == cell.size())
        throw EEXLReportError("Row is not defined in range \"" + std::string(cell) + "\". ");
    const std::string_view digits = cell.substr(first);
    int row = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (ec != std::errc() || end != digits.data() + digits.size())
        wrongRange(cell);
    return row;
}

std::string EXLReportGetRangeFirst(std::string_view range) {
    const auto colon = range.find(':');
    return std::string(colon == std::string_view::npos ? range : range.substr(0, colon));
}

std::string EXLReportGetRangeLast(std::string_view range) {
    const auto colon = range.find(':');
    if (colon == std::string_view::npos || colon + 1 == range.size())
        return std::string(range);
    return std::string(range.substr(colon + 1));
}

FieldNameParts EXLReportSplitFieldName(std::string_view name) {
    FieldNameParts parts;
    const auto badName = [&] { throw EEXLReportError("Bad field name: " + std::string(name) + ". "); };
    const auto dot1 = name.find('.');
    if (dot1 == std::string_view::npos) {
        parts.field = trimmed(name);
        return parts;
    }
    if (dot1 + 1 == name.size())
        badName();
    parts.dataSet = std::string(name.substr(0, dot1));
    const std::string_view rest = name.substr(dot1 + 1);
    const auto dot2 = rest.find('.');
    if (dot2 == std::string_view::npos) {
        parts.field = std::string(rest);
    } else {
        if (dot2 + 1 == rest.size() || rest.find('.', dot2 + 1) != std::string_view::npos)
            badName();
        parts.owner = parts.dataSet;
        parts.dataSet = std::string(rest.substr(0, dot2));
        parts.field = std::string(rest.substr(dot2 + 1));
    }
    parts.owner = trimmed(parts.owner);
    parts.dataSet = trimmed(parts.dataSet);
    parts.field = trimmed(parts.field);
    return parts;
}

std::string EXLReportShiftFormula(std::string_view text, int rowDelta, int columnDelta,
                                  char fieldSign) {
    const std::string trimmedText = trimmed(text);
    const bool isFormula =
        (!trimmedText.empty() && trimmedText[0] == '=') ||
        (trimmedText.size() > 1 && trimmedText[0] == fieldSign && trimmedText[1] == '=');
    if (!isFormula || (rowDelta == 0 && columnDelta == 0))
        return std::string(text);

    std::string result;
    result.reserve(text.size() + 8);
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
            result += c;
            ++i;
            continue;
        }
        const bool tokenChar = c == '$' || isDigit(c) || isLetter(c);
        if (inString || !tokenChar) {
            result += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() &&
               (text[end] == '$' || isDigit(text[end]) || isLetter(text[end])))
            ++end;
        result += shiftToken(text.substr(i, end - i), rowDelta, columnDelta);
        i = end;
    }
    return result;
}

std::string EXLReportListSeparator(const core::FormatSettings& fs) {
    return fs.listSeparator == fs.decimalSeparator ? std::string(";") : fs.listSeparator;
}

std::string trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // Blanks and control characters, as the system's Trim did.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = toUpper(c);
    return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    bool ascii = true;
    for (char c : a)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return equalsIgnoreCase(a, b);
    return QString::compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                            QString::fromUtf8(b.data(), qsizetype(b.size())),
                            Qt::CaseInsensitive) == 0;
}

}  // namespace reportengine
