#pragma once

#include "host/ConsoleChannel.h"

namespace host {

// The launcher's side of the handshake: the endpoint its main window registers as the
// application's main window. It answers WM_QUERYCONSOLE by sending the records to the asking
// module's window and returns the module's last answer.
//
//   host::LauncherConsole console(versionInfo);
//   console.setSession("TESSARON5", &session);
//   host::setMainWindow(console.handle());
class HOST_EXPORT LauncherConsole : public MessageWindow {
public:
    explicit LauncherConsole(TFileVerInfo version);

    // An empty schema makes the session record refused by the module.
    void setSession(std::string shema, db::Session* session);
    const TFileVerInfo& version() const { return version_; }
    // How many WM_QUERYCONSOLE the console has answered.
    int queries() const { return queries_; }

    MessageParam handleMessage(unsigned message, MessageParam wParam,
                               MessageParam lParam) override;

private:
    MessageParam sendInfo(WindowHandle target);
    MessageParam sendSession(WindowHandle target);

    TFileVerInfo version_;
    std::string shema_;
    db::Session* session_ = nullptr;
    int queries_ = 0;
};

}  // namespace host
