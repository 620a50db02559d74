/*
 * Writes a grid of texts as a flat run of binary records. streamCreated opens the stream with the
 * file-wide records, storePage turns one page's filled cells into records through cellRecord, and
 * closingStream ends the run; the base class supplies the cells and the page number. Each record
 * is a type and a data length, both 16 bits with the low byte first, and then that many bytes, so
 * a wrong length puts readers out of step for the rest of the file.
 */
#include "pageglance/TQRXLSFilter.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextCodec.h"

#include <cstring>
#include <limits>

namespace pageglance {

namespace {

constexpr std::uint16_t kBof = 0x0809, kDimensions = 0x0200, kCodepage = 0x0042,
                        kInteger = 0x0002, kNumber = 0x0003, kLabel = 0x0004, kEof = 0x000A;

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// `length` counts what follows the record header: 7 bytes here (row, column, three zeros) plus the
// value. That makes 9 for a 16-bit integer, 15 for a double, and 8 plus the text for a label with
// its length byte.
std::string cellHead(std::uint16_t type, std::uint16_t length, std::uint16_t row,
                     std::uint16_t column) {
    std::string out = TQRXLSFilter::recordHeader(type, length);
    put16(out, row);
    put16(out, column);
    out.append(3, '\0');
    return out;
}

}  // namespace

// "$FF" gives 255 and "-$10" gives -16. A blank after the digits, or a sign or "$" with nothing
// behind it, gives nullopt.
std::optional<std::int32_t> readInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        // Checked at each digit, so `value` cannot overflow however long the text is. 0x80000000
        // passes for the sake of -2147483648; the range test at the end turns the positive one
        // down.
        if (value > (hex ? 0xFFFFFFFFLL : 0x80000000LL)) return std::nullopt;
    }
    // Unsigned hexadecimal is taken as a bit pattern, so "$FFFFFFFF" gives -1.
    if (hex && !negative) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The settings are held by reference, so an object passed in must outlive the filter.
TQRXLSFilter::TQRXLSFilter(std::string fileName, const core::FormatSettings* fs)
    : pages::GridExportFilter(std::move(fileName)), fs_(fs ? *fs : core::FormatSettings::system()) {}

std::string TQRXLSFilter::recordHeader(std::uint16_t type, std::uint16_t length) {
    std::string out;
    put16(out, type);
    put16(out, length);
    return out;
}

std::string TQRXLSFilter::cellRecord(std::uint16_t row, const std::string& text,
                                     std::uint16_t column) const {
    if (text.empty()) return {};
    // Integers are tried first: "12" becomes INTEGER, while "70000" and "-5" do not fit its
    // unsigned 16 bits and become NUMBER.
    if (auto v = readInteger(text)) {
        if (*v >= 0 && *v <= 65535) {
            std::string out = cellHead(kInteger, 9, row, column);
            put16(out, static_cast<std::uint16_t>(*v));
            return out;
        }
        double d = *v;
        std::string out = cellHead(kNumber, 15, row, column);
        char bytes[8];
        std::memcpy(bytes, &d, 8);
        out.append(bytes, 8);
        return out;
    }
    if (auto d = core::TryStrToFloat(text, fs_)) {
        std::string out = cellHead(kNumber, 15, row, column);
        char bytes[8];
        std::memcpy(bytes, &*d, 8);
        out.append(bytes, 8);
        return out;
    }
    // The sheet's texts are Windows-1251, as the CODEPAGE record says.
    std::string bytes = core::TextCodec::fromUtf8(text, core::Codepage::Windows1251);
    // The length has one byte. Cutting after the conversion to a single-byte code page cannot
    // split a character.
    if (bytes.size() > 255) bytes.resize(255);
    std::string out = cellHead(kLabel, static_cast<std::uint16_t>(8 + bytes.size()), row, column);
    out += static_cast<char>(bytes.size());
    out += bytes;
    return out;
}

void TQRXLSFilter::streamCreated() {
    std::string out = recordHeader(kBof, 6);
    put16(out, 0x0000);
    put16(out, 0x0010);
    put16(out, 0x0000);
    // Without it readers take the texts for Windows-1252.
    out += recordHeader(kCodepage, 2);
    put16(out, 1251);
    int pages = report ? std::max(report->pageCount(), 1) : 1;
    // Three pages of 40 lines give 120 rows; a report without pages counts as one page.
    long long rows = static_cast<long long>(lineCount()) * pages;
    out += recordHeader(kDimensions, 10);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(std::min<long long>(rows, 65535)));
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(columnCount()));
    put16(out, 0);
    write(out);
}

void TQRXLSFilter::storePage() {
    // Each page below the previous one, so later pages do not overwrite earlier ones.
    long long first = static_cast<long long>(pageNumber() - 1) * lineCount();
    std::string out;
    for (int line = 0; line < lineCount(); ++line) {
        for (int column = 0; column < columnCount(); ++column) {
            const std::string& text = cell(column + 1, line + 1);
            if (text.empty()) continue;
            long long row = first + line;
            // Only filled cells get here, so blank lines past the limit raise nothing. The page's
            // records are still in `out`, so a throw writes none of them.
            if (row > 65535)
                throw core::Error(core::ErrorCategory::Input,
                                  "The report has more rows than a workbook sheet holds",
                                  "row " + std::to_string(row));
            out += cellRecord(static_cast<std::uint16_t>(row), text, static_cast<std::uint16_t>(column));
        }
    }
    write(out);
}

void TQRXLSFilter::closingStream() { write(recordHeader(kEof, 0)); }

}  // namespace pageglance
