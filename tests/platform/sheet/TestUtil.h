#pragma once

#include "sheet/Workbook.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sheettest {

// A fresh path below the test binary folder.
std::string tempPath(const std::string& name);

// Opens `path` with openpyxl and compares every cell with what our reader sees in `book`.
// Returns the reader's complaints; empty when both agree.
std::string openpyxlDisagreement(const std::string& path);

// Runs `script` (Python, with `book` the workbook openpyxl opened from `path`) and returns what
// it prints, or the error it gave.
std::string openpyxlRun(const std::string& path, const std::string& script);
// The same with Python's standard library only (sys imported, the path in sys.argv[1]).
std::string pythonRun(const std::string& path, const std::string& script);

// Copies a zip archive, replacing entries (nullopt removes one).
void rewriteZip(const std::string& from, const std::string& to,
                const std::map<std::string, std::optional<std::string>>& changes);
std::string readZipEntry(const std::string& path, const std::string& entry);
// Writes a zip archive of the given entries (name -> bytes).
void writeZip(const std::string& path, const std::map<std::string, std::string>& entries);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace sheettest
