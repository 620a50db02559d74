#pragma once

#include "core/core_export.h"

#include <cstdint>
#include <string>

namespace core {

// Elapsed time of a long operation in milliseconds of a monotonic 32-bit tick counter, as
// report runs log it. A new object is stopped with an elapsed time of 0; Start again restarts.
//
//   core::TTickInfo tick;
//   tick.Start(); ... tick.Stop();
//   log(tick.GetElapsedText());   // "1:2:005" for 62.005 s
class CORE_EXPORT TTickInfo {
public:
    void Start();
    void Stop();
    bool isRunning() const { return running_; }
    // Running: now - start; stopped: stop - start. Arithmetic modulo 2^32, so a wrap of the
    // counter between the two readings still gives the right difference.
    std::uint32_t GetElapsed() const;
    std::string GetElapsedText() const;

    // The tick counter; replaceable so tests can move time.
    using Clock = std::uint32_t (*)();
    static std::uint32_t systemTicks();
    void setClock(Clock clock) { clock_ = clock; }

private:
    bool running_ = false;
    std::uint32_t startTick_ = 0;
    std::uint32_t stopTick_ = 0;
    Clock clock_ = &systemTicks;
};

// "M:S:mmm": whole minutes, seconds of the minute (neither padded) and milliseconds padded to
// three digits: 61005 -> "1:1:005".
CORE_EXPORT std::string FormatElapsed(std::uint32_t milliseconds);

}  // namespace core
