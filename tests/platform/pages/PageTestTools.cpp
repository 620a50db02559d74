/*
 * Gives the page tests a scratch folder, file reading and a way to run outside programs. The
 * conversion helper builds its command with the quoting helper, runs it, and reports a failure
 * through the test framework.
 */
#include "PageTestTools.h"

#include "LibreOffice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace pgtest {

namespace fs = std::filesystem;

fs::path outDir(const std::string& name) {
    fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "out" / name;
    // An earlier run's files go first, so a stale result cannot pass for a new one; a second call
    // with the same name empties the folder again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int rc = pclose(pipe);
    // A program ended by a signal has no exit status and gives -1. If the pipe cannot open,
    // `status` keeps the caller's value.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

fs::path libreOfficeConvert(const fs::path& file, const std::string& filter, const std::string& extension,
                            const fs::path& outDir) {
    fs::path profile = fs::path(TESS_TEST_SCRATCH_DIR) / "lo-profile";
    lotest::prepareProfile(profile.string());
    int status = 0;
    std::string out = run("soffice -env:UserInstallation=file://" + profile.string() +
                              " --headless --convert-to '" + filter + "' --outdir " + quoted(outDir) + " " +
                              quoted(file),
                          &status);
    fs::path result = outDir / (file.stem().string() + "." + extension);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::exists(result)) << out;
    return result;
}

}  // namespace pgtest
