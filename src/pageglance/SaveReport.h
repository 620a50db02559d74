#pragma once

#include <QString>

#include <filesystem>
#include <string>

class QPrinter;
class QWidget;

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

// Where a save dialog starts: the report's title, cleaned, with `extension`, in the folder of
// saved reports of the settings.
QString SaveDialogStart(const pages::Report& report, const std::string& extension = {});

// True when Qt's printer has no printer of the system to print on: it is then a PDF printer
// without a file, which cannot start.
bool HasNoPrinter(const QPrinter& printer);
// Offers the report as a PDF file where there is no printer: asks, then the save dialog
// (widgets::FileDialogService) in the folder of saved reports, then saves as SaveReportToFile.
// True when the file was written.
bool OfferPdfInstead(pages::Report& report, QWidget* parent);

// The file-name part of `fileName` with CR, blank, double quote, *, /, :, <, >, ?, \ and |
// replaced by "_"; the folder part stays.
std::string CleanFileName(const std::string& fileName);

// The temporary files this run made; DeleteTempFiles removes them (and no other file).
void RememberTempFile(const std::filesystem::path& path);
void DeleteTempFiles();

}  // namespace pageglance
