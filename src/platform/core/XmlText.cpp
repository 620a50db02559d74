/*
 * Copies text into an output string while replacing what XML cannot hold. appendXmlText scans byte
 * by byte, leaves good bytes pending and copies them as one run when a replacement or the end of
 * the text comes. Non-ASCII bytes go through the shared UTF-8 decoder, and isSpreadsheetEscape
 * finds literal text that a spreadsheet reader would take for an escape.
 */
#include "core/XmlText.h"

#include "Utf8Internal.h"

namespace core {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

bool isSpreadsheetEscape(std::string_view s, std::size_t i) {
    // The length test comes first, so the seven characters can be indexed without leaving the
    // text.
    if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = s[k];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void appendXmlText(std::string& out, std::string_view s, XmlTextForm form) {
    // `s` must not point into `out`, which may reallocate as it grows.
    const bool spreadsheet = form == XmlTextForm::Spreadsheet;
    std::size_t start = 0;  // the first byte not yet appended
    std::size_t i = 0;
    char escape[8] = {'_', 'x', '0', '0', 0, 0, '_', 0};
    // Must be called with `i` on the first byte to replace: it copies the pending run, adds the
    // substitute and restarts the run behind the replaced bytes.
    const auto replace = [&](std::size_t length, std::string_view by) {
        out.append(s.substr(start, i - start));
        out.append(by);
        i += length;
        start = i;
    };
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            char32_t cp;
            const std::size_t n = detail::utf8SequenceAt(s, i, cp);
            // Stepping one byte lets decoding resume at once: C3 28 gives U+FFFD and then "(".
            if (n == 0)
                replace(1, kReplacement);  // one U+FFFD for each byte of a broken sequence
            else if (cp == 0xFFFE || cp == 0xFFFF)
                replace(n, kReplacement);
            else
                i += n;
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            if (!spreadsheet) {
                replace(1, " ");
                continue;
            }
            static constexpr char hex[] = "0123456789ABCDEF";
            // Controls are below 0x20, so two digits are enough: 0x0B fills the template to
            // "_x000B_".
            escape[4] = hex[c >> 4];
            escape[5] = hex[c & 15];
            replace(1, std::string_view(escape, 7));
            continue;
        }
        if (spreadsheet) {
            switch (c) {
                case '&':
                    replace(1, "&amp;");
                    continue;
                case '<':
                    replace(1, "&lt;");
                    continue;
                case '>':
                    replace(1, "&gt;");
                    continue;
                case '"':
                    replace(1, "&quot;");
                    continue;
                case '_':
                    // A literal "_xHHHH_" must not be read back as an escape.
                    if (isSpreadsheetEscape(s, i)) {
                        // Just the underscore is replaced: "_x0041_" becomes "_x005F_x0041_",
                        // which reads back as the original text.
                        replace(1, "_x005F_");
                        continue;
                    }
                    break;
                default:
                    break;
            }
        }
        ++i;
    }
    // Text that needed no replacement is copied here in one piece.
    out.append(s.substr(start));
}

std::string xmlText(std::string_view text, XmlTextForm form) {
    std::string out;
    out.reserve(text.size());
    appendXmlText(out, text, form);
    return out;
}

}  // namespace core
