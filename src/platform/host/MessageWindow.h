#pragma once

#include "host/host_export.h"

#include <cstdint>

namespace host {

// A window handle of the in-process message channel; 0 is no window.
using WindowHandle = std::uintptr_t;
using MessageParam = std::intptr_t;

// An endpoint of the launcher-module channel: the stand-in for a window that receives
// messages sent to its handle. Messages are delivered synchronously on the caller's thread,
// so an answer may itself send messages and runs nested inside the first send (the handshake
// relies on it). Every endpoint lives on the user-interface thread.
class HOST_EXPORT MessageWindow {
public:
    MessageWindow();
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle handle() const { return handle_; }

    // Called for every message sent to this window. Exceptions must not escape: the sender
    // receives 0 instead (as from a window whose handler failed).
    virtual MessageParam handleMessage(unsigned message, MessageParam wParam,
                                       MessageParam lParam) = 0;

private:
    WindowHandle handle_;
};

// Sends a message and waits for the answer; 0 when no window has that handle or its handler
// failed.
HOST_EXPORT MessageParam sendMessage(WindowHandle target, unsigned message, MessageParam wParam,
                                     MessageParam lParam);

// The application's main window: the launcher registers its own; 0 in any other host
// program. A window that goes away stops being the main window.
HOST_EXPORT void setMainWindow(WindowHandle window);
HOST_EXPORT WindowHandle mainWindow();

}  // namespace host
