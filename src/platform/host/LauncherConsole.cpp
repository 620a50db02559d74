/*
 * Answers a module's query by sending records back to the asking window while that window's own
 * send is still waiting. handleMessage picks the records by lParam, and the module's reply to the
 * last one sent becomes the result of the query.
 */
#include "host/LauncherConsole.h"

namespace host {

LauncherConsole::LauncherConsole(TFileVerInfo version) : version_(std::move(version)) {}

void LauncherConsole::setSession(std::string shema, db::Session* session) {
    shema_ = std::move(shema);
    session_ = session;
}

MessageParam LauncherConsole::sendInfo(WindowHandle target) {
    // The record lives on this stack frame; that is enough because sendMessage returns after the
    // handler has run, but the receiver must copy what it keeps.
    TConsoleInfo info;
    info.Answered = true;
    info.LauncherVersion = version_;
    return sendMessage(target, WM_CONSOLEINFO, MessageParam(handle()),
                       reinterpret_cast<MessageParam>(&info));
}

MessageParam LauncherConsole::sendSession(WindowHandle target) {
    TConsoleSession record;
    // The pointer refers to shema_ itself, so a later setSession can invalidate what a module
    // kept.
    record.Shema = shema_.empty() ? nullptr : shema_.c_str();
    record.Session = session_;
    return sendMessage(target, WM_CONSOLESESSION, MessageParam(handle()),
                       reinterpret_cast<MessageParam>(&record));
}

MessageParam LauncherConsole::handleMessage(unsigned message, MessageParam wParam,
                                            MessageParam lParam) {
    if (message != WM_QUERYCONSOLE) return 0;
    // Counted before the sender is checked, so a query from the console's own handle counts too.
    ++queries_;
    auto target = WindowHandle(wParam);
    if (target == handle()) return 0;
    MessageParam answer = -1;
    switch (lParam) {
        case WM_QUERYCONSOLE:
            answer = sendInfo(target);
            // A module that does not acknowledge the information is not sent the session.
            if (answer == kConsoleAcknowledge) answer = sendSession(target);
            break;
        case WM_CONSOLEINFO:
            answer = sendInfo(target);
            break;
        case WM_CONSOLESESSION:
            answer = sendSession(target);
            break;
        default:
            break;
    }
    // Only the two agreed answers travel back; anything else reads as "nobody answered".
    return answer == kConsoleAcknowledge || answer == kConsoleRefuse ? answer : 0;
}

}  // namespace host
