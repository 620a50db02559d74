/*
 * Supplies text helpers for A1 addresses, temporary files, field names and the moving of formula
 * references. EXLReportShiftFormula cuts a formula into tokens outside quoted text and hands each
 * to shiftToken, which rewrites what reads as a cell. The temporary-file functions build on each
 * other: creating a file cleans the folder through EXLReportDeleteTempFiles when the first attempt
 * fails. No state is kept between calls.
 */
#include "sheet/EXLReportProc.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace sheet {

namespace {

// Cuts spaces and control characters at both ends. The unsigned cast keeps bytes from 0x80 up,
// which would compare as negative where char is signed.
std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return std::string(s.substr(a, b - a));
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes one or two letters, so the column must be 1 to 702. For 27, 26 / 26 - 1 = 0 gives the
// first "A" and 26 % 26 = 0 the second.
std::string letters(int column) {
    std::string out;
    if (column > 26) out += char('A' + (column - 1) / 26 - 1);
    out += char('A' + (column - 1) % 26);
    return out;
}

}  // namespace

std::string EXLReportGetRange(int row, int column) { return letters(column) + std::to_string(row); }

int EXLReportGetRangeColumn(std::string_view cell) {
    std::string s(cell);
    if (!s.empty() && s[0] == '$') s.erase(0, 1);
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (s.empty() || !isUpper(s[0])) throw EEXLReportError("Wrong range: \"" + std::string(cell) + "\". ");
    int value = s[0] - 'A' + 1;
    if (s.size() > 1 && isUpper(s[1])) value = value * 26 + (s[1] - 'A' + 1);
    return value;
}

int EXLReportGetRangeRow(std::string_view cell) {
    size_t i = 0;
    while (i < cell.size() && !isDigit(cell[i])) ++i;
    if (i == cell.size()) throw EEXLReportError("Row is not defined in range \"" + std::string(cell) + "\". ");
    const std::string_view digits = cell.substr(i);
    long value = 0;
    for (char c : digits) {
        // Testing value before the multiplication keeps it at 1000000009 or less, which fits int.
        // A non-digit after the first digit is refused, so "A1:B2" throws.
        if (!isDigit(c) || value > 100000000) throw EEXLReportError("Wrong range: \"" + std::string(cell) + "\". ");
        value = value * 10 + (c - '0');
    }
    return int(value);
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

std::string EXLReportGetTempFName() { return EXLReportGetTempFNameIn(EXLReportGetTempDir()); }

std::string EXLReportGetTempFNameIn(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    // Returns an empty string on failure, with errno kept for the message below. mkstemps needs a
    // writable, null-terminated buffer: it replaces the six X and creates the file. The 4 is the
    // length of ".tmp". The file stays on disk after the close, so the name remains taken.
    auto attempt = [&]() -> std::string {
        std::string pattern = base + "EXRXXXXXX.tmp";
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
        throw core::Error(core::ErrorCategory::File, "Cannot create a temporary file in \"" + folder + "\"",
                          std::strerror(errno));
    return name;
}

bool EXLReportDeleteTempFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Prefix and suffix together take 7 characters; the length test keeps them from
        // overlapping.
        if (name.rfind("EXR", 0) != 0 || name.size() < 7 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
        std::error_code e;
        if (entry.is_directory(e)) {
            // The recursive call stands before "&&" so that it runs even after an earlier failure.
            ok = EXLReportDeleteTempFiles(entry.path().string()) && ok;
            continue;
        }
        // An error here is ignored, as the removal that follows decides the result.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, e);
        if (!fs::remove(entry.path(), e)) ok = false;
    }
    return ok;
}

// `name` must not view one of the output strings, since two of them are cleared before it is read.
// After a throw the outputs may hold partial values.
void EXLReportSplitFieldName(std::string_view name, std::string& owner, std::string& dataSet, std::string& field) {
    auto bad = [&] { throw EEXLReportError("Bad field name: " + std::string(name) + ". "); };
    owner.clear();
    dataSet.clear();
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        field = trim(name);
        return;
    }
    if (dot + 1 == name.size()) bad();
    dataSet = std::string(name.substr(0, dot));
    const std::string_view rest = name.substr(dot + 1);
    const size_t dot2 = rest.find('.');
    if (dot2 == std::string_view::npos) {
        field = std::string(rest);
    } else {
        // A second dot shows that the first part was the owner: "dbo.Orders.Total" gives owner
        // "dbo", data set "Orders" and field "Total".
        owner = dataSet;
        dataSet = std::string(rest.substr(0, dot2));
        if (dot2 + 1 == rest.size()) bad();
        const std::string_view after = rest.substr(dot2 + 1);
        if (after.find('.') != std::string_view::npos) bad();
        field = std::string(after);
    }
    owner = trim(owner);
    dataSet = trim(dataSet);
    field = trim(field);
}

namespace {

bool isTokenChar(char c) {
    return c == '$' || isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Moves one token that reads as a cell and returns other tokens unchanged. The digits at its end
// are the row, what precedes them the column: "$B7" moved 3 rows gives "$B10", and "C$4" moved 2
// columns gives "E$4".
std::string shiftToken(const std::string& token, int rowDelta, int columnDelta) {
    // p: the last character that is no digit.
    int p = int(token.size()) - 1;
    while (p >= 0 && isDigit(token[size_t(p)])) --p;
    // Plain numbers (p < 0) and words without a digit at the end are no cells.
    if (p < 0 || p == int(token.size()) - 1) return token;
    const std::string digits = token.substr(size_t(p) + 1);
    // Ten digits at most keep stoll from overflowing; the test after it holds the value to the
    // range of int.
    if (digits.size() > 10) throw EEXLReportError("'" + digits + "' is not a valid integer value");
    const long long parsed = std::stoll(digits);
    if (parsed > 2147483647LL) throw EEXLReportError("'" + digits + "' is not a valid integer value");
    long long row = parsed;
    if (row > 1048575) return token;
    std::string rowText;
    size_t columnEnd = size_t(p) + 1;
    if (token[size_t(p)] == '$') {
        rowText = "$" + digits;
        columnEnd = size_t(p);
    } else {
        row += rowDelta;
        if (row < 1 || row > 1048575) return token;
        rowText = std::to_string(row);
    }
    const std::string column = token.substr(0, columnEnd);
    if (column.empty()) return token;  // only "$" and digits
    if (column[0] == '$') {
        const std::string l = column.substr(1);
        auto up = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
        // A fixed column stays as written, but it must still lie within A to IV (9 * 26 + 22 =
        // 256) for the row to move.
        if (l.size() == 1 && isUpper(up(l[0]))) return column + rowText;
        if (l.size() == 2 && up(l[0]) >= 'A' && up(l[0]) <= 'I' && isUpper(up(l[1])) &&
            (up(l[0]) < 'I' || up(l[1]) <= 'V'))
            return column + rowText;
        return token;
    }
    if (column.size() > 2) return token;
    int number = 0;
    for (char c : column) {
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        if (!isUpper(u)) return token;
        number = number * 26 + (u - 'A' + 1);
    }
    if (number > 256) return token;
    number += columnDelta;
    if (number < 1 || number > 256) return token;
    // Relative letters are rebuilt from the number, so they come out in upper case.
    return letters(number) + rowText;
}

}  // namespace

std::string EXLReportShiftFormula(std::string_view text, int rowDelta, int columnDelta, char fieldSign) {
    const std::string trimmed = trim(text);
    const bool formula = (!trimmed.empty() && trimmed[0] == '=') ||
                         (trimmed.size() > 1 && trimmed[0] == fieldSign && trimmed[1] == '=');
    if (!formula || (rowDelta == 0 && columnDelta == 0)) return std::string(text);
    std::string out, token;
    bool inString = false;
    for (char c : text) {
        // A doubled quote closes the text and at once opens it again, so the text is still copied
        // unchanged.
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
    // A token at the very end has no following character that would have flushed it.
    if (!token.empty()) out += shiftToken(token, rowDelta, columnDelta);
    return out;
}

}  // namespace sheet
