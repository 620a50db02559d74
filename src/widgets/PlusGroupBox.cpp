/*
 * Holds the caption, colours and measures of a bordered box and paints it as a group box or as a
 * panel. The setters store a value and ask for a repaint; the paint events then read the stored
 * values. Both paint the frame first, since it fills the whole widget and would cover the caption.
 * They differ in where the caption goes: on the top line of the group box, in the middle of the
 * panel.
 */
#include "widgets/PlusGroupBox.h"

#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace widgets {

PlusBorderBox::PlusBorderBox(QWidget* parent, int height, Qt::Alignment alignment,
                             bool storeSameValue)
    : QWidget(parent), alignment_(alignment), storeSameValue_(storeSameValue) {
    resize(185, height);
    QPalette p = palette();
    // Both paint events take the caption's colour from this palette entry.
    p.setColor(QPalette::WindowText, QColor(0x00, 0x53, 0xD0));
    setPalette(p);
}

void PlusBorderBox::setCaption(const QString& caption) {
    caption_ = caption;
    // The old accelerator is released before a new one is grabbed, or both would stay registered.
    // The id goes back to 0, meaning none, so a caption without a mnemonic leaves no stale id to
    // release next time.
    if (shortcutId_) releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) shortcutId_ = grabShortcut(mnemonic);
    update();
}

void PlusBorderBox::SetCaptionAlignment(Qt::Alignment alignment) {
    // With storeSameValue_ set, as the panel does, an equal value is still stored and repainted.
    if (alignment_ == alignment && !storeSameValue_) return;
    alignment_ = alignment;
    update();
}

void PlusBorderBox::SetBorderColor(const QColor& color) {
    if (borderColor_ == color && !storeSameValue_) return;
    borderColor_ = color;
    update();
}

bool PlusBorderBox::store(int& field, int value, int low, int high) {
    // The group box compares the value as given, before it is kept in range.
    if (field == value && !storeSameValue_) return false;
    // The result tells that a value was stored, not that it differs: with a width of 10 kept,
    // asking for 50 passes the test above, stores 10 again and returns true.
    field = std::clamp(value, low, high);
    update();
    return true;
}

void PlusBorderBox::SetBorderWidth(int width) {
    store(borderWidth_, width, 1, 10);
}

void PlusBorderBox::SetCaptionOffset(int offset) {
    store(captionOffset_, offset, 1, 30);
}

void PlusBorderBox::SetCornersOffset(int offset) {
    store(cornersOffset_, offset, 1, 30);
}

bool PlusBorderBox::event(QEvent* event) {
    // The caption's accelerator is consumed here.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_)
        return true;
    return QWidget::event(event);
}

void PlusBorderBox::enterEvent(QEnterEvent*) {
    if (OnMouseEnter) OnMouseEnter(this);
}

void PlusBorderBox::leaveEvent(QEvent*) {
    if (OnMouseLeave) OnMouseLeave(this);
}

int PlusBorderBox::captionFlags() const {
    const Qt::Alignment h = alignment_ & Qt::AlignHorizontal_Mask;
    // Vertical alignment bits are dropped, so the text starts at the top of its rectangle, and a
    // missing horizontal part counts as left.
    return int(h ? h : Qt::AlignLeft) | Qt::TextShowMnemonic;
}

void PlusBorderBox::paintFrame(QPainter& p, int top) {
    const QColor color = palette().color(backgroundRole());
    p.fillRect(rect(), color);
    QPen pen(borderColor_, borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(color);
    p.setFont(font());
    // Corners offset + 1 - border width is the diameter. Offset 5 with border 2 gives radius 2;
    // offset 2 with border 2 gives 0.5 and so a square corner. The lower limit of 0 covers borders
    // wider than the offset.
    const double radius = std::max(0, cornersOffset_ + 1 - borderWidth_) / 2.0;
    // The pen is centred on its path, so half its width on each side keeps the whole line inside
    // the widget.
    const double inset = borderWidth_ / 2.0;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(inset, top + inset, width() - 2 * inset, height() - top - 2 * inset);
    // A corner ellipse narrower than two pixels leaves the corner square, its pixel drawn.
    if (radius < 1)
        p.drawRect(frame);
    else
        p.drawRoundedRect(frame, radius, radius);
    p.setRenderHint(QPainter::Antialiasing, false);
}

TPlusGroupBox::TPlusGroupBox(QWidget* parent) : PlusBorderBox(parent, 105, Qt::AlignLeft, false) {}

void TPlusGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int hw = QFontMetrics(font()).height();
    // Half the font height puts the top line behind the middle of the caption, which is drawn from
    // row 0.
    paintFrame(p, hw / 2);
    if (Caption().isEmpty()) return;
    const QRect area(QPoint(CaptionOffset(), 0),
                     QPoint(width() - CaptionOffset() - 1, height() - BorderWidth() - 1));
    // The caption sits on the top line on an opaque background.
    const QRect text = p.boundingRect(area, captionFlags(), Caption());
    // Measured with the same area and flags as the drawing below, so the patch interrupts the line
    // just where the text goes.
    p.fillRect(text, palette().color(backgroundRole()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(area, captionFlags(), Caption());
}

TPlusPanel::TPlusPanel(QWidget* parent) : PlusBorderBox(parent, 41, Qt::AlignHCenter, true) {}

void TPlusPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFrame(p, 0);
    const int hw = QFontMetrics(font()).height();
    const int inset = BorderWidth() + CaptionOffset();
    int top = inset, bottom = height() - inset;
    // The two insets cancel out, leaving (height - hw) / 2: a height of 41 and a font height of 15
    // give rows 13 to 27. The inset therefore only narrows the text from the sides.
    top = (top + bottom - hw) / 2;
    const QRect text(QPoint(inset, top), QPoint(width() - inset - 1, top + hw - 1));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, captionFlags(), Caption());
}

}  // namespace widgets
