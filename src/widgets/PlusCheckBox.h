#pragma once

#include "widgets/PlusBoxButton.h"

namespace widgets {

enum class TPlusCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The styled check box. A left click or the space bar toggles it (unchecked -> checked, or ->
// grayed with AllowGrayed; grayed -> checked; checked -> unchecked); OnClick is raised for every
// change of State and once more for every mouse or key release.
class WIDGETS_EXPORT TPlusCheckBox : public PlusBoxButton {
public:
    explicit TPlusCheckBox(QWidget* parent = nullptr);

    bool AllowGrayed = false;
    TPlusCheckBoxState State() const { return state_; }
    // A change redraws the box and raises OnClick; the same state does nothing.
    void SetState(TPlusCheckBoxState state);
    bool Checked() const { return state_ == TPlusCheckBoxState::cbChecked; }
    void SetChecked(bool on);
    void Toggle();

protected:
    void DrawFlag(QPainter& painter, QPoint at) const override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TPlusCheckBoxState state_ = TPlusCheckBoxState::cbUnchecked;
};

}  // namespace widgets
