#pragma once

#include "framework/framework_export.h"

#include <string>

namespace framework {

// A text made one file or folder name of a report's path, as the report window makes the
// prefixes of its file names: the characters a path may not hold become "_" (a "/" names no
// folder), a name of dots only becomes underscores. Empty for an empty text.
FRAMEWORK_EXPORT std::string fileNamePart(const std::string& text);

}  // namespace framework
