/*
 * Gives a test its own scratch directory, named from the caller's label, the process id and a
 * counter, so that parallel processes and repeated names do not collide.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace hostshell::test {

// A fresh folder below the test build folder, removed at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        path_ = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "tmp" /
                (name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        // Process ids get reused, so a folder with this name may remain from an earlier run.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload does not throw when removal fails; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

}  // namespace hostshell::test
