#pragma once

// The synchronous sending of Dialogkit.so behind ISendFilesByEMail_001, and the framework's
// wrapper that obtains it.
//
//   auto sending = framework::_GetIntSendFilesByEMail_A(smtp, com, to, true, true);
//   sending->SetText("/home/ops/send/Reports.zip");
//   bool sent = sending->SendFiles("client@example.org", files.c_str());

#include "framework/DialogkitInt.h"

namespace framework {

// Mails files on the caller's thread, one letter per call, with an animated progress window
// (Esc cancels). The caller's three records are used by reference and must outlive the
// interface. No exception crosses it: Send answers false and keeps the failure for the thread
// (_DialogkitLastError), as the entries do.
class ISendFilesByEMail_001 : public IDialogkitInterface {
public:
    static constexpr const char* IID = "{006C68B7-4648-4DE2-A45F-0BC3C6E554AC}";
    // The archive's file name, required for every letter (packed or not).
    virtual void GetText(std::string* value) = 0;
    virtual void SetText(const char* value) = 0;
    // Both lists are owned by the component and valid until its next call.
    virtual const QStringList* GetSummary() = 0;
    virtual const QStringList* GetLogList() = 0;
    // The letter of the recipient record; true when the server accepted it.
    virtual bool Send() = 0;
    virtual bool SendSafe() = 0;  // Send, every failure only false
    virtual bool SendFiles(const char* toAddresses, const char* attachmentFiles) = 0;
    virtual bool SendFilesEx(const char* toAddresses, const char* attachmentFiles, const char* text,
                             const char* copyAddresses) = 0;

protected:
    ~ISendFilesByEMail_001() = default;
};

extern "C" {
typedef bool (*TDkGetIntSendFilesByEMail)(ISendFilesByEMail_001** intf, TSMTPConnectInfo* smtp,
                                          TEMailMessageComInfo* com, TEMailMessageToInfo* to);
typedef bool (*TDkGetIntSendFilesByEMail_A)(ISendFilesByEMail_001** intf, TSMTPConnectInfo* smtp,
                                            TEMailMessageComInfo* com, TEMailMessageToInfo* to,
                                            std::uint8_t packFlag, std::uint8_t deleteFlag);
}

// The sending with the two flags; empty when none was obtained. Throws the library's failure.
FRAMEWORK_EXPORT InterfacePtr<ISendFilesByEMail_001> _GetIntSendFilesByEMail_A(
    TSMTPConnectInfo& smtp, TEMailMessageComInfo& com, TEMailMessageToInfo& to, bool packFlag,
    bool deleteFlag);

}  // namespace framework
