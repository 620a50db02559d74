/*
 * Plays launcher and modules in one process and checks how they exchange version and session over
 * window messages. A module asks the registered main window, the launcher sends its records to the
 * asking window, and the module's handlers acknowledge them. The main window is process-wide
 * state, so the Launcher fixture registers it and clears it again. Later tests take the exchange
 * apart: first the launcher's answers to a recording window, then the module's handlers called
 * directly.
 */
#include "host/LauncherConsole.h"
#include "host/ModuleConsole.h"

#include <gtest/gtest.h>

namespace {

// The address stands in for a session and is compared, not read through; the storage is static, so
// repeated calls give the same pointer.
db::Session* fakeSession() {
    static int storage = 0;
    return reinterpret_cast<db::Session*>(&storage);
}

host::TFileVerInfo launcherVersion(const char* fileVersion) {
    host::TFileVerInfo v;
    v.InternalName = "Hostshell";
    v.FileVersion = fileVersion;
    v.ProductVersion = "5.0";
    return v;
}

// A launcher main window registered for the test's duration.
struct Launcher {
    // The session is set before the window is registered, so a module that finds the launcher
    // finds its session too.
    explicit Launcher(const char* fileVersion = "5.0.0.0") : console(launcherVersion(fileVersion)) {
        console.setSession("TESSARON5", fakeSession());
        host::setMainWindow(console.handle());
    }
    // This runs before the console member is destroyed, so the main window does not go on naming a
    // window that is gone.
    ~Launcher() { host::setMainWindow(0); }
    host::LauncherConsole console;
};

TEST(Handshake, ExchangeKeepsInformationAndSession) {
    Launcher launcher;
    host::ModuleConsole module;
    auto info = module.GetConsoleInfo();
    EXPECT_TRUE(info.Answered);
    EXPECT_TRUE(info.VersionOk);
    EXPECT_EQ(info.RequiredVersion, "4.0.1.0");
    EXPECT_EQ(info.LauncherVersion.InternalName, "Hostshell");
    EXPECT_TRUE(module.handshakeDone());
    EXPECT_EQ(module.GetConsoleShema(), "TESSARON5");
    EXPECT_EQ(module.GetConsoleOraSession(), fakeSession());
    // Acknowledged once: later requests of the same module do not ask again.
    EXPECT_EQ(launcher.console.queries(), 1);
    // Another module asks for itself.
    host::ModuleConsole other;
    other.GetConsoleSession();
    EXPECT_EQ(launcher.console.queries(), 2);
}

TEST(Handshake, VersionRuleComparesNumbers) {
    struct Case {
        const char* version;
        bool ok;
    } cases[] = {{"4.0.1.0", true}, {"4.0.0.9", false}, {"10.0.0.0", true}, {"", false}};
    for (const auto& c : cases) {
        Launcher launcher(c.version);
        host::ModuleConsole module;
        auto info = module.GetConsoleInfo();
        EXPECT_TRUE(info.Answered) << c.version;
        EXPECT_EQ(info.VersionOk, c.ok) << c.version;
        EXPECT_EQ(info.LauncherVersion.FileVersion, c.version);
    }
}

TEST(Handshake, NoLauncherMeansNotAnswered) {
    host::setMainWindow(0);
    host::ModuleConsole module;
    auto info = module.GetConsoleInfo();
    EXPECT_FALSE(info.Answered);
    EXPECT_FALSE(module.handshakeDone());
    EXPECT_EQ(module.GetConsoleOraSession(), nullptr);
}

TEST(Handshake, MissingSchemaIsRefusedAndAskedAgain) {
    Launcher launcher;
    // Replaces the fixture's session with one that has no schema. GetConsoleInfo() and
    // GetConsoleShema() then ask once each, which makes 2 queries; the third, after the schema is
    // set, completes the handshake.
    launcher.console.setSession("", fakeSession());
    host::ModuleConsole module;
    module.GetConsoleInfo();
    EXPECT_FALSE(module.handshakeDone());
    EXPECT_EQ(module.GetConsoleShema(), "");
    EXPECT_EQ(launcher.console.queries(), 2);
    launcher.console.setSession("TESSARON5", fakeSession());
    EXPECT_EQ(module.GetConsoleShema(), "TESSARON5");
    EXPECT_TRUE(module.handshakeDone());
    EXPECT_EQ(launcher.console.queries(), 3);
}

// Records the messages a module window receives, answering like a module.
class RecordingWindow : public host::MessageWindow {
public:
    explicit RecordingWindow(host::ModuleConsole& console) : console_(console) {}
    // A message other than WM_CONSOLEINFO is handed on as a session record. It is noted before it
    // is answered, so the list shows the order of arrival.
    host::MessageParam handleMessage(unsigned message, host::MessageParam wParam,
                                     host::MessageParam lParam) override {
        received.push_back(message);
        return message == host::WM_CONSOLEINFO
                   ? console_.HandleConsoleInfo(true, wParam, lParam)
                   : console_.HandleConsoleSession(true, wParam, lParam);
    }
    std::vector<unsigned> received;

private:
    // The module must outlive the window, so it is declared before it.
    host::ModuleConsole& console_;
};

TEST(Handshake, LauncherAnswersWhatIsAsked) {
    Launcher launcher;
    host::ModuleConsole module;
    RecordingWindow window(module);
    // 2024 brings both records, in the order 2025, 2026, while those two numbers ask for one
    // record alone. An unknown number sends nothing and gives 0.
    struct Case {
        host::MessageParam what;
        std::vector<unsigned> sent;
        host::MessageParam result;
    } cases[] = {
        {2024, {2025, 2026}, host::kConsoleAcknowledge},
        {2025, {2025}, host::kConsoleAcknowledge},
        {2026, {2026}, host::kConsoleAcknowledge},
        {1234, {}, 0},
    };
    for (const auto& c : cases) {
        window.received.clear();
        EXPECT_EQ(host::SendToConsole(window.handle(), c.what), c.result) << c.what;
        EXPECT_EQ(window.received, c.sent) << c.what;
    }
    // The main window asking itself gets -1.
    EXPECT_EQ(host::SendToConsole(launcher.console.handle(), 2024), -1);
}

TEST(Handshake, ModuleRefusesRecordsOutsideAnExchange) {
    Launcher launcher;
    host::ModuleConsole module;
    host::TConsoleInfo info;
    info.Answered = true;
    info.LauncherVersion.FileVersion = "5.0.0.0";
    auto address = reinterpret_cast<host::MessageParam>(&info);
    auto main = host::MessageParam(launcher.console.handle());
    EXPECT_EQ(module.HandleConsoleInfo(false, main, address), -1);
    // From a window that is not the main window: ignored.
    EXPECT_EQ(module.HandleConsoleInfo(true, main + 4, address), 0);
    EXPECT_FALSE(module.handshakeDone());
    // The same record is accepted once the flag and the sender are both right, so the refusals
    // above come from those two alone.
    EXPECT_EQ(module.HandleConsoleInfo(true, main, address), host::kConsoleAcknowledge);
}

TEST(MessageWindow, UnknownHandlesAndFailingHandlersAnswerZero) {
    struct Throwing : host::MessageWindow {
        host::MessageParam handleMessage(unsigned, host::MessageParam,
                                         host::MessageParam) override {
            throw std::runtime_error("broken");
        }
    };
    // Kept outside the block so that the handle can be used after its window is gone: sending to
    // it then gives 0, and it no longer counts as the main window.
    host::WindowHandle gone;
    {
        Throwing w;
        gone = w.handle();
        EXPECT_EQ(host::sendMessage(w.handle(), 1, 0, 0), 0);
        host::setMainWindow(gone);
    }
    EXPECT_EQ(host::sendMessage(gone, 1, 0, 0), 0);
    EXPECT_EQ(host::mainWindow(), 0u);
}

}  // namespace
