/*
 * Builds the SQL list of ticked invoice types and picks the grid row that stays current after a
 * deletion.
 */
#include "SaleBookRules.h"

#include <algorithm>

namespace vatinvoice {

std::string invoiceTypeList(const std::array<bool, 6>& ticked) {
    std::string list = "(";
    for (std::size_t type = 0; type < ticked.size(); ++type)
        if (ticked[type]) list += std::to_string(type) + ",";
    // -1 is no type: the list is never empty, and nothing ticked shows nothing.
    return list + "-1)";
}

int rowKeptAfterDeletion(const std::vector<bool>& marked, int current) {
    const int rows = int(marked.size());
    if (current < 0 || current >= rows) return -1;
    if (std::find(marked.begin(), marked.end(), true) == marked.end()) {
        if (current > 0) return current - 1;
        return rows > 1 ? 1 : -1;
    }
    // Starts at the current row, so an unmarked one stays itself. With rows 1 and 2 of three
    // marked and 2 current, the result is 0.
    for (int row = current; row >= 0; --row)
        if (!marked[std::size_t(row)]) return row;
    return -1;
}

}  // namespace vatinvoice
