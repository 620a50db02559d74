/*
 * A radio button that finds its group by itself: the group is whatever buttons of this class sit
 * directly under the same parent. Focus, mouse release and key release lead to SetChecked, which
 * clears the siblings through UnCheck before it stores the new state. DrawFlag paints the box from
 * the checked, pressed, hot and enabled states.
 */
#include "widgets/PlusRadioButton.h"

#include "widgets/FinewidgetsBitmaps.h"

#include <QKeyEvent>
#include <QPainter>

namespace widgets {

TPlusRadioButton::TPlusRadioButton(QWidget* parent) : PlusBoxButton(parent, 113) {}

void TPlusRadioButton::SetChecked(bool on) {
    if (checked_ == on) return;
    // Must run before checked_ is stored. Checking B while A is checked makes A call UnCheck in
    // turn, and that reaches B: B still reads false and returns at once. With B already true, the
    // two would go on unchecking each other without end.
    UnCheck();
    checked_ = on;
    RedrawFlag();
    click();
}

void TPlusRadioButton::UnCheck() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    for (QObject* child : parent->children())
        if (auto* other = dynamic_cast<TPlusRadioButton*>(child); other && other != this)
            other->SetChecked(false);
}

void TPlusRadioButton::DrawFlag(QPainter& p, QPoint at) const {
    p.fillRect(QRect(at, QSize(kBox, kBox)), palette().color(backgroundRole()));
    const QPoint dot = at + QPoint(4, 4);
    if (isEnabled()) {
        p.drawImage(at, finewidgetsBitmap(pressed_ ? "RD_PRESS" : "RD_UNPRESS"));
        if (hot_ && !pressed_) p.drawImage(at + QPoint(1, 1), finewidgetsBitmap("RD_BORDER"));
        if (checked_) p.drawImage(dot, finewidgetsBitmap("RD_FLAG"));
    } else {
        p.drawImage(at, finewidgetsBitmap("RD_DISABLED"));
        if (checked_) p.drawImage(dot, finewidgetsBitmap("RD_DISFLAG"));
    }
}

void TPlusRadioButton::focusInEvent(QFocusEvent* event) {
    PlusBoxButton::focusInEvent(event);
    SetChecked(true);
    UnCheck();
    click();
}

void TPlusRadioButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    if (OnKeyUp) OnKeyUp(this, event->key());
    if (pressed_) {
        pressed_ = false;
        SetChecked(true);
        RedrawFlag();
        UnCheck();
        click();
    }
    if (OnKeyUp) OnKeyUp(this, event->key());
}

void TPlusRadioButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !pressed_) {
        // If the button lacked the focus in an active window, focusInEvent runs inside this call,
        // so the button is already checked on the press, before pressed_ is set.
        setFocus(Qt::MouseFocusReason);
        pressed_ = true;
        RedrawFlag();
    }
    if (OnMouseDown) OnMouseDown(this, event->button());
}

void TPlusRadioButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        SetChecked(true);
        RedrawFlag();
        UnCheck();
    }
    if (OnMouseUp) OnMouseUp(this, event->button());
    click();
}

}  // namespace widgets
