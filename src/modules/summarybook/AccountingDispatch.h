#pragma once

#include "Dispatch.h"

#include <vector>

namespace summarybook {

// Fills the makers of the accounting side's rows into the dispatch table.
void addAccountingRows(std::vector<DispatchEntry>& table);

}  // namespace summarybook
