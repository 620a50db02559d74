#pragma once

// The mail tests' world: their own settings folders (Settings.ini [E-MAIL]), a trash of their
// own (XDG_DATA_HOME), a send folder with report files, and the records a report window fills.

#include "DialogkitTestSupport.h"
#include "SmtpPeer.h"

#include "framework/DialogkitInt.h"

#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"
#include "settings/SecretStore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace dialogkit::test {

namespace fs = std::filesystem;

#define REQUIRE_SMTP_PEER() \
    if (!testsupport::SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed"

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class MailWorld : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(tmp.path().toStdString());
        ini::LocalFolders folders{root / "program", root / "local", root / "user"};
        for (const auto& f : {folders.program, folders.local, folders.user})
            fs::create_directories(f);
        ini::LocalFolders::setOverride(folders);
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        sendFolder = root / "send";
        fs::create_directories(sendFolder);
    }
    void TearDown() override {
        ini::LocalFolders::setOverride(std::nullopt);
        unsetenv("XDG_DATA_HOME");
    }

    settings::LocalSettings localSettings() {
        return settings::LocalSettings(ini::LocalFolders::current(),
                                       settings::FileSecretStore::forCurrentUser());
    }

    void connectTo(const testsupport::SmtpPeer& peer) {
        smtp.host = "127.0.0.1";
        smtp.port = peer.port();
    }

    fs::path trashed(const std::string& name) const {
        return root / "data" / "Trash" / "files" / name;
    }

    QTemporaryDir tmp;
    fs::path root;
    fs::path sendFolder;
    framework::TSMTPConnectInfo smtp;
    framework::TEMailMessageComInfo com{"Windows-1251", "Reports@Example.org", "Отдел отчётов",
                                        "ООО «Процессинг»", false};
    framework::TEMailMessageToInfo to{"", "", "", "Отчёты",
                                      "\"Добрый день!\",\"Отчёты во вложении.\""};
    ScriptedMessages messages;
};

// A letter's bytes with its Date field masked, as the golden files keep it.
inline std::string maskedLetter(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex("\r\nDate: [^\r]*\r\n"), "\r\nDate: <masked>\r\n");
}

// Compares with golden/<name>; TESS_REGENERATE_GOLDEN=1 rewrites it.
inline void expectGoldenLetter(const std::string& name, const std::string& bytes) {
    const auto file = fs::path(TESS_TEST_SOURCE_DIR) / "golden" / name;
    if (std::getenv("TESS_REGENERATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << maskedLetter(bytes);
        return;
    }
    EXPECT_EQ(maskedLetter(bytes), readFile(file)) << "golden " << name;
}

// A letter as a mail program reads it (Python's email package): the decoded header texts, the
// text part and the attachments with their names.
struct ReadLetter {
    std::string subject, fromName, organization, charset, body;
    std::vector<std::string> fileNames;
    std::vector<std::string> attachments;  // bytes
};

inline ReadLetter readLetter(const std::string& data) {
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
    python.closeWriteChannel();
    python.waitForFinished(30000);
    const auto json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_FALSE(json.isEmpty()) << python.readAllStandardError().toStdString();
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

}  // namespace dialogkit::test
