#include "data/BlockArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace data::detail {

BlockArena::~BlockArena() {
    clear();
}

// Blocks aligned to their size, so that the kernel can map each with one huge page.
void* BlockArena::reserve(std::size_t bytes) {
    void* p = std::aligned_alloc(kBlock, bytes);
    if (!p) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);  // advice only: without huge pages the memory still works
    return p;
}

// So that recording a block never fails once it is allocated.
void BlockArena::roomForBlock() {
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() * 2 + 8);
}

void* BlockArena::take(std::size_t bytes) {
    bytes = (bytes + 63) / 64 * 64;
    for (std::size_t i = 0; i < free_.size(); ++i) {
        if (free_[i].first != bytes) continue;
        void* p = free_[i].second;
        free_[i] = free_.back();
        free_.pop_back();
        return p;
    }
    if (bytes > kBlock / 2) {  // a block of its own, so that no block is left mostly empty
        const std::size_t size = (bytes + kBlock - 1) / kBlock * kBlock;
        roomForBlock();
        void* p = reserve(size);
        blocks_.push_back(p);
        return p;
    }
    if (used_ + bytes > kBlock) {
        roomForBlock();
        current_ = static_cast<char*>(reserve(kBlock));
        blocks_.push_back(current_);
        used_ = 0;
    }
    void* p = current_ + used_;
    used_ += bytes;
    return p;
}

void BlockArena::give(void* piece, std::size_t bytes) {
    if (piece) free_.emplace_back((bytes + 63) / 64 * 64, piece);
}

void BlockArena::clear() {
    for (void* b : blocks_) std::free(b);
    blocks_.clear();
    free_.clear();
    current_ = nullptr;
    used_ = kBlock;
}

}  // namespace data::detail
