#pragma once

#include "core/core_export.h"
#include "core/TCardinalList.h"
#include "core/TDBItemList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace core {

// A TDBItemList for long lists (thousands of marked rows): the duplicate test first looks up
// a CRC-32 of the key in a sorted set, and compares keys only among items of the same
// checksum. Numbers are checksummed by value, so the keys [1] and [1.0] are the same key.
class CORE_EXPORT TDBItemListEx : public TDBItemList {
public:
    bool Exists(const TDBItem& item) const override;
    void Clear() override;

    // The checksum of a key: CRC-32 (reflected polynomial EDB88320, register started at
    // FFFFFFFF and not inverted at the end) of the key's elements written by value.
    static std::uint32_t keyChecksum(const TDBItem& item);

protected:
    void onAdded(std::size_t index) override;

private:
    TCardinalList checksums_;
    std::unordered_multimap<std::uint32_t, std::size_t> byChecksum_;
};

}  // namespace core
