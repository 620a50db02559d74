#pragma once

#include "dialogkit/MailFiles.h"
#include "dialogkit/TDM_ByEmail.h"
#include "dialogkit/TDM_Zip.h"

#include "framework/ISendFilesByEMail.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <string>

namespace dialogkit {

class TfrmGifProgress;

// Mails files on the caller's thread, one letter per call, behind ISendFilesByEMail_001: the
// same packing, attempts, pauses and deletion as the background sender, while an animated
// progress window shows the attempts and Esc cancels. The caller's records are used by
// reference and must outlive the interface; the last release frees the component.
class TSendingFilesByEMail final : public framework::ISendFilesByEMail_001 {
public:
    TSendingFilesByEMail(framework::TSMTPConnectInfo& smtp, framework::TEMailMessageComInfo& com,
                         framework::TEMailMessageToInfo& to, bool packFlag, bool deleteFlag,
                         MailSecurity security = MailSecurity::fromLocalSettings());

    int AddRef() override;
    int Release() override;
    void* queryInterface(const char* iid) override;
    void GetText(std::string* value) override;
    void SetText(const char* value) override;
    const QStringList* GetSummary() override;
    const QStringList* GetLogList() override;
    bool Send() override;
    bool SendSafe() override;
    bool SendFiles(const char* toAddresses, const char* attachmentFiles) override;
    bool SendFilesEx(const char* toAddresses, const char* attachmentFiles, const char* text,
                     const char* copyAddresses) override;

    // Pauses run this many times faster (tests run the real pauses on a scaled clock).
    void setPauseScale(double divisor) { pauseScale_ = divisor; }
    TfrmGifProgress* progressWindow() const { return progress_; }

private:
    ~TSendingFilesByEMail();
    // One letter; throws core::Error for a letter that cannot be prepared or an unexpected
    // failure (a mail failure only makes the letter unsent).
    bool sendLetter();
    void PrepareTask();
    void LogTaskHeader();
    void logResult(int attempts, bool sent);
    void AfterSend(bool sent);
    void PauseFor(long long milliseconds);
    bool cancelled();
    [[noreturn]] void raise(const std::string& text);
    std::string attemptText(int attempt) const;

    std::atomic<int> refCount_{0};
    framework::TSMTPConnectInfo& smtp_;
    framework::TEMailMessageComInfo& com_;
    framework::TEMailMessageToInfo& to_;
    std::unique_ptr<TDM_ByEmail> mail_;
    TDM_Zip zip_;
    MailSendSettings settings_;
    bool packFlag_;
    bool deleteFlag_;
    std::string archiveName_;
    std::string lastError_;
    bool cancelled_ = false;
    bool busy_ = false;
    int sent_ = 0, notSent_ = 0, sentSession_ = 0, notSentSession_ = 0;
    QStringList summary_;
    QStringList reports_;
    mutable QStringList log_;
    TfrmGifProgress* progress_ = nullptr;
    double pauseScale_ = 1;
};

}  // namespace dialogkit
