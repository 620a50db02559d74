#pragma once

#include "widgets/widgets_export.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace widgets {

// The styled containers: a rounded border in BorderColor, BorderWidth pixels wide (kept in
// 1..10), corners of CornersOffset (1..30) and a caption CaptionOffset (1..30) in from the edge.
// The caption's accelerator is taken by the container itself: no child takes the focus by it.
class WIDGETS_EXPORT PlusBorderBox : public QWidget {
public:
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetCaptionAlignment(Qt::Alignment alignment);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& color);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    int CaptionOffset() const { return captionOffset_; }
    void SetCaptionOffset(int offset);
    int CornersOffset() const { return cornersOffset_; }
    void SetCornersOffset(int offset);

    std::function<void(QWidget*)> OnMouseEnter;
    std::function<void(QWidget*)> OnMouseLeave;

protected:
    PlusBorderBox(QWidget* parent, int height, Qt::Alignment alignment, bool storeSameValue);
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Pen, brush and font set; the rounded border from `top` down.
    void paintFrame(QPainter& painter, int top);
    int captionFlags() const;

private:
    bool store(int& field, int value, int low, int high);

    QString caption_;
    Qt::Alignment alignment_;
    QColor borderColor_{0xAF, 0xAF, 0xB4};
    int borderWidth_ = 1;
    int captionOffset_ = 10;
    int cornersOffset_ = 10;
    bool storeSameValue_;
    int shortcutId_ = 0;
};

// A group box: the border starts half a text line down and the caption interrupts its top line.
class WIDGETS_EXPORT TPlusGroupBox : public PlusBorderBox {
public:
    explicit TPlusGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A panel: the border all round and one line of caption centred in it.
class WIDGETS_EXPORT TPlusPanel : public PlusBorderBox {
public:
    explicit TPlusPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
