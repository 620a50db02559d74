// A stand-in updater for the launcher's tests where a reply must be forced. It answers as the
// updater would, by the environment: TESS_FRESHENER_REPLY = "update" (1), "none" (0),
// "none-then-update" (0, then 1), "silent" (holds the pipe open, never answers), "close"
// (closes without an answer), any number (that reply), optionally after
// TESS_FRESHENER_DELAY_MS. TESS_FRESHENER_ARGS, when set, names a file that receives the
// arguments.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void reply(int fd, const char* text) {
    const std::string line = std::string(text) + "\n";
    (void)!write(fd, line.data(), line.size());
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    if (const char* argsFile = std::getenv("TESS_FRESHENER_ARGS")) {
        std::ofstream out(argsFile);
        for (int i = 1; i < argc; ++i) out << (i > 1 ? " " : "") << argv[i];
        out << "\n";
    }
    if (argc != 4) return 2;
    const int fd = std::atoi(argv[1]);
    const char* mode = std::getenv("TESS_FRESHENER_REPLY");
    if (!mode) mode = "none";
    if (const char* delay = std::getenv("TESS_FRESHENER_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    if (std::strcmp(mode, "update") == 0) {
        reply(fd, "1");
    } else if (std::strcmp(mode, "none") == 0) {
        reply(fd, "0");
    } else if (std::strcmp(mode, "none-then-update") == 0) {
        reply(fd, "0");
        reply(fd, "1");
    } else if (std::strcmp(mode, "silent") == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
    } else if (std::strcmp(mode, "close") == 0) {
        close(fd);
    } else {
        reply(fd, mode);
    }
    return 0;
}
