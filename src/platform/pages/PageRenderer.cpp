/*
 * Draws the pages of a prepared report with QPainter, into images and onto a printer. Both paths
 * end in drawPage, which turns tenths of a millimetre into device pixels with one factor, dpi /
 * 254, an inch being 254 of them. Images are cleared to white and drawn at the dpi asked for,
 * while printing takes the factor from the device and starts a new sheet between pages. Report
 * creates its prepared report on demand and hands it to the printing path.
 */
#include "pages/PageRenderer.h"

#include "pages/Report.h"

#include "core/Error.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace pages {

namespace {

// The mask drops the top byte, so kNoColor would come out black; drawPage compares a text's
// background with it before calling.
QColor colorOf(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }

// A pixel size ties the text to the same scale as the rest of the page. 10 points at 96 dpi are
// 35.28 tenths of a millimetre times 0.378, or 13.3, so 13 pixels. The minimum of 1 is there
// because Qt does not accept a pixel size of 0.
QFont qfontOf(const FontSpec& f, double pixelsPerUnit) {
    QFont font(QString::fromStdString(f.family));
    // A point is 254 / 72 tenths of a millimetre.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 254.0 / 72.0 * pixelsPerUnit))));
    font.setBold(f.style & Bold);
    font.setItalic(f.style & Italic);
    font.setUnderline(f.style & Underline);
    font.setStrikeOut(f.style & StrikeOut);
    return font;
}

QRectF scaled(const Rect& r, double k) {
    return QRectF(r.left * k, r.top * k, r.width * k, r.height * k);
}

}  // namespace

void drawPage(QPainter& painter, const PreparedReport& report, int pageIndex, double k) {
    const Page& page = report.page(pageIndex);
    painter.save();
    // Each font of the report is made once per page: Qt looks a new font up under a lock of
    // its font database, which pages drawn on several threads would otherwise queue for.
    std::vector<std::optional<QFont>> fonts(report.fonts().size());
    // Later items cover earlier ones, so a fill meant as a background must be stored before its
    // text.
    for (const PageItem& item : page.items) {
        std::visit(
            [&](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TextItem>) {
                    const auto index = static_cast<std::size_t>(it.font);
                    // at throws for an index outside the table, including a negative one, which
                    // the cast makes huge. The unchecked fonts[index] below relies on this.
                    const FontSpec& f = report.fonts().at(index);
                    QRectF r = scaled(it.rect, k);
                    if (it.background != kNoColor) painter.fillRect(r, colorOf(it.background));
                    if (!fonts[index]) fonts[index] = qfontOf(f, k);
                    painter.setFont(*fonts[index]);
                    painter.setPen(colorOf(f.color));
                    int align = Qt::AlignTop | Qt::TextSingleLine |
                                (it.alignment == Alignment::Right    ? Qt::AlignRight
                                 : it.alignment == Alignment::Center ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft);
                    painter.drawText(r, align, QString::fromStdString(it.text));
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    // A width of 2 is 0.76 pixels at 96 dpi and is raised to 1; at 600 dpi it
                    // stays 4.7.
                    painter.setPen(QPen(colorOf(it.color), std::max(1.0, it.width * k)));
                    painter.drawLine(QPointF(it.x1 * k, it.y1 * k), QPointF(it.x2 * k, it.y2 * k));
                } else if constexpr (std::is_same_v<T, FrameItem>) {
                    painter.setPen(QPen(colorOf(it.color), std::max(1.0, it.width * k)));
                    // Otherwise a brush already set on the painter would fill the frame and cover
                    // the items under it.
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(scaled(it.rect, k));
                } else if constexpr (std::is_same_v<T, FillItem>) {
                    painter.fillRect(scaled(it.rect, k), colorOf(it.color));
                } else {
                    const std::string& bytes =
                        report.pictures().at(static_cast<std::size_t>(it.picture));
                    // The decoded picture is stretched to the item's rectangle; its own
                    // proportions are not kept.
                    QImage image;
                    if (image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                           static_cast<int>(bytes.size())))
                        painter.drawImage(scaled(it.rect, k), image);
                }
            },
            item);
    }
    painter.restore();
}

QSize pageImageSize(const Paper& paper, double dpi) {
    // The default paper, 2100 by 2970, at 96 dpi gives 793.7 by 1122.5, rounded to 794 by 1123.
    return QSize(static_cast<int>(std::lround(paper.width * dpi / 254.0)),
                 static_cast<int>(std::lround(paper.height * dpi / 254.0)));
}

QImage pageImage(const PreparedReport& report, int pageIndex, double dpi) {
    QImage image;
    drawPageImage(image, report, pageIndex, dpi);
    return image;
}

void drawPageImage(QImage& image, const PreparedReport& report, int pageIndex, double dpi) {
    const QSize size = pageImageSize(report.paper, dpi);
    // A null image, as pageImage passes, fails the size test and is allocated here.
    if (image.size() != size || image.format() != QImage::Format_RGB32)
        image = QImage(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    // A reused image still holds the previous page's pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(painter, report, pageIndex, dpi / 254.0);
    painter.end();
}

PrinterNotStarted::PrinterNotStarted(const std::string& printerName)
    : core::Error(core::ErrorCategory::External, "Принтер не может начать печать",
                  "printer: " + printerName) {}

PrinterNotStarted::~PrinterNotStarted() = default;

namespace {

// The pages `first`..`last` asked for (0 and 0: all) within the report's.
std::pair<int, int> pageRange(const PreparedReport& report, int first, int last) {
    const int count = report.pageCount();
    if (first <= 0 && last <= 0) return {1, count};
    // With 6 pages, 4 to 9 becomes 4 to 6, and 3 with last 0 becomes 3 to 6. A first page of 8
    // gives 8 to 6, an empty range that the caller must test for.
    return {std::max(first, 1), std::min(last <= 0 ? count : last, count)};
}

// Draws the pages on a paged device that a painter has begun, `copies` times, one page per
// sheet.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const PreparedReport& report,
                int first, int last, int copies) {
    const double k = device.logicalDpiX() / 254.0;
    // Beginning the painter has already opened the first sheet, so newPage comes before every page
    // but that one. The flag spans the copies, which come out as whole sets: 1 2 3, 1 2 3.
    bool firstSheet = true;
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        for (int p = first; p <= last; ++p) {
            if (!firstSheet) device.newPage();
            firstSheet = false;
            drawPage(painter, report, p - 1, k);
        }
    }
}

}  // namespace

void printPages(const PreparedReport& report, QPrinter& printer, int first, int last, int copies) {
    std::tie(first, last) = pageRange(report, first, last);
    // Puts the origin at the paper's corner instead of the printable area's, as item positions are
    // measured from there.
    printer.setFullPage(true);
    printer.setPageOrientation(report.paper.landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    // The size is passed upright and the orientation turns it: a landscape paper of 2970 by 2100
    // is given as 210 by 297 mm.
    QSizeF size(report.paper.landscape ? report.paper.height : report.paper.width,
                report.paper.landscape ? report.paper.width : report.paper.height);
    printer.setPageSize(QPageSize(size / 10.0, QPageSize::Millimeter));
    printer.setPageOrientation(report.paper.landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    printer.setDocName(QString::fromStdString(report.title));
    // Leaves before the painter begins, so an empty range sends no document to the printer, though
    // the printer's settings are already changed.
    if (first > last) return;
    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterNotStarted(printer.printerName().toStdString());
    paintPages(painter, printer, report, first, last, copies);
    painter.end();
}

Report::~Report() = default;

void Report::prepare() {
    // An existing prepared report keeps its pages; only its title is refreshed.
    if (!printer_) printer_ = std::make_unique<PreparedReport>();
    printer_->title = title;
}

void Report::print(QPrinter& printer, const PrintSettings& settings) {
    if (!printer_) prepare();
    // An empty name keeps the printer the caller chose. The name is set before printPages so that
    // the page layout is applied to the printer actually used.
    if (!settings.printerName.empty()) printer.setPrinterName(QString::fromStdString(settings.printerName));
    printPages(*printer_, printer, settings.firstPage, settings.lastPage, settings.copies);
}

}  // namespace pages
