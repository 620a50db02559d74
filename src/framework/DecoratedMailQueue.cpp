// The mail side of the report window: the module's queue of prepared reports (shown, sent,
// cancelled, deleted), the folders sent through the common dialog library, the mail records,
// and the question when the window closes while jobs wait.
#include "framework/TDecoratedMainBaseForm_1.h"

#include "framework/LibraryBinding.h"
#include "framework/TFilesForEMail.h"

#include "widgets/TReportSettings.h"

#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageService.h"

#include <QAction>
#include <QStringList>

#include <filesystem>

namespace framework {

namespace {

// The error_code overload does not throw: a path that cannot be examined counts as missing.
bool exists(const std::string& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

}  // namespace

// Brings the send action and the mail panel into line with the queue. The methods here that empty
// the queue call it afterwards, or the controls would still offer jobs that are gone.
void TDecoratedMainBaseForm_1::ActionList1Update() {
    TFilesForEMail& queue = FilesForEMail();
    // A job whose files were all removed outside the program is dropped.
    for (int i = queue.Count() - 1; i >= 0; --i) {
        // Going from the last job to the first keeps the indexes still to be visited valid after
        // DeleteJob(i): with three jobs, removing job 1 leaves job 0 in place. One remaining file
        // is enough to keep a job, and a job with no files listed is kept as well.
        const std::vector<std::string>& files = queue.GetFileList(i);
        if (!files.empty() && std::none_of(files.begin(), files.end(), exists)) queue.DeleteJob(i);
    }
    const bool jobs = queue.Count() > 0;
    actSendReports()->setEnabled(jobs);
    actSendReports()->setVisible(jobs);
    pnlEmailOperation()->setVisible(jobs);
}

void TDecoratedMainBaseForm_1::showMailQueue() {
    const TFilesForEMail& queue = FilesForEMail();
    QStringList text;
    for (int i = 0; i < queue.Count(); ++i) {
        // The leading line break sets a blank line before each address, with that job's files
        // listed below it.
        text.append("\n" + QString::fromStdString(textbank::format(textbank::rstr_fmt_ToAddress,
                                                                   {queue.GetAddress(i)})));
        for (const std::string& file : queue.GetFileList(i))
            text.append(QString::fromStdString(file));
    }
    ShowFileList1(&text, textbank::text(textbank::rstr_stt_PreparedForSending));
}

void TDecoratedMainBaseForm_1::cancelMailJobs() {
    if (!core::AskYesNo(textbank::text(textbank::rstr_cnf_DelJobsNotDelReports),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    // Only the jobs go; the report files stay on disk, unlike in DeletePreparedReports().
    FilesForEMail().Clear();
    ActionList1Update();
}

// The question is kept apart from the deletion because FormCloseQuery() asks one of its own and
// then calls DeletePreparedReports() directly.
void TDecoratedMainBaseForm_1::askDeletePreparedReports() {
    if (!core::AskYesNo(textbank::text(textbank::rstr_cnf_DelPreparedReports),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    DeletePreparedReports();
}

void TDecoratedMainBaseForm_1::DeletePreparedReports() {
    TFilesForEMail& queue = FilesForEMail();
    // The files are deleted while the queue still holds their names; after Clear() the lists are
    // gone.
    for (int i = 0; i < queue.Count(); ++i) core::DeleteFiles(queue.GetFileList(i));
    queue.Clear();
    ActionList1Update();
}

void TDecoratedMainBaseForm_1::actSendReportsExecute() {
    if (!core::AskYesNo(textbank::text(textbank::rstr_cnf_SentPreparedReports),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    SendPreparedReports();
}

// Sends the queued jobs without asking; actSendReportsExecute() puts the question first. The order
// is: check the sender, create the mail records, gather the files that still exist, send, then
// clean up whether or not sending failed.
void TDecoratedMainBaseForm_1::SendPreparedReports() {
    // Without the library's sender the jobs stay queued: nothing prepared is lost.
    if (!Dialogkit().find("_RunMailSender")) {
        core::showMessage(textbank::text(textbank::rstr_msg_MailSenderMissing),
                          textbank::text(textbank::rstrJobsStackOfSending),
                          core::MessageKind::Confirmation);
        return;
    }
    PrepareByEmail();
    TFilesForEMail& queue = FilesForEMail();
    TMailTasks tasks;
    for (int i = 0; i < queue.Count(); ++i) {
        if (queue.GetFileList(i).empty()) continue;
        // Files removed since they were prepared are left out one by one: a job of two files with
        // one gone is sent with the other. If none is left, the job makes no task, hence the
        // second check for an empty list.
        queue.FilterFiles(i, exists);
        if (!queue.GetFileList(i).empty())
            tasks.emplace_back(queue.GetAddress(i), TStringObject(queue.GetFiles(i)));
    }
    // RunReports() stores the send folder in FSendFolder, so the archive goes to the folder that
    // run used even if the setting has changed since. With nothing stored, the current setting is
    // taken.
    std::string folder =
        FSendFolder.empty() ? ReportSettings1()->frame()->FldrSendRep().toStdString() : FSendFolder;
    // A folder "/data/send" gives "/data/send/Reports.zip"; an empty one leaves the relative name
    // "Reports.zip".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::exception_ptr failure;
    try {
        if (!tasks.empty())
            _RunMailSender(tasks, *FSMTPInfo, *FComInfo, *FToInfo, folder + "Reports.zip");
        else
            core::showMessage(textbank::text(textbank::rstrNothingToSend),
                              textbank::text(textbank::rstrJobsStackOfSending),
                              core::MessageKind::Notification);
    } catch (...) {
        // The failure is held back so that the steps below run on both paths, and is thrown again
        // at the end. Without UnPrepareByEmail() the next send would stop at the guard in
        // PrepareByEmail().
        failure = std::current_exception();
    }
    // The sender copied the jobs and the records before it returned.
    queue.Clear();
    UnPrepareByEmail();
    // Forgets the folder of the finished run, so that a later send without a new run follows the
    // settings.
    FSendFolder.clear();
    ActionList1Update();
    if (failure) std::rethrow_exception(failure);
}

// Hands a whole folder to the library's sending dialog and leaves the queue alone. The folder is
// checked before PrepareByEmail(), so the early return has no records to release.
void TDecoratedMainBaseForm_1::SendFolderByEMail(const std::string& folder, bool flatView) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        core::showMessage(textbank::format(textbank::rstr_fmtmsg_FldrNotExstsNotCrtd, {folder}), {},
                          core::MessageKind::Notification);
        return;
    }
    PrepareByEmail();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    std::exception_ptr failure;
    try {
        _DlgSendingFilesByEMail_A(folder, flatView, *FSMTPInfo, *FComInfo, *FToInfo,
                                  local.GetToPack(), local.GetRecyClear());
    } catch (...) {
        failure = std::current_exception();
    }
    // Releases the records before the failure is passed on, so that the window can send again.
    UnPrepareByEmail();
    if (failure) std::rethrow_exception(failure);
}

void TDecoratedMainBaseForm_1::SendEMailFolder() {
    SendFolderByEMail(ReportSettings1()->frame()->FldrEmailAddr().toStdString(), true);
}

void TDecoratedMainBaseForm_1::SendReportFolder() {
    // This folder is passed with flatView false: enterMailFolder() makes a folder per address in
    // it, with one per day inside.
    SendFolderByEMail(ReportSettings1()->frame()->FldrSendRep().toStdString(), false);
}

// Creates the three mail records for one send. They exist only until UnPrepareByEmail(), and each
// call must be paired with one; a second send started while one is under way throws here instead
// of replacing records in use.
void TDecoratedMainBaseForm_1::PrepareByEmail() {
    if (FEMailPrepared)
        throw core::InternalError("TDecoratedMainBaseForm_1.PrepareByEmail",
                                  "Reexecution PrepareByEmail!");
    FSMTPInfo = std::make_unique<TSMTPConnectInfo>();
    FComInfo = std::make_unique<TEMailMessageComInfo>();
    FToInfo = std::make_unique<TEMailMessageToInfo>();
    FEMailPrepared = true;
}

// Throws when nothing is prepared, so a clean-up that runs twice is noticed.
void TDecoratedMainBaseForm_1::UnPrepareByEmail() {
    if (!FEMailPrepared)
        throw core::InternalError("TDecoratedMainBaseForm_1.UnPrepareByEmail",
                                  "Reexecution UnPrepareByEmail!");
    FSMTPInfo.reset();
    FComInfo.reset();
    FToInfo.reset();
    FEMailPrepared = false;
}

// The base window may refuse first, and an empty queue closes without a question. Otherwise there
// are three answers: cancel keeps the window open, yes deletes the jobs with their files and
// closes, no closes and leaves both as they are.
bool TDecoratedMainBaseForm_1::FormCloseQuery() {
    if (!TMainBaseForm::FormCloseQuery()) return false;
    TFilesForEMail& queue = FilesForEMail();
    if (queue.Count() == 0) return true;
    const std::optional<bool> answer =
        core::AskYesNoCancel(textbank::format(textbank::rstr_fmtmsg_JobsCountOfSending1,
                                              {std::to_string(queue.Count())}) +
                                 "\n" + textbank::text(textbank::rstr_cnf_DelJobsNotDelReports1),
                             textbank::text(textbank::rstrJobsStackOfSending));
    if (!answer) return false;
    if (*answer) DeletePreparedReports();
    return true;
}

}  // namespace framework
