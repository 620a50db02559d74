#include "LibreOffice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lotest {

std::vector<std::vector<std::string>> recalculatedLines(const std::string& folder,
                                                        const std::vector<std::string>& books) {
    std::string command =
        "cd '" + folder + "' && soffice -env:UserInstallation=file://" + folder +
        "/lo-profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
        "--outdir csv";
    for (const auto& book : books) command += " '" + book + "'";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    std::vector<std::vector<std::string>> result;
    for (const auto& book : books) {
        std::ifstream in(folder + "/csv/" + std::filesystem::path(book).stem().string() + ".csv");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        result.push_back(lines);
    }
    return result;
}

}  // namespace lotest
