#pragma once

// Workbooks as headless LibreOffice shows them after recalculating them: an independent
// spreadsheet program reads what the tests wrote.

#include <string>
#include <vector>

namespace lotest {

// Each workbook of `folder` (names relative to it) converted by LibreOffice to CSV, its first
// sheet as lines. LibreOffice runs with a profile of its own in `folder`; a failed conversion
// is a test failure, and the book's lines are then empty.
// Makes the LibreOffice profile folder `profile` (-env:UserInstallation) ready for a conversion,
// a profile made before too: LibreOffice recalculates every formula on load and skips its own
// graphics self-tests, which a headless start would otherwise draw each time.
void prepareProfile(const std::string& profile);

std::vector<std::vector<std::string>> recalculatedLines(const std::string& folder,
                                                        const std::vector<std::string>& books);
// The workbook of `folder` opened and saved again as .xlsx by LibreOffice: the path of its copy
// (in `folder`/resaved), for reading back what LibreOffice understood.
std::string resavedByLibreOffice(const std::string& folder, const std::string& book);
// The first page of the workbook of `folder` as LibreOffice prints it, drawn at 50 dpi: the
// path of the PNG picture (in `folder`, named after the book).
std::string renderedByLibreOffice(const std::string& folder, const std::string& book);
// The text of the workbook of `folder` as LibreOffice prints it to PDF, read back by poppler's
// pdftotext in its layout: what a reader of the printout sees ("###" where a number does not fit).
std::string printedText(const std::string& folder, const std::string& book);
// The same text page by page: one entry per printed page.
std::vector<std::string> printedPages(const std::string& folder, const std::string& book);
// The text document of `folder` (a .docx) as LibreOffice Writer reads it: its paragraphs as
// lines, empty when the conversion failed (a test failure).
std::vector<std::string> documentLines(const std::string& folder, const std::string& document);
// Each text document of `folder` (names relative to it) so read, in one start of LibreOffice.
std::vector<std::vector<std::string>> documentLines(const std::string& folder,
                                                    const std::vector<std::string>& documents);

}  // namespace lotest
