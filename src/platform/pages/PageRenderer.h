#pragma once

#include "pages/PreparedReport.h"
#include "pages/pages_export.h"

#include "core/Error.h"

#include <QImage>

#include <string>

class QPainter;
class QPrinter;

namespace pages {

// The resolution of page pictures (preview, BMP, JPEG and PDF exports): the screen's.
inline constexpr int kScreenDpi = 96;

// Draws one page with its top left corner at the painter's origin, `pixelsPerUnit` device
// pixels per tenth of a millimetre. Pictures that cannot be decoded are left out.
PAGES_EXPORT void drawPage(QPainter& painter, const PreparedReport& report, int pageIndex,
                           double pixelsPerUnit);

// The picture of a page at `dpi`, 24-bit RGB on white, the paper's size in pixels.
PAGES_EXPORT QImage pageImage(const PreparedReport& report, int pageIndex, double dpi = kScreenDpi);
// The same drawn into `picture`, which is made anew only when it does not have the page's size:
// an export drawing page after page on one thread reuses one picture's memory.
PAGES_EXPORT void drawPageImage(QImage& picture, const PreparedReport& report, int pageIndex,
                                double dpi = kScreenDpi);
PAGES_EXPORT QSize pageImageSize(const Paper& paper, double dpi = kScreenDpi);

// The printer would not start a document: none is installed, or the one named cannot be
// reached. A window tells the user so in the interface language (the text bank's words).
class PAGES_EXPORT PrinterNotStarted : public core::Error {
public:
    explicit PrinterNotStarted(const std::string& printerName);
    ~PrinterNotStarted() override;
};

// Prints pages `first`..`last` (from 1; 0 and 0 for all) `copies` times on `printer`, one page
// per sheet, from the paper's top left corner. Throws PrinterNotStarted when the printer cannot
// start.
PAGES_EXPORT void printPages(const PreparedReport& report, QPrinter& printer, int first, int last,
                             int copies);

// Writes pages `first`..`last` (from 1; 0 and 0 for all) as a PDF file: each page on a sheet of
// the paper's size and orientation (A4 unless the report says otherwise), its texts as text
// that a reader can select and search. The file is written under a temporary name and put in
// place when complete. Throws core::Error (File) when it cannot be written.
PAGES_EXPORT void writePdf(const PreparedReport& report, const std::string& fileName, int first = 0,
                           int last = 0);

}  // namespace pages
