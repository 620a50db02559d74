// The mail entries of Dialogkit.so: the background sender with its log window, the send-files
// dialog and the synchronous sending behind ISendFilesByEMail_001. Each runs on the caller's
// user-interface thread through `guarded`.

#include "dialogkit/EntryBoundary.h"
#include "dialogkit/TFrmCustomByEmail.h"
#include "dialogkit/TMailSender.h"
#include "dialogkit/TSendingFilesByEMail.h"
#include "dialogkit/TfrmGifProgressEx.h"

#include "framework/ISendFilesByEMail.h"

#include "core/Error.h"
#include "core/MessageService.h"

using namespace dialogkit;
using framework::TEMailMessageComInfo;
using framework::TEMailMessageToInfo;
using framework::TMailTasks;
using framework::TSMTPConnectInfo;

namespace {

// Stops an entry whose caller left out one of the three records, before anything reads through
// them; `entry` is the exported name that goes into the error. The task lists are not checked here
// because a null one has a fallback of its own.
void requireRecords(const char* entry, const void* smtp, const void* com, const void* to) {
    if (!smtp || !com || !to) throw core::InternalError(entry, "SMTP, Com or ToInfo = nil");
}

// The dialog lives on the stack and `exec` returns once it closes, so the caller's records have to
// stay valid for the whole call. A `mode` of 0 is passed on as false, every other value as true.
void runDialog(const char* source, std::uint8_t mode, TSMTPConnectInfo* smtp,
               TEMailMessageComInfo* com, TEMailMessageToInfo* to, bool packFlag, bool deleteFlag) {
    requireRecords("_DlgSendingFilesByEMail", smtp, com, to);
    TFrmCustomByEmail dialog(qtext(source), mode != 0, *smtp, *com, *to, packFlag, deleteFlag);
    dialog.exec();
}

bool obtainSending(framework::ISendFilesByEMail_001** intf, TSMTPConnectInfo* smtp,
                   TEMailMessageComInfo* com, TEMailMessageToInfo* to, bool packFlag,
                   bool deleteFlag) {
    // Checked before the records because the next line already writes through it. With `*intf`
    // cleared that early, a missing record or a throw while the component is built leaves the
    // caller a null pointer and not a stale one.
    if (!intf) throw core::InternalError("_GetIntSendFilesByEMail", "Intf = nil");
    *intf = nullptr;
    requireRecords("_GetIntSendFilesByEMail", smtp, com, to);
    auto* component = new TSendingFilesByEMail(*smtp, *com, *to, packFlag, deleteFlag);
    *intf = static_cast<framework::ISendFilesByEMail_001*>(
        component->queryInterface(framework::ISendFilesByEMail_001::IID));
    // A component without the interface is told in a message box and answered with false, while
    // missing arguments throw. True therefore means that `*intf` is set.
    if (!*intf) {
        core::ShowMessageBoxEx("Не смог получить интерфейс \"ISendFilesByEMail_001\"",
                               "GetIntSendFilesByEMail", 1);
        return false;
    }
    return true;
}

}  // namespace

DIALOGKIT_ENTRY bool _GetIntSendFilesByEMail(framework::ISendFilesByEMail_001** intf,
                                             TSMTPConnectInfo* smtp, TEMailMessageComInfo* com,
                                             TEMailMessageToInfo* to) {
    // Both flags are fixed to true here, which equals the `_A` entry below called with two
    // non-zero flags.
    return guarded(false, [&] { return obtainSending(intf, smtp, com, to, true, true); });
}

DIALOGKIT_ENTRY bool _GetIntSendFilesByEMail_A(framework::ISendFilesByEMail_001** intf,
                                               TSMTPConnectInfo* smtp, TEMailMessageComInfo* com,
                                               TEMailMessageToInfo* to, std::uint8_t packFlag,
                                               std::uint8_t deleteFlag) {
    // The flags arrive as bytes and are compared with 0, so 1 and 255 both mean true.
    return guarded(
        false, [&] { return obtainSending(intf, smtp, com, to, packFlag != 0, deleteFlag != 0); });
}

DIALOGKIT_ENTRY void _RunMailSender(const TMailTasks* tasks, TSMTPConnectInfo* smtp,
                                    TEMailMessageComInfo* com, TEMailMessageToInfo* to,
                                    const char* fileName) {
    guarded([&] {
        requireRecords("_RunMailSender", smtp, com, to);
        // A null `tasks` stands for an empty task list, unlike the records, which must be there.
        // The sender is made on the heap and handed to `showMailSender`; this entry keeps no
        // pointer to it afterwards.
        showMailSender(new TMailSender(tasks ? *tasks : TMailTasks{}, *smtp, *com, *to,
                                       utf8(qtext(fileName))));
    });
}

DIALOGKIT_ENTRY void _RunMailSenderEx(const TMailTasks* tasks, TSMTPConnectInfo* smtp,
                                      TEMailMessageComInfo* com, TEMailMessageToInfo* to,
                                      const char* fileName, const TMailTasks* tempTasks) {
    guarded([&] {
        requireRecords("_RunMailSenderEx", smtp, com, to);
        // Each of the two task lists falls back to an empty one by itself, so a caller may pass
        // either, both or none.
        showMailSender(TMailSender::CreateWithCopies(tasks ? *tasks : TMailTasks{}, *smtp, *com,
                                                     *to, utf8(qtext(fileName)),
                                                     tempTasks ? *tempTasks : TMailTasks{}));
    });
}

DIALOGKIT_ENTRY void _DlgSendingFilesByEMail(const char* source, std::uint8_t mode,
                                             TSMTPConnectInfo* smtp, TEMailMessageComInfo* com,
                                             TEMailMessageToInfo* to) {
    guarded([&] { runDialog(source, mode, smtp, com, to, true, true); });
}

DIALOGKIT_ENTRY void _DlgSendingFilesByEMail_A(const char* source, std::uint8_t mode,
                                               TSMTPConnectInfo* smtp, TEMailMessageComInfo* com,
                                               TEMailMessageToInfo* to, std::uint8_t packFlag,
                                               std::uint8_t deleteFlag) {
    // Shares `runDialog` with the entry above; the flags become bool here so that nothing further
    // in has to deal with byte values.
    guarded([&] { runDialog(source, mode, smtp, com, to, packFlag != 0, deleteFlag != 0); });
}
