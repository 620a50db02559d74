#pragma once

#include <filesystem>
#include <string>

namespace pages {
class Report;
}

namespace pageglance {

class TExportQR;

// Saves a report to a file whose extension chooses the format: ".qrp"/".tmp" the page file,
// ".txt", ".csv", ".htm"/".html", ".xls" (binary-record workbook), ".rtf", ".bmp"/".jpg" (one
// picture per page), ".pdf" (page pictures). The file-name part is cleaned first; an existing
// file is replaced only when the user says so. False when nothing was written (the user was
// told why). Errors of the writers are core::Error and reach the caller.
bool SaveReportToFile(pages::Report& report, TExportQR& exporter, const std::string& fileName);

// The file-name part of `fileName` with CR, blank, double quote, *, /, :, <, >, ?, \ and |
// replaced by "_"; the folder part stays.
std::string CleanFileName(const std::string& fileName);

// The temporary files this run made; DeleteTempFiles removes them (and no other file).
void RememberTempFile(const std::filesystem::path& path);
void DeleteTempFiles();

}  // namespace pageglance
