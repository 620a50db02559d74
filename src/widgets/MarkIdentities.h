#pragma once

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
