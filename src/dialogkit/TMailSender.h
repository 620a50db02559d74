#pragma once

#include "dialogkit/MailFiles.h"
#include "dialogkit/TDM_ByEmail.h"
#include "dialogkit/TDM_Zip.h"

#include "framework/DialogkitInt.h"

#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace textbank {
struct NamedText;
}

namespace dialogkit {

// The points of a letter's way that a sender tells its step observer of.
enum class MailStep {
    Accepted,  // the server took the letter and it is recorded as sent; its files not yet moved
    Done,      // the letter's files are moved and its archive is gone
};

// A worker thread whose lines and positions a progress window shows. The window binds itself
// before the thread starts; the window's handlers run on the worker and post to the
// user-interface thread, so lines arrive in the order they were made.
class TProgressThread : public QThread {
public:
    using QThread::QThread;
    void bindWindow(std::function<void(const std::string&)> log,
                    std::function<void(int)> position) {
        onLog_ = std::move(log);
        onPosition_ = std::move(position);
    }

protected:
    // Kind 0 is an error ("ERROR: " in front), kind 1 information.
    void AddLog(const std::string& text, int kind) {
        if (onLog_) onLog_(kind == 0 ? "ERROR: " + text : text);
    }
    void SetPosition(int percent) {
        if (onPosition_) onPosition_(percent);
    }

private:
    std::function<void(const std::string&)> onLog_;
    std::function<void(int)> onPosition_;
};

// Sends a queue of letters on its own thread: per task it packs the files into an archive of
// the letter's own (when asked; in a private temporary folder, under the archive name's file
// name), sends the letter with a bounded number of attempts and pauses, pauses after every so
// many letters, and afterwards deletes the archive and, when asked, moves the sent files to the
// desktop's trash and removes the folders that became empty. A file is deleted only after its
// letter was sent and recorded as sent, so cancelling, closing the program or a killed process
// loses nothing and sends nothing twice: what was not sent stays in the send folder, and the
// next sender first moves the files of letters recorded as sent. A letter whose files vanish
// before it goes is not sent. One sender runs at a time in the process, and one per send
// folder (the folder of the archive name) among the user's processes.
//
// Created suspended on the user-interface thread; its log window starts it. It deletes itself
// when it ends. Settings come from Settings.ini [E-MAIL] (SendErrorCount, SendErrorTimeOut,
// LettersCount, SessionInterval, ToPack, RecyClear).
class TMailSender : public TProgressThread {
public:
    // Behind _RunMailSender: pack and delete flags from Settings.ini.
    TMailSender(const framework::TMailTasks& tasks, const framework::TSMTPConnectInfo& smtp,
                const framework::TEMailMessageComInfo& com,
                const framework::TEMailMessageToInfo& to, const std::string& fileName);
    // The send-files dialog: the flags from its check boxes.
    static TMailSender* CreateWithFlags(const framework::TMailTasks& tasks,
                                        const framework::TSMTPConnectInfo& smtp,
                                        const framework::TEMailMessageComInfo& com,
                                        const framework::TEMailMessageToInfo& to,
                                        const std::string& fileName, bool packFlag,
                                        bool deleteFlag);
    // Behind _RunMailSenderEx: the letters carry temporary copies (tempTasks, same order).
    static TMailSender* CreateWithCopies(const framework::TMailTasks& tasks,
                                         const framework::TSMTPConnectInfo& smtp,
                                         const framework::TEMailMessageComInfo& com,
                                         const framework::TEMailMessageToInfo& to,
                                         const std::string& fileName,
                                         const framework::TMailTasks& tempTasks);
    ~TMailSender() override;

    // Claims the process's one sender slot and the send folder's lock for this sender; false
    // when another sender holds either.
    bool claimRunning();
    static bool isAnyRunning();

    // Pauses run this many times faster (tests run the real pauses on a scaled clock).
    void setPauseScale(double divisor) { pauseScale_ = divisor; }
    // The mail data module's settings of security (tests give the peer's certificate).
    void setSecurity(MailSecurity security);
    bool aborted() const { return aborted_; }

    // Runs on the worker after every task (the send-files dialog posts its refresh from it).
    void setNotifyTarget(std::function<void()> notify) { notify_ = std::move(notify); }
    // Runs on the worker at the start of every pause, in milliseconds of the unscaled clock.
    void setPauseObserver(std::function<void(long long)> observer) {
        pauseObserver_ = std::move(observer);
    }
    // Runs on the worker at each step of a letter (tests stop the process there).
    void setStepObserver(std::function<void(MailStep, std::size_t task)> observer) {
        stepObserver_ = std::move(observer);
    }

protected:
    void run() override;

private:
    struct Counters {
        int sentSession = 0, notSentSession = 0, sent = 0, notSent = 0;
    };

    void readSettings();
    void releaseRunning();
    // The mail module with the sender's own rule for a vanished attachment.
    void useMail(std::unique_ptr<TDM_ByEmail> mail);
    // Moves the files of letters an earlier sender recorded as sent and could not move.
    void FinishRecordedLetters();
    // One letter: prepare, attempts, counters; whether it was sent.
    bool processTaskSent(std::size_t i);
    bool PrepareTask();
    // Logs `missing` as an error unless `present`; returns `present`.
    bool required(bool present, const textbank::NamedText& missing);
    bool PackTask(const std::vector<std::string>& files);
    void LogTaskHeader(std::size_t i);
    void AfterTask(bool sent);
    void DeleteSentFiles();
    std::string DeleteTempCopies();
    void RemoveEmptyFolders(const std::vector<std::string>& entries, const std::string& stopFolder);
    void PauseFor(long long milliseconds);
    std::string attemptText(int attempt) const;
    void writeSummary();
    bool terminated() const { return isInterruptionRequested(); }

    framework::TMailTasks tasks_;
    framework::TMailTasks tempTasks_;
    bool copiesMode_ = false;
    framework::TSMTPConnectInfo smtp_;
    framework::TEMailMessageComInfo com_;
    framework::TEMailMessageToInfo to_;
    std::string archiveName_;
    std::unique_ptr<QTemporaryDir> letterFolder_;  // the current letter's archive is inside
    std::string tempFolder_;
    std::vector<std::string> failedAddresses_;
    std::vector<std::string> sentFiles_;
    std::vector<std::string> sentRecords_;  // beside sentFiles_: its record, or empty
    std::vector<std::string> sentCopies_;
    std::unique_ptr<TDM_ByEmail> mail_;
    TDM_Zip zip_;
    int attemptsPerLetter_ = 3;
    int pauseBetweenAttempts_ = 30;
    int lettersPerSession_ = 1;
    int sessionInterval_ = 0;
    bool packFlag_ = true;
    bool deleteFlag_ = true;
    Counters counters_;
    bool aborted_ = false;
    bool claimed_ = false;
    bool attachmentVanished_ = false;
    SendFolderLock folderLock_;
    double pauseScale_ = 1;
    std::function<void()> notify_;
    std::function<void(long long)> pauseObserver_;
    std::function<void(MailStep, std::size_t)> stepObserver_;
};

}  // namespace dialogkit
