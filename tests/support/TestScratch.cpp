// The scratch folder of a test process (TestPaths.h).
#include "TestPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        const fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
        std::string pattern =
            (base / ("tess-" + std::string(program_invocation_short_name) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "the test's scratch folder in %s: %s\n", base.c_str(),
                         std::strerror(errno));
            std::abort();
        }
        path_ = pattern;
        // Everything the process and the programs it starts write goes below it, the user's own
        // folders included.
        const std::pair<const char*, const char*> homes[] = {
            {"HOME", "home"},
            {"TMPDIR", "tmp"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_CACHE_HOME", "cache"},
        };
        for (const auto& [variable, folder] : homes) {
            const fs::path home = fs::path(path_) / folder;
            fs::create_directories(home);
            setenv(variable, home.c_str(), 1);
        }
        fs::current_path(path_);
    }

    ~ScratchFolder() {
        if (std::getenv("TESS_KEEP_SCRATCH")) return;
        // Leave the folder before removing it; a program the test started may still hold a file.
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(ignored), ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const char* tessTestScratchDir() {
    static const ScratchFolder folder;
    return folder.path().c_str();
}
