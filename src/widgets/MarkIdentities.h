#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// How many marks stand for each identity (a bookmark's number or a mark's joined texts), in one
// flat table: a painted row or a new mark asks here without scanning the marks, and a million
// marks cost no allocation each. Open addressing with linear probing; a removal shifts the
// following entries back, so no tombstones build up.
template <typename Key>
class MarkIdentities {
public:
    bool empty() const { return size_ == 0; }
    void clear() {
        slots_.clear();
        size_ = 0;
    }
    // Room for `count` identities without growing.
    void reserve(std::size_t count) {
        if (count * 4 > slots_.size() * 3) rehash(capacityFor(count));
    }
    void add(const Key& key) {
        if ((size_ + 1) * 4 > slots_.size() * 3) rehash(capacityFor(size_ + 1));
        Slot& s = slots_[find(key)];
        if (s.count == 0) {
            s.key = key;
            ++size_;
        }
        ++s.count;
    }
    bool contains(const Key& key) const { return !slots_.empty() && slots_[find(key)].count > 0; }
    void remove(const Key& key) {
        if (slots_.empty()) return;
        std::size_t hole = find(key);
        if (slots_[hole].count == 0 || --slots_[hole].count > 0) return;
        --size_;
        const std::size_t mask = slots_.size() - 1;
        // Moves back every entry whose probe run passed over the hole.
        for (std::size_t next = (hole + 1) & mask; slots_[next].count > 0;
             next = (next + 1) & mask) {
            const std::size_t home = hash(slots_[next].key) & mask;
            const bool between =
                hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (between) continue;
            slots_[hole] = std::move(slots_[next]);
            slots_[next].count = 0;
            hole = next;
        }
        slots_[hole].key = Key();
    }

private:
    struct Slot {
        Key key{};
        int count = 0;
    };
    static std::size_t capacityFor(std::size_t count) {
        std::size_t capacity = 16;
        while (count * 4 > capacity * 3) capacity *= 2;
        return capacity;
    }
    static std::size_t hash(const Key& key) {
        if constexpr (std::is_integral_v<Key>) {
            // splitmix64's finaliser: consecutive numbers spread over the table.
            std::uint64_t z = key + 0x9E3779B97F4A7C15ull;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return std::size_t(z ^ (z >> 31));
        } else {
            return std::hash<std::string_view>()(key);
        }
    }
    // The slot holding `key`, or the empty slot where it would go.
    std::size_t find(const Key& key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash(key) & mask;
        while (slots_[i].count > 0 && !(slots_[i].key == key)) i = (i + 1) & mask;
        return i;
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        for (Slot& s : old)
            if (s.count > 0) {
                Slot& t = slots_[find(s.key)];
                t = std::move(s);
            }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// The identities of whole-number keys: a count per number over one compact range (a list's keys
// are mostly consecutive, so marking every row writes one array in order instead of hashing each
// key), numbers far outside that range in a hash table. The range only grows while it stays within
// a few slots per mark.
class NumberIdentities {
public:
    bool empty() const { return dense_ == 0 && others_.empty(); }
    void clear() {
        counts_.clear();
        counts_.shrink_to_fit();
        dense_ = 0;
        others_.clear();
    }
    // Room for `count` numbers without growing.
    void reserve(std::size_t count) { counts_.reserve(count); }
    void add(std::int64_t number) {
        if (!inRange(number) && !widen(number)) return others_.add(number);
        ++counts_[offset(number)];
        ++dense_;
    }
    bool contains(std::int64_t number) const {
        if (inRange(number) && counts_[offset(number)] > 0) return true;
        return others_.contains(number);
    }
    void remove(std::int64_t number) {
        if (inRange(number) && counts_[offset(number)] > 0) {
            --counts_[offset(number)];
            --dense_;
            return;
        }
        others_.remove(number);
    }

private:
    // Unsigned arithmetic: the distance between any two numbers fits, whatever their sign.
    std::uint64_t offset(std::int64_t number) const {
        return std::uint64_t(number) - std::uint64_t(base_);
    }
    bool inRange(std::int64_t number) const { return offset(number) < counts_.size(); }
    // Stretches the range to take `number` when it stays compact; false leaves it as it is.
    bool widen(std::int64_t number) {
        if (dense_ == 0) {
            // Every count is zero: the range moves to the number as it is.
            if (counts_.empty()) counts_.resize(1);
            base_ = number;
            return true;
        }
        const std::uint64_t limit = 8 * std::uint64_t(dense_) + 4096;
        const std::uint64_t size = counts_.size();
        if (number > base_) {
            const std::uint64_t at = offset(number);
            if (at >= limit) return false;
            counts_.resize(std::size_t(at + 1));
            return true;
        }
        const std::uint64_t below = std::uint64_t(base_) - std::uint64_t(number);
        if (size >= limit || below > limit - size) return false;
        // Room below as large as the range again (within the limit and the numbers), so numbers
        // met in falling order copy the counts only a few times.
        const std::uint64_t room = std::min(std::max(below, std::min(size, limit - size)),
                                            std::uint64_t(base_) - std::uint64_t(INT64_MIN));
        std::vector<std::uint32_t> grown(std::size_t(room + size), 0);
        std::copy(counts_.begin(), counts_.end(), grown.begin() + std::ptrdiff_t(room));
        counts_ = std::move(grown);
        base_ = std::int64_t(std::uint64_t(base_) - room);
        return true;
    }

    std::vector<std::uint32_t> counts_;
    std::int64_t base_ = 0;
    std::size_t dense_ = 0;
    MarkIdentities<std::int64_t> others_;
};

// The bookmark marks' identities: a count per row slot for one generation of bookmarks (a list's
// slots are dense, so marking every row writes one array in order), those of other generations
// (a list opened again) by slot and generation.
class BookmarkIdentities {
public:
    bool empty() const { return dense_ == 0 && others_.empty(); }
    void clear() {
        counts_.clear();
        dense_ = 0;
        others_.clear();
    }
    void reserve(std::size_t count) { counts_.reserve(count); }
    void add(std::uint32_t slot, std::uint32_t generation) {
        if (dense_ == 0) generation_ = generation;
        if (generation != generation_) return others_.add(key(slot, generation));
        if (slot >= counts_.size()) counts_.resize(std::size_t(slot) + 1);
        ++counts_[slot];
        ++dense_;
    }
    bool contains(std::uint32_t slot, std::uint32_t generation) const {
        if (generation == generation_ && slot < counts_.size() && counts_[slot] > 0) return true;
        return others_.contains(key(slot, generation));
    }
    void remove(std::uint32_t slot, std::uint32_t generation) {
        if (generation == generation_ && slot < counts_.size() && counts_[slot] > 0) {
            --counts_[slot];
            --dense_;
            return;
        }
        others_.remove(key(slot, generation));
    }

private:
    static std::uint64_t key(std::uint32_t slot, std::uint32_t generation) {
        return (std::uint64_t(slot) << 32) | generation;
    }

    std::vector<std::uint32_t> counts_;
    std::size_t dense_ = 0;
    std::uint32_t generation_ = 0;
    MarkIdentities<std::uint64_t> others_;
};

}  // namespace widgets
