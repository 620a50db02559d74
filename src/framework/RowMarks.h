#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <string>

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace framework {

// The row-mark field of every list of the system.
inline constexpr const char* kRCheckField = "RCHECK";

// Mass-marking modes.
enum class MarkMode : int { All = 0, None = 1, Invert = 3 };

// The mark of the current row: "+" in a string field, 1 in a number field, true in a Boolean
// field; anything else is not marked. Throws core::InternalError for a missing field.
FRAMEWORK_EXPORT bool GetCheckFldValue(const data::Field* field);
// Writes the mark ("+"/"-", 1/0, true/false) when it changes, editing and posting the row
// unless it is already being edited, then tells the mark's store (see setMarkStoreHook).
// Fields of other kinds are left alone.
FRAMEWORK_EXPORT void SetCheckFldValue(data::Field* field, bool value);

// Told of every mark written by SetCheckFldValue, so that marks of a server-kept list reach
// the server; none by default.
using MarkStoreHook = std::function<void(data::DataSet& dataSet, bool value)>;
FRAMEWORK_EXPORT void setMarkStoreHook(MarkStoreHook hook);

// Marks, unmarks or inverts every row of the dataset row by row, with its controls disabled;
// the current row stays current. Returns the number of rows whose mark changed.
FRAMEWORK_EXPORT int markRows(data::DataSet& dataSet, MarkMode mode,
                              const std::string& fieldName = kRCheckField);

}  // namespace framework
