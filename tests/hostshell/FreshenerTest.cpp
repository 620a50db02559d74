#include "hostshell/FreshenerHandshake.h"

#include "RealFreshener.h"
#include "TempFolder.h"
#include "VersionFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace hostshell {
namespace {

using namespace std::chrono_literals;

// A program folder with the stand-in updater installed as "Freshener".
struct UpdaterFolder {
    test::TempFolder folder{"freshener"};
    UpdaterFolder() {
        std::filesystem::copy_file(TESS_FRESHENER_FIXTURE, folder / FreshenerHandshake::ProgramName);
    }
};

// A null delayMs means no delay; expected without a value means that no answer is read.
struct Reply {
    const char* mode;
    const char* delayMs;
    std::optional<bool> expected;
};

std::optional<bool> exchange(const Reply& r, std::chrono::milliseconds wait = 2000ms) {
    UpdaterFolder updater;
    setenv("TESS_FRESHENER_REPLY", r.mode, 1);
    // A delay left by an earlier case would otherwise reach this child too.
    if (r.delayMs) setenv("TESS_FRESHENER_DELAY_MS", r.delayMs, 1);
    else unsetenv("TESS_FRESHENER_DELAY_MS");
    FreshenerHandshake handshake(updater.folder.path(), wait);
    EXPECT_TRUE(handshake.StartFreshener(25)) << handshake.startError();
    return handshake.WaitFreshenerReply();
}

TEST(FreshenerHandshake, TheFirstReplyDecides) {
    const Reply cases[] = {
        {"update", nullptr, true},
        {"none", nullptr, false},
        {"2", nullptr, false},                 // any other value: nothing to do
        {"none-then-update", nullptr, false},  // the launcher has gone on after the 0
        {"close", nullptr, std::nullopt},      // closed without a reply
        {"update", "300", true},               // a late reply inside the wait is taken
    };
    for (const auto& c : cases) EXPECT_EQ(exchange(c), c.expected) << c.mode;
}

TEST(FreshenerHandshake, NoReplyWithinTheWait) {
    const auto start = std::chrono::steady_clock::now();
    // The reply is due after 1500 ms and the wait ends after 400. exchange() does not read the
    // expected value in the braces.
    EXPECT_EQ(exchange({"update", "1500", std::nullopt}, 400ms), std::nullopt);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 400ms);
    // Less than the delay of the updater, so the launcher gave up by itself and did not sit out
    // the late reply.
    EXPECT_LT(took, 1400ms);
}

TEST(FreshenerHandshake, ArgumentsAreReplyPipeProcessAndLanguage) {
    UpdaterFolder updater;
    const auto argsFile = updater.folder / "args.txt";
    setenv("TESS_FRESHENER_ARGS", argsFile.c_str(), 1);
    setenv("TESS_FRESHENER_REPLY", "none", 1);
    unsetenv("TESS_FRESHENER_DELAY_MS");
    FreshenerHandshake handshake(updater.folder.path(), 2000ms);
    ASSERT_TRUE(handshake.StartFreshener(9));
    // The updater writes the arguments file before it replies, so the file is complete once the
    // reply is in.
    EXPECT_EQ(handshake.WaitFreshenerReply(), false);
    unsetenv("TESS_FRESHENER_ARGS");
    std::ifstream in(argsFile);
    int fd = -1, pid = -1, lang = -1;
    in >> fd >> pid >> lang;
    // 0 to 2 are the standard streams, so the pipe needs a higher descriptor.
    EXPECT_GT(fd, 2);
    EXPECT_EQ(pid, getpid());
    EXPECT_EQ(lang, 9);
}

TEST(FreshenerHandshake, TheUpdaterWithNothingToUpdateAnswersAtOnce) {
    test::TempFolder folder("real-freshener");
    test::installRealFreshener(folder.path());
    folder.write("Res/Langs.ini", "[LANGS]\n25=Ru\n");
    // Installed products, but no update folder configured for them.
    folder.write("Data/hostshell.ver", test::file80("Hostshell", 5, 0, 0, 0, 45000));
    folder.write("Data/reports.ver", test::file64("Reports", 4, 0, 1, 0, 45000));
    const auto start = std::chrono::steady_clock::now();
    FreshenerHandshake handshake(folder.path(), 5000ms);
    ASSERT_TRUE(handshake.StartFreshener(25)) << handshake.startError();
    EXPECT_EQ(handshake.WaitFreshenerReply(), false);
    // Far below the wait of 5000 ms, so the false is an answer and not the end of the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
}

TEST(FreshenerHandshake, WithoutTheProgramNothingStarts) {
    test::TempFolder empty("no-freshener");
    FreshenerHandshake handshake(empty.path(), 100ms);
    EXPECT_FALSE(handshake.StartFreshener(25));
    // The empty text tells a missing updater apart from one that is there but cannot be started.
    EXPECT_TRUE(handshake.startError().empty());
    EXPECT_EQ(handshake.WaitFreshenerReply(), std::nullopt);
}

TEST(FreshenerHandshake, AProgramThatCannotRunIsReported) {
    test::TempFolder folder("bad-freshener");
    folder.write(FreshenerHandshake::ProgramName, "not a program");  // not executable
    FreshenerHandshake handshake(folder.path(), 100ms);
    EXPECT_FALSE(handshake.StartFreshener(25));
    EXPECT_FALSE(handshake.startError().empty());
}

}  // namespace
}  // namespace hostshell
