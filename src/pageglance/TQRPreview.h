#pragma once

#include <QScrollArea>

class QLabel;

namespace pages {
class PreparedReport;
}

namespace pageglance {

// The preview control: one page of a prepared report at a zoom, in a scrolled area.
class TQRPreview : public QScrollArea {
public:
    explicit TQRPreview(QWidget* parent = nullptr);

    // Not owned; null shows nothing.
    void setPrinter(const pages::PreparedReport* printer);
    const pages::PreparedReport* printer() const { return printer_; }
    int pageCount() const;

    int PageNumber() const { return page_; }
    void setPageNumber(int page);  // clamped to 1..page count
    int Zoom() const { return zoom_; }
    void setZoom(int percent);     // at least 1
    void ZoomToFit();
    void ZoomToWidth();

    // The picture shown (tests, screenshots).
    const QLabel* pageLabel() const { return label_; }

private:
    void render();

    const pages::PreparedReport* printer_ = nullptr;
    QLabel* label_ = nullptr;
    int page_ = 1;
    int zoom_ = 100;
};

}  // namespace pageglance
