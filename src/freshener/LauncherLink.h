#pragma once

#include <chrono>
#include <cstdint>

namespace freshener {

// The updater's side of the exchange with the launcher, which starts it with the number of the
// pipe end to reply on and its own process id.
//
//   freshener::postReply(window, 1);                                    // "1\n" on the pipe
//   freshener::waitForProcessEnd(process, std::chrono::milliseconds(1000));

// Writes the reply value as one decimal line to the descriptor `pipeEnd`. A launcher that has
// gone is no error: like a posted message, the reply is not checked.
void postReply(std::uint32_t pipeEnd, int value);

// Waits until the process `pid` has ended, at most `timeout`; returns at once when it is gone
// already. Throws core::Error (External) with the system's message when it cannot be waited on.
void waitForProcessEnd(std::uint32_t pid, std::chrono::milliseconds timeout);

}  // namespace freshener
