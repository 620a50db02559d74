#pragma once

// Internal: memory for the chunks and text pages of a large dataset, carved from blocks of
// 2 MB that the kernel may back by huge pages. On virtual machines each first touch of a 4 KB
// page costs tens of microseconds, so filling a hundred thousand rows spent most of its time
// in page faults; one fault per 2 MB block takes that away. Small datasets never come here
// (a block would cost 2 MB of memory however little of it they use).
// Pieces are given back for reuse by a piece of the same size; every block is freed at once by
// clear() or the destructor.

#include <cstddef>
#include <utility>
#include <vector>

namespace data::detail {

class BlockArena {
public:
    static constexpr std::size_t kBlock = std::size_t(2) << 20;

    BlockArena() = default;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;
    ~BlockArena();

    // Uninitialised memory for `bytes` (rounded up to 64), aligned to 64; throws
    // std::bad_alloc. A request larger than a block gets blocks of its own.
    void* take(std::size_t bytes);
    // A piece taken before and no longer used; a later take() of the same size may get it.
    void give(void* piece, std::size_t bytes);
    void clear();

private:
    static void* reserve(std::size_t bytes);
    void roomForBlock();

    std::vector<void*> blocks_;
    char* current_ = nullptr;  // the block pieces are carved from
    std::size_t used_ = kBlock;
    std::vector<std::pair<std::size_t, void*>> free_;
};

}  // namespace data::detail
