#pragma once

// The older stored form of an account document's values: the component stream ("TPF0") of a
// `TParametersOfDoc`, whose string properties map to the names of the sheet's variables.
//
//   if (auto rows = prepaybill::ReadOlderParameters(bytes)) for (auto& [name, value] : *rows) ...

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prepaybill {

struct OlderParameters {
    bool compatible = true;  // false: a component of another class
    // The variable's name (empty for a property no variable has) and its value, in stream order.
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<std::string> unknown;  // the properties no variable has
};

// nullopt when the bytes are no component stream; a stream cut short or with a value of a kind
// that is no text or number throws core::Error.
std::optional<OlderParameters> ReadOlderParameters(const std::vector<std::uint8_t>& bytes);

}  // namespace prepaybill
