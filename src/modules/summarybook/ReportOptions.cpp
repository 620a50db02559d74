/*
 * Looks up one option among name=value lines and converts it strictly, turning absent or malformed
 * input into an error instead of a default.
 */
#include "ReportOptions.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <charconv>

namespace summarybook {

std::string optionValue(const std::vector<std::string>& lines, const char* name,
                        const std::string& reportTitle) {
    std::string found;
    for (const std::string& line : lines) {
        // The split is at the first equals sign, so "A=b=c" gives "b=c"; lines without one are
        // skipped.
        const auto eq = line.find('=');
        // A later line with an empty value wipes an earlier one, which then ends in the error
        // below.
        if (eq != std::string::npos && core::sameText(core::trim(line.substr(0, eq)), name))
            found = core::trim(line.substr(eq + 1));
    }
    if (found.empty())
        throw core::Error(core::ErrorCategory::Input,
                          reportTitle + ": parameter \"" + std::string(name) + "\" not found");
    return found;
}

std::int64_t integerValue(const std::string& found) {
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(found.data(), found.data() + found.size(), v);
    // Checking the end rejects trailing text such as "12a"; numbers beyond 64 bits set the error
    // code.
    if (error != std::errc() || end != found.data() + found.size())
        throw core::Error(core::ErrorCategory::Format,
                          "\"" + found + "\" is not a valid integer value");
    return v;
}

bool optionFlag(const std::vector<std::string>& lines, const char* name,
                const std::string& reportTitle) {
    return integerValue(optionValue(lines, name, reportTitle)) != 0;
}

}  // namespace summarybook
