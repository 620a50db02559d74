#pragma once

// The options a report reads from its caller's name=value lines.

#include <cstdint>
#include <string>
#include <vector>

namespace summarybook {

// The value of the option `name` (compared without regard to case; the last line wins), trimmed.
// A missing or empty one throws core::Error "<title>: parameter "<name>" not found".
std::string optionValue(const std::vector<std::string>& lines, const char* name,
                        const std::string& reportTitle);
// The text as an integer; another text throws core::Error ""<text>" is not a valid integer value".
std::int64_t integerValue(const std::string& text);
// The option as an integer, not 0 being true; a value that is not an integer throws the
// conversion's error.
bool optionFlag(const std::vector<std::string>& lines, const char* name,
                const std::string& reportTitle);

}  // namespace summarybook
