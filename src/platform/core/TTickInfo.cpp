/*
 * Reads a millisecond counter at start and stop, and derives the elapsed time and its text from
 * the readings.
 */
#include "core/TTickInfo.h"

#include <chrono>
#include <cstdio>

namespace core {

std::uint32_t TTickInfo::systemTicks() {
    using namespace std::chrono;
    // Keeps the low 32 bits of the count, which begins again at 0 after about 49.7 days.
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TTickInfo::Start() {
    running_ = true;
    startTick_ = clock_();
}

void TTickInfo::Stop() {
    stopTick_ = clock_();
    running_ = false;
}

std::uint32_t TTickInfo::GetElapsed() const {
    return std::uint32_t((running_ ? clock_() : stopTick_) - startTick_);
}

std::string TTickInfo::GetElapsedText() const { return FormatElapsed(GetElapsed()); }

std::string FormatElapsed(std::uint32_t ms) {
    char buf[32];
    // Minutes are not carried into hours: 3725004 gives "62:5:004".
    std::snprintf(buf, sizeof buf, "%u:%u:%03u", ms / 60000, (ms % 60000) / 1000, ms % 1000);
    return buf;
}

}  // namespace core
