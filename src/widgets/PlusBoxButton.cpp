/*
 * Paints a small box with a caption beside it and turns hover, focus and the space bar into state,
 * repaints and callbacks. The handlers record the state and schedule a repaint; paintEvent() reads
 * it later and has the derived class draw the box through DrawFlag(). Nothing here sets pressed_
 * back or calls click(): that is left to the derived class.
 */
#include "widgets/PlusBoxButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace widgets {

PlusBoxButton::PlusBoxButton(QWidget* parent, int width) : QWidget(parent) {
    resize(width, 17);
    setFocusPolicy(Qt::StrongFocus);
}

void PlusBoxButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void PlusBoxButton::SetAlignment(Qt::Alignment alignment) {
    // Reduced to exactly one of two values, because the layout code compares alignment_ with ==.
    alignment_ = alignment & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft;
    update();
}

QPoint PlusBoxButton::boxPosition() const {
    // Each half is rounded down by itself: at height 17 the box starts at 8 - 6 = 2.
    return QPoint(alignment_ == Qt::AlignRight ? width() - kBox : 0, height() / 2 - kBox / 2);
}

QRect PlusBoxButton::GetFocusRect() const {
    const QFontMetrics metrics(font());
    const int b = kBox, w = width(), h = height();
    const int tw = metrics.horizontalAdvance(caption_), th = metrics.height();
    const int y0 = h / 2 - metrics.height() / 2;
    const bool tall = y0 + th + 2 > h;
    // Rectangles as left, top, right and bottom edges, the right and bottom ones outside.
    const auto edges = [](int l, int t, int r, int b2) {
        return QRect(QPoint(l, t), QPoint(r - 1, b2 - 1));
    };
    // The first case is a caption that fits; the later ones cut the rectangle at the control's
    // edges. With width 97, height 17 and a caption of 40 by 13, y0 is 8 - 6 = 2, and the
    // rectangle runs from 17 to 59 across and from 1 to 15 down.
    if (alignment_ == Qt::AlignLeft) {
        if (b + tw + 4 <= w && y0 + th + 1 <= h) return edges(b + 4, y0 - 1, b + tw + 6, y0 + th);
        if (2 * b + tw + 10 > w && tall) return edges(b + 4, 0, w, h);
        if (b + tw + 4 > w) return edges(b + 4, y0, w, y0 + th);
        if (tall) return edges(b + 4, 0, b + tw + 6, h);
    } else {
        if (b + tw + 4 <= w && y0 + th + 1 <= h) return edges(0, y0 - 1, tw + 4, y0 + th);
        if (2 * b + tw + 9 > w && tall) return edges(0, 0, w - b - 4, h);
        if (b + tw + 3 > w) return edges(0, y0, w - b - 4, y0 + th);
        if (tall) return edges(0, 0, tw + 6, h);
    }
    return rect();
}

void PlusBoxButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    DrawFlag(p, boxPosition());
    const int hw = QFontMetrics(font()).height();
    const int y0 = height() / 2 - hw / 2;
    const int bottom = hw / 2 + height() / 2;
    // Either way the text keeps 5 pixels from the 13-pixel box: it starts at 18, or ends just
    // before width() - 18.
    const QRect text = alignment_ == Qt::AlignLeft
                           ? QRect(QPoint(18, y0 - 1), QPoint(width() - 1, bottom - 1))
                           : QRect(QPoint(2, y0 - 1), QPoint(width() - 19, bottom - 1));
    p.setFont(font());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = GetFocusRect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void PlusBoxButton::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key end here still accepted, so they don't reach the parent either.
    if (event->isAutoRepeat()) return;
    if (OnKeyDown) OnKeyDown(this, event->key());
    const auto shiftKeys =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Space && shiftKeys == Qt::NoModifier && !pressed_) {
        pressed_ = true;
        RedrawFlag();
    }
    // The key event is raised a second time after the box took it.
    if (OnKeyDown) OnKeyDown(this, event->key());
    // Other keys travel on to the parents, so Enter and Esc can still reach the window.
    if (event->key() != Qt::Key_Space) event->ignore();
}

void PlusBoxButton::enterEvent(QEnterEvent*) {
    hot_ = true;
    RedrawFlag();
    if (OnMouseEnter) OnMouseEnter(this);
}

void PlusBoxButton::leaveEvent(QEvent*) {
    hot_ = false;
    RedrawFlag();
    if (OnMouseLeave) OnMouseLeave(this);
}

void PlusBoxButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) RedrawFlag();
}

void PlusBoxButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus rectangle lies around the caption, outside the box, so RedrawFlag() would not be
    // enough.
    update();
}

void PlusBoxButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace widgets
