/*
 * Keeps the values sorted in a vector, so lookup is a binary search and Add inserts at the
 * position Find reports.
 */
#include "core/TCardinalList.h"

#include <algorithm>

namespace core {

bool TCardinalList::Find(std::uint32_t value, std::size_t& index) const {
    const auto it = std::lower_bound(values_.begin(), values_.end(), value);
    index = std::size_t(it - values_.begin());
    return it != values_.end() && *it == value;
}

std::size_t TCardinalList::Add(std::uint32_t value, bool& found) {
    std::size_t index;
    found = Find(value, index);
    if (!found) values_.insert(values_.begin() + std::ptrdiff_t(index), value);
    return index;
}

void TCardinalList::Clear() {
    values_.clear();
    // clear alone keeps the capacity; this asks the vector to give it back.
    values_.shrink_to_fit();
}

}  // namespace core
