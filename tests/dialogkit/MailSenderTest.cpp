// The mail data module, the zip packer and the background sender with its log window, against
// a real SMTP server started by the test.

#include "MailTestSupport.h"

#include "dialogkit/TDM_ByEmail.h"
#include "dialogkit/TDM_Zip.h"
#include "dialogkit/TMailSender.h"
#include "dialogkit/TfrmGifProgressEx.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "zip/ZipPacker.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <mutex>
#include <set>

using namespace dialogkit::test;
using testsupport::SmtpPeer;

namespace {

// Adds nothing to MailWorld. The tests fill the inherited smtp, com and to records and hand the
// module pointers to them, so set them before sending.
class MailDataModule : public MailWorld {};

TEST_F(MailDataModule, SendsTheLetterTheRecordsDescribe) {
    REQUIRE_SMTP_PEER();
    // The letter is compared with a golden file and its character set can depend on LANG, so the
    // locale is fixed until both letters are out.
    setenv("LANG", "ru_RU.UTF-8", 1);
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    writeFile(sendFolder / "Отчёт.xlsx", std::string(1000, 'r'));
    // Both separators, with and without a space after them, must give three separate recipients.
    to.to = "a@example.org; b@example.org,c@example.org";
    to.copyTo = "boss@example.org";
    // Only the first file has been written. The second path is what makes OnErrorFile fire during
    // the send.
    to.attachments = core::ListToCommaText(
        {(sendFolder / "Отчёт.xlsx").string(), (sendFolder / "gone.xlsx").string()});
    dialogkit::TDM_ByEmail dm(&smtp, &com, &to);
    EXPECT_EQ(com.fromAddress, "reports@example.org");  // lower-cased in the caller's record
    std::vector<std::string> missing;
    // Called while the attachments are read, before the recipient list is made: here GetAddresList
    // gives an empty string, but after the sends it throws InternalError. Two sends with one
    // missing file leave two entries in missing.
    dm.OnErrorFile = [&](dialogkit::TDM_ByEmail& m, const std::string& file) {
        missing.push_back(file);
        EXPECT_EQ(m.GetAddresList(), "");  // not known yet while the attachments are read
    };

    ASSERT_TRUE(dm.MailSend());
    EXPECT_TRUE(dm.MailSend());  // the same instance, a second connection
    unsetenv("LANG");

    const auto got = peer.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_EQ(got[0].from, "reports@example.org");
    // The envelope holds the three addresses of to in their order, then the one of copyTo. The
    // copy is found here only, since the letter's text must not name it.
    EXPECT_EQ(got[0].recipients, (std::vector<std::string>{"a@example.org", "b@example.org",
                                                           "c@example.org", "boss@example.org"}));
    expectGoldenLetter("letter-ru-attachment.eml", got[0].data);
    EXPECT_EQ(got[0].data.find("boss@"), std::string::npos);  // a blind copy is in no header
    EXPECT_EQ(missing, (std::vector<std::string>(2, (sendFolder / "gone.xlsx").string())));
    EXPECT_EQ(dm.LastSMTPError(), 0);
    const auto& log = dm.GetLog();
    const bool loggedMissing = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find(tx(textbank::rstr_msg_ErrorIncorrectFile)) == 0 &&
               l.find("gone.xlsx") != std::string::npos;
    });
    EXPECT_TRUE(loggedMissing);
    EXPECT_THROW(dm.GetAddresList(), core::InternalError);
}

TEST_F(MailDataModule, FailuresAndTheirReplyCodes) {
    REQUIRE_SMTP_PEER();
    to.to = "a@example.org";
    struct Case {
        SmtpPeer::Mode mode;
        int code;
    };
    // A refusal gives the server's own reply code, 550; a dropped connection has no reply to quote
    // and gives -1. Each round points smtp at its new peer before the module is built.
    for (auto [mode, code] : {Case{SmtpPeer::Mode::Reject, 550}, Case{SmtpPeer::Mode::Drop, -1}}) {
        SCOPED_TRACE(code);
        SmtpPeer peer(mode);
        connectTo(peer);
        dialogkit::TDM_ByEmail dm(&smtp, &com, &to);
        try {
            dm.MailSend();
            FAIL() << "the letter went";
        } catch (const dialogkit::EByEmailError& e) {
            // Formatting the text with an empty argument leaves its fixed beginning, and rfind
            // from position 0 matches only at the very start, so this is a "starts with" check.
            EXPECT_EQ(std::string(e.what()).rfind(
                          textbank::format(textbank::rstr_msg_ErrorEMessage, {""}), 0),
                      0u)
                << e.what();
            EXPECT_EQ(dm.GetLog().back().find(e.what()) != std::string::npos, true);
        }
        EXPECT_EQ(dm.LastSMTPError(), code);
        EXPECT_FALSE(dm.IsConnected());
    }

    // Missing settings are told before anything is sent.
    smtp.host = "  ";
    // With authentication on, the login and the password become required too. A host of blanks
    // counts as not set, so three settings are missing at once.
    smtp.authentication = 1;
    dialogkit::TDM_ByEmail dm(&smtp, &com, &to, dialogkit::MailSecurity{});
    try {
        dm.MailSend();
        FAIL();
    } catch (const dialogkit::EByEmailError& e) {
        const std::string m = e.what();
        // One exception has to name the three missing settings together, not just the first one
        // found.
        for (const auto* t : {&textbank::rstr_msg_NotSetSMTPServer, &textbank::rstr_msg_NotSetLogin,
                              &textbank::rstr_msg_NotSetPassword})
            EXPECT_NE(m.find(tx(*t)), std::string::npos) << m;
    }
    // Text made only of separators comes back whole as a single address, not as an empty list. In
    // ordinary lists the parts are split at commas and semicolons and trimmed.
    EXPECT_EQ(dialogkit::TDM_ByEmail::SplitAddresses(";;"), (std::vector<std::string>{";;"}));
    EXPECT_EQ(dialogkit::TDM_ByEmail::SplitAddresses(" a@b.c , d@e.f;g@h.i "),
              (std::vector<std::string>{"a@b.c", "d@e.f", "g@h.i"}));
}

TEST_F(MailDataModule, PasswordComesFromTheSecretStoreAndGoesOnlyInsideTls) {
    REQUIRE_SMTP_PEER();
    // This peer expects the login and password given here and offers STARTTLS. The smtp record
    // carries only the user name, so the password can reach the server only through the settings
    // filled below.
    SmtpPeer peer(SmtpPeer::Mode::StartTls, "ops", "Пароль-42");
    connectTo(peer);
    to.to = "a@example.org";
    smtp.authentication = 1;
    smtp.user = "ops";
    // The password and the CA file go into the settings before the module is built. The CA file is
    // the peer's own, which lets the TLS connection accept its certificate.
    auto s = localSettings();
    s.SetWrd("Пароль-42");
    s.SetSmtpCAFile(SmtpPeer::caFile());
    dialogkit::TDM_ByEmail dm(&smtp, &com, &to);
    ASSERT_TRUE(dm.MailSend());
    ASSERT_EQ(peer.received().size(), 1u);
    EXPECT_TRUE(peer.received()[0].tls);
    EXPECT_EQ(peer.received()[0].login, "ops");

    for (const auto& line : dm.GetLog())
        EXPECT_EQ(line.find("Пароль-42"), std::string::npos) << line;

    // A server that takes a login without TLS gets no password, and the error does not show it.
    SmtpPeer plain(SmtpPeer::Mode::PlainAuth, "ops", "Пароль-42");
    // Only the server changes: the login, the stored password and authentication stay as they
    // were, so the refusal comes from the missing TLS and not from a missing setting.
    connectTo(plain);
    dialogkit::TDM_ByEmail refused(&smtp, &com, &to);
    try {
        refused.MailSend();
        FAIL() << "the password went without TLS";
    } catch (const dialogkit::EByEmailError& e) {
        EXPECT_EQ(std::string(e.what()).find("Пароль-42"), std::string::npos);
    }
    EXPECT_TRUE(plain.received().empty());
    for (const auto& line : refused.GetLog())
        EXPECT_EQ(line.find("Пароль-42"), std::string::npos) << line;
}

TEST_F(MailDataModule, LettersKeepEveryCharacterWhateverTheLocale) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    to.to = "a@example.org";
    // The text goes into the subject, the sender's name, the organisation, the body and the
    // attachment's name.
    const struct {
        const char* lang;
        // Goes into com.charset. When it is empty the locale decides: for the same Cyrillic word
        // ru_RU.UTF-8 gives windows-1251 and C.UTF-8 gives utf-8.
        const char* callerSet;
        const char* text;
        const char* charset;  // what the letter declares
    } cases[] = {
        {"C.UTF-8", "Windows-1251", "ООО \"Процессинг\"", "windows-1251"},  // the caller's holds it
        {"C.UTF-8", "", "Отчёты", "utf-8"},
        {"en_US.UTF-8", "ISO-8859-1", "Отчёты", "utf-8"},
        {"ru_RU.UTF-8", "Windows-1251", "Отчёты € ✓", "utf-8"},  // more than Windows-1251 holds
        {"ru_RU.UTF-8", "", "Отчёты", "windows-1251"},
        {"C.UTF-8", "Windows-1251", "Reports", "iso-8859-1"},  // the default set holds them
    };
    // The declared set must hold the whole text. Plain "Reports" goes out as iso-8859-1 although
    // the caller named Windows-1251; "Отчёты € ✓" falls back to utf-8 because the check mark is
    // not in Windows-1251, though the euro sign is.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.text);
        setenv("LANG", c.lang, 1);
        com.charset = c.callerSet;
        com.fromName = com.organization = to.subject = c.text;
        // The body is passed as comma text, where quotes have a meaning of their own. Without
        // ListToCommaText the quotes in the first case would be read as quoting and not as part of
        // the text.
        to.text = core::ListToCommaText({c.text});
        const auto file = sendFolder / (std::string(c.text) + ".xlsx");
        writeFile(file, "r");
        to.attachments = core::ListToCommaText({file.string()});
        dialogkit::TDM_ByEmail dm(&smtp, &com, &to);
        ASSERT_TRUE(dm.MailSend());
        // One peer collects the letters of the whole loop, so the last one received belongs to the
        // current case.
        const auto letter = readLetter(peer.received().back().data);
        EXPECT_EQ(letter.charset, c.charset);
        for (const auto& text :
             {letter.subject, letter.fromName, letter.organization, core::trim(letter.body)})
            EXPECT_EQ(text, c.text);
        EXPECT_EQ(letter.fileNames, (std::vector<std::string>{std::string(c.text) + ".xlsx"}));
    }
    unsetenv("LANG");
}

TEST_F(MailDataModule, AttachmentNamesAreQuotedAndOnlyNames) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    const struct {
        // On Linux the quote and the backslash are ordinary characters in a file name, so these
        // are real files lying directly in the send folder.
        const char* file;
        // The name the recipient must read back. Quotes survive as they are, and a name that
        // imitates a second filename parameter stays one name; backslashes become underscores, so
        // "..\..\evil.exe" arrives as ".._.._evil.exe".
        const char* shown;
    } cases[] = {
        {"r\"; filename=\"evil.exe", "r\"; filename=\"evil.exe"},
        {"..\\..\\evil.exe", ".._.._evil.exe"},
        {"Отчёт \"Итог\".xlsx", "Отчёт \"Итог\".xlsx"},
        {"Итог\\декабрь.xlsx", "Итог_декабрь.xlsx"},
    };
    std::vector<std::string> files, shown;
    for (const auto& c : cases) {
        // Each file contains its own name, so the contents check below also shows that the
        // attachments kept the order of the list.
        writeFile(sendFolder / c.file, c.file);
        files.push_back((sendFolder / c.file).string());
        shown.push_back(c.shown);
    }
    to.to = "a@example.org";
    to.attachments = core::ListToCommaText(files);
    dialogkit::TDM_ByEmail dm(&smtp, &com, &to);
    ASSERT_TRUE(dm.MailSend());
    const auto letter = readLetter(peer.received().at(0).data);
    EXPECT_EQ(letter.fileNames, shown);
    // Must stop the test on a mismatch, since the loop below indexes the attachments by the number
    // of cases.
    ASSERT_EQ(letter.attachments.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(letter.attachments[i], cases[i].file) << "the contents stay the file's";
}

TEST_F(MailDataModule, ZipPackerKeepsItsCountsAndWarnsOfAVanishedArchive) {
    writeFile(sendFolder / "a@b.c" / "2026-12-01" / "r1.xlsx", "one");
    writeFile(sendFolder / "a@b.c" / "r2.xlsx", "two");
    dialogkit::TDM_Zip z;
    // -1 means nothing has been packed yet, which keeps it apart from an archive with no files.
    EXPECT_EQ(z.fileCount(), -1);
    const auto archive = (sendFolder / "Reports.zip").string();
    ASSERT_TRUE(z.PackFiles(sendFolder.string(),
                            {(sendFolder / "a@b.c" / "2026-12-01" / "r1.xlsx").string(),
                             (sendFolder / "a@b.c" / "r2.xlsx").string()},
                            archive));
    EXPECT_EQ(z.fileCount(), 2);
    // The list gives the full source paths in the order they were passed, not the names used
    // inside the archive.
    EXPECT_EQ(core::CommaTextToList(z.packedFiles()),
              (std::vector<std::string>{(sendFolder / "a@b.c/2026-12-01/r1.xlsx").string(),
                                        (sendFolder / "a@b.c/r2.xlsx").string()}));
    // A source file that does not exist makes PackFiles throw. The message starts with the text
    // about creating the archive and then names the archive in quotes.
    try {
        z.PackFiles(sendFolder.string(), {(sendFolder / "none.xlsx").string()}, archive);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      tx(textbank::rstr_msg_ErrorWhileCreateOutArchFile) + " \"" + archive, 0),
                  0u)
            << e.what();
    }
}

// --- the background sender ---

class MailSender : public MailWorld {
protected:
    // The sender's own settings, then the sender with its log window, started.
    QPointer<dialogkit::TfrmGifProgressEx> start(const framework::TMailTasks& tasks,
                                                 const std::string& archive) {
        // The sender is handed on to showMailSender, and the test keeps no pointer to it. Scale
        // and observer have to be set first, because showMailSender starts it.
        auto* sender = new dialogkit::TMailSender(tasks, smtp, com, to, archive);
        // Makes the real waits 1000 times shorter, while the observer still gets the full length:
        // a 30000 ms pause takes about 30 ms. Three of them unscaled would outlast the 60 seconds
        // of waitFinished.
        sender->setPauseScale(1000);
        // The sender reports its pauses while the test may be reading them, hence the lock here
        // and in pausesMade.
        sender->setPauseObserver([this](long long ms) {
            std::lock_guard lock(pauseLock);
            pauses.push_back(ms);
        });
        return dialogkit::showMailSender(sender);
    }
    // qWaitFor keeps the event loop running, which the window needs to receive log lines and the
    // end of the sender. A timeout leaves only this helper, and the calling test goes on.
    static void waitFinished(dialogkit::TfrmGifProgressEx* w) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isFinished(); }, 60000));
    }
    static std::string logOf(dialogkit::TfrmGifProgressEx* w) {
        return w->logView()->toPlainText().toStdString();
    }
    std::vector<long long> pausesMade() {
        std::lock_guard lock(pauseLock);
        return pauses;
    }
    framework::TMailTasks addressTasks(std::initializer_list<const char*> addresses) {
        framework::TMailTasks tasks;
        for (const char* a : addresses) {
            const auto f1 = sendFolder / a / "2026-12-01" / "Баланс.xlsx";
            const auto f2 = sendFolder / a / "2026-12-01" / "Карты.xlsx";
            writeFile(f1, std::string("balance of ") + a);
            writeFile(f2, std::string("cards of ") + a);
            tasks.emplace_back(
                a, framework::TStringObject(core::ListToCommaText({f1.string(), f2.string()})));
        }
        return tasks;
    }

    // A sender in a process of its own over this world's settings, trash and send folder.
    std::unique_ptr<QProcess> childSender(const framework::TMailTasks& tasks, int port,
                                          const std::string& stop) {
        // The order must match what MailSenderChild reads: root, port, archive, stop, then the
        // tasks. It splits a task at the first "=", so an address must not contain one.
        QStringList args{QString::fromStdString(root.string()), QString::number(port),
                         QString::fromStdString((sendFolder / "Reports.zip").string()),
                         QString::fromStdString(stop)};
        for (const auto& t : tasks) args << QString::fromStdString(t.first + "=" + t.second.text());
        fs::create_directories(root / "tmp");
        auto env = QProcessEnvironment::systemEnvironment();
        // Gives the child a temporary folder inside this test's root, so what a killed child
        // leaves there stays apart from the system's. The folder has to exist before the start.
        env.insert("TMPDIR", QString::fromStdString((root / "tmp").string()));
        // The returned pointer owns the process: destroying a QProcess kills a child that is still
        // running, so a held sender does not outlive a failed test.
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(env);
        child->start(TESS_MAIL_SENDER_CHILD, args);
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }
    // The names and sizes of the entries of a letter's zip attachment.
    std::map<std::string, std::uint64_t> zipEntriesOf(const std::string& letterData) {
        const auto letter = readLetter(letterData);
        EXPECT_EQ(letter.attachments.size(), 1u);
        // The check above only records a failure, as ASSERT cannot be used in a function that
        // returns a value. This return keeps the index below within range.
        if (letter.attachments.empty()) return {};
        // Each call overwrites this file and leaves it in place; the unzip check in the next test
        // reads the one written last.
        const auto file = root / "received.zip";
        writeFile(file, letter.attachments[0]);
        std::map<std::string, std::uint64_t> entries;
        for (const auto& e : zipfile::listEntries(file)) entries[e.name] = e.size;
        return entries;
    }
    std::vector<fs::path> filesBelow(const fs::path& folder) {
        std::vector<fs::path> out;
        // With an error code a folder that does not exist gives an empty list and no exception.
        // The order of the paths is unspecified, so compare only counts, emptiness or a single
        // file.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            if (e.is_regular_file()) out.push_back(e.path());
        return out;
    }

    // Guards pauses, which the observer fills while a sender runs.
    std::mutex pauseLock;
    std::vector<long long> pauses;
};

TEST_F(MailSender, FilesOfOneNameAllArriveUnderNamesOfTheirOwn) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    const fs::path client = sendFolder / "a@example.org";
    const struct {
        fs::path file;
        const char* entry;
    } cases[] = {
        // Every file under its bare name, never the send folder's paths.
        {root / "elsewhere" / "1" / "Отчёт.xlsx", "Отчёт.xlsx"},
        {root / "elsewhere" / "2" / "Отчёт.xlsx", "Отчёт (2).xlsx"},
        {client / "REPORT.xlsx", "REPORT.xlsx"},
        {client / "report.xlsx", "report (2).xlsx"},  // one to Windows' eyes
        {client / "..\\..\\evil.xlsx", ".._.._evil.xlsx"},
    };
    std::vector<std::string> files;
    std::map<std::string, std::uint64_t> expected;
    for (const auto& c : cases) {
        // The sizes run from 1 to 5 bytes, so the map shows which file got which name: "Отчёт
        // (2).xlsx" must be the 2-byte file and "report (2).xlsx" the 4-byte one.
        const std::string contents(files.size() + 1, 'x');  // each file a size of its own
        writeFile(c.file, contents);
        files.push_back(c.file.string());
        expected[c.entry] = contents.size();
    }
    // Six paths are passed but five entries expected. The repeat is recognised by its path; two
    // different files of one name are both kept.
    files.push_back(files.front());  // a file listed twice goes in once
    auto window = start({{"a@example.org", framework::TStringObject(core::ListToCommaText(files))}},
                        (sendFolder / "Reports.zip").string());
    waitFinished(window);
    ASSERT_EQ(peer.received().size(), 1u) << logOf(window);
    EXPECT_EQ(zipEntriesOf(peer.received()[0].data), expected);
    // The archive is named after the first report, with how many more it carries.
    EXPECT_EQ(readLetter(peer.received()[0].data).fileNames,
              std::vector<std::string>{"Отчёт и еще 3.zip"});

    // Unzip on Linux shows the Cyrillic names as they are.
    QProcess unzip;
    // Reads the archive that zipEntriesOf has just saved, so it must come after that call. The -Z1
    // option prints one entry name per line.
    unzip.start("unzip", {"-Z1", QString::fromStdString((root / "received.zip").string())});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QStringList listed =
        QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(listed.contains("Отчёт.xlsx")) << listed.join(",").toStdString();
    EXPECT_TRUE(listed.contains("Отчёт (2).xlsx")) << listed.join(",").toStdString();
    window->close();
}

TEST_F(MailSender, OneSenderPerSendFolderAmongProcessesAndAnArchiveOfItsOwnPerLetter) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    // Occupies the very path handed to the senders as their archive. It has to come through
    // unchanged, so the letters' archives must be built somewhere else.
    writeFile(sendFolder / "Reports.zip", "another program's archive");
    const auto tasks = addressTasks({"a@example.org", "b@example.org", "c@example.org"});
    // The child sends the first letter, finishes with its files and then waits while still holding
    // the sender, which gives a steady moment to try a second one.
    auto first = childSender(tasks, peer.port(), "hold:0:done");
    std::string said;
    // The log goes to the same output as HOLD and may arrive in pieces, so the text is gathered
    // until the word is complete.
    while (said.find("HOLD") == std::string::npos) {
        ASSERT_TRUE(first->waitForReadyRead(60000)) << said;
        said += first->readAllStandardOutput().toStdString();
    }

    // The user's second program over the same send folder is refused while the first sends.
    auto second = start(tasks, (sendFolder / "Reports.zip").string());
    // Checked without waiting: a refused sender is already finished when its window is returned.
    EXPECT_TRUE(second->isFinished());
    EXPECT_NE(logOf(second).find(tx(textbank::rstr_msg_SenderAlreadyRunning)), std::string::npos);
    second->close();
    EXPECT_EQ(peer.received().size(), 1u);
    // The child is killed without a chance to clean up, so its hold on the send folder must end
    // with the process itself.
    first->kill();
    first->waitForFinished();

    // Once the first is gone the next sends the rest; every client got its own files once.
    auto next = start(tasks, (sendFolder / "Reports.zip").string());
    waitFinished(next);
    const auto got = peer.received();
    ASSERT_EQ(got.size(), 3u) << logOf(next);
    for (const auto& letter : got) {
        ASSERT_EQ(letter.recipients.size(), 1u);
        // The client's own two files, under their bare names: their sizes tell whose they are.
        const std::string& client = letter.recipients[0];
        const std::map<std::string, std::uint64_t> own = {
            {"Баланс.xlsx", std::string("balance of " + client).size()},
            {"Карты.xlsx", std::string("cards of " + client).size()}};
        EXPECT_EQ(zipEntriesOf(letter.data), own) << client;
    }
    EXPECT_EQ(readFile(sendFolder / "Reports.zip"), "another program's archive");
    EXPECT_EQ(filesBelow(sendFolder), (std::vector<fs::path>{sendFolder / "Reports.zip"}));
    next->close();
}

// Five senders run one after another over the same six tasks, four of them killed on the way.
// Together they must deliver six letters, one for each address, and leave twelve files in the
// trash.
TEST_F(MailSender, AKilledSenderNeitherSendsTwiceNorLoses) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    const auto tasks = addressTasks({"a@example.org", "b@example.org", "c@example.org",
                                     "d@example.org", "e@example.org", "f@example.org"});
    // Killed after the server took a letter, after its files moved, and twice in a row; then a
    // sender that ends.
    for (const char* stop :
         {"kill:0:accepted", "kill:1:done", "kill:3:accepted", "kill:4:accepted", "none"}) {
        SCOPED_TRACE(stop);
        // Each child gets the whole list, so the task number in the stop counts from its start
        // even when earlier letters are out. The runs send a; b; c and d; e; and last f. A letter
        // accepted just before a kill must not be sent again.
        auto child = childSender(tasks, peer.port(), stop);
        ASSERT_TRUE(child->waitForFinished(60000));
        // A crash exit shows that the child reached its stop and killed itself; if it missed the
        // step it would end normally and the check would fail.
        EXPECT_EQ(child->exitStatus() == QProcess::CrashExit, std::string(stop) != "none");
    }
    // Multisets keep repeats, so a letter sent twice shows up as clearly as a lost one.
    std::multiset<std::string> recipients;
    for (const auto& letter : peer.received()) recipients.insert(letter.recipients.at(0));
    std::multiset<std::string> expected;
    for (const auto& t : tasks) expected.insert(t.first);
    EXPECT_EQ(recipients, expected);
    EXPECT_TRUE(filesBelow(sendFolder).empty());
    EXPECT_EQ(filesBelow(root / "data" / "Trash" / "files").size(), 2 * tasks.size());
    EXPECT_TRUE(filesBelow(root / "user" / "MailSent").empty());
}

TEST_F(MailSender, PacksSendsAndMovesTheSentFilesToTheTrash) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    auto window = start(addressTasks({"a@example.org", "b@example.org"}),
                        (sendFolder / "Reports.zip").string());
    waitFinished(window);
    const std::string log = logOf(window);

    const auto got = peer.received();
    ASSERT_EQ(got.size(), 2u) << log;
    EXPECT_EQ(got[1].recipients, (std::vector<std::string>{"b@example.org"}));
    // Each letter's archive is named after the two reports it carries.
    EXPECT_EQ(readLetter(got[0].data).fileNames, std::vector<std::string>{"Баланс и Карты.zip"});
    // Sent files went to the trash, the folders they left empty are gone, the send folder and
    // the archive's place stay clean.
    EXPECT_TRUE(fs::exists(trashed("Баланс.xlsx")));
    // The client's folder goes once its files are moved, but the send folder itself must remain,
    // even when empty.
    EXPECT_FALSE(fs::exists(sendFolder / "a@example.org"));
    EXPECT_FALSE(fs::exists(sendFolder / "Reports.zip"));
    EXPECT_TRUE(fs::exists(sendFolder));
    EXPECT_EQ(window->progressBar()->value(), 100);
    EXPECT_NE(log.find(tx(textbank::rstr_TotalTasksToSend) + ": 2"), std::string::npos) << log;
    EXPECT_NE(log.find(tx(textbank::rstr_msg_FilesInArchive) + " \"Баланс и Карты.zip\": 2 " +
                       tx(textbank::rstr_msg_Items)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(tx(textbank::rstr_msg_AbortByUser)), std::string::npos);
    // Once the sender has ended, only Close is offered.
    EXPECT_TRUE(window->closeButton()->isVisible());
    EXPECT_FALSE(window->cancelButton()->isVisible());
    // One pause lies between the two letters and none follows the last. The observer hears of it
    // even when its length is 0.
    EXPECT_EQ(pausesMade(),
              (std::vector<long long>{0}));  // LettersCount 1, SessionInterval 0: no real pause
    keepPicture(window, "dialogkit-mail-log");
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    // Closing the window of a finished sender deletes it, which the QPointer shows by turning
    // null. That can take a few turns of the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

TEST_F(MailSender, RetriesNetworkFailuresButNotRefusals) {
    REQUIRE_SMTP_PEER();
    struct Case {
        SmtpPeer::Mode mode;
        int sendErrorCount;
        // Each try opens a connection of its own, so this counts the tries.
        int connections;
        std::vector<long long> pauses;
    };
    const Case cases[] = {
        {SmtpPeer::Mode::Drop, 3, 3, {30000, 30000, 30000}},  // a pause after every failed try
        {SmtpPeer::Mode::Reject, 3, 1, {}},                   // 550: once, no pause
        {SmtpPeer::Mode::Drop, 0, 1, {30000}},                // 0 means one try
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connections);
        // Written before the sender is built, so that it works with this round's number of tries.
        localSettings().SetSendErrorCount(c.sendErrorCount);
        // Needs no lock, as the sender of the round before has finished and nothing else adds
        // pauses.
        pauses.clear();
        SmtpPeer peer(c.mode);
        connectTo(peer);
        auto tasks = addressTasks({"a@example.org"});
        auto window = start(tasks, (sendFolder / "Reports.zip").string());
        waitFinished(window);
        EXPECT_EQ(peer.connections(), c.connections) << logOf(window);
        // These are the unscaled lengths. The pause follows the last failed try as well, so three
        // tries give three pauses and a single one gives one.
        EXPECT_EQ(pausesMade(), c.pauses);
        // Nothing is deleted unless sent.
        for (const auto& f : core::CommaTextToList(tasks[0].second.text()))
            EXPECT_TRUE(fs::exists(f)) << f;
        EXPECT_FALSE(fs::exists(sendFolder / "Reports.zip"));
        const std::string log = logOf(window);
        EXPECT_NE(
            log.find(tx(textbank::rstr_msg_IncorrectAddressesRecievers) + ":\n\ta@example.org"),
            std::string::npos)
            << log;
        window->close();
    }
}

TEST_F(MailSender, CancelledQueueKeepsTheUnsentFilesForTheNextStart) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    auto s = localSettings();
    // A session of one letter puts the pause right after the first. The interval is in minutes: 60
    // gives the 3600000 ms expected below.
    s.SetLettersCount(1);
    s.SetSessionInterval(60);  // an hour between letters: the user cancels meanwhile
    auto tasks = addressTasks({"a@example.org", "b@example.org"});
    // Built here and not through start, whose pause scale would cut the hour to 3.6 seconds and
    // could let the second letter go before the cancel.
    auto* sender =
        new dialogkit::TMailSender(tasks, smtp, com, to, (sendFolder / "Reports.zip").string());
    sender->setPauseObserver([this](long long ms) {
        std::lock_guard lock(pauseLock);
        pauses.push_back(ms);
    });
    QPointer<dialogkit::TfrmGifProgressEx> window = dialogkit::showMailSender(sender);
    // The first reported pause means that the first letter is out and the second not begun, the
    // moment at which the cancel has to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pausesMade().size() == 1u; }, 30000));
    EXPECT_EQ(pausesMade()[0], 3600000);
    // The answer must be ready before the click, because Cancel asks the user to confirm.
    messages.boxes->answers = {true};
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    // The real pause lasts an hour and this wait a minute, so it passes only if the cancel breaks
    // the pause off.
    waitFinished(window);
    const std::string log = logOf(window);
    EXPECT_NE(log.find(tx(textbank::rstr_msg_AbortByUser)), std::string::npos) << log;
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].text, tx(textbank::rstr_cnf_DelJobsNotDelReports));
    EXPECT_EQ(peer.received().size(), 1u);
    EXPECT_FALSE(fs::exists(sendFolder / "a@example.org"));
    for (const auto& f : core::CommaTextToList(tasks[1].second.text()))
        EXPECT_TRUE(fs::exists(f)) << f;
    window->close();

    // The next start sends what was left.
    s.SetSessionInterval(0);
    // Only the unsent task is passed, with the interval back at 0. Its letter brings the peer's
    // count from one to two.
    auto next = start({tasks[1]}, (sendFolder / "Reports.zip").string());
    waitFinished(next);
    EXPECT_EQ(peer.received().size(), 2u);
    EXPECT_FALSE(fs::exists(sendFolder / "b@example.org"));
}

TEST_F(MailSender, OneSenderAtATime) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    // An hour here, which the scale in start turns into about 3.6 seconds. The steps up to the
    // cancel must fit into that time, or the second letter goes out and the count at the end is
    // wrong.
    localSettings().SetSessionInterval(60);
    auto first = start(addressTasks({"a@example.org", "b@example.org"}),
                       (sendFolder / "Reports.zip").string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pausesMade().size() == 1u; }, 30000));

    // Another archive and another client make no difference: a second sender is refused as long as
    // the first one runs, even inside its pause.
    auto second = start(addressTasks({"c@example.org"}), (sendFolder / "Other.zip").string());
    EXPECT_TRUE(second->isFinished());
    EXPECT_NE(logOf(second).find(tx(textbank::rstr_msg_SenderAlreadyRunning)), std::string::npos);
    EXPECT_TRUE(second->closeButton()->isVisible());
    EXPECT_FALSE(second->cancelButton()->isVisible());
    second->close();

    // The running one cannot be closed; cancelled, it ends.
    first->close();
    EXPECT_FALSE(first.isNull());
    messages.boxes->answers = {true};
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    waitFinished(first);
    EXPECT_EQ(peer.received().size(), 1u);
    // The refused sender must leave its files where they were, ready for a later start.
    EXPECT_TRUE(fs::exists(sendFolder / "c@example.org"));
    first->close();
}

// Needs no server: connectTo is not called, so the SMTP host stays unset and is one of the two
// errors expected.
TEST_F(MailSender, MissingSettingsSendNothing) {
    auto tasks = addressTasks({"a@example.org"});
    // A blank address counts as not set. Both errors must be in the log, so the check does not
    // stop at the first.
    com.fromAddress = " ";
    auto window = start(tasks, (sendFolder / "Reports.zip").string());
    waitFinished(window);
    const std::string log = logOf(window);
    EXPECT_NE(log.find("ERROR: " + tx(textbank::rstr_msg_SenderAddressNotSet1)), std::string::npos)
        << log;
    EXPECT_NE(log.find("ERROR: " + tx(textbank::rstr_msg_NotSetSMTPServer)), std::string::npos)
        << log;
    for (const auto& f : core::CommaTextToList(tasks[0].second.text())) EXPECT_TRUE(fs::exists(f));
    window->close();
}

}  // namespace
