#pragma once

#include "core/core_export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// A sorted set of unsigned 32-bit values (ascending, no duplicates).
//
//   core::TCardinalList set;
//   bool found;
//   set.Add(0x80000000u, found);   // index 0, found == false
//   set.Add(5, found);             // index 0: 5 sorts before 0x80000000
class CORE_EXPORT TCardinalList {
public:
    // True when present; `index` is the value's position, or where it would be inserted.
    bool Find(std::uint32_t value, std::size_t& index) const;
    // Inserts the value unless present; returns its index and says whether it was there.
    std::size_t Add(std::uint32_t value, bool& found);
    void Clear();  // also releases the memory
    std::size_t Count() const { return values_.size(); }
    std::uint32_t operator[](std::size_t index) const { return values_.at(index); }

private:
    std::vector<std::uint32_t> values_;
};

}  // namespace core
