#pragma once

// Small helpers of the page-report tests: output folders, files, and the independent
// readers (qpdf, poppler, LibreOffice) run as programs.

#include <filesystem>
#include <string>

namespace pgtest {

std::filesystem::path outDir(const std::string& name);
std::string readFile(const std::filesystem::path& p);
// Runs a shell command; its standard output, and its exit status in `status`.
std::string run(const std::string& command, int* status = nullptr);
std::string quoted(const std::filesystem::path& p);
// LibreOffice headless converts `file` by `filter` into `outDir`, with a profile of its own.
// Returns the converted file's path.
std::filesystem::path libreOfficeConvert(const std::filesystem::path& file, const std::string& filter,
                                         const std::string& extension, const std::filesystem::path& outDir);

}  // namespace pgtest
