#pragma once

// Benchmark sessions live in function statics. Destroyed among the other statics at exit, a
// session would close its driver after what the close still uses is gone (SQLite's close ends
// in the allocator, and the process died of it), so every benchmark's main closes them first.
// Header-only: the shared main of the widget benchmarks links no database library.

#include <functional>
#include <utility>
#include <vector>

namespace benchsupport {

inline std::vector<std::function<void()>>& closersBeforeExit() {
    static std::vector<std::function<void()>> closers;
    return closers;
}

// Registers `session` (anything with disconnect()) to be closed by closeBeforeExit; returns it.
template <class Session>
Session& closedBeforeExit(Session& session) {
    closersBeforeExit().push_back([&session] { session.disconnect(); });
    return session;
}

// Closes what closedBeforeExit registered, the last registered first.
inline void closeBeforeExit() {
    auto& closers = closersBeforeExit();
    while (!closers.empty()) {
        auto close = std::move(closers.back());
        closers.pop_back();
        close();
    }
}

}  // namespace benchsupport
