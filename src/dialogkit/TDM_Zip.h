#pragma once

#include <string>
#include <vector>

namespace textbank {
struct NamedText;
}

namespace dialogkit {

// Packs the files of one letter into one zip archive (zipfile::packFiles: deflate at its fastest,
// paths relative to a base folder, UTF-8 names), tests it, and keeps how many files it holds
// and which. One thread at a time.
class TDM_Zip {
public:
    // Makes ArchiveName anew from Files (full names), stored relative to BaseDir. True when all
    // went well; throws core::Error with the texts of the catalogue otherwise.
    bool PackFiles(const std::string& BaseDir, const std::vector<std::string>& Files,
                   const std::string& ArchiveName);
    const std::string& GetArchiveName() const { return archiveName_; }
    // -1 before the first packing and when the archive could not be read.
    int fileCount() const { return fileCount_; }
    // Comma text of the full names of the archived files: the base folder and the stored path.
    const std::string& packedFiles() const { return packedFiles_; }

private:
    int GetPackedFileCount();
    std::string GetPackedFiles();
    void warnMissing(const textbank::NamedText& what);

    std::string archiveName_;
    std::string baseDir_;
    int fileCount_ = -1;
    std::string packedFiles_;
};

}  // namespace dialogkit
