#pragma once

#include "widgets/widgets_export.h"

class QObject;

namespace widgets {

// The integer tag of a component (a window's own marker for its controls, 0 by default), kept as
// the dynamic property "tag" so that forms can set it on any widget or action.
inline constexpr const char* kTagProperty = "tag";
// A component with this tag keeps its main text through translation; its hint is still
// translated.
inline constexpr int kNoTranslateTag = 2147483647;

WIDGETS_EXPORT int tagOf(const QObject* component);
WIDGETS_EXPORT void setTag(QObject* component, int tag);

}  // namespace widgets
