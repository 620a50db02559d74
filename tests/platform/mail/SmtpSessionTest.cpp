/*
 * Sends letters through mail::SmtpSession to a test server, SmtpPeer, and checks what arrived
 * there as well as the errors the sender got. A test builds its settings from the running peer,
 * sends, and then asks the peer for letters, logins and connections. Failures are told apart by
 * the stage they happened in and by the reply code at the start of their text.
 */
#include "MailTestUtil.h"
#include "SmtpPeer.h"

#include "mail/MimeWriter.h"
#include "mail/SmtpReply.h"
#include "mail/SmtpSession.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SmtpPeer;

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and let the test go on without a server.
#define REQUIRE_PEER() \
    if (!SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed"

// The port must come from the running peer, and its CA file lets the TLS certificate check
// succeed.
mail::SmtpSettings settingsFor(const SmtpPeer& peer) {
    mail::SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = peer.port();
    s.caFile = SmtpPeer::caFile();
    s.connectTimeoutSeconds = 10;
    s.stallSeconds = 20;
    return s;
}

std::string letter() {
    mail::MimeMessage m;
    m.fromAddress = "ops@example.org";
    m.subject = "Report";
    m.to = {"a@example.org"};
    // A line with a single dot would end the letter in SMTP unless the sender doubles it. It
    // travels as ".." and "..two dots" as "...two dots", and the receiver takes one dot off again.
    m.bodyLines = {"Hello", ".", "..two dots"};
    m.date = 1800000000;
    return mail::writeMime(m);
}

TEST(SmtpSession, DeliversTheBytesAndTheEnvelope) {
    REQUIRE_PEER();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    std::vector<mail::SmtpStatus> statuses;
    int begun = 0, ended = 0;
    mail::SmtpEvents events{[&](mail::SmtpStatus s) { statuses.push_back(s); }, [&] { ++begun; },
                            [&] { ++ended; }};
    const std::string bytes = letter();
    mail::SmtpSession::send(settingsFor(peer), "ops@example.org",
                            {"a@example.org", "hidden@example.org"}, bytes, events);
    // Sent without events, so the counts and statuses below belong to the first letter.
    mail::SmtpSession::send(settingsFor(peer), "ops@example.org", {"b@example.org"}, bytes);

    const auto got = peer.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].data, bytes);  // lines that start with a dot arrive as they were
    EXPECT_EQ(got[0].from, "ops@example.org");
    EXPECT_EQ(got[0].recipients, (std::vector<std::string>{"a@example.org", "hidden@example.org"}));
    EXPECT_FALSE(got[0].tls);
    EXPECT_EQ(peer.connections(), 2);  // one connection per letter
    using S = mail::SmtpStatus;
    EXPECT_EQ(statuses, (std::vector<S>{S::Resolving, S::Connecting, S::Connected, S::Disconnecting,
                                        S::Disconnected}));
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
}

TEST(SmtpSession, LogsInOnlyInsideTls) {
    REQUIRE_PEER();
    {
        SmtpPeer peer(SmtpPeer::Mode::StartTls);
        auto s = settingsFor(peer);
        s.useAuth = true;
        s.user = "ops";
        s.password = "s3cret";
        // The peer offers TLS through STARTTLS, and the login must wait until the connection is
        // encrypted.
        mail::SmtpSession::send(s, "ops@example.org", {"a@example.org"}, letter());
        const auto got = peer.received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].tls);
        EXPECT_EQ(got[0].login, "ops");

        // A certificate nobody vouches for is refused.
        s.caFile = "/dev/null";
        EXPECT_THROW(mail::SmtpSession::send(s, "ops@example.org", {"a@example.org"}, letter()),
                     mail::SmtpError);
        // Still the one letter from before: the failed check stopped the second.
        EXPECT_EQ(peer.received().size(), 1u);
    }
    {
        // A server that offers a login but no TLS gets no password unless that is allowed.
        SmtpPeer peer(SmtpPeer::Mode::PlainAuth);
        auto s = settingsFor(peer);
        s.useAuth = true;
        s.user = "ops";
        s.password = "s3cret";
        try {
            mail::SmtpSession::send(s, "ops@example.org", {"a@example.org"}, letter());
            FAIL() << "the password went out without TLS";
        } catch (const mail::SmtpError& e) {
            // The refusal belongs to the connect stage, before the letter is handed over. Its text
            // names TLS as the cause but must not repeat the password.
            EXPECT_EQ(e.stage(), mail::SmtpStage::Connect);
            EXPECT_NE(e.text().find("TLS"), std::string::npos) << e.text();
            EXPECT_EQ(e.text().find("s3cret"), std::string::npos);
        }
        EXPECT_TRUE(peer.received().empty());
        // With this set, the same letter and login go through unencrypted.
        s.allowPlainPassword = true;
        mail::SmtpSession::send(s, "ops@example.org", {"a@example.org"}, letter());
        ASSERT_EQ(peer.received().size(), 1u);
        EXPECT_EQ(peer.received()[0].login, "ops");
    }
}

TEST(SmtpSession, RefusalAndDroppedConnection) {
    REQUIRE_PEER();
    struct Case {
        SmtpPeer::Mode mode;
        int code;
    };
    // A rejecting server's reply puts 550 at the start of the error text. A dropped connection
    // leaves no reply to quote, so the code is -1, yet both fail in the send stage.
    for (auto [mode, code] : {Case{SmtpPeer::Mode::Reject, 550}, Case{SmtpPeer::Mode::Drop, -1}}) {
        SCOPED_TRACE(code);
        SmtpPeer peer(mode);
        try {
            mail::SmtpSession::send(settingsFor(peer), "ops@example.org", {"a@example.org"},
                                    letter());
            FAIL() << "the delivery did not fail";
        } catch (const mail::SmtpError& e) {
            EXPECT_EQ(mail::replyCodeOf(e.text()), code) << e.text();
            EXPECT_EQ(e.stage(), mail::SmtpStage::Send) << e.text();
        }
        EXPECT_TRUE(peer.received().empty());
    }
    // Nobody listening.
    mail::SmtpSettings closed;
    closed.host = "127.0.0.1";
    // The connection to this port is expected to be refused, which ends in the connect stage with
    // no reply code.
    closed.port = 1;
    try {
        mail::SmtpSession::send(closed, "ops@example.org", {"a@example.org"}, letter());
        FAIL();
    } catch (const mail::SmtpError& e) {
        EXPECT_EQ(e.stage(), mail::SmtpStage::Connect);
        EXPECT_EQ(mail::replyCodeOf(e.text()), -1);
    }
}

TEST(SmtpSession, RefusesTextsThatWouldChangeTheCommands) {
    mail::SmtpSettings s;
    s.host = "127.0.0.1";
    // Placed between angle brackets, the first text would end its command at ">" and add a second
    // recipient command on the next line. Blanks, an empty address and a stray "<" are refused as
    // well.
    for (const char* address : {"a@b.c>\r\nRCPT TO:<x@y.z", "a b@c.d", "", "a<b@c.d"}) {
        SCOPED_TRACE(address);
        // The same text is tried as sender and as recipient, since both end up in commands.
        EXPECT_THROW(mail::SmtpSession::send(s, address, {"a@b.c"}, "x"), core::Error);
        EXPECT_THROW(mail::SmtpSession::send(s, "a@b.c", {address}, "x"), core::Error);
    }
    // In a URL, the slash and question mark would end the host and begin a path and a query.
    s.host = "evil.example/path?x";
    EXPECT_THROW(mail::SmtpSession::send(s, "a@b.c", {"a@b.c"}, "x"), core::Error);
}

}  // namespace
