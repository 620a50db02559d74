#pragma once

// The invoice exchange files ClientData.dat, GroupData.dat and TrnData.dat that older desks left
// in the program's folder: nothing writes or reads them any more; the module removes them when
// it is unloaded.

#include <filesystem>
#include <string>
#include <vector>

namespace vatinvoice {

class LeftoverFiles {
public:
    // The three names in `folder`, made once.
    explicit LeftoverFiles(const std::filesystem::path& folder);
    // Removes the files; a missing file is no error.
    ~LeftoverFiles();
    LeftoverFiles(const LeftoverFiles&) = delete;
    LeftoverFiles& operator=(const LeftoverFiles&) = delete;

    const std::vector<std::filesystem::path>& files() const { return files_; }

private:
    std::vector<std::filesystem::path> files_;
};

}  // namespace vatinvoice
