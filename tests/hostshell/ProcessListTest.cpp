// The launcher started as a user starts it, its command line read as others on the machine
// read it.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <iterator>

extern char** environ;

namespace hostshell {
namespace {

// A copy of the built launcher and its language files in a folder of its own, so its settings
// files land there.
class LauncherProcess {
public:
    explicit LauncherProcess(const test::TempFolder& folder) {
        program_ = folder / "Hostshell";
        const std::filesystem::path built = TESS_HOSTSHELL_PROGRAM;
        std::filesystem::copy_file(built, program_);
        std::filesystem::copy(built.parent_path() / "Res", folder / "Res",
                              std::filesystem::copy_options::recursive);
        for (char** e = environ; *e; ++e) env_.emplace_back(*e);
        env_.push_back("LD_LIBRARY_PATH=" TESS_LIB_DIR);
        env_.push_back("QT_QPA_PLATFORM=offscreen");
        env_.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    }
    ~LauncherProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool start(const std::vector<std::string>& args) {
        std::vector<char*> argv{program_.data()};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);
        return posix_spawn(&pid_, program_.c_str(), nullptr, nullptr, argv.data(), envp.data()) ==
               0;
    }
    // What `ps -o args` shows: the arguments, separated by NUL bytes.
    std::string commandLine() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/cmdline", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string program_;
    std::vector<std::string> env_;
    pid_t pid_ = -1;
};

TEST(ProcessList, ThePasswordOnTheCommandLineIsGoneWhileTheLauncherRuns) {
    test::TempFolder folder("process-list");
    LauncherProcess launcher(folder);
    // The launcher reads the password file after it has taken its arguments: a pipe in the
    // file's place holds it there, alive, until the test has looked.
    const auto fifo = folder / "password";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(launcher.start({"/server=nowhere", "/user=IVANOV", "/password=Secret-42",
                                "/password-file=" + fifo.string()}));
    const int writer = open(fifo.c_str(), O_WRONLY);  // returns once the launcher opens it
    ASSERT_GE(writer, 0);

    const std::string seen = launcher.commandLine();
    EXPECT_NE(seen.find("/user=IVANOV"), std::string::npos) << "the live command line was read";
    EXPECT_EQ(seen.find("Secret-42"), std::string::npos);
    EXPECT_NE(seen.find(std::string("/password=xxxxxxxxx\0", 20)), std::string::npos);
    close(writer);
}

}  // namespace
}  // namespace hostshell
