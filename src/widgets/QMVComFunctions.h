#pragma once

#include "widgets/widgets_export.h"

#include <QColor>
#include <QString>

#include <span>

namespace widgets {

class TQMVSources;

struct DefaultSourceText {
    int id;
    const char* text;  // UTF-8
};

// The 46 built-in texts in table order (99, 98, then 101 upwards; 100 and 120 do not exist).
WIDGETS_EXPORT std::span<const DefaultSourceText> defaultSourceTexts();

// The text a control shows for an id: the source's text (empty when the source lacks the id);
// without a source the built-in text, or "ID_BASE + 50 = Source is not found" (id 150) for an id
// the table lacks.
WIDGETS_EXPORT QString GetTextOfID(const TQMVSources* sources, int id);
// The id's text read as a colour: an invalid QColor (clNone) for an empty text. Throws
// core::Error (Format) for a text that is neither a colour name nor a number.
WIDGETS_EXPORT QColor GetColorOfID(const TQMVSources* sources, int id);
// The two directions of the built-in table: first match in table order, texts compared without
// regard to case; false and the out-parameter untouched when nothing matches.
WIDGETS_EXPORT bool IDSourceToValue(int id, QString& text);
WIDGETS_EXPORT bool ValueToIDSource(const QString& text, int& id);

// A colour written as the system's settings write it: a colour name ("clHotLight", "clRed",
// "clNone") or a number in decimal or "$" hexadecimal, blue in the high byte ("16711680" is blue).
// Throws core::Error (Format) for anything else.
WIDGETS_EXPORT QColor StringToColor(const QString& text);
// A colour value as the system writes it ($D0E2FB): red in the low byte, blue in the high byte.
WIDGETS_EXPORT QColor bgrColor(quint32 value);

}  // namespace widgets
