// A background mail sender in a process of its own, for the tests of senders in several
// processes and of a sender killed mid-queue. Its log lines go to the standard output.
//
//   MailSenderChild <root> <port> <archive> <stop> <address>=<comma text of files> ...
//
// <root> holds the settings folders program, local and user (as the mail tests' world);
// <stop> is "none", or "kill:<task>:<step>" (the process kills itself there) or
// "hold:<task>:<step>" (it prints "HOLD" and waits, holding the sender, until it is killed),
// with <step> "accepted" or "done".

#include "dialogkit/TMailSender.h"

#include "ini/LocalFolders.h"

#include <QCoreApplication>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

struct Stop {
    std::string action = "none";
    std::size_t task = 0;
    dialogkit::MailStep step = dialogkit::MailStep::Done;
};

Stop parseStop(const std::string& text) {
    Stop stop;
    const auto first = text.find(':');
    if (first == std::string::npos) return stop;
    const auto second = text.find(':', first + 1);
    stop.action = text.substr(0, first);
    stop.task = std::stoul(text.substr(first + 1, second - first - 1));
    stop.step = text.substr(second + 1) == "accepted" ? dialogkit::MailStep::Accepted
                                                      : dialogkit::MailStep::Done;
    return stop;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: MailSenderChild <root> <port> <archive> <stop> tasks...\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    ini::LocalFolders::setOverride(
        ini::LocalFolders{root / "program", root / "local", root / "user"});
    framework::TSMTPConnectInfo smtp;
    smtp.host = "127.0.0.1";
    smtp.port = std::stoi(argv[2]);
    framework::TEMailMessageComInfo com{"Windows-1251", "reports@example.org", "Отдел отчётов",
                                        "ООО «Процессинг»", false};
    framework::TEMailMessageToInfo to{"", "", "", "Отчёты", "\"Добрый день!\""};
    framework::TMailTasks tasks;
    for (int i = 5; i < argc; ++i) {
        const std::string task = argv[i];
        const auto eq = task.find('=');
        tasks.emplace_back(task.substr(0, eq), framework::TStringObject(task.substr(eq + 1)));
    }
    const Stop stop = parseStop(argv[4]);

    auto* sender = new dialogkit::TMailSender(tasks, smtp, com, to, argv[3]);
    sender->bindWindow(
        [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        [](int) {});
    sender->setStepObserver([&stop](dialogkit::MailStep step, std::size_t task) {
        if (stop.action == "none" || step != stop.step || task != stop.task) return;
        if (stop.action == "kill") ::kill(::getpid(), SIGKILL);
        std::printf("HOLD\n");
        std::fflush(stdout);
        for (;;) ::pause();
    });
    sender->start();
    sender->wait();
    return 0;
}
