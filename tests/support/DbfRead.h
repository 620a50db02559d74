#pragma once

#include <string>

namespace dbftest {

// What Python's dbfread (an independent reader) finds in a dBase file, as one JSON line:
// {"version": 3, "updated": [2024, 1, 31], "language": 201, "encoding": "cp1251",
//  "fields": [["INN", "C", 12, 0], ...], "records": [["7701234567", "12.5", "2024-01-31"], ...]}
// (numbers as Python's repr of what it parsed, dates in ISO form). On failure: the reader's
// error text, which no expectation matches.
std::string dbfreadJson(const std::string& path);
// The same without the header's version and date: {"language": 201, "fields": [...],
// "records": [...]}.
std::string dbfreadTable(const std::string& path);

// The file's bytes.
std::string fileBytes(const std::string& path);

}  // namespace dbftest
