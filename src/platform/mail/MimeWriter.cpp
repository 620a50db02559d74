/*
 * Builds a complete letter as one string in memory. writeMime() settles the character set once and
 * uses it for everything: header texts go through encodeHeaderText(), body lines through
 * toCharset(), and attachments are read whole and appended as Base64 lines. Without attachments
 * the letter is a single text part; with them, each part follows a boundary line. Because the
 * string is returned only at the end, an attachment that cannot be opened throws before the caller
 * gets any bytes.
 */
#include "mail/MimeWriter.h"

#include "mail/MailCharset.h"

#include "core/Error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace mail {

namespace {

constexpr char crlf[] = "\r\n";
constexpr char base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Control characters, tabs and line breaks fail this test as well as non-ASCII bytes, so a header
// text containing a line break is encoded instead of being written as it stands.
bool isPlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

void appendBase64(std::string& out, std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to uint8_t comes first because char may be signed: a byte such as 0xCF would
        // otherwise spread its sign over the higher bits. Three bytes form 24 bits, cut into four
        // 6-bit indexes: "Man" becomes "TWFu".
        const auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                       (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                       std::uint8_t(bytes[i + 2]);
        out += base64Chars[(n >> 18) & 63];
        out += base64Chars[(n >> 12) & 63];
        out += base64Chars[(n >> 6) & 63];
        out += base64Chars[n & 63];
    }
    // One or two bytes are left over, and "=" fills the group up to four characters: "M" gives
    // "TQ==", "Ma" gives "TWE=".
    if (i < bytes.size()) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += base64Chars[(n >> 18) & 63];
        out += base64Chars[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? base64Chars[(n >> 6) & 63] : '=';
        out += '=';
    }
}

// One encoded character of the 'Q' form: letters and digits stay, a blank is "_", the rest
// "=XX".
void appendQ(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
        c == '*' || c == '+' || c == '-' || c == '/') {
        out += char(c);
    } else if (c == ' ') {
        out += '_';
    } else {
        // "=", "?" and "_" are themselves written as codes, so they cannot be taken for the syntax
        // of the encoded word or for a blank: "_" becomes "=5F".
        out += '=';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw core::Error(core::ErrorCategory::File,
                          "Cannot read the attached file " + file.string(),
                          "open(" + file.string() + ")");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void header(std::string& out, std::string_view name, std::string_view value) {
    // An empty value leaves out the whole field, so a letter without a subject or organization has
    // no such line.
    if (value.empty()) return;
    out += name;
    out += ": ";
    out += value;
    out += crlf;
}

// Addresses joined by ", ", folded before an address that would pass 76 characters.
std::string addressList(const std::vector<std::string>& addresses, std::size_t firstColumn) {
    std::string out;
    std::size_t column = firstColumn;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0) {
            // The 2 stands for the ", " before the address. At column 60, an address of 14
            // characters still fits (76) and one of 15 is folded. After a fold the column is 1,
            // for the blank that marks a continuation line.
            if (column + 2 + addresses[i].size() > 76) {
                out += ",\r\n ";
                column = 1;
            } else {
                out += ", ";
                column += 2;
            }
        }
        out += addresses[i];
        column += addresses[i].size();
    }
    return out;
}

}  // namespace

std::string attachmentNameParameter(std::string_view fileName, std::string_view charset) {
    // A backslash is a folder separator to the receivers of Windows: a name is only a name.
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '_');
    // With foldable false the result is a single encoded word of whatever length, so no line break
    // falls inside the quotes.
    if (!isPlainAscii(name)) return "\"" + encodeHeaderText(name, charset, false) + "\"";
    // A quoted string: a quote inside cannot end the value (RFC 2045, 2183).
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string encodeHeaderText(std::string_view utf8, std::string_view charset, bool foldable) {
    if (isPlainAscii(utf8)) return std::string(utf8);
    std::string set(charset);
    char encoding = 'B';
    GetHeaderEncoding(encoding, set);
    const std::string bytes = toCharset(utf8, set);
    const std::string prefix = "=?" + set + "?" + encoding + "?";
    // The room left for encoded text once the prefix and the closing "?=" are taken from the limit
    // of 75. For "=?Windows-1251?B?" that is 75 - 17 - 2 = 56 characters, which hold 42 bytes.
    const std::size_t room = 75 - prefix.size() - 2;
    std::string out;
    std::string word;
    auto flush = [&] {
        if (!out.empty()) out += foldable ? "\r\n " : " ";
        out += prefix + word + "?=";
        word.clear();
    };
    if (encoding == 'B') {
        // Every 3 bytes make 4 characters; a word holds whole groups.
        const std::size_t perWord = foldable ? room / 4 * 3 : bytes.size();
        const bool utf8 = isUtf8(set);
        for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) {
            n = std::min(perWord, bytes.size() - i);
            // A word never ends inside a UTF-8 character.
            while (utf8 && i + n < bytes.size() && n > 1 && (bytes[i + n] & 0xC0) == 0x80) --n;
            appendBase64(word, std::string_view(bytes).substr(i, n));
            flush();
        }
    } else {
        for (unsigned char c : bytes) {
            std::string one;
            appendQ(one, c);
            // The check comes before the append and takes "=XX" as a unit, so an escape is never
            // split between two words.
            if (foldable && word.size() + one.size() > room) flush();
            word += one;
        }
        if (!word.empty() || out.empty()) flush();
    }
    return out;
}

std::string formatAddress(std::string_view name, std::string_view address,
                          std::string_view charset) {
    if (name.empty()) return std::string(address);
    std::string out;
    // Encoded words stand outside quotes, since RFC 2047 does not allow them in a quoted string;
    // the quoting below is for plain names only.
    if (!isPlainAscii(name)) {
        out = encodeHeaderText(name, charset);
    } else {
        out = "\"";
        for (char c : name) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += " <";
    out += address;
    out += '>';
    return out;
}

std::string internetDate(std::time_t time) {
    // Fixed English names, because the date format requires them whatever the locale.
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    localtime_r(&time, &tm);
    // tm_gmtoff is in seconds east of UTC. The sign is split off so that hours and minutes are
    // both taken from a positive number: -12600 gives -210 minutes and is written "-0330".
    const long offset = tm.tm_gmtoff / 60;
    const long absOffset = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[tm.tm_wday],
                  tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return buf;
}

void appendBase64Lines(std::string& out, std::string_view bytes) {
    // 57 bytes are 19 whole groups, which make 76 characters, so "=" padding can appear only in
    // the last line. Empty input adds nothing.
    for (std::size_t i = 0; i < bytes.size(); i += 57) {
        appendBase64(out, bytes.substr(i, 57));
        out += crlf;
    }
}

std::string writeMime(const MimeMessage& m) {
    std::string charset = m.charset;
    CheckCharset(charset);
    const bool multipart = !m.attachments.empty();

    std::string out;
    header(out, "From", formatAddress(m.fromName, m.fromAddress, charset));
    header(out, "Subject", encodeHeaderText(m.subject, charset));
    // The 4 is the width of "To: ", where the first address starts.
    header(out, "To", addressList(m.to, 4));
    if (multipart)
        header(
            out, "Content-Type",
            "multipart/mixed; boundary=\"" + std::string(MimeBoundary) + "\"; charset=" + charset);
    else
        header(out, "Content-Type", "text/plain; charset=" + charset);
    if (multipart) header(out, "MIME-Version", "1.0");
    header(out, "Organization", encodeHeaderText(m.organization, charset));
    header(out, "Date", internetDate(m.date));
    header(out, "X-Priority", "3");
    header(out, "X-Mailer", MimeMailer);
    // The empty line that ends the header; every field must be written before it.
    out += crlf;

    auto bodyLines = [&] {
        for (const auto& line : m.bodyLines) {
            // A line break inside an item starts a new line of the letter, never a bare CR or LF.
            std::string_view rest = line;
            for (;;) {
                const auto cut = rest.find_first_of("\r\n");
                out += toCharset(rest.substr(0, cut), charset);
                out += crlf;
                if (cut == std::string_view::npos) break;
                // CRLF counts as one break, a lone CR or LF as one each: "a\r\nb" gives two lines,
                // and "a\n" gives "a" and an empty line. An empty item still writes an empty line.
                rest.remove_prefix(cut + (rest.substr(cut, 2) == "\r\n" ? 2 : 1));
            }
        }
    };
    if (!multipart) {
        bodyLines();
        return out;
    }
    const std::string boundary(MimeBoundary);
    out += "This is a multi-part message in MIME format\r\n\r\n";
    out += "--" + boundary + crlf;
    out += "Content-Type: text/plain; charset=" + charset + crlf;
    out += "Content-Transfer-Encoding: 7bit\r\n\r\n";
    bodyLines();
    for (const auto& a : m.attachments) {
        const std::string name = attachmentNameParameter(a.file.filename().string(), charset);
        const std::string bytes = readFile(a.file);
        out += crlf;
        out += "--" + boundary + crlf;
        out += "Content-Type: application/octet-stream;\r\n        name=" + name + crlf;
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n        filename=" + name + crlf;
        out += crlf;
        // Each 57 input bytes take 78 output characters, CRLF included; the extra 200 leave space
        // for a last partial line and the text that follows.
        out.reserve(out.size() + bytes.size() / 57 * 78 + 200);
        appendBase64Lines(out, bytes);
        out += crlf;
    }
    // The trailing "--" marks the end of the last part; without it a receiver would expect another
    // one.
    out += "--" + boundary + "--" + crlf;
    return out;
}

}  // namespace mail
