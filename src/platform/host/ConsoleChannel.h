#pragma once

// The handshake between a service module and the launcher. A module's first service window
// asks the launcher's main window (WM_QUERYCONSOLE); the launcher answers, nested inside that
// send, with WM_CONSOLEINFO (its version) and WM_CONSOLESESSION (schema and shared session),
// which the module acknowledges or refuses. LauncherConsole is the launcher's side,
// ModuleConsole the module's.

#include "host/MessageWindow.h"
#include "host/host_export.h"

#include <string>

namespace db {
class Session;
}

namespace host {

inline constexpr unsigned WM_QUERYCONSOLE = 2024;
inline constexpr unsigned WM_CONSOLEINFO = 2025;
inline constexpr unsigned WM_CONSOLESESSION = 2026;

// The two answers shared by the launcher and every module; neither is 0 or -1, which mean
// "nobody answered" and "not waiting".
inline constexpr MessageParam kConsoleAcknowledge = 0x54534B41;
inline constexpr MessageParam kConsoleRefuse = 0x54534B52;

// The lowest launcher version a module of this system accepts.
inline constexpr const char* kRequiredLauncherVersion = "4.0.1.0";

// The launcher's version strings, from its build (each empty when unknown).
struct TFileVerInfo {
    std::string InternalName;
    std::string FileDescription;
    std::string FileVersion;
    std::string LegalCopyright;
    std::string ProductVersion;
    std::string Comments;
};

// The answer of WM_CONSOLEINFO. The launcher sends Answered true, RequiredVersion empty and
// VersionOk false; the receiving module fills in the last two.
struct TConsoleInfo {
    bool Answered = false;
    std::string RequiredVersion;
    bool VersionOk = false;
    TFileVerInfo LauncherVersion;
};

// The answer of WM_CONSOLESESSION. Both stay the launcher's and live while modules are
// loaded: a module keeps the pointers, never closes the session.
struct TConsoleSession {
    const char* Shema = nullptr;
    db::Session* Session = nullptr;
};

// -1 when `wnd` is the main window itself; otherwise the result of WM_QUERYCONSOLE with
// `what` (2024 both records, 2025 the information, 2026 the session) sent to the main window,
// 0 when there is none.
HOST_EXPORT MessageParam SendToConsole(WindowHandle wnd, MessageParam what);
HOST_EXPORT MessageParam QueryConsole(WindowHandle wnd);
HOST_EXPORT MessageParam HandshakeAnswer(bool ok);

}  // namespace host
