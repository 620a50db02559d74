/*
 * Chooses, while a report fills, which column of a row needs its long text split, queues the
 * choices and carries them out in one pass at the end. Some choices compare two cells of the same
 * report row through the comparator from cellGreater. That comparator holds a reference to the
 * sheet and must not outlive it.
 */
#include "ActSplits.h"

#include "reportengine/EXLOperation.h"

#include "sheet/CellValue.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace vatinvoice {

char actSplitColumn(bool second, bool shortForm, int templateRow, int column,
                    const CellGreater& greater, bool& eLarger) {
    if (column != 2) return 0;
    if (!second) {
        if (shortForm) return 0;
        switch (templateRow) {
            case 3:
            case 4:
                return 'B';
            case 5:
                // Row 17 reads this result on a later call, so the caller must pass the same
                // variable for the whole report.
                eLarger = greater('E', 'G');
                return eLarger ? 'G' : 'E';
            case 17:
                return eLarger ? 'F' : 'B';
            default:
                return 0;
        }
    }
    switch (templateRow) {
        case 3:
        case 4:
        case 5:
            return 'B';
        case 9:
            return greater('E', 'G') ? 'G' : 'E';
        case 18:
            return greater('B', 'G') ? 'G' : 'B';
        case 22:
            return greater('B', 'F') ? 'F' : 'B';
        default:
            return 0;
    }
}

void ActSplits::apply(sheet::Worksheet& sheet) {
    // The stable sort keeps cells of one row in the order they were added.
    std::stable_sort(cells_.begin(), cells_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    int added = 0;
    for (const auto& [row, column] : cells_)
        reportengine::SplitLongCellText(sheet, std::string(1, column), std::to_string(row), true,
                                        added);
    cells_.clear();
}

CellGreater cellGreater(const sheet::Worksheet& sheet, int reportRow) {
    return [&sheet, reportRow](char a, char b) {
        // Single capital letters become 1-based columns: 'A' is 1, 'G' is 7.
        const int ca = a - 'A' + 1, cb = b - 'A' + 1;
        const sheet::CellValue va = sheet.value(reportRow, ca), vb = sheet.value(reportRow, cb);
        if (va.type() == sheet::CellType::Number && vb.type() == sheet::CellType::Number)
            return va.number() > vb.number();
        return sheet.displayText(reportRow, ca) > sheet.displayText(reportRow, cb);
    };
}

}  // namespace vatinvoice
