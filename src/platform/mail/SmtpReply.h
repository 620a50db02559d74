#pragma once

#include "mail/mail_export.h"

#include <string>
#include <string_view>
#include <vector>

// The replies of an SMTP server as they arrive, in pieces of any size: "250-first" lines
// continue a reply, "250 last" (or a bare "250") ends it (RFC 5321, 4.2).
//
//   mail::SmtpReplyReader r;
//   r.feed("250-mail.example.org\r\n250 AUTH LOGIN\r\n");
//   r.replies().back().code;   // 250
namespace mail {

struct MAIL_EXPORT SmtpReply {
    int code = 0;                    // 0 for a line that starts no reply code
    std::vector<std::string> lines;  // the lines' texts after the code and separator

    bool isError() const { return code >= 400; }
    // "550 5.1.1 No such user": the code and the lines' texts joined by blanks.
    std::string text() const;
};

class MAIL_EXPORT SmtpReplyReader {
public:
    // Bytes as the server sent them; a line ends with LF (a CR before it is dropped). A line
    // longer than 4096 bytes is cut there.
    void feed(std::string_view bytes);
    // The complete replies, oldest first (only the latest 64 are kept).
    const std::vector<SmtpReply>& replies() const { return replies_; }
    // The last complete reply, or null.
    const SmtpReply* last() const { return replies_.empty() ? nullptr : &replies_.back(); }

private:
    void line(std::string_view text);

    std::vector<SmtpReply> replies_;
    SmtpReply open_;
    bool hasOpen_ = false;
    std::string partial_;
};

// The reply code at the start of an error text: its first three characters as a number, or
// -1 when they are not digits ("550 5.1.1 ..." gives 550, "Timeout" gives -1).
MAIL_EXPORT int replyCodeOf(std::string_view errorText);

}  // namespace mail
