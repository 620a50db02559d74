/*
 * Finishes a file write by renaming, with cleanup when the rename fails.
 */
#include "core/ReplaceFile.h"

namespace core {

std::error_code putInPlace(const std::filesystem::path& temporary,
                           const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // Separate, so a failed removal cannot overwrite the rename's error.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

}  // namespace core
