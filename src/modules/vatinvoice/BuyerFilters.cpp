#include "BuyerFilters.h"

namespace vatinvoice {

std::string inWorkFilter(bool inWork, bool outOfWork) {
    if (inWork && outOfWork) return {};
    if (inWork) return "IN_WORK=1";
    if (outOfWork) return "IN_WORK=0";
    return "IN_WORK=2";
}

std::string clientTypeClause(const std::array<bool, 3>& ticked) {
    std::string items;
    for (std::size_t tag = 0; tag < ticked.size(); ++tag) {
        if (!ticked[tag]) continue;
        if (!items.empty()) items += " OR ";
        items += " (CLIENTTYPE = " + std::to_string(tag) + ")";
    }
    // No type ticked lets no firm through.
    return items.empty() ? "(CLIENTTYPE = 123)" : "(" + items + ")";
}

std::string buyerFilter(const std::string& inWork, const std::string& clientType) {
    if (clientType.empty()) return inWork;
    if (inWork.empty()) return clientType;
    return inWork + " AND " + clientType;
}

}  // namespace vatinvoice
