/*
 * Passes the raw bytes of a letter to a Python child process on its standard input and turns the
 * JSON object it prints into a struct. Attachments cross as base64, because JSON holds text and
 * not arbitrary bytes. A failed run is reported as a test failure, yet a letter is still returned.
 */
#pragma once

// A letter as a mail program reads it (Python's email package): the decoded header texts, the
// text part and the attachments with their names.
//
//   const testsupport::ReadLetter letter = testsupport::readLetter(peer.received()[0].data);
//   EXPECT_EQ(letter.fromName, "Отдел отчётов");

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

struct ReadLetter {
    std::string subject, fromName, organization, charset, body;
    // Parallel to attachments: entry i names the bytes at i, with "" for a part that has no file
    // name.
    std::vector<std::string> fileNames;
    std::vector<std::string> attachments;  // bytes
};

inline ReadLetter readLetter(const std::string& data) {
    // Unnamed text/plain parts are joined into the body; other leaf parts, a named text file or
    // unnamed HTML included, become attachments.
    static const char* script = R"(
import sys, json, base64, email, email.policy
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
out = {"subject": str(m["Subject"] or ""), "organization": str(m["Organization"] or ""),
       "from": m["From"].addresses[0].display_name if m["From"] else "",
       "charset": m.get_content_charset() or "", "body": "", "files": [], "parts": []}
for part in m.walk():
    if part.is_multipart():
        continue
    name = part.get_filename()
    if name is None and part.get_content_type() == "text/plain":
        out["body"] += part.get_content()
    else:
        out["files"].append(name or "")
        out["parts"].append(base64.b64encode(part.get_payload(decode=True)).decode())
print(json.dumps(out))
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script});
    python.write(data.data(), qint64(data.size()));
    // The script reads to end of input, so without this close it would wait until the timeout
    // below.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    const auto json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_FALSE(json.isEmpty()) << python.readAllStandardError().toStdString();
    // Filled by position, so the order must follow the members' declaration; swapped strings would
    // still compile.
    ReadLetter letter{json["subject"].toString().toStdString(),
                      json["from"].toString().toStdString(),
                      json["organization"].toString().toStdString(),
                      json["charset"].toString().toStdString(),
                      json["body"].toString().toStdString(),
                      {},
                      {}};
    for (const auto& f : json["files"].toArray())
        letter.fileNames.push_back(f.toString().toStdString());
    for (const auto& p : json["parts"].toArray())
        letter.attachments.push_back(QByteArray::fromBase64(p.toString().toLatin1()).toStdString());
    return letter;
}

}  // namespace testsupport
