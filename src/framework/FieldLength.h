#pragma once

#include "framework/framework_export.h"

#include <QString>

class QWidget;

namespace framework {

// Whether a text a person typed fits the column that keeps it (`limit` characters). When it
// does not, the person is told which field is too long and by how much, and the field gets the
// focus: a text is refused whole, never cut without a word.
//
//   if (!framework::fitsField(edit1_, tr("Surname"), edit1_->text(), 40)) return false;
FRAMEWORK_EXPORT bool fitsField(QWidget* field, const QString& caption, const QString& text,
                                int limit);

}  // namespace framework
