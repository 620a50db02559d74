#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <vector>

class QColor;
class QWidget;

namespace framework {

// Switching areas of a window between an editable and a read-only look. Edits become read-only
// and take the button face as their background, labels and group captions are greyed but stay
// enabled, containers pass the switch on to their children when asked.
//
//   framework::SetControlEnabled(ui.pnlPassword, authentication->isChecked(), true);
//   framework::EnableControls(ui.pageMail, false, {ui.btnHelp}, true);

// The background of an edit that is enabled (the palette's base) or disabled (its button face).
FRAMEWORK_EXPORT QColor EditColour(const QWidget* control, bool enable);
// The text colour of a label or a group's caption that is enabled or disabled.
FRAMEWORK_EXPORT QColor LabelColour(const QWidget* control, bool enable);

// With `recursive` a tab page or a container (group box, frame, plain widget) hands the same
// switch to each child control.
FRAMEWORK_EXPORT void SetControlEnabled(QWidget* control, bool enable, bool recursive);

// What EnableControls did with one control.
enum class EnableState {
    Changed = 0,    // its own enabled flag differed from the one asked for
    Excluded = 1,   // it is in the exclusion list and was left alone
    Unchanged = 2,  // its own enabled flag already was the one asked for
};
using EnableCallback = std::function<void(QWidget* control, EnableState state)>;

// Applies SetControlEnabled (without recursion) to `control` and, with `recursive`, to the
// children of every container met, depth first, a parent before its children. The children of an
// excluded container are still visited. The callback, when given, hears of every control visited.
FRAMEWORK_EXPORT void EnableControls(QWidget* control, bool enable,
                                     const std::vector<QWidget*>& exclude, bool recursive,
                                     const EnableCallback& callback = {});

}  // namespace framework
