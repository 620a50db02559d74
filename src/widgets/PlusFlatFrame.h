#pragma once

#include "widgets/widgets_export.h"

#include <QColor>
#include <QRect>

#include <array>

class QPainter;
class QWidget;

namespace widgets {

// The flat frame that the styled combo box, date-time picker and edit paint over the platform's
// sunken border: a one-pixel line in the border colour around a three-pixel band that takes the
// focus colour while the mouse is over the control (the control's own colour otherwise).
enum class FlatFrameKind { Edit, Picker, SimpleCombo, DropDownCombo };

// The four bands (left, right, top, bottom) of a control of `size`; those of a control with a
// drop-down button stop at the button.
WIDGETS_EXPORT std::array<QRect, 4> flatFrameBands(FlatFrameKind kind, QSize size);

struct FlatFrameColors {
    QColor control;  // the control's own colour
    QColor border;
    QColor focus;
};

WIDGETS_EXPORT void paintFlatFrame(QPainter& painter, FlatFrameKind kind, QSize size,
                                   const FlatFrameColors& colors, bool hot);

// The flat drop-down button at `button` (its outer rectangle) with its arrow, engraved grey when
// disabled; `band` (the picker's) fills the frame band beside it first.
WIDGETS_EXPORT void paintDropDownButton(QPainter& painter, const QWidget& control, QRect button,
                                        const FlatFrameColors& colors, bool enabled,
                                        const QColor* band);

inline const QColor kFlatBorderFocusColor{0xFF, 0xC4, 0x88};

}  // namespace widgets
