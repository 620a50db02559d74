/*
 * Sends one letter at a time on the calling thread and keeps a text report of the outcomes.
 * SendFiles and SendFilesEx fill the recipient record and go through SendSafe, while Send uses the
 * record as it stands; both paths meet in sendLetter, which runs PrepareTask, LogTaskHeader, the
 * attempt loop and AfterSend in that order. The session counters decide when a long pause is due
 * and the total counters feed GetSummary. The progress window, held from construction to
 * destruction, answers whether the user has cancelled.
 */
#include "dialogkit/TSendingFilesByEMail.h"

#include "dialogkit/EntryBoundary.h"
#include "dialogkit/TGIFFrm.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/TextFormat.h"

#include <QThread>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace dialogkit {

namespace tb = textbank;
namespace fs = std::filesystem;

namespace {

const std::string stars42(42, '*');

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

TSendingFilesByEMail::TSendingFilesByEMail(framework::TSMTPConnectInfo& smtp,
                                           framework::TEMailMessageComInfo& com,
                                           framework::TEMailMessageToInfo& to, bool packFlag,
                                           bool deleteFlag, MailSecurity security)
    : smtp_(smtp),
      com_(com),
      to_(to),
      mail_(std::make_unique<TDM_ByEmail>(&smtp, &com, &to, std::move(security))),
      settings_(MailSendSettings::fromLocalSettings()),
      packFlag_(packFlag),
      deleteFlag_(deleteFlag) {
    // The handler does not return normally, since raise throws out of it.
    mail_->OnErrorFile = [this](TDM_ByEmail&, const std::string& file) {
        raise(tb::text(tb::rstr_msg_IncorrectAttachedFile) + " \"" + file + "\"");
    };
    progress_ = new TfrmGifProgress(true);
    progress_->AddRef();
    progress_->SetText((tb::text(tb::rstr_Wait) + "...").c_str());
    progress_->startAnimation();
    progress_->show();
}

TSendingFilesByEMail::~TSendingFilesByEMail() {
    if (progress_) progress_->Release();
}

int TSendingFilesByEMail::AddRef() {
    return ++refCount_;
}

// The count starts at 0, so the creator must call AddRef before the first Release. The result is
// read from a local because the object may already be deleted by then.
int TSendingFilesByEMail::Release() {
    const int left = --refCount_;
    if (left <= 0) delete this;
    return left;
}

// A successful answer already carries a reference that the caller has to release. The pointer must
// be converted back to this same interface type.
void* TSendingFilesByEMail::queryInterface(const char* iid) {
    if (iid && std::strcmp(iid, framework::ISendFilesByEMail_001::IID) == 0) {
        AddRef();
        return static_cast<framework::ISendFilesByEMail_001*>(this);
    }
    return nullptr;
}

void TSendingFilesByEMail::GetText(std::string* value) {
    if (value) *value = archiveName_;
}

void TSendingFilesByEMail::SetText(const char* value) {
    archiveName_ = core::trim(textOf(value));
}

const QStringList* TSendingFilesByEMail::GetLogList() {
    log_.clear();
    for (const auto& line : mail_->GetLog()) log_ << QString::fromStdString(line);
    return &log_;
}

// Sets lastError_ before throwing because the handler in sendLetter prints the reason from there,
// not from the exception.
void TSendingFilesByEMail::raise(const std::string& text) {
    mail_->GetLog().push_back(text);
    lastError_ = text;
    throw core::Error(core::ErrorCategory::External, text, "TSendingFilesByEMail");
}

std::string TSendingFilesByEMail::attemptText(int attempt) const {
    return settings_.attemptsPerLetter > 0
               ? tb::format(tb::rstr_ErrorCountOf, {attempt, settings_.attemptsPerLetter})
               : tb::format(tb::rstr_ErrorCount, {attempt});
}

bool TSendingFilesByEMail::cancelled() {
    return progress_->Cancelled();
}

// Waits in 10 ms steps so that a cancel cuts the pause short. The real wait is divided by
// pauseScale_ and the displayed remainder multiplied by it: 5000 ms at scale 100 lasts 50 ms, yet
// the countdown still starts at about 5 seconds.
void TSendingFilesByEMail::PauseFor(long long milliseconds) {
    using clock = std::chrono::steady_clock;
    const auto until =
        clock::now() +
        std::chrono::microseconds(static_cast<long long>(milliseconds * 1000 / pauseScale_));
    while (clock::now() < until && !cancelled()) {
        const auto left = std::chrono::duration<double>(until - clock::now()).count() * pauseScale_;
        progress_->SetTimeLeft(int(std::lround(left)));
        QThread::msleep(10);
    }
    progress_->ClearTimeLeft();
}

// Narrows the attachments to regular files that exist; missing ones are dropped as long as one
// remains. The caller's own record is rewritten, first with those files and then, when packing,
// with the archive alone. An archive name is required even without packing, and AfterSend passes
// its folder to removeEmptyFolders.
void TSendingFilesByEMail::PrepareTask() {
    if (core::trim(com_.fromAddress).empty()) raise(tb::text(tb::rstr_msg_SenderAddressNotSet1));
    if (core::trim(to_.to).empty()) raise(tb::text(tb::rstr_msg_ReceiveAddressNotSet));
    if (core::trim(to_.attachments).empty()) raise(tb::text(tb::rstr_msg_NoFilesForSend));
    if (archiveName_.empty()) raise(tb::text(tb::rstr_msg_NotSetNameForArchive));
    std::vector<std::string> existing;
    for (const auto& f : core::CommaTextToList(to_.attachments)) {
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) existing.push_back(f);
    }
    if (existing.empty()) raise(tb::text(tb::rstr_msg_NoFilesForSend));
    to_.attachments = core::ListToCommaText(existing);
    if (!packFlag_) return;
    std::string failure;
    try {
        if (!zip_.PackFiles(fs::path(archiveName_).parent_path().string(), existing, archiveName_))
            failure = "\"\"";
    } catch (const std::exception& e) {
        failure = "\"" + core::trim(e.what()) + "\"";
    }
    // A false answer from PackFiles and an exception both end up here as one error text.
    if (!failure.empty())
        raise(tb::formatChecked(tb::rstr_msg_CreatingArchiveError.russian, {}) + " :" + failure);
    to_.attachments = "\"" + archiveName_ + "\"";
}

void TSendingFilesByEMail::LogTaskHeader() {
    std::string h = stars42 + "\n" + tb::text(tb::rstrTask);
    // busy_ is set only inside SendFilesEx, so a letter sent through Send directly gets no number.
    // The number is the count of finished letters plus one, padded to four digits: after 2 sent
    // and 1 unsent it reads 0004.
    if (busy_) {
        char number[16];
        std::snprintf(number, sizeof number, " %.4d ", sent_ + notSent_ + 1);
        h += number;
    }
    h += "\n" + letterLogLines(to_, packFlag_, archiveName_, zip_, settings_.attemptsPerLetter);
    reports_ << QString::fromStdString(h);
}

void TSendingFilesByEMail::logResult(int attempts, bool sent) {
    std::string line =
        "\n\t" + attemptText(attempts) + " \t" +
        tb::text(sent ? tb::rstr_msg_ExecuteSuccessful : tb::rstr_NotExecuted) + "\n\t" +
        tb::text(tb::rstrTime) + ": " +
        core::FormatDateTime("ddddd tt", core::DateTime::now(), textbank::displayFormats()) + "\n";
    if (!sent)
        line += "\t" + tb::format(tb::rstr_fmt_Reason, {"\"" + core::trim(lastError_) + "\""});
    reports_ << QString::fromStdString(line);
}

// The archive is removed whether or not the letter went out, but the source files go to the trash
// only after a successful send with deleteFlag_ set. With packing, to_.attachments names just the
// archive, so the source files are taken from zip_. Problems are collected and logged, not thrown,
// so they leave the letter's result as it was.
void TSendingFilesByEMail::AfterSend(bool sent) {
    std::string errors;
    std::vector<std::string> files;
    if (packFlag_) {
        files = core::CommaTextToList(zip_.packedFiles());
        std::error_code ec;
        if (fs::exists(archiveName_, ec) && !fs::remove(archiveName_, ec))
            errors += tb::text(tb::rstr_msg_DeletingArchiveError) + " \"" + archiveName_ +
                      "\": " + (ec ? ec.message() : tb::text(tb::rstr_msg_DeleteUnSuccessful)) +
                      "\n";
    } else {
        files = core::CommaTextToList(to_.attachments);
    }
    if (sent) {
        if (deleteFlag_) {
            if (moveToTrash(files).empty())
                mail_->GetLog().push_back(tb::text(tb::rstr_msg_DeletingFilesToBasket) + ": " +
                                          core::ListToCommaText(files));
            else
                errors += tb::text(tb::rstr_msg_DelReportFilesInTrashErr) + ": " +
                          tb::text(tb::rstr_msg_DeleteUnSuccessful) + "\n";
        }
        removeEmptyFolders({core::ListToCommaText(files)},
                           fs::path(archiveName_).parent_path().string());
    }
    if (!core::trim(errors).empty()) mail_->GetLog().push_back(errors);
}

// A letter that fails in PrepareTask is reported with 0 attempts and rethrown before any counter
// moves. Once the attempt loop is entered, the letter is counted once, either at the normal end or
// in the catch-all.
bool TSendingFilesByEMail::sendLetter() {
    int attempts = 0;
    try {
        PrepareTask();
    } catch (const core::Error& e) {
        logResult(attempts, false);
        throw;
    }
    const std::string wait = tb::text(tb::rstr_msg_SendingFileToAddress) + ": <" + to_.to + ">\n" +
                             tb::text(tb::rstr_Wait) + "... ";
    LogTaskHeader();
    // Unsent letters count towards the session too. With lettersPerSession 10 and sessionInterval
    // 5, the eleventh letter first waits 5 * 60000 = 300000 ms. The counters are cleared only
    // after the message has used them.
    if (settings_.lettersPerSession > 0 &&
        sentSession_ + notSentSession_ >= settings_.lettersPerSession) {
        progress_->SetText(tb::formatChecked(tb::rstrWaitingForNextSendSession.russian,
                                             {sentSession_, sentSession_ + notSentSession_,
                                              settings_.sessionInterval})
                               .c_str());
        sentSession_ = notSentSession_ = 0;
        PauseFor(static_cast<long long>(settings_.sessionInterval) * 60000);
    }
    bool sent = false;
    try {
        // A negative limit sets no bound on the attempts; a limit of 0 makes none and leaves the
        // letter unsent.
        while (!sent &&
               (attempts < settings_.attemptsPerLetter || settings_.attemptsPerLetter < 0)) {
            if (cancelled()) break;
            ++attempts;
            progress_->SetText((wait + attemptText(attempts)).c_str());
            try {
                sent = mail_->MailSend();
            } catch (const EByEmailError& e) {
                lastError_ = core::trim(e.what());
                sent = false;
            } catch (const std::exception& e) {
                // Any other failure ends the retries: raise throws on to the outer handler, which
                // counts the letter and runs AfterSend before passing the exception up.
                lastError_ = core::trim(e.what());
                logResult(attempts, false);
                raise(lastError_);
            }
            logResult(attempts, sent);
            if (!sent) {
                if (isFinalRefusal(mail_->LastSMTPError())) break;
                PauseFor(static_cast<long long>(settings_.pauseBetweenAttempts) * 1000);
            }
        }
    } catch (...) {
        ++notSent_;
        ++notSentSession_;
        AfterSend(false);
        throw;
    }
    ++(sent ? sent_ : notSent_);
    ++(sent ? sentSession_ : notSentSession_);
    AfterSend(sent);
    return sent;
}

bool TSendingFilesByEMail::Send() {
    return guarded(false, [&] { return sendLetter(); });
}

bool TSendingFilesByEMail::SendSafe() {
    try {
        return sendLetter();
    } catch (const std::exception&) {
        return false;
    }
}

// The last two arguments point into to_ itself. This works because textOf builds a new string from
// each pointer before the field behind it is assigned.
bool TSendingFilesByEMail::SendFiles(const char* toAddresses, const char* attachmentFiles) {
    return SendFilesEx(toAddresses, attachmentFiles, to_.text.c_str(), to_.copyTo.c_str());
}

// A null argument becomes an empty string and so clears its field instead of keeping the earlier
// value.
bool TSendingFilesByEMail::SendFilesEx(const char* toAddresses, const char* attachmentFiles,
                                       const char* text, const char* copyAddresses) {
    busy_ = true;
    to_.to = textOf(toAddresses);
    to_.attachments = textOf(attachmentFiles);
    to_.text = textOf(text);
    to_.copyTo = textOf(copyAddresses);
    const bool result = SendSafe();
    cancelled_ = progress_->Cancelled();
    busy_ = false;
    return result;
}

const QStringList* TSendingFilesByEMail::GetSummary() {
    summary_.clear();
    const int counted = sent_ + notSent_;
    const std::string items = tb::text(tb::rstr_msg_Items);
    if (counted > 0)
        summary_ << QString::fromStdString(
            stars42 + "\n" + tb::text(tb::rstr_TotalTasksToSend) + ": " + std::to_string(counted) +
            " " + tb::text(tb::rstr_ItemsIncluded) + "\n" +
            core::lowerCase(tb::text(tb::rstr_msg_ExecuteSuccessful)) + ":\t" +
            std::to_string(sent_) + " " + items + "\n" +
            core::lowerCase(tb::text(tb::rstr_NotExecuted)) + ":\t\t" + std::to_string(notSent_) +
            " " + items + "\n");
    // reports_ is never cleared, so the summary covers all letters since construction, while
    // cancelled_ reflects only the latest SendFilesEx call.
    summary_ += reports_;
    if (cancelled_) summary_ << QString::fromStdString(tb::text(tb::rstr_msg_AbortByUser));
    return &summary_;
}

}  // namespace dialogkit
