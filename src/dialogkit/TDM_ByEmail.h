#pragma once

#include "framework/DialogkitInt.h"

#include <functional>
#include <string>
#include <vector>

namespace dialogkit {

// What a letter's delivery needs beyond the caller's records: the SMTP password (kept in the
// secret store, never in the records' settings files), the servers allowed to get it without
// TLS, and the certificates to trust. Read from Settings.ini and the secret store by default.
struct MailSecurity {
    std::function<std::string()> password;  // asked only when the record carries none
    std::vector<std::string> plainPasswordHosts;
    std::string caFile;

    static MailSecurity fromLocalSettings();
};

// The failure of a letter: its message is the whole text, as it also went to the log.
class EByEmailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the letter that the caller's three records describe into a message and hands it to the
// SMTP server: one connection, one letter, one disconnect per MailSend, one attempt. Keeps a
// log of everything that happened (it only grows) and reports every failure as EByEmailError.
// The records are the caller's and are read afresh at each send; at creation the sender's
// address is lower-cased in place. One thread at a time.
class TDM_ByEmail {
public:
    // Throws core::InternalError when a record is missing.
    TDM_ByEmail(framework::TSMTPConnectInfo* smtp, framework::TEMailMessageComInfo* com,
                framework::TEMailMessageToInfo* to,
                MailSecurity security = MailSecurity::fromLocalSettings());

    // True when the server accepted the letter; EByEmailError on every failure.
    bool MailSend();

    std::vector<std::string>& GetLog() { return log_; }
    // The server's reply code of the last failed send (550 ...), -1 when the failure carried
    // none, 0 after a send that did not fail.
    int LastSMTPError() const { return lastSmtpError_; }
    bool IsConnected() const { return connected_; }
    framework::TSMTPConnectInfo GetSMTPConnectInfo() const { return *smtp_; }

    // Valid only during MailSend (from OnErrorFile); otherwise core::InternalError.
    std::string GetAttachmentFiles() const;
    int GetAttachmentCount() const;
    std::string GetAddresList() const;
    std::string GetBcCopyList() const;

    // Told of an attached file that does not exist; may throw, which ends the send.
    std::function<void(TDM_ByEmail&, const std::string& fileName)> OnErrorFile;

    // The addresses of a To or Copy text: split at commas, semicolons and blanks; a text made
    // only of separators is one address as it stands.
    static std::vector<std::string> SplitAddresses(const std::string& text);

private:
    [[noreturn]] void RaiseMailError(int kind, const std::string& text);
    void addLog(std::string line) { log_.push_back(std::move(line)); }
    void CheckSMTPParams(const std::string& password);

    framework::TSMTPConnectInfo* smtp_;
    framework::TEMailMessageComInfo* com_;
    framework::TEMailMessageToInfo* to_;
    MailSecurity security_;
    std::vector<std::string> log_;
    int lastSmtpError_ = 0;
    bool connected_ = false;
    bool sending_ = false;
    int attachmentCount_ = -1;
    std::string attachmentFiles_;
    std::string recipients_;
    std::string blindCopies_;
};

// "<" the time ">" and a blank, before a log line.
std::string TimePrefix();

}  // namespace dialogkit
