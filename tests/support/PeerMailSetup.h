#pragma once

// A workstation mailing through the test's SMTP peer (SmtpPeer.h): its mail settings point at
// the peer under STARTTLS with the login "ops", whose password is kept in the secret store only,
// and the sender "oc@example.org"; while the object lives the desktop's trash, where the sender
// moves what it sent, is below `dataHome`.
//
//   testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls, "ops", "secret");
//   testsupport::PeerMailSetup setup(peer, "secret", folder / "data");
//   ... send ...
//   EXPECT_TRUE(setup.sentFilesMovedFrom(sendFolder));

#include "SmtpPeer.h"

#include "settings/LocalSettings.h"

#include <QApplication>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

class PeerMailSetup {
public:
    PeerMailSetup(const SmtpPeer& peer, const std::string& password,
                  const std::filesystem::path& dataHome) {
        if (const char* saved = std::getenv("XDG_DATA_HOME")) savedDataHome_ = saved;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        local.SetSrv("127.0.0.1");
        local.SetPort(peer.port());
        local.SetISPswrd(true);
        local.SetUsr("ops");
        local.SetWrd(password);
        local.SetSmtpCAFile(SmtpPeer::caFile());
        local.SetFrom("oc@example.org");
    }
    ~PeerMailSetup() {
        savedDataHome_ ? setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1)
                       : unsetenv("XDG_DATA_HOME");
    }
    PeerMailSetup(const PeerMailSetup&) = delete;
    PeerMailSetup& operator=(const PeerMailSetup&) = delete;

    // Waits until the sender has moved every file below `folder` to the trash; then closes the
    // sender's progress window.
    static bool sentFilesMovedFrom(const std::filesystem::path& folder) {
        const auto filesLeft = [&] {
            std::error_code ec;
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
                if (e.is_regular_file()) return true;
            return false;
        };
        const bool moved = QTest::qWaitFor([&] { return !filesLeft(); }, 60000);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("dialogkit::TfrmGifProgressEx")) top->close();
        return moved;
    }

private:
    std::optional<std::string> savedDataHome_;
};

}  // namespace testsupport
