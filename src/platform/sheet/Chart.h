#pragma once

// A column chart drawn on a worksheet over ranges of the workbook.

#include "sheet/CellRef.h"
#include "sheet/sheet_export.h"

#include <string>

namespace sheet {

class Worksheet;

struct Chart {
    std::string title;       // empty: no title
    std::string values;      // the plotted numbers, a reference such as "'Form'!$F$9:$F$14"
    std::string categories;  // their labels under the columns, a reference; empty: 1, 2, 3 ...
    Range frame;             // the cells the chart covers, from its top-left to its bottom-right
};

// Draws `chart` on `sheet`. The chart joins the sheet's drawing as a template's charts do: its
// references follow sheet renames, and like them it does not move with later row or column
// edits, so add it once the sheet's rows stand. Throws core::Error (Input) without values.
SHEET_EXPORT void addChart(Worksheet& sheet, const Chart& chart);

}  // namespace sheet
