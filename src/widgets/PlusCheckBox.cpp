/*
 * Turns mouse and key releases into changes of a three-way state and paints the box for that state
 * from named bitmaps. A left press only sets the pressed flag; the release clears it, toggles the
 * state and redraws. Toggling and setting by bool both end in SetState, which stores the new state
 * before it redraws and clicks, so that the painting and the click handlers already see it.
 */
#include "widgets/PlusCheckBox.h"

#include "widgets/FinewidgetsBitmaps.h"

#include <QKeyEvent>
#include <QPainter>

namespace widgets {

TPlusCheckBox::TPlusCheckBox(QWidget* parent) : PlusBoxButton(parent, 97) {}

void TPlusCheckBox::SetState(TPlusCheckBoxState state) {
    if (state_ == state) return;
    state_ = state;
    RedrawFlag();
    click();
}

void TPlusCheckBox::SetChecked(bool on) {
    SetState(on ? TPlusCheckBoxState::cbChecked : TPlusCheckBoxState::cbUnchecked);
}

void TPlusCheckBox::Toggle() {
    switch (state_) {
        case TPlusCheckBoxState::cbUnchecked:
            // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it a
            // box that SetState made grayed still leaves through checked, but toggling does not
            // bring it back to grayed.
            SetState(AllowGrayed ? TPlusCheckBoxState::cbGrayed : TPlusCheckBoxState::cbChecked);
            break;
        case TPlusCheckBoxState::cbChecked:
            SetState(TPlusCheckBoxState::cbUnchecked);
            break;
        case TPlusCheckBoxState::cbGrayed:
            SetState(TPlusCheckBoxState::cbChecked);
            break;
    }
}

void TPlusCheckBox::DrawFlag(QPainter& p, QPoint at) const {
    // The inner picture starts one pixel inside the box, so the mark lies two pixels inside that
    // picture.
    const QPoint mark = at + QPoint(3, 3);
    if (isEnabled()) {
        // The box: its inner picture inside a one-pixel frame.
        p.fillRect(QRect(at, QSize(kBox, kBox)), palette().color(QPalette::Highlight));
        p.drawImage(at + QPoint(1, 1), finewidgetsBitmap(pressed_ ? "CB_PRESS" : "CB_UNPRESS"));
        if (hot_ && !pressed_) p.drawImage(at + QPoint(1, 1), finewidgetsBitmap("CB_BORDER"));
        if (State() == TPlusCheckBoxState::cbChecked)
            p.drawImage(mark, finewidgetsBitmap("CB_FLAG"));
        if (State() == TPlusCheckBoxState::cbGrayed)
            p.drawImage(mark, finewidgetsBitmap("CB_GRAYED"));
    } else {
        p.setPen(palette().color(QPalette::Highlight));
        p.setBrush(palette().color(QPalette::Button));
        // An outline drawn with a one-pixel pen covers one pixel more than its size, so kBox - 1
        // fills the same kBox pixels as the enabled box.
        p.drawRect(QRect(at, QSize(kBox - 1, kBox - 1)));
        if (State() == TPlusCheckBoxState::cbChecked)
            p.drawImage(mark, finewidgetsBitmap("CB_DISFLAG"));
        if (State() == TPlusCheckBoxState::cbGrayed)
            p.drawImage(mark, finewidgetsBitmap("CB_DISGRAYED"));
    }
}

void TPlusCheckBox::keyReleaseEvent(QKeyEvent* event) {
    // A held key sends repeated releases; without this test they would toggle the box again and
    // again.
    if (event->isAutoRepeat()) return;
    if (OnKeyUp) OnKeyUp(this, event->key());
    if (pressed_) {
        pressed_ = false;
        Toggle();
        RedrawFlag();
    }
    if (OnKeyUp) OnKeyUp(this, event->key());
    click();
}

void TPlusCheckBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !pressed_) {
        pressed_ = true;
        if (hasFocus())
            RedrawFlag();
        else
            setFocus(Qt::MouseFocusReason);
    }
    if (OnMouseDown) OnMouseDown(this, event->button());
}

void TPlusCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        // Cleared before Toggle, because the redraw that SetState asks for picks its picture by
        // this flag.
        pressed_ = false;
        Toggle();
        RedrawFlag();
    }
    if (OnMouseUp) OnMouseUp(this, event->button());
    click();
}

}  // namespace widgets
