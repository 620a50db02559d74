#include "freshener/TUpdate.h"

#include "RealFreshener.h"
#include "UpdaterFolder.h"

#include "framework/QtMessageService.h"
#include "host/RecordingDesktopService.h"
#include "textbank/ComLanguages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace freshener {
namespace {

using test::UpdaterFolder;

// Two products whose update folders hold newer versions.
void twoOutdatedProducts(UpdaterFolder& updater) {
    updater.installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    updater.installed("beta.ver", UpdaterFolder::ver("Beta", {2, 0, 0, 0}, 7));
    updater.enable("Alpha", "alpha.ver", "notes.pdf");
    updater.enable("Beta", "beta.ver");
    updater.update("Alpha", "alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 1, 0}, 8), "notes.pdf");
    updater.update("Beta", "beta.ver", UpdaterFolder::ver("Beta", {2, 1, 0, 0}, 8));
}

// Starts the built program from `folder` with `args`; the descriptors it needs must not be
// close-on-exec.
pid_t startProgram(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const auto program = hostshell::test::installRealFreshener(folder);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                           : -1;
}

TEST(FreshenerProgram, RepliesOneToTheLauncherWhichThenEnds) {
    UpdaterFolder updater("program");
    twoOutdatedProducts(updater);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The launcher: takes the first reply and ends with it as its exit code.
    const pid_t launcher = fork();
    if (launcher == 0) {
        close(fds[1]);
        char c = 0;
        _exit(read(fds[0], &c, 1) == 1 ? c - '0' : 99);
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const pid_t freshener =
        startProgram(updater.program(), {std::to_string(fds[1]), std::to_string(launcher), "25"});
    close(fds[0]);
    close(fds[1]);
    ASSERT_GT(freshener, 0);
    int status = 0;
    ASSERT_EQ(waitpid(launcher, &status, 0), launcher);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The updater now shows its message and waits for the user, who is not there.
    kill(freshener, SIGKILL);
    waitpid(freshener, nullptr, 0);
}

// The combined message as the user sees it: the update files open only once it is closed.
// TESS_SCREENSHOTS=<folder> saves the boxes.
TEST(FreshenerProgram, TheUserClosesTheMessageAndTheFilesOpen) {
    textbank::SetStartupLanguage(25);
    UpdaterFolder updater("boxes");
    twoOutdatedProducts(updater);
    core::MessageService::install(std::make_shared<framework::QtMessageService>());
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    const char* shots = std::getenv("TESS_SCREENSHOTS");

    std::vector<std::string> seen;
    bool openedBeforeClose = true;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return QTimer::singleShot(20, answer);
        seen.push_back((box->windowTitle() + "|" + box->text()).toStdString());
        openedBeforeClose = !desktop.calls().empty();
        if (shots) {
            const char* name =
                seen.size() == 1 ? "freshener-update.png" : "freshener-no-updates.png";
            box->grab().save(
                QString::fromStdString((std::filesystem::path(shots) / name).string()));
        }
        QTest::keyClick(box, Qt::Key_Return);
    };
    QTimer::singleShot(0, answer);
    runFreshener({}, {updater.program(), updater.program()});

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("Автообновление версии|Beta\n\nИспользуется устаревшая версия", 0), 0u);
    EXPECT_FALSE(openedBeforeClose);
    EXPECT_EQ(desktop.calls().size(), 2u);

    // Nothing to update, by hand: the list of products and "Обновлений нет".
    UpdaterFolder current("boxes-current");
    current.installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    current.installed("beta.ver", UpdaterFolder::ver("Beta", {2, 0, 0, 0}, 7));
    QTimer::singleShot(0, answer);
    runFreshener({}, {current.program(), current.program()});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Автообновление версии|Beta\nAlpha\n\nОбновлений нет");

    host::DesktopService::setInstance(nullptr);
    core::MessageService::install(nullptr);
}

}  // namespace
}  // namespace freshener
