#pragma once

#include "mail/mail_export.h"

#include "core/Error.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One SMTP delivery on libcurl: connect, greet, secure, authenticate, send one letter,
// disconnect. Every call opens a connection of its own.
//
//   mail::SmtpSettings s{.host = "mail.example.org", .port = 587, .useAuth = true,
//                        .user = "ops", .password = secret};
//   mail::SmtpSession::send(s, "ops@example.org", {"client@example.org"}, mail::writeMime(m));
//
// Security: port 465 speaks TLS from the start; any other port asks for STARTTLS and uses it
// when the server offers it. A password is sent only inside TLS unless allowPlainPassword is
// set for that server; without TLS the delivery then fails before anything is sent. The
// password never appears in an error, a status line or a trace.
namespace mail {

struct SmtpSettings {
    std::string host;
    int port = 25;
    bool useAuth = false;
    std::string user;
    std::string password;
    bool allowPlainPassword = false;
    std::string caFile;  // certificates to trust instead of the system's; empty: system
    long connectTimeoutSeconds = 30;
    // A delivery that moves fewer than 1 byte a second for this long is given up.
    long stallSeconds = 120;
};

enum class SmtpStatus { Resolving, Connecting, Connected, Disconnecting, Disconnected };

// What the caller may watch; each is optional and runs on the calling thread.
struct SmtpEvents {
    std::function<void(SmtpStatus)> status;
    std::function<void()> workBegin;  // the letter's bytes start to go out
    std::function<void()> workEnd;    // all of them went out
};

// The stage at which a delivery failed: before the letter was offered (no connection, TLS,
// greeting or login) or while it was sent.
enum class SmtpStage { Connect, Send };

class MAIL_EXPORT SmtpError : public core::Error {
public:
    // text: the server's reply ("550 5.1.1 No such user") when it refused, else what failed.
    SmtpError(SmtpStage stage, std::string text);
    ~SmtpError() override;
    SmtpStage stage() const { return stage_; }
    const std::string& text() const { return text_; }

private:
    SmtpStage stage_;
    std::string text_;
};

class MAIL_EXPORT SmtpSession {
public:
    // Throws SmtpError on every failure, core::Error (Input) for a host or address that could
    // change the commands sent (control characters, blanks, "<", ">").
    static void send(const SmtpSettings& settings, const std::string& from,
                     const std::vector<std::string>& recipients, std::string_view message,
                     const SmtpEvents& events = {});
};

}  // namespace mail
