/*
 * Feeds server text to mail::SmtpReplyReader and checks the replies it assembles, then checks how
 * replyCodeOf finds a code at the start of an error text. The reader keeps state between calls of
 * feed, since network data may be cut at any byte.
 */
#include "mail/SmtpReply.h"

#include "FuzzReplay.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SmtpReply, ReadsSingleAndMultiLineRepliesCutAnywhere) {
    const std::string stream =
        "220 peer.test ESMTP\r\n250-peer.test\r\n250-AUTH LOGIN\r\n250 STARTTLS\r\n550\r\n";
    // Both ends are included, so one of the two pieces is empty in the first and last round. Other
    // cuts fall inside a code or between CR and LF.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        mail::SmtpReplyReader r;
        r.feed(stream.substr(0, cut));
        r.feed(stream.substr(cut));
        ASSERT_EQ(r.replies().size(), 3u);
        EXPECT_EQ(r.replies()[0].text(), "220 peer.test ESMTP");
        EXPECT_EQ(r.replies()[1].code, 250);
        EXPECT_EQ(r.replies()[1].lines,
                  (std::vector<std::string>{"peer.test", "AUTH LOGIN", "STARTTLS"}));
        EXPECT_EQ(r.last()->code, 550);
        EXPECT_TRUE(r.last()->isError());
    }
}

TEST(SmtpReply, KeepsOddLinesAndBoundsWhatAServerSends) {
    mail::SmtpReplyReader r;
    // Bare line feeds end lines too. A line without a code is kept under code 0 and not dropped.
    r.feed("hello there\n250-a\n251 b\n");
    ASSERT_EQ(r.replies().size(), 3u);
    EXPECT_EQ(r.replies()[0].code, 0);
    EXPECT_EQ(r.replies()[0].text(), "hello there");
    EXPECT_EQ(r.replies()[1].text(), "250 a");  // a continuation that changed its code ends
    EXPECT_EQ(r.replies()[2].text(), "251 b");

    mail::SmtpReplyReader big;
    std::string longLine(10000, 'x');
    longLine += '\n';
    big.feed(longLine);
    // A line of 10000 characters is cut to 4096, so a server cannot make the reader grow without
    // end.
    EXPECT_EQ(big.last()->lines.at(0).size(), 4096u);
    for (int i = 0; i < 1000; ++i) big.feed("250 ok\n");
    // 1001 replies were fed, but at most 64 are kept.
    EXPECT_LE(big.replies().size(), 64u);
}

// The text must begin with three digits, or the result is -1. "0001" gives 0 because its first
// three digits are read and the fourth is ignored.
TEST(SmtpReply, CodeAtTheStartOfAnErrorText) {
    const std::pair<const char*, int> cases[] = {
        {"550 5.1.1 No such user", 550}, {"421", 421}, {"55", -1},      {"", -1},
        {"Failure when receiving", -1},  {" 550", -1}, {"5x0 odd", -1}, {"0001", 0},
    };
    for (auto [text, code] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(mail::replyCodeOf(text), code);
    }
}

TEST(SmtpReply, FuzzRegressions) {
    testsupport::replayFuzzInputs(std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" /
                                  "regressions");
}

}  // namespace
