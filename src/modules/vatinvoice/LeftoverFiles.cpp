/*
 * Builds three file paths on construction and deletes those files on destruction.
 */
#include "LeftoverFiles.h"

namespace vatinvoice {

LeftoverFiles::LeftoverFiles(const std::filesystem::path& folder) {
    for (const char* name : {"ClientData.dat", "GroupData.dat", "TrnData.dat"})
        files_.push_back(folder / name);
}

LeftoverFiles::~LeftoverFiles() {
    for (const std::filesystem::path& file : files_) {
        // With an error_code, remove reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    files_.clear();
}

}  // namespace vatinvoice
