/*
 * Sends a queue of letters in order on a worker thread and logs the progress to the bound window.
 * run() claims the process slot and the send folder's lock, finishes moves recorded earlier, then
 * passes tasks through processTaskSent and AfterTask. The mail module is given pointers to smtp_,
 * com_ and to_, so a task is handed over by rewriting to_ before MailSend. sentFiles_ and
 * sentRecords_ share indexes and keep what was sent until its files reach the trash. Flags, pause
 * scale and observers have no lock, so they must be set before the thread starts.
 */
#include "dialogkit/TMailSender.h"

#include "dialogkit/MailFiles.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/TextFormat.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>

namespace dialogkit {

namespace tb = textbank;
namespace fs = std::filesystem;

namespace {

// Guards runningSender, which a worker changes and isAnyRunning may read from another thread. The
// pointer covers this process only; other processes are kept out by the folder lock.
std::mutex runningLock;
const TMailSender* runningSender = nullptr;

const std::string stars96(96, '*');

std::string folderOf(const std::string& file) {
    return fs::path(file).parent_path().string();
}

bool fileExists(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// A resource text as stored, untranslated: the sender writes these few in the system's own
// language whatever the user's is.
std::string stored(const tb::NamedText& named, std::initializer_list<tb::FormatArg> args = {}) {
    return tb::formatChecked(named.russian, args);
}

std::string joinedEntries(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) {
        if (!out.empty()) out += ',';
        out += e;
    }
    return out;
}

// A letter's archive is named after the reports it carries: one report's name, two names
// joined, or the first name and how many more; the archive name given is the fallback.
std::string archiveFileName(const std::vector<std::string>& files, const std::string& fallback) {
    // Only distinct stems count: a.rtf with a.xls gives a.zip, a and b give "a и b.zip", and a, b
    // and c give "a и еще 2.zip".
    std::vector<std::string> stems;
    for (const auto& file : files) {
        const std::string stem = fs::path(file).stem().string();
        if (!stem.empty() && std::find(stems.begin(), stems.end(), stem) == stems.end())
            stems.push_back(stem);
    }
    if (stems.empty()) return fs::path(fallback).filename().string();
    std::string name = stems[0];
    if (stems.size() == 2) name += " и " + stems[1];
    if (stems.size() > 2) name += " и еще " + std::to_string(stems.size() - 1);
    return name + ".zip";
}

}  // namespace

TMailSender::TMailSender(const framework::TMailTasks& tasks,
                         const framework::TSMTPConnectInfo& smtp,
                         const framework::TEMailMessageComInfo& com,
                         const framework::TEMailMessageToInfo& to, const std::string& fileName)
    : tasks_(tasks), smtp_(smtp), com_(com), to_(to), archiveName_(fileName) {
    // The module gets the addresses of this object's members, so they must outlive mail_. They do,
    // being declared before it and therefore destroyed after it.
    useMail(std::make_unique<TDM_ByEmail>(&smtp_, &com_, &to_));
    readSettings();
    // The object frees itself after the thread has finished, so it must be created with new, and a
    // caller must not use its pointer past that moment.
    QObject::connect(this, &QThread::finished, this, &QObject::deleteLater);
    // Closing the program stops the queue after the current attempt: what was not sent stays
    // in the send folder for the next start.
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // The request ends the queue's loops and pauses; wait() then holds the quit until
            // run() has returned, so a letter just accepted still gets recorded.
            requestInterruption();
            wait();
        });
}

TMailSender* TMailSender::CreateWithFlags(const framework::TMailTasks& tasks,
                                          const framework::TSMTPConnectInfo& smtp,
                                          const framework::TEMailMessageComInfo& com,
                                          const framework::TEMailMessageToInfo& to,
                                          const std::string& fileName, bool packFlag,
                                          bool deleteFlag) {
    auto* sender = new TMailSender(tasks, smtp, com, to, fileName);
    sender->packFlag_ = packFlag;
    sender->deleteFlag_ = deleteFlag;
    return sender;
}

TMailSender* TMailSender::CreateWithCopies(const framework::TMailTasks& tasks,
                                           const framework::TSMTPConnectInfo& smtp,
                                           const framework::TEMailMessageComInfo& com,
                                           const framework::TEMailMessageToInfo& to,
                                           const std::string& fileName,
                                           const framework::TMailTasks& tempTasks) {
    auto* sender = new TMailSender(tasks, smtp, com, to, fileName);
    sender->tempTasks_ = tempTasks;
    sender->copiesMode_ = true;
    try {
        const std::string folder = settings::LocalSettings::forCurrentProgram().GetRepTempFldr();
        std::error_code ec;
        // tempFolder_ is set only to a folder that exists; while it is empty, RemoveEmptyFolders
        // falls back to the archive name's folder.
        if (fs::is_directory(folder, ec)) sender->tempFolder_ = folder;
    } catch (const std::exception&) {
        sender->tempFolder_.clear();
    }
    return sender;
}

TMailSender::~TMailSender() {
    // The worker must be stopped and joined before the members go, because run() uses them to its
    // end. For a thread that never started wait() returns at once.
    requestInterruption();
    wait();
    releaseRunning();
}

bool TMailSender::claimRunning() {
    // Check and claim share one lock, so two senders cannot both find the slot free. The folder is
    // locked first: if that fails, runningSender stays as it was.
    std::lock_guard lock(runningLock);
    if (runningSender && runningSender != this) return false;
    if (!folderLock_.tryLock(folderOf(archiveName_))) return false;
    runningSender = this;
    claimed_ = true;
    return true;
}

void TMailSender::releaseRunning() {
    std::lock_guard lock(runningLock);
    // This runs at the end of run() and again from the destructor, also for a sender that never
    // held the slot. The comparison keeps it from clearing another sender's claim.
    if (runningSender == this) runningSender = nullptr;
    folderLock_.unlock();
}

bool TMailSender::isAnyRunning() {
    std::lock_guard lock(runningLock);
    return runningSender != nullptr;
}

void TMailSender::setSecurity(MailSecurity security) {
    // A new module has no OnErrorFile handler yet, so it has to go through useMail. Call this
    // before the thread starts, since run() uses mail_ without a lock.
    useMail(std::make_unique<TDM_ByEmail>(&smtp_, &com_, &to_, std::move(security)));
}

void TMailSender::useMail(std::unique_ptr<TDM_ByEmail> mail) {
    mail_ = std::move(mail);
    // A file gone since the letter was prepared (moved by another program): the letter does not
    // go without it.
    mail_->OnErrorFile = [this](TDM_ByEmail&, const std::string& file) {
        // The flag is what ends the letter: processTaskSent only logs the exception and would
        // otherwise try again without the file.
        attachmentVanished_ = true;
        throw core::Error(core::ErrorCategory::File,
                          tb::text(tb::rstr_msg_IncorrectAttachedFile) + " \"" + file + "\"",
                          "TMailSender");
    };
}

void TMailSender::readSettings() {
    const auto m = MailSendSettings::fromLocalSettings();
    attemptsPerLetter_ = m.attemptsPerLetter;
    pauseBetweenAttempts_ = m.pauseBetweenAttempts;
    lettersPerSession_ = m.lettersPerSession;
    sessionInterval_ = m.sessionInterval;
    packFlag_ = m.pack;
    deleteFlag_ = m.recyClear;
}

std::string TMailSender::attemptText(int attempt) const {
    // With a limit of 3 the second attempt is shown as 2 of 3; a negative limit means no limit, so
    // only the 2 is shown.
    return attemptsPerLetter_ > 0 ? tb::format(tb::rstr_ErrorCountOf, {attempt, attemptsPerLetter_})
                                  : tb::format(tb::rstr_ErrorCount, {attempt});
}

void TMailSender::PauseFor(long long milliseconds) {
    if (pauseObserver_) pauseObserver_(milliseconds);
    // Worked out in microseconds to keep the fraction of a scaled pause: 30000 ms at scale 100
    // becomes 300000 microseconds, or 0.3 s. The steady clock ignores changes of the system time,
    // and sleeping in 10 ms steps lets an interruption end the pause quickly.
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::microseconds(static_cast<long long>(milliseconds * 1000 / pauseScale_));
    while (std::chrono::steady_clock::now() < until && !terminated()) msleep(10);
}

void TMailSender::run() {
    failedAddresses_.clear();
    if (!claimRunning()) {
        AddLog(tb::text(tb::rstr_msg_SenderAlreadyRunning), 1);
        return;
    }
    std::size_t i = 0;
    aborted_ = true;
    SetPosition(0);

    // Each missing setting is told, not only the first.
    bool ready = required(!core::trim(com_.fromAddress).empty(), tb::rstr_msg_SenderAddressNotSet1);
    // required() stands left of && so that it runs and logs even when an earlier check has failed.
    ready = required(!core::trim(smtp_.host).empty(), tb::rstr_msg_NotSetSMTPServer) && ready;
    ready = required(!tasks_.empty(), tb::rstr_msg_NoFilesForSend) && ready;
    if (ready) FinishRecordedLetters();
    while (ready && !terminated() && i < tasks_.size()) {
        // AfterTask also runs for a letter that was not sent, since its archive has to go either
        // way.
        AfterTask(processTaskSent(i));
        if (stepObserver_) stepObserver_(MailStep::Done, i);
        if (notify_) notify_();
        ++i;
        SetPosition(int(std::lround(double(i) / double(tasks_.size()) * 100)));
        // A session pause comes only between letters: with 25 letters and 10 per session it
        // follows the 10th and the 20th, but not the 25th. A limit below 1 turns sessions off.
        const int inSession = counters_.sentSession + counters_.notSentSession;
        if (inSession >= lettersPerSession_ && lettersPerSession_ >= 1 && !terminated() &&
            i < tasks_.size()) {
            AddLog(stars96 + "\n" +
                       stored(tb::rstrWaitingForNextSendSession,
                              {counters_.sentSession, inSession, sessionInterval_}) +
                       "\n" + stars96,
                   1);
            counters_.sentSession = counters_.notSentSession = 0;
            // The interval is in minutes. The cast comes before the multiplication because 40000
            // minutes times 60000 would overflow a 32-bit int.
            PauseFor(static_cast<long long>(sessionInterval_) * 60000);
        }
    }
    aborted_ = terminated();
    writeSummary();
    // The slot is free as soon as the work is over, not only once the object is gone.
    releaseRunning();
}

void TMailSender::FinishRecordedLetters() {
    for (const auto& letter : pendingSentLetters()) {
        if (!moveToTrash(core::CommaTextToList(letter.files)).empty()) continue;  // next time
        // The record goes only after moveToTrash has left nothing behind. Dropped earlier, a
        // killed process could leave files of a sent letter with nothing to mark them as sent.
        forgetSentLetter(letter.record);
        AddLog(tb::text(tb::rstr_msg_DeletingFilesToBasket) + ": " + letter.files, 1);
    }
}

bool TMailSender::processTaskSent(std::size_t i) {
    to_.to = tasks_[i].first;
    // In copies mode the letter carries the temporary copy at the same index; a task without one
    // falls back to its source files.
    to_.attachments =
        (copiesMode_ && i < tempTasks_.size() ? tempTasks_[i] : tasks_[i]).second.text();
    const std::string notDone = tb::text(tb::rstr_NotExecuted);
    try {
        // A letter refused here is left out of the counters and failedAddresses_, so it neither
        // uses up the session nor appears in the summary.
        if (!PrepareTask()) {
            AddLog(notDone, 1);
            return false;
        }
        LogTaskHeader(i);
        bool sent = false;
        int attempts = 0;
        attachmentVanished_ = false;
        // A negative attemptsPerLetter_ retries without limit; an interruption, a vanished file or
        // a final refusal still ends the loop.
        while (!sent && !terminated() && !attachmentVanished_ &&
               (attempts < attemptsPerLetter_ || attemptsPerLetter_ < 0)) {
            ++attempts;
            AddLog(tb::text(tb::rstr_msg_SendingFileToAddress) + ": <" + to_.to + ">\n" +
                       tb::text(tb::rstr_Wait) + "... " + attemptText(attempts),
                   1);
            try {
                sent = mail_->MailSend();
                if (sent) {
                    if (copiesMode_ && i < tempTasks_.size())
                        sentCopies_.push_back(tempTasks_[i].second.text());
                    const std::string files = tasks_[i].second.text();
                    // Recorded before anything moves: a restart finishes the move instead of
                    // sending the letter again.
                    std::string record;
                    // Recording has its own try because the server already has the letter: caught
                    // further out, a failure would set sent to false and mail it a second time.
                    try {
                        if (deleteFlag_) record = recordSentLetter(files);
                    } catch (const std::exception& e) {
                        AddLog(e.what(), 0);  // the letter went all the same
                    }
                    // Pushed even when empty, because DeleteSentFiles uses one index for both
                    // lists and they must stay equally long.
                    sentRecords_.push_back(record);
                    sentFiles_.push_back(files);
                    if (stepObserver_) stepObserver_(MailStep::Accepted, i);
                }
            } catch (const std::exception& e) {
                AddLog(e.what(), 0);
                sent = false;
            }
            AddLog(attemptText(attempts) + " " +
                       (sent ? tb::text(tb::rstr_msg_ExecuteSuccessful) : notDone),
                   1);
            if (!sent) {
                const int code = mail_->LastSMTPError();
                // A final refusal or a vanished file ends the letter at once, without the pause
                // that other failed attempts get.
                if (isFinalRefusal(code) || attachmentVanished_) break;
                PauseFor(static_cast<long long>(pauseBetweenAttempts_) * 1000);
            }
        }
        if (sent) {
            ++counters_.sentSession;
            ++counters_.sent;
        } else {
            failedAddresses_.push_back(to_.to);
            ++counters_.notSentSession;
            ++counters_.notSent;
        }
        return sent;
    } catch (const std::exception& e) {
        AddLog(e.what(), 0);
        AddLog(notDone, 1);
        return false;
    }
}

bool TMailSender::required(bool present, const textbank::NamedText& missing) {
    if (!present) AddLog(tb::text(missing), 0);
    return present;
}

bool TMailSender::PrepareTask() {
    bool ok = required(!core::trim(to_.to).empty(), tb::rstr_msg_ReceiveAddressNotSet);
    ok = required(!core::trim(to_.attachments).empty(), tb::rstr_msg_NoFilesForSend) && ok;
    // Needed even without packing, because the archive name also gives the send folder for the
    // lock and for RemoveEmptyFolders.
    ok = required(!core::trim(archiveName_).empty(), tb::rstr_msg_NotSetNameForArchive) && ok;
    if (!ok) return false;
    std::vector<std::string> existing;
    // Files already missing are left out and the rest go: of three with one gone, two are sent. A
    // file the mail module reports later is handled by OnErrorFile instead.
    for (const auto& f : core::CommaTextToList(to_.attachments))
        if (fileExists(f)) existing.push_back(f);
    // A letter whose files are all gone is not sent empty.
    if (existing.empty()) {
        AddLog(tb::text(tb::rstr_msg_NoFilesForSend), 0);
        return false;
    }
    to_.attachments = core::ListToCommaText(existing);
    // If packing fails, the attachments stay the plain files set just above. The quotes keep an
    // archive name with spaces, such as archiveFileName builds, as one entry.
    if (packFlag_ && PackTask(existing)) to_.attachments = "\"" + zip_.GetArchiveName() + "\"";
    return true;
}

bool TMailSender::PackTask(const std::vector<std::string>& files) {
    // The temporary folder is held in a member because the archive must last through all attempts;
    // AfterTask removes it.
    try {
        // The letter's own archive, never a file another sender may be writing or sending.
        letterFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tess-mail-XXXXXX");
        // QTemporaryDir reports failure through isValid() and does not throw. Throwing here brings
        // it to the same catch as a packing error, so the letter goes unpacked.
        if (!letterFolder_->isValid())
            throw core::Error(core::ErrorCategory::File, letterFolder_->errorString().toStdString(),
                              "QTemporaryDir");
        const fs::path folder(letterFolder_->path().toStdString());
        const std::string archive = (folder / archiveFileName(files, archiveName_)).string();
        // Packed from the letter's own folder, which holds none of them: every file goes in under
        // its bare name (the same name twice numbered), never the send folder's paths.
        zip_.PackFiles(folder.string(), files, archive);
        return true;
    } catch (const std::exception& e) {
        AddLog(stored(tb::rstr_msg_CreatingArchiveError) + " :\"" + e.what() + "\"", 0);
        return false;
    }
}

void TMailSender::LogTaskHeader(std::size_t i) {
    char number[16];
    // At least four digits, counted from zero: the first task is 0000, the eighth 0007. Ten
    // digits, two spaces and the closing zero still fit into 16.
    std::snprintf(number, sizeof number, " %.4d ", int(i));
    std::string h = stars96 + "\n" + tb::text(tb::rstrTask) + number + "\n" +
                    letterLogLines(to_, packFlag_ && letterFolder_, zip_.GetArchiveName(), zip_,
                                   attemptsPerLetter_);
    AddLog(h, 1);
    if (copiesMode_ && !deleteFlag_) {
        std::vector<std::string> sources;
        for (const auto& t : tasks_) sources.push_back(t.second.text());
        AddLog(tb::text(tb::rstr_msg_SentFilesSaved) + ": \n" + joinedEntries(sources), 1);
    }
}

void TMailSender::AfterTask(bool sent) {
    std::string errors;
    if (copiesMode_) errors += DeleteTempCopies();
    // Copied before DeleteSentFiles erases entries, because the log line and RemoveEmptyFolders
    // still need the names.
    const std::vector<std::string> remembered = sentFiles_;
    if (letterFolder_) {
        const std::string archive = zip_.GetArchiveName();
        if (!letterFolder_->remove())
            errors += tb::text(tb::rstr_msg_DeletingArchiveError) + " \"" + archive +
                      "\": " + tb::text(tb::rstr_msg_DeleteUnSuccessful) + "\n";
        letterFolder_.reset();
    }
    if (sent) {
        if (deleteFlag_) {
            try {
                DeleteSentFiles();
                AddLog(
                    tb::text(tb::rstr_msg_DeletingFilesToBasket) + ": " + joinedEntries(remembered),
                    1);
            } catch (const std::exception& e) {
                errors += tb::text(tb::rstr_msg_DelReportFilesInTrashErr) + ": " +
                          core::trim(e.what()) + "\n";
            }
        }
        try {
            RemoveEmptyFolders(remembered, copiesMode_ ? tempFolder_ : std::string());
        } catch (const std::exception& e) {
            errors += tb::text(tb::rstr_msg_DelEmptyDirForRepInTrashErr) + ": " +
                      core::trim(e.what()) + "\n";
        }
    }
    if (!core::trim(errors).empty()) AddLog(errors, 0);
}

void TMailSender::DeleteSentFiles() {
    std::string failed;
    // Runs backwards so that erasing an entry does not shift those still to be visited. If only B
    // of A, B and C cannot be moved, C and then A are erased, and B waits for the next sent
    // letter.
    for (std::size_t k = sentFiles_.size(); k-- > 0;) {
        const auto left = moveToTrash(core::CommaTextToList(sentFiles_[k]));
        for (const auto& f : left) failed += "\"" + f + "\" ";
        if (left.empty()) {
            if (!sentRecords_[k].empty()) forgetSentLetter(sentRecords_[k]);
            sentFiles_.erase(sentFiles_.begin() + std::ptrdiff_t(k));
            sentRecords_.erase(sentRecords_.begin() + std::ptrdiff_t(k));
        }
    }
    // Thrown only after all entries were tried, so one stuck file does not hold back the others.
    if (!failed.empty())
        throw core::Error(core::ErrorCategory::File,
                          tb::text(tb::rstr_msg_DeleteUnSuccessful) + " " + failed);
}

std::string TMailSender::DeleteTempCopies() {
    std::string errors;
    // The full list is kept for RemoveEmptyFolders, since the loop erases entries from
    // sentCopies_.
    const std::vector<std::string> copies = sentCopies_;
    for (std::size_t k = sentCopies_.size(); k-- > 0;) {
        bool allGone = true;
        for (const auto& f : core::CommaTextToList(sentCopies_[k])) {
            std::error_code ec;
            // A copy that is already gone counts as removed. One that cannot be deleted keeps its
            // entry, and the next call tries again.
            if (fileExists(f) && !fs::remove(f, ec)) {
                allGone = false;
                errors += tb::text(tb::rstr_msg_DelTempFilesError) + ": \"" + f + "\" " +
                          ec.message() + "\n";
            }
        }
        if (allGone) sentCopies_.erase(sentCopies_.begin() + std::ptrdiff_t(k));
    }
    RemoveEmptyFolders(copies, tempFolder_);
    return errors;
}

void TMailSender::RemoveEmptyFolders(const std::vector<std::string>& entries,
                                     const std::string& stopFolder) {
    removeEmptyFolders(entries,
                       core::trim(stopFolder).empty() ? folderOf(archiveName_) : stopFolder);
}

void TMailSender::writeSummary() {
    // Zero when a setting was missing or no letter got as far as sending; no totals are written
    // then.
    const int counted = counters_.sent + counters_.notSent;
    const std::string items = tb::text(tb::rstr_msg_Items);
    if (counted > 0)
        AddLog(stars96 + "\n" + tb::text(tb::rstr_TotalTasksToSend) + ": " +
                   std::to_string(counted) + " " + tb::text(tb::rstr_ItemsIncluded) + "\n" +
                   core::lowerCase(tb::text(tb::rstr_msg_ExecuteSuccessful)) + ":\t" +
                   std::to_string(counters_.sent) + " " + items + "\n" +
                   core::lowerCase(tb::text(tb::rstr_NotExecuted)) + ":\t\t" +
                   std::to_string(counters_.notSent) + " " + items + "\n",
               1);
    if (!failedAddresses_.empty()) {
        std::string text = tb::text(tb::rstr_msg_IncorrectAddressesRecievers) + ":\n";
        for (const auto& a : failedAddresses_) text += "\t" + a + "\n";
        AddLog(text, 1);
    }
    if (aborted_) AddLog(tb::text(tb::rstr_msg_AbortByUser), 1);
}

}  // namespace dialogkit
