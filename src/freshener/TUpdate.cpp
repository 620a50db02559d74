/*
 * Finds the products whose update folder holds a newer version file, answers the launcher over its
 * pipe and hands the update files to the desktop. Control runs from runFreshener through
 * readCommandLine into Run, which filters products by their settings, takes the verdict and
 * message block from CheckVersion, and collects files before opening them. consoleWindow_ steers
 * the run: non-zero means there is a launcher to answer, zero means a start by hand or a reply of
 * 1 already given. Texts are the built-in ones until chooseLanguage has created console_.
 */
#include "freshener/TUpdate.h"

#include "freshener/LauncherLink.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "framework/UiAction.h"
#include "host/DesktopService.h"
#include "hostshell/ConsoleText.h"
#include "hostshell/TVerList.h"
#include "ini/IniFile.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <climits>
#include <source_location>

namespace freshener {
namespace {

namespace fs = std::filesystem;

// The run time's integer conversion: decimal, or hexadecimal after "$" or "0x"; 32 bits.
std::int32_t toInteger(const std::string& text) {
    const auto value = ini::IniFile::parseInteger(text);
    // The range test has to come before the narrowing cast: 2147483648 is refused here instead of
    // turning negative.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        throw core::Error(core::ErrorCategory::Input,
                          "'" + text + "' is not a valid integer value");
    return std::int32_t(*value);
}

// The system's messages break lines with CR or CR LF; a box on this desktop breaks them at LF.
std::string boxText(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR before LF is dropped and its LF copied; a lone CR becomes LF. So "a\r\nb\rc" gives
        // "a\nb\nc", and "\r\r" stays two breaks.
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

void showBox(const std::string& text, const std::string& caption, core::MessageIcon icon) {
    core::MessageBoxRequest request;
    request.text = boxText(text);
    request.caption = caption;
    request.icon = icon;
    core::MessageService::current()->showMessage(request);
}

// The default argument is evaluated at the call, so the message names the caller's line, not this
// function's.
[[noreturn]] void failAt(const std::string& message,
                         std::source_location where = std::source_location::current()) {
    const std::string file = fs::path(where.file_name()).filename().string();
    throw core::Error(core::ErrorCategory::Internal,
                      message + " (" + file + ", line " + std::to_string(where.line()) + ")");
}

const std::string Underline(52, '_');

}  // namespace

// settings_ must read folders_.program because the parameter has been moved from; this relies on
// folders_ being declared before settings_ in the class.
TUpdate::TUpdate(Folders folders)
    : folders_(std::move(folders)), settings_(folders_.program), title_("QMV Freshener") {}

// Defined here because the header only forward-declares ConsoleConfig, and unique_ptr needs the
// complete type to delete it.
TUpdate::~TUpdate() = default;

// Absent arguments leave the zero defaults, which Run and chooseLanguage read as a start by hand;
// arguments after the third are ignored.
void TUpdate::readCommandLine(const std::vector<std::string>& args) {
    if (args.size() > 0) setConsoleWindow(std::uint32_t(toInteger(args[0])));
    if (args.size() > 1) setConsoleProcess(std::uint32_t(toInteger(args[1])));
    if (args.size() > 2) LangId = toInteger(args[2]);
}

std::string TUpdate::text(const textbank::NamedText& named) const {
    const std::string builtIn = textbank::text(named);
    return console_ ? console_->ConsoleText(named.name, "words", builtIn) : builtIn;
}

void TUpdate::chooseLanguage() {
    console_ = std::make_unique<settings::ConsoleConfig>(
        folders_.config, folders_.program,
        [](const std::string& message) { showBox(message, "", core::MessageIcon::Warning); });
    // Started by hand there is no language id: the language stored in Console.ini is used
    // rather than looking for a language file of id 0.
    const std::string wanted = LangId == 0 ? "-1" : std::to_string(LangId);
    std::string langName;
    const std::string chosen = console_->ApplyLanguage("-1", wanted, langName);
    // A chosen language that does not parse as an integer falls back to Russian.
    textbank::SetStartupLanguage(
        int(ini::IniFile::parseInteger(chosen).value_or(settings::ConsoleConfig::RussianLangId)));
}

// Without a pipe number this does nothing, so callers need not test how the program was started.
void TUpdate::postReply(int value) const {
    if (consoleWindow_ > 0) freshener::postReply(consoleWindow_, value);
}

void TUpdate::showInformation(const std::string& message) const {
    showBox(message, title_, core::MessageIcon::Information);
}

void TUpdate::Run() {
    const hostshell::TVerList versions(folders_.program / "Data");
    std::string combined;
    std::vector<std::string> filesToOpen;
    std::vector<std::string> refused;  // shown once the launcher has its reply
    // Captures by reference, so it judges the state at the moment of the call; both the normal and
    // the failing way out use it.
    const auto nothingToUpdate = [&] {
        if (consoleWindow_ < 1 && filesToOpen.empty()) {
            std::string names = versions.GetNamesText([](const std::string& name) {
                std::string s = name;
                return textbank::TranslateAplText(s);
            });
            showInformation(names + "\r" + text(textbank::rstrNoUpdates));
        }
    };
    try {
        if (versions.count() == 0) postReply(0);
        chooseLanguage();
        title_ = text(textbank::rstrVersionFreshener);
        for (const auto& item : versions.items()) {
            const std::string& product = item.name();
            if (!settings_.IsUpdateEnabled(product)) continue;
            const std::string folder = settings_.GetPathLocalUpdate(product);
            if (folder.empty()) continue;
            const std::string testVerFile = settings_.GetTestVerFile(product);
            if (testVerFile.empty()) continue;
            // The installed counterpart is looked up in Data by the bare file name of the update's
            // version file, so the two must share that name.
            const std::string installed =
                settings_.FindDataVerFile(fs::path(testVerFile).filename().string());
            if (installed.empty()) continue;

            std::string msg;
            if (!CheckVersion(installed, testVerFile, msg)) continue;
            // The launcher ends on the reply 1, so it is given only for a file that will open:
            // a missing, outside, refused or half-copied file leaves the launcher to its login.
            const std::string named = settings_.UpdateFileName(product);
            if (named.empty()) continue;
            const std::string updateFile = settings_.GetUpdateFile(product);
            // An empty updateFile means the named file was not found; it passes over this test and
            // is reported below as incomplete, under its configured name.
            if (!updateFile.empty() && !UpdateSettings::IsOpenableUpdateFile(updateFile, folder)) {
                refused.push_back(hostshell::formatText(
                    text(textbank::rstr_fmtmsg_UpdateFileRefused), {updateFile}));
                continue;
            }
            if (updateFile.empty() || !UpdateSettings::IsCompleteUpdateFile(updateFile)) {
                refused.push_back(hostshell::formatText(
                    text(textbank::rstr_fmtmsg_UpdateFileIncomplete), {folder + named}));
                continue;
            }
            if (consoleWindow_ > 0) {
                postReply(1);
                if (consoleProcess_ < 1) failAt("ConsoleProcess < 1");
                // The launcher's files are replaced only after it has ended.
                waitForProcessEnd(consoleProcess_, launcherWait);
                // Zeroing the number turns later postReply calls into no-ops and lets the
                // remaining products skip the reply and the wait.
                setConsoleWindow(0);
            }
            combined += msg + "\r" + Underline + "\r\r";
            filesToOpen.push_back(updateFile);
        }
        if (filesToOpen.empty()) postReply(0);
        for (const auto& message : refused) showBox(message, title_, core::MessageIcon::Warning);
    } catch (...) {
        // A launcher whose number is still set gets 0 before the exception travels on to
        // runFreshener, which shows it.
        postReply(0);
        nothingToUpdate();
        throw;
    }
    nothingToUpdate();
    if (filesToOpen.empty()) return;
    showInformation(combined);
    for (const auto& file : filesToOpen) {
        // As the shell's open was, the desktop's answer is not examined: the other products'
        // files are opened all the same.
        try {
            host::DesktopService::instance().openFile(file);
        } catch (const core::Error&) {
        }
    }
}

bool TUpdate::CheckVersion(const std::string& installedFile, const std::string& updateVerFile,
                           std::string& msg) {
    const hostshell::TVerItem installed(installedFile);
    const hostshell::TVerItem update(updateVerFile);
    const auto block = [&](const textbank::NamedText& firstLine) {
        return installed.name() + "\r\r" +
               hostshell::formatText(text(firstLine), {installed.version(), installed.dateText()}) +
               "\r" +
               hostshell::formatText(text(textbank::rstrAppWillBeUpdatedToVersion),
                                     {update.version(), update.dateText()});
    };
    // The installed version goes in first, so 1 means that the update is newer.
    switch (CompareVersions(installed.version(), update.version())) {
        case 1:
            msg = block(textbank::rstrBecomeOutOfDateIsNowInUse);
            return true;
        case 0:
            // Equal version texts are decided by date: only a later date in the update's file
            // makes it an update.
            if (installed.date().serial() < update.date().serial()) {
                msg = block(textbank::rstrNowInUseVersionFrom);
                return true;
            }
            return false;
        default:
            showInformation(text(textbank::rstrFreshenerNotCorrected) + "\r" +
                            text(textbank::rstrNowInUseVersionMoreSetDirUpdate));
            return false;
    }
}

int TUpdate::CompareVersions(const std::string& a, const std::string& b) {
    // Identical texts are settled before any parsing, so two equal versions that are not numeric
    // do not throw.
    if (a == b) return 0;
    int a1, a2, a3, a4, b1, b2, b3, b4;
    SplitVersion(a, a1, a2, a3, a4);
    SplitVersion(b, b1, b2, b3, b4);
    const int an[] = {a1, a2, a3, a4};
    const int bn[] = {b1, b2, b3, b4};
    return std::lexicographical_compare(std::begin(an), std::end(an), std::begin(bn), std::end(bn))
               ? 1
               : -1;
}

void TUpdate::SplitVersion(const std::string& text, int& n1, int& n2, int& n3, int& n4) {
    // Three dots make four parts; the last part runs to the end, dots and all.
    std::string parts[4];
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const auto dot = text.find('.', from);
        if (dot == std::string::npos) {
            parts[i] = text.substr(from);
            // One past the end marks the text as used up, so the substr for the last part is
            // skipped: "1.2.3" leaves the fourth part empty. A trailing third dot gives from ==
            // size, which substr accepts.
            from = text.size() + 1;
            break;
        }
        parts[i] = text.substr(from, dot - from);
        from = dot + 1;
    }
    if (from <= text.size()) parts[3] = text.substr(from);
    n1 = toInteger(parts[0]);
    n2 = toInteger(parts[1]);
    n3 = toInteger(parts[2]);
    n4 = toInteger(parts[3]);
}

// The updater is built inside the try so that a failure in its constructor or in the arguments is
// shown too. The exit code is 0 even after a failure.
int runFreshener(const std::vector<std::string>& args, TUpdate::Folders folders) {
    try {
        TUpdate update(std::move(folders));
        update.readCommandLine(args);
        update.Run();
    } catch (const std::exception& e) {
        core::MessageBoxRequest request;
        request.text = boxText(framework::userMessageOf(e));
        // The TUpdate object is already destroyed here, so the caption comes straight from
        // textbank instead of through TUpdate::text.
        request.caption = textbank::text(textbank::rstrError);
        request.icon = core::MessageIcon::Warning;
        request.taskModal = true;
        request.topMost = true;
        core::MessageService::current()->showMessage(request);
    }
    return 0;
}

}  // namespace freshener
