#pragma once

#include "framework/framework_export.h"

#include "core/DateTime.h"
#include "core/MessageKind.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>

namespace db {
class Session;
}

namespace framework {

using core::MessageKind;
class ProgressWindow;
class TScrollComponentList;

// The base of the data modules that serve windows: it holds the database session and schema of
// its components, a period of two dates, a progress window for long operations and a quiet switch
// that silences its message boxes. A long operation advances the progress once per item and
// raises the user break when the user cancelled:
//
//   auto* dm = framework::TBaseDM::CreateWithSession<TMarksDM>(form, session, "TESSARON5");
//   dm->CreateInd("Клиенты", n);
//   for (...) { if (!dm->AdvanceInd(name)) dm->RaiseUserBreak(); ... }
//   dm->FreeInd();
//   dm->Free();
class FRAMEWORK_EXPORT TBaseDM : public QObject {
public:
    // Creates the module (its components built by T's constructor), then gives it the session and
    // schema and calls InitDataModule.
    template <class T, class... Args>
    static T* CreateWithSession(QObject* owner, db::Session* session, const QString& shema,
                                Args&&... args) {
        T* dm = new T(owner, std::forward<Args>(args)...);
        dm->initWithSession(session, shema);
        return dm;
    }
    ~TBaseDM() override;
    // Destroys the module: the progress window, DoneDataModule, then the object. A module
    // destroyed by its owner instead runs only the destructors.
    void Free();

    virtual void SetShema(const QString& shema);
    virtual void SetSession(db::Session* session);
    virtual void InitDataModule();
    virtual void DoneDataModule();
    // Stores the dates as given, also when the first is later.
    virtual void SetPeriod(core::DateTime begin, core::DateTime end);

    db::Session* Session() const { return session_; }
    const QString& Shema() const { return shema_; }
    core::DateTime DateBegin() const { return dateBegin_; }
    core::DateTime DateEnd() const { return dateEnd_; }
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool value) { showProgress_ = value; }
    bool Quiet() const { return quiet_; }
    void SetQuiet(bool value) { quiet_ = value; }
    TScrollComponentList* Registry() const { return registry_.get(); }

    // With progress on: a progress window captioned "Загрузка данных" (translated) showing Text,
    // running to Max.
    void CreateInd(const QString& text, int max);
    // The window's text; false when the user cancelled or there is no window. True with progress
    // off.
    bool SetIndName(const QString& text);
    // One step; false when the user cancelled, or (after a warning) when there is no window. True
    // with progress off.
    bool AdvanceInd(const QString& text);
    void FreeInd();
    // Throws core::UserBreak, which windows recognise as a cancel and do not report.
    [[noreturn]] void RaiseUserBreak();
    // Message boxes, unless the module is quiet.
    void ShowMsg(const QString& text, const QString& caption, MessageKind kind);
    void ShowMsgKind(const QString& text, MessageKind kind);

protected:
    explicit TBaseDM(QObject* owner = nullptr);

private:
    void initWithSession(db::Session* session, const QString& shema);

    db::Session* session_ = nullptr;
    QString shema_;
    std::unique_ptr<ProgressWindow> ind_;
    bool showProgress_ = true;
    bool quiet_ = false;
    core::DateTime dateBegin_;
    core::DateTime dateEnd_;
    std::unique_ptr<TScrollComponentList> registry_;
};

}  // namespace framework
