#pragma once

#include "framework/framework_export.h"

#include <QCheckBox>

#include <functional>

namespace framework {

// A check box drawn flat that can embolden its caption while the mouse is over it.
//
//   auto* apply = framework::ReplaceWithFlatCheckBox(ui.chkApply);  // same place and state
//   apply->setHot(true);
//   QObject::connect(apply, &QCheckBox::toggled, form, &Form::applyToggled);
class FRAMEWORK_EXPORT TCheckBoxAsFlat : public QCheckBox {
public:
    explicit TCheckBoxAsFlat(QWidget* parent = nullptr);

    bool MouseOver() const { return mouseOver_; }
    // Bold caption under the mouse.
    bool Hot() const { return hot_; }
    void setHot(bool on) { hot_ = on; }
    // CopyCheckBox from the source, and its hot flag when it is a flat check box too.
    void Assign(const QCheckBox& source);

    std::function<void(TCheckBoxAsFlat&)> OnMouseEnter;
    std::function<void(TCheckBoxAsFlat&)> OnMouseLeave;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setBold(bool on);

    bool mouseOver_ = false;
    bool hot_ = false;
};

// Copies what a person sees and how the box takes part in the window: tag, geometry, tristate,
// caption, state, tab stop, visibility, enabled, font, colours, hint and object name. Signal
// connections stay with the source; the tab order puts Dest right after Source.
FRAMEWORK_EXPORT void CopyCheckBox(const QCheckBox& source, QCheckBox& dest);
// Puts a flat check box in place of `checkBox` (same parent, layout place, name, look and state),
// deletes the old box and returns the new one, which gets no signal connections of the old:
// connect its handlers to the box returned.
FRAMEWORK_EXPORT TCheckBoxAsFlat* ReplaceWithFlatCheckBox(QCheckBox* checkBox);

}  // namespace framework
