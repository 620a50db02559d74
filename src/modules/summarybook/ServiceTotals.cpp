/*
 * Keeps one running total per service, sorted by id at every insertion, so that fold can cut the
 * list to a fixed length by position alone.
 */
#include "ServiceTotals.h"

#include <algorithm>
#include <string>

namespace summarybook {

void ServiceTotals::add(const ServiceTotal& row) {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const ServiceTotal& t) {
        return key_ == Key::Name ? t.name == row.name : t.id == row.id;
    });
    if (found != rows_.end()) {
        for (std::size_t i = 0; i < row.sums.size() && i < found->sums.size(); ++i)
            found->sums[i] += row.sums[i];
        return;
    }
    const auto before = [this](const std::string& id, const ServiceTotal& t) {
        return order_ == Order::Text ? id < t.id : std::stod(id) < std::stod(t.id);
    };
    // As text "10" comes before "9", as numbers after it. Number order needs ids that std::stod
    // can parse; it throws on others.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row.id, before);
    rows_.insert(at, row);
}

void ServiceTotals::fold(const std::string& othersId, const std::string& othersName) {
    if (rows_.size() < kColumns) return;
    ServiceTotal others{othersId, othersName,
                        std::vector<double>(rows_[kColumns - 1].sums.size(), 0.0)};
    // Starts at the 15th row (index 14): of 17 rows, three are summed and 14 stay.
    for (std::size_t r = kColumns - 1; r < rows_.size(); ++r)
        for (std::size_t i = 0; i < others.sums.size() && i < rows_[r].sums.size(); ++i)
            others.sums[i] += rows_[r].sums[i];
    rows_.resize(kColumns - 1);
    if (std::any_of(others.sums.begin(), others.sums.end(), [](double v) { return v != 0; }))
        rows_.push_back(others);
}

}  // namespace summarybook
