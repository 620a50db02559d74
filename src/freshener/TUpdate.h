#pragma once

#include "freshener/UpdateSettings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace settings {
class ConsoleConfig;
}
namespace textbank {
struct NamedText;
}

namespace freshener {

// The updater: for every installed product (Data/*.ver) that Freshener_s.ini enables, compares
// its version with the version file of its update folder, tells the launcher whether an update
// will run, shows one message listing every product to update and then asks the desktop to
// open each product's update file. It copies and installs nothing itself.
//
//   freshener::TUpdate update({programFolder, configFolder});
//   update.readCommandLine({"7", "4242", "25"});    // reply pipe, launcher pid, language id
//   update.Run();                                   // boxes and files through the services
//
// Boxes go through core::MessageService, files through host::DesktopService.
class TUpdate {
public:
    struct Folders {
        std::filesystem::path program;  // Data/, Res/ and Freshener_s.ini
        std::filesystem::path config;   // Console.ini
    };
    // How long the updater waits for the launcher to end after the reply 1.
    static constexpr std::chrono::milliseconds LauncherWait{1000};

    explicit TUpdate(Folders folders);
    ~TUpdate();

    // Up to three decimal integers: reply pipe, launcher process id, language id. Throws
    // core::Error (Input) for a value that is not an integer.
    void readCommandLine(const std::vector<std::string>& args);

    std::uint32_t ConsoleWindow() const { return consoleWindow_; }
    void setConsoleWindow(std::uint32_t value) { consoleWindow_ = value; }
    std::uint32_t ConsoleProcess() const { return consoleProcess_; }
    void setConsoleProcess(std::uint32_t value) { consoleProcess_ = value; }
    std::int32_t LangId = 0;
    // Tests wait less for a launcher that never ends.
    std::chrono::milliseconds launcherWait = LauncherWait;

    // The whole check. Throws what the version list, a version file or the wait throws, after
    // the launcher has had its reply and a run by hand its box.
    void Run();

    // True when the product of `installedFile` is to be updated from `updateVerFile`; msg then
    // holds the product's block of the combined message.
    bool CheckVersion(const std::string& installedFile, const std::string& updateVerFile,
                      std::string& msg);
    // 1 when b is newer than a, 0 when the texts are the same, -1 otherwise (also for equal
    // numbers spelled differently). Throws core::Error (Input) for a part that is no integer.
    static int CompareVersions(const std::string& a, const std::string& b);
    static void SplitVersion(const std::string& text, int& n1, int& n2, int& n3, int& n4);

    // The caption of every box: "QMV Freshener" until the language is chosen.
    const std::string& title() const { return title_; }

private:
    std::string text(const textbank::NamedText& named) const;
    void chooseLanguage();
    void postReply(int value) const;
    void showInformation(const std::string& message) const;

    Folders folders_;
    UpdateSettings settings_;
    std::unique_ptr<settings::ConsoleConfig> console_;
    std::uint32_t consoleWindow_ = 0;
    std::uint32_t consoleProcess_ = 0;
    std::string title_;
};

// The program's main block: reads the command line, runs the updater and shows any failure in
// a box captioned "Error". Returns the exit code.
int runFreshener(const std::vector<std::string>& args, TUpdate::Folders folders);

}  // namespace freshener
