#include "ServiceTotals.h"

#include <algorithm>

namespace summarybook {

void ServiceTotals::add(const ServiceTotal& row) {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const ServiceTotal& t) { return t.name == row.name; });
    if (found != rows_.end()) {
        found->amount += row.amount;
        found->beforeSum += row.beforeSum;
        found->discount += row.discount;
        found->sum += row.sum;
        return;
    }
    const auto at =
        std::upper_bound(rows_.begin(), rows_.end(), row.id,
                         [](const std::string& id, const ServiceTotal& t) { return id < t.id; });
    rows_.insert(at, row);
}

void ServiceTotals::fold(const std::string& othersName) {
    if (rows_.size() < kColumns) return;
    ServiceTotal others{kOthersId, othersName};
    for (std::size_t i = kColumns - 1; i < rows_.size(); ++i) {
        others.amount += rows_[i].amount;
        others.beforeSum += rows_[i].beforeSum;
        others.discount += rows_[i].discount;
        others.sum += rows_[i].sum;
    }
    rows_.resize(kColumns - 1);
    if (others.amount != 0 || others.beforeSum != 0 || others.discount != 0 || others.sum != 0)
        rows_.push_back(others);
}

}  // namespace summarybook
