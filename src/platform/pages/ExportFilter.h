#pragma once

#include "pages/PreparedReport.h"
#include "pages/pages_export.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QSaveFile;

namespace pages {

// A writer of a prepared report's texts, driven page by page by exportToFilter: start, then for
// each page newPage, one textOut per text item in page order, endPage; then finish. Lines,
// frames, fills and pictures are not exported. Errors are core::Error and end the export.
class PAGES_EXPORT ExportFilter {
public:
    virtual ~ExportFilter();
    // The report being exported, set before start.
    const PreparedReport* report = nullptr;

    // Paper size in tenths of a millimetre and the report's font.
    virtual void start(int paperWidth, int paperHeight, const FontSpec& font) = 0;
    virtual void newPage() = 0;
    // `x` is the text's left edge, its right edge for right alignment and its centre for
    // centred text; `y` its top; tenths of a millimetre.
    virtual void textOut(int x, int y, const FontSpec& font, std::uint32_t background,
                         Alignment alignment, const std::string& text) = 0;
    virtual void endPage() = 0;
    virtual void finish() = 0;
};

PAGES_EXPORT void exportToFilter(const PreparedReport& report, ExportFilter& filter);

// A filter over the text grid of each page: lines of the report font's height and columns of
// half that width. Each text lands in the cell of its line and first column (moved right past
// a taken cell). After a page's texts are placed the grid is handed to storePage. The file is
// a byte stream opened at start and closed at finish.
class PAGES_EXPORT GridExportFilter : public ExportFilter {
public:
    explicit GridExportFilter(std::string fileName);
    ~GridExportFilter() override;

    void start(int paperWidth, int paperHeight, const FontSpec& font) override;
    void newPage() override;
    void textOut(int x, int y, const FontSpec& font, std::uint32_t background, Alignment alignment,
                 const std::string& text) override;
    void endPage() override;
    void finish() override;

    int lineCount() const { return lines_; }
    int columnCount() const { return columns_; }
    // The text of a cell, column and line counted from 1; empty outside the grid.
    const std::string& cell(int column, int line) const;

protected:
    // Called once the stream is open, before the first page.
    virtual void streamCreated() {}
    virtual void storePage() = 0;
    // Called before the stream is closed.
    virtual void closingStream() {}
    void write(const void* data, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    int pageNumber() const { return page_; }

private:
    std::string fileName_;
    std::string tempName_;
    std::FILE* stream_ = nullptr;
    int lines_ = 0, columns_ = 0;
    double lineHeight_ = 0, columnWidth_ = 0;
    int page_ = 0;
    std::vector<std::string> cells_;
};

// The plain text of each page, texts at their grid columns; pages end with a form feed. UTF-8.
class PAGES_EXPORT TextExportFilter : public GridExportFilter {
public:
    using GridExportFilter::GridExportFilter;

protected:
    void storePage() override;
};

// One line of comma-separated quoted texts per grid line that holds any. UTF-8.
class PAGES_EXPORT CsvExportFilter : public GridExportFilter {
public:
    using GridExportFilter::GridExportFilter;

protected:
    void storePage() override;
};

// An HTML document with every page as a box of the paper's size and each text placed where
// the page has it. Texts are escaped.
class PAGES_EXPORT HtmlExportFilter : public ExportFilter {
public:
    explicit HtmlExportFilter(std::string fileName);
    void start(int paperWidth, int paperHeight, const FontSpec& font) override;
    void newPage() override;
    void textOut(int x, int y, const FontSpec& font, std::uint32_t background, Alignment alignment,
                 const std::string& text) override;
    void endPage() override;
    void finish() override;

private:
    std::string fileName_;
    std::string html_;
    int width_ = 0, height_ = 0;
};

// Text with &, <, >, " and ' replaced by entities; other bytes unchanged.
PAGES_EXPORT std::string htmlEscape(const std::string& text);

// Writes `bytes` to `path` under a temporary name renamed into place. Throws core::Error (File).
PAGES_EXPORT void writeFileAtomically(const std::string& path, const std::string& bytes);

// A file written piece by piece under a temporary name beside `path` and renamed into place by
// commit, so a reader never sees half a file; dropped uncommitted, it leaves `path` as it was.
// Each call throws core::Error (File) when the file cannot be written.
class PAGES_EXPORT AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void fail();
    std::string path_;
    std::unique_ptr<QSaveFile> file_;
    long long written_ = 0, started_ = 0;  // bytes written; of them sent on to the disk
};

}  // namespace pages
