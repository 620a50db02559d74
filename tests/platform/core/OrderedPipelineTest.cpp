// Pieces made on several threads and taken in order on the caller's.
#include "core/OrderedPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The first callback runs once per worker and returns the function that makes pieces, so each
// worker can have state of its own. The last callback receives index and result in ascending
// order, for a single worker as well as for five.
TEST(OrderedPipeline, TakesEveryPieceInOrderWhateverOrderTheyAreMadeIn) {
    for (unsigned workers : {1u, 2u, 5u}) {
        std::atomic<int> producers{0};
        // A plain vector is enough because pieces are taken on the calling thread alone; the
        // producer counter is atomic because several threads may raise it.
        std::vector<std::size_t> taken;
        core::runOrdered(
            40, workers,
            [&] {
                ++producers;
                return [](std::size_t i) {
                    // Early pieces take longest, so later ones are ready first.
                    std::this_thread::sleep_for(std::chrono::microseconds((40 - i) * 50));
                    return i * i;
                };
            },
            [&](std::size_t i, std::size_t square) {
                EXPECT_EQ(square, i * i);
                taken.push_back(i);
            });
        ASSERT_EQ(taken.size(), 40u) << workers << " workers";
        for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
        EXPECT_EQ(producers.load(), int(workers)) << "one producer per worker";
    }
}

TEST(OrderedPipeline, TheCallingThreadMakesPiecesWhileItWaits) {
    const auto caller = std::this_thread::get_id();
    std::atomic<int> byCaller{0};
    std::set<std::thread::id> threads;
    std::mutex mutex;
    core::runOrdered(
        30, 3,
        [&] {
            return [&](std::size_t i) {
                // Keeps one thread from finishing all 30 pieces before the others have started.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Producers run at the same time and std::set has no locking of its own.
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                if (std::this_thread::get_id() == caller) ++byCaller;
                return i;
            };
        },
        [](std::size_t, std::size_t) {});
    EXPECT_GT(byCaller.load(), 0);
    // The worker count includes the caller, so asking for 3 starts two more threads.
    EXPECT_EQ(threads.size(), 3u) << "the caller and two threads of its own";
}

TEST(OrderedPipeline, TheFirstFailureStopsTheWorkAndReachesTheCaller) {
    struct Case {
        const char* name;
        bool failInProducer;
    };
    for (const Case c : {Case{"producer", true}, Case{"taker", false}}) {
        std::atomic<std::size_t> made{0};
        std::size_t takenCount = 0;
        EXPECT_THROW(core::runOrdered(
                         1000, 3,
                         [&] {
                             return [&](std::size_t i) {
                                 ++made;
                                 if (c.failInProducer && i == 7)
                                     throw std::runtime_error("bad piece");
                                 return i;
                             };
                         },
                         [&](std::size_t i, std::size_t) {
                             if (!c.failInProducer && i == 7) throw std::runtime_error("bad take");
                             ++takenCount;
                         }),
                     std::runtime_error)
            << c.name;
        // Pieces 0 to 6 are taken in both cases: a failure while making piece 7 does not discard
        // the earlier ones, and the throwing take is not counted.
        EXPECT_EQ(takenCount, 7u) << c.name;
        // Workers may be some pieces ahead when number 7 fails, so the bound allows a few extra
        // but nowhere near the 1000 requested.
        EXPECT_LT(made.load(), 20u) << c.name << ": work went on far past the failure";
    }
}

}  // namespace
