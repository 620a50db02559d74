#pragma once

// The long-cell splits of the reconciliation acts: a text longer than a cell holds is split
// into rows inserted below its own, and the row is fitted to its text. The cell handler decides
// per report row which column to split while the report fills; the splits are made once the
// report is built, from the last row up, so that no inserted row moves a row still to split.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sheet {
class Worksheet;
}

namespace vatinvoice {

// Whether the report row's cell in the first column holds a larger value than the one in the
// second (numbers as numbers, other values by their texts).
using CellGreater = std::function<bool(char, char)>;

// The column the act's template row splits, 0 for none, decided once per row (at column 2,
// where the rows' other columns are filled already). The first act (`second` false) splits only
// in its full form (`shortForm` false): rows 3 and 4 in B; row 5 in G where E is the larger
// (remembered in `eLarger`), else E; row 17 in F after a larger E, else B. The second act: rows
// 3 to 5 in B; row 9 in G where E is larger than G, else E; row 18 in G where B is larger, else
// B; row 22 in F where B is larger than F, else B.
char actSplitColumn(bool second, bool shortForm, int templateRow, int column,
                    const CellGreater& greater, bool& eLarger);

class ActSplits {
public:
    void add(int reportRow, char column) { cells_.emplace_back(reportRow, column); }
    // Splits the cells from the last row up.
    void apply(sheet::Worksheet& sheet);

private:
    std::vector<std::pair<int, char>> cells_;
};

// The `greater` of a report row of `sheet`.
CellGreater cellGreater(const sheet::Worksheet& sheet, int reportRow);

}  // namespace vatinvoice
