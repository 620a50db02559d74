/*
 * Hands a cursor's rows to the caller in blocks, read by a second thread or, without one, directly
 * inside next(). The reader fills ready_ and the caller empties it, returning its old buffer
 * through spare_; mutex_ guards both, and changed_ wakes either side.
 */
#include "RowReadAhead.h"

#include <utility>

namespace outletbook {

namespace {
// At most 4 * 512 = 2048 rows wait in the queue, besides the block being read.
constexpr std::size_t kBlockRows = 512;
constexpr std::size_t kBlocksAhead = 4;
}  // namespace

RowReadAhead::RowReadAhead(db::RowCursor& cursor, bool ahead)
    : cursor_(cursor), columns_(cursor.columns().size()) {
    if (ahead) reader_ = std::thread([this] { read(); });
}

RowReadAhead::~RowReadAhead() {
    if (!reader_.joinable()) return;
    {
        // Set under the lock, so a reader about to wait cannot miss it. The reader tests stop_
        // between blocks, so join() may last for one block.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

bool RowReadAhead::readBlock(std::vector<core::Variant>& values) {
    values.clear();
    values.reserve(kBlockRows * columns_);
    // 1000 rows give blocks of 512 and 488, then false; ended_ keeps a finished cursor from being
    // asked again.
    for (std::size_t r = 0; r < kBlockRows && !ended_; ++r) {
        if (!cursor_.next()) {
            ended_ = true;
            break;
        }
        for (std::size_t c = 0; c < columns_; ++c) values.push_back(cursor_.value(int(c)));
    }
    return !values.empty();
}

void RowReadAhead::read() {
    std::vector<core::Variant> block;
    try {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || ready_.size() < kBlocksAhead; });
                if (stop_) break;
                if (!spare_.empty()) {
                    block = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            // Read without the lock, so next() can take blocks meanwhile.
            const bool more = readBlock(block);
            if (!more) break;
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(std::move(block));
            }
            changed_.notify_all();
            block = {};
            if (ended_) break;
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
}

bool RowReadAhead::next(std::vector<core::Variant>& values) {
    if (!reader_.joinable()) return readBlock(values);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) {
        // Thrown once; later calls return false.
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return false;
    }
    spare_.push_back(std::move(values));
    values = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return true;
}

}  // namespace outletbook
