/*
 * Shows one page of a prepared report as a picture in a scrolling area. The report, page number
 * and zoom are the shared state; each setter changes one, corrects it where needed and calls
 * render, which draws the page again. Without a report or pages the label is emptied.
 */
#include "pageglance/TQRPreview.h"

#include "pages/PageRenderer.h"
#include "pages/PreparedReport.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace pageglance {

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent) {
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignCenter);
    setWidget(label_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

// Only the pointer is kept, so the report must stay alive while it is shown.
void TQRPreview::setPrinter(const pages::PreparedReport* printer) {
    printer_ = printer;
    page_ = 1;
    render();
}

int TQRPreview::pageCount() const { return printer_ ? printer_->pageCount() : 0; }

void TQRPreview::setPageNumber(int page) {
    page_ = std::clamp(page, 1, std::max(pageCount(), 1));
    render();
}

void TQRPreview::setZoom(int percent) {
    zoom_ = std::max(percent, 1);
    render();
}

void TQRPreview::ZoomToFit() {
    if (!printer_) return;
    QSize page = pages::pageImageSize(printer_->paper);
    QSize room = viewport()->size();
    // Takes the smaller ratio so both sides fit: an 800 by 1000 page in a 400 by 600 viewport
    // gives min(50, 60) = 50 percent.
    int z = std::min(room.width() * 100 / std::max(page.width(), 1), room.height() * 100 / std::max(page.height(), 1));
    setZoom(z);
}

void TQRPreview::ZoomToWidth() {
    if (!printer_) return;
    QSize page = pages::pageImageSize(printer_->paper);
    setZoom((viewport()->width() - 20) * 100 / std::max(page.width(), 1));
}

void TQRPreview::render() {
    if (!printer_ || pageCount() == 0) {
        label_->clear();
        label_->resize(0, 0);
        return;
    }
    // Pages count from 1 here but from 0 in pageImage.
    QImage image = pages::pageImage(*printer_, page_ - 1, pages::kScreenDpi * zoom_ / 100.0);
    label_->setPixmap(QPixmap::fromImage(image));
    label_->resize(image.size());
}

}  // namespace pageglance
