/*
 * Converts and takes apart the small texts the engine works with: cell addresses, ranges, field
 * names and template formulas; it also makes and clears temporary files. The address functions
 * rest on the sheet layer's column and row parsing, where a result of 0 means no such column or
 * row and becomes an engine error. Formula shifting cuts the text into tokens and passes each one
 * outside quotes to shiftToken, which returns anything that is not a movable reference unchanged.
 * Temporary file creation falls back on the deletion routine once before it gives up.
 */
#include "reportengine/EXLReportProc.h"

#include "reportengine/EXLReportError.h"

#include "sheet/CellRef.h"
#include "sheet/Formula.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace reportengine {

namespace {

bool isLatinLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
[[noreturn]] void wrongRange(std::string_view cell) {
    throw EEXLReportError("Wrong range: \"" + std::string(cell) + "\". ");
}

}  // namespace

std::string EXLReportGetRange(int row, int column) {
    return sheet::columnName(column) + std::to_string(row);
}

int EXLReportGetRangeColumn(std::string_view cell) {
    std::string_view letters = cell;
    if (letters.starts_with('$')) letters.remove_prefix(1);
    // For "$AB$7" the letters end at the second "$", so "AB" is looked up: 1 * 26 + 2 = 28.
    // Without a letter the part is empty.
    size_t end = 0;
    while (end < letters.size() && isLatinLetter(letters[end])) ++end;
    const int column = sheet::columnNumber(letters.substr(0, end));
    if (column == 0) wrongRange(cell);
    return column;
}

int EXLReportGetRangeRow(std::string_view cell) {
    size_t first = 0;
    while (first < cell.size() && !sheet::isAsciiDigit(cell[first])) ++first;
    if (first == cell.size())
        throw EEXLReportError("Row is not defined in range \"" + std::string(cell) + "\". ");
    const int row = sheet::rowNumber(cell.substr(first));
    if (row == 0) wrongRange(cell);
    return row;
}

std::string EXLReportGetRangeFirst(std::string_view range) {
    const size_t colon = range.find(':');
    return std::string(colon == std::string_view::npos ? range : range.substr(0, colon));
}

std::string EXLReportGetRangeLast(std::string_view range) {
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos || colon + 1 == range.size()) return std::string(range);
    return std::string(range.substr(colon + 1));
}

std::string EXLReportGetTempDir() {
    std::string dir = std::filesystem::temp_directory_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string EXLReportGetTempFName() {
    return EXLReportGetTempFNameIn(EXLReportGetTempDir());
}

std::string EXLReportGetTempFNameIn(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    auto attempt = [&]() -> std::string {
        std::string pattern = base + "EXRXXXXXX.tmp";
        // mkstemps writes the unique characters over the X's in place, so it needs a writable,
        // null-terminated copy; 4 is the length of ".tmp". It also creates the file, which
        // reserves the name after the descriptor is closed.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const int fd = ::mkstemps(buf.data(), 4);
        if (fd < 0) return {};
        ::close(fd);
        return std::string(buf.data());
    };
    std::string name = attempt();
    if (name.empty()) {
        EXLReportDeleteTempFiles(base);
        name = attempt();
    }
    if (name.empty())
        throw core::Error(core::ErrorCategory::File,
                          "Cannot create a temporary file in \"" + folder + "\"",
                          std::strerror(errno));
    return name;
}

bool EXLReportDeleteTempFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The 7 is "EXR" plus ".tmp"; it also keeps size() - 4 from wrapping on short names.
        if (name.rfind("EXR", 0) != 0 || name.size() < 7 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        std::error_code e;
        if (entry.is_directory(e)) {
            // The call comes before ok, so an earlier failure does not skip this folder. The
            // folder itself stays.
            ok = EXLReportDeleteTempFiles(entry.path().string()) && ok;
            continue;
        }
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, e);
        // remove also returns false for a file that has vanished meanwhile, which then counts as a
        // failure.
        if (!fs::remove(entry.path(), e)) ok = false;
    }
    return ok;
}

FieldNameParts EXLReportSplitFieldName(std::string_view name) {
    auto bad = [&] { throw EEXLReportError("Bad field name: " + std::string(name) + ". "); };
    FieldNameParts parts;
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        parts.field = core::trim(name);
        return parts;
    }
    if (dot + 1 == name.size()) bad();
    std::string_view dataSet = name.substr(0, dot);
    std::string_view owner;
    std::string_view field = name.substr(dot + 1);
    // A second dot shifts the parts: in "Own.Orders.Id" the first part becomes the owner, "Orders"
    // the data set and "Id" the field.
    const size_t dot2 = field.find('.');
    if (dot2 != std::string_view::npos) {
        owner = dataSet;
        dataSet = field.substr(0, dot2);
        if (dot2 + 1 == field.size()) bad();
        field = field.substr(dot2 + 1);
        if (field.find('.') != std::string_view::npos) bad();
    }
    parts.owner = core::trim(owner);
    parts.dataSet = core::trim(dataSet);
    parts.field = core::trim(field);
    return parts;
}

namespace {

bool isTokenChar(char c) {
    return c == '$' || sheet::isAsciiDigit(c) || isLatinLetter(c);
}

// Formula references keep the engine's old limit of 256 columns ("IV"), which templates were
// written for: a reference beyond it is taken for a name and left alone.
constexpr int kShiftColumns = 256;
constexpr long long kShiftRows = 1048575;

// "B7" moved by 3 rows and 1 column: digits "7" give row 10, "B" is column 2 and becomes 3, so the
// result is "C10".
std::string shiftToken(const std::string& token, int rowDelta, int columnDelta) {
    // p: the last character that is no digit.
    int p = int(token.size()) - 1;
    while (p >= 0 && sheet::isAsciiDigit(token[size_t(p)])) --p;
    // All digits, or no digits at the end: a number or a name, not a reference.
    if (p < 0 || p == int(token.size()) - 1) return token;
    const std::string digits = token.substr(size_t(p) + 1);
    // The length test comes first, so stoll only sees numbers that fit in a long long.
    if (digits.size() > 10 || std::stoll(digits) > 2147483647LL)
        throw EEXLReportError("'" + digits + "' is not a valid integer value");
    long long row = std::stoll(digits);
    if (row > kShiftRows) return token;
    std::string rowText;
    size_t columnEnd = size_t(p) + 1;
    // A "$" before the digits fixes the row and must not be counted as part of the column.
    if (token[size_t(p)] == '$') {
        rowText = "$" + digits;
        columnEnd = size_t(p);
    } else {
        row += rowDelta;
        if (row < 1 || row > kShiftRows) return token;
        rowText = std::to_string(row);
    }
    const std::string column = token.substr(0, columnEnd);
    if (column.empty()) return token;  // only "$" and digits
    const bool absolute = column[0] == '$';
    const std::string letters = absolute ? column.substr(1) : column;
    // Column 256 is "IV", so three letters are never a column here; this keeps a name such as
    // LOG10 as it is.
    if (letters.size() > 2) return token;
    const int number = sheet::columnNumber(letters);
    if (number == 0 || number > kShiftColumns) return token;
    if (absolute) return column + rowText;
    const int moved = number + columnDelta;
    // A column pushed out leaves the whole token alone, its row too, though the new row is already
    // worked out.
    if (moved < 1 || moved > kShiftColumns) return token;
    return sheet::columnName(moved) + rowText;
}

}  // namespace

std::string EXLReportShiftFormula(std::string_view text, int rowDelta, int columnDelta,
                                  char fieldSign) {
    // Whether the text, blanks (as core::trim takes them) aside, begins with "=" or the field
    // sign and "=": asked of every fixed text of every output row, so no text is made for it.
    std::size_t b = 0;
    while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    const bool formula =
        b < text.size() &&
        (text[b] == '=' || (text[b] == fieldSign && b + 1 < text.size() && text[b + 1] == '='));
    if (!formula || (rowDelta == 0 && columnDelta == 0)) return std::string(text);
    std::string out, token;
    bool inString = false;
    for (char c : text) {
        // Nothing inside quotes becomes a token. A doubled quote closes and reopens the string,
        // which comes to the same.
        if (inString) {
            out += c;
            if (c == '"') inString = false;
            continue;
        }
        if (isTokenChar(c)) {
            token += c;
            continue;
        }
        if (!token.empty()) {
            out += shiftToken(token, rowDelta, columnDelta);
            token.clear();
        }
        out += c;
        if (c == '"') inString = true;
    }
    // A formula that ends in a reference, such as "=A1", has no delimiter after it to flush the
    // token.
    if (!token.empty()) out += shiftToken(token, rowDelta, columnDelta);
    return out;
}

std::string EXLReportListSeparator(const core::FormatSettings& fs) {
    return fs.listSeparator == fs.decimalSeparator ? std::string(";") : fs.listSeparator;
}

}  // namespace reportengine
