/*
 * Passes a window's console queries to the main window as messages and turns a yes or no into the
 * handshake's answer value.
 */
#include "host/ConsoleChannel.h"

namespace host {

MessageParam SendToConsole(WindowHandle wnd, MessageParam what) {
    WindowHandle main = mainWindow();
    // The main window never messages itself; it gets -1 at once.
    if (main != 0 && wnd == main) return -1;
    return sendMessage(main, WM_QUERYCONSOLE, MessageParam(wnd), what);
}

MessageParam QueryConsole(WindowHandle wnd) { return SendToConsole(wnd, WM_QUERYCONSOLE); }

MessageParam HandshakeAnswer(bool ok) { return ok ? kConsoleAcknowledge : kConsoleRefuse; }

}  // namespace host
