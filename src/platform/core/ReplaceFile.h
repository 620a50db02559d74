#pragma once

#include "core/core_export.h"

#include <filesystem>
#include <system_error>

namespace core {

// Writers fill a temporary file beside their target and put it in place only when it is whole,
// so a failed or cancelled write leaves the old file as it was. This moves the finished
// temporary onto `target`; on failure the temporary is removed and the error returned.
CORE_EXPORT std::error_code putInPlace(const std::filesystem::path& temporary,
                                       const std::filesystem::path& target);

}  // namespace core
