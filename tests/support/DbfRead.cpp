/*
 * Runs the dbf_dump.py script under python3 through a shell and returns what it printed as text; a
 * separate reader returns a file's raw bytes.
 */
#include "DbfRead.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dbftest {

namespace {

std::string dump(const std::string& path, const char* option) {
    // Python's error output joins its normal output, so a failed run returns the traceback itself.
    const std::string command = "/usr/bin/python3 '" TESS_SUPPORT_SOURCE_DIR "/dbf/dbf_dump.py' '" +
                                path + "' " + option + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return "cannot run python3";
    std::string output;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p)) output += buf.data();
    const int status = ::pclose(p);
    // One closing line break goes, so the result compares with a literal written without it.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return status == 0 ? output : "dbfread failed: " + output;
}

}  // namespace

std::string dbfreadJson(const std::string& path) {
    return dump(path, "");
}
std::string dbfreadTable(const std::string& path) {
    return dump(path, "--table");
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace dbftest
