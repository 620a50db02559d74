/*
 * Gives mail tests a fixture that redirects settings and trash below one temporary directory, with
 * helpers that write files and compare letters with stored ones. SetUp fills root and installs the
 * folder override, so localSettings and trashed depend on it having run. A test that talks to a
 * peer points smtp at it with connectTo. A letter's bytes pass through maskedLetter on both the
 * comparing and the regenerating path, so a golden file does not hold the real date.
 */
#pragma once

// The mail tests' world: their own settings folders (Settings.ini [E-MAIL]), a trash of their
// own (XDG_DATA_HOME), a send folder with report files, and the records a report window fills.

#include "DialogkitTestSupport.h"
#include "ReadLetter.h"
#include "SmtpPeer.h"

#include "framework/DialogkitInt.h"

#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"
#include "settings/SecretStore.h"
#include "textbank/ComLanguages.h"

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

// GTEST_SKIP returns from the function it stands in, so the macro belongs in a test body or SetUp;
// in a helper it would leave only the helper.
#define REQUIRE_SMTP_PEER() \
    if (!testsupport::SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed"

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk when
    // the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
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
        // Runs before tmp is destroyed, so the override never names a deleted directory.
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
        // The layout is that of a desktop trash below XDG_DATA_HOME: "a.xls" is looked for at
        // data/Trash/files/a.xls.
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
    // The pattern needs a line break before Date, so a Date field on the very first line would
    // stay unmasked.
    return std::regex_replace(bytes, std::regex("\r\nDate: [^\r]*\r\n"), "\r\nDate: <masked>\r\n");
}

// Compares with golden/<name>; TESS_REGENERATE_GOLDEN=1 rewrites it.
inline void expectGoldenLetter(const std::string& name, const std::string& bytes) {
    const auto file = fs::path(TESS_TEST_SOURCE_DIR) / "golden" / name;
    // Any value counts, even "0"; the rewriting run returns without comparing.
    if (std::getenv("TESS_REGENERATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << maskedLetter(bytes);
        return;
    }
    EXPECT_EQ(maskedLetter(bytes), readFile(file)) << "golden " << name;
}

// A text of the text bank in the current language.
inline std::string tx(const textbank::NamedText& t) {
    return textbank::text(t);
}

using testsupport::ReadLetter;
using testsupport::readLetter;

}  // namespace dialogkit::test
