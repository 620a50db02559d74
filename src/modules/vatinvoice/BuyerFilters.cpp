/*
 * Builds the two halves of a buyer list's filter and joins them, and reads a comma-separated list
 * of group ids. An empty half means no restriction.
 */
#include "BuyerFilters.h"

#include "core/TextUtils.h"

#include <charconv>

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
    // An empty half is returned without " AND ", which would otherwise be left dangling; two empty
    // halves give an empty filter.
    if (clientType.empty()) return inWork;
    if (inWork.empty()) return clientType;
    return inWork + " AND " + clientType;
}

std::vector<int> posGroupIds(const std::string& list) {
    std::vector<int> ids;
    std::size_t start = 0;
    // The bound includes the end of the text, so the last item is read even after a trailing
    // comma; an empty item is dropped.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = core::trim(list.substr(start, comma - start));
        int id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // The whole item must be consumed, so "12a" is left out, as are negative and overflowing
        // numbers.
        if (!item.empty() && error == std::errc() && end == item.data() + item.size() && id >= 0)
            ids.push_back(id);
        start = comma + 1;
    }
    return ids;
}

}  // namespace vatinvoice
