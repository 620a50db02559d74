#pragma once

#include "mail/mail_export.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The bytes of an outgoing letter (RFC 5322, MIME, RFC 2047 encoded words), written by our code
// so that what goes on the wire is fixed: the header fields in a set order, one multipart
// boundary for every letter, the text part as 7bit in the letter's set, attachments in Base64.
//
//   mail::MimeMessage m;
//   m.fromAddress = "ops@example.org"; m.to = {"client@example.org"};
//   m.subject = "Отчёт"; m.bodyLines = {"Добрый день"}; m.attachments = {{"/tmp/Reports.zip"}};
//   std::string bytes = mail::writeMime(m);   // lines end in CRLF
namespace mail {

struct MimeAttachment {
    std::filesystem::path file;  // read when the letter is written
};

struct MimeMessage {
    std::string charset;  // the letter's set; empty means GetDefaultCharset()
    std::string fromAddress;
    std::string fromName;
    std::string subject;
    std::vector<std::string> to;  // addresses only; blind copies never appear in the header
    std::string organization;
    std::vector<std::string> bodyLines;
    std::vector<MimeAttachment> attachments;
    std::time_t date = 0;  // written in the local time zone
};

// The boundary between the parts of every letter with attachments.
inline constexpr std::string_view MimeBoundary = "=_PartNext_2qmvindysadvnqw3nerasdf";
inline constexpr std::string_view MimeMailer = "Indy 8.0.25 (QMV)";

// The whole letter, header and body. Throws core::Error (File) when an attachment cannot be
// read.
MAIL_EXPORT std::string writeMime(const MimeMessage& message);

// A header text as it is written: unchanged when it is printable ASCII, otherwise encoded
// words of the letter's set ('B' or 'Q'), each at most 75 characters, joined by "\r\n ".
MAIL_EXPORT std::string encodeHeaderText(std::string_view utf8, std::string_view charset,
                                         bool foldable = true);
// The value of an attachment's name= and filename= parameters: the name in double quotes, a
// quote inside escaped, or as encoded words when it is not printable ASCII; a backslash of the
// name becomes "_".
MAIL_EXPORT std::string attachmentNameParameter(std::string_view fileName,
                                                std::string_view charset);
// "address" or "name <address>", the name quoted ("\"" and "\\" escaped) or encoded.
MAIL_EXPORT std::string formatAddress(std::string_view name, std::string_view address,
                                      std::string_view charset);
// RFC 5322 date: "Sun, 13 Dec 2026 23:50:00 +0100".
MAIL_EXPORT std::string internetDate(std::time_t time);
// Base64 in lines of 76 characters, each ending in CRLF.
MAIL_EXPORT void appendBase64Lines(std::string& out, std::string_view bytes);

}  // namespace mail
