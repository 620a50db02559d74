#pragma once

// The sales book tab's rules that need no window: the invoice-type list of its statement and
// which invoice stays current after a deletion.

#include <array>
#include <string>
#include <vector>

namespace vatinvoice {

// The invoice types ticked (0 goods, 1 advance payments, 2 services, 3-5 coupons) as the list
// of the statement's "IS_PREPAYMENT IN" condition: "(0,2,-1)"; never empty, "(-1)" with none.
std::string invoiceTypeList(const std::array<bool, 6>& ticked);

// The row (index among `marked`, the rows in grid order) that stays current after deleting the
// marked rows, or only the current row when none is marked: with marks, the first unmarked row
// walking back from the current one; without, the row before the current, or after it when the
// current is the first. -1 when no row stays.
int rowKeptAfterDeletion(const std::vector<bool>& marked, int current);

}  // namespace vatinvoice
