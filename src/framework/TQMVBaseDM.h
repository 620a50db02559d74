#pragma once

#include "framework/framework_export.h"

#include "core/DateTime.h"
#include "core/MessageKind.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>

namespace framework {

using core::MessageKind;
class ProgressWindow;
class TScrollComponentList;

// The base of every report data module: a period (DT1, DT2), a quiet switch and a progress
// window. Session and schema come from the report framework.
//
//   auto* dm = framework::TQMVBaseDM::Create<TClientReportDM>(owner);
//   dm->CreateProgress("Клиенты", n);
//   for (...) if (!dm->ProgressAdvance(name)) dm->RaiseUserBreak();
class FRAMEWORK_EXPORT TQMVBaseDM : public QObject {
public:
    // Creates the module (its components built by T's constructor), then calls InitDataModule.
    template <class T, class... Args>
    static T* Create(QObject* owner, Args&&... args) {
        T* dm = new T(owner, std::forward<Args>(args)...);
        dm->init();
        return dm;
    }
    // Releases the progress window. DoneDataModule is left to descendants.
    ~TQMVBaseDM() override;

    virtual void InitDataModule();
    virtual void DoneDataModule();
    virtual void SetPeriod(core::DateTime date1, core::DateTime date2);

    core::DateTime DT1() const { return dt1_; }
    core::DateTime DT2() const { return dt2_; }
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool value) { showProgress_ = value; }
    bool Quiet() const { return quiet_; }
    void SetSilent(bool value) { quiet_ = value; }
    TScrollComponentList* Registry() const { return registry_.get(); }

    // With progress on: a progress window captioned "Загрузка" (translated), step 5.
    void CreateProgress(const QString& text, int max);
    void ReleaseProgress();
    // With progress on, a missing window is a programming error (core::InternalError). Each
    // returns false when the user cancelled; with progress off, true (ProgressText: false).
    bool ProgressAdvance(const QString& text);
    bool ProgressReset(const QString& text, int max);
    bool ProgressText(const QString& text);
    [[noreturn]] void RaiseUserBreak();
    void ShowMsg(const QString& text, const QString& caption, MessageKind kind);
    void ShowMsgKind(const QString& text, MessageKind kind);

protected:
    explicit TQMVBaseDM(QObject* owner = nullptr);

private:
    void init();
    ProgressWindow& requireProgress(const char* missing);

    std::unique_ptr<ProgressWindow> progress_;
    bool showProgress_ = true;
    bool quiet_ = false;
    core::DateTime dt1_;
    core::DateTime dt2_;
    std::unique_ptr<TScrollComponentList> registry_;
};

}  // namespace framework
