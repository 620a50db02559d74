#pragma once

#include "widgets/widgets_export.h"

class QTableView;

namespace widgets {

// Keeps a grid's columns at least as wide as their titles, so that no title is cut: a column
// narrower than its title is widened to it now, and again whenever the grid's model makes its
// columns anew or changes their titles. Wider columns, hidden ones and the widths set after a
// change are left alone. Called again after the grid gets another model, it follows that one.
WIDGETS_EXPORT void fitColumnsToTitles(QTableView* grid);

}  // namespace widgets
