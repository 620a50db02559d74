#pragma once

#include "widgets/widgets_export.h"

#include <QImage>

#include <string_view>

namespace widgets {

// The small pictures of the styled check box and radio button by name ("CB_FLAG", "RD_PRESS"
// ...), drawn once per process. Magenta pixels of the design are transparent. An unknown name
// gives a null image.
WIDGETS_EXPORT const QImage& finewidgetsBitmap(std::string_view name);

}  // namespace widgets
