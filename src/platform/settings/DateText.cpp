#include "DateText.h"

#include "core/FormatSettings.h"

#include <cctype>
#include <vector>

namespace settings::detail {

std::optional<core::DateTime> parseDateTimeText(std::string_view text,
                                                const core::FormatSettings& fs) {
    std::vector<int> numbers;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        int v = 0;
        std::size_t n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 9) {
            v = v * 10 + (text[i++] - '0');
            ++n;
        }
        numbers.push_back(v);
        lengths.push_back(n);
    }
    if (numbers.size() < 3 || numbers.size() > 6) return std::nullopt;

    // The order of day, month and year is that of the short date format.
    int y = 0, m = 0, d = 0;
    std::size_t yearLength = 4;
    std::size_t next = 0;
    for (char c : fs.shortDateFormat) {
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        if (next >= 3) break;
        if (l == 'y' && y == 0) {
            yearLength = lengths[next];
            y = numbers[next++];
            if (y == 0) y = -1;
        } else if (l == 'm' && m == 0) {
            m = numbers[next++];
        } else if (l == 'd' && d == 0) {
            d = numbers[next++];
        }
    }
    if (y == -1) y = 0;
    if (yearLength <= 2) y += y < fs.twoDigitYearCenturyWindow ? 2000 : 1900;
    int h = numbers.size() > 3 ? numbers[3] : 0;
    const int n = numbers.size() > 4 ? numbers[4] : 0;
    const int s = numbers.size() > 5 ? numbers[5] : 0;
    const auto pm = fs.timePMString.empty() ? std::string_view::npos : text.find(fs.timePMString);
    const auto am = fs.timeAMString.empty() ? std::string_view::npos : text.find(fs.timeAMString);
    if (pm != std::string_view::npos && h < 12) h += 12;
    if (am != std::string_view::npos && h == 12) h = 0;
    return core::DateTime::tryFromDateTime(y, m, d, h, n, s);
}

}  // namespace settings::detail

