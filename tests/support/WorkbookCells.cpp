/*
 * Turns a workbook into text by walking its sheets in order and, inside the used range, the rows
 * and then their cells, so that two builds of a report can be compared as strings.
 */
#include "WorkbookCells.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <optional>

namespace moduletest {

std::string everyCell(const std::string& book) {
    sheet::Workbook workbook = sheet::Workbook::open(book);
    std::string out;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const sheet::Worksheet& ws = workbook.sheet(i);
        out += "[" + ws.name() + "]\n";
        const std::optional<sheet::Range> used = ws.usedRange();
        // An empty sheet leaves nothing but its name line.
        if (!used) continue;
        // Widths start at column 1, not at firstColumn, so empty leading columns count too.
        for (int column = 1; column <= used->lastColumn; ++column)
            out += std::to_string(ws.columnWidth(column)) + " ";
        out += "\n";
        for (int row = 1; row <= used->lastRow; ++row) {
            out += std::to_string(row) + " " + std::to_string(ws.rowHeight(row)) + ":";
            for (int column = used->firstColumn; column <= used->lastColumn; ++column)
                out += "|" + ws.displayText(row, column) + "=" + ws.formula(row, column);
            out += "\n";
        }
    }
    return out;
}

}  // namespace moduletest
