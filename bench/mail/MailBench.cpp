// Sending report letters through the mail layer: the letter's bytes (a 1 MB attachment in
// Base64) and their delivery to an SMTP server on the loopback, 200 letters, one connection
// each, as the background sender sends them. The server is a small one of the benchmark's own
// that answers at once and reads in large blocks, so the time is the sender's, not the peer's.

#include "mail/MimeWriter.h"
#include "mail/SmtpSession.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

// Accepts connections one after the other and plays the server's part of SMTP.
class LoopbackSink {
public:
    LoopbackSink() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at zero, so the system picks a free one, and getsockname below reads
        // back which.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket already listens and the port is known. A client may
        // connect as soon as the constructor returns, even if the thread has not reached accept
        // yet.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackSink() {
        // The flag is set before the shutdown, which wakes the thread if it is blocked in accept.
        // The join then waits for the thread, which uses this object's members.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    long long letters() const { return letters_; }

private:
    static void say(int c, const char* text) { (void)!write(c, text, std::strlen(text)); }
    void serve() {
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            say(c, "220 sink ESMTP\r\n");
            std::string buffer;
            bool data = false;
            char block[1 << 16];
            for (;;) {
                // Zero means the client has closed the connection and a negative value an error;
                // either ends the session. After QUIT the loop also comes back here and waits for
                // the client to close.
                const ssize_t n = read(c, block, sizeof block);
                if (n <= 0) break;
                buffer.append(block, std::size_t(n));
                if (data) {
                    const auto end = buffer.find("\r\n.\r\n");
                    if (end == std::string::npos) {
                        // The letter's text is dropped as it arrives, so the buffer stays small.
                        // The tail is kept because the five-byte end mark may be split between two
                        // reads, with up to four of its bytes already here.
                        if (buffer.size() > 8) buffer.erase(0, buffer.size() - 8);
                        continue;
                    }
                    data = false;
                    // Counted before the reply, so a client that has seen the 250 is already
                    // included in letters().
                    ++letters_;
                    // Removes the text and the five bytes of the mark; a command that came in the
                    // same block stays for the loop below.
                    buffer.erase(0, end + 5);
                    say(c, "250 queued\r\n");
                }
                std::size_t eol;
                // Answers every complete line in the buffer and leaves a partial one for the next
                // read. It stops at DATA, so that letter text is not taken for commands.
                while (!data && (eol = buffer.find("\r\n")) != std::string::npos) {
                    const std::string line = buffer.substr(0, eol);
                    buffer.erase(0, eol + 2);
                    if (line.rfind("EHLO", 0) == 0)
                        say(c, "250-sink\r\n250 8BITMIME\r\n");
                    else if (line == "DATA") {
                        say(c, "354 go on\r\n");
                        data = true;
                    } else if (line == "QUIT") {
                        say(c, "221 bye\r\n");
                    } else
                        say(c, "250 OK\r\n");
                }
            }
            close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic, like the counter below, because the server's thread and the benchmark's thread both
    // use it.
    std::atomic<bool> stop_{false};
    std::atomic<long long> letters_{0};
    std::thread thread_;
};

// The file is written on the first call only, and the fixed seed gives the same bytes in every
// run. The stream is a temporary, so it is closed before the path is returned.
std::filesystem::path attachment() {
    static const auto file = [] {
        const auto f = std::filesystem::temp_directory_path() / "bench-mail-report.xlsx";
        std::string bytes(1 << 20, '\0');
        std::mt19937 random(42);
        for (auto& b : bytes) b = char(random());
        std::ofstream(f, std::ios::binary) << bytes;
        return f;
    }();
    return file;
}

mail::MimeMessage letter() {
    mail::MimeMessage m;
    m.fromAddress = "reports@example.org";
    m.fromName = "Отдел отчётов";
    m.subject = "Отчёты за декабрь";
    m.to = {"client@example.org"};
    m.bodyLines = {"Добрый день!", "Отчёты во вложении."};
    m.attachments = {{attachment()}};
    return m;
}

void BM_WriteLetterWith1MB(benchmark::State& state) {
    const auto m = letter();
    for (auto _ : state) benchmark::DoNotOptimize(mail::writeMime(m));
    // Counts the attachment's 1,048,576 bytes, not the longer Base64 text, which takes four
    // characters for every three bytes.
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_WriteLetterWith1MB)->Unit(benchmark::kMillisecond);

// The goal: 200 letters of 1 MB in well under 5 s.
void BM_Send200LettersWith1MB(benchmark::State& state) {
    LoopbackSink sink;
    mail::SmtpSettings s;
    s.host = "127.0.0.1";
    s.port = sink.port();
    // The message is made once, but its bytes are written anew for each letter, so the time covers
    // encoding as well as delivery.
    const auto m = letter();
    for (auto _ : state)
        for (int i = 0; i < 200; ++i)
            mail::SmtpSession::send(s, m.fromAddress, m.to, mail::writeMime(m));
    // The server's own count: 200 when every letter arrived up to its end mark.
    state.counters["letters"] = double(sink.letters());
}
BENCHMARK(BM_Send200LettersWith1MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
