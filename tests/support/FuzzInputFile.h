#pragma once

// The fuzz input as a file, for readers that take a path: written to a fresh file under /tmp
// and removed, with whatever the reader wrote beside it under `path() + suffix`, when it goes.
// Header-only: the fuzz targets build without the test support library.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

class FuzzInputFile {
public:
    // `prefix` names the target ("docx-fuzz"); ok() is false when the file could not be written.
    FuzzInputFile(const char* prefix, const std::uint8_t* data, std::size_t size) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0) return;
        path_ = name.data();
        ok_ = ::write(fd, data, size) == ssize_t(size);
        ::close(fd);
    }
    ~FuzzInputFile() {
        if (path_.empty()) return;
        std::remove(path_.c_str());
        for (const std::string& suffix : outputs_) std::remove((path_ + suffix).c_str());
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    bool ok() const { return ok_; }
    const char* path() const { return path_.c_str(); }
    // A file beside the input, removed with it.
    std::string output(const std::string& suffix) {
        outputs_.push_back(suffix);
        return path_ + suffix;
    }

private:
    std::string path_;
    std::vector<std::string> outputs_;
    bool ok_ = false;
};

}  // namespace testsupport
