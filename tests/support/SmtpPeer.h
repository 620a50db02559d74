#pragma once

// A real SMTP server for a test: smtp/smtp_peer.py (aiosmtpd under /usr/bin/python3) on a free
// port of 127.0.0.1, stopped when the object goes. What it accepted is read back from its
// folder.
//
//   testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls);
//   settings.port = peer.port(); settings.caFile = peer.caFile();
//   ... send ...
//   peer.received().at(0).data;   // the bytes of the DATA phase

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class SmtpPeer {
public:
    enum class Mode { Plain, StartTls, PlainAuth, Reject, Drop };
    struct Letter {
        std::string from;
        std::vector<std::string> recipients;
        std::string login;  // empty without a login
        bool tls = false;
        std::string data;
    };

    // Skip the test (GTEST_SKIP) when python3-aiosmtpd is missing: check available() first.
    explicit SmtpPeer(Mode mode, std::string login = "ops", std::string password = "s3cret");
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    static bool available();
    int port() const { return port_; }
    // The certificate the peer presents under STARTTLS, to be trusted by the client.
    static std::string caFile();
    std::vector<Letter> received() const;
    int connections() const;

private:
    struct Process;
    std::unique_ptr<Process> process_;
    std::string dir_;
    int port_ = 0;
};

}  // namespace testsupport
