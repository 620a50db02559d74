/*
 * Writes a prepared report's texts to a file as plain text, CSV or HTML. exportToFilter drives a
 * filter through start, then newPage, textOut and endPage for each page, then finish, and filters
 * depend on that order. The grid filter sorts texts into a table of character cells, which its
 * text and CSV forms write out at the end of each page, while the HTML filter places texts by
 * their coordinates and collects the document in memory. Both ways write beside the target and put
 * the result in its place at the end.
 */
#include "pages/ExportFilter.h"

#include "core/Error.h"
#include "core/ReplaceFile.h"

#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace pages {

namespace {

// cell returns a reference, so a position outside the grid needs an empty string that outlives the
// call.
const std::string kEmpty;

[[noreturn]] void fileError(const std::string& path, const std::string& what) {
    throw core::Error(core::ErrorCategory::File, "Cannot write the file " + path,
                      what + ": " + std::strerror(errno));
}

// The number of characters of a UTF-8 text.
int charCount(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is the two bytes C3
    // A9 and counts as 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Converts a font size from points to tenths of a millimetre, with 254 of them and 72 points to
// the inch: 12 points give 42.
int unitsOf(const FontSpec& f) { return static_cast<int>(std::lround(f.size * 254.0 / 72.0)); }

}  // namespace

ExportFilter::~ExportFilter() = default;

// Filters receive text items; lines, frames, fills and pictures are passed over. The report
// pointer is set before start because a filter may read it there, as the HTML one does for its
// title.
void exportToFilter(const PreparedReport& report, ExportFilter& filter) {
    filter.report = &report;
    filter.start(report.paper.width, report.paper.height, report.font);
    for (int p = 0; p < report.pageCount(); ++p) {
        filter.newPage();
        for (const PageItem& item : report.page(p).items) {
            const auto* t = std::get_if<TextItem>(&item);
            if (!t) continue;
            // Filters get the point the text is anchored to, not its left edge. For a rectangle at
            // left 100 and 400 wide, that is 500 for right alignment, 300 for centred and 100 for
            // left.
            int x = t->alignment == Alignment::Right    ? t->rect.left + t->rect.width
                    : t->alignment == Alignment::Center ? t->rect.left + t->rect.width / 2
                                                        : t->rect.left;
            filter.textOut(x, t->rect.top, report.fonts().at(static_cast<std::size_t>(t->font)),
                           t->background, t->alignment, t->text);
        }
        filter.endPage();
    }
    filter.finish();
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    AtomicFileWriter file(path);
    file.write(bytes);
    file.commit();
}

// file_ is built from path_ because the parameter has already been moved from, so path_ has to be
// declared before file_ in the class.
AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), file_(std::make_unique<QSaveFile>(QString::fromStdString(path_))) {
    if (!file_->open(QIODevice::WriteOnly)) fail();
}

// Without a commit, QSaveFile discards what was written and the target keeps its former content.
AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::write(std::string_view bytes) {
    if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        fail();
    written_ += static_cast<long long>(bytes.size());
    // commit waits until the file is on the disk; for a large file the part written so far
    // starts on its way now, while the rest is still being made.
    constexpr long long kStep = 4ll << 20;
    // The flush moves Qt's buffer to the system first, so that the range contains the data. If it
    // fails, started_ stays and a later write tries the larger range again. With pieces of 2 MiB,
    // every second one starts a transfer. The call's result is ignored, as it merely gives commit
    // a head start.
    if (written_ - started_ >= kStep && file_->flush()) {
        ::sync_file_range(file_->handle(), started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
}

void AtomicFileWriter::commit() {
    if (!file_->commit()) fail();
}

void AtomicFileWriter::fail() {
    throw core::Error(core::ErrorCategory::File, "Cannot write the file " + path_,
                      file_->errorString().toStdString());
}

GridExportFilter::GridExportFilter(std::string fileName) : fileName_(std::move(fileName)) {}

// stream_ is still set only when the export stopped before finish closed it; the part file is then
// removed and the target is left alone.
GridExportFilter::~GridExportFilter() {
    if (stream_) {
        std::fclose(stream_);
        std::remove(tempName_.c_str());
    }
}

// Derives the grid from the report's font: a line is as high as the font and a column half as
// wide. At 12 points that is 42 and 21, so paper 2100 wide has 100 columns. The lower bounds of 1
// keep a tiny font size from causing a division by zero.
void GridExportFilter::start(int paperWidth, int paperHeight, const FontSpec& font) {
    lineHeight_ = std::max(1, unitsOf(font));
    columnWidth_ = std::max(1.0, lineHeight_ / 2.0);
    lines_ = static_cast<int>(std::ceil(paperHeight / lineHeight_));
    columns_ = static_cast<int>(std::ceil(paperWidth / columnWidth_));
    // Written beside the target and renamed at the end, so a failed export leaves no half file.
    tempName_ = fileName_ + ".part" + std::to_string(::getpid());
    stream_ = std::fopen(tempName_.c_str(), "wb");
    if (!stream_) fileError(fileName_, "open");
    streamCreated();
}

void GridExportFilter::newPage() {
    ++page_;
    cells_.assign(static_cast<std::size_t>(lines_) * static_cast<std::size_t>(columns_), {});
}

// Puts the text whole into the cell where it starts; its further characters do not occupy the
// cells beside it. Right-aligned text is moved back by its length: with columns 20 wide, five
// characters anchored at 500 start at column 25 - 5 = 20, counted from 0.
void GridExportFilter::textOut(int x, int y, const FontSpec&, std::uint32_t, Alignment alignment,
                               const std::string& text) {
    if (text.empty() || lines_ <= 0 || columns_ <= 0) return;
    int line = std::clamp(static_cast<int>(std::lround(y / lineHeight_)), 0, lines_ - 1);
    int column = static_cast<int>(std::lround(x / columnWidth_));
    if (alignment == Alignment::Right) column -= charCount(text);
    else if (alignment == Alignment::Center) column -= charCount(text) / 2;
    column = std::clamp(column, 0, columns_ - 1);
    auto at = [&](int c) -> std::string& {
        return cells_[static_cast<std::size_t>(line) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(c)];
    };
    while (column < columns_ - 1 && !at(column).empty()) ++column;
    // The search above moves past occupied cells to the right. It stops at the last column, where
    // texts that still collide are joined with a blank so that none is lost.
    if (at(column).empty()) at(column) = text;
    else at(column) += " " + text;
}

// Columns and lines count from 1 here, while cells_ is stored line by line from 0. Before the
// first page, or outside the grid, the result is empty.
const std::string& GridExportFilter::cell(int column, int line) const {
    if (column < 1 || line < 1 || column > columns_ || line > lines_ || cells_.empty()) return kEmpty;
    return cells_[static_cast<std::size_t>(line - 1) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column - 1)];
}

void GridExportFilter::endPage() { storePage(); }

// The data is forced to disk before the file is put in place, so that a crash cannot leave the
// target's name on unwritten content. closingStream comes first because the stream is still open
// for a last write.
void GridExportFilter::finish() {
    closingStream();
    bool ok = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    // fclose stands first in the condition so that it runs even after a failed flush. Clearing
    // stream_ then keeps the destructor from closing it again.
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (!ok) std::remove(tempName_.c_str());
    if (!ok || core::putInPlace(tempName_, fileName_)) fileError(fileName_, "close");
}

void GridExportFilter::write(const void* data, std::size_t size) {
    if (size && std::fwrite(data, 1, size, stream_) != size) fileError(fileName_, "write");
}

void TextExportFilter::storePage() {
    std::string out;
    for (int line = 1; line <= lineCount(); ++line) {
        std::string row;
        int width = 0;  // characters in row
        for (int column = 1; column <= columnCount(); ++column) {
            const std::string& text = cell(column, line);
            if (text.empty()) continue;
            // Pads up to the cell's column: with 4 characters in the row, a text in column 11 gets
            // 6 blanks. If the earlier text already reaches that far, one blank separates the two
            // and the rest of the row shifts right.
            if (width < column - 1) {
                row.append(static_cast<std::size_t>(column - 1 - width), ' ');
                width = column - 1;
            } else if (width > 0 && width >= column - 1) {
                row += ' ';
                ++width;
            }
            row += text;
            width += charCount(text);
        }
        out += row;
        out += '\n';
    }
    // A form feed ends each page, so page breaks survive in the plain text.
    out += '\f';
    write(out);
}

// Empty cells give no field, so a value's place in its record follows the order of the texts on
// the line, not the grid column. Lines without text are left out, and nothing marks a page's end.
void CsvExportFilter::storePage() {
    std::string out;
    for (int line = 1; line <= lineCount(); ++line) {
        std::string row;
        bool any = false;
        for (int column = 1; column <= columnCount(); ++column) {
            const std::string& text = cell(column, line);
            if (text.empty()) continue;
            if (any) row += ',';
            any = true;
            row += '"';
            for (char c : text) {
                // A quote inside a field is doubled: 5" pipe becomes "5"" pipe".
                if (c == '"') row += '"';
                row += c;
            }
            row += '"';
        }
        if (any) out += row + "\r\n";
    }
    write(out);
}

// Works in one pass over the input, so the ampersands of the entities it adds are not escaped
// again.
std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

HtmlExportFilter::HtmlExportFilter(std::string fileName) : fileName_(std::move(fileName)) {}

void HtmlExportFilter::start(int paperWidth, int paperHeight, const FontSpec&) {
    width_ = paperWidth;
    height_ = paperHeight;
    html_ = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            htmlEscape(report ? report->title : std::string()) +
            "</title>\n<style>.page{position:relative;border:1px solid #888;margin:4mm auto;"
            "overflow:hidden}.page div{position:absolute;white-space:pre}</style>\n</head>\n<body>\n";
}

void HtmlExportFilter::newPage() {
    char box[128];
    // Sizes are in tenths of a millimetre, so a width of 2100 becomes 210.0mm.
    std::snprintf(box, sizeof box, "<div class=\"page\" style=\"width:%.1fmm;height:%.1fmm\">\n",
                  width_ / 10.0, height_ / 10.0);
    html_ += box;
}

void HtmlExportFilter::textOut(int x, int y, const FontSpec& font, std::uint32_t background,
                               Alignment alignment, const std::string& text) {
    char style[256];
    // The text's width is not known here, so the browser shifts it by a share of its own width.
    // Right-aligned text anchored at 500 gets left:50.0mm and then moves back by 100%, ending at
    // 50 mm.
    const char* anchor = alignment == Alignment::Right    ? "transform:translateX(-100%);"
                         : alignment == Alignment::Center ? "transform:translateX(-50%);"
                                                          : "";
    std::snprintf(style, sizeof style,
                  "left:%.1fmm;top:%.1fmm;%sfont-size:%dpt;color:#%06X;%s%s%s", x / 10.0, y / 10.0,
                  anchor, font.size, font.color & 0xFFFFFF, font.style & Bold ? "font-weight:bold;" : "",
                  font.style & Italic ? "font-style:italic;" : "",
                  font.style & Underline ? "text-decoration:underline;" : "");
    std::string bg;
    // Without a background the property is left out, so the div stays transparent and does not
    // cover what lies beneath.
    if (background != kNoColor) {
        char b[40];
        std::snprintf(b, sizeof b, "background:#%06X;", background & 0xFFFFFF);
        bg = b;
    }
    html_ += "<div style=\"" + std::string(style) + bg + "font-family:'" +
             htmlEscape(font.family) + "'\">" + htmlEscape(text) + "</div>\n";
}

void HtmlExportFilter::endPage() { html_ += "</div>\n"; }

// Nothing touches the disk until here; an export that stops earlier leaves no trace of itself.
void HtmlExportFilter::finish() {
    html_ += "</body>\n</html>\n";
    writeFileAtomically(fileName_, html_);
}

}  // namespace pages
