/*
 * Runs the Python SMTP server as a child process and talks to it through its pipes and a temporary
 * folder. The constructor returns once the child has printed its port, and closing the child's
 * input asks it to end. Letters and the connection count are read afresh from the folder at each
 * call, so a later call can see more.
 */
#include "SmtpPeer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr const char* python = "/usr/bin/python3";

std::string peerFolder() {
    return TESS_SUPPORT_SOURCE_DIR "/smtp";
}

}  // namespace

// The process is declared after the folder and so destroyed first: the folder outlives the child
// writing into it.
struct SmtpPeer::Process {
    QTemporaryDir dir;
    QProcess process;
};

// A missing module gives a nonzero exit code, a missing interpreter a failed wait; both answer
// false.
bool SmtpPeer::available() {
    QProcess probe;
    probe.start(python, {"-c", "import aiosmtpd"});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

std::string SmtpPeer::caFile() {
    return peerFolder() + "/peer-cert.pem";
}

SmtpPeer::SmtpPeer(Mode mode, std::string login, std::string password)
    : process_(std::make_unique<Process>()) {
    // Indexed by the Mode value, so the order must match the enum: StartTls is 1 and gives
    // "starttls".
    static constexpr const char* modes[] = {"plain", "starttls", "plainauth", "reject", "drop"};
    dir_ = process_->dir.path().toStdString();
    auto& p = process_->process;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QString::fromStdString(dir_ + "/stderr.txt"));
    p.start(python,
            {QString::fromStdString(peerFolder() + "/smtp_peer.py"), "--mode", modes[int(mode)],
             "--dir", QString::fromStdString(dir_), "--login", QString::fromStdString(login),
             "--password", QString::fromStdString(password)});
    if (!p.waitForStarted(20000)) throw std::runtime_error("the SMTP peer did not start");
    // Output may arrive in pieces, so this waits for a whole line, up to 20 seconds per piece.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(20000)) throw std::runtime_error("the SMTP peer gave no port");
    // Text that is no number converts to 0 and is refused by the check below.
    port_ = p.readLine().trimmed().toInt();
    if (port_ <= 0) throw std::runtime_error("the SMTP peer gave no port");
}

SmtpPeer::~SmtpPeer() {
    auto& p = process_->process;
    p.closeWriteChannel();  // the peer ends when its input closes
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

std::vector<SmtpPeer::Letter> SmtpPeer::received() const {
    std::vector<Letter> letters;
    // Numbering starts at 1 ("/0001.json" with "/0001.eml"); the first number lacking either file
    // ends the list.
    for (int i = 1;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04d", i);
        QFile json(QString::fromStdString(dir_ + name + ".json"));
        QFile eml(QString::fromStdString(dir_ + name + ".eml"));
        if (!json.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly)) break;
        const auto o = QJsonDocument::fromJson(json.readAll()).object();
        Letter l;
        l.from = o["from"].toString().toStdString();
        for (const auto& r : o["rcpt"].toArray())
            l.recipients.push_back(r.toString().toStdString());
        l.login = o["login"].toString().toStdString();
        l.tls = o["tls"].toBool();
        l.data = eml.readAll().toStdString();
        letters.push_back(std::move(l));
    }
    return letters;
}

int SmtpPeer::connections() const {
    QFile f(QString::fromStdString(dir_ + "/connections.txt"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(f.readAll().count('\n'));
}

}  // namespace testsupport
