/*
 * Builds one letter from the caller's three records and delivers it over SMTP. `MailSend` checks
 * the parameters, collects recipients and attachments, writes the whole letter into memory and
 * only then opens a session, whose events feed the log. Failures it detects or catches from the
 * mail layer go through `RaiseMailError`, which logs and throws. The getters describe the letter
 * in progress and work only while `MailSend` runs, that is, from its callbacks; `lastSmtpError_`
 * stays set afterwards.
 */
#include "dialogkit/TDM_ByEmail.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "mail/MailCharset.h"
#include "mail/MimeWriter.h"
#include "mail/SmtpReply.h"
#include "mail/SmtpSession.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/DisplayFormats.h"

#include <ctime>
#include <filesystem>

namespace dialogkit {

namespace tb = textbank;

namespace {

std::string quoted(const std::string& text) {
    return "\"" + core::trim(text) + "\"";
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& i : items) {
        if (!out.empty()) out += separator;
        out += i;
    }
    return out;
}

}  // namespace

std::string TimePrefix() {
    return "<" +
           core::FormatDateTime("hh:nn:ss", core::DateTime::now(), textbank::displayFormats()) +
           "> ";
}

MailSecurity MailSecurity::fromLocalSettings() {
    auto s = settings::LocalSettings::forCurrentProgram();
    MailSecurity m;
    // The password is read once here and held by value in the function, so it does not depend on
    // the settings object and later changes to the settings do not reach it.
    m.password = [password = s.GetWrd()] { return password; };
    m.plainPasswordHosts = core::CommaTextToList(s.GetPlainPasswordHosts());
    m.caFile = s.GetSmtpCAFile();
    return m;
}

// Keeps the pointers, so the records must outlive this object; `MailSend` reads them anew each
// time, and changes made between letters take effect. The sender's address is put into lower case
// in the caller's own record.
TDM_ByEmail::TDM_ByEmail(framework::TSMTPConnectInfo* smtp, framework::TEMailMessageComInfo* com,
                         framework::TEMailMessageToInfo* to, MailSecurity security)
    : smtp_(smtp), com_(com), to_(to), security_(std::move(security)) {
    if (!smtp || !com || !to)
        throw core::InternalError("uDM_ByEmail.TDM_ByEmail.Create",
                                  "ASMTPConnectInfo=nil or AMsgComInfo=nil or AMsgToInfo=nil!");
    com_->fromAddress = core::lowerCase(com_->fromAddress);
}

// `kind` picks the wording: 0 connection parameters, 1 server, 2 letter parameters, 3 letter; a
// value outside 0 to 3 gets the server wording. It does not return, and the callers rely on that
// to stop the sending.
void TDM_ByEmail::RaiseMailError(int kind, const std::string& text) {
    static const textbank::NamedText* formats[] = {
        &tb::rstr_msg_ErrorSMTPParamsConnet, &tb::rstr_msg_ErrorSMTPServer,
        &tb::rstr_msg_ErrorParamsEMessage, &tb::rstr_msg_ErrorEMessage};
    const auto& format = kind >= 0 && kind < 4 ? *formats[kind] : tb::rstr_msg_ErrorSMTPServer;
    const std::string message = tb::format(format, {text});
    addLog("\n" + TimePrefix() + message);
    throw EByEmailError(message);
}

void TDM_ByEmail::CheckSMTPParams(const std::string& password) {
    // Problems are gathered and raised together, so the user sees all of them at once. Login and
    // password are required only when authentication is on.
    std::string problems;
    if (core::trim(smtp_->host).empty()) problems += tb::text(tb::rstr_msg_NotSetSMTPServer) + "\n";
    if (smtp_->authentication) {
        if (smtp_->user.empty()) problems += tb::text(tb::rstr_msg_NotSetLogin) + "\n";
        if (password.empty()) problems += tb::text(tb::rstr_msg_NotSetPassword);
    }
    if (!problems.empty()) RaiseMailError(0, problems);
}

// Splits at commas, semicolons and blanks and drops empty pieces: "a@x; b@x" gives two addresses.
// Because a blank separates, a display name would become an item of its own, so the fields should
// hold bare addresses.
std::vector<std::string> TDM_ByEmail::SplitAddresses(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    auto flush = [&] {
        auto t = core::trim(item);
        if (!t.empty()) items.push_back(std::move(t));
        item.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';' || c == ' ')
            flush();
        else
            item += c;
    }
    flush();
    // Text made up of separators alone, such as ";", comes back as one item, so a field that was
    // filled in does not turn into an empty list.
    if (items.empty() && !core::trim(text).empty()) items.push_back(core::trim(text));
    return items;
}

bool TDM_ByEmail::MailSend() {
    // Clears what the previous letter left behind. -1 means that the attachments have not been
    // collected yet.
    attachmentCount_ = -1;
    attachmentFiles_.clear();
    blindCopies_.clear();
    recipients_.clear();
    lastSmtpError_ = 0;

    // Drops the flag on every way out, including the throws of `RaiseMailError`; otherwise the
    // getters would go on answering after a failed letter.
    struct SendingScope {
        bool& flag;
        explicit SendingScope(bool& f) : flag(f) { flag = true; }
        ~SendingScope() { flag = false; }
    } sending(sending_);

    // The record's own password wins. The stored one is asked for only when authentication is on,
    // the record has none and a source was given.
    const std::string password =
        !smtp_->password.empty() || !smtp_->authentication || !security_.password
            ? smtp_->password
            : security_.password();
    CheckSMTPParams(password);

    // The letter.
    mail::MimeMessage m;
    m.charset = com_->charset;
    m.fromAddress = core::trim(com_->fromAddress);
    m.fromName = com_->fromName;
    m.organization = com_->organization;
    if (m.fromAddress.empty()) RaiseMailError(2, tb::text(tb::rstr_msg_SenderAddressNotSet));
    m.subject = to_->subject;
    m.bodyLines = core::CommaTextToList(to_->text);
    if (core::trim(to_->to).empty()) RaiseMailError(0, tb::text(tb::rstr_msg_ReceiveAddressNotSet));
    m.to = SplitAddresses(core::trim(to_->to));
    // Copies are kept out of `m`, so the letter does not name them; they join the recipients only
    // in the envelope below.
    const auto blind = SplitAddresses(core::trim(to_->copyTo));
    std::vector<std::string> attached;
    for (const auto& file : core::CommaTextToList(to_->attachments)) {
        std::error_code ec;
        // A missing file does not stop the letter: it is logged, reported and left out. While
        // `OnErrorFile` runs, the attachment count is still -1 and the file list empty.
        if (std::filesystem::is_regular_file(file, ec)) {
            m.attachments.push_back({file});
            attached.push_back(file);
        } else {
            addLog(tb::text(tb::rstr_msg_ErrorIncorrectFile) + ": <" + file + ">");
            if (OnErrorFile) OnErrorFile(*this, file);
        }
    }
    attachmentCount_ = int(m.attachments.size());
    attachmentFiles_ = core::ListToCommaText(attached);
    recipients_ = joined(m.to, ", ");
    blindCopies_ = joined(blind, ", ");
    std::vector<std::string_view> texts = {m.subject, m.fromName, m.organization, to_->text};
    // The file names travel in the letter too, so they have a say in the character set. `texts`
    // holds views into `names`, which therefore has to stay alive and unchanged until the set is
    // chosen.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& a : m.attachments) out.push_back(a.file.filename().string());
        return out;
    }();
    texts.insert(texts.end(), names.begin(), names.end());
    // The default set or the caller's when one holds the whole letter, else UTF-8: a character
    // is never lost.
    m.charset = mail::letterCharset(com_->charset, texts);
    m.date = std::time(nullptr);
    std::string bytes;
    try {
        // Done before any connection, so a letter that cannot be written never reaches the server.
        bytes = mail::writeMime(m);
    } catch (const core::Error& e) {
        RaiseMailError(3, quoted(e.userMessage()));
    }

    // The delivery.
    mail::SmtpSettings s;
    s.host = core::trim(smtp_->host);
    s.port = smtp_->port;
    s.useAuth = smtp_->authentication != 0;
    s.user = smtp_->user;
    s.password = password;
    s.caFile = security_.caFile;
    // Plain-text passwords are allowed only for hosts on the user's list; for others the default
    // of `s` stands.
    for (const auto& h : security_.plainPasswordHosts)
        if (core::sameText(h, s.host)) s.allowPlainPassword = true;

    mail::SmtpEvents events;
    // The handlers refer to `s` and this object without copying them, so they must not be called
    // once `MailSend` has returned.
    events.status = [&](mail::SmtpStatus status) {
        switch (status) {
            case mail::SmtpStatus::Resolving:
                addLog("\n" + std::string(45, '*') + "\n" +
                       tb::format(tb::rstrDkSmtpResolving, {s.host}));
                break;
            case mail::SmtpStatus::Connecting:
                addLog(tb::format(tb::rstrDkSmtpConnecting, {s.host}));
                break;
            case mail::SmtpStatus::Connected:
                connected_ = true;
                addLog(TimePrefix() + tb::text(tb::rstr_msg_SMTPConnected));
                break;
            case mail::SmtpStatus::Disconnecting:
                addLog(tb::text(tb::rstrDkSmtpDisconnecting));
                break;
            case mail::SmtpStatus::Disconnected:
                connected_ = false;
                addLog(TimePrefix() + tb::text(tb::rstr_msg_Disconnected));
                break;
        }
    };
    events.workBegin = [&] {
        addLog("\n********** " + TimePrefix() + "**********\n" +
               tb::text(tb::rstr_msg_DataProcessing) + "\n" +
               tb::text(tb::rstr_msg_SendingMessageToAddresses) + ": " + recipients_ + "\n" +
               tb::text(tb::rstr_msg_AttachedFiles) + ": " +
               (attachmentFiles_.empty() ? tb::text(tb::rstrNo) : attachmentFiles_));
    };
    events.workEnd = [&] {
        addLog(tb::text(tb::rstr_msg_DataProcessComplete) + "\n********** " + TimePrefix() +
               "**********\n");
    };
    // The server receives every address, To first and then the copies. The letter's bytes are
    // already fixed at this point, so the copies cannot show up in them.
    std::vector<std::string> envelope = m.to;
    envelope.insert(envelope.end(), blind.begin(), blind.end());
    try {
        mail::SmtpSession::send(s, m.fromAddress, envelope, bytes, events);
    } catch (const mail::SmtpError& e) {
        // Reset by hand, since after a failure the Disconnected event cannot be counted on.
        connected_ = false;
        if (e.stage() == mail::SmtpStage::Connect)
            RaiseMailError(1, tb::text(tb::rstr_msg_OnTryConnect) + ": " + quoted(e.text()));
        // Reached only after the connect stage: a failed connection leaves 0 here, a later failure
        // the code taken from the server's reply.
        lastSmtpError_ = mail::replyCodeOf(e.text());
        RaiseMailError(3, tb::text(tb::rstr_msg_WhileSendMessage) + ": " + quoted(e.text()));
    } catch (const core::Error& e) {
        // An address or server name that would change the commands: nothing was sent.
        connected_ = false;
        // -1 tells a letter refused on this side from one the server turned down.
        lastSmtpError_ = -1;
        RaiseMailError(3, tb::text(tb::rstr_msg_WhileSendMessage) + ": " + quoted(e.userMessage()));
    }
    return true;
}

namespace {

[[noreturn]] void notSending(const char* operation) {
    throw core::InternalError(
        operation, "FCurMsg=nil, " + tb::text(tb::rstr_msg_NeedToExecFunction) + " \"MailSend\"!");
}

}  // namespace

// Holds the files really attached, as a comma text, and not the list that was asked for; empty
// until they have been collected.
std::string TDM_ByEmail::GetAttachmentFiles() const {
    if (!sending_) notSending("TDM_ByEmail.GetAttachmentFiles");
    return attachmentFiles_;
}
int TDM_ByEmail::GetAttachmentCount() const {
    if (!sending_) notSending("TDM_ByEmail.GetAttachmentFiles");
    return attachmentCount_;
}
std::string TDM_ByEmail::GetAddresList() const {
    if (!sending_) notSending("TDM_ByEmail.GetAddresList");
    return recipients_;
}
// Addresses joined with ", " as they were split from the copies field; empty when there are none.
std::string TDM_ByEmail::GetBcCopyList() const {
    if (!sending_) notSending("TDM_ByEmail.GetBcCopyList");
    return blindCopies_;
}

}  // namespace dialogkit
