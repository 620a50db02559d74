#pragma once

#include <cstdlib>
#include <filesystem>

namespace hostshell::test {

// Installs the built updater in `folder` as "Freshener", where the launcher looks for it. The
// copy finds the system's libraries through LD_LIBRARY_PATH, set here for every program this
// test process starts afterwards.
inline std::filesystem::path installRealFreshener(const std::filesystem::path& folder) {
    const auto program = folder / "Freshener";
    std::filesystem::copy_file(TESS_FRESHENER_PROGRAM, program);
    setenv("LD_LIBRARY_PATH", TESS_LIB_DIR, 1);
    return program;
}

}  // namespace hostshell::test
