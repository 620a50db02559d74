/*
 * Runs the module's half of the handshake. AskConsole opens a temporary window and queries the
 * launcher; during that call the launcher's records arrive at the window, which passes them to the
 * two Handle methods, and these store the data in the ModuleConsole. The getters read the stored
 * values once AskConsole has returned, starting an exchange first if none was acknowledged.
 */
#include "host/ModuleConsole.h"

#include "host/FileVersion.h"

namespace host {

namespace {

// The hidden window that lives for one exchange and receives the launcher's records.
class ApplicationMessaging : public MessageWindow {
public:
    explicit ApplicationMessaging(ModuleConsole& console) : console_(console) {}

    MessageParam handleMessage(unsigned message, MessageParam wParam,
                               MessageParam lParam) override {
        switch (message) {
            case WM_CONSOLEINFO:
                return console_.HandleConsoleInfo(waiting, wParam, lParam);
            case WM_CONSOLESESSION:
                return console_.HandleConsoleSession(waiting, wParam, lParam);
            default:
                return 0;
        }
    }

    // True during AskConsole's query; records that arrive outside it are turned away with -1.
    bool waiting = false;

private:
    ModuleConsole& console_;
};

}  // namespace

ModuleConsole::ModuleConsole(std::string requiredVersion)
    : requiredVersion_(std::move(requiredVersion)) {}

MessageParam ModuleConsole::HandleConsoleInfo(bool waiting, MessageParam wParam,
                                              MessageParam lParam) {
    // Accepts records from the main window alone. The test for 0 matters because a wParam of 0
    // would otherwise match when there is no main window.
    if (mainWindow() == 0 || WindowHandle(wParam) != mainWindow()) return 0;
    if (!waiting) return -1;
    const auto* sent = reinterpret_cast<const TConsoleInfo*>(lParam);
    if (!sent) return HandshakeAnswer(false);
    info_.Answered = sent->Answered;
    info_.RequiredVersion = requiredVersion_;
    info_.VersionOk = isVersionAtLeast(sent->LauncherVersion.FileVersion, requiredVersion_);
    info_.LauncherVersion = sent->LauncherVersion;
    return HandshakeAnswer(info_.Answered);
}

MessageParam ModuleConsole::HandleConsoleSession(bool waiting, MessageParam wParam,
                                                 MessageParam lParam) {
    if (mainWindow() == 0 || WindowHandle(wParam) != mainWindow()) return 0;
    if (!waiting) return -1;
    const auto* sent = reinterpret_cast<const TConsoleSession*>(lParam);
    if (!sent) return HandshakeAnswer(false);
    // Keeps the launcher's pointers without copying the text. They are stored before the check, so
    // a refused record also replaces the earlier values.
    shema_ = sent->Shema;
    session_ = sent->Session;
    return HandshakeAnswer(shema_ != nullptr && session_ != nullptr);
}

void ModuleConsole::AskConsole() {
    ApplicationMessaging window(*this);
    window.waiting = true;
    MessageParam result = 0;
    try {
        result = QueryConsole(window.handle());
    } catch (...) {
        window.waiting = false;
        handshakeDone_ = false;
        throw;
    }
    window.waiting = false;
    // A refusal, 0 and -1 all leave this false, so the next getter asks again.
    handshakeDone_ = result == kConsoleAcknowledge;
}

TConsoleInfo ModuleConsole::GetConsoleInfo() {
    if (!handshakeDone_) AskConsole();
    return info_;
}

TConsoleSession ModuleConsole::GetConsoleSession() {
    if (!handshakeDone_) AskConsole();
    return TConsoleSession{shema_, session_};
}

db::Session* ModuleConsole::GetConsoleOraSession() { return GetConsoleSession().Session; }

std::string ModuleConsole::GetConsoleShema() {
    const char* shema = GetConsoleSession().Shema;
    return shema ? std::string(shema) : std::string();
}

}  // namespace host
