#pragma once

// Work in numbered pieces made on several threads (the calling one among them) and taken in
// their order on the calling thread: the workbook writer compresses its parts this way, the picture
// exports draw and encode their pages. At most `workers + 2` pieces are made ahead of the one being
// taken, so memory stays flat however many pieces there are.
//
//   core::runOrdered(pages, core::availableCores(),
//                    [] { return [](std::size_t i) { return encodePage(i); }; },  // per thread
//                    [&](std::size_t i, Encoded&& e) { writer.append(std::move(e)); });

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include <sched.h>

namespace core {

// The cores this process may run on (as taskset or the container allow).
inline unsigned availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Calls make() once per worker for its own producer (state such as a compressor is then never
// shared), the producer with each index from 0 to count - 1, and take(index, result) on the
// calling thread in index order. The calling thread is one of the `workers`: it makes pieces
// whenever the one it takes next is not ready, so `workers - 1` threads are started. With one
// worker (or one piece) everything runs on the calling thread. The first exception of a
// producer or of take stops the work and is rethrown here once every thread has ended.
template <class Make, class Take>
void runOrdered(std::size_t count, unsigned workers, Make make, Take take) {
    using Producer = std::invoke_result_t<Make>;
    using Result = std::invoke_result_t<Producer&, std::size_t>;
    workers = unsigned(std::min<std::size_t>(std::max(workers, 1u), count));
    if (workers <= 1) {
        Producer produce = make();
        for (std::size_t i = 0; i < count; ++i) take(i, produce(i));
        return;
    }
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };
    const std::size_t window = std::size_t(workers) + 2;
    std::vector<Slot> pieces(window);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0, taken = 0;
    bool stop = false;
    // Takes the next index to make, under the lock; false when there is none to take now.
    auto claim = [&](std::size_t& i) {
        if (stop || next >= count || next >= taken + window) return false;
        i = next++;
        return true;
    };
    auto makePiece = [&](std::optional<Producer>& produce, const std::exception_ptr& makeError,
                         std::size_t i) {
        Slot& s = pieces[i % window];
        try {
            if (makeError) std::rethrow_exception(makeError);
            s.result.emplace((*produce)(i));
        } catch (...) {
            s.error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            s.done = true;
        }
        changed.notify_all();
    };
    auto work = [&] {
        std::optional<Producer> produce;
        std::exception_ptr makeError;
        try {
            produce.emplace(make());
        } catch (...) {
            makeError = std::current_exception();
        }
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (!claim(i)) return;
            }
            makePiece(produce, makeError, i);
        }
    };
    std::vector<std::thread> pool;
    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (auto& t : pool) t.join();
    };
    try {
        std::optional<Producer> own;
        own.emplace(make());
        for (unsigned k = 1; k < workers; ++k) pool.emplace_back(work);
        for (std::size_t i = 0; i < count; ++i) {
            Slot& s = pieces[i % window];
            for (;;) {
                std::size_t j;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock,
                                 [&] { return s.done || (next < count && next < taken + window); });
                    if (s.done) break;
                    if (!claim(j)) continue;
                }
                makePiece(own, nullptr, j);
            }
            if (s.error) std::rethrow_exception(s.error);
            take(i, std::move(*s.result));
            {
                std::lock_guard lock(mutex);
                s.result.reset();
                s.done = false;
                taken = i + 1;
            }
            changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace core
