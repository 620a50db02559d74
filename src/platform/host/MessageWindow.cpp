/*
 * Maps handles to live endpoints in one registry for the process. Construction enters a window,
 * destruction removes it, and sendMessage looks up the handle and calls the window's handler
 * directly.
 */
#include "host/MessageWindow.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace host {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, MessageWindow*> windows;
    WindowHandle next = 0x1000;
    std::atomic<WindowHandle> main{0};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

MessageWindow::MessageWindow() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Handles are never reused, so a stale handle reaches nobody.
    handle_ = r.next;
    r.next += 4;
    r.windows.emplace(handle_, this);
}

MessageWindow::~MessageWindow() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.windows.erase(handle_);
    // A copy, because a failed exchange writes the current main window into its first argument.
    // The exchange clears the main window if it is this one and leaves another in place.
    WindowHandle self = handle_;
    r.main.compare_exchange_strong(self, 0);
}

MessageParam sendMessage(WindowHandle target, unsigned message, MessageParam wParam,
                         MessageParam lParam) {
    MessageWindow* window = nullptr;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.windows.find(target);
        if (it == r.windows.end()) return 0;
        // The lock ends with this block, before the handler runs: a nested send, or a window
        // created in the handler, would otherwise deadlock on the same mutex.
        window = it->second;
    }
    try {
        return window->handleMessage(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

void setMainWindow(WindowHandle window) { registry().main = window; }

WindowHandle mainWindow() { return registry().main; }

}  // namespace host
