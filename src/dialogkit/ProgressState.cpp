/*
 * Turns a worker's positions into the few changes a progress window has to show. `update` weighs
 * each position through `cachedPercent`, takes text and gauge under the mutex when the gauge
 * moves, and then calls `changed`, which notifies the window once until `snapshot` reads the
 * state. The notifier runs under that same non-recursive mutex, so it must only post a request and
 * not call `snapshot` or `setNotify` itself.
 */
#include "dialogkit/ProgressState.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace dialogkit {

// A step below 1 becomes 1, because `update` takes the percentage modulo the step.
ProgressState::ProgressState(int max, int step) : max_(max), step_(step < 1 ? 1 : step) {}

void ProgressState::setNotify(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

int ProgressState::percentOf(int position, int max) {
    if (max == 0) return 0;
    // Widened first, since position * 100 can exceed an int. Halves go to even: 1 of 8 is 12.5 and
    // gives 12, 3 of 8 is 37.5 and gives 38.
    const std::int64_t num = std::int64_t(position) * 100;
    if (num < 0 || max < 0) return int(std::nearbyint(double(num) / max));
    const std::int64_t q = num / max;
    const std::int64_t twiceRest = 2 * (num % max);
    if (twiceRest > max || (twiceRest == max && (q % 2) == 1)) return int(q + 1);
    return int(q);
}

bool ProgressState::update(ProgressText text, int position) {
    const int max = max_.load(std::memory_order_relaxed);
    bool moved = false;
    if (!gaugeVisible_.load(std::memory_order_relaxed) && max > 0) {
        std::lock_guard lock(mutex_);
        label_ = text.get();
        gaugeVisible_ = true;
        moved = true;
    }
    position_.store(position, std::memory_order_relaxed);
    if (max != 0) {
        const int percent = cachedPercent(position, max);
        if (percent != weighedPercent_.load(std::memory_order_relaxed)) {
            weighedPercent_.store(percent, std::memory_order_relaxed);
            // With step 5 a jump from 9 to 11 percent leaves the gauge where it was; it moves when
            // a weighed percentage is itself a multiple of 5.
            if (percent % step_.load(std::memory_order_relaxed) == 0 &&
                percent != gauge_.load(std::memory_order_relaxed)) {
                std::lock_guard lock(mutex_);
                label_ = text.get();
                gauge_ = percent;
                moved = true;
            }
        }
    } else if (gauge_.exchange(0, std::memory_order_relaxed) != 0) {
        moved = true;
    }
    // Called after the locks above are released, as `changed` takes the mutex itself.
    if (moved) changed();
    return !cancelled();
}

int ProgressState::cachedPercent(int position, int max) {
    if (max == cacheMax_ && position >= cacheFrom_ && position < cacheTo_) return cachePercent_;
    const int percent = percentOf(position, max);
    if (max > 0 && position >= 0) {
        // The first position past this percentage: near (2p + 1) * max / 200.
        std::int64_t next = std::int64_t(2 * std::int64_t(percent) + 1) * max / 200;
        // For max 1000 and percentage 0 the estimate is 5, but 0.5 still rounds to 0, so the loop
        // moves on to 6 and positions 0 to 5 are cached.
        if (next <= position) next = std::int64_t(position) + 1;
        while (next < INT32_MAX && percentOf(int(next), max) == percent) ++next;
        cacheMax_ = max;
        cacheFrom_ = position;
        cacheTo_ = next;
        cachePercent_ = percent;
    } else {
        // Zero marks the cache as empty: `update` never asks with a max of 0.
        cacheMax_ = 0;
    }
    return percent;
}

bool ProgressState::setName(ProgressText text) {
    {
        std::lock_guard lock(mutex_);
        label_ = text.get();
    }
    changed();
    return !cancelled();
}

bool ProgressState::reset(ProgressText text, int max) {
    max_ = max;
    // -1 differs from the 0 percent that follows, so `update` compares the gauge afresh.
    weighedPercent_ = -1;
    return update(text, 0);
}

void ProgressState::setCaption(const QString& caption) {
    {
        std::lock_guard lock(mutex_);
        caption_ = caption;
    }
    changed();
}

void ProgressState::setStep(int step) {
    step_ = step < 1 ? 1 : step;
}

void ProgressState::setCancelled(bool cancelled) {
    cancelled_ = cancelled;
    changed();
}

ProgressState::Snapshot ProgressState::snapshot() {
    // Cleared before the read, so a change that arrives meanwhile notifies again and is not lost.
    pending_.store(false);
    std::lock_guard lock(mutex_);
    return {caption_, label_, gauge_.load(), gaugeVisible_.load(), cancelled_.load()};
}

void ProgressState::changed() {
    if (pending_.load(std::memory_order_relaxed) || pending_.exchange(true)) return;
    // Called under the lock, so a window that clears it on destruction waits for a call under way.
    std::lock_guard lock(mutex_);
    if (notify_) notify_();
}

}  // namespace dialogkit
