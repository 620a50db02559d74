/*
 * Runs the updater inside the test process and checks what it tells the launcher, the user and the
 * desktop. A test lays out version and update files in a temporary folder, starts the run with a
 * pipe and a forked child as the launcher, then compares the reply lines, the message boxes and
 * the opened paths. The fixture swaps in recording services for boxes and desktop, which are
 * process-wide, and takes them out again at the end. Replies are read after the run, because
 * reading them closes the write end of the pipe.
 */
#include "freshener/TUpdate.h"

#include "UpdaterFolder.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "host/RecordingDesktopService.h"
#include "textbank/ComLanguages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <thread>

namespace freshener {
namespace {

using namespace std::chrono_literals;
using test::UpdaterFolder;

// Caption expected on the updater's own boxes; errors come under a different one.
const std::string Title = "Автообновление версии";
// The rule that closes each product's section in the update message.
const std::string Line(52, '_');

// A stand-in for the launcher process: ends after `lifetime` (at once: a launcher that has
// gone already). The tests reap it.
pid_t startLauncher(std::chrono::milliseconds lifetime = 0ms) {
    // The child also inherits the write end of the reply pipe and holds it open until it exits.
    const pid_t pid = fork();
    if (pid == 0) {
        if (lifetime.count() > 0) usleep(useconds_t(lifetime.count() * 1000));
        // _exit skips the exit handlers and stream buffers copied from the test process, which
        // exit would run or flush a second time.
        _exit(0);
    }
    return pid;
}

// Remembers, for every box, whether the launcher had ended when it was shown.
class Boxes : public core::RecordingMessageService {
public:
    // The child process that still has to be reaped, or -1 when there is none. The fixture sets
    // it, showMessage clears it, and the fixture's destructor ends whatever is left.
    pid_t launcher = -1;
    // One entry per box, in step with messages.
    std::vector<bool> launcherEnded;
    void showMessage(const core::MessageBoxRequest& request) override {
        int status;
        // With WNOHANG, waitpid returns 0 while the child still runs and its id once it has ended.
        // The second result also reaps it, so it can be had only once per launcher.
        launcherEnded.push_back(launcher > 0 && waitpid(launcher, &status, WNOHANG) == launcher);
        // A reaped id may be given to another process, so it must not stay here for the destructor
        // to kill. A later box in the same run then records false.
        if (launcherEnded.back()) launcher = -1;
        RecordingMessageService::showMessage(request);
    }
};

// Holds the surroundings of one run: the program folder, the reply pipe, the launcher process and
// the recorders. Members are initialized before the constructor body installs them.
class TUpdateTest : public ::testing::Test {
protected:
    TUpdateTest() {
        // The Russian texts expected below depend on language 25.
        textbank::SetStartupLanguage(25);
        core::MessageService::install(boxes);
        // Only a pointer is handed over, so the destructor has to withdraw it before desktop is
        // destroyed.
        host::DesktopService::setInstance(&desktop);
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    }
    ~TUpdateTest() override {
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        closeWriteEnd();
        close(pipeFds[0]);
        // Reached when no box was shown after the launcher ended, or when it is still sleeping.
        // Killing a child that has ended but is not reaped does no harm, and waitpid then removes
        // it.
        if (boxes->launcher > 0) {
            kill(boxes->launcher, SIGKILL);
            waitpid(boxes->launcher, nullptr, 0);
        }
        // A run can switch the language, as the one with "9" does, and the setting outlives the
        // fixture.
        textbank::SetStartupLanguage(25);
    }

    // The command line the launcher gives: reply pipe, its process id, language.
    std::vector<std::string> fromLauncher(std::chrono::milliseconds lifetime = 0ms) {
        // The id is stored before the run starts, so that the first box can already check it.
        boxes->launcher = startLauncher(lifetime);
        return {std::to_string(pipeFds[1]), std::to_string(boxes->launcher), "25"};
    }
    // The run happens in this process, which is what lets boxes and desktop record it.
    int runProgram(const std::vector<std::string>& args) {
        return runFreshener(args, {updater->program(), updater->program()});
    }
    // Alpha 1.0.0.0 installed, 1.1.0.0 in its update folder with setup.deb.
    void oneOutdatedProduct() {
        updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
        updater->enable("Alpha", "alpha.ver");
        updater->update("Alpha", "alpha.ver", UpdaterFolder::ver("Alpha", {1, 1, 0, 0}, 7));
    }
    // A new program folder and pipe, no boxes or files so far: the next case of a table.
    void freshFolder() {
        updater = std::make_unique<UpdaterFolder>("updater");
        boxes->messages.clear();
        boxes->launcherEnded.clear();
        desktop.clear();
        // Both ends are replaced, so replies left unread by the previous case cannot show up in
        // this one.
        closeWriteEnd();
        close(pipeFds[0]);
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    }
    void closeWriteEnd() {
        if (pipeFds[1] >= 0) close(pipeFds[1]);
        // Makes a second call harmless: replies() closes the end and the destructor calls this
        // again. Without the -1 it could close a descriptor that has since been given to something
        // else.
        pipeFds[1] = -1;
    }
    // Every reply line written, in order ("" when none).
    std::string replies() {
        // read reports the end of the data only when no write end is open any more. The launcher's
        // inherited copy counts too, so this call also waits until that process has gone.
        closeWriteEnd();
        std::string all;
        char buffer[64];
        // Signed, so that an error (-1) ends the loop just as the end of the data (0) does.
        ssize_t got;
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) all.append(buffer, size_t(got));
        return all;
    }
    // Joins each box as "caption|text", so one comparison covers the number, order, captions and
    // texts of the boxes.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes->messages) texts.push_back(b.caption + "|" + b.text);
        return texts;
    }
    // Paths in the order in which they were handed to the desktop.
    std::vector<std::string> opened() const {
        std::vector<std::string> paths;
        for (const auto& c : desktop.calls()) paths.push_back(c.path);
        return paths;
    }
    std::string updateFile(const std::string& product, const std::string& name = "setup.deb") {
        return updater->updateFolder(product) + "/" + name;
    }

    // Held by pointer so that freshFolder can replace the whole folder between cases.
    std::unique_ptr<UpdaterFolder> updater = std::make_unique<UpdaterFolder>("updater");
    // Shared with the message service while installed; the fixture's own reference keeps the
    // recorded boxes readable.
    std::shared_ptr<Boxes> boxes = std::make_shared<Boxes>();
    host::RecordingDesktopService desktop;
    int pipeFds[2] = {-1, -1};
};

std::string outdated(const std::string& product, const std::string& from, const std::string& to) {
    return product + "\n\nИспользуется устаревшая версия " + from +
           "\nПриложение будет обновлено до версии " + to + "\n" + Line + "\n\n";
}

TEST_F(TUpdateTest, OneProductStartedByTheLauncher) {
    struct Case {
        const char* what;
        std::string updateVer;  // the update folder's version file; empty: the folder is missing
        std::string replies;
        std::vector<std::string> boxes;
        bool opens;
    };
    // The last argument is the day: 7 shows up in the boxes as 07.05.24.
    const std::string alpha4 = UpdaterFolder::ver("Alpha", {4, 0, 0, 0}, 7);
    const Case cases[] = {
        {"newer update",
         UpdaterFolder::ver("Alpha", {4, 1, 0, 0}, 8),
         "1\n",
         {Title + "|" + outdated("Alpha", "4.0.0.0 от 07.05.24", "4.1.0.0 от 08.05.24")},
         true},
        {"numbers, not texts, compare",
         UpdaterFolder::ver("Alpha", {4, 0, 0, 10}, 7),
         "1\n",
         {Title + "|" + outdated("Alpha", "4.0.0.0 от 07.05.24", "4.0.0.10 от 07.05.24")},
         true},
        {"same version, later date",
         UpdaterFolder::ver("Alpha", {4, 0, 0, 0}, 9),
         "1\n",
         {Title +
          "|Alpha\n\nИспользуемая версия: 4.0.0.0 от 07.05.24\n"
          "Приложение будет обновлено до версии 4.0.0.0 от 09.05.24\n" +
          Line + "\n\n"},
         true},
        {"same version, same date", alpha4, "0\n", {}, false},
        {"same version, earlier date",
         UpdaterFolder::ver("Alpha", {4, 0, 0, 0}, 6),
         "0\n",
         {},
         false},
        {"older update",
         UpdaterFolder::ver("Alpha", {3, 9, 9, 9}, 8),
         "0\n",
         {Title + "|Автообновление настроено не корректно\n"
                  "Используемая версия больше версии в указанном каталоге обновления"},
         false},
        {"missing update folder", "", "0\n", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before any file is written, since it replaces the folder as well as the pipe and
        // the records.
        freshFolder();
        updater->installed("alpha.ver", alpha4);
        updater->enable("Alpha", "alpha.ver");
        if (!c.updateVer.empty()) updater->update("Alpha", "alpha.ver", c.updateVer);

        // This launcher ends at once, so the cases with an update do not have to sit out a wait.
        runProgram(fromLauncher());
        EXPECT_EQ(replies(), c.replies);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(opened(),
                  c.opens ? std::vector{updateFile("Alpha")} : std::vector<std::string>{});
    }
}

TEST_F(TUpdateTest, DamagedVersionFiles) {
    // In the update folder: the launcher is told "no update", then the error is shown.
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {4, 0, 0, 0}, 7));
    updater->enable("Alpha", "alpha.ver");
    updater->update("Alpha", "alpha.ver", "too short");
    runProgram(fromLauncher());
    EXPECT_EQ(replies(), "0\n");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Ошибка|TVerItem.Create: \"" +
                                                   updateFile("Alpha", "alpha.ver") +
                                                   "\" не является файлом версии"});
    // at() throws if no box was recorded, where operator[] would read past the end.
    const auto& box = boxes->messages.at(0);
    EXPECT_EQ(box.icon, core::MessageIcon::Warning);
    EXPECT_TRUE(box.taskModal && box.topMost);
    EXPECT_TRUE(opened().empty());
}

TEST_F(TUpdateTest, ADamagedInstalledVersionFileStopsBeforeAnyReply) {
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {4, 0, 0, 0}, 7));
    updater->installed("broken.ver", std::string(70, 'x'));
    // The sound alpha.ver beside the broken file does not help: the run ends with the error before
    // the launcher has been told anything, not even 0.
    runProgram(fromLauncher());
    EXPECT_EQ(replies(), "");
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].caption, "Ошибка");
    // Only the end of the text is compared, because the folder in front of the file name differs
    // from run to run.
    EXPECT_NE(boxes->messages[0].text.find("broken.ver\" не является файлом версии"),
              std::string::npos);
}

TEST_F(TUpdateTest, NoVersionFilesRepliesAtOnceAndSaysNothing) {
    runProgram(fromLauncher());
    // The second 0 follows the first; the launcher acts on the first.
    EXPECT_EQ(replies(), "0\n0\n");
    EXPECT_TRUE(boxes->messages.empty());
}

TEST_F(TUpdateTest, TwoOutdatedProductsOneReplyOneMessageFilesInListOrder) {
    // The list runs in reverse name order: beta.ver before alpha.ver.
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    updater->installed("beta.ver", UpdaterFolder::ver("Beta", {2, 0, 0, 0}, 7));
    updater->installed("gamma.ver", UpdaterFolder::ver("Gamma", {3, 0, 0, 0}, 7));
    updater->enable("Alpha", "alpha.ver", "notes.pdf");
    updater->enable("Beta", "beta.ver");
    updater->update("Alpha", "alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 1, 0}, 8),
                    "notes.pdf");
    updater->update("Beta", "beta.ver", UpdaterFolder::ver("Beta", {2, 1, 0, 0}, 8));
    // Gamma is outdated too but not enabled.
    updater->update("Gamma", "gamma.ver", UpdaterFolder::ver("Gamma", {4, 0, 0, 0}, 8));

    runProgram(fromLauncher());
    // Two updates were found, yet the launcher gets a single 1.
    EXPECT_EQ(replies(), "1\n");
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{
                  Title + "|" + outdated("Beta", "2.0.0.0 от 07.05.24", "2.1.0.0 от 08.05.24") +
                  outdated("Alpha", "1.0.0.0 от 07.05.24", "1.0.1.0 от 08.05.24")});
    EXPECT_EQ(opened(), (std::vector{updateFile("Beta"), updateFile("Alpha", "notes.pdf")}));
}

TEST_F(TUpdateTest, TheBoxAndTheFilesWaitForTheLauncherToEnd) {
    oneOutdatedProduct();
    const auto start = std::chrono::steady_clock::now();
    // The clock starts before the fork, so the launcher's 300 ms lie wholly inside the measured
    // time; the lower bound of 250 leaves some slack.
    runProgram(fromLauncher(300ms));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 250ms);
    // Staying below the time-out shows that the run went on because the launcher ended, not
    // because waiting was given up.
    EXPECT_LT(took, TUpdate::LauncherWait);
    EXPECT_EQ(replies(), "1\n");
    EXPECT_EQ(boxes->launcherEnded, std::vector<bool>{true});
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(TUpdateTest, ALauncherThatStaysIsWaitedForOnlyUntilTheTimeOut) {
    oneOutdatedProduct();
    // Uses TUpdate directly instead of runProgram, because launcherWait has to be changed between
    // reading the command line and Run.
    TUpdate update({updater->program(), updater->program()});
    update.readCommandLine(fromLauncher(5000ms));
    update.launcherWait = 200ms;
    const auto start = std::chrono::steady_clock::now();
    update.Run();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 200ms);
    // Far below the launcher's 5000 ms, so the run cannot have waited for it to end.
    EXPECT_LT(took, 2000ms);
    // The box came while the launcher was still running, and the file is opened all the same.
    // replies() is not called here: it would block until the launcher's copy of the write end is
    // closed.
    EXPECT_EQ(boxes->launcherEnded, std::vector<bool>{false});
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(TUpdateTest, AnUpdateWithoutTheLaunchersProcessFails) {
    oneOutdatedProduct();
    // Only the reply pipe is given. The update is found and announced, and the run then fails for
    // want of a process to wait for.
    runProgram({std::to_string(pipeFds[1])});
    // The launcher took the 1; the 0 after the failure is never read.
    EXPECT_EQ(replies(), "1\n0\n");
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].caption, "Ошибка");
    // rfind from position 0 tests for a prefix; the source line number that follows is left open.
    EXPECT_EQ(boxes->messages[0].text.rfind("ConsoleProcess < 1 (TUpdate.cpp, line ", 0), 0u);
    EXPECT_TRUE(opened().empty());
}

TEST_F(TUpdateTest, OnlyAnUpdateFileThatWillOpenEndsTheLauncher) {
    // Which box explains a withheld update: Refused for a file of the wrong place or kind,
    // Incomplete for one that is missing or cut short. Nothing means neither, which covers both a
    // normal update and a version file that is not accepted.
    enum class Said { Nothing, Refused, Incomplete };
    struct Case {
        const char* what;
        std::string verFile;     // TestVerFile as Freshener_s.ini names it
        std::string updateFile;  // UpdateFile as Freshener_s.ini names it
        std::string replies;
        Said said;
    };
    const Case cases[] = {
        {"a whole package", "alpha.ver", "whole.deb", "1\n", Said::Nothing},
        {"missing", "alpha.ver", "setup.deb", "0\n", Said::Incomplete},
        {"a package cut short", "alpha.ver", "cut.deb", "0\n", Said::Incomplete},
        {"a package still empty", "alpha.ver", "empty.deb", "0\n", Said::Incomplete},
        {"a document cut short", "alpha.ver", "cut.pdf", "0\n", Said::Incomplete},
        {"an RPM package", "alpha.ver", "whole.rpm", "1\n", Said::Nothing},
        {"an RPM package cut short", "alpha.ver", "cut.rpm", "0\n", Said::Incomplete},
        {"fourteen bytes named as an RPM package", "alpha.ver", "bytes.rpm", "0\n",
         Said::Incomplete},
        {"outside the update folder", "alpha.ver", "../outside.pdf", "0\n", Said::Refused},
        {"a program", "alpha.ver", "install.sh", "0\n", Said::Refused},
        {"a link to a file outside", "alpha.ver", "link.pdf", "0\n", Said::Refused},
        {"a version file outside the update folder", "../alpha.ver", "whole.deb", "0\n",
         Said::Nothing},
        {"a version file linked from outside", "linked.ver", "whole.deb", "0\n", Said::Nothing},
    };
    const std::string newer = UpdaterFolder::ver("Alpha", {1, 1, 0, 0}, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder();
        updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
        // One installed version file per product: the name the case's TestVerFile ends in.
        const std::string installedAs = c.verFile == "linked.ver" ? "linked.ver" : "alpha.ver";
        updater->installed(installedAs, UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
        updater->enable("Alpha", c.verFile, c.updateFile);
        const std::string deb = UpdaterFolder::wholeFile("x.deb");
        const std::string pdf = UpdaterFolder::wholeFile("x.pdf");
        // A newer version one level above the product's folder. It would call for an update if it
        // were accepted, so the 0 for "../alpha.ver" and linked.ver comes from where the file
        // lies.
        updater->folder.write("upd/alpha.ver", newer);
        // A whole document, so the refusal of "../outside.pdf" is due to its place and not to its
        // content.
        updater->folder.write("upd/outside.pdf", pdf);
        updater->folder.write("upd/Alpha/whole.deb", deb);
        // Two bytes short; the RPM package below lacks only its last byte and must be noticed as
        // well.
        updater->folder.write("upd/Alpha/cut.deb", deb.substr(0, deb.size() - 2));
        updater->folder.write("upd/Alpha/empty.deb", "");
        const std::string rpm = UpdaterFolder::wholeFile("x.rpm");
        updater->folder.write("upd/Alpha/whole.rpm", rpm);
        updater->folder.write("upd/Alpha/cut.rpm", rpm.substr(0, rpm.size() - 1));
        updater->folder.write("upd/Alpha/bytes.rpm", "fourteen bytes");
        updater->folder.write("upd/Alpha/cut.pdf", pdf.substr(0, 9));
        updater->folder.write("upd/Alpha/install.sh", "rm -rf ~");
        // The link's own name lies inside the update folder and only its target is outside, so
        // checking the path text alone would let it through.
        std::filesystem::create_symlink(updater->folder / "upd/outside.pdf",
                                        updater->folder / "upd/Alpha/link.pdf");
        std::filesystem::create_symlink(updater->folder / "upd/alpha.ver",
                                        updater->folder / "upd/Alpha/linked.ver");
        // The other two rows get no version file of their own and can reach the newer version only
        // through ".." or the link. The empty name keeps setup.deb from being created, which the
        // "missing" row relies on.
        if (c.verFile == "alpha.ver") updater->update("Alpha", "alpha.ver", newer, "");

        runProgram(fromLauncher());
        EXPECT_EQ(replies(), c.replies);
        // The path is joined as written, so a refused "../outside.pdf" appears in the box with its
        // ".." still in place.
        const std::string file = updater->updateFolder("Alpha") + "/" + c.updateFile;
        std::vector<std::string> expected;
        if (c.said == Said::Refused)
            expected.push_back(Title + "|Файл обновления \"" + file +
                               "\" не открыт: открываются только документы и пакеты из каталога "
                               "обновления");
        if (c.said == Said::Incomplete)
            expected.push_back(Title + "|Файл обновления \"" + file +
                               "\" отсутствует или скопирован не полностью: обновление отложено");
        // The update message goes with the reply 1; the rows answered with 0 show at most the
        // explanation above.
        if (c.replies == "1\n")
            expected.push_back(Title + "|" +
                               outdated("Alpha", "1.0.0.0 от 07.05.24", "1.1.0.0 от 07.05.24"));
        EXPECT_EQ(boxTexts(), expected);
        EXPECT_EQ(opened(), c.replies == "1\n" ? std::vector{file} : std::vector<std::string>{});
    }
}

TEST_F(TUpdateTest, ByHandTheUserIsToldInsteadOfTheLauncher) {
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    updater->installed("beta.ver", UpdaterFolder::ver("Beta", {2, 0, 0, 0}, 7));
    updater->enable("Alpha", "alpha.ver");
    updater->update("Alpha", "alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    // Without arguments there is neither a pipe nor a launcher, so the outcome goes into a box.
    runProgram({});
    EXPECT_EQ(replies(), "");
    // Lists both installed products in reverse name order, including Beta, which has no update
    // enabled.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{Title + "|Beta\nAlpha\n\nОбновлений нет"});

    // With an update: its message and file, no "no updates".
    boxes->messages.clear();
    updater->update("Alpha", "alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 1}, 7));
    runProgram({});
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{
                  Title + "|" + outdated("Alpha", "1.0.0.0 от 07.05.24", "1.0.0.1 от 07.05.24")});
    // The desktop record was not cleared between the two runs, so this also shows that the first
    // one opened nothing.
    EXPECT_EQ(opened(), std::vector{updateFile("Alpha")});
}

TEST_F(TUpdateTest, TextsComeFromTheChosenLanguageFile) {
    // Holds just one text, so the caption has to come from somewhere else.
    updater->folder.write("Res/En.ini", "[WRD_WORDS]\nrstrNoUpdates=Nothing to update\n");
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    // The zeros stand where the pipe and the process id go, and the run reports as if started by
    // hand; 9 selects the English texts.
    runProgram({"0", "0", "9"});
    // The file's text, and the built-in English where the file has none.
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Version auto-update|Alpha\n\nNothing to update"});
}

TEST_F(TUpdateTest, ACommandLineValueThatIsNoNumberIsAnError) {
    updater->installed("alpha.ver", UpdaterFolder::ver("Alpha", {1, 0, 0, 0}, 7));
    // The pipe number is valid, but the bad process id stops the run before anything is written to
    // it.
    runProgram({std::to_string(pipeFds[1]), "launcher", "25"});
    EXPECT_EQ(replies(), "");
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Ошибка|'launcher' is not a valid integer value"});
}

TEST(TUpdate, CompareVersions) {
    struct Case {
        const char *a, *b;
        int expected;
    };
    const Case cases[] = {
        {"1.2.3.4", "1.2.3.4", 0},   {"1.2.3.4", "1.2.3.5", 1},  {"1.2.3.4", "2.0.0.0", 1},
        {"1.9.0.0", "1.10.0.0", 1},  {"4.1.0.0", "4.0.9.9", -1}, {"1.2.3.5", "1.2.3.4", -1},
        {"1.02.0.0", "1.2.0.0", -1},  // equal numbers spelled differently
        {"-1.0.0.0", "0.0.0.0", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUpdate::CompareVersions(c.a, c.b), c.expected) << c.a << " " << c.b;
    for (const char* bad : {"1.2.3", "1.x.3.4", "1.2.3.4.5", ""})
        EXPECT_THROW(TUpdate::CompareVersions(bad, "9.9.9.9"), core::Error) << bad;
}

}  // namespace
}  // namespace freshener
