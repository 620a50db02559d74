/*
 * Finds duplicate keys by checksum instead of comparing with every listed item. keyChecksum writes
 * the key as tagged bytes and runs a table-driven CRC over them; onAdded files the result in
 * checksums_ and, with the item's position, in byChecksum_; Exists consults both before comparing
 * real keys. The two indexes and the base list must change together, so adding and clearing update
 * all three.
 */
#include "core/TDBItemListEx.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace core {
namespace {

// Built once on first use; each entry is the effect of eight shift steps on one byte value.
const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

template <typename T>
void appendRaw(std::string& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// Each element with a type tag, numbers by value: a whole number as a 64-bit integer
// whatever type holds it, so equal keys always give equal bytes.
void appendElement(std::string& bytes, const Variant& v) {
    switch (v.type()) {
        case VariantType::Null: bytes += 'N'; break;
        case VariantType::Boolean: bytes += *v.get<bool>() ? "B1" : "B0"; break;
        case VariantType::Integer:
        case VariantType::Float:
        case VariantType::Currency: {
            if (const auto* i = v.get<std::int64_t>()) {
                bytes += 'I';
                appendRaw(bytes, *i);
                break;
            }
            const double d = v.toDouble();
            // The bound stays under 2^63, about 9.22e18, so the cast cannot overflow. 2.0 is
            // written as integer 2, 2.5 as a float; NaN fails the first test.
            if (std::trunc(d) == d && std::fabs(d) < 9.2e18) {
                bytes += 'I';
                appendRaw(bytes, std::int64_t(d));
            } else {
                bytes += 'F';
                appendRaw(bytes, d);
            }
            break;
        }
        case VariantType::Text: {
            const std::string& s = *v.get<std::string>();
            bytes += 'S';
            // The length marks where the text ends, so its bytes cannot pass for the start of the
            // next element.
            appendRaw(bytes, std::uint64_t(s.size()));
            bytes += s;
            break;
        }
        case VariantType::DateTime:
            bytes += 'D';
            appendRaw(bytes, v.get<DateTime>()->serial());
            break;
        case VariantType::Bytes: {
            const Bytes& b = v.bytes();
            bytes += 'Y';
            appendRaw(bytes, std::uint64_t(b.size()));
            bytes.append(b.begin(), b.end());
            break;
        }
    }
}

}  // namespace

std::uint32_t TDBItemListEx::keyChecksum(const TDBItem& item) {
    std::string bytes;
    for (const Variant& v : item.key()) appendElement(bytes, v);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = crcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc;
}

bool TDBItemListEx::Exists(const TDBItem& item) const {
    const std::uint32_t crc = keyChecksum(item);
    std::size_t index;
    // A checksum that is not in the set ends the test without comparing a single key.
    if (!checksums_.Find(crc, index)) return false;
    // Equal checksums do not make equal keys: compare the keys themselves.
    const auto [first, last] = byChecksum_.equal_range(crc);
    for (auto it = first; it != last; ++it)
        if (sameKey(GetItem(it->second), item)) return true;
    return false;
}

void TDBItemListEx::onAdded(std::size_t index) {
    // Taken once, so a listed item's key must not change afterwards, or Exists would search under
    // the wrong checksum.
    const std::uint32_t crc = keyChecksum(GetItem(index));
    bool found;
    checksums_.Add(crc, found);
    byChecksum_.emplace(crc, index);
}

void TDBItemListEx::Clear() {
    TDBItemList::Clear();
    // Left behind, old positions would point past the end of the emptied list and make GetItem
    // throw.
    checksums_.Clear();
    byChecksum_.clear();
}

}  // namespace core
