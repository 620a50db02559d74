#pragma once

#include "widgets/PlusBoxButton.h"

namespace widgets {

// The styled radio button: taking the focus, a left click or the space bar checks it and unchecks
// the other styled radio buttons of the same parent.
class WIDGETS_EXPORT TPlusRadioButton : public PlusBoxButton {
public:
    explicit TPlusRadioButton(QWidget* parent = nullptr);

    bool Checked() const { return checked_; }
    // A change unchecks the siblings first, then redraws the box and raises OnClick.
    void SetChecked(bool on);
    // Unchecks every other styled radio button of the parent.
    void UnCheck();

protected:
    void DrawFlag(QPainter& painter, QPoint at) const override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool checked_ = false;
};

}  // namespace widgets
