// The synchronous sending behind ISendFilesByEMail_001, against a real SMTP server, and its
// entry in Dialogkit.so.

#include "MailTestSupport.h"

#include "dialogkit/EntryBoundary.h"
#include "dialogkit/TGIFFrm.h"
#include "dialogkit/TSendingFilesByEMail.h"

#include "framework/ISendFilesByEMail.h"
#include "framework/LibraryBinding.h"

#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QTest>
#include <QTimer>

using namespace dialogkit::test;
using testsupport::SmtpPeer;

namespace {

// The list must not be null; the test gets one newline-separated string to search in.
std::string joined(const QStringList* list) {
    return list->join('\n').toStdString();
}

// Calls go through the interface, while the raw pointer to the same object serves for what the
// tests ask of the class itself: the pause scale and the progress window.
class MailComponent : public MailWorld {
protected:
    // A component held through its interface, as a caller holds it.
    framework::InterfacePtr<framework::ISendFilesByEMail_001> make(bool pack, bool remove) {
        component = new dialogkit::TSendingFilesByEMail(smtp, com, to, pack, remove);
        // A scale of 1 means pauses of real length, as the Esc test needs; 1000 spares the other
        // tests the wait.
        component->setPauseScale(1000);
        return framework::InterfacePtr<framework::ISendFilesByEMail_001>(
            static_cast<framework::ISendFilesByEMail_001*>(
                component->queryInterface(framework::ISendFilesByEMail_001::IID)));
    }
    // Writes one file in a date folder and one directly below the address, so both depths are
    // covered. The files are written anew on each call, and a test may call it again for the same
    // address. The result is the comma text that SendFiles takes.
    std::string reportFiles(const char* address) {
        const auto f1 = sendFolder / address / "2026-12-01" / "Баланс.xlsx";
        const auto f2 = sendFolder / address / "Карты.xlsx";
        writeFile(f1, "balance");
        writeFile(f2, "cards");
        return core::ListToCommaText({f1.string(), f2.string()});
    }

    // Null until make() runs; a test that gets its sender from the library leaves it so.
    dialogkit::TSendingFilesByEMail* component = nullptr;
};

TEST_F(MailComponent, SendsPackedLettersAndMovesTheSentFilesToTheTrash) {
    REQUIRE_SMTP_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    // The server's settings have to be in place before make(), which hands smtp to the component.
    connectTo(peer);
    auto sending = make(true, true);
    sending->SetText((sendFolder / "Reports.zip").string().c_str());
    ASSERT_TRUE(sending->SendFiles("a@example.org", reportFiles("a@example.org").c_str()));
    ASSERT_TRUE(sending->SendFilesEx("b@example.org", reportFiles("b@example.org").c_str(),
                                     "\"Текст\"", "boss@example.org"));
    const auto got = peer.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].data.find("filename=\"Reports.zip\""), std::string::npos);
    // The last argument of SendFilesEx joins the envelope as a second recipient, after the main
    // one.
    EXPECT_EQ(got[1].recipients, (std::vector<std::string>{"b@example.org", "boss@example.org"}));
    EXPECT_TRUE(fs::exists(trashed("Карты.xlsx")));
    // The date and address folders are emptied by the move and go too, and so does the archive
    // built for the letter. The send folder above them stays.
    EXPECT_FALSE(fs::exists(sendFolder / "a@example.org"));
    EXPECT_FALSE(fs::exists(sendFolder / "Reports.zip"));
    EXPECT_TRUE(fs::exists(sendFolder));
    const std::string summary = joined(sending->GetSummary());
    // rfind with position 0 asks whether the summary starts with this text. Both sends went
    // through one component, so its count is 2 and the second task is numbered 0002.
    EXPECT_EQ(
        summary.rfind(std::string(42, '*') + "\n" + tx(textbank::rstr_TotalTasksToSend) + ": 2", 0),
        0u)
        << summary;
    EXPECT_NE(summary.find(tx(textbank::rstrTask) + " 0002 "), std::string::npos) << summary;
    EXPECT_NE(joined(sending->GetLogList()).find(tx(textbank::rstr_msg_DeletingFilesToBasket)),
              std::string::npos);
}

// No server is needed: both letters fail while they are being prepared.
TEST_F(MailComponent, LettersThatCannotBePreparedFail) {
    auto sending = make(false, true);
    // No archive name, even without packing.
    EXPECT_FALSE(sending->SendFiles("a@example.org", reportFiles("a@example.org").c_str()));
    EXPECT_NE(joined(sending->GetLogList()).find(tx(textbank::rstr_msg_NotSetNameForArchive)),
              std::string::npos);
    // With the archive name set, the empty recipient is what remains to refuse the next letter.
    sending->SetText((sendFolder / "Reports.zip").string().c_str());
    EXPECT_FALSE(sending->SendFilesEx("", reportFiles("a@example.org").c_str(), "", ""));
    EXPECT_NE(joined(sending->GetLogList()).find(tx(textbank::rstr_msg_ReceiveAddressNotSet)),
              std::string::npos);
    const std::string summary = joined(sending->GetSummary());
    EXPECT_NE(summary.find(tx(textbank::rstr_NotExecuted)), std::string::npos) << summary;
    // The summary repeats the logged message in quotes as the reason, so the same text is looked
    // for in both places.
    EXPECT_NE(
        summary.find(textbank::format(textbank::rstr_fmt_Reason,
                                      {"\"" + tx(textbank::rstr_msg_ReceiveAddressNotSet) + "\""})),
        std::string::npos)
        << summary;
    // Send keeps the failure for the thread instead of throwing across the boundary.
    to.to = "a@example.org";
    to.attachments = "";
    EXPECT_FALSE(sending->Send());
    EXPECT_NE(dialogkit::lastError(), nullptr);
}

TEST_F(MailComponent, RefusalIsOneTryAndEscEndsThePause) {
    REQUIRE_SMTP_PEER();
    {
        SmtpPeer peer(SmtpPeer::Mode::Reject);
        connectTo(peer);
        auto sending = make(false, true);
        sending->SetText((sendFolder / "Reports.zip").string().c_str());
        const std::string files = reportFiles("a@example.org");
        EXPECT_FALSE(sending->SendFiles("a@example.org", files.c_str()));
        // A refusal is final: a second try would show up as a second connection.
        EXPECT_EQ(peer.connections(), 1);
        // Removal was asked for, yet the files stay, because the letter did not go.
        for (const auto& f : core::CommaTextToList(files)) EXPECT_TRUE(fs::exists(f));
    }
    SmtpPeer peer(SmtpPeer::Mode::Drop);
    connectTo(peer);
    auto sending = make(false, true);
    component->setPauseScale(1);  // a real pause of 30 s, ended by Esc
    sending->SetText((sendFolder / "Reports.zip").string().c_str());
    // SendFiles returns only when the sending is over, so the key press has to be scheduled
    // beforehand; it arrives through the events handled during the pause. With the window as the
    // timer's context, the press is dropped if the window is already gone.
    QTimer::singleShot(300, component->progressWindow(),
                       [w = component->progressWindow()] { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(sending->SendFiles("a@example.org", reportFiles("a@example.org").c_str()));
    // A count of 1 shows that Esc ended the pause before another try.
    EXPECT_EQ(peer.connections(), 1);
    const std::string summary = joined(sending->GetSummary());
    // The summary must end with the abort message, so just its tail of that length is compared.
    EXPECT_EQ(summary.substr(summary.size() - tx(textbank::rstr_msg_AbortByUser).size()),
              tx(textbank::rstr_msg_AbortByUser));
}

TEST_F(MailComponent, ObtainedThroughTheLibrary) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    EXPECT_NE(framework::Dialogkit().find("_GetIntSendFilesByEMail"), nullptr);
    // Goes through the exported entry instead of constructing the class, so this also covers the
    // binding that passes the arguments on.
    auto sending = framework::_GetIntSendFilesByEMail_A(smtp, com, to, false, false);
    ASSERT_TRUE(sending);
    sending->SetText("  /tmp/x.zip ");
    std::string name;
    sending->GetText(&name);
    // The blanks around the name are trimmed when it is set.
    EXPECT_EQ(name, "/tmp/x.zip");
}

}  // namespace
